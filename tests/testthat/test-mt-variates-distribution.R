# The variates have the distributions they claim: means and variances over
# 10^5 draws, each within six standard errors (estimated from the sample
# itself, so the tolerance follows each distribution's spread).

expect_moments <- function(x, mean, var, label) {
  n <- length(x)
  m <- base::mean(x)
  dev2 <- (x - m)^2
  expect_lt(abs(m - mean) / (stats::sd(x) / sqrt(n)), 6, label = paste(label, "mean"))
  expect_lt(abs(base::mean(dev2) - var) / (stats::sd(dev2) / sqrt(n)), 6, label = paste(label, "variance"))
}

test_that("continuous variates have their distributions' means and variances", {
  g <- mt19937(2026)
  n <- 1e5
  w_mean <- function(k, s) s * gamma(1 + 1 / k)
  w_var <- function(k, s) s^2 * (gamma(1 + 2 / k) - gamma(1 + 1 / k)^2)
  cases <- list(
    list("mt_normal(3, 2)", mt_normal(g, n, 3, 2), 3, 4),
    list("mt_lognormal(0.2, 0.5)", mt_lognormal(g, n, 0.2, 0.5), exp(0.325), (exp(0.25) - 1) * exp(0.65)),
    list("mt_gamma(0.5, 2)", mt_gamma(g, n, 0.5, scale = 2), 1, 2),
    list("mt_gamma(1, 3)", mt_gamma(g, n, 1, scale = 3), 3, 9),
    list("mt_gamma(1.5, 2)", mt_gamma(g, n, 1.5, scale = 2), 3, 6),
    list("mt_gamma(5)", mt_gamma(g, n, 5), 5, 5),
    list("mt_beta(2, 3)", mt_beta(g, n, 2, 3), 0.4, 0.04),
    list("mt_beta(0.5, 0.5)", mt_beta(g, n, 0.5, 0.5), 0.5, 0.125),
    list("mt_triangular(0, 10, 2)", mt_triangular(g, n, 0, 10, 2), 4, 84 / 18),
    list("mt_triangular(-3, 5)", mt_triangular(g, n, -3, 5), 1, 48 / 18),
    list("mt_pareto(5)", mt_pareto(g, n, 5), 5 / 4, 5 / 48),
    list("mt_weibull(1.5, 2)", mt_weibull(g, n, 1.5, 2), w_mean(1.5, 2), w_var(1.5, 2)),
    list("mt_weibull(0.5)", mt_weibull(g, n, 0.5), w_mean(0.5, 1), w_var(0.5, 1))
  )
  for (case in cases) expect_moments(case[[2]], case[[3]], case[[4]], case[[1]])
})

test_that("von Mises angles concentrate around mu as their kappa says", {
  g <- mt19937(2027)
  for (case in list(c(1, 4), c(5, 0.5), c(3, 0))) {
    x <- mt_vonmises(g, 1e5, case[1], case[2])
    # E cos(x - mu) = I1(kappa) / I0(kappa), and E sin(x - mu) = 0; the
    # variances follow from E cos(2(x - mu)) = I2(kappa) / I0(kappa).
    r1 <- besselI(case[2], 1) / besselI(case[2], 0)
    r2 <- besselI(case[2], 2) / besselI(case[2], 0)
    label <- sprintf("mt_vonmises(%g, %g)", case[1], case[2])
    expect_moments(cos(x - case[1]), r1, (1 + r2) / 2 - r1^2, paste(label, "cos"))
    expect_moments(sin(x - case[1]), 0, (1 - r2) / 2, paste(label, "sin"))
  }
})

test_that("discrete variates have their distributions' means and variances", {
  g <- mt19937(2028)
  n <- 1e5
  steps <- function(from, by, count) from + by * (seq_len(count) - 1)
  cases <- list(
    list("mt_binomial(1, 0.3)", mt_binomial(g, n, 1, 0.3), 0.3, 0.21),
    list("mt_binomial(20, 0.2)", mt_binomial(g, n, 20, 0.2), 4, 3.2),
    list("mt_binomial(20, 0.8)", mt_binomial(g, n, 20, 0.8), 16, 3.2),
    list("mt_binomial(100, 0.3)", mt_binomial(g, n, 100, 0.3), 30, 21),
    list("mt_binomial(100, 0.7)", mt_binomial(g, n, 100, 0.7), 70, 21),
    list("mt_binomial(1e6, 0.4)", mt_binomial(g, n, 1e6, 0.4), 4e5, 2.4e5),
    list("mt_binomial(2147483647, 0.25)", mt_binomial(g, n, 2147483647, 0.25), 2147483647 * 0.25,
         2147483647 * 0.1875),
    list("mt_randrange(0, 100, 7)", mt_randrange(g, 0, 100, 7, size = n), 49, 49 * 224 / 12),
    list("mt_randrange(10, 0, -3)", mt_randrange(g, 10, 0, -3, size = n), 5.5, 11.25),
    list("mt_randrange(1e9)", mt_randrange(g, 1e9, size = n), (1e9 - 1) / 2, (1e18 - 1) / 12),
    list("mt_randbytes()", as.integer(mt_randbytes(g, n)), 127.5, (256^2 - 1) / 12)
  )
  for (case in cases) expect_moments(as.double(case[[2]]), case[[3]], case[[4]], case[[1]])
  # Every value of a small range turns up, and nothing else.
  expect_setequal(mt_randrange(g, 10, 0, -3, size = 1000), c(10, 7, 4, 1))
  expect_setequal(as.integer(mt_randbytes(g, 1e4)), 0:255)
})
