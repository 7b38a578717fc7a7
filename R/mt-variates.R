# Variates on MT19937: each value is a published rule applied to the 53-bit
# uniforms that mt_random() draws (or, for integers and bytes, to 32-bit
# outputs), bit for bit. The rules are the public header's (vemo/variates.h).

#' Normal and log-normal deviates by the ratio of uniforms from an MT19937 generator
#'
#' `mt_normal()` draws normal deviates by Kinderman and Monahan's ratio of
#' uniforms: with `K = 4 * exp(-0.5) / sqrt(2)`, it draws `u1` and
#' `u2 = 1 - u` until `z = K * (u1 - 0.5) / u2` has `z * z / 4 <= -log(u2)`,
#' and returns `mean + z * sd`. `mt_lognormal()` returns `exp()` of such a
#' deviate drawn with `meanlog` and `sdlog`.
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Each function draws `n` values one after another, each exactly as a single
#' draw would be. The parameters are recycled along the draws as base R's
#' [rnorm()] recycles them: draw `i` takes element `((i - 1) %% length) + 1`
#' of each. Every step is rounded on its own, and `log()`, `exp()`, `pow()`
#' and the like are the C library's, so a seed gives the same values on every
#' build that uses the same math library.
#'
#' @section Three normal functions:
#' vemo draws normal deviates from MT19937 in three ways, and each gives its
#' own stream:
#' * [mt_gauss()]: the Box-Muller transform, which makes deviates in pairs
#'   and keeps the second in a cache for the next call;
#' * [mt_randn()]: Marsaglia's polar method, also in pairs, sharing that one
#'   cache with `mt_gauss()`;
#' * `mt_normal()`: the ratio of uniforms, one deviate at a time with no
#'   cache; it neither reads nor changes the one the other two share.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param mean,meanlog Means (of the logarithm for `meanlog`): finite numbers.
#' @param sd,sdlog Standard deviations (of the logarithm for `sdlog`): finite
#'   numbers from 0.
#' @return A double vector of length `n`.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_normal(g, 3)
#' mt_normal(g, 4, mean = c(0, 100), sd = 2)
#' mt_lognormal(g, 3, meanlog = 1, sdlog = 0.5)
mt_normal <- function(g, n = 1L, mean = 0, sd = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_normal, g, n, check_param(mean, normal_params$mean, n),
        check_param(sd, normal_params$sd, n))
}

normal_params <- params(mean = defaulted(domain_finite), sd = defaulted(domain_from_0),
                        meanlog = defaulted(domain_finite), sdlog = defaulted(domain_from_0))

#' @rdname mt_normal
#' @export
mt_lognormal <- function(g, n = 1L, meanlog = 0, sdlog = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_lognormal, g, n, check_param(meanlog, normal_params$meanlog, n),
        check_param(sdlog, normal_params$sdlog, n))
}

#' Gamma and beta deviates from an MT19937 generator
#'
#' `mt_gamma()` draws gamma deviates with shape `a` and scale `s`:
#' * for `a > 1`, Cheng's rejection method (1977): with
#'   `ainv = sqrt(2a - 1)`, each attempt draws `u1`, and draws it afresh
#'   (nothing else) until `1e-7 < u1 < 0.9999999`; then `u2 = 1 - u`,
#'   `v = log(u1 / (1 - u1)) / ainv` and `x = a * exp(v)` is accepted by
#'   Cheng's two tests;
#' * for `a = 1`, `-log(1 - u)`;
#' * for `a < 1`, Ahrens and Dieter's method GS (1974), two uniforms per
#'   attempt;
#'
#' and returns `x * s`. There is no `rate` argument: `1 / rate` would round,
#' and the stream is defined on the scale.
#'
#' `mt_beta()` draws `y` from `mt_gamma()` with `shape1` and scale 1; when `y`
#' is 0 the value is 0 and nothing more is drawn, otherwise it is
#' `y / (y + z)` for `z` from `mt_gamma()` with `shape2`.
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Parameters are recycled along the `n` draws as in [mt_normal()]; each value
#' is exactly what a single draw would give.
#'
#' @inheritParams mt_normal
#' @param shape,scale Shape and scale: finite numbers above 0.
#' @param shape1,shape2 The two shapes of the beta distribution: finite
#'   numbers above 0.
#' @return A double vector of length `n`.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_gamma(g, 3, shape = 2.5)
#' mt_gamma(g, 3, shape = 0.5, scale = 10)
#' mt_beta(g, 3, 2, 3)
mt_gamma <- function(g, n = 1L, shape, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_gamma, g, n, check_param(shape, shape_scale_params$shape, n),
        check_param(scale, shape_scale_params$scale, n))
}

shape_scale_params <- params(shape = domain_above_0, scale = defaulted(domain_above_0))

#' @rdname mt_gamma
#' @export
mt_beta <- function(g, n = 1L, shape1, shape2) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_beta, g, n, check_param(shape1, beta_params$shape1, n),
        check_param(shape2, beta_params$shape2, n))
}

beta_params <- params(shape1 = domain_above_0, shape2 = domain_above_0)

#' Von Mises deviates from an MT19937 generator
#'
#' `mt_vonmises()` draws angles from the von Mises distribution with mean
#' direction `mu` and concentration `kappa`, by Best and Fisher's rejection
#' method (1979): each attempt draws two uniforms, and one more picks the side
#' of `mu`; the angle is then reduced to \[0, 2 pi\] by a floored modulo (its
#' last rounding can give exactly `2 * pi`). A `kappa` of at most `1e-6` gives
#' `2 * pi * u`, a uniform angle.
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Parameters are recycled along the `n` draws as in [mt_normal()].
#'
#' @inheritParams mt_normal
#' @param mu Mean direction in radians: finite numbers.
#' @param kappa Concentration: finite numbers from 0.
#' @return A double vector of length `n`, with values in \[0, 2 pi\].
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_vonmises(g, 5, mu = pi / 2, kappa = 4)
mt_vonmises <- function(g, n = 1L, mu, kappa) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_vonmises, g, n, check_param(mu, vonmises_params$mu, n),
        check_param(kappa, vonmises_params$kappa, n))
}

vonmises_params <- params(mu = domain_finite, kappa = domain_from_0)

#' Triangular deviates from an MT19937 generator
#'
#' `mt_triangular()` draws from the triangular distribution between `min` and
#' `max` with its peak at `mode` (midway when `mode` is `NULL`) by inversion:
#' one uniform `u` each, and with `c` the mode's relative position, the value
#' `min + (max - min) * sqrt(u * c)`, or the same from the other end when
#' `u > c`. When `max` equals `min` (and a mode is given) the value is `min`,
#' though `u` is still drawn. `max` may be below `min`, as in [mt_uniform()].
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Parameters are recycled along the `n` draws as in [mt_normal()].
#'
#' @inheritParams mt_normal
#' @param min,max Ends of the range: finite numbers a finite distance apart.
#' @param mode `NULL`, or the peak: finite numbers between `min` and `max`.
#' @return A double vector of length `n`.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_triangular(g, 3)
#' mt_triangular(g, 3, min = 0, max = 10, mode = 2)
mt_triangular <- function(g, n = 1L, min = 0, max = 1, mode = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  ends <- check_ends(min, max, n)
  mode <- check_param(mode, triangular_params$mode, n)
  if (!is.null(mode)) check_mode(n, ends, mode, sys.call())
  .Call(ffi_mt_triangular, g, n, ends$min, ends$max, mode)
}

triangular_params <- params(mode = nullable(domain_finite))

check_mode <- function(n, ends, mode, call) {
  draws <- recycled_draws(n, ends$min, ends$max, mode)
  low <- pmin(draws[[1L]], draws[[2L]])
  high <- pmax(draws[[1L]], draws[[2L]])
  outside <- draws[[3L]] < low | draws[[3L]] > high
  if (!any(outside)) return(invisible())
  if (length(outside) == 1L) {
    expected <- sprintf("between `min` (%s) and `max` (%s)", describe(ends$min), describe(ends$max))
    abort_arg("mode", expected, mode, call)
  }
  abort_draw(outside,
             "`mode` must lie between `min` and `max`; for draw %s it is %s, with %s and %s.",
             draws[c(3L, 1L, 2L)], call)
}

#' Pareto and Weibull deviates from an MT19937 generator
#'
#' `mt_pareto()` draws from the Pareto distribution with minimum 1:
#' `pow(1 - u, -1 / shape)` for each uniform `u`. `mt_weibull()` draws
#' `scale * pow(-log(1 - u), 1 / shape)`. Both use one uniform per value and
#' the C library's `pow()`.
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Parameters are recycled along the `n` draws as in [mt_normal()].
#'
#' @inheritParams mt_normal
#' @param shape,scale Shape and scale: finite numbers above 0.
#' @return A double vector of length `n`; `mt_pareto()`'s values are at
#'   least 1.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_pareto(g, 3, shape = 2)
#' mt_weibull(g, 3, shape = 1.5, scale = 2)
mt_pareto <- function(g, n = 1L, shape) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_pareto, g, n, check_param(shape, shape_scale_params$shape, n))
}

#' @rdname mt_pareto
#' @export
mt_weibull <- function(g, n = 1L, shape, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_weibull, g, n, check_param(shape, shape_scale_params$shape, n),
        check_param(scale, shape_scale_params$scale, n))
}

#' Binomial deviates from an MT19937 generator
#'
#' `mt_binomial()` draws the number of successes in `size` trials of
#' probability `prob`, in this order: `prob` 0 gives 0 and `prob` 1 gives
#' `size`, drawing nothing; a single trial is `u < prob`; `prob` above 0.5
#' gives `size` minus a draw with `1 - prob`; while `size * prob < 10`,
#' Devroye's geometric gaps count the successes (one uniform per success,
#' plus one; a `size` of 0 still draws once); above that, Hormann's
#' transformed rejection with squeeze (BTRS, 1993), whose final test uses
#' Lanczos' approximation of the log-gamma function, evaluated as vemo
#' defines it (not R's `lgamma()`, which differs in the last bits).
#'
#' The stream: the rule applied, in order, to the uniforms that [mt_random()]
#' would draw from `g`, so a seed fixes every value bit for bit.
#'
#' Parameters are recycled along the `n` draws as in [mt_normal()].
#'
#' @inheritParams mt_normal
#' @param size Number of trials: whole numbers from 0 to 2^53 - 1.
#' @param prob Probability of success: numbers from 0 to 1.
#' @return A vector of length `n` holding whole numbers from 0 to `size`:
#'   integer when each `size` that the draws use is at most 2147483647,
#'   double otherwise.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_binomial(g, 5, size = 10, prob = 0.3)
#' mt_binomial(g, 3, size = 1e6, prob = 0.4)
#' mt_binomial(g, 3, size = 2^40, prob = 0.5)
mt_binomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_binomial, g, n, check_param(size, mt_binomial_params$size, n),
        check_param(prob, mt_binomial_params$prob, n))
}

mt_binomial_params <- params(size = domain(from = 0, to = 2^53 - 1, whole = TRUE,
                                           labels = c(high = "2^53 - 1")),
                             prob = domain_probability)

#' Integers in a range with a step from an MT19937 generator
#'
#' `mt_randrange()` draws `size` values from `start`, `start + step`,
#' `start + 2 * step`, ... short of `stop`, each equally likely: the value is
#' `start + step * k` for `k` drawn below the number of values by bit-length
#' rejection, as [mt_sample()] draws positions (a bound of 1 draws too:
#' one-bit candidates until one is 0). With `stop = NULL` it draws from 0 to
#' `start - 1`, and `step` must be 1. For a step other than 1, the number of
#' values is `floor((stop - start + step - 1) / step)` for a positive step and
#' `floor((stop - start + step + 1) / step)` for a negative one; all of it is
#' computed exactly in 64-bit integers.
#'
#' The stream: the rule applied, in order, to the 32-bit outputs that
#' [mt_uint32()] would give from `g`, so a seed fixes every value.
#'
#' `start`, `stop` and `step` are recycled along the draws as in
#' [mt_normal()]. As in [sample.int()], `size` is the number of draws.
#'
#' @inheritParams mt_random
#' @param start First value: whole numbers from -2^53 to 2^53; with
#'   `stop = NULL`, the number of values, from 1.
#' @param stop `NULL`, or the end of the range (excluded): whole numbers from
#'   -2^53 to 2^53, above `start` for a positive step and below it for a
#'   negative one.
#' @param step Step between values: whole numbers from -2^53 to 2^53 other
#'   than 0.
#' @param size Number of values, a whole number from 0.
#' @return A vector of length `size`: integer when each `start` and `stop`
#'   that the draws use lies within -2147483647 to 2147483647, double
#'   otherwise.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_randrange(g, 10, size = 5)
#' mt_randrange(g, 0, 100, step = 5, size = 5)
#' mt_randrange(g, 10, 0, step = -2, size = 5)
mt_randrange <- function(g, start, stop = NULL, step = 1, size = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  start <- check_param(start, randrange_params$start, size)
  stop <- check_param(stop, randrange_params$stop, size)
  step <- check_param(step, randrange_params$step, size)
  check_randrange(size, start, stop, step, sys.call())
  .Call(ffi_mt_randrange, g, start, stop, step, size)
}

range_end <- domain(from = -2^53, to = 2^53, whole = TRUE,
                    labels = c(low = "-2^53", high = "2^53"))
randrange_params <- params(start = range_end, stop = nullable(range_end),
                           step = defaulted(range_end))

check_randrange <- function(size, start, stop, step, call) {
  draws <- recycled_draws(size, start, stop, step)
  from <- draws[[1L]]
  by <- draws[[3L]]
  k <- length(from)
  refuse <- function(bad, arg, expected, x, detail) {
    if (!any(bad)) return(invisible())
    if (k == 1L) abort_arg(arg, expected, x, call)
    i <- which(bad)[[1L]]
    abort_argument(sprintf("`%s` must be %s; for draw %d, %s.", arg, expected, i, detail(i)), call)
  }
  if (is.null(stop)) {
    refuse(by != 1, "step", "1 when `stop` is NULL", step,
           function(i) paste("it is", describe(by[[i]])))
    refuse(from < 1, "start", "at least 1 when `stop` is NULL", start,
           function(i) paste("it is", describe(from[[i]])))
    return(invisible())
  }
  to <- draws[[2L]]
  refuse(by == 0, "step", "other than 0", step, function(i) "it is 0")
  # A range has values exactly when stop lies beyond start in the step's direction.
  pair <- function(i) {
    sprintf("`start` is %s and `stop` %s", describe(from[[i]]), describe(to[[i]]))
  }
  shown <- if (k == 1L) sprintf(" (%s)", describe(start)) else ""
  refuse(by > 0 & to <= from, "stop",
         sprintf("greater than `start`%s for a positive `step`", shown), stop, pair)
  refuse(by < 0 & to >= from, "stop",
         sprintf("less than `start`%s for a negative `step`", shown), stop, pair)
}

#' Random bytes from an MT19937 generator
#'
#' `mt_randbytes()` returns `n` random bytes taken from consecutive 32-bit
#' outputs (as [mt_uint32()] gives them), each output's least significant
#' byte first. When `n` is not a multiple of 4, the last output is shifted
#' right to keep its top `8 * (n %% 4)` bits, whose bytes end the vector. A
#' count of 0 draws nothing.
#'
#' The stream: those outputs, so a seed fixes every byte.
#'
#' @inheritParams mt_random
#' @param n Number of bytes, a whole number from 0.
#' @return A raw vector of length `n`.
#' @family MT19937 variates
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_randbytes(g, 8)
mt_randbytes <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(n)) abort_missing("n", sys.call())
  .Call(ffi_mt_randbytes, g, n)
}
