# The legacy family's permutations, sampling and bytes against the plain-R
# references of helper-np-discrete.R, fed the same generator's outputs; the
# generator must end where the reference does.

expect_np <- function(g, draw, ref) {
  src <- np_source(g)
  got <- draw(g)
  expect_identical(got, ref(src))
  expect_identical(mt_get_state(g), src$state())
  invisible(got)
}

test_that("permutations swap down from the top with masked partners", {
  ref_reset()
  for (n in c(0, 1, 2, 3, 10, 300)) {
    got <- expect_np(np_generator(n), function(g) mt_np_permutation(g, n),
                     function(src) as.integer(np_ref_permutation(src, n) + 1))
    expect_type(got, "integer")
  }
  # 300 draws partners in 0..299 under the mask 511, so some are redrawn.
  expect_branches("interval redraw")
  # Lengths 0 and 1 draw nothing.
  g <- np_generator(1)
  before <- mt_get_state(g)
  mt_np_permutation(g, 0)
  mt_np_permutation(g, 1)
  expect_identical(mt_get_state(g), before)
})

test_that("shuffles reorder any vector or list by the permutation, keeping attributes", {
  xs <- list(c(a = 1, b = 2, c = 3, d = 4), letters[1:7], factor(c("x", "y", "z", "x")),
             list(1, "a", TRUE), data.frame(u = 1:3, v = c("p", "q", "r"), w = 3:1), 42)
  for (x in xs) {
    g <- np_generator(3)
    twin <- mt_copy(g)
    expect_identical(mt_np_shuffle(g, x), x[mt_np_permutation(twin, length(x))])
    expect_identical(mt_get_state(g), mt_get_state(twin))
  }
  expect_error(mt_np_shuffle(np_generator(1), mean), class = "vemo_error_argument")
})

test_that("each sampling path follows its rule, the stream ending with the reference", {
  ref_reset()
  cases <- list(
    list(n = 1, size = 5, replace = TRUE),            # nothing drawn
    list(n = 10, size = 40, replace = TRUE),
    list(n = 2^32 + 5, size = 6, replace = TRUE),     # 64-bit words, high half first
    list(n = 2^53, size = 4, replace = TRUE),
    list(n = 5, size = 60, replace = TRUE, prob = c(0, 0.2, 0.3, 0.5, 0)),
    list(n = 50, size = 0, replace = FALSE),          # the whole population is still ordered
    list(n = 50, size = 3, replace = FALSE),
    list(n = 12, size = 12, replace = FALSE),
    list(n = 4, size = 3, replace = FALSE, prob = c(0.9, 0.05, 0, 0.05)),
    list(n = 6, size = 6, replace = FALSE, prob = c(0.5, 0.3, 0.1, 0.05, 0.03, 0.02)),
    list(n = 3, size = 0, replace = FALSE, prob = c(0.2, 0.3, 0.5))
  )
  for (case in cases) {
    g <- np_generator(case$n %% 1000)
    got <- expect_np(g, function(g) as.double(mt_np_sample_int(g, case$n, case$size, case$replace, case$prob)),
                     function(src) np_ref_sample(src, case$n, case$size, case$replace, case$prob) + 1)
    if (case$n > 2147483647) expect_type(mt_np_sample_int(g, case$n, 1, TRUE), "double")
  }
  expect_branches(c("interval redraw 64", "weighted duplicate", "weighted another round"))
  expect_type(mt_np_sample_int(np_generator(1), 10, 3), "integer")
  expect_type(mt_np_sample_int(np_generator(1), 10, 3, TRUE, prob = rep(0.1, 10)), "integer")
  # A weight of 0 is never drawn, at either end.
  expect_false(any(mt_np_sample_int(np_generator(2), 4, 3000, TRUE, c(0, 0.5, 0.5, 0)) %in% c(1, 4)))
})

test_that("mt_np_sample() takes elements of x, a single number being a vector of one", {
  g <- np_generator(8)
  twin <- mt_copy(g)
  expect_identical(mt_np_sample(g, letters, 5), letters[mt_np_sample_int(twin, 26, 5)])
  expect_identical(mt_np_sample(g, 10), 10)
  expect_identical(mt_np_sample(g, list(1, "b"), 3, replace = TRUE, prob = c(0.25, 0.75)),
                   list(1, "b")[mt_np_sample_int(twin, 2, 3, TRUE, c(0.25, 0.75))])
  expect_identical(mt_get_state(g), mt_get_state(twin))
})

test_that("sampling arguments are refused before anything is drawn", {
  g <- np_generator(5)
  before <- mt_get_state(g)
  refused <- list(
    list(n = -1), list(n = 2.5), list(n = 2^53 + 2, size = 1, replace = TRUE),
    list(n = 3, size = -1), list(n = 3, size = 4), list(n = 0, size = 1, replace = TRUE),
    list(n = 2^31, size = 1), list(n = 3, replace = NA),
    list(n = 3, prob = c(0.5, 0.5)), list(n = 2, prob = c(NA, 1)), list(n = 2, prob = c(-0.5, 1.5)),
    list(n = 2, prob = c(0.5, 0.5 + 2^-26 + 2^-52)), list(n = 2, prob = c(0.5, 0.5 - 2^-26 - 2^-52)),
    list(n = 3, size = 3, prob = c(0.5, 0.5, 0)), list(n = 2, prob = c(Inf, 1))
  )
  for (args in refused) {
    expect_error(do.call(mt_np_sample_int, c(list(g), args)), class = "vemo_error_argument",
                 label = deparse(args))
  }
  expect_identical(mt_get_state(g), before)
  # The weights' compensated sum may be 2^-26 away from 1.
  expect_length(mt_np_sample_int(g, 2, 3, TRUE, prob = c(0.5, 0.5 + 2^-26)), 3L)
  expect_length(mt_np_sample_int(g, 2, 2, prob = c(0.5, 0.5 - 2^-26)), 2L)
  expect_error(mt_np_sample_int(g, 3, prob = c(0.2, 0.2, 0.2)), "must sum to 1", class = "vemo_error_argument")
})

test_that("bytes lay out whole outputs least significant byte first", {
  g <- np_generator(10)
  for (n in 0:9) expect_np(g, function(g) mt_np_bytes(g, n), function(src) np_ref_bytes(src, n))
  expect_np(g, function(g) mt_np_bytes(g, 2001), function(src) np_ref_bytes(src, 2001))
  expect_error(mt_np_bytes(g, -1), class = "vemo_error_argument")
  expect_error(mt_np_bytes(g, 1.5), class = "vemo_error_argument")
})
