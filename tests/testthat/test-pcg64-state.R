# PCG64 state export and import: the state object, round trips that continue
# the stream bit for bit (pending half-word included), and refused imports
# that leave the generator exactly as it was.

# Draws that use every part of the record: the 128-bit state, the increment,
# and the half-word a call of pcg64_integers() can leave pending.
continue_stream <- function(g) {
  list(pcg64_integers(g, 0, 10, 3), pcg64_random(g, 2), pcg64_integers(g, -5, 5, 2),
       pcg64_integers(g, 0, 1610612736, 5))
}

test_that("a freshly seeded generator exports its known state", {
  s <- pcg64_get_state(pcg64(42))
  expect_s3_class(s, "vemo_pcg64_state")
  expect_identical(unclass(s)[1:4], list(state = "cea44f6798798f2aacbc7c9d68860ac8",
                                         increment = "fa505436c9a8416e66caf2e28d25abff",
                                         has_spare32 = FALSE, spare32 = 0))
  expect_identical(unclass(s)[5:7], list(seed_words = 42, spawn_key = double(), children = 0))
  expect_output(print(s), "<PCG64 state: state 0xcea44f6798798f2aacbc7c9d68860ac8, increment 0xfa505436c9a8416e66caf2e28d25abff, no half-word pending, seed words 42, 0 spawned>", fixed = TRUE)

  g <- pcg64(42)
  pcg64_integers(g, 0, 10, 1)  # the low half of the first output, 0xC621FBCD16D92688
  s <- pcg64_get_state(g)
  expect_identical(s[c("has_spare32", "spare32")], list(has_spare32 = TRUE, spare32 = 3324115917))
  expect_output(print(s), "half-word 3324115917 pending", fixed = TRUE)
  # The increment never changes; an import into another generator carries it.
  expect_identical(s$increment, "fa505436c9a8416e66caf2e28d25abff")
})

test_that("a restored state continues the stream bit for bit, wherever it was saved", {
  points <- list(
    fresh = function(g) NULL,
    half_word_pending = function(g) pcg64_integers(g, 0, 10, 1),
    half_word_used = function(g) pcg64_integers(g, 0, 10, 2),
    after_doubles_with_half_pending = function(g) {
      pcg64_integers(g, 0, 10, 3)
      pcg64_random(g, 5)
    },
    after_redraws = function(g) pcg64_integers(g, 0, 1610612736, 13),
    long_run = function(g) pcg64_random(g, 70000)
  )
  for (point in names(points)) {
    g <- pcg64(2026)
    points[[point]](g)
    saved <- pcg64_get_state(g)
    expected <- continue_stream(g)
    targets <- list(
      same = g,
      other = pcg64(1),
      from_file = pcg64()
    )
    path <- tempfile(fileext = ".rds")
    saveRDS(saved, path)
    restored <- list(same = saved, other = saved, from_file = readRDS(path))
    unlink(path)
    for (target in names(targets)) {
      pcg64_set_state(targets[[target]], restored[[target]])
      expect_identical(continue_stream(targets[[target]]), expected,
                       label = sprintf("%s, restored into %s", point, target))
    }
    # Upper-case digits are the same numbers, and so is the `0x` form print() shows.
    upper <- saved
    upper$state <- toupper(upper$state)
    upper$increment <- toupper(upper$increment)
    expect_identical(continue_stream(pcg64_set_state(pcg64(), upper)), expected, label = point)
    prefixed <- saved
    prefixed$state <- paste0("0x", prefixed$state)
    prefixed$increment <- paste0("0X", prefixed$increment)
    expect_identical(continue_stream(pcg64_set_state(pcg64(), prefixed)), expected, label = point)
  }
})

test_that("a refused import names the field and leaves the generator as it was", {
  good <- pcg64_get_state(pcg64(9))
  with <- function(field, value) {
    s <- good
    s[field] <- list(value)
    s
  }
  cases <- list(
    list(NULL, "`state` must be a state from `pcg64_get_state()`, not NULL."),
    list(unclass(good), "`state` must be a state from `pcg64_get_state()`, not a list."),
    list(mt_get_state(mt19937()), "`state` must be a state from `pcg64_get_state()`, not an object of class <vemo_mt_state>."),
    list(structure(good[-4], class = "vemo_pcg64_state"), "`state` must have exactly the fields"),
    list(structure(c(unclass(good), extra = 1), class = "vemo_pcg64_state"), "`state` must have exactly the fields"),
    list(structure(list(1, 2, 3, 4), class = "vemo_pcg64_state"), "`state` must have exactly the fields"),
    list(with("state", 1), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", NA_character_), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", substring(good$state, 2)), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", paste0(good$state, "0")), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", sub("^.", "g", good$state)), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", paste0(" ", substring(good$state, 2))), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("state", c(good$state, good$state)), "`state$state` must be a string of 32 hexadecimal digits"),
    list(with("increment", sub(".$", "e", good$increment)), "`state$increment` must be odd"),
    list(with("increment", sub(".$", "0", good$increment)), "`state$increment` must be odd"),
    list(with("increment", NULL), "`state$increment` must be a string of 32 hexadecimal digits"),
    list(with("increment", 3), "`state$increment` must be a string of 32 hexadecimal digits"),
    list(with("has_spare32", NA), "`state$has_spare32` must be `TRUE` or `FALSE`"),
    list(with("has_spare32", 1L), "`state$has_spare32` must be `TRUE` or `FALSE`"),
    list(with("has_spare32", "TRUE"), "`state$has_spare32` must be `TRUE` or `FALSE`"),
    list(with("has_spare32", c(TRUE, TRUE)), "`state$has_spare32` must be `TRUE` or `FALSE`"),
    list(with("spare32", -1), "`state$spare32` must be a single whole number from 0 to 4294967295"),
    list(with("spare32", 2^32), "`state$spare32` must be a single whole number from 0 to 4294967295"),
    list(with("spare32", 1.5), "`state$spare32` must be a single whole number from 0 to 4294967295"),
    list(structure(good[-5], class = "vemo_pcg64_state"), "`state` must have exactly the fields"),
    list(with("seed_words", double()), "`state$seed_words` must be at least one 32-bit word"),
    list(with("seed_words", c(1, -1)), "`state$seed_words` must hold whole numbers from 0 to 4294967295; element 2 is -1."),
    list(with("spawn_key", 2^32), "`state$spawn_key` must hold whole numbers from 0 to 4294967295; element 1 is 4294967296."),
    list(with("spawn_key", "1"), "`state$spawn_key` must be a numeric vector of whole numbers"),
    list(with("children", 2^32 + 1), "`state$children` must be a single whole number from 0 to 4294967296"),
    list(with("children", NA), "`state$children` must be a single whole number from 0 to 4294967296"),
    list(with("spare32", NA_real_), "`state$spare32` must be a single whole number from 0 to 4294967295"),
    list(with("spare32", "7"), "`state$spare32` must be a single whole number from 0 to 4294967295")
  )
  g <- pcg64(5)
  pcg64_integers(g, 0, 10, 1)
  before <- pcg64_get_state(g)
  twin <- pcg64_copy(g)
  for (case in cases) {
    expect_error(pcg64_set_state(g, case[[1]]), case[[2]], fixed = TRUE,
                 class = "vemo_error_argument", label = case[[2]])
    err <- tryCatch(pcg64_set_state(g, case[[1]]), error = identity)
    expect_identical(deparse(conditionCall(err)), "pcg64_set_state(g, case[[1]])")
    expect_identical(pcg64_get_state(g), before, label = case[[2]])
  }
  expect_identical(continue_stream(g), continue_stream(twin))

  # The reverse: a PCG64 state is no MT19937 state.
  m <- mt19937(1)
  expect_error(mt_set_state(m, before), "`state` must be a state from `mt_get_state()`",
               fixed = TRUE, class = "vemo_error_argument")
  expect_identical(mt_random(m, 2), mt_random(mt19937(1), 2))
})

test_that("the import routine checks every argument itself before writing", {
  words <- c(1, 2, 3, 4)
  odd <- c(0, 0, 0, 1)
  state_msg <- "`state` must be a double vector of four 32-bit words."
  inc_msg <- "`increment` must be a double vector of four 32-bit words."
  cases <- list(
    list(list(1:4, odd, FALSE, 0), state_msg),
    list(list(words[-1], odd, FALSE, 0), state_msg),
    list(list(c(words, 5), odd, FALSE, 0), state_msg),
    list(list(c(1, 2, 3, 2^32), odd, FALSE, 0), state_msg),
    list(list(c(-1, 2, 3, 4), odd, FALSE, 0), state_msg),
    list(list(c(1, 2.5, 3, 4), odd, FALSE, 0), state_msg),
    list(list(c(1, NaN, 3, 4), odd, FALSE, 0), state_msg),
    list(list(c(Inf, 1, 3, 4), odd, FALSE, 0), state_msg),
    list(list(words, "1", FALSE, 0), inc_msg),
    list(list(words, c(0, 0, 0, 2), FALSE, 0), "`increment` must be odd."),
    list(list(words, odd, NA, 0), "`has_spare32` must be TRUE or FALSE."),
    list(list(words, odd, 1L, 0), "`has_spare32` must be TRUE or FALSE."),
    list(list(words, odd, c(TRUE, FALSE), 0), "`has_spare32` must be TRUE or FALSE."),
    list(list(words, odd, TRUE, 1L), "`spare32` must be a double holding a 32-bit word."),
    list(list(words, odd, TRUE, 2^32), "`spare32` must be a double holding a 32-bit word."),
    list(list(words, odd, TRUE, c(1, 2)), "`spare32` must be a double holding a 32-bit word.")
  )
  h <- ffi("ffi_pcg64_new")
  before <- ffi("ffi_pcg64_getstate", h)
  for (case in cases) {
    expect_error(do.call(ffi, c(list("ffi_pcg64_setstate", h), case[[1]])), case[[2]], fixed = TRUE)
    expect_identical(ffi("ffi_pcg64_getstate", h), before, label = case[[2]])
  }
  # The largest words and a pending half-word go in and come out unchanged.
  top <- list(rep(4294967295, 4), rep(4294967295, 4), TRUE, 4294967295)
  do.call(ffi, c(list("ffi_pcg64_setstate", h), top))
  expect_identical(ffi("ffi_pcg64_getstate", h), top)
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 2147483647L, 1L),
                   as.integer(floor(4294967295 * 2147483647 / 2^32)))
})
