set_state <- function(h, state) {
  ffi("ffi_mt_setstate", h, state[[1]], state[[2]], state[[3]], state[[4]])
}

# A mixed draw: every kind of output that moves the words or the cache.
draw_all <- function(h, k) {
  list(ffi("ffi_mt_random", h, k), ffi("ffi_mt_uint32", h), ffi("ffi_mt_gauss", h, 0, 1),
       ffi("ffi_mt_np_randn", h, 3L, 0, 1))
}

test_that("a new handle exports the default key's state", {
  state <- ffi("ffi_mt_getstate", mt_handle())
  expect_null(names(state))
  expect_identical(lengths(state), c(624L, 1L, 1L, 1L))
  expect_identical(state[[1]][1], 2147483648)
  expect_identical(state[2:4], list(624L, FALSE, 0))
  expect_true(is.double(state[[1]]) && all(state[[1]] >= 0 & state[[1]] <= 4294967295 &
                                            state[[1]] == trunc(state[[1]])))
})

test_that("restoring a saved state replays the stream, cache included", {
  for (k in c(1L, 311L, 700L)) {
    h <- mt_handle(7)
    ffi("ffi_mt_random", h, 50L)  # save from the middle of a block
    saved <- ffi("ffi_mt_getstate", h)
    first <- draw_all(h, k)
    expect_null(set_state(h, saved))
    expect_identical(draw_all(h, k), first, label = paste(k, "doubles"))
  }

  h <- mt_handle()
  ffi("ffi_mt_gauss", h, 0, 1)
  pending <- ffi("ffi_mt_getstate", h)
  expect_true(pending[[3]])
  next_normal <- ffi("ffi_mt_gauss", h, 0, 1)
  expect_identical(pending[[4]], next_normal)  # the cached deviate itself
  set_state(h, pending)
  expect_identical(ffi("ffi_mt_np_randn", h, 1L, 0, 1), next_normal)
})

test_that("a state saved from one handle continues in another", {
  source <- mt_handle(c(1, 2, 3))
  ffi("ffi_mt_random", source, 400L)
  ffi("ffi_mt_np_randn", source, 1L, 0, 1)
  target <- mt_handle()
  set_state(target, ffi("ffi_mt_getstate", source))
  expect_identical(ffi("ffi_mt_getstate", target), ffi("ffi_mt_getstate", source))
  expect_identical(draw_all(target, 700L), draw_all(source, 700L))
})

test_that("state words go through the word conversion; the other fields are coerced", {
  words <- ffi("ffi_mt_getstate", mt_handle())[[1]]
  cases <- data.frame(
    input = c(-1, 2^32 + 5, 2.9, 2^63 + 2^32 + 2048, 2^64 - 2048, 2^64, -2^63 - 2048, NaN, Inf),
    word = c(2^32 - 1, 5, 2, 2048, 2^32 - 2048, 0, 0, 0, 0)
  )
  h <- mt_handle()
  set_state(h, list(replace(words, seq_len(nrow(cases)), cases$input), 624L, FALSE, 0))
  expect_identical(ffi("ffi_mt_getstate", h)[[1]][seq_len(nrow(cases))], cases$word)

  flags <- list(list(NA, TRUE), list(2L, TRUE), list(0, FALSE), list("TRUE", TRUE))
  for (flag in flags) {
    set_state(h, list(words, 624L, flag[[1]], 0.25))
    expect_identical(ffi("ffi_mt_getstate", h)[3:4], list(flag[[2]], 0.25), label = deparse(flag[[1]]))
  }
  set_state(h, list(words, 3.9, TRUE, 1L))
  expect_identical(ffi("ffi_mt_getstate", h)[2:4], list(3L, TRUE, 1))
})

test_that("a position of 624 or more regenerates first, like a fresh seeding", {
  fresh <- mt_handle(42)
  state <- ffi("ffi_mt_getstate", fresh)
  expected <- ffi("ffi_mt_random", fresh, 700L)
  for (index in c(624L, 625L, 100000L)) {
    h <- mt_handle()
    set_state(h, list(state[[1]], index, FALSE, 0))
    expect_identical(ffi("ffi_mt_getstate", h)[[2]], index)
    expect_identical(ffi("ffi_mt_random", h, 700L), expected, label = index)
  }
})

test_that("bad state vectors and positions are refused with the record unchanged", {
  h <- mt_handle(5)
  ffi("ffi_mt_random", h, 3L)
  before <- ffi("ffi_mt_getstate", h)
  other <- ffi("ffi_mt_getstate", mt_handle(6))[[1]]
  vector_message <- "`state_vec` must be a double vector of length 624."
  index_message <- "`index` must be non-negative."
  degenerate_message <- "`state_vec` must not be degenerate"
  cases <- list(
    list(other[-1], 0L, vector_message),
    list(c(other, 1), 0L, vector_message),
    list(as.integer(other %% 2^31), 0L, vector_message),
    list(as.list(other), 0L, vector_message),
    list(NULL, 0L, vector_message),
    list(other, -1L, index_message),
    list(other, NA, index_message),
    list(other, NA_integer_, index_message),
    list(other, -2^31, index_message),
    list(other, 2^31, index_message),  # not an integer: coerced to NA
    list(other, "x", index_message),
    # Degenerate states would return 0 forever (and hang the polar method);
    # the low 31 bits of the first word do not count.
    list(rep(0, 624), 0L, degenerate_message),
    list(c(2^31 - 1, rep(0, 623)), 624L, degenerate_message),
    list(c(-2^32, 2^32, rep(0, 622)), 624L, degenerate_message)
  )
  for (case in cases) {
    expect_error(suppressWarnings(
      ffi("ffi_mt_setstate", h, case[[1]], case[[2]], TRUE, 1.5)
    ), case[[3]], fixed = TRUE, label = deparse(case[[2]]))
    expect_identical(ffi("ffi_mt_getstate", h), before)
  }
})

test_that("state routines check the handle before their arguments", {
  bad <- list(NULL, 1, cleared(mt_handle()))
  messages <- c(rep("`ptr` must be a `vemo_mt` external pointer.", 2),
                "`vemo_mt` pointer has been finalized.")
  for (i in seq_along(bad)) {
    expect_error(ffi("ffi_mt_getstate", bad[[i]]), messages[[i]], fixed = TRUE)
    expect_error(ffi("ffi_mt_setstate", bad[[i]], 1:3, -1L, NA, NA), messages[[i]], fixed = TRUE)
  }
})

test_that("mt_get_state() gives a named, classed state that survives saveRDS()", {
  g <- mt19937(42)
  mt_random(g, 10)
  mt_gauss(g)
  state <- mt_get_state(g)
  expect_s3_class(state, "vemo_mt_state")
  expect_named(state, c("words", "index", "has_cached_normal", "cached_normal"))
  expect_identical(unclass(state), setNames(ffi("ffi_mt_getstate", g$handle), names(state)))
  expect_identical(state$index, 24L)  # 10 doubles and one pair of normals
  expect_match(format(state), "<MT19937 state: position 24 of 624, normal .* pending>")
  expect_output(print(mt_get_state(mt19937())),
                "<MT19937 state: position 624 of 624, no normal pending>", fixed = TRUE)

  path <- tempfile(fileext = ".rds")
  on.exit(unlink(path))
  saveRDS(state, path)
  expected <- list(mt_gauss(g), mt_random(g, 700))
  other <- mt19937()
  expect_invisible(result <- mt_set_state(other, readRDS(path)))
  expect_identical(result, other)
  expect_identical(list(mt_gauss(other), mt_random(other, 700)), expected)
})

test_that("mt_set_state() checks the state's shape with clear messages", {
  g <- mt19937(1)
  good <- mt_get_state(g)
  change <- function(field, value) {
    state <- good
    state[field] <- list(value)
    state
  }
  not_state <- "`state` must be a state from `mt_get_state()`"
  fields <- "`state` must have exactly the fields `words`, `index`, `has_cached_normal`, `cached_normal`."
  cases <- list(
    list(unclass(good), not_state),
    list(ffi("ffi_mt_getstate", g$handle), not_state),
    list(NULL, not_state),
    list(structure(unclass(good)[-2], class = "vemo_mt_state"), fields),
    list(structure(c(unclass(good), extra = 1), class = "vemo_mt_state"), fields),
    list(structure(setNames(unclass(good), c("w", names(good)[-1])), class = "vemo_mt_state"), fields),
    list(change("words", good$words[-1]), "`state$words` must be a numeric vector of length 624"),
    list(change("words", as.character(good$words)), "`state$words` must be a numeric vector"),
    list(change("words", replace(good$words, 3, -1)), "element 3 is -1"),
    list(change("words", replace(good$words, 5, 2^32)), "element 5 is 4294967296"),
    list(change("words", replace(good$words, 1, NA)), "element 1 is NA"),
    list(change("words", replace(good$words, 2, 0.5)), "element 2 is 0.5"),
    list(change("index", -1L), "`state$index` must be a single whole number from 0 to 624"),
    list(change("index", 625L), "`state$index` must be a single whole number from 0 to 624"),
    list(change("index", NA_integer_), "`state$index` must be a single whole number"),
    list(change("index", 1.5), "`state$index` must be a single whole number"),
    list(change("has_cached_normal", NA), "`state$has_cached_normal` must be `TRUE` or `FALSE`"),
    list(change("has_cached_normal", 1), "`state$has_cached_normal` must be `TRUE` or `FALSE`"),
    list(change("cached_normal", NaN), "`state$cached_normal` must be a single finite number"),
    list(change("cached_normal", c(1, 2)), "`state$cached_normal` must be a single finite number")
  )
  before <- ffi("ffi_mt_getstate", g$handle)
  for (case in cases) {
    expect_error(mt_set_state(g, case[[1]]), case[[2]], fixed = TRUE,
                 class = "vemo_error_argument")
  }
  expect_error(mt_set_state(list(), NULL), "`g` must be a generator created by `mt19937()`",
               fixed = TRUE)
  expect_identical(ffi("ffi_mt_getstate", g$handle), before)
})

test_that("a state that differs from a degenerate one by one bit is accepted", {
  h <- mt_handle()
  for (words in list(c(2^31, rep(0, 623)), c(0, rep(0, 622), 1))) {
    expect_null(ffi("ffi_mt_setstate", h, words, 624L, FALSE, 0))
    expect_identical(ffi("ffi_mt_getstate", h)[[1]], words)
  }
  g <- mt19937()
  state <- mt_get_state(g)
  state$words[] <- 0
  expect_error(mt_set_state(g, state), "must not be degenerate", fixed = TRUE)
  expect_identical(mt_random(g), 0.8444218515250481)
})

test_that("a malformed state prints what is wrong with it", {
  good <- mt_get_state(mt19937())
  change <- function(field, value) `[[<-`(good, field, value)
  cases <- list(
    list(change("index", "a"), "`state$index` must be a single whole number from 0 to 624"),
    list(change("index", NULL), "`state` must have exactly the fields"),
    list(change("has_cached_normal", NA), "`state$has_cached_normal` must be `TRUE` or `FALSE`"),
    list(change("words", good$words[1:3]), "`state$words` must be a numeric vector of length 624")
  )
  for (case in cases) {
    expect_output(print(case[[1]]), paste0("<MT19937 state, not valid: ", case[[2]]), fixed = TRUE)
  }
})
