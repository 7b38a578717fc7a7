# Checks of parameters that are recycled along the draws, as base R's r*
# functions recycle theirs: draw i takes element ((i - 1) mod length) + 1.
# Each element is checked, so a refused call draws nothing; the routines get
# plain doubles.

# A domain for check_param_in(): a vectorised test of finite numbers and the
# phrase that describes one number passing it ("a finite number above 0")
# and several ("finite numbers above 0").
new_domain <- function(ok, one, many) list(ok = ok, one = one, many = many)

domain_finite <- new_domain(function(x) TRUE, "a finite number", "finite numbers")
domain_from_0 <- new_domain(function(x) x >= 0, "a finite number from 0", "finite numbers from 0")
domain_above_0 <- new_domain(function(x) x > 0, "a finite number above 0", "finite numbers above 0")
domain_probability <- new_domain(function(x) x >= 0 & x <= 1, "a number from 0 to 1",
                                   "numbers from 0 to 1")
domain_binomial_size <- new_domain(
  function(x) x == trunc(x) & x >= 0 & x <= 2^53 - 1,
  "a whole number from 0 to 2^53 - 1", "whole numbers from 0 to 2^53 - 1"
)
domain_range_end <- new_domain(
  function(x) x == trunc(x) & abs(x) <= 2^53,
  "a whole number from -2^53 to 2^53", "whole numbers from -2^53 to 2^53"
)

# A plain numeric vector of at least one element, each finite and in the
# domain; returned as doubles.
check_param_in <- function(x, arg, domain, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
  # The usual case, a single double, settled in one test.
  if (is.double(x) && !is.object(x) && length(x) == 1L && is.finite(x) && isTRUE(domain$ok(x))) {
    return(x)
  }
  if (length(x) == 1L && !(is_plain_numeric(x) && is.finite(x) && isTRUE(domain$ok(x)))) {
    abort_arg(arg, domain$one, x, call)
  }
  if (!is_plain_numeric(x) || length(x) == 0L) {
    abort_arg(arg, sprintf("a numeric vector of %s", domain$many), x, call)
  }
  bad <- which(!(is.finite(x) & domain$ok(x)))
  if (length(bad) == 0L) return(as.double(x))
  first <- bad[[1L]]
  abort_argument(sprintf("`%s` must hold %s; element %s is %s.", arg, domain$many,
                         format(first, scientific = FALSE), describe(x[[first]])), call)
}

# The draws whose parameters must be checked together: every combination of
# elements that the first `n` draws use, and each element at least once. The
# combinations repeat with the least common multiple of the lengths.
param_draws <- function(n, ...) {
  lengths <- c(...)
  lengths <- lengths[lengths > 0]  # a NULL parameter takes no part
  limit <- max(n, lengths)
  period <- 1
  for (len in lengths) {
    period <- period / gcd(period, len) * len
    if (period >= limit) return(limit)
  }
  period
}

gcd <- function(a, b) {
  while (b != 0) {
    r <- a %% b
    a <- b
    b <- r
  }
  a
}

# A count of draws for the recycling checks: n as given when it is one,
# otherwise 0 (the routine then reports the count itself).
draws_of <- function(n) {
  if (is_number(n) && n >= 0 && n <= .Machine$integer.max) n else 0
}
