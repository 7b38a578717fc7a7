# The legacy family's discrete distributions against the plain-R references
# of helper-np-discrete.R, fed the same generator's outputs (and its cached
# normal); the generator must end where the reference does. Rare branches
# come from generators whose next doubles are chosen (mt_next_doubles()).

at <- function(x, i) x[[(i - 1L) %% length(x) + 1L]]

# count draws of ref(src, i), compared value for value with draw(g).
expect_np_values <- function(g, draw, ref, count) {
  src <- np_source(g)
  got <- draw(g)
  expect_identical(as.double(got), vapply(seq_len(count), function(i) ref(src, i), 0))
  expect_identical(mt_get_state(g), src$state())
  invisible(got)
}

expect_refused <- function(expr, g) {
  before <- mt_get_state(g)
  expect_error(expr, class = "vemo_error_argument")
  expect_identical(mt_get_state(g), before)
}

test_that("geometric counts by search and by inversion, with both faults mended", {
  ref_reset()
  p <- c(0.5, 0.01, 0.9, 0.2, 1, 0.3333333333333333, 0.3333333333333333 - 2^-54)
  expect_np_values(np_generator(5), function(g) mt_np_geometric(g, 210, p),
                   function(src, i) np_ref_geometric(src, at(p, i)) - 1, 210)
  got <- expect_np_values(np_generator(5), function(g) mt_np_geometric(g, 50, 0.05),
                          function(src, i) np_ref_geometric(src, 0.05) - 1, 50)
  expect_type(got, "integer")
  # The search's sum stalls below 1 for this prob: the largest U() stops it.
  g <- mt_next_doubles(1 - 2^-53)
  expect_identical(expect_np_values(g, function(g) mt_np_geometric(g, 1, 0.33363333333333334),
                                    function(src, i) np_ref_geometric(src, 0.33363333333333334) - 1, 1), 90L)
  # U() = 0 is the trial 1, a count of 0.
  g <- mt_next_doubles(0)
  expect_identical(expect_np_values(g, function(g) mt_np_geometric(g, 1, 0.01),
                                    function(src, i) np_ref_geometric(src, 0.01) - 1, 1), 0L)
  expect_branches(c("geometric search", "geometric stall", "geometric U = 0"))
  expect_type(mt_np_geometric(np_generator(1), 3, 1e-12), "double")
  g <- np_generator(1)
  for (bad in list(0, 2^-54, 1.5, NA, c(0.5, NaN))) expect_refused(mt_np_geometric(g, 2, bad), g)
})

test_that("negative binomial counts mix the family's gamma into Poisson means", {
  ref_reset()
  np_reset_hits()
  size <- c(0.4, 1, 4.5, 30, 0.7)
  prob <- c(0.3, 1, 0.6, 0.05, 0.5, 0.9)
  expect_np_values(np_generator(11), function(g) mt_np_negative_binomial(g, 120, size, prob),
                   function(src, i) np_ref_negative_binomial(src, at(size, i), at(prob, i)), 120)
  # A normal left by mt_randn() is the gamma's first.
  g <- np_generator(12)
  mt_randn(g)
  expect_true(mt_get_state(g)$has_cached_normal)
  expect_np_values(g, function(g) mt_np_negative_binomial(g, 40, 2.5, 0.4),
                   function(src, i) np_ref_negative_binomial(src, 2.5, 0.4), 40)
  expect_np_hits(c("gamma low", "gamma high", "gamma squeeze", "gamma log test"))
  expect_branches(c("poisson multiplication", "ptrs quick accept"))
  # prob = 1 still draws the gamma; its Poisson of mean 0 draws nothing.
  g <- np_generator(3)
  twin <- mt_copy(g)
  expect_identical(mt_np_negative_binomial(g, 3, 1, 1), c(0L, 0L, 0L))
  mt_random(twin, 3)
  expect_identical(mt_get_state(g), mt_get_state(twin))
  g <- np_generator(1)
  for (bad in list(list(0, 0.5), list(1, 0), list(NA, 0.5), list(1e10, 1e-10), list(c(1, 2e13), 0.5))) {
    expect_refused(mt_np_negative_binomial(g, 2, bad[[1]], bad[[2]]), g)
  }
})

test_that("hypergeometric counts by HYP up to 10 drawn and HRUA beyond", {
  ref_reset()
  m <- c(5, 9, 0, 8, 50, 60, 200, 1000, 2147483647, 3)
  n <- c(7, 3, 5, 0, 50, 40, 30, 2000, 5, 4)
  k <- c(4, 10, 3, 5, 20, 70, 150, 11, 1e9, 0)
  expect_np_values(np_generator(6), function(g) mt_np_hypergeometric(g, 100, m, n, k),
                   function(src, i) np_ref_hypergeometric(src, at(m, i), at(n, i), at(k, i)), 100)
  # One parameter set keeps HRUA's log-gamma sums; more white than black,
  # more than half drawn.
  for (case in list(c(50, 50, 20), c(60, 40, 70), c(3, 2000, 400))) {
    got <- expect_np_values(np_generator(7), function(g) mt_np_hypergeometric(g, 300, case[1], case[2], case[3]),
                            function(src, i) np_ref_hypergeometric(src, case[1], case[2], case[3]), 300)
    expect_type(got, "integer")
  }
  expect_branches(c("hrua outside", "hrua quick accept", "hrua quick reject", "hrua log accept",
                    "hrua log reject"))
  # HRUA: U() = 0 with 0.5 makes the point NaN, rejected.
  g <- mt_next_doubles(c(0, 0.5, 0.3, 0.52, 0.7, 0.41, 0.9, 0.45))
  expect_np_values(g, function(g) mt_np_hypergeometric(g, 1, 50, 50, 20),
                   function(src, i) np_ref_hypergeometric(src, 50, 50, 20), 1)
  # HYP: once only white items are left, the largest U() takes one, not two.
  g <- mt_next_doubles(c(0.25, 1 - 2^-53))
  expect_identical(expect_np_values(g, function(g) mt_np_hypergeometric(g, 1, 1, 1, 2),
                                    function(src, i) np_ref_hypergeometric(src, 1, 1, 2), 1), 1L)
  expect_branches(c("hrua NaN", "hyp takes two"))
  g <- np_generator(1)
  refused <- list(c(5, 5, 11), c(-1, 5, 1), c(5, 2^31, 1), c(5, 5, 1.5), c(NA, 5, 1))
  for (bad in refused) expect_refused(mt_np_hypergeometric(g, 2, bad[1], bad[2], bad[3]), g)
  expect_error(mt_np_hypergeometric(g, 3, c(5, 1), 2, c(3, 4)), "draw 2 has k = 4 and m \\+ n = 3")
})

test_that("logarithmic series values 1, 2 and beyond, with V = 0 starting over", {
  ref_reset()
  p <- c(0, 0.5, 0.99, 0.9999999)
  expect_np_values(np_generator(7), function(g) mt_np_logseries(g, 200, p),
                   function(src, i) np_ref_logseries(src, at(p, i)), 200)
  g <- mt_next_doubles(c(0, 0.5, 0.6, 0.5))
  expect_identical(expect_np_values(g, function(g) mt_np_logseries(g, 1, 0.9),
                                    function(src, i) np_ref_logseries(src, 0.9), 1), 2L)
  expect_branches(c("logseries V >= p", "logseries 1", "logseries 2", "logseries beyond 2", "logseries V = 0"))
  got <- expect_np_values(np_generator(2), function(g) mt_np_logseries(g, 20, 1 - 2^-45),
                          function(src, i) np_ref_logseries(src, 1 - 2^-45), 20)
  expect_type(got, "double")
  g <- np_generator(1)
  for (bad in list(1, -0.1, NA)) expect_refused(mt_np_logseries(g, 2, bad), g)
})

test_that("Zipf values by rejection, truncated at 2^63, and 1 from a = 1025 on", {
  ref_reset()
  a <- c(1.5, 1.01, 4, 2000, 1.2, 1025, 1.0000010000000001)
  got <- expect_np_values(np_generator(8), function(g) mt_np_zipf(g, 70, a),
                          function(src, i) np_ref_zipf(src, at(a, i)), 70)
  expect_type(got, "double")
  expect_branches(c("zipf reject", "zipf beyond 2^63"))
  # A candidate of exactly 2^63 is kept.
  g <- mt_next_doubles(c(1 - 0.6461748069285068, 0))
  expect_identical(expect_np_values(g, function(g) mt_np_zipf(g, 1, 1.010000057),
                                    function(src, i) np_ref_zipf(src, 1.010000057), 1), 2^63)
  g <- np_generator(1)
  before <- mt_get_state(g)
  expect_identical(mt_np_zipf(g, 3, 1e300), c(1L, 1L, 1L))
  expect_identical(mt_get_state(g), before)
  for (bad in list(1, 1 + 1e-6, 0.5, NA, Inf)) expect_refused(mt_np_zipf(g, 2, bad), g)
})

test_that("multinomial counts skip categories of share 0 and stop once no items are left", {
  ref_reset()
  cases <- list(
    list(size = 100, prob = c(0.2, 0, 0.3, 0.5)),
    list(size = 7, prob = c(1, 0, 0)),                  # stops after the first
    list(size = 50, prob = c(0.5, 0.5 + 1e-13, 0)),     # a share above 1 by rounding
    list(size = 0, prob = c(0.4, 0.6)),
    list(size = 2147483647, prob = c(0.1, 0.2, 0.3, 0.4)),
    list(size = 9, prob = 1)
  )
  for (case in cases) {
    g <- np_generator(9)
    src <- np_source(g)
    got <- mt_np_multinomial(g, 30, case$size, case$prob)
    want <- vapply(seq_len(30), function(i) ref_multinomial(src, case$size, case$prob), case$prob)
    expect_identical(got, matrix(as.integer(want), nrow = length(case$prob)))
    expect_identical(mt_get_state(g), src$state())
  }
  expect_branches("multinomial stops early")
  # The binomials' set-ups are kept in a table sized by the draws: many draws
  # (a large table) give the same counts as draws made one at a time (a
  # small one, where set-ups collide).
  g <- np_generator(4)
  h <- mt_copy(g)
  p <- c(0.1, 0.25, 0.05, 0.6)
  expect_identical(mt_np_multinomial(g, 5000, 1e4, p),
                   do.call(cbind, lapply(1:5000, function(i) mt_np_multinomial(h, 1, 1e4, p))))
  expect_identical(mt_get_state(g), mt_get_state(h))
  expect_identical(rownames(mt_np_multinomial(np_generator(1), 2, 5, c(a = 0.5, b = 0.5))), c("a", "b"))
  g <- np_generator(1)
  refused <- list(list(-1, 1), list(2^31, 1), list(c(1, 2), 1), list(3, numeric()), list(3, c(1.5, -0.5)),
                  list(3, c(0.2, 0.2)), list(3, c(0.5, 0.5 + 1e-11, 0)))
  for (bad in refused) expect_refused(mt_np_multinomial(g, 2, bad[[1]], bad[[2]]), g)
  expect_refused(mt_np_multinomial(g, 2^30, 3, c(0.2, 0.3, 0.5)), g)
})

test_that("the draws follow their laws", {
  g <- np_generator(2024)
  near <- function(x, mean, var, label) {
    expect_lt(abs(mean(x) - mean), 6 * sqrt(var / length(x)), label = label)
  }
  near(mt_np_geometric(g, 1e5, 0.01), 99, 0.99 / 0.01^2, "geometric inversion")
  near(mt_np_geometric(g, 1e5, 0.6), 2 / 3, 0.4 / 0.36, "geometric search")
  near(mt_np_negative_binomial(g, 1e5, 2.5, 0.4), 3.75, 3.75 / 0.4, "negative binomial")
  near(mt_np_hypergeometric(g, 1e5, 60, 40, 70), 42, 70 * 0.6 * 0.4 * 30 / 99, "HRUA")
  near(mt_np_hypergeometric(g, 1e5, 60, 40, 7), 4.2, 7 * 0.6 * 0.4 * 93 / 99, "HYP")
  p <- 0.9
  mu <- -p / ((1 - p) * log(1 - p))
  near(mt_np_logseries(g, 1e5, p), mu, -p * (p + log(1 - p)) / ((1 - p)^2 * log(1 - p)^2), "logseries")
  ones <- mt_np_zipf(g, 1e5, 3.5) == 1
  z <- sum((1:1e5)^-3.5)
  near(ones, 1 / z, (1 / z) * (1 - 1 / z), "Zipf")
  counts <- mt_np_multinomial(g, 2e4, 10, c(0.1, 0.2, 0.3, 0.4))
  near(counts[3, ], 3, 10 * 0.3 * 0.7, "multinomial")
  expect_identical(unique(colSums(counts)), 10)
})

test_that("refusals name the argument and the reason", {
  g <- np_generator(1)
  cases <- list(
    list(quote(mt_np_geometric(g, 1, 2^-54)), "`prob` must be a number above 2^-54 and at most 1"),
    list(quote(mt_np_zipf(g, 1, 1 + 1e-6)), "`a` must be a finite number from 1 + 1e-6, not 1.0000009999999999."),
    list(quote(mt_np_multinomial(g, 2, 3, c(0.5, 0.5 + 1e-11, 0))),
         "`prob` without its last element must sum to at most 1 + 1e-12"),
    list(quote(mt_np_sample_int(g, 3, prob = c(0.2, 0.2, 0.2))), "`prob` must sum to 1 (within 2^-26)"),
    list(quote(mt_np_sample_int(g, 3, 3, prob = c(0.5, 0.5, 0))),
         "`size` must be at most the number of weights above 0 (2) without replacement, not 3."),
    list(quote(mt_np_sample_int(g, 2^31, 1)), "`n` must be at most 2147483647 without replacement")
  )
  for (case in cases) expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "vemo_error_argument")
})
