# The legacy family of continuous MT19937 draws (mt_np_*): each value is a
# published rule applied to mt_random() uniforms and mt_randn() normals, bit
# for bit. The rules are the public header's (vemo/np_continuous.h).

#' Exponential and gamma deviates of the legacy MT19937 family
#'
#' `mt_np_exponential()` draws `scale * E`, where `E = -log(1 - u)` for one
#' uniform `u` of [mt_random()] (not a ziggurat). `mt_np_gamma()` draws
#' `scale * G(shape)` for the standard gamma `G(a)`:
#' * `a = 0`: 0, drawing nothing; `a = 1`: `E`;
#' * `0 < a < 1`: a rejection after Ahrens and Dieter's GS, each attempt a
#'   uniform and an `E`;
#' * `a > 1`: Marsaglia and Tsang's method (2000) over polar normals, which
#'   take the cached normal.
#'
#' @section The legacy family:
#' The `mt_np_*()` functions reproduce, bit for bit, the widely used legacy
#' family of MT19937 draws, the one much existing simulation code was written
#' against, on a generator seeded from one integer (`g <- mt19937()` then
#' [mt_seed_uint32()]`(g, seed)`). Every value follows its published rule:
#' the order of the draws, what each branch draws and the order of the
#' floating-point operations, each rounded on its own, with the C library's
#' `log()`, `exp()`, `pow()` and the like. With [mt_randn()], [mt_randint()],
#' [mt_random()], [mt_uniform()] (the family's `uniform(low, high)`),
#' [mt_poisson()] and [mt_binomial_btpe()] they make up the family.
#'
#' Normals are those of [mt_randn()], the polar method with its one cached
#' value, shared with [mt_randn()] and [mt_gauss()]: a value any of them left
#' cached is the next normal these draws take, and what they leave cached is
#' part of the state ([mt_get_state()]). The draws that take normals: gamma
#' with a shape above 1, beta with a shape above 1, chi-square with more than
#' 2 degrees of freedom, noncentral chi-square with more than 1, F, t,
#' Cauchy, log-normal, Wald, Dirichlet with a concentration above 1 and the
#' multivariate normal. The others leave the cached normal as it was.
#'
#' Each function draws `n` values one after another, each as a single draw;
#' parameters are recycled along the draws as base R recycles them (draw `i`
#' takes element `((i - 1) %% length) + 1` of each). `n = 0` draws nothing.
#' A value beyond the double range (`scale * E` for a huge scale, say) is
#' returned as `Inf`, its correctly rounded value, as base R returns it.
#' Parameters are checked before anything is drawn: a refused call draws
#' nothing.
#'
#' These streams differ from those of vemo's other MT19937 variates
#' ([mt_exponential()], [mt_gamma()], [mt_beta()], [mt_lognormal()],
#' [mt_pareto()], [mt_weibull()], [mt_vonmises()], [mt_triangular()]), which
#' follow other algorithms.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param scale Scale: finite numbers above 0.
#' @param shape Shape: finite numbers from 0 (0 gives 0 and draws nothing).
#' @return A double vector of length `n`.
#' @seealso [rexp()] and [rgamma()] for base R's.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_exponential(g, 3)
#' mt_np_gamma(g, 3, shape = 0.5)
#' mt_np_gamma(g, 3, shape = c(2, 5), scale = 10)
mt_np_exponential <- function(g, n = 1L, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_exponential, g, n, check_param(scale, np_shape_scale_params$scale, n))
}

#' @rdname mt_np_exponential
#' @export
mt_np_gamma <- function(g, n = 1L, shape, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_gamma, g, n, check_param(shape, np_shape_scale_params$shape, n),
        check_param(scale, np_shape_scale_params$scale, n))
}

np_shape_scale_params <- params(shape = domain_from_0, scale = defaulted(domain_above_0))

#' Beta deviates of the legacy MT19937 family
#'
#' `mt_np_beta()` draws beta deviates with shapes `a = shape1` and
#' `b = shape2`. When neither exceeds 1, Johnk's method (1964): two uniforms
#' `u`, `v`, drawn again while `u^(1/a) + v^(1/b) > 1`; the value is
#' `u^(1/a) / (u^(1/a) + v^(1/b))`, worked out in logs where both powers
#' underflow. Otherwise `Ga / (Ga + Gb)` for the standard gammas of
#' [mt_np_gamma()], `a` first (so the cached normal is used when a shape
#' exceeds 1).
#'
#' Where both logs are `-Inf` (both uniforms 0, or one 0 with the other log
#' overflowing) the published rule returns `NaN`; here that attempt is drawn
#' again, which changes no value it returns as a number.
#'
#' Refused, with the reason: shapes whose sum is infinite (the published rule
#' then returns 0 for every draw), and two shapes both below 2.1e-307 (the
#' logs then overflow after nearly every uniform, and the published rule
#' returns `NaN`).
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param shape1,shape2 Shapes: finite numbers above 0, their sum finite, at
#'   least one of them from 2.1e-307.
#' @return A double vector of length `n`.
#' @seealso [rbeta()] for base R's; [mt_beta()] for vemo's other MT19937 beta.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_beta(g, 3, 2, 3)
#' mt_np_beta(g, 3, 0.5, 0.5)
mt_np_beta <- function(g, n = 1L, shape1, shape2) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  shape1 <- check_param(shape1, beta_params$shape1, n)
  shape2 <- check_param(shape2, beta_params$shape2, n)
  n <- check_count(n, "n", call = call)
  draws <- check_shape_sum(n, shape1, shape2, call)
  tiny <- draws[[1L]] < 2.1e-307 & draws[[2L]] < 2.1e-307
  if (any(tiny)) {
    abort_draw(tiny, paste("`shape1` or `shape2` must be at least 2.1e-307;",
                           "draw %s has shape1 = %s and shape2 = %s."), draws, call)
  }
  .Call(ffi_mt_np_beta, g, n, shape1, shape2)
}

#' Chi-squared, F and t deviates of the legacy MT19937 family
#'
#' `mt_np_chisq()` draws `2 * G(df / 2)` for the standard gamma `G` of
#' [mt_np_gamma()]. With `ncp` given (even 0), the noncentral chi-square: for
#' `ncp = 0` the central draw; for `df > 1`, a central draw of `df - 1`, then
#' `z = N + sqrt(ncp)` for a polar normal `N`, and the value `c + z^2`; for
#' `df <= 1`, a count `i` of [mt_poisson()] with mean `ncp / 2`, then a
#' central draw of `df + 2 * i`.
#'
#' `mt_np_f()` draws chi-squares `c1` of `df1`, then `c2` of `df2`, and
#' returns `(c1 * df2) / (c2 * df1)`; with `ncp`, `c1` is the noncentral draw
#' of `(df1, ncp)`. `mt_np_t()` draws a polar normal `z`, then `d = G(df / 2)`,
#' and returns `sqrt(df / 2) * z / sqrt(d)`.
#'
#' Refused, with the reason: for `mt_np_f()` and `mt_np_t()`, degrees of
#' freedom below 0.1 (a gamma of such a shape is 0 often enough to give
#' `NaN` or `Inf` in a few percent of draws; from 0.1 up, with probability
#' below 2^-53), and `df1 * df2` above 1e300 (the products overflow to
#' `NaN`); with `ncp` and `df` (or `df1`) at most 1, `ncp / 2` above 1e13,
#' the bound of [mt_poisson()].
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param df Degrees of freedom: finite numbers above 0 for `mt_np_chisq()`,
#'   from 0.1 for `mt_np_t()`.
#' @param df1,df2 Degrees of freedom: finite numbers from 0.1, their product
#'   at most 1e300.
#' @param ncp Noncentrality: finite numbers from 0; left out, the central
#'   distribution.
#' @return A double vector of length `n`.
#' @seealso [rchisq()], [rf()] and [rt()] for base R's.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_chisq(g, 3, df = 3)
#' mt_np_chisq(g, 3, df = 3, ncp = 2)
#' mt_np_f(g, 3, 3, 7)
#' mt_np_t(g, 3, df = 5)
mt_np_chisq <- function(g, n = 1L, df, ncp) {
  if (missing(g)) abort_missing("g", sys.call())
  df <- check_param(df, np_chisq_params$df, n)
  if (missing(ncp)) return(.Call(ffi_mt_np_chisq, g, n, df, NULL))
  ncp <- check_param(ncp, np_chisq_params$ncp, n)
  n <- check_count(n, "n", call = sys.call())
  check_poisson_part(n, df, ncp, "df", sys.call())
  .Call(ffi_mt_np_chisq, g, n, df, ncp)
}

#' @rdname mt_np_chisq
#' @export
mt_np_f <- function(g, n = 1L, df1, df2, ncp) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  df1 <- check_param(df1, np_f_params$df1, n)
  df2 <- check_param(df2, np_f_params$df2, n)
  ncp <- if (missing(ncp)) NULL else check_param(ncp, np_f_params$ncp, n)
  n <- check_count(n, "n", call = call)
  draws <- recycled_draws(n, df1, df2)
  over <- !(draws[[1L]] * draws[[2L]] <= 1e300)
  if (any(over)) {
    abort_draw(over, "`df1 * df2` must be at most 1e300; draw %s has df1 = %s and df2 = %s.",
               draws, call)
  }
  if (!is.null(ncp)) check_poisson_part(n, df1, ncp, "df1", call)
  .Call(ffi_mt_np_f, g, n, df1, df2, ncp)
}

#' @rdname mt_np_chisq
#' @export
mt_np_t <- function(g, n = 1L, df) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_t, g, n, check_param(df, np_t_params$df, n))
}

np_chisq_params <- params(df = domain_above_0, ncp = domain_from_0)
np_f_params <- params(df1 = domain(from = 0.1), df2 = domain(from = 0.1), ncp = domain_from_0)
np_t_params <- params(df = domain(from = 0.1))

# A noncentral draw of at most 1 degree of freedom takes a Poisson count of
# mean ncp / 2, within the Poisson's bound.
check_poisson_part <- function(n, df, ncp, df_name, call) {
  draws <- recycled_draws(n, df, ncp)
  over <- draws[[1L]] <= 1 & draws[[2L]] / 2 > 1e13
  if (any(over)) {
    message <- paste0("`ncp / 2` must be at most 1e13 where `%s` is at most 1; ",
                      "draw %%s has %s = %%s and ncp = %%s.")
    abort_draw(over, sprintf(message, df_name, df_name), draws, call)
  }
}

#' Cauchy, log-normal and Wald deviates of the legacy MT19937 family
#'
#' These draw from polar normals `N` (as [mt_randn()], cache included).
#' `mt_np_cauchy()`: `N1`, then `N2`, `C = N1 / N2`, and the value
#' `scale * C`, plus `location` when it is not 0 (so the standard Cauchy
#' keeps the sign of a zero; `N2 = 0`, with probability 2^-53, gives `Inf`).
#' `mt_np_lognormal()`: `exp(meanlog + sdlog * N)`. `mt_np_wald()`, the
#' inverse Gaussian of `mean` and `scale` (its shape): `y = mean * N^2`,
#' `x = mean + mean / (2 * scale) * (y - sqrt(4 * scale * y + y^2))`, then
#' a uniform `u`: `x` when `u <= mean / (mean + x)`, else `mean^2 / x`.
#'
#' Refused for `mt_np_wald()`, with the reason: `mean / scale` above 1e5
#' (the subtraction then cancels, and the published rule returns values with
#' large errors and then values at or below 0, outside the support), and
#' `mean` or `scale` outside 1e-150 to 1e150 (where `mean^2` underflows or
#' `y^2` overflows).
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param location Location: finite numbers.
#' @param meanlog,sdlog Mean and standard deviation of the logarithm: finite
#'   numbers, `sdlog` from 0.
#' @param mean,scale For `mt_np_wald()`, the mean and the scale (shape):
#'   numbers from 1e-150 to 1e150, `mean / scale` at most 1e5. For
#'   `mt_np_cauchy()`, `scale` is finite numbers above 0.
#' @return A double vector of length `n`.
#' @seealso [rcauchy()] and [rlnorm()] for base R's; [mt_lognormal()] for
#'   vemo's other MT19937 log-normal.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_cauchy(g, 3)
#' mt_np_lognormal(g, 3, meanlog = 1, sdlog = 0.5)
#' mt_np_wald(g, 3, mean = 3, scale = 2)
mt_np_cauchy <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_cauchy, g, n, check_param(location, np_location_params$location, n),
        check_param(scale, np_location_params$scale, n))
}

#' @rdname mt_np_cauchy
#' @export
mt_np_lognormal <- function(g, n = 1L, meanlog = 0, sdlog = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_lognormal, g, n, check_param(meanlog, normal_params$meanlog, n),
        check_param(sdlog, normal_params$sdlog, n))
}

#' @rdname mt_np_cauchy
#' @export
mt_np_wald <- function(g, n = 1L, mean, scale) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  mean <- check_param(mean, np_wald_params$mean, n)
  scale <- check_param(scale, np_wald_params$scale, n)
  n <- check_count(n, "n", call = call)
  draws <- recycled_draws(n, mean, scale)
  over <- draws[[1L]] / draws[[2L]] > 1e5
  if (any(over)) {
    abort_draw(over, "`mean / scale` must be at most 1e5; draw %s has mean = %s and scale = %s.",
               draws, call)
  }
  .Call(ffi_mt_np_wald, g, n, mean, scale)
}

np_location_params <- params(location = defaulted(domain_finite), scale = defaulted(domain_above_0))
np_wald_params <- params(mean = domain(from = 1e-150, to = 1e150),
                         scale = domain(from = 1e-150, to = 1e150))

#' Pareto, Weibull, power and Rayleigh deviates of the legacy MT19937 family
#'
#' Each value takes one exponential `E = -log(1 - u)` of a uniform `u`, or
#' (Rayleigh) the uniform itself. `mt_np_pareto()` draws from the Lomax form
#' of the Pareto, values from 0: `exp(E / shape) - 1` (not `expm1()`), so
#' `mt_np_pareto() + 1` is the classical Pareto of minimum 1 that
#' [mt_pareto()] draws by another stream. `mt_np_weibull()`:
#' `scale * E^(1 / shape)`, and 0 without a draw for a shape of 0.
#' `mt_np_power()`: `(1 - exp(-E))^(1 / shape)`, on \[0, 1\].
#' `mt_np_rayleigh()`: `scale * sqrt(-2 * log1p(-u))` (`log1p()` here).
#'
#' A tiny shape or a huge scale can give values beyond the double range;
#' they are returned as `Inf`.
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param shape Shape: finite numbers above 0 (from 0 for `mt_np_weibull()`).
#' @return A double vector of length `n`.
#' @seealso [rweibull()] for base R's; [mt_pareto()] and [mt_weibull()] for
#'   vemo's other MT19937 Pareto and Weibull.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_pareto(g, 3, shape = 3)
#' mt_np_weibull(g, 3, shape = 1.5, scale = 2)
#' mt_np_power(g, 3, shape = 3)
#' mt_np_rayleigh(g, 3, scale = 2)
mt_np_pareto <- function(g, n = 1L, shape) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_pareto, g, n, check_param(shape, shape_scale_params$shape, n))
}

#' @rdname mt_np_pareto
#' @export
mt_np_weibull <- function(g, n = 1L, shape, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_weibull, g, n, check_param(shape, np_shape_scale_params$shape, n),
        check_param(scale, np_shape_scale_params$scale, n))
}

#' @rdname mt_np_pareto
#' @export
mt_np_power <- function(g, n = 1L, shape) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_power, g, n, check_param(shape, shape_scale_params$shape, n))
}

#' @rdname mt_np_pareto
#' @export
mt_np_rayleigh <- function(g, n = 1L, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_rayleigh, g, n, check_param(scale, np_shape_scale_params$scale, n))
}

#' Laplace, Gumbel and logistic deviates of the legacy MT19937 family
#'
#' Each value takes one uniform `u`, drawn again when it is one the rule
#' cannot use. `mt_np_laplace()`: `u > 0` (a 0 is drawn again); then
#' `location - scale * log(2 - u - u)` from `u = 0.5` up, and
#' `location + scale * log(u + u)` below. `mt_np_gumbel()`: `v = 1 - u`,
#' drawn again while `v` is 1; `location - scale * log(-log(v))`.
#' `mt_np_logistic()`: `u > 0`; `location + scale * log(u / (1 - u))`.
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param location Location: finite numbers.
#' @return A double vector of length `n`.
#' @seealso [rlogis()] for base R's logistic.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_laplace(g, 3)
#' mt_np_gumbel(g, 3, location = 1, scale = 2)
#' mt_np_logistic(g, 3)
mt_np_laplace <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_laplace, g, n, check_param(location, np_location_params$location, n),
        check_param(scale, np_location_params$scale, n))
}

#' @rdname mt_np_laplace
#' @export
mt_np_gumbel <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_gumbel, g, n, check_param(location, np_location_params$location, n),
        check_param(scale, np_location_params$scale, n))
}

#' @rdname mt_np_laplace
#' @export
mt_np_logistic <- function(g, n = 1L, location = 0, scale = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_logistic, g, n, check_param(location, np_location_params$location, n),
        check_param(scale, np_location_params$scale, n))
}

#' Triangular and von Mises deviates of the legacy MT19937 family
#'
#' `mt_np_triangular()` draws from the triangular distribution on
#' \[`min`, `max`\] with its peak at `mode`, one uniform `u` each: with
#' `base = max - min`, `lb = mode - min`, `min + sqrt(u * lb * base)` when
#' `u <= lb / base`, else `max - sqrt((1 - u) * (max - mode) * base)`.
#'
#' `mt_np_vonmises()` draws angles in \[-pi, pi\] from the von Mises
#' distribution with mean direction `mu` and concentration `kappa`: below
#' 1e-8 a uniform angle (`mu` is not used); otherwise Best and Fisher's
#' rejection (1979), two uniforms an attempt and one more for the side of
#' `mu`, the angle then reduced to \[-pi, pi\] (so `-0` can occur).
#'
#' Refused, with the reason: a `min` not below `max`, or a `mode` outside
#' them (as the legacy family refuses them); `max - min` above 1e150 (its
#' products then overflow and the rule returns `Inf`); `kappa` above 1e15
#' (from about 6e15 the rule's loop never ends).
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param min,max,mode Least value, greatest value and peak: finite numbers,
#'   `min < mode < max` or equal to one of them, `max - min` at most 1e150.
#' @param mu Mean direction: finite numbers (values are in \[-pi, pi\]
#'   whatever `mu` is).
#' @param kappa Concentration: numbers from 0 to 1e15.
#' @return A double vector of length `n`.
#' @seealso [mt_triangular()] and [mt_vonmises()] for vemo's other MT19937
#'   triangular and von Mises (on \[0, 2 pi\]).
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_triangular(g, 3, min = 0, max = 10, mode = 2)
#' mt_np_vonmises(g, 3, mu = 0, kappa = 4)
mt_np_triangular <- function(g, n = 1L, min, max, mode) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  min <- check_param(min, np_triangular_params$min, n)
  max <- check_param(max, np_triangular_params$max, n)
  mode <- check_param(mode, np_triangular_params$mode, n)
  n <- check_count(n, "n", call = call)
  draws <- recycled_draws(n, min, max, mode)
  low <- draws[[1L]]
  high <- draws[[2L]]
  peak <- draws[[3L]]
  bad <- !(low < high)
  if (any(bad)) {
    abort_draw(bad, "`min` must be below `max`; draw %s has min = %s and max = %s.",
               list(low, high), call)
  }
  wide <- high - low > 1e150
  if (any(wide)) {
    abort_draw(wide, "`max - min` must be at most 1e150; draw %s has min = %s and max = %s.",
               list(low, high), call)
  }
  outside <- peak < low | peak > high
  if (any(outside)) {
    abort_draw(outside, paste("`mode` must lie from `min` to `max`;",
                              "draw %s has mode = %s, min = %s and max = %s."),
               list(peak, low, high), call)
  }
  .Call(ffi_mt_np_triangular, g, n, min, max, mode)
}

#' @rdname mt_np_triangular
#' @export
mt_np_vonmises <- function(g, n = 1L, mu, kappa) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_vonmises, g, n, check_param(mu, np_vonmises_params$mu, n),
        check_param(kappa, np_vonmises_params$kappa, n))
}

np_triangular_params <- params(min = domain_finite, max = domain_finite, mode = domain_finite)
np_vonmises_params <- params(mu = domain_finite, kappa = domain(from = 0, to = 1e15))

#' Dirichlet deviates of the legacy MT19937 family
#'
#' `mt_np_dirichlet()` draws `n` vectors from the Dirichlet distribution with
#' concentrations `alpha` (all of them for every draw; they are not
#' recycled). One draw: the standard gammas `x_j = G(alpha_j)` of
#' [mt_np_gamma()], in order, and `x_j / sum(x)`. Where that sum is so small
#' that its reciprocal overflows (0 included), the published rule returns
#' `NaN` or `Inf` (about 12 % of draws for `alpha = c(0.001, 0.001, 0.001)`);
#' here the ratios are worked out from the gammas' logarithms instead (the
#' mended case), and a draw whose logarithms are all `-Inf` is made again.
#' Every other value is the published rule's.
#'
#' Refused, with the reason: an `alpha` whose elements are all below 2.1e-307
#' (the mended case would then never end), and one whose sum is infinite (the
#' gammas' sum overflows, and every value would be 0).
#'
#' @inheritSection mt_np_exponential The legacy family
#' @inheritParams mt_np_exponential
#' @param n Number of vectors, a whole number from 0.
#' @param alpha Concentrations: a numeric vector of finite numbers above 0,
#'   at least one of them from 2.1e-307, their sum finite.
#' @return A double matrix of `n` rows and `length(alpha)` columns, row `i`
#'   the `i`-th draw.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_dirichlet(g, 3, alpha = c(1, 2, 3))
mt_np_dirichlet <- function(g, n = 1L, alpha) {
  call <- sys.call()
  if (missing(g)) abort_missing("g", call)
  if (!missing(alpha) && length(alpha) > .Machine$integer.max) {
    abort_argument("`alpha` must have at most 2147483647 elements.", call)
  }
  alpha <- check_values(alpha, np_dirichlet_params$alpha)
  if (!any(alpha >= 2.1e-307)) {
    abort_argument("`alpha` must have an element of at least 2.1e-307.", call)
  }
  if (!is.finite(sum(alpha))) abort_argument("`alpha` must have a finite sum.", call)
  .Call(ffi_mt_np_dirichlet, g, n, as.vector(alpha))
}

np_dirichlet_params <- params(alpha = domain_above_0)
