# PCG64 raw words, uniform ranges, permutations and integer ranges beyond 32
# bits, against the straightforward versions in helper-sample.R fed with the
# 32-bit draws of a new generator.

# Runs `draw(g)` on a new generator and `oracle(next32)` on the words of a
# twin; both must agree and leave the stream at the same word.
expect_pcg64_oracle <- function(draw, oracle, label, words = 20000) {
  source <- list_source(pcg64_words_of_new_handle(words))
  g <- pcg64()
  expect_identical(draw(g), oracle(source$next32), label = label)
  expect_identical(pcg64_uint32(g), source$next32(), label = paste(label, "(next word)"))
}

test_that("raw words hand out both halves of each output, across calls", {
  words <- pcg64_words_of_new_handle(140002)
  expect_identical(words[1:2], c(383329928, 3324115917))
  g <- pcg64()
  expect_identical(pcg64_uint32(g, 2), c(383329928, 3324115917))
  g <- pcg64()
  got <- c(pcg64_uint32(g), pcg64_uint32(g, 3), pcg64_uint32(g, 0), pcg64_uint32(g, 70000), pcg64_uint32(g, 69998))
  expect_identical(got, words)
  # A half left by either routine is the next 32-bit draw of the other.
  g <- pcg64()
  expect_identical(pcg64_integers(g, 0, 10, 1), 0L)
  expect_identical(pcg64_uint32(g), words[[2]])
  expect_identical(pcg64_uint32(g), words[[3]])
  expect_identical(pcg64_integers(g, 0, 10, 1), as.integer(ref_lemire32(list_source(words[4])$next32, 10)))
  # Uniform doubles take whole outputs and leave a pending half alone.
  g <- pcg64()
  twin <- pcg64()
  pcg64_uint32(g)
  expect_identical(pcg64_random(g, 2), pcg64_random(twin, 3)[2:3])
  expect_identical(pcg64_uint32(g), words[[2]])
})

test_that("uniform ranges follow the rule on the generator's doubles", {
  for (ends in list(c(0, 1), c(0.1, 0.7), c(-3.3, 1e6 / 7), c(5, -2.2))) {
    u <- pcg64_random(pcg64(), 700)
    g <- pcg64()
    expect_identical(pcg64_uniform(g, 700, ends[[1]], ends[[2]]), ends[[1]] + (ends[[2]] - ends[[1]]) * u,
                     label = sprintf("pcg64_uniform(%g, %g)", ends[[1]], ends[[2]]))
  }
  expect_identical(pcg64_uniform(pcg64()), 0.7739560485559633)
  expect_identical(pcg64_uniform(pcg64(), 2, min = -1, max = 1),
                   -1 + 2 * c(0.7739560485559633, 0.4388784397520523))
})

test_that("permutations are Fisher-Yates passes with masked interval draws", {
  for (n in c(2, 3, 10, 1000, 70000)) {
    expect_pcg64_oracle(function(g) pcg64_permutation(g, n), function(next32) ref_pcg64_permutation(next32, n),
                        label = sprintf("n = %d", n), words = 2 * n + 100)
  }
  x <- c(a = 1, b = 2, c = 3, d = 4, e = 5)
  expect_identical(pcg64_shuffle(pcg64(), x), x[pcg64_permutation(pcg64(), 5)])
  expect_identical(pcg64_shuffle(pcg64(), as.list(letters[1:5])), as.list(letters[1:5])[pcg64_permutation(pcg64(), 5)])
  # Lengths 0 and 1 draw nothing.
  g <- pcg64()
  expect_identical(pcg64_permutation(g, 0), integer())
  expect_identical(pcg64_permutation(g, 1), 1L)
  expect_identical(pcg64_shuffle(g, "a"), "a")
  expect_identical(pcg64_uint32(g), 383329928)
})

test_that("integer ranges beyond 32 bits: Lemire on 32-bit draws, whole draws, and 64-bit outputs", {
  cases <- list(
    list(low = 2^40, high = 2^40 + 10, path = "32"),
    list(low = 2^40, high = 2^40 + 1, path = "32"),        # one value, still one draw each
    list(low = 0, high = 3e9, path = "32"),                  # a high bound above R's integers
    list(low = -2^53, high = -2^53 + 3e9, path = "32"),      # redraws at about one in three
    list(low = -2147483648, high = 2147483647, path = "32"), # width 2^32 - 1
    list(low = 0, high = 2^32, path = "word"),
    list(low = -2^31, high = 2^31, path = "word"),
    list(low = 0, high = 2^32 + 1, path = "64"),
    list(low = -2^53, high = 2^53, path = "64"),
    list(low = -2^52, high = 2^52 + 2^51, path = "64"),      # width 3 * 2^51: output 1203 is redrawn
    list(low = 5, high = 5 + 3 * 2^50, path = "64")
  )
  for (case in cases) {
    width <- case$high - case$low
    one <- switch(case$path,
      "32" = function(next32) case$low + ref_lemire32(next32, width),
      "word" = function(next32) case$low + next32(),
      "64" = function(next32) ref_lemire64(next32, width, case$low)
    )
    size <- if (case$path == "64") 3000 else 1000
    expect_pcg64_oracle(function(g) pcg64_integers(g, case$low, case$high, size),
                        function(next32) vapply(seq_len(size), function(i) one(next32), 0),
                        label = sprintf("[%.0f, %.0f)", case$low, case$high), words = 4 * size)
  }
  # 64-bit outputs leave a pending half-word for the next 32-bit draw.
  words <- pcg64_words_of_new_handle(8)
  g <- pcg64()
  expect_identical(pcg64_uint32(g), words[[1]])
  expect_identical(pcg64_integers(g, 0, 2^53, 1), ref_lemire64(list_source(words[3:4])$next32, 2^53))
  expect_identical(pcg64_uint32(g, 2), words[c(2, 5)])
  # Ranges within 32-bit integers keep their integer stream.
  expect_identical(pcg64_integers(pcg64(), -5, 5, 9), c(-5L, 2L, 1L, -1L, -1L, 3L, -5L, 1L, -3L))
  expect_type(pcg64_integers(pcg64(), 0, 2^31, 2), "double")
})

test_that("bad arguments are refused with a message naming them, before drawing", {
  g <- pcg64()
  cases <- list(
    list(function() pcg64_uniform(g, -1), "`n` must be a single whole number from 0"),
    list(function() pcg64_uniform(g, 2, min = NaN), "`min` must be a finite number, not NaN."),
    list(function() pcg64_uniform(g, 2, max = -Inf), "`max` must be a finite number, not -Inf."),
    list(function() pcg64_uint32(g, NA), "`n` must be a single whole number from 0"),
    list(function() pcg64_uint32(g, 1.5), "`n` must be a single whole number from 0"),
    list(function() pcg64_permutation(g, -1), "`n` must be a single whole number from 0"),
    list(function() pcg64_shuffle(g, mean), "`x` must be a vector or list, not a function."),
    list(function() pcg64_integers(g, 0.5, 2^40), "`low` must be a single whole number from -9007199254740992"),
    list(function() pcg64_integers(g, 0, 2^53 + 2), "`high` must be a single whole number"),
    list(function() pcg64_integers(g, 2^40, 2^40 - 1), "`high` must be greater than `low` (1099511627776)"),
    list(function() pcg64_integers(g, 0, 2^40, -1), "`size` must be a single whole number from 0"),
    list(function() pcg64_uniform(mt19937()), "`g` must be a generator created by `pcg64()`")
  )
  for (case in cases) {
    expect_error(case[[1]](), case[[2]], fixed = TRUE, class = "vemo_error_argument")
  }
  h <- ffi("ffi_pcg64_new")
  routine_cases <- list(
    list("ffi_pcg64_uniform", 2L, 0, Inf, "`min` and `max` must be finite."),
    list("ffi_pcg64_uint32", -1L, "`n` must be non-negative."),
    list("ffi_pcg64_shuffle_perm", NA, "`len` must be non-negative."),
    list("ffi_pcg64_integers_wide", 0, 0.5, 1L, "`low` and `high` must be whole numbers"),
    list("ffi_pcg64_integers_wide", 0, 10, -1L, "`size` must be non-negative.")
  )
  for (case in routine_cases) {
    n <- length(case)
    expect_error(do.call(ffi, c(case[1], list(h), case[2:(n - 1)])), case[[n]], fixed = TRUE, label = case[[1]])
  }
  expect_identical(pcg64_uint32(g), 383329928)
  expect_identical(ffi("ffi_pcg64_uint32", h, 1L), 383329928)
})
