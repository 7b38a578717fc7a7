# Normal deviates: Box-Muller and polar, one shared cache. Compared through
# their IEEE bits, so a last-bit drift (for example a fused multiply-add) shows.

expect_bits <- function(object, expected, ...) {
  expect_identical(hex_bits(object), hex_bits(expected), ...)
}

gauss_calls <- function(h, mu, sigma, times) {
  vapply(seq_len(times), function(i) ffi("ffi_mt_gauss", h, mu, sigma), double(1))
}

test_that("Box-Muller deviates come in pairs, the second from the cache", {
  h <- mt_handle()
  expect_bits(gauss_calls(h, 0, 1, 2), c(0.9417154046806644, -1.3965781047011498))
  expect_bits(ffi("ffi_mt_gauss", h, 3.5, 2.0), 2.1405711038431576)
  # Two pairs drew eight outputs: the next is the ninth of an identical handle.
  oracle <- mt_handle()
  ffi("ffi_mt_getrandbits_words", oracle, 8L * 32L)
  expect_identical(ffi("ffi_mt_uint32", h), ffi("ffi_mt_uint32", oracle))
})

test_that("polar deviates on a new handle", {
  skip_on_valgrind()
  expect_bits(ffi("ffi_mt_np_randn", mt_handle(), 3L, 0, 1),
              c(0.4644982638709743, 0.6202001216069017, -1.5640434149388383))
})

test_that("each product is rounded before it is added", {
  skip_on_valgrind()
  expect_bits(gauss_calls(mt_handle(), 0.3, 1.7, 4),
              c(1.9009161879571295, -2.074182777991955, -0.8555145617333157, 0.9298560646831218))
  expect_bits(ffi("ffi_mt_np_randn", mt_handle(), 14L, 0, 1)[11:14],
              c(0.010347820639616092, 0.9010473334912752, 0.9586966432560642, -0.8176227085421991))
  expect_bits(ffi("ffi_mt_np_randn", mt_handle(), 7L, 0.3, 1.7)[7], -0.8784010733931442)
})

test_that("the cache is shared by both methods in both directions", {
  skip_on_valgrind()
  h <- mt_handle()
  expect_bits(ffi("ffi_mt_gauss", h, 0, 1), 0.9417154046806644)
  expect_bits(ffi("ffi_mt_np_randn", h, 2L, 0, 1), c(-1.3965781047011498, -1.5640434149388383))

  h <- mt_handle()
  expect_bits(ffi("ffi_mt_np_randn", h, 1L, 0, 1), 0.4644982638709743)
  expect_bits(ffi("ffi_mt_gauss", h, 10, 1), 10.620200121606901)
})

test_that("an empty request leaves the cache as it was", {
  h <- mt_handle()
  ffi("ffi_mt_gauss", h, 0, 1)
  expect_identical(ffi("ffi_mt_np_randn", h, 0L, 0, 1), double())
  expect_bits(ffi("ffi_mt_gauss", h, 0, 1), -1.3965781047011498)
})

test_that("a polar attempt outside the unit circle is drawn again", {
  h <- mt_handle()
  seeded <- try(ffi("ffi_mt_seed_words", h, 1), silent = TRUE)
  skip_if(inherits(seeded, "try-error"), "seeding from a key is not built yet")
  expect_bits(ffi("ffi_mt_np_randn", h, 2L, 0, 1), c(-0.7801458919643067, 0.840166034615641))
  # The rejected attempt cost four outputs more than the accepted one.
  oracle <- mt_handle()
  ffi("ffi_mt_seed_words", oracle, 1)
  ffi("ffi_mt_getrandbits_words", oracle, 8L * 32L)
  expect_identical(ffi("ffi_mt_uint32", h), ffi("ffi_mt_uint32", oracle))
})

test_that("a negative count is refused by R's allocation before drawing", {
  h <- mt_handle()
  expect_error(ffi("ffi_mt_np_randn", h, -1L, 0, 1), "negative length")
  expect_error(ffi("ffi_mt_np_randn", h, NA, 0, 1), "negative length")
  expect_bits(ffi("ffi_mt_gauss", h, 0, 1), 0.9417154046806644)
})

test_that("handle errors come before argument errors", {
  h <- mt_handle()
  for (ptr in list(1, NULL)) {
    expect_error(ffi("ffi_mt_gauss", ptr, "a", NULL), "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE)
    expect_error(ffi("ffi_mt_np_randn", ptr, -1L, 0, 1), "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE)
  }
  expect_error(ffi("ffi_mt_gauss", cleared(h), 0, 1), "`vemo_mt` pointer has been finalized.", fixed = TRUE)
  expect_error(ffi("ffi_mt_np_randn", cleared(h), -1L, 0, 1), "`vemo_mt` pointer has been finalized.", fixed = TRUE)
})

test_that("the R API draws as the routines do", {
  skip_on_valgrind()
  g <- mt19937()
  expect_bits(c(mt_gauss(g), mt_gauss(g, mu = 3.5, sigma = 2)), c(0.9417154046806644, -1.3965781047011498 * 2 + 3.5))
  expect_bits(mt_randn(mt19937(), 3), c(0.4644982638709743, 0.6202001216069017, -1.5640434149388383))
  expect_bits(mt_randn(mt19937(), 7, mean = 0.3, sd = 1.7)[7], -0.8784010733931442)
  expect_bits(mt_randn(mt19937()), 0.4644982638709743)
  expect_identical(mt_randn(g, 0), double())
  expect_bits(mt_gauss(mt19937(), 0, 0), 0)
})

test_that("the R API refuses non-finite or negative parameters", {
  g <- mt19937()
  cases <- list(
    list(function() mt_gauss(g, mu = NA), "`mu` must be a single finite number, not NA."),
    list(function() mt_gauss(g, mu = Inf), "`mu` must be a single finite number"),
    list(function() mt_gauss(g, sigma = -1), "`sigma` must be a single finite number from 0, not -1."),
    list(function() mt_gauss(g, sigma = NaN), "`sigma` must be a single finite number from 0, not NaN."),
    list(function() mt_gauss(g, sigma = "1"), "`sigma` must be a single finite number from 0"),
    list(function() mt_randn(g, -1), "`n` must be a single whole number from 0"),
    list(function() mt_randn(g, NA), "`n` must be a single whole number from 0"),
    list(function() mt_randn(g, 2, mean = double()), "`mean` must be a numeric vector of finite numbers"),
    list(function() mt_randn(g, 2, mean = c(0, NA)), "`mean` must hold finite numbers; element 2 is NA."),
    list(function() mt_randn(g, 2, sd = Inf), "`sd` must be a finite number from 0, not Inf."),
    list(function() mt_randn("g", 2), "`g` must be a generator created by `mt19937()`")
  )
  for (case in cases) {
    expect_error(case[[1]](), case[[2]], fixed = TRUE, class = "vemo_error_argument")
  }
  expect_bits(mt_gauss(g), 0.9417154046806644)
})
