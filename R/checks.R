# Argument checks shared by the R API. The native routines coerce silently
# (an NA count becomes the most negative integer, 2.7 becomes 2), so the
# wrappers refuse such values here with a message that names the argument.

abort_arg <- function(arg, expected, x, call) {
  msg <- sprintf("`%s` must be %s, not %s.", arg, expected, describe(x))
  stop(errorCondition(msg, class = "vemo_error_argument", call = call))
}

describe <- function(x) {
  if (is.null(x)) return("NULL")
  if (!is.atomic(x)) return(with_article(class(x)[[1L]]))
  if (length(x) != 1L) return(sprintf("a %s vector of length %d", typeof(x), length(x)))
  if (is.na(x)) return(if (is.nan(x)) "NaN" else "NA")
  if (is.numeric(x)) return(format(x, digits = 17L))
  sprintf("a %s value", typeof(x))
}

with_article <- function(noun) {
  paste(if (grepl("^[aeiou]", noun)) "an" else "a", noun)
}

# is.numeric() rather than a type test: a factor is an integer vector, not a number.
is_number <- function(x) {
  is.numeric(x) && length(x) == 1L && !is.na(x)
}

# A single whole number in [min, max]; returned as it was given.
check_whole <- function(x, arg, min, max, call = sys.call(-1L)) {
  if (!is_number(x) || x != trunc(x) || x < min || x > max) {
    expected <- sprintf("a single whole number from %s to %s",
                        format(min, scientific = FALSE), format(max, scientific = FALSE))
    abort_arg(arg, expected, x, call)
  }
  x
}

# A count of elements to draw: a whole number that fits R's integer type.
check_count <- function(x, arg = "n", call = sys.call(-1L)) {
  # check_whole()'s test written out, as this runs on every draw.
  if (is.numeric(x) && length(x) == 1L && !is.na(x) &&
      x == trunc(x) && x >= 0 && x <= 2147483647) {
    return(x)
  }
  check_whole(x, arg, 0, .Machine$integer.max, call = call)
}

# A single finite double.
check_finite <- function(x, arg, call = sys.call(-1L)) {
  if (!is_number(x) || !is.finite(x)) abort_arg(arg, "a single finite number", x, call)
  x
}

# The bounds of a half-open range [low, high) of R integers.
check_range <- function(low, high, call = sys.call(-1L)) {
  # The usual case settled in one test, as this runs on every draw.
  if (is.numeric(low) && is.numeric(high) && length(low) == 1L && length(high) == 1L &&
      !is.na(low) && !is.na(high) && low == trunc(low) && high == trunc(high) &&
      low >= -2147483647 && high <= 2147483647 && low < high) {
    return(invisible())
  }
  check_whole(low, "low", -2147483647, 2147483646, call = call)
  check_whole(high, "high", -2147483646, 2147483647, call = call)
  abort_arg("high", sprintf("greater than `low` (%s)", describe(low)), high, call)
}

# Every element of a numeric vector a 32-bit word: a whole number from 0 to
# 4294967295. Names the first element that is not.
check_word_values <- function(x, arg, call) {
  bad <- which(is.na(x) | x != trunc(x) | x < 0 | x > 4294967295)
  if (length(bad)) {
    msg <- sprintf("`%s` must hold whole numbers from 0 to 4294967295; element %d is %s.",
                   arg, bad[[1L]], describe(x[[bad[[1L]]]]))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  x
}
