# One rule for edges: a parameter is refused where the rule would return a
# wrong value (a hang, a biased law, NaN); where the law's value exceeds the
# double range, Inf is returned as its correctly rounded value.

test_that("parameters that made a draw loop for ever are refused, in R and natively", {
  # In a child process with a time limit: these calls used to spin in a
  # rejection loop that neither a time limit nor an interrupt could stop.
  out <- suppressWarnings(run_script(c(
    'g <- vemo::mt19937(123)',
    'h <- .Call("ffi_mt_new", PACKAGE = "vemo")',
    'outcome <- function(expr) tryCatch({ force(expr); "drawn" }, error = function(e) class(e)[[1L]])',
    'cat(outcome(vemo::mt_gamma(g, 1, shape = 9e307)), outcome(vemo::mt_gamma(g, 1, shape = 1e308)),',
    '    outcome(vemo::mt_beta(g, 1, 1e308, 1)), outcome(vemo::mt_beta(g, 1, 1, 1e308)),',
    '    outcome(.Call("ffi_mt_gamma", h, 1L, 9e307, 1, PACKAGE = "vemo")),',
    '    outcome(.Call("ffi_mt_beta", h, 1L, 1, 1e308, PACKAGE = "vemo")), sep = "\\n")'
  ), stdout = TRUE, stderr = FALSE, timeout = 60))
  expect_null(attr(out, "status"))
  expect_identical(out, c(rep("vemo_error_argument", 4L), rep("simpleError", 2L)))
})

test_that("the limits of the laws are refused, naming the parameter and the bound, before drawing", {
  g <- mt19937(3)
  p <- pcg64(3)
  cases <- list(
    list(quote(mt_gamma(g, 2, 1e13 * (1 + 2^-52))), "`shape`", "1e13"),
    list(quote(mt_gamma(g, 2, c(2, 1e14))), "`shape`", "1e13"),
    list(quote(mt_beta(g, 2, 2e13, 1)), "`shape1`", "1e13"),
    list(quote(mt_beta(g, 2, 1, 2e13)), "`shape2`", "1e13"),
    list(quote(mt_binomial(g, 2, 2147483648, 0.5)), "`size`", "2147483647"),
    list(quote(mt_binomial(g, 2, 2^44, 0.001)), "`size`", "2147483647"),
    list(quote(mt_vonmises(g, 2, 1e17, 1)), "`mu`", "1e6"),
    list(quote(mt_vonmises(g, 2, c(0, -1e6 - 1e-9), 1)), "`mu`", "1e6"),
    list(quote(pcg64_beta(p, 5, 9e307, 9e307)), "`shape1 + shape2`", "finite"),
    list(quote(pcg64_beta(p, 3, c(1, 1e308), 1e308)), "`shape1 + shape2`", "draw 2")
  )
  before <- list(mt_get_state(g), pcg64_get_state(p))
  for (case in cases) {
    label <- paste(deparse(case[[1]]), collapse = " ")
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_match(conditionMessage(err), case[[2]], fixed = TRUE, label = label)
    expect_match(conditionMessage(err), case[[3]], fixed = TRUE, label = label)
    expect_identical(conditionCall(err), case[[1]], label = label)
  }
  expect_identical(list(mt_get_state(g), pcg64_get_state(p)), before)
  # The routines refuse them too.
  h <- mt_handle()
  natives <- list(list("ffi_mt_gamma", 1e14, 1), list("ffi_mt_beta", 1, 1e14),
                  list("ffi_mt_vonmises", 2e6, 1), list("ffi_mt_binomial", 2^31, 0.5))
  for (call in natives) {
    expect_error(ffi(call[[1]], h, 2L, call[[2]], call[[3]]), label = call[[1]])
  }
  expect_error(ffi("ffi_pcg64_beta", pcg_handle(), 2L, 9e307, 9e307), "`shape2` must be finite", fixed = TRUE)
})

test_that("the ends of the domains still draw their laws", {
  g <- mt19937(11)
  # A robust tolerance: a mean or a variance many standard errors off fails.
  x <- mt_gamma(g, 2000, 1e13)
  expect_lt(abs(mean(x) - 1e13) / sqrt(1e13 / 2000), 6)
  expect_lt(abs(var(x) / 1e13 - 1), 6 * sqrt(2 / 2000))
  expect_true(all(abs(mt_beta(g, 100, 1e13, 1e13) - 0.5) < 1e-5))
  for (mu in c(-1e6, 1e6)) {
    angle <- mt_vonmises(g, 2000, mu, 4)
    expect_true(all(angle >= 0 & angle <= 2 * pi))
    expect_gt(length(unique(angle)), 1990)
    expect_lt(abs(atan2(mean(sin(angle - mu)), mean(cos(angle - mu)))), 0.1)
  }
  # The largest size: an integer vector, with the binomial's spread.
  k <- mt_binomial(g, 5000, 2147483647, c(0.5, 0.001))
  expect_type(k, "integer")
  for (j in 1:2) {
    prob <- c(0.5, 0.001)[[j]]
    kj <- k[seq(j, 5000, by = 2)]
    expect_lt(abs(var(kj) / (2147483647 * prob * (1 - prob)) - 1), 6 * sqrt(2 / 2500), label = prob)
  }
  expect_type(mt_binomial(g, 3, c(10, 2147483647), 0.3), "integer")
  expect_equal(pcg64_beta(pcg64(1), 3, 8.9e307, 8.9e307), rep(0.5, 3))
})

test_that("the MT beta of small shapes has its law's lower tail", {
  # The rule gave 0 whenever the first gamma underflowed: at shapes of 0.003
  # that is about 0.107 of the values, where the law puts 0.063 below 1e-300.
  # Five standard errors here are 0.012.
  x <- mt_beta(mt19937(20260101), 1e4, 0.003, 0.003)
  expect_lt(abs(mean(x < 1e-300) - pbeta(1e-300, 0.003, 0.003)), 0.012)
  expect_lt(abs(mean(x < 0.5) - 0.5), 0.025)
  # Vanishing shapes: 1 with probability shape1 / (shape1 + shape2), else 0.
  y <- mt_beta(mt19937(7), 4000, 1e-10, 3e-10)
  expect_lt(abs(mean(y > 0.5) - 0.25), 0.035)
})

test_that("values past the double range are Inf, as the law rounds them", {
  g <- mt19937(5)
  twin <- mt_copy(g)
  x <- mt_exponential(g, 200, rate = 1e-308)
  expect_identical(x, -log(1 - mt_random(twin, 200)) / 1e-308)
  expect_true(any(is.infinite(x)) && any(is.finite(x)))
  overflowing <- list(
    mt_exponential(g, 200, rate = 5e-324), pcg64_exponential(pcg64(1), 200, rate = 1e-308),
    mt_gamma(g, 200, 2, scale = 1e308), mt_normal(g, 200, sd = 1e308), mt_randn(g, 200, sd = 1e308),
    pcg64_normal(pcg64(2), 200, sd = 1e308), mt_lognormal(g, 200, 700, 10), mt_pareto(g, 200, 1e-10),
    mt_weibull(g, 200, 1e-3)
  )
  for (values in overflowing) {
    expect_true(any(is.infinite(values)))
    expect_false(anyNA(values))
  }
})
