# PCG64 laws built from the normal, exponential, gamma, Poisson and beta
# draws: Student's t, F, Cauchy, Wald, von Mises, Pareto (Lomax), Weibull,
# power, Rayleigh, Laplace, Gumbel, logistic, triangular and Dirichlet. Each
# wrapper checks its parameters here, then makes one .Call; parameters are
# recycled along the draws as base R's r* functions recycle them.

#' Student's t and F deviates from a PCG64 generator
#'
#' `pcg64_t()` draws `(sqrt(df / 2) * z) / sqrt(g)` from a standard normal
#' `z` (as [pcg64_normal()] draws it) and then a standard gamma `g` of shape
#' `df / 2` (as [pcg64_gamma()]). `pcg64_f()` draws `(X1 * df2) / (X2 * df1)`
#' from a chi-squared `X1` of `df1` degrees of freedom and then one `X2` of
#' `df2` (each as [pcg64_chisq()] draws it); with `ncp`, `X1` is noncentral
#' with that noncentrality (as `pcg64_chisq(df = df1, ncp = ncp)` draws it),
#' and `ncp = 0` gives exactly the central F. Each operation is rounded on
#' its own, in that order, so the values are the same bit for bit on every
#' platform, and the same as the C++ engine's `t(df)` and
#' `f(df1, df2, ncp)` (see [vemo_cpp]).
#'
#' Degrees of freedom below 0.1 are refused: there the gammas underflow to 0
#' often enough to matter, and the rule then gives an infinite t (at
#' `df = 0.001`, 69% of values, where only about 49% of true values lie
#' beyond the doubles) or an F of `0 / 0` (48% of values at `df1 = df2 =
#' 0.001`). From 0.1 the chance is below 1e-16 a draw. Where `df1` is at most
#' 1, `ncp` is at most 2e13, as for [pcg64_chisq()].
#'
#' The parameters are recycled along the draws as in [rt()] and [rf()].
#'
#' @inheritParams pcg64_normal
#' @param df,df1,df2 Degrees of freedom, finite numbers from 0.1.
#' @param ncp Noncentrality, finite numbers from 0 (at most 2e13 where `df1`
#'   is at most 1); left out, the central F.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_t(g, 3, df = 5)
#' pcg64_f(g, 3, df1 = 5, df2 = 10)
#' pcg64_f(g, 2, df1 = 5, df2 = 10, ncp = 3)
pcg64_t <- function(g, n = 1L, df) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_t, g, n, check_param(df, t_params$df, n))
}

# Below 0.1 the gammas underflow to 0 too often: infinite t, NaN F.
t_params <- params(df = domain(from = 0.1))

#' @rdname pcg64_t
#' @export
pcg64_f <- function(g, n = 1L, df1, df2, ncp) {
  if (missing(g)) abort_missing("g", sys.call())
  df1 <- check_param(df1, f_params$df1, n)
  df2 <- check_param(df2, f_params$df2, n)
  if (missing(ncp)) return(.Call(ffi_pcg64_f, g, n, df1, df2, NULL))
  ncp <- check_param(ncp, f_params$ncp, n)
  check_poisson_ncp(n, df1, ncp, "df1", sys.call())
  .Call(ffi_pcg64_f, g, n, df1, df2, ncp)
}

f_params <- params(df1 = domain(from = 0.1), df2 = domain(from = 0.1), ncp = domain_from_0)

# Where df <= 1 the noncentral chi-squared draws a Poisson count of mean
# ncp / 2, which is bounded by 1e13.
check_poisson_ncp <- function(n, df, ncp, df_name, call) {
  draws <- recycled_draws(n, df, ncp)
  bad <- draws[[1L]] <= 1 & draws[[2L]] > 2e13
  if (!any(bad)) return(invisible())
  if (length(df) == 1L && length(ncp) == 1L) {
    abort_arg("ncp", sprintf("at most 2e13 where `%s` is at most 1", df_name), ncp, call)
  }
  abort_draw(bad, paste0("`ncp` must be at most 2e13 where `", df_name,
                         "` is at most 1; draw %s has `", df_name, "` %s and `ncp` %s."),
             draws, call)
}

#' Cauchy deviates from a PCG64 generator
#'
#' `pcg64_cauchy()` draws the ratio `C = z1 / z2` of two standard normals in
#' turn (as [pcg64_normal()] draws them); the value is `scale * C` when
#' `location` is 0, else `location + scale * C`. So the defaults give `C`
#' itself, a `-0` included. `C` is infinite when `z2` is 0 (a chance of about
#' 2^-52 a draw), and NaN when both are; these are kept as they are. Each
#' operation is rounded on its own, so the values are the same bit for bit on
#' every platform, and the same as the C++ engine's `cauchy(location, scale)`
#' (see [vemo_cpp]).
#'
#' A scale of 0 is refused: it would turn a rare infinite `C` into NaN.
#'
#' The parameters are recycled along the draws as in [rcauchy()].
#'
#' @inheritParams pcg64_normal
#' @param location Locations, finite numbers.
#' @param scale Scales, finite numbers above 0.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_cauchy(g, 3)
#' pcg64_cauchy(g, 2, location = 10, scale = c(1, 0.1))
pcg64_cauchy <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_cauchy, g, n, check_param(location, cauchy_params$location, n),
        check_param(scale, cauchy_params$scale, n))
}

cauchy_params <- params(location = defaulted(domain_finite), scale = defaulted(domain_above_0))

#' Wald (inverse Gaussian) deviates from a PCG64 generator
#'
#' `pcg64_wald()` draws from the inverse Gaussian distribution with mean
#' `mean` (mu) and scale `scale` (lambda) by the transformation of Michael,
#' Schucany and Haas (1976): with `y = mu * z^2` for a standard normal `z` (as
#' [pcg64_normal()] draws it), `x = mu + mu / (2 lambda) * (y - sqrt(4 lambda
#' y + y^2))`; then a uniform `u` (as [pcg64_random()]), and the value is `x`
#' when `u <= mu / (mu + x)`, else `mu^2 / x`. Each operation is rounded on
#' its own, in the order the rule gives, so the values are the same bit for
#' bit on every platform, and the same as the C++ engine's `wald(mean,
#' scale)` (see [vemo_cpp]).
#'
#' `mean` and `scale` lie between 1e-150 and 1e150, and `mean / scale` is at
#' most 1e5: the rule cancels, its relative error growing like 1e-16 times
#' `(mean / scale)^2` (about 3e-4 at 1e5; at 1e10 most values are 0 or
#' negative), and outside the magnitudes `y^2` overflows or `mu^2` underflows.
#'
#' The parameters are recycled along the draws.
#'
#' @inheritParams pcg64_normal
#' @param mean Means, numbers from 1e-150 to 1e150.
#' @param scale Scales (shapes), numbers from 1e-150 to 1e150, with `mean /
#'   scale` at most 1e5.
#' @return A double vector of length `n`.
#' @references Michael, J. R., Schucany, W. R. and Haas, R. W. (1976).
#'   Generating random variates using transformations with multiple roots.
#'   *The American Statistician*, 30(2), 88-90.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_wald(g, 3, mean = 1, scale = 2)
pcg64_wald <- function(g, n = 1L, mean, scale) {
  if (missing(g)) abort_missing("g", sys.call())
  mean <- check_param(mean, wald_params$mean, n)
  scale <- check_param(scale, wald_params$scale, n)
  draws <- recycled_draws(n, mean, scale)
  bad <- draws[[1L]] / draws[[2L]] > 1e5
  if (any(bad)) {
    if (length(mean) == 1L && length(scale) == 1L) {
      abort_arg("mean", sprintf("at most 1e5 times `scale` (%s)", describe(scale)), mean,
                sys.call())
    }
    abort_draw(bad, paste("`mean` must be at most 1e5 times `scale`;",
                          "draw %s has `mean` %s and `scale` %s."), draws, sys.call())
  }
  .Call(ffi_pcg64_wald, g, n, mean, scale)
}

# Beyond these the rule overflows, underflows or cancels.
wald_params <- params(mean = domain(from = 1e-150, to = 1e150),
                      scale = domain(from = 1e-150, to = 1e150))

#' von Mises deviates from a PCG64 generator
#'
#' `pcg64_vonmises()` draws angles in `[-pi, pi]` from the von Mises
#' distribution about `mu` with concentration `kappa`, from uniforms (as
#' [pcg64_random()] draws them): for `kappa` below 1e-8, `pi * (2u - 1)`
#' (uniform to within 1e-8); above 1e6, a wrapped normal `mu + z /
#' sqrt(kappa)` (one normal, as [pcg64_normal()]); between, Best and Fisher's
#' (1979) rejection, three uniforms or more. The angle is brought into
#' `[-pi, pi]` by `fmod(|t| + pi, 2 pi) - pi` with the sign of `t` (in the
#' wrapped normal only where adding or taking `2 pi` once leaves it outside,
#' which happens only for `mu` well outside `[-pi, pi]`). Each operation is
#' rounded on its own, so the values are the same bit for bit on every
#' platform, and the same as the C++ engine's `vonmises(mu, kappa)` (see
#' [vemo_cpp]).
#'
#' The parameters are recycled along the draws.
#'
#' @inheritParams pcg64_normal
#' @param mu Mean directions, finite numbers (any, not only within `[-pi,
#'   pi]`).
#' @param kappa Concentrations, finite numbers from 0.
#' @return A double vector of length `n`, in `[-pi, pi]`.
#' @references Best, D. J. and Fisher, N. I. (1979). Efficient simulation of
#'   the von Mises distribution. *Journal of the Royal Statistical Society,
#'   Series C*, 28(2), 152-157.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_vonmises(g, 3, mu = 0, kappa = 4)
#' pcg64_vonmises(g, 2, mu = pi / 2, kappa = c(0, 1e7))
pcg64_vonmises <- function(g, n = 1L, mu, kappa) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_vonmises, g, n, check_param(mu, pcg64_vonmises_params$mu, n),
        check_param(kappa, pcg64_vonmises_params$kappa, n))
}

# Any finite mu: its rule reduces every angle, unlike mt_vonmises()'s.
pcg64_vonmises_params <- params(mu = domain_finite, kappa = domain_from_0)

#' Pareto, Weibull, power and Rayleigh deviates from a PCG64 generator
#'
#' Each value takes one standard exponential `E` (as [pcg64_exponential()]
#' draws it):
#' * `pcg64_pareto()`: `expm1(E / shape)`, the Pareto distribution in its
#'   Lomax form, with values from 0. Add 1
#'   for the classical Pareto with minimum 1: `1 + pcg64_pareto(g, n, a)`.
#' * `pcg64_weibull()`: `pow(E, 1 / shape) * scale`.
#' * `pcg64_power()`: `pow(-expm1(-E), 1 / shape)`, with values in `[0, 1]`
#'   (the beta distribution with parameters `shape` and 1).
#' * `pcg64_rayleigh()`: `scale * sqrt(2 * E)`.
#'
#' `expm1()` and `pow()` are the C library's. Each operation is rounded on its
#' own, so the values are the same bit for bit on every platform, and the
#' same as the C++ engine's `pareto(shape)`, `weibull(shape, scale)`,
#' `power(shape)` and `rayleigh(scale)` (see [vemo_cpp]).
#'
#' The parameters are recycled along the draws as in [rweibull()].
#'
#' @inheritParams pcg64_normal
#' @param shape Shapes, finite numbers above 0.
#' @param scale Scales: for `pcg64_weibull()` finite numbers above 0, for
#'   `pcg64_rayleigh()` finite numbers from 0.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_pareto(g, 3, shape = 2)
#' pcg64_weibull(g, 3, shape = 1.5, scale = 2)
#' pcg64_power(g, 3, shape = 3)
#' pcg64_rayleigh(g, 3, scale = 2)
pcg64_pareto <- function(g, n = 1L, shape) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_pareto, g, n, check_param(shape, shape_scale_params$shape, n))
}

#' @rdname pcg64_pareto
#' @export
pcg64_weibull <- function(g, n = 1L, shape, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_weibull, g, n, check_param(shape, shape_scale_params$shape, n),
        check_param(scale, shape_scale_params$scale, n))
}

#' @rdname pcg64_pareto
#' @export
pcg64_power <- function(g, n = 1L, shape) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_power, g, n, check_param(shape, shape_scale_params$shape, n))
}

#' @rdname pcg64_pareto
#' @export
pcg64_rayleigh <- function(g, n = 1L, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_rayleigh, g, n, check_param(scale, location_scale_params$scale, n))
}

#' Laplace, Gumbel and logistic deviates from a PCG64 generator
#'
#' Each value takes one uniform `u` (as [pcg64_random()] draws it; a `u` that
#' would make a logarithm infinite is drawn again):
#' * `pcg64_laplace()`: `u` above 0; `location - scale * log((2 - u) - u)`
#'   when `u >= 0.5`, else `location + scale * log(u + u)`.
#' * `pcg64_gumbel()`: `u = 1 - U` below 1 for a uniform `U`;
#'   `location - scale * log(-log(u))`.
#' * `pcg64_logistic()`: `u` above 0; `location + scale * log(u / (1 - u))`.
#'
#' `log()` is the C library's. Each operation is rounded on its own, so the
#' values are the same bit for bit on every platform, and the same as the C++
#' engine's `laplace()`, `gumbel()` and `logistic()` (see [vemo_cpp]).
#'
#' The parameters are recycled along the draws as in [rlogis()].
#'
#' @inheritParams pcg64_normal
#' @param location Locations, finite numbers.
#' @param scale Scales, finite numbers from 0.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_laplace(g, 3)
#' pcg64_gumbel(g, 3, location = 2, scale = 0.5)
#' pcg64_logistic(g, 3, scale = c(1, 10))
pcg64_laplace <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_laplace, g, n, check_param(location, location_scale_params$location, n),
        check_param(scale, location_scale_params$scale, n))
}

#' @rdname pcg64_laplace
#' @export
pcg64_gumbel <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_gumbel, g, n, check_param(location, location_scale_params$location, n),
        check_param(scale, location_scale_params$scale, n))
}

#' @rdname pcg64_laplace
#' @export
pcg64_logistic <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_logistic, g, n, check_param(location, location_scale_params$location, n),
        check_param(scale, location_scale_params$scale, n))
}

location_scale_params <- params(location = defaulted(domain_finite),
                                scale = defaulted(domain_from_0))

#' Triangular deviates from a PCG64 generator
#'
#' `pcg64_triangular()` draws from the triangular distribution from `min` to
#' `max` with its peak at `mode`, by inversion of one uniform `u` (as
#' [pcg64_random()] draws it): with `base = max - min`, `left = mode - min`,
#' the value is `min + sqrt(u * (left * base))` when `u <= left / base`, else
#' `max - sqrt((1 - u) * ((max - mode) * base))`. Each operation is rounded
#' on its own, so the values are the same bit for bit on every platform, and
#' the same as the C++ engine's `triangular(min, max, mode)` (see
#' [vemo_cpp]).
#'
#' For each draw (after recycling) `min < max` and `min <= mode <= max`, and
#' `max - min` is at most 1e150: beyond about 1.3e154 the product `left *
#' base` overflows and the value is infinite.
#'
#' @inheritParams pcg64_normal
#' @param min,max,mode The ends and the peak: finite numbers.
#' @return A double vector of length `n`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_triangular(g, 3, min = 0, max = 10, mode = 2)
pcg64_triangular <- function(g, n = 1L, min, max, mode) {
  if (missing(g)) abort_missing("g", sys.call())
  min <- check_param(min, pcg64_triangular_params$min, n)
  max <- check_param(max, pcg64_triangular_params$max, n)
  mode <- check_param(mode, pcg64_triangular_params$mode, n)
  check_pcg64_triangular(n, min, max, mode, sys.call())
  .Call(ffi_pcg64_triangular, g, n, min, max, mode)
}

pcg64_triangular_params <- params(min = domain_finite, max = domain_finite, mode = domain_finite)

check_pcg64_triangular <- function(n, min, max, mode, call) {
  draws <- recycled_draws(n, min, max, mode)
  single <- length(min) == 1L && length(max) == 1L && length(mode) == 1L
  low <- draws[[1L]]
  high <- draws[[2L]]
  peak <- draws[[3L]]
  order <- !(low < high)
  if (any(order)) {
    if (single) abort_arg("max", sprintf("above `min` (%s)", describe(min)), max, call)
    abort_draw(order, "`max` must be above `min`; draw %s has `min` %s and `max` %s.",
               draws[1:2], call)
  }
  wide <- high - low > 1e150
  if (any(wide)) {
    if (single) {
      abort_arg("max", sprintf("at most 1e150 above `min` (%s)", describe(min)), max, call)
    }
    abort_draw(wide, paste("`max` must be at most 1e150 above `min`;",
                           "draw %s has `min` %s and `max` %s."), draws[1:2], call)
  }
  outside <- peak < low | peak > high
  if (any(outside)) {
    if (single) {
      abort_arg("mode", sprintf("from `min` (%s) to `max` (%s)", describe(min), describe(max)),
                mode, call)
    }
    abort_draw(outside, "`mode` must lie from `min` to `max`; draw %s has %s, %s and %s.",
               draws[c(1L, 3L, 2L)], call)
  }
}

#' Dirichlet vectors from a PCG64 generator
#'
#' `pcg64_dirichlet()` draws `n` vectors from the Dirichlet distribution with
#' parameters `alpha` (of length `k`). When every `alpha` is below 0.1 it
#' breaks a stick: for `j = 1` to `k - 1` a beta `v` with shapes `alpha[j]`
#' and the sum of `alpha[(j + 1):k]` (as [pcg64_beta()] draws it; the sums are
#' accumulated from the right), `x[j] = rest * v`, `rest = rest * (1 - v)`,
#' and `x[k]` is what is left (so `k = 1` draws nothing and gives 1).
#' Otherwise it normalises gammas: `x[j]` a standard gamma of shape
#' `alpha[j]` (as [pcg64_gamma()]) for `j = 1` to `k`, each then multiplied
#' by 1 over their sum (taken from the left). Each operation is rounded on
#' its own, so the values are the same bit for bit on every platform, and the
#' same as the C++ engine's `dirichlet(alpha, k, out)` (see [vemo_cpp]).
#'
#' Small alphas are drawn by betas because their gammas underflow to 0
#' together, giving `0 / 0`; the beta draw handles tiny shapes exactly
#' (there, too, some values underflow to 0).
#'
#' @inheritParams pcg64_normal
#' @param n Number of vectors, a whole number from 0, with `n *
#'   length(alpha)` at most 2147483647.
#' @param alpha The parameters: finite numbers above 0, one vector of length
#'   1 or more (not recycled).
#' @return A double matrix with `n` rows and `length(alpha)` columns, row `i`
#'   the `i`-th vector, columns named from `names(alpha)`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_dirichlet(g, 3, alpha = c(a = 1, b = 2, c = 3))
#' pcg64_dirichlet(g, 2, alpha = c(0.01, 0.05))
pcg64_dirichlet <- function(g, n = 1L, alpha) {
  call <- sys.call()
  check_pcg64(g, call)
  n <- check_count(n, "n", call = call)
  alpha <- check_values(alpha, dirichlet_params$alpha, call = call)
  if (n * length(alpha) > 2147483647) {
    abort_argument(sprintf("`n` times the length of `alpha` must be at most 2147483647, not %s.",
                           format(n * length(alpha), scientific = FALSE)), call)
  }
  out <- .Call(ffi_pcg64_dirichlet, g, n, as.vector(alpha))
  if (!is.null(names(alpha))) dimnames(out) <- list(NULL, names(alpha))
  out
}

dirichlet_params <- params(alpha = domain_above_0)
