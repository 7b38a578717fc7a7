# Bad arguments to the variates: each is refused in R with a classed error
# naming the argument and the user's call, and nothing is drawn.

expect_refused <- function(cases, env) {
  for (case in cases) {
    call <- case[[1]]
    label <- paste(deparse(call), collapse = " ")
    err <- tryCatch(eval(call, env), error = identity)
    expect_true(inherits(err, "vemo_error_argument"), label = label)
    if (!inherits(err, "error")) next
    expect_match(conditionMessage(err), sprintf("`%s`", case[[2]]), fixed = TRUE, label = label)
    expect_identical(conditionCall(err), call, label = label)
  }
}

test_that("the variates refuse bad parameters, naming them and the user's call", {
  g <- mt19937(3)
  cases <- list(
    list(quote(mt_normal()), "g"), list(quote(mt_normal("g")), "g"), list(quote(mt_normal(g, -1)), "n"),
    list(quote(mt_normal(g, 2.5)), "n"), list(quote(mt_normal(g, NULL)), "n"),
    list(quote(mt_normal(g, 2, mean = NA)), "mean"), list(quote(mt_normal(g, 2, mean = "a")), "mean"),
    list(quote(mt_normal(g, 2, mean = double())), "mean"), list(quote(mt_normal(g, 2, sd = -1)), "sd"),
    list(quote(mt_normal(g, 2, sd = c(1, -1))), "sd"),
    list(quote(mt_lognormal(g, 2, meanlog = Inf)), "meanlog"),
    list(quote(mt_lognormal(g, 2, sdlog = -0.5)), "sdlog"),
    list(quote(mt_gamma(g)), "shape"), list(quote(mt_gamma(g, 2, 0)), "shape"),
    list(quote(mt_gamma(g, 2, -1)), "shape"), list(quote(mt_gamma(g, 2, NaN)), "shape"),
    list(quote(mt_gamma(g, 2, 1, scale = 0)), "scale"), list(quote(mt_gamma(g, 2, list(1))), "shape"),
    list(quote(mt_beta(g, 2, 1)), "shape2"), list(quote(mt_beta(g, 2, 0, 1)), "shape1"),
    list(quote(mt_beta(g, 2, 1, Inf)), "shape2"),
    list(quote(mt_vonmises(g, 2, kappa = 1)), "mu"), list(quote(mt_vonmises(g, 2, Inf, 1)), "mu"),
    list(quote(mt_vonmises(g, 2, 0)), "kappa"), list(quote(mt_vonmises(g, 2, 0, -1)), "kappa"),
    list(quote(mt_triangular(g, 2, NA)), "min"), list(quote(mt_triangular(g, 2, 0, Inf)), "max"),
    list(quote(mt_triangular(g, 2, -1e308, 1e308)), "max"),
    list(quote(mt_triangular(g, 2, 0, 1, 2)), "mode"), list(quote(mt_triangular(g, 2, 1, 0, -0.1)), "mode"),
    list(quote(mt_triangular(g, 3, 0, c(1, 5), c(0.5, 3, 2))), "mode"),
    list(quote(mt_triangular(g, 2, 0, 1, "a")), "mode"),
    list(quote(mt_pareto(g, 2)), "shape"), list(quote(mt_pareto(g, 2, 0)), "shape"),
    list(quote(mt_weibull(g, 2, 1, scale = -1)), "scale"), list(quote(mt_weibull(g, 2, -2)), "shape"),
    list(quote(mt_binomial(g, 2, prob = 0.5)), "size"), list(quote(mt_binomial(g, 2, 10)), "prob"),
    list(quote(mt_binomial(g, 2, -1, 0.5)), "size"), list(quote(mt_binomial(g, 2, 2.5, 0.5)), "size"),
    list(quote(mt_binomial(g, 2, 2^53, 0.5)), "size"), list(quote(mt_binomial(g, 2, 10, 1.5)), "prob"),
    list(quote(mt_binomial(g, 2, 10, -0.1)), "prob"), list(quote(mt_binomial(g, 2, 10, NA)), "prob"),
    list(quote(mt_randrange(g)), "start"), list(quote(mt_randrange(g, 0)), "start"),
    list(quote(mt_randrange(g, 0.5, 10)), "start"), list(quote(mt_randrange(g, 2^53 + 2, 0, -1)), "start"),
    list(quote(mt_randrange(g, 10, step = 2)), "step"), list(quote(mt_randrange(g, 5, 5)), "stop"),
    list(quote(mt_randrange(g, 5, 10, -1)), "stop"), list(quote(mt_randrange(g, 5, 0, 2)), "stop"),
    list(quote(mt_randrange(g, 0, 10, 0)), "step"), list(quote(mt_randrange(g, 0, 10, 1.5)), "step"),
    list(quote(mt_randrange(g, 0, c(10, -10), size = 3)), "stop"),
    list(quote(mt_randrange(g, 10, size = -1)), "size"),
    list(quote(mt_randbytes(g)), "n"), list(quote(mt_randbytes(g, -1)), "n"),
    list(quote(mt_randbytes(g, 2.5)), "n"), list(quote(mt_randbytes(g, "4")), "n"),
    list(quote(mt_uniform(g, 2, min = c(0, NA))), "min"), list(quote(mt_uniform(g, 2, max = list(1))), "max"),
    list(quote(mt_exponential(g, 2, rate = c(1, 0))), "rate"), list(quote(mt_exponential(g, 2, 1:0)), "rate"),
    list(quote(mt_randn(g, 2, sd = c(1, NaN))), "sd")
  )
  before <- mt_get_state(g)
  expect_refused(cases, environment())
  expect_identical(mt_get_state(g), before)
})

test_that("the messages say what was expected and which element or draw was not", {
  g <- mt19937()
  cases <- list(
    list(quote(mt_gamma(g, 3, c(1, 2, -1))), "`shape` must hold finite numbers above 0; element 3 is -1."),
    list(quote(mt_gamma(g, 2, 0)), "`shape` must be a finite number above 0, not 0."),
    list(quote(mt_binomial(g, 2, 10, 1.5)), "`prob` must be a number from 0 to 1, not 1.5."),
    list(quote(mt_binomial(g, 2, "10", 0.5)), "`size` must be a whole number from 0 to 2^53 - 1, not \"10\"."),
    list(quote(mt_normal(g, 2, sd = double())),
         "`sd` must be a numeric vector of finite numbers from 0, not a double vector of length 0."),
    list(quote(mt_triangular(g, 2, 0, 1, 2)), "`mode` must be between `min` (0) and `max` (1), not 2."),
    list(quote(mt_triangular(g, 3, 0, c(1, 5), c(0.5, 3, 2))),
         "`mode` must lie between `min` and `max`; for draw 3 it is 2, with 0 and 1."),
    list(quote(mt_randrange(g, 5, 5)), "`stop` must be greater than `start` (5) for a positive `step`, not 5."),
    list(quote(mt_randrange(g, 5, 10, -1)), "`stop` must be less than `start` (5) for a negative `step`, not 10."),
    list(quote(mt_randrange(g, 0, c(10, -10), size = 3)),
         "`stop` must be greater than `start` for a positive `step`; for draw 2, `start` is 0 and `stop` -10."),
    list(quote(mt_randrange(g, 0)), "`start` must be at least 1 when `stop` is NULL, not 0."),
    list(quote(mt_randrange(g, 10, step = 2)), "`step` must be 1 when `stop` is NULL, not 2.")
  )
  for (case in cases) {
    expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "vemo_error_argument")
  }
})

test_that("classed numbers are refused as parameters, naming their class", {
  g <- mt19937()
  date <- structure(5, class = "Date")
  calls <- list(
    shape = quote(mt_gamma(g, 2, x)), prob = quote(mt_binomial(g, 2, 10, x)),
    start = quote(mt_randrange(g, x)), mode = quote(mt_triangular(g, 2, 0, 10, x)),
    rate = quote(mt_exponential(g, 2, x)), n = quote(mt_normal(g, x))
  )
  before <- mt_get_state(g)
  for (arg in names(calls)) {
    call <- do.call(substitute, list(calls[[arg]], list(x = date)))
    err <- tryCatch(eval(call), error = identity)
    expect_true(inherits(err, "vemo_error_argument"), label = arg)
    expect_match(conditionMessage(err), sprintf("`%s`.*<Date>", arg), label = arg)
  }
  expect_identical(mt_get_state(g), before)
})

test_that("the routines refuse what a direct call could get wrong, before drawing", {
  h <- mt_handle()
  cases <- list(
    list("ffi_mt_gamma", 2L, 0, 1, "`shape` must hold finite numbers above 0."),
    list("ffi_mt_gamma", 2L, 1L, 1, "`shape` must be a double vector of length 1 or more."),
    list("ffi_mt_normal", 2L, double(), 1, "`mean` must be a double vector of length 1 or more."),
    list("ffi_mt_binomial", 2L, 2^53, 0.5, "`size` must hold whole numbers from 0 to 2^53 - 1."),
    list("ffi_mt_binomial", 2L, 10, NaN, "`prob` must hold numbers from 0 to 1."),
    list("ffi_mt_triangular", 2L, 0, 1, 2, "`mode` must lie between `min` and `max`."),
    list("ffi_mt_triangular", 2L, -1e308, 1e308, NULL, "`min` and `max` must be a finite width apart."),
    list("ffi_mt_randrange", 0, NULL, 1, 2L, "`start` must be at least 1 when `stop` is NULL."),
    list("ffi_mt_randrange", 10, NULL, 2, 2L, "`step` must be 1 when `stop` is NULL."),
    list("ffi_mt_randrange", 0, 10, 0, 2L, "`step` must not be 0."),
    list("ffi_mt_randrange", 0, 10, -1, 2L, "The range from `start` to `stop` by `step` must not be empty."),
    list("ffi_mt_randrange", 0, 2^53 + 2, 1, 2L, "`stop` must hold whole numbers from -2^53 to 2^53."),
    list("ffi_mt_randbytes", -1L, "`n` must be non-negative.")
  )
  for (case in cases) {
    n <- length(case)
    expect_error(do.call(ffi, c(case[1], list(h), case[2:(n - 1)])), case[[n]], fixed = TRUE, label = case[[1]])
  }
  expect_identical(ffi("ffi_mt_random", h, 1L), 0.8444218515250481)
})

test_that("the routines read parameters only as far as the draws go, even a long compact sequence", {
  long <- seq(1, 2^31)
  expect_identical(ffi("ffi_mt_gamma", mt_handle(4), 3L, long, 1), ffi("ffi_mt_gamma", mt_handle(4), 3L, c(1, 2, 3), 1))
  expect_identical(ffi("ffi_mt_pareto", mt_handle(), 0L, long), double())
})
