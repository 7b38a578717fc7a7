# PCG64 seeds of any size, spawn keys, spawning, advance and jump.

# A stream seeded through the routine with explicit words: the reference for
# what the R API makes of a seed.
words_stream <- function(entropy, key = double(), n = 3L) {
  h <- pcg_handle()
  ffi("ffi_pcg64_seed_words", h, entropy, key)
  ffi("ffi_pcg64_random", h, n)
}

test_that("each seed form gives its 32-bit words, least significant first", {
  cases <- list(
    list(seed = 0, words = 0),
    list(seed = 42L, words = 42),
    list(seed = 4294967295, words = 4294967295),
    list(seed = 2^32, words = c(0, 1)),
    list(seed = 2^40, words = c(0, 256)),
    list(seed = 2^64 - 2048, words = c(4294965248, 4294967295)),
    list(seed = c(7, 2^33, 0), words = c(7, 0, 2, 0)),
    list(seed = -1, words = 4294967295),
    list(seed = -2^32 - 1, words = 4294967295),
    list(seed = -2^63, words = 0),
    list(seed = "0", words = 0),
    list(seed = "0x0000000000000005", words = 5),
    list(seed = "0XfFfFfFfF", words = 4294967295),
    list(seed = "18446744073709551616", words = c(0, 0, 1)),
    list(seed = "123456789012345678901234567890",
         words = c(1312754386, 3279151342, 2397638646, 1)),
    list(seed = "0x18EE90FF6C373E0EE4E3F0AD2", words = c(1312754386, 3279151342, 2397638646, 1)),
    list(seed = c("1", "0x100000000"), words = c(1, 0, 1))
  )
  for (case in cases) {
    label <- paste(format(case$seed, digits = 17), collapse = ", ")
    g <- pcg64(case$seed)
    expect_identical(pcg64_random(g, 3), words_stream(case$words), label = label)
    expect_identical(seed_material(g)$entropy, case$words, label = label)
  }
})

test_that("seeds from -2^63 to below 2^32 keep their old streams", {
  for (seed in list(-2^63, -2^40, -1, 0, 42L, 4294967295)) {
    h <- pcg_handle()
    ffi("ffi_pcg64_seed", h, seed)
    expect_identical(pcg64_random(pcg64(seed), 3), ffi("ffi_pcg64_random", h, 3L),
                     label = format(seed, digits = 17))
  }
})

test_that("a spawn key is hashed after the entropy, padded to four words", {
  expect_identical(pcg64_random(pcg64(42, spawn_key = 0), 3), words_stream(42, 0))
  expect_identical(pcg64_random(pcg64(1:5, spawn_key = c("0x100000000", "3")), 3),
                   words_stream(as.double(1:5), c(0, 1, 3)))
  # A key is not more entropy.
  expect_false(identical(pcg64_random(pcg64(42, 0), 3), pcg64_random(pcg64(c(42, 0)), 3)))
})

test_that("format() shows the whole seed, eliding only the middle of a long one", {
  expect_identical(format(pcg64()), "<PCG64 generator, seed words 42: live>")
  expect_identical(format(pcg64(2^40, spawn_key = c(3, 4))),
                   "<PCG64 generator, seed words 0 256, spawn key 3 4: live>")
  expect_identical(format(pcg64(1:16)),
                   sprintf("<PCG64 generator, seed words %s: live>", paste(1:16, collapse = " ")))
  expect_identical(format(pcg64(1:17, spawn_key = 0:99)), paste0(
    "<PCG64 generator, seed words 1 2 3 4 5 6 7 8 ... [17 words in all; ",
    "pcg64_get_state(g)$seed_words has them] ... 10 11 12 13 14 15 16 17, spawn key ",
    "0 1 2 3 4 5 6 7 ... [100 words in all; pcg64_get_state(g)$spawn_key has them] ... ",
    "92 93 94 95 96 97 98 99: live>"))
  # The printed words are a seed giving the same stream.
  expect_identical(pcg64_get_state(pcg64(c(2^40, 5)))$seed_words, c(0, 256, 5))
  expect_identical(pcg64_random(pcg64(c(0, 256, 5)), 2), pcg64_random(pcg64(c(2^40, 5)), 2))
  expect_output(print(pcg64(7)), "<PCG64 generator, seed words 7: live>", fixed = TRUE)
})

test_that("pcg64_spawn() seeds each child with the key and a running count, drawing nothing", {
  g <- pcg64(c(1, 2, 3), spawn_key = 9)
  kids <- pcg64_spawn(g, 3)
  expect_length(kids, 3L)
  for (i in 1:3) {
    expect_s3_class(kids[[i]], "vemo_pcg64")
    expect_identical(pcg64_random(kids[[i]], 3), words_stream(c(1, 2, 3), c(9, i - 1)))
  }
  more <- pcg64_spawn(g, 2)
  expect_identical(pcg64_random(more[[2]], 3), words_stream(c(1, 2, 3), c(9, 4)))
  expect_identical(pcg64_spawn(g, 0), list())
  expect_identical(pcg64_random(g, 3), words_stream(c(1, 2, 3), 9))

  # Grandchildren extend the child's key; reseeding forgets the children.
  grandchild <- pcg64_spawn(kids[[2]], 1)[[1]]
  expect_identical(pcg64_random(grandchild, 3), words_stream(c(1, 2, 3), c(9, 1, 0)))
  pcg64_seed(g, 5)
  expect_identical(pcg64_random(pcg64_spawn(g, 1)[[1]], 3), words_stream(5, 0))
  expect_identical(format(kids[[3]]), "<PCG64 generator, seed words 1 2 3, spawn key 9 2: live>")
})

test_that("pcg64_advance() equals drawing that many outputs, in every form of delta", {
  draws <- pcg64_random(pcg64(), 40)
  cases <- list(list(0, 0), list(1, 1), list(2L, 2), list(5, 5), list(31, 31), list("17", 17),
                list("0x1F", 31))
  for (case in cases) {
    g <- pcg64()
    expect_invisible(same <- pcg64_advance(g, case[[1]]))
    expect_identical(same, g)
    expect_identical(pcg64_random(g, 3), draws[case[[2]] + 1:3], label = format(case[[1]]))
  }
  # Back again, within a stream and by a string.
  g <- pcg64()
  pcg64_random(g, 30)
  pcg64_advance(g, -10)
  expect_identical(pcg64_random(g, 3), draws[21:23])
  pcg64_advance(g, "-0x14")
  expect_identical(pcg64_random(g, 3), draws[4:6])
})

test_that("advances compose modulo 2^128", {
  state_after <- function(...) {
    g <- pcg64(8)
    for (d in list(...)) pcg64_advance(g, d)
    pcg64_random(g, 2)
  }
  expect_identical(state_after("0xFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0", 32), state_after(16))
  expect_identical(state_after(2^100), state_after("0x10000000000000000000000000"))
  expect_identical(state_after(-2^70, 2^70), state_after(0))
  expect_identical(state_after(2^130 + 2^80), state_after(2^80))  # a whole double of any size
  expect_identical(state_after(-2^200), state_after(0))
  expect_identical(state_after("0x1000000000000000000000000000000005"), state_after(5))
  expect_identical(state_after(2^64, 1), state_after("18446744073709551617"))
})

test_that("pcg64_jump() advances by the golden-ratio constant", {
  jumped <- pcg64()
  expect_invisible(pcg64_jump(jumped))
  advanced <- pcg64_advance(pcg64(), "0x9E3779B97F4A7C15F39CC0605CEDC835")
  expect_identical(pcg64_random(jumped, 3), pcg64_random(advanced, 3))

  expect_identical(pcg64_random(pcg64_jump(pcg64(), 3), 3),
                   pcg64_random(pcg64_advance(pcg64(), "0xdaa66d2c7ddf7441dad6412116c9589f"), 3))
  expect_identical(pcg64_random(pcg64_jump(pcg64_jump(pcg64(), 2), -2), 3), pcg64_random(pcg64(), 3))
})

test_that("advance and jump drop a pending half-word", {
  fresh <- pcg64()
  pcg64_random(fresh, 1)
  for (move in list(function(g) pcg64_advance(g, 0), function(g) pcg64_jump(g, 0))) {
    g <- pcg64()
    pcg64_integers(g, 0, 10, 1)  # leaves the high half pending
    move(g)
    expect_identical(pcg64_integers(g, 0, 10, 3), pcg64_integers(pcg64_advance(pcg64(), 1), 0, 10, 3))
  }
})

test_that("pcg64_entropy() gives 128 fresh bits as a usable seed", {
  a <- pcg64_entropy()
  expect_match(a, "^0x[0-9a-f]{32}$")
  expect_false(identical(a, pcg64_entropy()))
  expect_identical(pcg64_random(pcg64(a), 2), pcg64_random(pcg64(a), 2))
})

test_that("the new PCG64 functions refuse bad arguments, leaving the generator as it was", {
  g <- pcg64()
  expect_refused <- function(expr, pattern) {
    expect_error(expr, pattern, fixed = TRUE, class = "vemo_error_argument")
  }
  bad_seeds <- list(NA, NA_integer_, NaN, Inf, 1.5, 2^64, -2^64, c(1, -1), c(1, NA), "",
                    "-5", "0x", "1e5", " 1", "12a", NA_character_, character(), double(), NULL,
                    TRUE, list(1), factor("1"), 2 + 0i, structure(5, class = "Date"),
                    structure("5", class = "glue"))
  for (seed in bad_seeds) {
    expect_refused(pcg64_seed(g, seed), "`seed` must")
    expect_refused(pcg64(seed), "`seed` must")
  }
  for (key in list(NA, 1.5, "x", TRUE, list(), c(1, -1))) {
    expect_refused(pcg64_seed(g, 1, spawn_key = key), "`spawn_key` must")
  }
  for (delta in list(NA, NaN, 1.5, Inf, "abc", "-", "--1", "0x-1", c(1, 2), NULL, TRUE, character(),
                     as.difftime(5, units = "secs"))) {
    expect_refused(pcg64_advance(g, delta), "`delta` must be a whole number, or a decimal or `0x` string")
    expect_refused(pcg64_jump(g, delta), "`jumps` must be a whole number, or a decimal or `0x` string")
  }
  for (n in list(-1, NA, 1.5, "2", c(1, 2))) expect_refused(pcg64_spawn(g, n), "`n` must")
  expect_refused(pcg64_spawn(mt19937(), 1), "`g` must be a generator created by `pcg64()`")
  expect_refused(pcg64_advance(list(), 1), "`g` must be a generator created by `pcg64()`")
  expect_refused(pcg64_seed(g), "`seed` is missing, with no default.")
  expect_refused(pcg64_seed(g, seq(1, 2^31)), "`seed` must")
  expect_refused(pcg64_seed(g, 1, seq(1, 2^31)), "`spawn_key` must")
  expect_refused(pcg64_advance(g, seq(1, 2^31)), "`delta` must")
  expect_refused(pcg64_advance(g), "`delta` is missing, with no default.")
  expect_refused(pcg64_spawn(g), "`n` is missing, with no default.")
  expect_identical(pcg64_random(g, 3), words_stream(42))
  expect_identical(pcg64_random(pcg64_spawn(g, 1)[[1]], 3), words_stream(42, 0))
})

test_that("the new PCG64 routines validate their arguments themselves", {
  h <- pcg_handle()
  for (entropy in list(double(), -1, 2^32, 1.5, NA_real_, "1", 1L, NULL, seq(1, 2^31))) {
    expect_error(ffi("ffi_pcg64_seed_words", h, entropy, double()),
                 "`entropy` must be a double vector of 1 to 2147483647 32-bit words.", fixed = TRUE)
  }
  expect_error(ffi("ffi_pcg64_seed_words", h, 1, NA_real_),
               "`spawn_key` must be a double vector of at most 2147483647 32-bit words.", fixed = TRUE)
  for (delta in list(c(1, 2, 3), c(1, 2, 3, 2^32), NA_real_, NA_integer_, Inf, 0.5, "1", NULL,
                     seq(1, 2^31))) {
    expect_error(ffi("ffi_pcg64_advance", h, delta),
                 "`delta` must be a whole number or a double vector of four 32-bit words.", fixed = TRUE)
    expect_error(ffi("ffi_pcg64_jump", h, delta),
                 "`jumps` must be a whole number or a double vector of four 32-bit words.", fixed = TRUE)
  }
  expect_error(ffi("ffi_pcg64_advance", 1, 1), "Expected PCG64 external pointer.", fixed = TRUE)
  expect_error(ffi("ffi_pcg64_jump", cleared(pcg_handle()), NA), "PCG64 state pointer is NULL.",
               fixed = TRUE)
  expect_identical(ffi("ffi_pcg64_random", h, 3L), words_stream(42))
})
