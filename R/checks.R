# Argument checks shared by the R API. The native routines coerce silently
# (an NA count becomes the most negative integer, 2.7 becomes 2), so the
# wrappers refuse such values here with a message that names the argument.
#
# Every check takes the `call` to report, by default the call of the function
# that called the check: errors name the user's call, never a helper. A missing
# argument is caught by the check it is handed to (missing() follows the
# promise back to the caller), so that it too gives a classed error.
#
# Numbers are plain numeric vectors: integer or double without a class. A
# Date, a time, a difftime or a factor is refused, not read as its codes.

abort_argument <- function(message, call) {
  stop(errorCondition(message, class = "vemo_error_argument", call = call))
}

abort_arg <- function(arg, expected, x, call) {
  abort_argument(sprintf("`%s` must be %s, not %s.", arg, expected, describe(x)), call)
}

abort_missing <- function(arg, call) {
  abort_argument(sprintf("`%s` is missing, with no default.", arg), call)
}

describe <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.object(x)) return(sprintf("an object of class <%s>", class(x)[[1L]]))
  if (!is.atomic(x)) return(with_article(class(x)[[1L]]))
  if (length(x) != 1L) {
    # A long vector's length is a double: formatted, not given to %d.
    return(sprintf("%s vector of length %s", with_article(typeof(x)),
                   format(length(x), scientific = FALSE)))
  }
  describe_value(x)
}

# A single atomic value.
describe_value <- function(x) {
  if (is.na(x)) return(if (is.double(x) && is.nan(x)) "NaN" else "NA")
  if (is.numeric(x)) return(format_number(x))
  if (is.character(x)) {
    return(if (validEnc(x)) encodeString(strtrim(x, 60L), quote = "\"") else "a string")
  }
  sprintf("%s value", with_article(typeof(x)))
}

with_article <- function(noun) {
  paste(if (grepl("^[aeiou]", noun)) "an" else "a", noun)
}

is_plain_numeric <- function(x) {
  (is.double(x) || is.integer(x)) && !is.object(x)
}

is_number <- function(x) {
  is_plain_numeric(x) && length(x) == 1L && !is.na(x)
}

# A single whole number in [min, max]; returned as it was given.
check_whole <- function(x, arg, min, max, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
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
  if (!missing(x) && (is.double(x) || is.integer(x)) && !is.object(x) && length(x) == 1L &&
        !is.na(x) && x == trunc(x) && x >= 0 && x <= 2147483647) {
    return(x)
  }
  check_whole(x, arg, 0, .Machine$integer.max, call = call)
}

# A single finite number.
check_finite <- function(x, arg, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
  if (!is_number(x) || !is.finite(x)) abort_arg(arg, "a single finite number", x, call)
  x
}

# A standard deviation: finite and not negative.
check_sd <- function(x, arg, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
  if (!is_number(x) || !is.finite(x) || x < 0) {
    abort_arg(arg, "a single finite number from 0", x, call)
  }
  x
}

# The bounds of a half-open range [low, high) of whole numbers within 2^53.
# Returns TRUE when both lie within R's integers (the 32-bit routines draw
# those ranges), FALSE for a wider range.
check_range <- function(low, high, call = sys.call(-1L)) {
  # The usual case settled in one test, as this runs on every draw.
  if (!missing(low) && !missing(high) && is.numeric(low) && is.numeric(high) &&
        !is.object(low) && !is.object(high) && length(low) == 1L && length(high) == 1L &&
        !is.na(low) && !is.na(high) && low == trunc(low) && high == trunc(high) &&
        low >= -2147483647 && high <= 2147483647 && low < high) {
    return(TRUE)
  }
  check_whole(low, "low", -2^53, 2^53 - 1, call = call)
  check_whole(high, "high", -2^53 + 1, 2^53, call = call)
  if (low >= high) abort_arg("high", sprintf("greater than `low` (%s)", describe(low)), high, call)
  low >= -2147483647 && high <= 2147483647
}

# Whether x is a single finite double.
is_single_finite <- function(x) is.double(x) && !is.object(x) && length(x) == 1L && is.finite(x)

# A state object for import: of its class (made by `getter`) and a list of
# exactly the given fields, in any order.
check_state_fields <- function(state, class, getter, fields, call) {
  if (!inherits(state, class)) {
    abort_arg("state", sprintf("a state from `%s()`", getter), state, call)
  }
  if (!is.list(state) || !setequal(names(state), fields) || length(state) != length(fields)) {
    abort_argument(sprintf("`state` must have exactly the fields %s.",
                           paste0("`", fields, "`", collapse = ", ")), call)
  }
}

# A flag field of a state: TRUE or FALSE, nothing else.
check_state_flag <- function(flag, arg, call) {
  if (!is.logical(flag) || length(flag) != 1L || is.na(flag)) {
    abort_arg(arg, "`TRUE` or `FALSE`", flag, call = call)
  }
}

# A plain numeric vector whose every element is a 32-bit word: a whole number
# from 0 to 4294967295. Names the first element that is not.
check_word_values <- function(x, arg, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
  if (!is_plain_numeric(x)) {
    abort_arg(arg, "a numeric vector of whole numbers from 0 to 4294967295", x, call)
  }
  bad <- which(is.na(x) | x != trunc(x) | x < 0 | x > 4294967295)
  if (length(bad)) {
    first <- bad[[1L]]
    abort_argument(sprintf("`%s` must hold whole numbers from 0 to 4294967295; element %s is %s.",
                           arg, format(first, scientific = FALSE), describe(x[[first]])), call)
  }
  x
}

# The ends of ranges recycled along the draws (uniform, triangular): finite
# numbers, each draw's width max - min finite too. A list of both.
check_ends <- function(min, max, n, call = sys.call(-1L)) {
  ends <- list(min = check_param(min, ends_params$min, n, call),
               max = check_param(max, ends_params$max, n, call))
  check_uniform_bounds(ends$min, ends$max, n, call)
  ends
}

# The ends of uniform ranges, as recycled along the draws: each range's width
# `max - min` must be finite, or the draws overflow to infinity. (Each end is
# checked to be finite first, by the caller.) Names the first bad pair.
check_uniform_bounds <- function(min, max, n = max(length(min), length(max)),
                                 call = sys.call(-1L)) {
  ends <- recycled_draws(n, min, max)
  bad <- which(!is.finite(ends[[2L]] - ends[[1L]]))
  if (length(bad)) {
    i <- bad[[1L]]
    where <- ""
    if (length(ends[[1L]]) > 1L) where <- sprintf(" (draw %s)", format(i, scientific = FALSE))
    abort_argument(sprintf(paste(
      "The range from `min` = %s to `max` = %s%s is too wide: its width overflows to",
      "infinity. Split it, or draw on a narrower range and rescale."
    ), describe(ends[[1L]][[i]]), describe(ends[[2L]][[i]]), where), call)
  }
  invisible(TRUE)
}

# Exponential rates, checked to be finite and above 0 by the caller, must not
# be so small that the largest deviate, -log(2^-53) / rate, overflows. That is
# the same division, so the test is exact.
check_rate <- function(rate, call = sys.call(-1L)) {
  bad <- which(is.infinite(-log(2^-53) / rate))
  if (length(bad)) {
    i <- bad[[1L]]
    where <- ", not"
    if (length(rate) > 1L) where <- sprintf("; element %s is", format(i, scientific = FALSE))
    abort_argument(sprintf("`rate` must be at least %s, so that every deviate is finite%s %s.",
                           format_number(min_rate, exact = TRUE), where,
                           describe(rate[[i]])), call)
  }
  invisible(TRUE)
}

# The smallest rate whose largest deviate is finite: about 2.04e-307.
min_rate <- -log(2^-53) / .Machine$double.xmax
