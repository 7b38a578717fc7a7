# The PCG64 t, noncentral chi-squared, F, Cauchy, Wald, von Mises, Pareto, Weibull, power, Rayleigh,
# Laplace, Gumbel, logistic, triangular and Dirichlet draws against the plain
# R references in helper-pcg64-continuous.R, fed one output at a time: every
# branch, the stream position and the pending half-word after each call,
# forged words for the branches the stream seldom reaches, the refusals, and
# the laws over 10^5 draws.

test_that("each law follows its rule, branch by branch, and leaves the record after its last output", {
  reset_hits()
  cases <- list(
    list(quote(pcg64_t(g, 300, df = 0.1)), function(s) ref_each(s, 300, ref64_t, 0.1)),
    list(quote(pcg64_t(g, 300, df = c(2.0000001, 7))), function(s) ref_each(s, 300, ref64_t, c(2.0000001, 7))),
    # The noncentral chi-squared's three rules, its Poisson of both methods.
    list(quote(pcg64_chisq(g, 300, c(3, 0.6, 0.9, 0.3, 40), ncp = c(0, 2.5, 3, 40, 1e4, 0))),
         function(s) ref_each(s, 300, ref64_noncentral_chisq, c(3, 0.6, 0.9, 0.3, 40), c(0, 2.5, 3, 40, 1e4, 0))),
    list(quote(pcg64_chisq(g, 100, 0.5, ncp = 2e13)), function(s) ref_each(s, 100, ref64_noncentral_chisq, 0.5, 2e13)),
    list(quote(pcg64_f(g, 200, 5, 12)), function(s) ref_each(s, 200, ref64_f, 5, 12)),
    list(quote(pcg64_f(g, 200, 0.1, c(0.1, 3))), function(s) ref_each(s, 200, ref64_f, 0.1, c(0.1, 3))),
    list(quote(pcg64_f(g, 200, c(5, 0.7), 3, ncp = c(3, 2, 0))),
         function(s) ref_each(s, 200, ref64_f, c(5, 0.7), 3, c(3, 2, 0))),
    list(quote(pcg64_f(g, 100, 1, 4, ncp = 2e13)), function(s) ref_each(s, 100, ref64_f, 1, 4, 2e13)),
    list(quote(pcg64_cauchy(g, 300)), function(s) ref_each(s, 300, ref64_cauchy, 0, 1)),
    list(quote(pcg64_cauchy(g, 300, c(1.5, 0, -0), c(2.7, 3))),
         function(s) ref_each(s, 300, ref64_cauchy, c(1.5, 0, -0), c(2.7, 3))),
    list(quote(pcg64_wald(g, 300, c(1, 3, 1e5), c(2, 0.5, 1))),
         function(s) ref_each(s, 300, ref64_wald, c(1, 3, 1e5), c(2, 0.5, 1))),
    list(quote(pcg64_wald(g, 50, 1e150, 1e150)), function(s) ref_each(s, 50, ref64_wald, 1e150, 1e150)),
    # kappa regimes: uniform, below 1e-5, Best and Fisher, wrapped normal
    # (with mu far outside, reduced).
    list(quote(pcg64_vonmises(g, 300, c(1, -2), c(0, 5e-9, 5e-6, 0.7, 30))),
         function(s) ref_each(s, 300, ref64_vonmises, c(1, -2), c(0, 5e-9, 5e-6, 0.7, 30))),
    list(quote(pcg64_vonmises(g, 200, c(3.1, 10, -100, 1e10), c(1e7, 1e12, 1e9))),
         function(s) ref_each(s, 200, ref64_vonmises, c(3.1, 10, -100, 1e10), c(1e7, 1e12, 1e9))),
    list(quote(pcg64_pareto(g, 300, c(3.3, 1e-3))), function(s) ref_each(s, 300, ref64_pareto, c(3.3, 1e-3))),
    list(quote(pcg64_weibull(g, 300, c(1.5, 0.3), c(1, 2.5, 4))),
         function(s) ref_each(s, 300, ref64_weibull, c(1.5, 0.3), c(1, 2.5, 4))),
    list(quote(pcg64_power(g, 300, c(3.3, 0.01))), function(s) ref_each(s, 300, ref64_power, c(3.3, 0.01))),
    list(quote(pcg64_rayleigh(g, 300, c(1, 3.7, 0))), function(s) ref_each(s, 300, ref64_rayleigh, c(1, 3.7, 0))),
    list(quote(pcg64_laplace(g, 300, c(0, 1.5), c(1, 2.7, 0))),
         function(s) ref_each(s, 300, ref64_laplace, c(0, 1.5), c(1, 2.7, 0))),
    list(quote(pcg64_gumbel(g, 300, c(0, 1.5), c(1, 2.7, 0))),
         function(s) ref_each(s, 300, ref64_gumbel, c(0, 1.5), c(1, 2.7, 0))),
    list(quote(pcg64_logistic(g, 300, c(0, 1.5), c(1, 2.7, 0))),
         function(s) ref_each(s, 300, ref64_logistic, c(0, 1.5), c(1, 2.7, 0))),
    # Both sides, the mode at either end, a range near the bound.
    list(quote(pcg64_triangular(g, 300, c(0, 0, 0, -5), c(1, 1, 1, 1e150 - 5), c(0.3, 0, 1, 7))),
         function(s) ref_each(s, 300, ref64_triangular, c(0, 0, 0, -5), c(1, 1, 1, 1e150 - 5), c(0.3, 0, 1, 7)))
  )
  for (case in cases) {
    expect_stream(function(g) eval(case[[1]]), case[[2]], deparse(case[[1]]), seed = 30)
  }
  for (branch in c("noncentral chi-squared, df above 1", "noncentral chi-squared, df up to 1", "wald x",
                   "wald mean^2 / x", "von Mises log test", "von Mises rejected", "von Mises negative",
                   "von Mises wrapped normal reduced")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  # ncp = 0 is the central law, draw for draw.
  expect_identical(pcg64_f(pcg64(2), 500, 3, 4, ncp = 0), pcg64_f(pcg64(2), 500, 3, 4))
  expect_identical(pcg64_chisq(pcg64(2), 500, c(3, 0.5), ncp = 0), pcg64_chisq(pcg64(2), 500, c(3, 0.5)))
  # A df whose half rounds to 0 draws nothing where its Poisson count is 0.
  expect_stream(function(g) pcg64_chisq(g, 4, c(5e-324, 2.5), ncp = c(1e-320, 0, 3)),
                function(s) ref_each(s, 4, ref64_noncentral_chisq, c(5e-324, 2.5), c(1e-320, 0, 3)), "df 5e-324")
})

test_that("Dirichlet vectors follow both rules, with k = 1 and tiny alphas", {
  reset_hits()
  alphas <- list(c(1, 2, 3), c(0.05, 0.02, 0.09, 0.01), c(0.05, 0.4, 0.01), 0.3, c(1e-200, 1e-200),
                 c(0.001, 0.002, 0.003), c(a = 0.1, b = 0.0999))
  for (alpha in alphas) {
    expect_stream(function(g) pcg64_dirichlet(g, 60, alpha), function(s) ref64_dirichlet_rows(s, 60, alpha),
                  paste("alpha", deparse(alpha)), seed = 31)
  }
  expect_gt(hits("beta in logs"), 0)
  # One alpha below 0.1 draws nothing.
  expect_stream(function(g) pcg64_dirichlet(g, 3, 0.05), function(s) matrix(1, 3, 1), "k = 1 by betas")
  x <- pcg64_dirichlet(pcg64(), 4, c(a = 1, b = 2))
  expect_identical(dim(x), c(4L, 2L))
  expect_identical(colnames(x), c("a", "b"))
  expect_identical(dim(pcg64_dirichlet(pcg64(), 0, c(1, 2))), c(0L, 2L))
})

test_that("forged words reach the Cauchy's -0 and the redraws of a zero uniform", {
  # A normal word with layer 5, sign bit set and position 0 gives -0. With
  # high = 1 the next normal is positive, with high = 3 negative.
  cauchy <- list(list(1, 0, 1, "8000000000000000"), list(1, -0, 2, "8000000000000000"),
                 list(3, 0, 1, "0000000000000000"), list(1, 2, 1, "4000000000000000"))
  for (case in cauchy) {
    g <- generator_before_word(261, case[[1]])
    twin <- pcg64_copy(g)
    expect_identical(hex_bits(pcg64_cauchy(g, 1, case[[2]], case[[3]])), case[[4]])
    expect_identical(hex_bits(pcg64_cauchy(g, 50, case[[2]], case[[3]])),
                     hex_bits(ref_each(word_source(pcg64_copy(twin)), 51, ref64_cauchy, case[[2]], case[[3]])[-1]))
  }
  # A word below 2^11 is a uniform of 0: drawn again by these three.
  reset_hits()
  draws <- list(function(g, n) pcg64_laplace(g, n, 1, 2), function(g, n) pcg64_gumbel(g, n, 1, 2),
                function(g, n) pcg64_logistic(g, n, 1, 2))
  refs <- list(ref64_laplace, ref64_gumbel, ref64_logistic)
  for (i in seq_along(draws)) {
    g <- generator_before_word(5)
    src <- word_source(g)
    expect_identical(hex_bits(draws[[i]](g, 20)), hex_bits(ref_each(src, 20, refs[[i]], 1, 2)))
    twin <- generator_before_word(5)
    pcg64_advance(twin, 21)
    expect_identical(pcg64_get_state(g)$state, pcg64_get_state(twin)$state)
  }
  expect_identical(hits("zero uniform redrawn"), 3)
})

test_that("recycled and single parameters agree; draws split across calls are one stream", {
  draws <- list(
    function(g, n, k) pcg64_t(g, n, rep(4.5, k)),
    function(g, n, k) pcg64_f(g, n, rep(3, k), 7, ncp = 1.5),
    function(g, n, k) pcg64_cauchy(g, n, rep(2, k), 0.5),
    function(g, n, k) pcg64_wald(g, n, rep(1, k), 3),
    function(g, n, k) pcg64_vonmises(g, n, rep(1, k), 2),
    function(g, n, k) pcg64_pareto(g, n, rep(2, k)),
    function(g, n, k) pcg64_weibull(g, n, rep(1.5, k), 2),
    function(g, n, k) pcg64_power(g, n, rep(3, k)),
    function(g, n, k) pcg64_rayleigh(g, n, rep(2, k)),
    function(g, n, k) pcg64_laplace(g, n, rep(1, k)),
    function(g, n, k) pcg64_gumbel(g, n, rep(1, k)),
    function(g, n, k) pcg64_logistic(g, n, rep(1, k), 3),
    function(g, n, k) pcg64_triangular(g, n, rep(0, k), 1, 0.25)
  )
  for (i in seq_along(draws)) {
    for (n in c(3, 70000)) {
      g <- pcg64(3)
      pcg64_random(g, n %% 7)
      twin <- pcg64_copy(g)
      label <- sprintf("draw %d, n = %d", i, n)
      expect_identical(draws[[i]](g, n, 1), draws[[i]](twin, n, 2), label = label)
      expect_identical(pcg64_get_state(g), pcg64_get_state(twin), label = label)
    }
    g <- pcg64(8)
    expect_identical(c(draws[[i]](g, 1, 1), draws[[i]](g, 69999, 1)), draws[[i]](pcg64(8), 70000, 1))
  }
  whole <- pcg64_dirichlet(pcg64(9), 30000, c(0.5, 2, 0.05))
  g <- pcg64(9)
  expect_identical(rbind(pcg64_dirichlet(g, 1, c(0.5, 2, 0.05)), pcg64_dirichlet(g, 29999, c(0.5, 2, 0.05))),
                   whole)
})

test_that("the C++ engine's methods draw what the R functions draw", {
  # The engine's pinned values in tests/core, drawn in the same order.
  g <- pcg64(42)
  values <- c(pcg64_t(g, 1, 3), pcg64_f(g, 1, 2, 5), pcg64_cauchy(g), pcg64_wald(g, 1, 1, 2),
              pcg64_vonmises(g, 1, 1, 4), pcg64_laplace(g), pcg64_triangular(g, 1, 0, 1, 0.5),
              pcg64_chisq(g, 1, 3, ncp = 2))
  expect_identical(hex_bits(values),
                   hex_bits(c(0x1.3c246cb345257p-1, 0x1.2f7629ad4434ep-2, 0x1.42b110e63973cp-6,
                              0x1.d832d3e77e8cdp+0, 0x1.eebea8c0f40bp-3, -0x1.93c44bcfe89ffp-1,
                              0x1.0e609fbb6fd2ep-1, 0x1.78bf22bbebcb8p+2)))
})

test_that("bad parameters are refused with a classed error naming them, before drawing", {
  g <- pcg64(11)
  before <- pcg64_get_state(g)
  cases <- list(
    list(quote(pcg64_t(g, 2, df = 0.05)), "`df` must be a finite number from 0.1, not 0.05."),
    list(quote(pcg64_t(g, 2)), "`df` is missing, with no default."),
    list(quote(pcg64_chisq(g, 2, 1, ncp = -1)), "`ncp` must be a finite number from 0, not -1."),
    list(quote(pcg64_chisq(g, 2, 0.5, ncp = 3e13)), "`ncp` must be at most 2e13 where `df` is at most 1, not 3e13."),
    list(quote(pcg64_chisq(g, 2, c(3, 1), ncp = 3e13)),
         "`ncp` must be at most 2e13 where `df` is at most 1; draw 2 has `df` 1 and `ncp` 3e13."),
    list(quote(pcg64_chisq(g, 2, 0, ncp = 1)), "`df` must be a finite number above 0, not 0."),
    list(quote(pcg64_f(g, 2, 1, 0.01)), "`df2` must be a finite number from 0.1, not 0.01."),
    list(quote(pcg64_f(g, 2, 1, 1, ncp = -1)), "`ncp` must be a finite number from 0, not -1."),
    list(quote(pcg64_f(g, 2, 1, 1, ncp = 3e13)), "`ncp` must be at most 2e13 where `df1` is at most 1, not 3e13."),
    list(quote(pcg64_f(g, 2, c(2, 0.5), 1, ncp = 3e13)),
         "`ncp` must be at most 2e13 where `df1` is at most 1; draw 2 has `df1` 0.5 and `ncp` 3e13."),
    list(quote(pcg64_cauchy(g, 2, scale = 0)), "`scale` must be a finite number above 0, not 0."),
    list(quote(pcg64_cauchy(g, 2, location = Inf)), "`location` must be a finite number, not Inf."),
    list(quote(pcg64_wald(g, 2, 1e-151, 1)), "`mean` must be a number from 1e-150 to 1e150, not 1e-151."),
    list(quote(pcg64_wald(g, 2, 1, 1e151)), "`scale` must be a number from 1e-150 to 1e150, not 1e151."),
    list(quote(pcg64_wald(g, 2, 1e6, 1)), "`mean` must be at most 1e5 times `scale` (1), not 1e6."),
    list(quote(pcg64_wald(g, 2, c(1, 1e6), 1)),
         "`mean` must be at most 1e5 times `scale`; draw 2 has `mean` 1e6 and `scale` 1."),
    list(quote(pcg64_vonmises(g, 2, NA, 1)), "`mu` must be a finite number, not NA."),
    list(quote(pcg64_vonmises(g, 2, 0, -1)), "`kappa` must be a finite number from 0, not -1."),
    list(quote(pcg64_pareto(g, 2, 0)), "`shape` must be a finite number above 0, not 0."),
    list(quote(pcg64_weibull(g, 2, 1, scale = 0)), "`scale` must be a finite number above 0, not 0."),
    list(quote(pcg64_power(g, 2, c(1, -1))), "`shape` must hold finite numbers above 0; element 2 is -1."),
    list(quote(pcg64_rayleigh(g, 2, -1)), "`scale` must be a finite number from 0, not -1."),
    list(quote(pcg64_laplace(g, 2, scale = -1)), "`scale` must be a finite number from 0, not -1."),
    list(quote(pcg64_gumbel(g, 2, location = NaN)), "`location` must be a finite number, not NaN."),
    list(quote(pcg64_logistic(g, 2, scale = "1")), "`scale` must be a finite number from 0, not \"1\"."),
    list(quote(pcg64_triangular(g, 2, 1, 1, 1)), "`max` must be above `min` (1), not 1."),
    list(quote(pcg64_triangular(g, 2, c(0, 2), 1, 0.5)),
         "`max` must be above `min`; draw 2 has `min` 2 and `max` 1."),
    list(quote(pcg64_triangular(g, 2, 0, 2e150, 1)), "`max` must be at most 1e150 above `min` (0), not 2e150."),
    list(quote(pcg64_triangular(g, 2, 0, 1, 1.5)), "`mode` must be from `min` (0) to `max` (1), not 1.5."),
    list(quote(pcg64_triangular(g, 2, 0, c(1, 2), c(0.5, 3))),
         "`mode` must lie from `min` to `max`; draw 2 has 0, 3 and 2."),
    list(quote(pcg64_triangular(g, 2, 0, 1)), "`mode` is missing, with no default."),
    list(quote(pcg64_dirichlet(g, 2, c(1, 0))), "`alpha` must hold finite numbers above 0; element 2 is 0."),
    list(quote(pcg64_dirichlet(g, 2, double())), "`alpha` must be a numeric vector of finite numbers above 0"),
    list(quote(pcg64_dirichlet(g, 2^31 - 1, c(1, 1))), "`n` times the length of `alpha` must be at most 2147483647"),
    list(quote(pcg64_dirichlet(mt19937(), 1, 1)), "`g` must be a generator created by `pcg64()`"),
    list(quote(pcg64_t(g, -1, 3)), "`n` must be a single whole number from 0")
  )
  for (case in cases) {
    err <- expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "vemo_error_argument",
                        label = deparse(case[[1]]))
    expect_identical(conditionCall(err)[[1L]], case[[1]][[1L]], label = deparse(case[[1]]))
  }
  expect_identical(pcg64_get_state(g), before)
})

test_that("the routines refuse what the rules get wrong, when called directly", {
  h <- ffi("ffi_pcg64_new")
  cases <- list(
    list("ffi_pcg64_t", 2L, 0.05, "`df` must hold finite numbers from 0.1."),
    list("ffi_pcg64_f", 2L, 1, 1, 3e13, "`ncp` must be at most 2e13 where `df1` is at most 1."),
    list("ffi_pcg64_noncentral_chisq", 2L, 0.5, 3e13, "`ncp` must be at most 2e13 where `df` is at most 1."),
    list("ffi_pcg64_wald", 2L, 1e6, 1, "`mean` must be at most 1e5 times `scale`."),
    list("ffi_pcg64_vonmises", 2L, 0, NaN, "`kappa` must hold finite numbers from 0."),
    list("ffi_pcg64_triangular", 2L, 0, 1, 2,
         "`min`, `max` and `mode` must have min < max, max - min at most 1e150 and min <= mode <= max."),
    list("ffi_pcg64_dirichlet", 2L, c(1, NaN), "`alpha` must hold finite numbers above 0.")
  )
  for (case in cases) {
    n <- length(case)
    expect_error(do.call(ffi, c(case[1], list(h), case[2:(n - 1)])), case[[n]], fixed = TRUE, label = case[[1]])
  }
  # Nothing was drawn.
  expect_identical(ffi("ffi_pcg64_uint32", h, 1L), 383329928)
})

test_that("the draws follow their laws", {
  n <- 1e5
  g <- pcg64(2030)
  expect_law(pcg64_t(g, n, 3.5), function(q) pt(q, 3.5), "t")
  expect_law(pcg64_t(g, n, 0.3), function(q) pt(q, 0.3), "t, small df")
  expect_law(pcg64_chisq(g, n, 3, ncp = 2), function(q) pchisq(q, 3, ncp = 2), "noncentral chi-squared")
  expect_law(pcg64_chisq(g, n, 0.5, ncp = 30), function(q) pchisq(q, 0.5, ncp = 30), "noncentral chi-squared, df up to 1")
  expect_law(pcg64_f(g, n, 4, 9), function(q) pf(q, 4, 9), "F")
  expect_law(pcg64_f(g, n, 4, 9, ncp = 3), function(q) pf(q, 4, 9, ncp = 3), "noncentral F, df1 above 1")
  expect_law(pcg64_f(g, n, 0.6, 9, ncp = 3), function(q) pf(q, 0.6, 9, ncp = 3), "noncentral F, df1 up to 1")
  expect_law(pcg64_cauchy(g, n, 1, 2), function(q) pcauchy(q, 1, 2), "Cauchy")
  x <- pcg64_wald(g, n, 2, 3)
  # The inverse Gaussian's cdf, by its normal form.
  expect_law(x, function(q) pnorm(sqrt(3 / q) * (q / 2 - 1)) + exp(2 * 3 / 2) * pnorm(-sqrt(3 / q) * (q / 2 + 1)),
             "Wald")
  for (kappa in c(0, 0.5, 4, 1e7)) {
    x <- pcg64_vonmises(g, n, 1, kappa)
    expect_true(all(abs(x) <= pi))
    # The mean resultant length is I1(kappa) / I0(kappa), the mean direction mu.
    r <- complex(modulus = 1, argument = x)
    length <- if (kappa > 500) 1 - 1 / (2 * kappa) else besselI(kappa, 1, TRUE) / besselI(kappa, 0, TRUE)
    expect_lt(abs(Mod(mean(r)) - length), 0.01, label = kappa)
    if (kappa > 0) expect_lt(abs(Arg(mean(r)) - 1), 0.05, label = kappa)
  }
  expect_law(pcg64_pareto(g, n, 2.5), function(q) 1 - (1 + q)^-2.5, "Pareto (Lomax)")
  expect_law(pcg64_weibull(g, n, 1.5, 2), function(q) pweibull(q, 1.5, 2), "Weibull")
  expect_law(pcg64_power(g, n, 3), function(q) pbeta(q, 3, 1), "power")
  expect_law(pcg64_rayleigh(g, n, 2), function(q) 1 - exp(-q^2 / 8), "Rayleigh")
  expect_law(pcg64_laplace(g, n, 1, 2), function(q) ifelse(q < 1, exp((q - 1) / 2) / 2, 1 - exp(-(q - 1) / 2) / 2),
             "Laplace")
  expect_law(pcg64_gumbel(g, n, 1, 2), function(q) exp(-exp(-(q - 1) / 2)), "Gumbel")
  expect_law(pcg64_logistic(g, n, 1, 2), function(q) plogis(q, 1, 2), "logistic")
  expect_law(pcg64_triangular(g, n, -1, 3, 0), function(q) ifelse(q < 0, (q + 1)^2 / 4, 1 - (3 - q)^2 / 12),
             "triangular")
  # Each component is a beta. For small alphas many values lie within 2^-53
  # of 0 or 1 and round there, so the law is compared at points away from
  # both.
  points <- c(1e-10, 1e-3, 0.1, 0.5, 0.9, 1 - 1e-3)
  for (alpha in list(c(0.5, 2, 3.5), c(0.02, 0.05, 0.08))) {
    x <- pcg64_dirichlet(g, 3e4, alpha)
    expect_lt(max(abs(rowSums(x) - 1)), 1e-14)
    for (j in seq_along(alpha)) {
      p <- pbeta(points, alpha[[j]], sum(alpha) - alpha[[j]])
      seen <- vapply(points, function(q) mean(x[, j] <= q), 0)
      expect_true(all(abs(seen - p) <= 5 * sqrt(p * (1 - p) / nrow(x)) + 1e-4), label = paste("Dirichlet", j))
    }
  }
})
