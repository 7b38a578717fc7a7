# Argument checks for sampling: flags and weights.

check_flag <- function(x, arg, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(arg, call)
  if (!(isTRUE(x) || isFALSE(x))) abort_arg(arg, "TRUE or FALSE", x, call)
  x
}

# Weights for n categories: plain numbers, finite and not negative, not all
# zero, with a finite sum. Returned as doubles.
check_prob <- function(prob, n, call = sys.call(-1L)) {
  if (n > .Machine$integer.max) abort_arg("n", "at most 2147483647 with weights", n, call)
  if (!is_plain_numeric(prob) || length(prob) != n) {
    abort_arg("prob", sprintf("a numeric vector of length %s", format(n, scientific = FALSE)),
              prob, call)
  }
  prob <- as.double(prob)
  bad <- which(!is.finite(prob) | prob < 0)
  if (length(bad)) {
    first <- bad[[1L]]
    abort_argument(sprintf("`prob` must hold finite weights from 0; element %s is %s.",
                           format(first, scientific = FALSE), describe(prob[[first]])), call)
  }
  if (!any(prob > 0)) abort_argument("`prob` must have at least one positive weight.", call)
  if (!is.finite(sum(prob))) abort_argument("`prob` must have a finite sum.", call)
  prob
}
