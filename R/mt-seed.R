#' Reseed an MT19937 generator
#'
#' These replace the whole state of `g`: `mt_seed()` picks the seeding by the
#' type of its seed, `mt_seed_words()` takes an explicit key of 32-bit words
#' and `mt_seed_uint32()` a single 32-bit seed. A string seed is hashed as a
#' passphrase, never read as a number: `mt_seed(g, "42")` is not
#' `mt_seed(g, 42)` (unlike [pcg64_seed()], which reads the digits), and a
#' seed read from `commandArgs()` is a string.
#'
#' `mt_seed()` treats its seed by type:
#'
#' * a single whole number (double or integer, any size) is split into its
#'   32-bit words, least significant first, and used as a key: `42` gives the
#'   key `42`, `2^32` the key `c(0, 1)`. The sign is ignored, so `-5` and `5`
#'   seed alike, and `0` gives the key `0` (the default seed). Every finite
#'   whole double is taken exactly as R holds it; note that above 2^53 not
#'   every integer is a double, so a literal such as `2^53 + 1` is rounded by
#'   R before it gets here.
#' * a raw vector is extended by its SHA-512 digest; the bytes and the digest
#'   together are read as one big-endian integer, whose 32-bit words, least
#'   significant first, form the key.
#' * a single string is seeded from the bytes of its UTF-8 encoding as a raw
#'   vector, so the same text gives the same stream whatever the session's
#'   locale or the string's declared encoding. A string with no valid UTF-8
#'   form (one holding bytes that are not text in its encoding, or declared
#'   `"bytes"`) is refused: give such bytes as a raw vector, for instance
#'   `charToRaw(seed)`.
#'
#' `mt_seed_words()` seeds from an explicit key of 32-bit words with the
#' key initialisation of Matsumoto and Nishimura (`init_by_array`); an empty
#' key is the default seed.
#'
#' `mt_seed_uint32()` uses the single-seed initialisation (`init_genrand`)
#' instead of the key: `mt_seed_uint32(g, 5489)` gives the reference stream.
#'
#' Every seeding discards a pending normal deviate.
#'
#' @inheritParams mt_random
#' @param seed For `mt_seed()`: a single whole number, a raw vector or a
#'   single string. For `mt_seed_uint32()`: a single whole number from 0 to
#'   4294967295.
#' @param words A numeric vector of whole numbers from 0 to 4294967295.
#' @return `g`, invisibly, after changing its state in place.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed(g, 42)
#' mt_random(g, 2)
#' mt_seed(g, "a passphrase")
#' mt_random(g, 2)
#' mt_seed_words(g, c(0x123, 0x234, 0x345, 0x456))
#' mt_uint32(g)
#' mt_seed_uint32(g, 5489)
#' mt_uint32(g)
mt_seed <- function(g, seed) {
  check_mt(g)
  seed_mt(g, seed, sys.call())
  invisible(g)
}

# Seeds by the type of `seed`, for mt_seed() and mt19937(); `call` is the
# user's call, to be named in errors.
seed_mt <- function(g, seed, call) {
  if (missing(seed)) abort_missing("seed", call)
  handle <- generator_handle(g)
  if (is.raw(seed)) {
    digest <- .Call(ffi_mt_seed_bytes_digest, handle, seed)
    note_seeding(g, sprintf("%d seed bytes, SHA-512 %s", length(seed), digest_prefix(digest)))
  } else if (is.character(seed) && length(seed) == 1L && !is.na(seed)) {
    digest <- .Call(ffi_mt_seed_bytes_digest, handle, utf8_bytes(seed, "seed", call))
    note_seeding(g, sprintf("string seed, SHA-512 %s", digest_prefix(digest)))
  } else if (is_number(seed) && is.finite(seed) && seed == trunc(seed)) {
    .Call(ffi_mt_seed_words, handle, whole_number_words(seed))
    note_seeding(g, sprintf("seed %s", format(seed, scientific = FALSE, trim = TRUE)))
  } else {
    abort_arg("seed", "a single whole number, a raw vector or a single string", seed, call)
  }
}

# How an MT19937 generator was last seeded, for print(): an environment field
# of the object, so copies by assignment (which share the handle) share it.
# A string or byte seed is shown by a prefix of its digest, never itself: it
# may be a passphrase. Objects saved before the field existed have none.
note_seeding <- function(g, how) {
  seeding <- .subset2(g, "seeding")
  if (is.environment(seeding)) assign("how", how, envir = seeding)
  invisible(g)
}

key_text <- function(words) {
  if (!length(words)) return("default key")
  shown <- paste(format(as.double(utils::head(words, 8L)), scientific = FALSE, trim = TRUE),
                 collapse = " ")
  if (length(words) > 8L) shown <- sprintf("%s ... (%d words)", shown, length(words))
  paste("key words", shown)
}

digest_prefix <- function(digest) paste0(paste(format(digest[1:8]), collapse = ""), "...")

# The bytes of a string's UTF-8 encoding. A string with none is refused rather
# than patched: enc2utf8() would turn an invalid byte 0xe9 into the text
# "<e9>", so that two different seeds gave one stream.
utf8_bytes <- function(x, arg, call) {
  native_utf8 <- isTRUE(l10n_info()[["UTF-8"]])
  bytes <- switch(Encoding(x),
    bytes = NULL,
    latin1 = latin1_to_utf8(charToRaw(x)),
    "UTF-8" = if (validUTF8(x)) charToRaw(x),
    # Native encoding: in a UTF-8 locale its bytes are already the text's.
    if (native_utf8) {
      if (validUTF8(x)) charToRaw(x)
    } else {
      utf8 <- iconv(x, "", "UTF-8")  # NA where its bytes are not text in it
      if (!is.na(utf8)) charToRaw(utf8)
    }
  )
  if (is.null(bytes)) {
    abort_argument(sprintf(paste0(
      "`%s` is a string with no valid UTF-8 form (invalid bytes, or declared \"bytes\"); ",
      "give its bytes as a raw vector instead, e.g. `charToRaw(%s)`."), arg, arg), call)
  }
  bytes
}

# Latin-1 is one byte a character, so its bytes convert piece by piece; a long
# string then answers an interrupt between pieces.
latin1_to_utf8 <- function(bytes, piece = 2^24) {
  starts <- seq(1, length(bytes), by = piece)
  pieces <- lapply(starts, function(i) {
    iconv(list(bytes[i:min(i + piece - 1, length(bytes))]), "latin1", "UTF-8", toRaw = TRUE)[[1L]]
  })
  do.call(c, pieces)
}

# The 32-bit words of |x|, least significant first; 0 for zero. Each step is
# exact for a whole double: dividing by 2^32 only moves the exponent, and the
# remainder is a whole number below 2^32.
whole_number_words <- function(x) {
  x <- abs(as.double(x))
  words <- double()
  repeat {
    high <- floor(x / 4294967296)
    words <- c(words, x - high * 4294967296)
    x <- high
    if (x == 0) return(words)
  }
}

#' @rdname mt_seed
#' @export
mt_seed_words <- function(g, words) {
  handle <- check_mt(g)
  # Refused before the elements are scanned: a key's length is a 32-bit count.
  if (!missing(words) && length(words) > .Machine$integer.max) {
    abort_arg("words", "a vector of at most 2147483647 elements", words, sys.call())
  }
  check_word_values(words, "words")
  .Call(ffi_mt_seed_words, handle, as.double(words))
  note_seeding(g, key_text(words))
  invisible(g)
}

#' @rdname mt_seed
#' @export
mt_seed_uint32 <- function(g, seed) {
  handle <- check_mt(g)
  seed <- check_whole(seed, "seed", 0, 4294967295)
  .Call(ffi_mt_seed_uint32, handle, seed)
  note_seeding(g, sprintf("one-word seed %s (mt_seed_uint32)", format(seed, scientific = FALSE)))
  invisible(g)
}
