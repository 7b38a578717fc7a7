# MT19937 jumps of 2^128 outputs through the R API. Jumps of small distances,
# checked against drawing that many words, are in the core tests.

# A generator at a given index of a block of arbitrary words.
mt_at <- function(index) {
  g <- mt19937(5)
  state <- mt_get_state(g)
  state$words <- (seq_len(624) * 2654435761 + index) %% 2^32
  state$index <- as.integer(index)
  mt_set_state(g, state)
}

test_that("two jumps equal one double jump, from every kind of position", {
  for (index in c(0L, 1L, 227L, 623L, 624L)) {
    twice <- mt_jump(mt_jump(mt_at(index)))
    once <- mt_jump(mt_at(index), 2)
    expect_identical(mt_get_state(twice), mt_get_state(once), label = index)
    # 2^128 = 256 (mod 624): the index moves by that much, wrapping into 1..624.
    expect_identical(mt_get_state(mt_jump(mt_at(index)))$index,
                     as.integer((index + 256 - 1) %% 624 + 1), label = index)
  }
})

test_that("a jump discards the cached normal and changes the stream", {
  g <- mt19937(1)
  mt_gauss(g)
  expect_true(mt_get_state(g)$has_cached_normal)
  expect_invisible(same <- mt_jump(g))
  expect_identical(same, g)
  state <- mt_get_state(g)
  expect_false(state$has_cached_normal)
  expect_identical(state$cached_normal, 0)
  expect_false(identical(mt_random(g, 3), mt_random(mt19937(1), 3)))

  h <- mt19937(1)
  expect_identical(mt_get_state(mt_jump(h, 0)), mt_get_state(mt19937(1)))
})

test_that("mt_jump() and its routine refuse bad counts, leaving the generator as it was", {
  g <- mt19937(3)
  before <- mt_get_state(g)
  for (jumps in list(-1, 1.5, NA, NaN, "1", c(1, 2), NULL, 2^31, TRUE)) {
    expect_error(mt_jump(g, jumps), "`jumps` must be a single whole number from 0 to 2147483647",
                 fixed = TRUE, class = "vemo_error_argument")
  }
  for (jumps in list(-1, 1.5, NA_real_, NA_integer_, "1", c(1, 2), NULL, 2^31, TRUE)) {
    expect_error(ffi("ffi_mt_jump", generator_handle(g), jumps),
                 "`jumps` must be a whole number from 0 to 2147483647.", fixed = TRUE)
  }
  expect_error(ffi("ffi_mt_jump", 1, 1), "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE)
  expect_identical(mt_get_state(g), before)
})
