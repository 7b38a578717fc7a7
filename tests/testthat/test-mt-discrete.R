# Known answers for the MT19937 Poisson and BTPE-form binomial against the
# plain-R references in helper-discrete.R, fed one mt_random() double at a
# time from a twin; rare branches from generators whose next doubles are set.

expect_mt_reference <- function(g, draw, ref, count) {
  twin <- twin_of(g)
  got <- draw(g)
  src <- mt_source(twin)
  want <- vapply(seq_len(count), function(i) ref(src, i), 0)
  expect_identical(as.double(got), want)
  expect_identical(mt_get_state(g), mt_get_state(twin))
  invisible(got)
}

at <- function(x, i) x[[(i - 1L) %% length(x) + 1L]]

test_that("the BTPE-form binomial draws one double even for size 0 and prob 0", {
  ref_reset()
  cases <- list(
    list(size = 0, prob = 0.3), list(size = 10, prob = 0), list(size = 25, prob = 1),
    list(size = 0, prob = 1), list(size = 20, prob = 0.3), list(size = 100, prob = 0.8),
    list(size = 1000, prob = 0.7), list(size = 1000, prob = 0.4), list(size = 1e6, prob = 0.4),
    list(size = 2147483647, prob = 0.5)
  )
  for (case in cases) {
    g <- mt19937()
    got <- expect_mt_reference(
      g, function(g) mt_binomial_btpe(g, 300, case$size, case$prob),
      function(src, i) ref_binomial(src, case$size, case$prob, first_case = FALSE), 300
    )
    expect_type(got, "integer")
  }
  # One double each.
  g <- mt19937()
  twin <- mt19937()
  mt_binomial_btpe(g, 2, c(0, 10), c(0.5, 0))
  mt_random(twin, 2)
  expect_identical(mt_get_state(g), mt_get_state(twin))
  expect_branches(c("inversion", "btpe triangle", "btpe parallelogram", "squeeze accept",
                    "squeeze reject", "final accept", "final reject"))
})

test_that("every rejection in BTPE's regions is reached with chosen doubles", {
  ref_reset()
  # For (61, 0.5): u / p4 of 0.96 is the right tail, 0.875 the left tail, 0.6
  # the parallelogram and 0.1 the triangle; a v of 2^-40 lands beyond n or
  # below 0, a v of 0.5 above the parallelogram.
  us <- c(0.96, 2^-40, 0.875, 0, 0.96, 0, 0.875, 2^-40, 0.6, 0.5, 0.1, 0.5)
  g <- mt_next_doubles(us)
  expect_mt_reference(g, function(g) mt_binomial_btpe(g, 1, 61, 0.5),
                      function(src, i) ref_binomial(src, 61, 0.5, first_case = FALSE), 1)
  expect_branches(c("btpe right y > n", "btpe left v = 0", "btpe right v = 0", "btpe left y < 0",
                    "btpe parallelogram v > 1", "btpe triangle"))
  # The explicit ratio both ways: a right and a left tail point near the mode.
  g <- mt_next_doubles(c(0.96, 0.3, 0.875, 0.3))
  expect_mt_reference(g, function(g) mt_binomial_btpe(g, 2, 61, 0.5),
                      function(src, i) ref_binomial(src, 61, 0.5, first_case = FALSE), 2)
  expect_branches(c("ratio m < y", "ratio m > y"))
  # Inversion past its bound, then an ordinary double.
  g <- mt_next_doubles(c(1 - 2^-53, 0.5))
  expect_mt_reference(g, function(g) mt_binomial_btpe(g, 1, 1000, 0.001),
                      function(src, i) ref_binomial(src, 1000, 0.001, first_case = FALSE), 1)
  expect_branches("inversion restart")
})

test_that("the chosen doubles are what mt_random() then draws", {
  us <- c(0.96, 2^-40, 0, 1 - 2^-53, 0.1)
  expect_identical(mt_random(mt_next_doubles(us), 5), floor(us * 2^53) / 2^53)
})

test_that("Poisson draws follow multiplication and PTRS double for double", {
  ref_reset()
  for (lambda in list(0, 0.5, 4, 9.99, 10, 30, 1000, 1e6, c(4, 1000, 0))) {
    g <- mt19937()
    got <- expect_mt_reference(g, function(g) mt_poisson(g, 400, lambda),
                               function(src, i) ref_discrete_poisson(src, at(lambda, i)), 400)
    expect_type(got, "integer")
  }
  expect_identical(mt_get_state(local({
    g <- mt19937()
    mt_poisson(g, 3, 0)
    g
  })), mt_get_state(mt19937()))
  expect_branches(c("poisson multiplication", "ptrs quick accept", "ptrs quick reject",
                    "ptrs accept", "ptrs reject"))
})

test_that("MT19937 counts have the distributions' means and variances", {
  g <- mt19937()
  n <- 1e5
  for (lambda in c(4, 1000)) {
    x <- mt_poisson(g, n, lambda)
    expect_lt(abs(mean(x) - lambda), 6 * sqrt(lambda / n))
    expect_lt(abs(var(x) - lambda), 6 * lambda * sqrt((2 + 1 / lambda) / n))
  }
  for (case in list(c(20, 0.3), c(1000, 0.7), c(1e6, 0.4))) {
    s <- case[[1]]
    p <- case[[2]]
    x <- mt_binomial_btpe(g, n, s, p)
    v <- s * p * (1 - p)
    expect_lt(abs(mean(x) - s * p), 6 * sqrt(v / n))
    expect_lt(abs(var(x) - v), 6 * v * sqrt(2 / n))
  }
  expect_type(mt_poisson(g, 3, 1e13), "double")
})

test_that("bad parameters are refused in R, naming the argument, before any draw", {
  g <- mt19937()
  before <- mt_get_state(g)
  refused <- list(
    quote(mt_poisson(g, 1, -1)), quote(mt_poisson(g, 1, 1.1e13)), quote(mt_poisson(g, 1, NA)),
    quote(mt_poisson(g, 2, c(1, Inf))), quote(mt_poisson(g, 1)), quote(mt_poisson(g, -1, 1)),
    quote(mt_binomial_btpe(g, 1, -1, 0.5)), quote(mt_binomial_btpe(g, 1, 2^31, 0.5)),
    quote(mt_binomial_btpe(g, 1, 10, -0.1)), quote(mt_binomial_btpe(g, 1, 10, numeric()))
  )
  for (call in refused) {
    err <- expect_error(eval(call), class = "vemo_error_argument")
    expect_match(conditionMessage(err), "`(n|size|prob|lambda)`")
    expect_identical(conditionCall(err), call)
  }
  expect_identical(mt_get_state(g), before)
  expect_error(mt_poisson(pcg64(), 1, 1), "mt19937", class = "vemo_error_argument")
})
