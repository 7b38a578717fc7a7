#' Reseed an MT19937 generator
#'
#' These replace the whole state of `g`: `mt_seed()` picks the seeding by the
#' type of its seed, `mt_seed_words()` takes an explicit key of 32-bit words
#' and `mt_seed_uint32()` a single 32-bit seed.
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
  handle <- check_mt(g)
  seed_mt(handle, seed, sys.call())
  invisible(g)
}

# Seeds by the type of `seed`, for mt_seed() and mt19937(); `call` is the
# user's call, to be named in errors.
seed_mt <- function(handle, seed, call) {
  if (missing(seed)) abort_missing("seed", call)
  if (is.raw(seed)) {
    .Call(ffi_mt_seed_bytes, handle, seed)
  } else if (is.character(seed) && length(seed) == 1L && !is.na(seed)) {
    .Call(ffi_mt_seed_bytes, handle, utf8_bytes(seed, "seed", call))
  } else if (is_number(seed) && is.finite(seed) && seed == trunc(seed)) {
    .Call(ffi_mt_seed_words, handle, whole_number_words(seed))
  } else {
    abort_arg("seed", "a single whole number, a raw vector or a single string", seed, call)
  }
}

# The bytes of a string's UTF-8 encoding. A string with none is refused rather
# than patched: enc2utf8() would turn an invalid byte 0xe9 into the text
# "<e9>", so that two different seeds gave one stream.
utf8_bytes <- function(x, arg, call) {
  utf8 <- switch(Encoding(x),
    bytes = NA_character_,
    latin1 = iconv(x, "latin1", "UTF-8"),
    "UTF-8" = if (validUTF8(x)) x else NA_character_,
    iconv(x, "", "UTF-8")  # native encoding; NA where its bytes are not text in it
  )
  if (is.na(utf8)) {
    abort_argument(sprintf(paste0(
      "`%s` is a string with no valid UTF-8 form (invalid bytes, or declared \"bytes\"); ",
      "give its bytes as a raw vector instead, e.g. `charToRaw(%s)`."), arg, arg), call)
  }
  charToRaw(utf8)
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
  invisible(g)
}

#' @rdname mt_seed
#' @export
mt_seed_uint32 <- function(g, seed) {
  handle <- check_mt(g)
  .Call(ffi_mt_seed_uint32, handle, check_whole(seed, "seed", 0, 4294967295))
  invisible(g)
}
