# The PCG64 distributions' arguments, refused before anything is drawn, and
# their values against the distributions they claim, over 10^5 draws each.

test_that("bad parameters are refused with a classed error naming them, before drawing", {
  g <- pcg64(11)
  twin <- pcg64(11)
  cases <- list(
    list(quote(pcg64_normal(g, 2, mean = NA_real_)), "`mean` must be a finite number, not NA."),
    list(quote(pcg64_normal(g, 2, mean = NA)), "`mean` must be a finite number, not NA."),
    list(quote(pcg64_normal(g, 2, sd = -1)), "`sd` must be a finite number from 0, not -1."),
    list(quote(pcg64_normal(g, 2, sd = c(1, Inf))), "`sd` must hold finite numbers from 0; element 2 is Inf."),
    list(quote(pcg64_normal(g, 2, mean = double())), "`mean` must be a numeric vector of finite numbers"),
    list(quote(pcg64_normal(g, 2, mean = "1")), "`mean` must be a finite number, not \"1\"."),
    list(quote(pcg64_normal(g, -1)), "`n` must be a single whole number from 0"),
    list(quote(pcg64_poisson(g, NULL, 3)), "`n` must be a single whole number from 0"),
    list(quote(pcg64_normal(mt19937())), "`g` must be a generator created by `pcg64()`"),
    list(quote(pcg64_normal()), "`g` is missing, with no default."),
    list(quote(pcg64_lognormal(g, 2, meanlog = NaN)), "`meanlog` must be a finite number, not NaN."),
    list(quote(pcg64_lognormal(g, 2, sdlog = -0.5)), "`sdlog` must be a finite number from 0"),
    list(quote(pcg64_exponential(g, 2, rate = 0)), "`rate` must be a finite number above 0, not 0."),
    list(quote(pcg64_exponential(g, 2, scale = -Inf)), "`scale` must be a finite number above 0"),
    list(quote(pcg64_exponential(g, 2, rate = 1, scale = 1)), "Give `rate` or `scale`, not both."),
    list(quote(pcg64_gamma(g, 2)), "`shape` is missing, with no default."),
    list(quote(pcg64_gamma(g, 2, shape = -1)), "`shape` must be a finite number from 0, not -1."),
    list(quote(pcg64_gamma(g, 2, shape = Inf)), "`shape` must be a finite number from 0, not Inf."),
    list(quote(pcg64_gamma(g, 2, 1, rate = c(1, 0))), "`rate` must hold finite numbers above 0; element 2 is 0."),
    list(quote(pcg64_gamma(g, 2, 1, rate = 2, scale = 3)), "Give `rate` or `scale`, not both."),
    list(quote(pcg64_beta(g, 2, 0, 1)), "`shape1` must be a finite number above 0, not 0."),
    list(quote(pcg64_beta(g, 2, 1, NA_real_)), "`shape2` must be a finite number above 0, not NA."),
    list(quote(pcg64_chisq(g, 2, df = 0)), "`df` must be a finite number above 0, not 0."),
    list(quote(pcg64_chisq(g, 2, df = factor("a"))), "`df` must be a finite number above 0, not an object of class <factor>."),
    list(quote(pcg64_poisson(g, 2, lambda = -1)), "`lambda` must be a number from 0 to 1e13, not -1."),
    list(quote(pcg64_poisson(g, 2, lambda = 2e13)), "`lambda` must be a number from 0 to 1e13, not 2e13."),
    list(quote(pcg64_poisson(g, 2, lambda = c(1, NaN))), "`lambda` must hold numbers from 0 to 1e13; element 2 is NaN."),
    list(quote(pcg64_uniform(g, 2, min = c(0, NA))), "`min` must hold finite numbers; element 2 is NA.")
  )
  for (case in cases) {
    err <- expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "vemo_error_argument",
                        label = deparse(case[[1]]))
    # The error names the user's call.
    expect_identical(conditionCall(err)[[1L]], case[[1]][[1L]], label = deparse(case[[1]]))
  }
  expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
})

test_that("the routines refuse what would otherwise never end or cast out of range", {
  h <- ffi("ffi_pcg64_new")
  cases <- list(
    list("ffi_pcg64_gamma", 2L, NaN, NULL, NULL, "`shape` must hold finite numbers from 0."),
    list("ffi_pcg64_beta", 2L, 1, NaN, "`shape2` must hold finite numbers above 0."),
    list("ffi_pcg64_poisson", 2L, 1e300, "`lambda` must hold numbers from 0 to 1e13."),
    list("ffi_pcg64_normal", 2L, 1L, 1, "`mean` must be a double vector of length 1 or more."),
    list("ffi_pcg64_chisq", 2L, double(), "`df` must be a double vector of length 1 or more."),
    list("ffi_pcg64_exponential", 2L, 1, 1, "Give `rate` or `scale`, not both."),
    list("ffi_pcg64_normal", -1L, 0, 1, "`n` must be non-negative.")
  )
  for (case in cases) {
    n <- length(case)
    expect_error(do.call(ffi, c(case[1], list(h), case[2:(n - 1)])), case[[n]], fixed = TRUE,
                 label = case[[1]])
  }
  expect_identical(ffi("ffi_pcg64_uint32", h, 1L), 383329928)
  # Only the elements the draws reach are read.
  expect_length(ffi("ffi_pcg64_normal", h, 3L, seq(1, 2^31), 1), 3L)
})

# Distribution checks: fixed seeds, so each is the same every run; the bounds
# are wide enough that a correct sampler passes for nearly every seed, and a
# wrong table, branch or parameter fails them by far.
expect_fits <- function(x, cdf, label) {
  expect_gt(suppressWarnings(ks.test(x, cdf)$p.value), 1e-4, label = label)
}

expect_moments <- function(x, mean, var, label) {
  n <- length(x)
  expect_lt(abs(mean(x) - mean) / sqrt(var / n), 5, label = paste(label, "mean"))
  expect_lt(abs(var(x) / var - 1), 0.05, label = paste(label, "variance"))
}

test_that("continuous draws follow their distributions", {
  n <- 1e5
  g <- pcg64(2026)
  x <- pcg64_normal(g, n, mean = 3, sd = 2)
  expect_fits(x, function(q) pnorm(q, 3, 2), "normal")
  expect_moments(x, 3, 4, "normal")
  # The tails beyond the ziggurat's last layer, on both sides.
  z <- pcg64_normal(g, 1e6)
  expect_lt(abs(mean(abs(z) > 3.6541528853610088) / (2 * pnorm(-3.6541528853610088)) - 1), 0.2)
  expect_lt(abs(mean(z > 3.6541528853610088) / mean(z < -3.6541528853610088) - 1), 0.4)
  expect_fits(pcg64_lognormal(g, n, 0.5, 0.4), function(q) plnorm(q, 0.5, 0.4), "log-normal")
  x <- pcg64_exponential(g, n, rate = 2)
  expect_fits(x, function(q) pexp(q, 2), "exponential")
  expect_moments(x, 0.5, 0.25, "exponential")
  e <- pcg64_exponential(g, 1e6)
  expect_lt(abs(mean(e > 7.6971174701310497) / exp(-7.6971174701310497) - 1), 0.2)
  for (shape in c(0.05, 0.5, 1, 2.5, 5, 100)) {
    x <- pcg64_gamma(g, n, shape, scale = 2)
    expect_fits(x, function(q) pgamma(q, shape, scale = 2), sprintf("gamma %g", shape))
    expect_moments(x, 2 * shape, 4 * shape, sprintf("gamma %g", shape))
  }
  for (shapes in list(c(2, 3), c(0.5, 0.5), c(0.2, 0.9), c(1, 1), c(0.5, 4), c(30, 2))) {
    x <- pcg64_beta(g, n, shapes[[1]], shapes[[2]])
    expect_fits(x, function(q) pbeta(q, shapes[[1]], shapes[[2]]),
                sprintf("beta(%g, %g)", shapes[[1]], shapes[[2]]))
  }
  # Tiny shapes: nearly all mass at 0 and 1, in the ratio of the shapes.
  x <- pcg64_beta(g, n, 1e-120, 3e-120)
  expect_true(all(x %in% c(0, 1)))
  expect_lt(abs(mean(x) - 0.25) / sqrt(0.25 * 0.75 / n), 5)
  x <- pcg64_beta(g, n, 1e-5, 3e-5)
  expect_lt(abs(mean(x > 0.5) - 0.25) / sqrt(0.25 * 0.75 / n), 5)
  for (df in c(0.5, 3, 40)) {
    expect_fits(pcg64_chisq(g, n, df), function(q) pchisq(q, df), sprintf("chi-squared %g", df))
  }
})

# Groups of neighbouring cells, each expecting 20 counts or more.
pool_cells <- function(expected) {
  group <- integer(length(expected))
  current <- 1L
  sum <- 0
  for (i in seq_along(expected)) {
    group[[i]] <- current
    sum <- sum + expected[[i]]
    if (sum >= 20) {
      current <- current + 1L
      sum <- 0
    }
  }
  if (sum < 20 && current > 1L) group[group == current] <- current - 1L
  group
}

test_that("Poisson counts follow their distribution", {
  n <- 1e5
  g <- pcg64(2027)
  for (lambda in c(0.3, 4, 9.5, 10, 30, 1000, 1e6)) {
    x <- pcg64_poisson(g, n, lambda)
    expect_moments(x, lambda, lambda, sprintf("Poisson %g", lambda))
    # Counts against the probabilities, cells with fewer than 20 expected pooled.
    lo <- max(0, floor(lambda - 6 * sqrt(lambda)))
    hi <- ceiling(lambda + 6 * sqrt(lambda) + 6)
    k <- lo:hi
    p <- dpois(k, lambda)
    p[1] <- ppois(lo, lambda)
    p[length(p)] <- ppois(hi - 1, lambda, lower.tail = FALSE)
    observed <- tabulate(pmin(pmax(x, lo), hi) - lo + 1, length(k))
    cell <- pool_cells(n * p)
    stat <- chisq.test(tapply(observed, cell, sum), p = tapply(p, cell, sum), rescale.p = TRUE)
    expect_gt(stat$p.value, 1e-4, label = sprintf("Poisson %g", lambda))
  }
  x <- pcg64_poisson(g, 1000, 1e13)
  expect_lt(abs(mean(x) - 1e13) / sqrt(1e13 / 1000), 5)
})
