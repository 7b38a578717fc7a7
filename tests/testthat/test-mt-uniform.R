test_that("a new generator follows the default key's published stream", {
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_random", h, 3L),
                   c(0.8444218515250481, 0.7579544029403025, 0.420571580830845))
  expect_identical(ffi("ffi_mt_getrandbits_words", mt_handle(), 70L),
                   c(3626764237, 1654615998, 48))
})

test_that("uniform doubles are built from two words: 27 high bits then 26", {
  words <- ffi("ffi_mt_getrandbits_words", mt_handle(), 32L * 2000L)
  pairs <- matrix(words, nrow = 2L)
  expected <- (floor(pairs[1L, ] / 32) * 67108864 + floor(pairs[2L, ] / 64)) / 2^53
  # 1000 doubles cross the regeneration at output 625.
  expect_identical(ffi("ffi_mt_random", mt_handle(), 1000L), expected)
})

test_that("k-bit words take whole outputs and keep the top bits of the last", {
  reference <- ffi("ffi_mt_getrandbits_words", mt_handle(), 96L)
  cases <- list(
    list(bits = 1L, expected = floor(reference[1] / 2^31)),
    list(bits = 32L, expected = reference[1]),
    list(bits = 33L, expected = c(reference[1], floor(reference[2] / 2^31))),
    list(bits = 70L, expected = c(reference[1:2], floor(reference[3] / 2^26)))
  )
  for (case in cases) {
    expect_identical(ffi("ffi_mt_getrandbits_words", mt_handle(), case$bits), case$expected,
                     label = paste(case$bits, "bits"))
  }
  h <- mt_handle()
  expect_identical(c(ffi("ffi_mt_uint32", h), ffi("ffi_mt_uint32", h)), reference[1:2])
})

test_that("zero counts return empty vectors and draw nothing", {
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_random", h, 0L), double())
  expect_identical(ffi("ffi_mt_getrandbits_words", h, 0L), double())
  expect_identical(ffi("ffi_mt_random", h, 1L), 0.8444218515250481)
})

test_that("argument errors carry their exact messages and draw nothing", {
  h <- mt_handle()
  cases <- list(
    list("ffi_mt_random", -1L, "`n` must be non-negative."),
    list("ffi_mt_random", NA, "`n` must be non-negative."),
    list("ffi_mt_getrandbits_words", -5L, "number of bits must be non-negative")
  )
  for (case in cases) {
    expect_error(ffi(case[[1]], h, case[[2]]), case[[3]], fixed = TRUE)
  }
  expect_identical(ffi("ffi_mt_random", h, 1L), 0.8444218515250481)
})

test_that("the R API matches the routines and checks its arguments", {
  g <- mt19937()
  expect_identical(mt_random(g, 2), c(0.8444218515250481, 0.7579544029403025))
  expect_identical(mt_random(g), 0.420571580830845)

  g <- mt19937()
  words <- mt_getrandbits_words(mt19937(), 64)
  expect_identical(mt_getrandbits(g, 40), words[1] + floor(words[2] / 2^24) * 2^32)
  expect_identical(mt_getrandbits(mt19937(), 53), words[1] + floor(words[2] / 2^11) * 2^32)
  expect_identical(mt_getrandbits(g, 0), 0)
  expect_identical(mt_uint32(mt19937()), words[1])

  g <- mt19937()
  bad_counts <- list(-1, NA, NA_integer_, 2.5, c(1, 2), "3", NULL, Inf, 2^31)
  for (n in bad_counts) {
    expect_error(mt_random(g, n), "`n` must be a single whole number", class = "vemo_error_argument")
  }
  expect_error(mt_getrandbits(g, 54), "`bits` must be a single whole number from 0 to 53")
  expect_error(mt_random(list(), 1), "`g` must be a generator created by `mt19937()`", fixed = TRUE)
  expect_identical(mt_random(g), 0.8444218515250481)
})
