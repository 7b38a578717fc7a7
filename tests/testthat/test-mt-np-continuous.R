# The legacy family's continuous draws against plain-R references of their
# rules (helper-np-continuous.R), bit for bit: the values, the outputs taken
# and the cached normal left behind. Parameters are recycled in most cases,
# so one table also shows that draw i reads element i of each.

# A generator of the family at `seed`; `pending` leaves a normal cached first.
np_case_generator <- function(seed, pending) {
  g <- np_generator(seed)
  if (pending) mt_randn(g, 1)
  g
}

expect_np_case <- function(fun, args, ref, n = 12, seed = 1, pending = TRUE) {
  g <- np_case_generator(seed, pending)
  src <- np_source(g)
  want <- do.call(np_ref_draws, c(list(src, n, ref), args))
  got <- do.call(fun, c(list(g, n), args))
  label <- deparse(substitute(fun))
  expect_identical(hex_bits(got), hex_bits(want), label = label)
  expect_identical(mt_get_state(g), src$state(), label = paste(label, "state"))
}

test_that("the standard gamma's regimes draw as their rules", {
  np_reset_hits()
  expect_np_case(mt_np_gamma, list(shape = 1.05), np_ref_gamma_scaled, seed = 38)
  expect_np_case(mt_np_gamma, list(shape = c(0.3, 1, 0, 2.5), scale = c(2, 0.5, 3)), np_ref_gamma_scaled,
                 n = 24, seed = 4)
  expect_np_case(mt_np_exponential, list(scale = c(1, 2.5)), np_ref_exponential)
  expect_np_hits(c("gamma low", "gamma high", "gamma small rejects", "gamma squeeze", "gamma log test",
                   "gamma large rejects", "gamma v <= 0"))
})

test_that("beta, chi-square, F and t draw as their rules", {
  np_reset_hits()
  expect_np_case(mt_np_beta, list(shape1 = 0.4, shape2 = 0.7), np_ref_beta, seed = 3)
  expect_np_case(mt_np_beta, list(shape1 = 1e-3, shape2 = 2e-3), np_ref_beta)
  expect_np_case(mt_np_beta, list(shape1 = c(2, 0.4), shape2 = c(3, 1.5, 1)), np_ref_beta, pending = FALSE)
  expect_np_case(mt_np_chisq, list(df = c(3, 0.6, 2)), np_ref_chisq)
  expect_np_case(mt_np_chisq, list(df = c(3, 0.7, 2.5), ncp = c(0, 2, 1.5, 25)), np_ref_noncentral_chisq,
                 n = 24, pending = FALSE)
  expect_np_case(mt_np_f, list(df1 = c(3, 0.5), df2 = c(7, 12, 0.25)), np_ref_f)
  expect_np_case(mt_np_f, list(df1 = c(3, 0.5), df2 = 7, ncp = c(1.5, 0, 3)), np_ref_noncentral_f)
  expect_np_case(mt_np_t, list(df = c(5, 0.5, 1.5, 2)), np_ref_t, n = 16)
  expect_np_hits(c("johnk", "johnk rejects", "johnk logs", "beta gammas", "ncp 0", "df above 1",
                   "poisson mixture"))
})

test_that("the normal-based draws take N() from the shared cache", {
  expect_np_case(mt_np_cauchy, list(), np_ref_cauchy)
  expect_np_case(mt_np_cauchy, list(location = c(0, 1), scale = c(2, 1, 0.5)), np_ref_cauchy, pending = FALSE)
  expect_np_case(mt_np_lognormal, list(meanlog = c(0, 1), sdlog = c(1, 0, 2)), np_ref_lognormal)
  expect_np_case(mt_np_wald, list(mean = c(3, 0.5), scale = c(2, 10, 1e-3)), np_ref_wald)
})

test_that("the one-uniform draws follow their rules and leave the cache alone", {
  expect_np_case(mt_np_pareto, list(shape = c(3, 0.5)), np_ref_pareto)
  expect_np_case(mt_np_weibull, list(shape = c(1.5, 0, 0.7), scale = c(1, 2)), np_ref_weibull)
  expect_np_case(mt_np_power, list(shape = c(3, 0.2)), np_ref_power)
  expect_np_case(mt_np_laplace, list(location = c(0, 1), scale = c(1, 2, 0.5)), np_ref_laplace)
  expect_np_case(mt_np_gumbel, list(location = c(0, 1), scale = c(1, 2, 0.5)), np_ref_gumbel)
  expect_np_case(mt_np_logistic, list(location = c(0, 1), scale = c(1, 2, 0.5)), np_ref_logistic)
  expect_np_case(mt_np_rayleigh, list(scale = c(1, 3)), np_ref_rayleigh)
  expect_np_case(mt_np_triangular, list(min = c(-1, 0), max = c(3, 1), mode = c(0.5, 0, 1)), np_ref_triangular)
})

test_that("von Mises draws in each regime of kappa", {
  np_reset_hits()
  expect_np_case(mt_np_vonmises, list(mu = c(1, -2, 3), kappa = c(4, 1e-6, 1e-9, 50)), np_ref_vonmises, n = 24)
  expect_np_hits(c("vonmises", "vonmises small kappa", "vonmises uniform", "vonmises log test"))
})

test_that("Dirichlet rows are drawn as their rule, in logs where the sum underflows", {
  np_reset_hits()
  for (alpha in list(c(0.4, 2, 1), 3, c(1e-3, 1e-3, 1e-3))) {
    g <- np_case_generator(1, TRUE)
    src <- np_source(g)
    want <- do.call(rbind, lapply(1:8, function(i) np_ref_dirichlet(src, alpha)))
    got <- mt_np_dirichlet(g, 8, alpha)
    expect_identical(dim(got), c(8L, length(alpha)))
    expect_identical(hex_bits(got), hex_bits(as.vector(want)))
    expect_identical(mt_get_state(g), src$state())
  }
  expect_np_hits("dirichlet logs")
})

test_that("uniforms a rule cannot use are drawn again", {
  # The next doubles are set: a 0 (unusable), then usable ones.
  np_reset_hits()
  for (case in list(list(mt_np_laplace, np_ref_laplace), list(mt_np_gumbel, np_ref_gumbel),
                    list(mt_np_logistic, np_ref_logistic))) {
    g <- mt_next_doubles(c(0, 0.25, 0.75))
    src <- np_source(g)
    want <- np_ref_draws(src, 2, case[[2]], location = 1, scale = 2)
    expect_identical(hex_bits(case[[1]](g, 2, location = 1, scale = 2)), hex_bits(want))
    expect_identical(mt_get_state(g), src$state())
  }
  expect_np_hits(c("laplace discards 0", "gumbel discards 0", "logistic discards 0"))
})

test_that("an attempt whose logs are all -Inf is made again (beta and Dirichlet)", {
  np_reset_hits()
  # Beta: u = v = 0 make both powers and both logs vanish.
  g <- mt_next_doubles(c(0, 0, 0.3, 0.6))
  src <- np_source(g)
  want <- np_ref_draws(src, 1, np_ref_beta, shape1 = 0.001, shape2 = 0.002)
  expect_identical(hex_bits(mt_np_beta(g, 1, 0.001, 0.002)), hex_bits(want))
  expect_identical(mt_get_state(g), src$state())
  # Dirichlet: each gamma takes u = 0 on its low branch, value 0, log -Inf.
  g <- mt_next_doubles(c(0, 0.5, 0, 0.5))
  src <- np_source(g)
  want <- np_ref_dirichlet(src, c(0.001, 0.001))
  expect_identical(hex_bits(mt_np_dirichlet(g, 1, c(0.001, 0.001))), hex_bits(want))
  expect_identical(mt_get_state(g), src$state())
  expect_np_hits(c("johnk logs rejected", "dirichlet redrawn"))
})

test_that("no draws take nothing and keep the cached normal", {
  g <- np_case_generator(3, TRUE)
  before <- mt_get_state(g)
  expect_identical(mt_np_gamma(g, 0, shape = 2), double())
  expect_identical(mt_np_cauchy(g, 0), double())
  expect_identical(mt_np_dirichlet(g, 0, c(1, 2)), matrix(double(), 0, 2))
  expect_identical(mt_np_mvnorm(g, 0, c(0, 0), diag(2)), matrix(double(), 0, 2))
  expect_identical(mt_get_state(g), before)
})

test_that("refused parameters are named, with the reason, and nothing is drawn", {
  g <- np_case_generator(9, TRUE)
  before <- mt_get_state(g)
  cases <- list(
    list(quote(mt_np_exponential(g, 2, scale = 0)), "`scale` must be a finite number above 0, not 0."),
    list(quote(mt_np_gamma(g, 2, shape = -1)), "`shape` must be a finite number from 0, not -1."),
    list(quote(mt_np_gamma(g, 2, shape = 1, scale = Inf)), "`scale` must be a finite number above 0"),
    list(quote(mt_np_gamma(g, -1, shape = 1)), "`n` must be"),
    list(quote(mt_np_beta(g, 2, 0, 1)), "`shape1` must be a finite number above 0, not 0."),
    list(quote(mt_np_beta(g, 2, 1e308, c(1, 1e308))),
         "`shape1 + shape2` must be finite; draw 2 has shape1 = 1e308 and shape2 = 1e308."),
    list(quote(mt_np_beta(g, 2, 2e-307, c(1, 1e-310))), "`shape1` or `shape2` must be at least 2.1e-307; draw 2"),
    list(quote(mt_np_chisq(g, 2, df = 0)), "`df` must be a finite number above 0, not 0."),
    list(quote(mt_np_chisq(g, 2, df = 3, ncp = -1)), "`ncp` must be a finite number from 0, not -1."),
    list(quote(mt_np_chisq(g, 2, df = c(3, 1), ncp = 3e13)),
         "`ncp / 2` must be at most 1e13 where `df` is at most 1; draw 2 has df = 1 and ncp = 3e13."),
    list(quote(mt_np_f(g, 2, 0.09, 3)), "`df1` must be a finite number from 0.1, not 0.09."),
    list(quote(mt_np_f(g, 2, 3, NaN)), "`df2` must be a finite number from 0.1, not NaN."),
    list(quote(mt_np_f(g, 2, 1e200, c(1, 1e101))), "`df1 * df2` must be at most 1e300; draw 2"),
    list(quote(mt_np_f(g, 2, 1, 3, ncp = 2.1e13)), "`ncp / 2` must be at most 1e13 where `df1` is at most 1; draw 1"),
    list(quote(mt_np_t(g, 2, 0.05)), "`df` must be a finite number from 0.1, not 0.05."),
    list(quote(mt_np_cauchy(g, 2, location = NA)), "`location` must be a finite number"),
    list(quote(mt_np_lognormal(g, 2, sdlog = -1)), "`sdlog` must be a finite number from 0, not -1."),
    list(quote(mt_np_pareto(g, 2, 0)), "`shape` must be a finite number above 0, not 0."),
    list(quote(mt_np_weibull(g, 2, -0.5)), "`shape` must be a finite number from 0, not -0.5."),
    list(quote(mt_np_power(g, 2, double())), "`shape` must be a numeric vector of finite numbers above 0"),
    list(quote(mt_np_laplace(g, 2, scale = 0)), "`scale` must be a finite number above 0, not 0."),
    list(quote(mt_np_gumbel(g, 2, location = Inf)), "`location` must be a finite number"),
    list(quote(mt_np_logistic(g, 2, scale = "1")), "`scale` must be a finite number above 0"),
    list(quote(mt_np_rayleigh(g, 2, -1)), "`scale` must be a finite number above 0, not -1."),
    list(quote(mt_np_wald(g, 2, 0, 1)), "`mean` must be a number from 1e-150 to 1e150, not 0."),
    list(quote(mt_np_wald(g, 2, 1, 1e151)), "`scale` must be a number from 1e-150 to 1e150"),
    list(quote(mt_np_wald(g, 2, c(1, 1e6), 1)), "`mean / scale` must be at most 1e5; draw 2"),
    list(quote(mt_np_triangular(g, 2, 1, c(2, 1), 1)), "`min` must be below `max`; draw 2 has min = 1 and max = 1."),
    list(quote(mt_np_triangular(g, 2, -1e150, 1e150, 0)), "`max - min` must be at most 1e150; draw 1"),
    list(quote(mt_np_triangular(g, 2, 0, 1, c(0.5, 1.5))), "`mode` must lie from `min` to `max`; draw 2"),
    list(quote(mt_np_vonmises(g, 2, 0, 1e16)), "`kappa` must be a number from 0 to 1e15, not 1e16."),
    list(quote(mt_np_vonmises(g, 2, NaN, 1)), "`mu` must be a finite number"),
    list(quote(mt_np_dirichlet(g, 2, c(1, -1))), "`alpha` must hold finite numbers above 0; element 2 is -1."),
    list(quote(mt_np_dirichlet(g, 2, double())), "`alpha` must be a numeric vector"),
    list(quote(mt_np_dirichlet(g, 2, c(1e-308, 2e-307))), "`alpha` must have an element of at least 2.1e-307."),
    list(quote(mt_np_dirichlet(g, 2, c(1e308, 1e308))), "`alpha` must have a finite sum."),
    list(quote(mt_np_mvnorm(g, 2, double(), diag(0))), "`mean` must be a numeric vector"),
    list(quote(mt_np_mvnorm(g, 2, c(0, 0), diag(3))), "`sigma` must be a 2 by 2 matrix"),
    list(quote(mt_np_mvnorm(g, 2, c(0, 0), matrix(c(1, 0.5, 0.4, 1), 2))), "`sigma` must be symmetric."),
    list(quote(mt_np_mvnorm(g, 2, c(0, 0), matrix(c(1, 2, 2, 1), 2))), "`sigma` must be positive semi-definite."),
    list(quote(mt_np_mvnorm(g, 2, c(0, NA), diag(2))), "`mean` must hold finite numbers")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1L]]), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_match(conditionMessage(err), case[[2L]], fixed = TRUE, label = deparse(case[[1L]]))
    expect_identical(err$call[[1L]], case[[1L]][[1L]])
  }
  expect_identical(mt_get_state(g), before)
})

test_that("values on a bound are accepted, and overflow gives Inf as base R does", {
  g <- np_generator(2)
  expect_length(mt_np_wald(g, 2, c(1e-150, 1e5), c(1e-150, 1)), 2L)
  expect_length(mt_np_vonmises(g, 2, 0, 1e15), 2L)
  expect_length(mt_np_f(g, 2, 0.1, 1e299), 2L)
  expect_length(mt_np_beta(g, 2, 2.1e-307, 2.1e-307), 2L)
  expect_identical(mt_np_weibull(g, 3, shape = 0), c(0, 0, 0))
  # A tiny shape or a huge scale leaves the double range.
  expect_true(any(is.infinite(mt_np_weibull(g, 20, shape = 1e-3))))
  x <- mt_np_exponential(g, 50, scale = 1e308)
  expect_true(any(x == Inf) && !anyNA(x))
})

test_that("multivariate normals are polar normals by row times the decomposition's factor", {
  sigma <- matrix(c(4, 1.2, -0.6, 1.2, 2, 0.3, -0.6, 0.3, 1), 3)
  mu <- c(1, -2, 0.5)
  g <- np_case_generator(13, TRUE)
  twin <- mt_copy(g)
  x <- mt_np_mvnorm(g, 7, mu, sigma)
  # 21 normals, the first from the cache, the last pair's second left cached.
  z <- matrix(mt_randn(twin, 21), 7, 3, byrow = TRUE)
  expect_identical(mt_get_state(g), mt_get_state(twin))
  s <- svd(sigma)
  a <- sqrt(s$d) * t(s$v)
  want <- matrix(0, 7, 3)
  for (i in 1:7) for (j in 1:3) want[i, j] <- mu[[j]] + (z[i, 1] * a[1, j] + z[i, 2] * a[2, j] + z[i, 3] * a[3, j])
  # Within a few units in the last place: the order of the sums is BLAS's.
  ulps <- abs(x - want) / 2^(floor(log2(abs(want))) - 52)
  expect_lte(max(ulps), 8)
  expect_identical(dim(x), c(7L, 3L))
})
