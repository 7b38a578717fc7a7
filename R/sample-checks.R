# Argument checks for ranges beyond 32 bits, sample sizes and weights.

# Refuses anything but a range [low, high) of whole numbers within 2^53.
# Returns TRUE when both bounds lie within R's integers (the 32-bit routines
# draw those), FALSE for a wider range.
check_any_range <- function(low, high, call = sys.call(-1L)) {
  # The usual case settled in one test, as this runs on every draw.
  if (is.numeric(low) && is.numeric(high) && length(low) == 1L && length(high) == 1L &&
      !is.na(low) && !is.na(high) && low == trunc(low) && high == trunc(high) &&
      low >= -2147483647 && high <= 2147483647 && low < high) {
    return(TRUE)
  }
  check_whole(low, "low", -2^53, 2^53 - 1, call = call)
  check_whole(high, "high", -2^53 + 1, 2^53, call = call)
  if (low >= high) abort_arg("high", sprintf("greater than `low` (%s)", describe(low)), high, call)
  low >= -2147483647 && high <= 2147483647
}

check_flag <- function(x, arg, call = sys.call(-1L)) {
  if (!(isTRUE(x) || isFALSE(x))) abort_arg(arg, "TRUE or FALSE", x, call)
  x
}

# Weights for n categories: numbers, finite and not negative, not all zero,
# with a finite sum. Returned as doubles.
check_prob <- function(prob, n, call = sys.call(-1L)) {
  if (!is.numeric(prob) || is.object(prob) || length(prob) != n) {
    abort_arg("prob", sprintf("a numeric vector of length %s", format(n, scientific = FALSE)), prob, call)
  }
  prob <- as.double(prob)
  bad <- which(!is.finite(prob) | prob < 0)
  if (length(bad)) {
    msg <- sprintf("`prob` must hold finite weights from 0; element %d is %s.",
                   bad[[1L]], describe(prob[[bad[[1L]]]]))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  if (!any(prob > 0)) {
    stop(errorCondition("`prob` must have at least one positive weight.",
                        class = "vemo_error_argument", call = call))
  }
  if (!is.finite(sum(prob))) {
    stop(errorCondition("`prob` must have a finite sum.", class = "vemo_error_argument", call = call))
  }
  prob
}
