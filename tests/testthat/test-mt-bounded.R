# Integers below a bound, permutations and masked-rejection integers.

# The first n raw outputs of a new handle: the oracle for which words a draw used.
words_of_new_handle <- function(n) {
  h <- mt_handle()
  vapply(seq_len(n), function(i) ffi("ffi_mt_uint32", h), double(1))
}

test_that("bounded draws on a new handle give the known stream", {
  cases <- list(
    list(bound = 10, expected = c(6, 6, 0, 4, 8)),
    list(bound = 2^32, expected = c(3626764237, 1806341205, 2195908194)),
    list(bound = 2^53, expected = c(6939962107496397, 729300138103893, 8753695300970082))
  )
  for (case in cases) {
    h <- mt_handle()
    got <- vapply(seq_along(case$expected), function(i) ffi("ffi_mt_randbelow", h, case$bound), double(1))
    expect_identical(got, case$expected, label = paste("bound", format(case$bound, digits = 17)))
  }
})

test_that("a candidate is the top bit-length bits of whole outputs", {
  words <- words_of_new_handle(40)
  # Bound 2: two top bits per output; 2 and 3 (top bit set) are rejected.
  first_clear <- which(words < 2^31)[1]
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_randbelow", h, 2), floor(words[first_clear] / 2^30))
  expect_identical(ffi("ffi_mt_uint32", h), words[first_clear + 1], label = "the word after the accepted one")

  # Bound 2^32 - 1: a full output per candidate.
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_randbelow", h, 2^32 - 1), words[1])
  expect_identical(ffi("ffi_mt_uint32", h), words[2])

  # Bound 2^32: the first output is the low word, the second gives only its top bit.
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_randbelow", h, 2^32), words[1])
  expect_identical(ffi("ffi_mt_uint32", h), words[3])
})

test_that("bounds of 1 draw nothing and fractional bounds are cut down", {
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_randbelow", h, 1), 0)
  expect_identical(ffi("ffi_mt_randbelow", h, 1.5), 0)
  expect_identical(ffi("ffi_mt_randbelow", h, 10.7), 6)
  expect_identical(ffi("ffi_mt_randbelow", h, 10L), 6)
})

test_that("bounds outside [1, 2^53] are refused before drawing", {
  h <- mt_handle()
  for (n in list(0.5, 0, -1, 2^53 + 2, NaN, NA, Inf, -Inf)) {
    expect_error(ffi("ffi_mt_randbelow", h, n), "`n` out of fast 53-bit range.", fixed = TRUE,
                 label = format(n))
  }
  expect_identical(ffi("ffi_mt_randbelow", h, 10), 6)
})

test_that("a permutation is a Fisher-Yates pass with draws below each position", {
  expect_identical(ffi("ffi_mt_shuffle_perm", mt_handle(), 10L), c(8L, 9L, 2L, 6L, 4L, 5L, 3L, 1L, 10L, 7L))

  # Long enough to cross a chunk of the native loop; the swap partners come
  # from an identically seeded handle drawing below each position in turn.
  n <- 70000L
  oracle <- mt_handle()
  expected <- seq_len(n)
  for (i in n:2) {
    j <- ffi("ffi_mt_randbelow", oracle, i) + 1
    expected[c(i, j)] <- expected[c(j, i)]
  }
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_shuffle_perm", h, n), expected)
  expect_identical(ffi("ffi_mt_uint32", h), ffi("ffi_mt_uint32", oracle))
})

test_that("permutations of length 0 and 1 draw nothing; bad lengths are refused", {
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_shuffle_perm", h, 0L), integer())
  expect_identical(ffi("ffi_mt_shuffle_perm", h, 1L), 1L)
  for (len in list(-1L, NA, NA_integer_)) {
    expect_error(ffi("ffi_mt_shuffle_perm", h, len), "`len` must be non-negative.", fixed = TRUE)
  }
  expect_identical(ffi("ffi_mt_randbelow", h, 10), 6)
})

test_that("masked integers on a new handle give the known stream", {
  cases <- list(
    list(low = 0L, high = 10L, size = 5L, expected = c(2L, 5L, 4L, 2L, 5L)),
    list(low = -3L, high = 3L, size = 6L, expected = c(2L, 1L, -1L, 2L, 1L, -1L))
  )
  for (case in cases) {
    expect_identical(ffi("ffi_mt_np_randint", mt_handle(), case$low, case$high, case$size), case$expected,
                     label = sprintf("[%d, %d)", case$low, case$high))
  }
})

test_that("masked integers keep the low bits and reject values above the range", {
  words <- words_of_new_handle(3000)
  cases <- list(
    list(low = 100L, high = 1100L, mask = 1023),
    list(low = -2147483647L, high = 2147483647L, mask = 2^32 - 1)
  )
  for (case in cases) {
    range <- as.numeric(case$high) - case$low - 1
    candidates <- words %% (case$mask + 1)
    accepted <- candidates[candidates <= range]
    expected <- as.integer(case$low + accepted[1:1000])
    h <- mt_handle()
    got <- ffi("ffi_mt_np_randint", h, case$low, case$high, 1000L)
    expect_identical(got, expected, label = sprintf("[%d, %d)", case$low, case$high))
    used <- which(candidates <= range)[1000]
    expect_identical(ffi("ffi_mt_uint32", h), words[used + 1])
  }
})

test_that("masked integers: one-value ranges and empty sizes draw nothing", {
  h <- mt_handle()
  expect_identical(ffi("ffi_mt_np_randint", h, 5L, 6L, 4L), rep(5L, 4))
  expect_identical(ffi("ffi_mt_np_randint", h, 0L, 10L, 0L), integer())
  expect_identical(ffi("ffi_mt_np_randint", h, 2147483646L, 2147483647L, 2L), rep(2147483646L, 2))
  expect_identical(ffi("ffi_mt_np_randint", h, 0L, 10L, 5L), c(2L, 5L, 4L, 2L, 5L))
})

test_that("masked integers refuse an empty range and leave a negative size to R", {
  h <- mt_handle()
  expect_error(ffi("ffi_mt_np_randint", h, 5L, 5L, 3L), "high <= low in randint", fixed = TRUE)
  expect_error(ffi("ffi_mt_np_randint", h, 6L, 5L, 3L), "high <= low in randint", fixed = TRUE)
  # The range is checked before the size.
  expect_error(ffi("ffi_mt_np_randint", h, 5L, 5L, -1L), "high <= low in randint", fixed = TRUE)
  expect_error(ffi("ffi_mt_np_randint", h, 0L, 10L, -1L), "negative length")
  expect_identical(ffi("ffi_mt_np_randint", h, 0L, 10L, 1L), 2L)
})

test_that("handle errors come before argument errors", {
  h <- mt_handle()
  calls <- list(
    list("ffi_mt_randbelow", NaN),
    list("ffi_mt_shuffle_perm", -1L),
    list("ffi_mt_np_randint", 5L, 5L, -1L)
  )
  for (call in calls) {
    expect_error(do.call(ffi, c(call[1], list(1), call[-1])),
                 "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE, label = call[[1]])
    expect_error(do.call(ffi, c(call[1], list(cleared(h)), call[-1])),
                 "`vemo_mt` pointer has been finalized.", fixed = TRUE, label = call[[1]])
  }
})

test_that("the R API draws as the routines do", {
  g <- mt19937()
  expect_identical(c(mt_randbelow(g, 10), mt_randbelow(g, 10), mt_randbelow(g, 1)), c(6, 6, 0))
  expect_identical(mt_randbelow(mt19937(), 2^53), 6939962107496397)

  perm <- c(8L, 9L, 2L, 6L, 4L, 5L, 3L, 1L, 10L, 7L)
  expect_identical(mt_permutation(mt19937(), 10), perm)
  expect_identical(mt_permutation(mt19937(), 0), integer())
  inputs <- list(
    named = setNames(1:10 / 2, letters[1:10]),
    list = as.list(letters[1:10]),
    factor = factor(LETTERS[1:10])
  )
  for (name in names(inputs)) {
    x <- inputs[[name]]
    expect_identical(mt_shuffle(mt19937(), x), x[perm], label = name)
  }
  g <- mt19937()
  expect_identical(mt_shuffle(g, character()), character())
  expect_identical(mt_shuffle(g, "a"), "a")
  expect_identical(mt_randbelow(g, 10), 6)

  expect_identical(mt_randint(mt19937(), 0, 10, 5), c(2L, 5L, 4L, 2L, 5L))
  expect_identical(mt_randint(mt19937(), -3L, 3L, size = 6), c(2L, 1L, -1L, 2L, 1L, -1L))
  expect_identical(mt_randint(mt19937(), 0, 10), 2L)
  expect_identical(mt_randint(mt19937(), 7, 8, 0), integer())
})

test_that("the R API refuses arguments that the routines would coerce", {
  g <- mt19937()
  cases <- list(
    list(function() mt_randbelow(g, 0), "`n` must be a single whole number from 1 to 9007199254740992, not 0."),
    list(function() mt_randbelow(g, 10.5), "`n` must be a single whole number from 1 to 9007199254740992, not 10.5."),
    list(function() mt_randbelow(g, 2^53 + 2), "`n` must be a single whole number from 1"),
    list(function() mt_randbelow(g, NA), "not NA."),
    list(function() mt_randbelow(g, NaN), "not NaN."),
    list(function() mt_randbelow(g, c(2, 3)), "not a double vector of length 2."),
    list(function() mt_permutation(g, -1), "`n` must be a single whole number from 0"),
    list(function() mt_permutation(g, NA_integer_), "`n` must be a single whole number from 0"),
    list(function() mt_shuffle(g, mean), "`x` must be a vector or list, not a function."),
    list(function() mt_shuffle(g, new.env()), "`x` must be a vector or list"),
    list(function() mt_randint(g, 0, 10, -1), "`size` must be a single whole number from 0"),
    list(function() mt_randint(g, 0, 10, NA), "`size` must be a single whole number from 0"),
    list(function() mt_randint(g, NA, 10), "`low` must be a single whole number from -9007199254740992 to 9007199254740991, not NA."),
    list(function() mt_randint(g, -2^53 - 2, 10), "`low` must be a single whole number from -9007199254740992"),
    list(function() mt_randint(g, 0, 2^53 + 2), "`high` must be a single whole number from -9007199254740991 to 9007199254740992"),
    list(function() mt_randint(g, 0.5, 10), "`low` must be a single whole number"),
    list(function() mt_randint(g, 5, 5), "`high` must be greater than `low` (5), not 5."),
    list(function() mt_randint(g, 5, -1), "`high` must be greater than `low` (5), not -1."),
    list(function() mt_randint(list(), 0, 10), "`g` must be a generator created by `mt19937()`")
  )
  for (case in cases) {
    expect_error(case[[1]](), case[[2]], fixed = TRUE, class = "vemo_error_argument")
  }
  expect_identical(mt_randbelow(g, 10), 6)
})
