# Vector draws are filled in bulk, a block of tempered words at a time and in
# chunks between interrupt checks. Here they are compared with the same
# stream taken one 32-bit output per call, from every kind of position in the
# block (even, odd, last word, exhausted) and across chunk boundaries.

# n scalar outputs as exact doubles, one .Call each.
scalar_words <- function(h, n) vapply(seq_len(n), function(i) ffi("ffi_mt_uint32", h), 0)

# The doubles that n pairs of outputs make: 27 high bits, then 26.
doubles_from_words <- function(words) {
  pairs <- matrix(words, nrow = 2L)
  (floor(pairs[1L, ] / 32) * 67108864 + floor(pairs[2L, ] / 64)) / 2^53
}

twins <- function(seed_key, skip) {
  bulk <- mt_handle(seed_key)
  scalar <- mt_handle(seed_key)
  for (i in seq_len(skip)) {
    ffi("ffi_mt_uint32", bulk)
    ffi("ffi_mt_uint32", scalar)
  }
  list(bulk = bulk, scalar = scalar)
}

cases <- expand.grid(seed = c(0, 42, 4294967295), skip = c(0L, 1L, 2L, 311L, 623L, 624L),
                     KEEP.OUT.ATTRS = FALSE)

test_that("vector doubles equal pairs of single outputs from any position", {
  for (i in seq_len(nrow(cases))) {
    h <- twins(cases$seed[[i]], cases$skip[[i]])
    for (n in c(1L, 2L, 311L, 313L, 625L)) {
      expect_identical(ffi("ffi_mt_random", h$bulk, n),
                       doubles_from_words(scalar_words(h$scalar, 2L * n)),
                       label = sprintf("seed %g, %d outputs skipped, %d doubles",
                                       cases$seed[[i]], cases$skip[[i]], n))
    }
    # Both have drawn the same number of outputs.
    expect_identical(ffi("ffi_mt_uint32", h$bulk), ffi("ffi_mt_uint32", h$scalar))
  }
})

test_that("k-bit words equal single outputs from any position", {
  for (i in seq_len(nrow(cases))) {
    h <- twins(cases$seed[[i]], cases$skip[[i]])
    for (bits in c(32L, 33L, 64L * 311L + 5L, 32L * 625L)) {
      words <- scalar_words(h$scalar, (bits - 1L) %/% 32L + 1L)
      last <- length(words)
      words[[last]] <- floor(words[[last]] / 2^(32L * last - bits))
      expect_identical(ffi("ffi_mt_getrandbits_words", h$bulk, bits), words,
                       label = sprintf("seed %g, %d outputs skipped, %d bits",
                                       cases$seed[[i]], cases$skip[[i]], bits))
    }
    expect_identical(ffi("ffi_mt_uint32", h$bulk), ffi("ffi_mt_uint32", h$scalar))
  }
})

test_that("long draws continue the stream across interrupt-check chunks", {
  # 65536 values per chunk; an odd start shifts every pair across the blocks.
  h <- twins(7, 1L)
  n <- 2L * 65536L + 3L
  expect_identical(ffi("ffi_mt_random", h$bulk, n),
                   doubles_from_words(scalar_words(h$scalar, 2L * n)))
  expect_identical(ffi("ffi_mt_getrandbits_words", h$bulk, 32L * n),
                   scalar_words(h$scalar, n))
  # Checked against single outputs above, the whole-word draws of k bits now
  # stand for them.
  expect_identical(ffi("ffi_mt_uint32_vector", h$bulk, n), ffi("ffi_mt_getrandbits_words", h$scalar, 32L * n))
  # The top bits alone in the last chunk.
  words <- ffi("ffi_mt_uint32_vector", h$scalar, 65537L)
  words[[65537L]] <- floor(words[[65537L]] / 2^27)
  expect_identical(ffi("ffi_mt_getrandbits_words", h$bulk, 32L * 65536L + 5L), words)
  expect_identical(ffi("ffi_mt_uint32", h$bulk), ffi("ffi_mt_uint32", h$scalar))
})

test_that("mt_uint32() with a count continues the stream of single words", {
  g <- mt19937(42)
  twin <- mt19937(42)
  for (n in c(0L, 1L, 5L, 624L, 700L)) {
    expect_identical(mt_uint32(g, n), vapply(seq_len(n), function(i) mt_uint32(twin), 0), label = n)
  }
  expect_identical(mt_uint32(g), mt_uint32(twin))
})
