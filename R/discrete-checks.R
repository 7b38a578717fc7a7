# Checks of the per-draw parameter vectors of the count distributions. Each
# returns the values as doubles, the type the routines read; an element that
# fails is named by its position.

check_param_ok <- function(x, arg, expected, ok, call) {
  if (missing(x)) abort_missing(arg, call)
  if (!is_plain_numeric(x) || length(x) == 0L) {
    abort_arg(arg, sprintf("a non-empty numeric vector of %s", expected), x, call)
  }
  bad <- which(is.na(x) | !is.finite(x) | !ok(x))
  if (length(bad)) {
    first <- bad[[1L]]
    abort_argument(sprintf("`%s` must hold %s; element %s is %s.", arg, expected,
                           format(first, scientific = FALSE), describe(x[[first]])), call)
  }
  as.double(x)
}

# Whole numbers from 0 to max.
check_param_whole <- function(x, arg, max, call) {
  expected <- sprintf("whole numbers from 0 to %s", format(max, scientific = FALSE))
  check_param_ok(x, arg, expected, function(v) v == trunc(v) & v >= 0 & v <= max, call)
}

# Probabilities in [0, 1].
check_param_prob <- function(x, arg, call) {
  check_param_ok(x, arg, "probabilities from 0 to 1", function(v) v >= 0 & v <= 1, call)
}

# A binomial size: the published rules lose accuracy beyond R's integers.
check_param_size <- function(x, arg, call) check_param_whole(x, arg, 2147483647, call)

# How many draws a check of recycled parameters must look at: the pattern of
# parameter combinations repeats with the least common multiple of their
# lengths, and only `count` draws are made.
recycled_span <- function(count, ...) {
  count <- max(count, 1)
  span <- 1
  for (len in c(...)) {
    a <- span
    b <- len
    while (b > 0) {
      r <- a %% b
      a <- b
      b <- r
    }
    span <- span / a * len
    if (span >= count) return(count)
  }
  span
}
