#' Binomial counts from an MT19937 generator, BTPE form
#'
#' `mt_binomial_btpe()` draws `n` binomial counts, the successes in `size`
#' trials of probability `prob`, by inversion when `size * min(prob, 1 - prob)`
#' is at most 30 and otherwise by BTPE, the triangle-parallelogram-exponential
#' rejection method of Kachitvichyanukul and Schmeiser (1988), from the
#' generator's 53-bit doubles ([mt_random()]) following the published rules
#' bit for bit. Every draw takes at least one double: a size of 0 or a `prob`
#' of 0 draws one and gives 0, and `prob = 1` draws one and gives `size`.
#'
#' This is a different algorithm from `mt_binomial()`, and gives a different
#' stream for the same generator; [pcg64_binomial()] is the same method on
#' PCG64 (which draws nothing for a size or `prob` of 0).
#'
#' `size` is refused above 2147483647: the published rules lose accuracy as
#' the size grows, while within R's integers the error stays below 3e-7.
#'
#' @param g A generator from [mt19937()].
#' @inheritParams pcg64_binomial
#' @return An integer vector of length `n`.
#' @references Kachitvichyanukul, V. and Schmeiser, B. W. (1988). Binomial
#'   random variate generation. *Communications of the ACM*, 31(2), 216-222.
#' @family MT19937 discrete distributions
#' @export
#' @examples
#' g <- mt19937()
#' mt_binomial_btpe(g, 5, size = 100, prob = 0.4)
mt_binomial_btpe <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_binomial_btpe, g, n, check_param(size, binomial_params$size, n),
        check_param(prob, binomial_params$prob, n))
}

#' Poisson counts from an MT19937 generator
#'
#' `mt_poisson()` draws `n` Poisson counts of mean `lambda`: by multiplying
#' uniforms when `lambda` is below 10 and otherwise by Hörmann's (1993)
#' transformed rejection with squeeze (PTRS), exactly the rules of
#' `pcg64_poisson()` with the generator's 53-bit doubles ([mt_random()], two
#' 32-bit outputs each) in place of PCG64's. `lambda = 0` gives 0 without
#' drawing.
#'
#' `lambda` is refused above 1e13, as for `pcg64_poisson()`: beyond about
#' 3e13 the method's output is no longer Poisson (its variance and skew
#' drift).
#'
#' @param g A generator from [mt19937()].
#' @param n Number of values, a whole number from 0.
#' @param lambda Means, from 0 to 1e13, recycled along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (as for [stats::rpois()]).
#' @references Hörmann, W. (1993). The transformed rejection method for
#'   generating Poisson random variables. *Insurance: Mathematics and
#'   Economics*, 12(1), 39-45.
#' @family MT19937 discrete distributions
#' @export
#' @examples
#' g <- mt19937()
#' mt_poisson(g, 5, lambda = 4)
mt_poisson <- function(g, n = 1L, lambda) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_poisson, g, n, check_param(lambda, poisson_params$lambda, n))
}
