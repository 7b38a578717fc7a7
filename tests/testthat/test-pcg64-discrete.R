# Known answers for the PCG64 discrete draws against the plain-R references
# in helper-discrete.R, fed one word (or half-word) at a time from a twin
# generator; each case also checks that both generators end in one state.

# Draws `count` values in one call and, on a twin, one at a time through
# ref(src, i); compares the values bit for bit and the states afterwards.
expect_matches_reference <- function(g, draw, ref, count) {
  twin <- twin_of(g)
  got <- draw(g)
  src <- pcg64_source(twin)
  want <- vapply(seq_len(count), function(i) ref(src, i), 0)
  expect_identical(as.double(got), want)
  expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
  invisible(got)
}

at <- function(x, i) x[[(i - 1L) %% length(x) + 1L]]

test_that("binomial draws follow inversion and BTPE word for word", {
  ref_reset()
  cases <- list(
    list(size = 0, prob = 0.3, count = 5), list(size = 10, prob = 0, count = 5),
    list(size = 25, prob = 1, count = 5), list(size = 20, prob = 0.3, count = 300),
    list(size = 100, prob = 0.8, count = 300), list(size = 1000, prob = 0.7, count = 300),
    list(size = 1000, prob = 0.4, count = 2000), list(size = 1e6, prob = 0.4, count = 1000),
    list(size = 61, prob = 0.5, count = 500), list(size = 3001, prob = 0.01, count = 500),
    list(size = 2147483647, prob = 0.3, count = 50),
    list(size = c(0, 20, 1000, 5), prob = c(0.3, 0, 0.6, 0.9, 1), count = 40)
  )
  for (case in cases) {
    g <- pcg64(42)
    pcg64_uint32(g)  # a pending half-word, which every binomial keeps
    got <- expect_matches_reference(
      g, function(g) pcg64_binomial(g, case$count, case$size, case$prob),
      function(src, i) ref_binomial(src, at(case$size, i), at(case$prob, i)), case$count
    )
    expect_type(got, "integer")
  }
  expect_branches(c(
    "inversion", "btpe triangle", "btpe parallelogram", "btpe parallelogram v > 1", "btpe left",
    "btpe right", "ratio m < y", "ratio m > y", "ratio m = y", "ratio reject", "squeeze accept",
    "squeeze reject", "final accept", "final reject"
  ))
})

test_that("inversion starts over past its bound", {
  ref_reset()
  # U = 1 - 2^-53 lies above every probability summed up to the bound (15).
  for (prob in c(0.001, 0.999)) {
    g <- pcg64_next_word("fffffffffffff800")
    expect_matches_reference(g, function(g) pcg64_binomial(g, 1, 1000, prob),
                             function(src, i) ref_binomial(src, 1000, prob), 1)
  }
  expect_branches("inversion restart")
})

test_that("alternating parameters give the values of separate calls", {
  g <- pcg64(7)
  h <- pcg64(7)
  size <- c(10, 1000, 61)
  prob <- c(0.3, 0.7)
  together <- pcg64_binomial(g, 12, size, prob)
  apart <- vapply(seq_len(12), function(i) pcg64_binomial(h, 1, at(size, i), at(prob, i)), 0L)
  expect_identical(together, apart)
  together <- pcg64_hypergeometric(g, 6, c(50, 5), c(50, 20), c(20, 3, 22))
  apart <- vapply(seq_len(6), function(i) {
    pcg64_hypergeometric(h, 1, at(c(50, 5), i), at(c(50, 20), i), at(c(20, 3, 22), i))
  }, 0L)
  expect_identical(together, apart)
  expect_identical(pcg64_get_state(g), pcg64_get_state(h))
})

test_that("geometric search matches word for word and stops where the sum stalls", {
  ref_reset()
  for (prob in c(0.5, 0.3333333333333333, 0.9, 1)) {
    g <- pcg64(3)
    pcg64_uint32(g)
    got <- expect_matches_reference(g, function(g) pcg64_geometric(g, 200, prob),
                                    function(src, i) ref_geometric_search(src, prob) - 1, 200)
    expect_type(got, "integer")
  }
  # For prob 0.7 the running sum stops growing below 1 - 2^-53.
  g <- pcg64_next_word("fffffffffffff800")
  expect_matches_reference(g, function(g) pcg64_geometric(g, 1, 0.7),
                           function(src, i) ref_geometric_search(src, 0.7) - 1, 1)
  expect_branches("geometric stall")
})

test_that("hypergeometric draws follow selection and HRUA", {
  ref_reset()
  cases <- list(
    c(5, 20, 3), c(20, 5, 3), c(5, 20, 22), c(20, 5, 24), c(10, 1, 5), c(0, 7, 3), c(7, 0, 3),
    c(3, 4, 7), c(999999999, 999999999, 5), c(999999999, 3, 999999997),
    c(50, 50, 20), c(60, 40, 30), c(30, 900, 880), c(1e6, 1e6, 5e5), c(0, 100, 50), c(100, 0, 50)
  )
  for (case in cases) {
    for (pending in c(FALSE, TRUE)) {
      g <- pcg64(11)
      if (pending) pcg64_uint32(g)
      got <- expect_matches_reference(
        g, function(g) pcg64_hypergeometric(g, 100, case[[1]], case[[2]], case[[3]]),
        function(src, i) ref_hypergeometric(src, case[[1]], case[[2]], case[[3]]), 100
      )
      expect_type(got, "integer")
    }
  }
  expect_branches(c(
    "selection k <= N/2", "selection k > N/2", "selection redraw", "selection only white left",
    "hrua outside", "hrua quick accept", "hrua quick reject", "hrua log accept", "hrua log reject"
  ))
})

test_that("multinomial draws are conditional binomials, stopping when no items are left", {
  ref_reset()
  cases <- list(
    list(size = 3, prob = c(0.9, 0.05, 0.05)), list(size = 100, prob = c(0.2, 0.3, 0.5)),
    list(size = 1e4, prob = rep(0.1, 10)), list(size = 50, prob = c(0.5, 0, 0.5)),
    list(size = 0, prob = c(0.5, 0.5)), list(size = 7, prob = 1)
  )
  for (case in cases) {
    g <- pcg64(5)
    pcg64_uint32(g)
    twin <- twin_of(g)
    got <- pcg64_multinomial(g, 50, case$size, case$prob)
    src <- pcg64_source(twin)
    want <- vapply(seq_len(50), function(i) ref_multinomial(src, case$size, case$prob),
                   numeric(length(case$prob)))
    expect_identical(got, matrix(as.integer(want), nrow = length(case$prob)))
    expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
  }
  expect_branches("multinomial stops early")
  named <- pcg64_multinomial(pcg64(1), 2, 10, c(a = 0.5, b = 0.5))
  expect_identical(dimnames(named), list(c("a", "b"), NULL))
})

test_that("logarithmic series draws follow Kemp's LK", {
  ref_reset()
  for (prob in c(0, 0.5, 0.9, 0.999999)) {
    g <- pcg64(9)
    pcg64_uint32(g)
    expect_matches_reference(g, function(g) pcg64_logseries(g, 300, prob),
                             function(src, i) ref_logseries(src, prob), 300)
  }
  expect_branches(c("logseries V >= p", "logseries 1", "logseries 2", "logseries beyond 2"))
})

test_that("the mixtures keep a pending half-word and draw from one stream", {
  # Both draw exponential or gamma deviates (whole words), never half-words:
  # the half-word drawn before them is still the next one after them.
  for (draw in list(function(g) pcg64_geometric(g, 50, 0.01),
                    function(g) pcg64_negative_binomial(g, 50, c(3, 0.5), c(0.5, 1)))) {
    g <- pcg64(2)
    twin <- pcg64(2)
    first <- pcg64_uint32(g)
    draw(g)
    expect_identical(pcg64_uint32(g), pcg64_uint32(twin, 2)[[2]])
  }
  # prob = 1: a gamma is drawn (one exponential at size 1) and the count is 0.
  g <- pcg64(4)
  expect_identical(pcg64_negative_binomial(g, 3, 1, 1), c(0L, 0L, 0L))
  expect_false(identical(pcg64_get_state(g), pcg64_get_state(pcg64(4))))
})

test_that("values beyond R's integers come back as doubles", {
  g <- pcg64(1)
  x <- pcg64_geometric(g, 20, 1e-20)
  expect_type(x, "double")
  expect_true(all(x > 2147483647 & x == trunc(x)))
  expect_type(pcg64_logseries(g, 5, 0.5), "integer")
})

test_that("draws have the distributions' means and variances", {
  g <- pcg64(2024)
  n <- 1e5
  # Each moment within 6 standard errors (robust to the stream, still tight).
  check_moments <- function(x, mean, var, kurt_excess = 0) {
    se_mean <- sqrt(var / n)
    se_var <- var * sqrt((2 + kurt_excess) / n)
    expect_lt(abs(mean(x) - mean), 6 * se_mean)
    expect_lt(abs(var(x) - var), 6 * se_var)
  }
  for (case in list(c(20, 0.3), c(100, 0.3), c(1000, 0.7), c(1e6, 0.4))) {
    s <- case[[1]]
    p <- case[[2]]
    check_moments(pcg64_binomial(g, n, s, p), s * p, s * p * (1 - p))
  }
  for (p in c(0.5, 0.01)) {
    check_moments(pcg64_geometric(g, n, p), (1 - p) / p, (1 - p) / p^2, 6 + p^2 / (1 - p))
  }
  for (case in list(c(3, 0.5), c(100, 0.01))) {
    r <- case[[1]]
    p <- case[[2]]
    check_moments(pcg64_negative_binomial(g, n, r, p), r * (1 - p) / p, r * (1 - p) / p^2,
                  6 / r + p^2 / (r * (1 - p)))
  }
  for (case in list(c(50, 50, 20), c(1000, 2000, 5), c(1e6, 1e6, 5e5))) {
    m <- case[[1]]
    b <- case[[2]]
    k <- case[[3]]
    N <- m + b
    check_moments(pcg64_hypergeometric(g, n, m, b, k), k * m / N,
                  k * m / N * b / N * (N - k) / (N - 1))
  }
  x <- pcg64_multinomial(g, n, 100, c(0.2, 0.3, 0.5))
  check_moments(x[2, ], 30, 21)
  expect_true(all(colSums(x) == 100))
  p <- 0.9
  a <- -1 / log(1 - p)
  check_moments(pcg64_logseries(g, n, p), a * p / (1 - p), a * p * (1 - a * p) / (1 - p)^2, 50)
})

test_that("bad parameters are refused in R, naming the argument, before any draw", {
  g <- pcg64(1)
  before <- pcg64_get_state(g)
  refused <- list(
    quote(pcg64_binomial(g, 1, -1, 0.5)), quote(pcg64_binomial(g, 1, 2^31, 0.5)),
    quote(pcg64_binomial(g, 1, 2.5, 0.5)), quote(pcg64_binomial(g, 1, 10, 1.5)),
    quote(pcg64_binomial(g, 1, 10, NA)), quote(pcg64_binomial(g, 1, numeric(), 0.5)),
    quote(pcg64_binomial(g, 2, 10, c(0.5, NaN))), quote(pcg64_binomial(g, 1, "10", 0.5)),
    quote(pcg64_binomial(g, 1.5, 10, 0.5)), quote(pcg64_binomial(g, 1, 10)),
    quote(pcg64_geometric(g, 1, 0)), quote(pcg64_geometric(g, 1, 1e-301)),
    quote(pcg64_geometric(g, 1, Inf)),
    quote(pcg64_negative_binomial(g, 1, 0, 0.5)), quote(pcg64_negative_binomial(g, 1, 3, 0)),
    quote(pcg64_negative_binomial(g, 1, 3, 1.1)), quote(pcg64_negative_binomial(g, 1, 1e13, 0.5)),
    quote(pcg64_negative_binomial(g, 2, c(1, 2), c(0.5, 1e-14))),
    quote(pcg64_hypergeometric(g, 1, -1, 5, 2)), quote(pcg64_hypergeometric(g, 1, 1e9, 5, 2)),
    quote(pcg64_hypergeometric(g, 1, 5, 5, 11)), quote(pcg64_hypergeometric(g, 1, 5, 5, 1.5)),
    quote(pcg64_hypergeometric(g, 3, c(5, 1), 5, c(3, 7))),
    quote(pcg64_multinomial(g, 1, 10, c(0.2, 0.2, 0.2))), quote(pcg64_multinomial(g, 1, 10, numeric())),
    quote(pcg64_multinomial(g, 1, 10, c(1.5, -0.5))), quote(pcg64_multinomial(g, 1, c(5, 6), 1)),
    quote(pcg64_multinomial(g, 1, -1, 1)), quote(pcg64_multinomial(g, 2^30, 10, c(0.5, 0.5, 0))),
    quote(pcg64_logseries(g, 1, 1)), quote(pcg64_logseries(g, 1, -0.1))
  )
  for (call in refused) {
    err <- expect_error(eval(call), class = "vemo_error_argument")
    expect_match(conditionMessage(err), "`(n|size|prob|m|k)`")
    expect_identical(conditionCall(err), call)
  }
  expect_identical(pcg64_get_state(g), before)
  expect_error(pcg64_binomial(), "`g` is missing", class = "vemo_error_argument")
  expect_error(pcg64_binomial(mt19937(), 1, 10, 0.5), "pcg64", class = "vemo_error_argument")
})

test_that("a matrix of probabilities is refused as such, by both multinomials", {
  prob <- matrix(0.5, 2, 2)
  for (f in list(pcg64_multinomial, mt_np_multinomial)) {
    g <- if (identical(f, pcg64_multinomial)) pcg64(1) else mt19937(1)
    expect_error(f(g, 2, 10, prob), "`prob` must be a vector of the categories' probabilities, not a 2 x 2 array",
                 fixed = TRUE, class = "vemo_error_argument")
  }
  expect_identical(dim(pcg64_multinomial(pcg64(1), 2, 10, c(a = 0.5, b = 0.5))), c(2L, 2L))
})
