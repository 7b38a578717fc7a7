# The legacy family's continuous draws follow their laws: a Kolmogorov-Smirnov
# test of 20000 draws against each distribution function (base R's where it
# has one), on fixed seeds, so the outcome is fixed too; and the mended
# cases give numbers where the published rules give NaN.

np_ks <- function(x, cdf) suppressWarnings(ks.test(x, cdf)$p.value)

test_that("each draw follows its distribution", {
  g <- np_generator(20240601)
  n <- 20000
  cases <- list(
    exponential = list(mt_np_exponential(g, n, 2), function(x) pexp(x, 1 / 2)),
    gamma_small = list(mt_np_gamma(g, n, 0.3), function(x) pgamma(x, 0.3)),
    gamma_large = list(mt_np_gamma(g, n, 5, 2), function(x) pgamma(x, 5, scale = 2)),
    beta_johnk = list(mt_np_beta(g, n, 0.4, 0.7), function(x) pbeta(x, 0.4, 0.7)),
    beta_gammas = list(mt_np_beta(g, n, 2, 3), function(x) pbeta(x, 2, 3)),
    chisq = list(mt_np_chisq(g, n, 3), function(x) pchisq(x, 3)),
    chisq_ncp = list(mt_np_chisq(g, n, 3, ncp = 2), function(x) pchisq(x, 3, ncp = 2)),
    chisq_ncp_mixture = list(mt_np_chisq(g, n, 0.7, ncp = 25), function(x) pchisq(x, 0.7, ncp = 25)),
    f = list(mt_np_f(g, n, 3, 7), function(x) pf(x, 3, 7)),
    f_ncp = list(mt_np_f(g, n, 3, 7, ncp = 1.5), function(x) pf(x, 3, 7, ncp = 1.5)),
    t = list(mt_np_t(g, n, 5), function(x) pt(x, 5)),
    cauchy = list(mt_np_cauchy(g, n, 1, 2), function(x) pcauchy(x, 1, 2)),
    lognormal = list(mt_np_lognormal(g, n, 1, 0.5), function(x) plnorm(x, 1, 0.5)),
    pareto = list(mt_np_pareto(g, n, 3), function(x) 1 - (1 + x)^-3),
    weibull = list(mt_np_weibull(g, n, 1.5, 2), function(x) pweibull(x, 1.5, 2)),
    power = list(mt_np_power(g, n, 3), function(x) x^3),
    laplace = list(mt_np_laplace(g, n, 1, 2),
                   function(x) ifelse(x < 1, 0.5 * exp((x - 1) / 2), 1 - 0.5 * exp(-(x - 1) / 2))),
    gumbel = list(mt_np_gumbel(g, n, 1, 2), function(x) exp(-exp(-(x - 1) / 2))),
    logistic = list(mt_np_logistic(g, n, 1, 2), function(x) plogis(x, 1, 2)),
    rayleigh = list(mt_np_rayleigh(g, n, 3), function(x) 1 - exp(-x^2 / 18)),
    wald = list(mt_np_wald(g, n, 3, 2), function(x) {
      r <- sqrt(2 / x)
      pnorm(r * (x / 3 - 1)) + exp(2 * 2 / 3) * pnorm(-r * (x / 3 + 1))
    }),
    triangular = list(mt_np_triangular(g, n, -1, 3, 0.5),
                      function(x) ifelse(x <= 0.5, (x + 1)^2 / 6, 1 - (3 - x)^2 / 10)),
    vonmises_uniform = list(mt_np_vonmises(g, n, 1, 1e-9), function(x) punif(x, -pi, pi))
  )
  p <- vapply(cases, function(case) np_ks(case[[1L]], case[[2L]]), numeric(1))
  expect_true(all(p > 1e-4), label = paste(names(p)[p <= 1e-4], collapse = ", "))
})

test_that("von Mises and Dirichlet draws have their laws' moments", {
  g <- np_generator(7)
  for (kappa in c(4, 5e-6)) {
    x <- mt_np_vonmises(g, 20000, mu = 3, kappa = kappa)
    expect_true(all(x >= -pi & x <= pi))
    # The mean resultant length is I1(kappa) / I0(kappa), about kappa / 2 for small kappa.
    rho <- besselI(kappa, 1) / besselI(kappa, 0)
    expect_equal(mean(cos(x - 3)), rho, tolerance = 0.02 / max(rho, 0.02))
  }
  alpha <- c(0.4, 2, 5)
  x <- mt_np_dirichlet(g, 20000, alpha)
  expect_equal(rowSums(x), rep(1, 20000), tolerance = 1e-12)
  for (j in seq_along(alpha)) {
    expect_gt(np_ks(x[, j], function(v) pbeta(v, alpha[[j]], sum(alpha) - alpha[[j]])), 1e-4)
  }
})

test_that("the mended cases give numbers: beta and Dirichlet of vanishing shapes", {
  g <- np_generator(11)
  # Nearly a Bernoulli of 1/3: the log branch keeps every value a number.
  x <- mt_np_beta(g, 20000, 1e-200, 2e-200)
  expect_false(anyNA(x))
  expect_true(all(x >= 0 & x <= 1))
  expect_equal(mean(x > 0.5), 1 / 3, tolerance = 0.05)
  x <- mt_np_dirichlet(g, 5000, c(0.001, 0.001, 0.001))
  expect_false(anyNA(x))
  expect_equal(rowSums(x), rep(1, 5000), tolerance = 1e-12)
})

test_that("multivariate normals have the covariance asked for, a singular one included", {
  g <- np_generator(5)
  sigma <- matrix(c(2, 0.6, 0.6, 1), 2)
  x <- mt_np_mvnorm(g, 20000, c(1, -1), sigma)
  expect_equal(colMeans(x), c(1, -1), tolerance = 0.03)
  expect_equal(cov(x), sigma, tolerance = 0.05)
  singular <- matrix(c(1, 2, 2, 4), 2)
  x <- mt_np_mvnorm(g, 2000, c(0, 0), singular)
  # The second singular value is a rounding error, its root some 1e-8.
  expect_equal(x[, 2], 2 * x[, 1], tolerance = 1e-6)
})
