#' Create a Mersenne Twister (MT19937) generator
#'
#' `mt19937()` creates an independent MT19937 generator. Without a seed it
#' starts from the default key (the single word 0); otherwise it is seeded by
#' [mt_seed()], which accepts whole numbers, raw vectors and strings. A string
#' is hashed as a passphrase, never read as a number: `mt19937("42")` is not
#' `mt19937(42)` (unlike [pcg64()], which reads the digits of `"42"`), and a
#' seed read from `commandArgs()` is a string, so convert it with
#' `as.numeric()` first.
#'
#' `print()` shows how the generator was last seeded: the number or key, a
#' prefix of a string's or byte seed's SHA-512 digest (never the seed
#' itself), or "state set by hand" after [mt_set_state()].
#'
#' A generator holds its state in native memory and refers to it like an
#' environment: copies made by assignment share one stream; [mt_copy()] makes
#' an independent one. A generator saved with `saveRDS()`, `serialize()` or
#' `save()`, or sent to a cluster worker, is restored live with the state it
#' had when saved (a pending normal deviate included) and continues that
#' stream as a new, independent generator. [mt_get_state()] gives the state as
#' plain data.
#'
#' Saving needs R's serialization format 3, the default: format 2
#' (`saveRDS(version = 2)`, `serialize(version = 2)`, or
#' `R_DEFAULT_SERIALIZE_VERSION=2` in the environment) cannot carry a
#' generator's state. A generator restored from it is finalized: `print()`
#' says so, and every use raises an error of class `vemo_error_finalized`.
#' The saved record carries a checksum; a damaged one is refused when read.
#'
#' @param seed `NULL` for the default seed, or a seed accepted by [mt_seed()].
#' @return An object of class `vemo_mt19937`.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' g
#' mt_random(g, 3)
mt19937 <- function(seed = NULL) {
  g <- new_generator(.Call(ffi_mt_new), "vemo_mt19937", seeding = new.env(parent = emptyenv()))
  note_seeding(g, "default key")
  if (!is.null(seed)) seed_mt(g, seed, sys.call())
  g
}

# The handle of a live MT19937 generator, for the functions that pass it on
# (draws hand the object itself to their routine, which checks it).
check_mt <- function(g, call = sys.call(-1L)) {
  if (missing(g)) abort_missing("g", call)
  check_generator(g, "vemo_mt19937", "mt19937", call = call)
}

#' Uniform doubles from an MT19937 generator
#'
#' Each double has 53 random bits and lies in \[0, 1): it is made from two
#' consecutive 32-bit outputs, 27 bits from the first and 26 from the second.
#'
#' @param g A generator from [mt19937()].
#' @param n Number of values, a whole number from 0.
#' @return A double vector of length `n`.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_random(g, 3)
mt_random <- function(g, n = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_random, g, n)
}

#' Raw 32-bit words from an MT19937 generator
#'
#' `mt_uint32()` returns the next `n` tempered 32-bit outputs, each as a
#' double holding its exact unsigned value.
#'
#' @inheritParams mt_random
#' @param n Number of words, a whole number from 0.
#' @return A double vector of length `n` holding whole numbers from 0 to
#'   4294967295.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_uint32(g)
#' mt_uint32(g, 3)
mt_uint32 <- function(g, n = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(n)) return(.Call(ffi_mt_uint32, g))
  .Call(ffi_mt_uint32_vector, g, n)
}

#' Random k-bit integers from an MT19937 generator
#'
#' `mt_getrandbits_words()` draws a `bits`-bit random integer and returns its
#' 32-bit pieces, least significant first: every piece but the last is a full
#' output word, and the last holds the top bits of its output word.
#' `mt_getrandbits()` returns the integer itself as an exact double, for up to
#' 53 bits.
#'
#' @inheritParams mt_random
#' @param bits Number of random bits, a whole number from 0 (up to 53 for
#'   `mt_getrandbits()`).
#' @return `mt_getrandbits_words()`: a double vector of `ceiling(bits / 32)`
#'   words. `mt_getrandbits()`: a double scalar in \[0, 2^bits).
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_getrandbits_words(g, 70)
#' mt_getrandbits(g, 40)
mt_getrandbits_words <- function(g, bits) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(bits)) abort_missing("bits", sys.call())
  .Call(ffi_mt_getrandbits_words, g, bits)
}

#' @rdname mt_getrandbits_words
#' @export
mt_getrandbits <- function(g, bits) {
  if (missing(g)) abort_missing("g", sys.call())
  words <- .Call(ffi_mt_getrandbits_words, g, check_whole(bits, "bits", 0, 53))
  sum(words * 2^(32 * (seq_along(words) - 1L)))
}
