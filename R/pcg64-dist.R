# PCG64 distributions: normal, log-normal, exponential, gamma, beta,
# chi-squared and Poisson. Each wrapper checks its parameters here (the
# generator and the count are checked by the routine, which names this call),
# then makes one .Call. Parameters are recycled along the draws as base R's
# r* functions recycle them.

# The exponential's and gamma's spread: a rate or a scale, at most one.
spread_params <- params(rate = domain_above_0, scale = domain_above_0)

#' Normal and log-normal deviates from a PCG64 generator
#'
#' `pcg64_normal()` draws `mean + sd * Z` for standard normal deviates `Z`
#' made by a 256-layer ziggurat (Marsaglia and Tsang, 2000): one 64-bit
#' output gives the layer (bits 0-7), the sign (bit 8) and the position
#' within the layer (bits 9-60), accepted at once about 99% of the time; the
#' edges of the layers and the tail beyond 3.654 draw further uniforms.
#' `pcg64_lognormal()` draws `exp(meanlog + sdlog * Z)`. Each operation is
#' rounded on its own, in that order, so the values are the same bit for bit
#' on every platform, and the same as the C++ engine's `normal()` (see
#' [vemo_cpp]).
#'
#' The parameters are recycled along the draws as in [rnorm()]; each is a
#' numeric vector of one element or more. A value beyond the double range is
#' `-Inf` or `Inf`, its correctly rounded value: `mean + sd * Z` for an `sd`
#' near `.Machine$double.xmax`, say, and from `pcg64_lognormal()` any `exp()`
#' above about 709.78.
#'
#' @inheritParams pcg64_seed
#' @param n Number of values, a whole number from 0.
#' @param mean,meanlog Means (of the log for `meanlog`), finite numbers.
#' @param sd,sdlog Standard deviations (of the log for `sdlog`), finite
#'   numbers from 0.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_normal(g, 3)
#' pcg64_normal(g, 4, mean = c(0, 100), sd = 2)
#' pcg64_lognormal(g, 2, meanlog = 1, sdlog = 0.5)
pcg64_normal <- function(g, n = 1L, mean = 0, sd = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_normal, g, n, check_param(mean, normal_params$mean, n),
        check_param(sd, normal_params$sd, n))
}

#' @rdname pcg64_normal
#' @export
pcg64_lognormal <- function(g, n = 1L, meanlog = 0, sdlog = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_lognormal, g, n, check_param(meanlog, normal_params$meanlog, n),
        check_param(sdlog, normal_params$sdlog, n))
}

#' Exponential and gamma deviates from a PCG64 generator
#'
#' `pcg64_exponential()` draws standard exponential deviates `E` by a
#' 256-layer ziggurat: one 64-bit output gives the layer (bits 3-10) and the
#' position (bits 11-63), accepted at once about 99% of the time; the tail
#' beyond 7.697 is `7.697... - log1p(-u)`. `pcg64_gamma()` draws standard
#' gamma deviates `G` of the given shape: an exponential for shape 1, 0 for
#' shape 0 (drawing nothing, as the published rule does; [mt_gamma()]'s rule
#' needs a shape above 0), a rejection method comparing with an
#' exponential below 1, and Marsaglia and Tsang's method (2000) over ziggurat
#' normals above 1. The value is `E * scale` or `E / rate` (`G * scale` or
#' `G / rate`) as given, else `E` (`G`); at most one of `rate` and `scale`
#' may be given. Each operation is rounded on its own, so the values are the
#' same bit for bit on every platform, and the same as the C++ engine's
#' `exponential()` and `gamma(a)` (see [vemo_cpp]).
#'
#' The parameters are recycled along the draws as in [rgamma()]. A value
#' beyond the double range is `Inf`, its correctly rounded value: the largest
#' exponential is about 44.4, so it can be past the range for a rate below
#' about 2.5e-307 or a scale above about 4e306 (and a gamma of a larger shape
#' sooner).
#'
#' @inheritParams pcg64_normal
#' @param rate,scale Rate or scale, finite numbers above 0; give at most
#'   one, or neither for a rate and scale of 1.
#' @param shape Shape, finite numbers from 0.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_exponential(g, 3)
#' pcg64_exponential(g, 2, rate = 10)
#' pcg64_gamma(g, 3, shape = 0.5)
#' pcg64_gamma(g, 2, shape = c(2, 20), scale = 3)
pcg64_exponential <- function(g, n = 1L, rate, scale) {
  if (missing(g)) abort_missing("g", sys.call())
  spread <- check_either(rate, scale, spread_params, n)
  .Call(ffi_pcg64_exponential, g, n, spread$rate, spread$scale)
}

#' @rdname pcg64_exponential
#' @export
pcg64_gamma <- function(g, n = 1L, shape, rate, scale) {
  if (missing(g)) abort_missing("g", sys.call())
  shape <- check_param(shape, pcg64_gamma_params$shape, n)
  spread <- check_either(rate, scale, spread_params, n)
  .Call(ffi_pcg64_gamma, g, n, shape, spread$rate, spread$scale)
}

pcg64_gamma_params <- params(shape = domain_from_0)

#' Beta deviates from a PCG64 generator
#'
#' `pcg64_beta()` draws beta deviates with shapes `a = shape1` and
#' `b = shape2`: Johnk's method (1964) when neither exceeds 1, with the ratio
#' worked out in logs when both powers underflow; `Ga / (Ga + Gb)` for two
#' gamma deviates (as [pcg64_gamma()] draws them, `a` first) otherwise; and
#' for two shapes below 3e-103 a single uniform giving 1 with probability
#' `a / (a + b)` and 0 otherwise (any other value would have a probability
#' below 1e-100). The values are the same bit for bit on every platform.
#'
#' The parameters are recycled along the draws as in [rbeta()]. Shapes whose
#' sum overflows (two of 9e307, say) are refused: the two gammas' sum is then
#' infinite too, and every value would be 0.
#'
#' @inheritParams pcg64_normal
#' @param shape1,shape2 Shapes, finite numbers above 0, with a finite sum
#'   `shape1 + shape2` at each draw.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_beta(g, 3, shape1 = 2, shape2 = 3)
pcg64_beta <- function(g, n = 1L, shape1, shape2) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  shape1 <- check_param(shape1, beta_params$shape1, n)
  shape2 <- check_param(shape2, beta_params$shape2, n)
  check_shape_sum(n, shape1, shape2, call)
  .Call(ffi_pcg64_beta, g, n, shape1, shape2)
}

# Refuses beta shapes whose sum overflows at some draw (so would the sum of
# their gammas); returns the recycled draws of both.
check_shape_sum <- function(n, shape1, shape2, call) {
  draws <- recycled_draws(n, shape1, shape2)
  over <- !is.finite(draws[[1L]] + draws[[2L]])
  if (any(over)) {
    abort_draw(over, "`shape1 + shape2` must be finite; draw %s has shape1 = %s and shape2 = %s.",
               draws, call)
  }
  invisible(draws)
}

#' Chi-squared deviates from a PCG64 generator
#'
#' `pcg64_chisq()` draws `2 * G(df / 2)` for standard gamma deviates `G` as
#' [pcg64_gamma()] draws them. The values are the same bit for bit on every
#' platform.
#'
#' With `ncp`, the noncentral chi-squared of noncentrality `ncp`: for
#' `ncp = 0` the same draws and values as without it; for `df > 1` a
#' chi-squared `X` of `df - 1` degrees and then a normal `z` (as
#' [pcg64_normal()] draws it), `X + (z + sqrt(ncp))^2`; for `df <= 1` a
#' Poisson count `i` of mean `ncp / 2` (as [pcg64_poisson()] draws it) and
#' then a chi-squared of `df + 2i` degrees. Each operation is rounded on its
#' own, so these values too are the same bit for bit on every platform, and
#' the same as the C++ engine's `chisq(df, ncp)` (see [vemo_cpp]). Where `df`
#' is at most 1, `ncp` is at most 2e13: its half is a Poisson mean, and
#' beyond the Poisson's bound of 1e13 the rule's counts go wrong (at
#' `ncp = 1e30` it gives values near 1).
#'
#' The parameters are recycled along the draws as in [rchisq()].
#'
#' @inheritParams pcg64_normal
#' @param df Degrees of freedom, finite numbers above 0.
#' @param ncp Noncentrality, finite numbers from 0 (at most 2e13 where `df` is
#'   at most 1); left out, the central chi-squared.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_chisq(g, 3, df = 4)
#' pcg64_chisq(g, 3, df = 4, ncp = 2)
pcg64_chisq <- function(g, n = 1L, df, ncp) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(ncp)) return(.Call(ffi_pcg64_chisq, g, n, check_param(df, chisq_params$df, n)))
  df <- check_param(df, chisq_params$df, n)
  ncp <- check_param(ncp, chisq_params$ncp, n)
  check_poisson_ncp(n, df, ncp, "df", sys.call())
  .Call(ffi_pcg64_noncentral_chisq, g, n, df, ncp)
}

chisq_params <- params(df = domain_above_0, ncp = domain_from_0)

#' Poisson deviates from a PCG64 generator
#'
#' `pcg64_poisson()` draws Poisson counts with mean `lambda`: 0 without a
#' draw for a mean of 0; below 10, the number of uniforms whose running
#' product stays above `exp(-lambda)`; from 10 on, Hormann's transformed
#' rejection with squeeze (PTRS, 1993), with Stirling's series for the
#' log-gamma function. The values are the same bit for bit on every platform,
#' and the same as the C++ engine's `poisson(lambda)` (see [vemo_cpp]).
#'
#' Means above 1e13 are refused: PTRS draws from a distribution whose
#' variance and skew drift away from the Poisson's beyond about 3e13.
#'
#' The means are recycled along the draws as in [rpois()].
#'
#' @inheritParams pcg64_normal
#' @param lambda Means, numbers from 0 to 1e13.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (as [rpois()] returns).
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_poisson(g, 5, lambda = 4)
#' pcg64_poisson(g, 2, lambda = c(1, 1e10))
pcg64_poisson <- function(g, n = 1L, lambda) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_poisson, g, n, check_param(lambda, poisson_params$lambda, n))
}

# Beyond 1e13, PTRS no longer gives Poisson counts.
poisson_params <- params(lambda = domain(from = 0, to = 1e13))
