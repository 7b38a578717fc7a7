# First doubles after each seeding; the key stream 0x123.. is the published
# MT19937 reference, the byte seeds go through SHA-512.
seeded_stream <- function(routine, seed, n = 1L) {
  h <- mt_handle()
  expect_null(ffi(routine, h, seed))
  ffi("ffi_mt_random", h, n)
}

test_that("key seeding gives the known streams", {
  skip_on_valgrind()
  cases <- list(
    list(key = 42, expected = 0.6394267984578837),
    list(key = c(0, 1), expected = 0.11299430095636409),  # the words of 2^32
    list(key = double(), expected = 0.8444218515250481),  # the default key {0}
    list(key = 1:700, expected = c(0.33391811713206, 0.4611953719884133))
  )
  for (case in cases) {
    expect_identical(seeded_stream("ffi_mt_seed_words", case$key, length(case$expected)),
                     case$expected, label = deparse(head(case$key, 3)))
  }
  h <- mt_handle()
  ffi("ffi_mt_seed_words", h, c(0x123, 0x234, 0x345, 0x456))
  expect_identical(vapply(1:5, function(i) ffi("ffi_mt_uint32", h), 0),
                   c(1067595299, 955945823, 477289528, 4107218783, 4228976476))
})

test_that("an empty key is the default seed whatever its type; others are coerced", {
  default <- 0.8444218515250481
  for (key in list(NULL, character(), list(), raw())) {
    expect_identical(seeded_stream("ffi_mt_seed_words", key), default, label = deparse(key))
  }
  for (key in list(42L, "42", 42.9, list(42))) {
    expect_identical(seeded_stream("ffi_mt_seed_words", key), 0.6394267984578837,
                     label = deparse(key))
  }
})

test_that("byte seeding hashes the bytes and skips leading zero bytes", {
  skip_on_valgrind()
  cases <- list(
    list(bytes = charToRaw("abc"), expected = 0.7720246314157545),
    list(bytes = raw(), expected = 0.9602256525641875),
    list(bytes = as.raw(c(0, 0, 0, 0, 0)), expected = 0.7738443158939314)
  )
  for (case in cases) {
    expect_identical(seeded_stream("ffi_mt_seed_bytes", case$bytes), case$expected,
                     label = deparse(case$bytes))
  }
})

test_that("a long byte seed is its bytes and their digest as one key, whatever its length", {
  skip_if(!nzchar(Sys.which("sha512sum")), "no sha512sum")
  # Big-endian words of a byte string, least significant word first.
  words_of <- function(bytes) {
    bytes <- as.integer(bytes)
    bytes <- c(integer(-length(bytes) %% 4), bytes)
    quads <- matrix(bytes, nrow = 4)
    rev(quads[1, ] * 2^24 + quads[2, ] * 2^16 + quads[3, ] * 2^8 + quads[4, ])
  }
  digest_of <- function(bytes) {
    path <- tempfile()
    on.exit(unlink(path))
    writeBin(bytes, path)
    hex <- strsplit(system2("sha512sum", path, stdout = TRUE), " ")[[1]][[1]]
    as.raw(strtoi(substring(hex, seq(1, 127, 2), seq(2, 128, 2)), 16L))
  }
  # Longer than one piece of the digest and several chunks of key words; odd
  # lengths leave a short last word; leading zero bytes carry no weight.
  pattern <- as.raw((seq_len(2^20 + 3) * 7 + 3) %% 256)
  for (bytes in list(pattern, c(raw(5), pattern[-1]))) {
    significant <- bytes[cumsum(bytes != 0) > 0]
    key <- c(words_of(digest_of(bytes)), words_of(significant))
    expect_identical(seeded_stream("ffi_mt_seed_bytes", bytes, 4L),
                     seeded_stream("ffi_mt_seed_words", key, 4L), label = length(bytes))
  }
})

test_that("the single-seed initialisation gives the reference streams", {
  expect_identical(seeded_stream("ffi_mt_seed_uint32", 0), 0.5488135039273248)
  expect_identical(seeded_stream("ffi_mt_seed_uint32", 42), 0.3745401188473625)
  h <- mt_handle()
  ffi("ffi_mt_seed_uint32", h, 5489)
  expect_identical(ffi("ffi_mt_uint32", h), 3499211612)
})

test_that("doubles become words at every edge of the ranges, never undefined", {
  # word: key words (and state words); seed: the single seed. They differ
  # only from 2^63 up to 2^64.
  cases <- data.frame(
    input = c(-1, 2^32, 2^32 + 5, 2.9, -2.9, 2^63 - 1024, 2^63, 2^63 + 2^32 + 2048,
              2^64 - 2048, 2^64, -2^63, -2^63 + 1024, -2^63 - 2048, NaN, NA, Inf, -Inf),
    word = c(2^32 - 1, 0, 5, 2, 2^32 - 2, 2^32 - 1024, 0, 2048,
             2^32 - 2048, 0, 0, 1024, 0, 0, 0, 0, 0),
    seed = c(2^32 - 1, 0, 5, 2, 2^32 - 2, 2^32 - 1024, 0, 0,
             0, 0, 0, 1024, 0, 0, 0, 0, 0)
  )
  for (i in seq_len(nrow(cases))) {
    label <- format(cases$input[i], digits = 17)
    expect_identical(seeded_stream("ffi_mt_seed_words", cases$input[i], 2L),
                     seeded_stream("ffi_mt_seed_words", cases$word[i], 2L), label = label)
    expect_identical(seeded_stream("ffi_mt_seed_uint32", cases$input[i], 2L),
                     seeded_stream("ffi_mt_seed_uint32", cases$seed[i], 2L), label = label)
  }
  # Every element of a longer key goes through the same conversion.
  expect_identical(seeded_stream("ffi_mt_seed_words", cases$input, 2L),
                   seeded_stream("ffi_mt_seed_words", cases$word, 2L))
})

test_that("every seeding leaves a fresh state: block due, no normal pending", {
  seedings <- list(
    list("ffi_mt_seed_words", 42), list("ffi_mt_seed_words", double()),
    list("ffi_mt_seed_bytes", charToRaw("abc")), list("ffi_mt_seed_uint32", 42)
  )
  for (seeding in seedings) {
    fresh <- mt_handle()
    ffi(seeding[[1]], fresh, seeding[[2]])
    h <- mt_handle()
    ffi("ffi_mt_random", h, 5L)
    ffi("ffi_mt_gauss", h, 0, 1)  # leaves the second deviate of a pair cached
    expect_true(ffi("ffi_mt_getstate", h)[[3]])
    ffi(seeding[[1]], h, seeding[[2]])
    state <- ffi("ffi_mt_getstate", h)
    expect_identical(state[2:4], list(624L, FALSE, 0), label = seeding[[1]])
    expect_identical(state, ffi("ffi_mt_getstate", fresh), label = seeding[[1]])
    expect_identical(ffi("ffi_mt_gauss", h, 0, 1), ffi("ffi_mt_gauss", fresh, 0, 1))
  }
})

test_that("seeding routines check the handle first, then their arguments", {
  bad <- list(NULL, 1, cleared(mt_handle()))
  messages <- c(rep("`ptr` must be a `vemo_mt` external pointer.", 2),
                "`vemo_mt` pointer has been finalized.")
  for (name in c("ffi_mt_seed_words", "ffi_mt_seed_bytes", "ffi_mt_seed_uint32")) {
    for (i in seq_along(bad)) {
      expect_error(ffi(name, bad[[i]], "not a seed"), messages[[i]], fixed = TRUE, label = name)
    }
  }

  h <- mt_handle()
  for (bytes in list("abc", 1:3, NULL, list(as.raw(1)))) {
    expect_error(ffi("ffi_mt_seed_bytes", h, bytes), "`raw_bytes` must be a raw vector.",
                 fixed = TRUE)
  }
  # A key needs a 32-bit count; refused before anything is read or coerced.
  expect_error(ffi("ffi_mt_seed_words", h, seq(1, 2^31)),
               "`key_words` must have fewer than 2^31 elements.", fixed = TRUE)
  expect_identical(ffi("ffi_mt_random", h, 1L), 0.8444218515250481)
})

# A string declared "bytes"; a plain ASCII string cannot be so declared.
marked_bytes <- function(x) {
  Encoding(x) <- "bytes"
  x
}

test_that("mt_seed() seeds by the type of its seed", {
  # Each seed against the routine and argument it must amount to.
  words <- function(key) list("ffi_mt_seed_words", key)
  bytes <- function(raw_bytes) list("ffi_mt_seed_bytes", raw_bytes)
  cases <- list(
    list(seed = 42, reference = words(42)),
    list(seed = 42L, reference = words(42)),
    list(seed = -42, reference = words(42)),
    list(seed = 0, reference = words(0)),
    list(seed = 2^32, reference = words(c(0, 1))),
    list(seed = 2^32 - 1, reference = words(2^32 - 1)),
    list(seed = 2^53 + 2, reference = words(c(2, 2^21))),
    list(seed = 2^64 + 4096, reference = words(c(4096, 0, 1))),
    list(seed = 2^1023, reference = words(c(rep(0, 31), 2^31))),
    list(seed = charToRaw("abc"), reference = bytes(charToRaw("abc"))),
    list(seed = raw(), reference = bytes(raw())),
    list(seed = "abc", reference = bytes(charToRaw("abc"))),
    list(seed = "", reference = bytes(raw())),
    # The same text seeds alike in any encoding: its UTF-8 bytes are used.
    list(seed = iconv("caf\u00e9", "UTF-8", "latin1"),
         reference = bytes(as.raw(c(0x63, 0x61, 0x66, 0xc3, 0xa9)))),
    list(seed = enc2utf8("caf\u00e9"), reference = bytes(as.raw(c(0x63, 0x61, 0x66, 0xc3, 0xa9)))),
    list(seed = "caf<e9>", reference = bytes(charToRaw("caf<e9>"))),
    list(seed = marked_bytes("abc"), reference = bytes(charToRaw("abc")))
  )
  for (case in cases) {
    label <- deparse(case$seed)
    expected <- seeded_stream(case$reference[[1]], case$reference[[2]], 3L)
    g <- mt19937()
    mt_random(g, 5)
    expect_invisible(result <- mt_seed(g, case$seed))
    expect_identical(result, g)
    expect_identical(mt_random(g, 3), expected, label = label)
    expect_identical(mt_random(mt19937(case$seed), 3), expected, label = label)
  }
})

test_that("a string with no valid UTF-8 form is refused, not turned into other text", {
  # Converted to UTF-8, "caf\xe9" used to become the text "caf<e9>" and so
  # gave that string's stream.
  invalid <- "caf\xe9"
  declared_utf8 <- invalid
  Encoding(declared_utf8) <- "UTF-8"
  g <- mt19937()
  before <- mt_get_state(g)
  for (seed in list(invalid, declared_utf8, marked_bytes("caf\xc3\xa9"))) {
    label <- paste(deparse(seed), Encoding(seed))
    expect_error(mt_seed(g, seed), "no valid UTF-8 form", fixed = TRUE, class = "vemo_error_argument",
                 label = label)
    expect_error(mt19937(seed), "as a raw vector instead, e.g. `charToRaw(seed)`", fixed = TRUE,
                 label = label)
  }
  expect_identical(mt_get_state(g), before)
  # The bytes themselves seed as a raw vector, apart from the text.
  expect_false(identical(mt_random(mt19937(charToRaw(invalid)), 2), mt_random(mt19937("caf<e9>"), 2)))
})

test_that("mt_seed_words() and mt_seed_uint32() seed as the routines do", {
  g <- mt19937()
  expect_invisible(mt_seed_words(g, c(0x123, 0x234, 0x345, 0x456)))
  expect_identical(vapply(1:5, function(i) mt_uint32(g), 0),
                   c(1067595299, 955945823, 477289528, 4107218783, 4228976476))
  expect_identical(mt_random(mt_seed_words(g, integer())), 0.8444218515250481)
  expect_identical(mt_random(mt_seed_words(g, 4294967295)),
                   seeded_stream("ffi_mt_seed_words", 4294967295))

  expect_invisible(mt_seed_uint32(g, 5489))
  expect_identical(mt_uint32(g), 3499211612)
  expect_identical(mt_random(mt_seed_uint32(g, 42L)), 0.3745401188473625)
  expect_identical(mt_random(mt_seed_uint32(g, 4294967295)),
                   seeded_stream("ffi_mt_seed_uint32", 4294967295))
})

test_that("the seeding functions refuse bad seeds with clear messages, state unchanged", {
  g <- mt19937()
  mt_random(g, 2)
  saved <- mt_get_state(g)
  any_seed <- "`seed` must be a single whole number, a raw vector or a single string"
  word_range <- "whole numbers from 0 to 4294967295"
  uint32_seed <- "`seed` must be a single whole number from 0 to 4294967295"
  cases <- list(
    list(mt_seed, NA, any_seed), list(mt_seed, NaN, any_seed), list(mt_seed, Inf, any_seed),
    list(mt_seed, 2.5, any_seed), list(mt_seed, c(1, 2), any_seed),
    list(mt_seed, NA_integer_, any_seed), list(mt_seed, TRUE, any_seed),
    list(mt_seed, NA_character_, any_seed), list(mt_seed, c("a", "b"), any_seed),
    list(mt_seed, list(1), any_seed), list(mt_seed, NULL, any_seed),
    list(mt_seed, factor("a"), any_seed),
    list(mt_seed_words, -1, "element 1 is -1"), list(mt_seed_words, c(1, 2^32), "element 2 is"),
    list(mt_seed_words, c(1, 2.5), word_range), list(mt_seed_words, NA, word_range),
    list(mt_seed_words, NaN, word_range), list(mt_seed_words, "1", word_range),
    list(mt_seed_words, as.raw(1), word_range), list(mt_seed_words, list(1), word_range),
    list(mt_seed_uint32, -1, uint32_seed), list(mt_seed_uint32, 2^32, uint32_seed),
    list(mt_seed_uint32, 2.5, uint32_seed), list(mt_seed_uint32, NA, uint32_seed),
    list(mt_seed_uint32, c(1, 2), uint32_seed), list(mt_seed_uint32, "1", uint32_seed)
  )
  for (case in cases) {
    expect_error(case[[1]](g, case[[2]]), case[[3]], fixed = TRUE,
                 class = "vemo_error_argument", label = deparse(case[[2]]))
  }
  expect_error(mt19937(NA), any_seed, fixed = TRUE, class = "vemo_error_argument")
  for (seeding in list(mt_seed, mt_seed_words, mt_seed_uint32)) {
    expect_error(seeding(list(), "bad"), "`g` must be a generator created by `mt19937()`",
                 fixed = TRUE, class = "vemo_error_argument")
  }
  expect_identical(mt_get_state(g), saved)
})

test_that("print() shows how a generator was seeded, never a string seed itself", {
  digest_of <- function(bytes) {
    paste0(paste(format(.Call("ffi_mt_seed_bytes_digest", vemo:::generator_handle(mt19937()), bytes,
                              PACKAGE = "vemo")[1:8]), collapse = ""), "...")
  }
  cases <- list(
    list(function() mt19937(), "default key"),
    list(function() mt19937(42), "seed 42"),
    list(function() mt19937(2^60), "seed 1152921504606846976"),
    list(function() mt19937("hunter2"), paste("string seed, SHA-512", digest_of(charToRaw("hunter2")))),
    list(function() mt19937(as.raw(1:3)), paste("3 seed bytes, SHA-512", digest_of(as.raw(1:3)))),
    list(function() mt_seed_uint32(mt19937(), 5489), "one-word seed 5489 (mt_seed_uint32)"),
    list(function() mt_seed_words(mt19937(), 1:3), "key words 1 2 3"),
    list(function() mt_seed_words(mt19937(), 1:9), "key words 1 2 3 4 5 6 7 8 ... (9 words)"),
    list(function() mt_set_state(mt19937(1), mt_get_state(mt19937(2))), "state set by hand")
  )
  for (case in cases) {
    g <- case[[1]]()
    expected <- sprintf("<MT19937 generator, %s: live>", case[[2]])
    expect_identical(format(g), expected)
    expect_identical(toString(g), expected)
    expect_output(print(g), expected, fixed = TRUE)
  }
  expect_false(grepl("hunter2", format(mt19937("hunter2")), fixed = TRUE))
  # Assignment shares the handle and so the note; a copy keeps its own.
  g <- mt19937(1)
  same <- g
  copy <- mt_copy(g)
  mt_seed(same, 7)
  expect_identical(format(g), "<MT19937 generator, seed 7: live>")
  expect_identical(format(copy), "<MT19937 generator, seed 1: live>")
  expect_identical(format(unserialize(serialize(copy, NULL))), "<MT19937 generator, seed 1: live>")
  # The digest routine seeds exactly as the plain byte seeding.
  a <- mt19937()
  b <- mt19937()
  .Call("ffi_mt_seed_bytes", vemo:::generator_handle(a), as.raw(1:40), PACKAGE = "vemo")
  .Call("ffi_mt_seed_bytes_digest", vemo:::generator_handle(b), as.raw(1:40), PACKAGE = "vemo")
  expect_identical(mt_get_state(a), mt_get_state(b))
})

test_that("a Latin-1 string seeds as its UTF-8 bytes, converted piece by piece", {
  x <- "caf\xe9 cr\xe8me"
  Encoding(x) <- "latin1"
  expect_identical(vemo:::latin1_to_utf8(charToRaw(x), piece = 3), charToRaw(enc2utf8(x)))
  expect_identical(mt_random(mt19937(x), 2), mt_random(mt19937(charToRaw(enc2utf8(x))), 2))
})
