#' Create a PCG64 generator
#'
#' `pcg64()` creates an independent PCG64 generator: a 128-bit linear
#' congruential state with the XSL-RR output (O'Neill, 2014). It is seeded by
#' [pcg64_seed()], which hashes the seed's 32-bit words (and those of an
#' optional spawn key) into the starting state and stream.
#'
#' A generator holds its state in native memory and refers to it like an
#' environment: copies made by assignment share one stream; [pcg64_copy()]
#' makes an independent one. A generator saved with `saveRDS()`, `serialize()`
#' or `save()`, or sent to a cluster worker, is restored live with the state
#' it had when saved (a pending half-word included) and continues that stream
#' as a new, independent generator. [pcg64_get_state()] gives the state as
#' plain data.
#'
#' Saving needs R's serialization format 3, the default: format 2
#' (`saveRDS(version = 2)`, `serialize(version = 2)`, or
#' `R_DEFAULT_SERIALIZE_VERSION=2` in the environment) cannot carry a
#' generator's state. A generator restored from it is finalized: `print()`
#' says so, and every use raises an error of class `vemo_error_finalized`.
#' The saved record carries a checksum; a damaged one is refused when read.
#' It also keeps its seed material: its seed words, its spawn key and the
#' number of children it has spawned, which `print()` shows and which
#' [pcg64_spawn()] uses to derive independent generators. The seed material
#' belongs to the generator as its state does: copies, saved generators and
#' [pcg64_get_state()] carry it.
#'
#' @param seed A seed accepted by [pcg64_seed()]; 42 by default. For a seed
#'   "at random" that can still be reproduced, use [pcg64_entropy()].
#' @param spawn_key A spawn key accepted by [pcg64_seed()]; empty by default.
#' @return An object of class `vemo_pcg64`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' g
#' pcg64_random(g, 3)
#' pcg64_random(pcg64(seed = 0), 2)
#' pcg64(seed = "0x9E3779B97F4A7C15F39CC0605CEDC835", spawn_key = c(1, 7))
pcg64 <- function(seed = 42, spawn_key = NULL) {
  entropy <- check_pcg64_seed(seed)
  key <- check_pcg64_seed(spawn_key, "spawn_key")
  handle <- .Call(ffi_pcg64_new)
  .Call(ffi_pcg64_seed_words, handle, entropy, key)
  new_generator(handle, "vemo_pcg64")
}

# The handle of a live PCG64 generator, as check_mt() gives an MT19937 one.
check_pcg64 <- function(g, call = sys.call(-1L)) {
  if (missing(g)) abort_missing("g", call)
  check_generator(g, "vemo_pcg64", "pcg64", call = call)
}

# A seed or spawn key as its 32-bit words; refuses everything else, which the
# native side would refuse with a less helpful message.
check_pcg64_seed <- function(seed, arg = "seed", call = sys.call(-1L)) {
  if (missing(seed)) abort_missing(arg, call)
  seed_words(seed, arg, call, empty_ok = arg == "spawn_key")
}

#' Reseed a PCG64 generator
#'
#' `pcg64_seed()` restarts the generator from a seed of any size and an
#' optional spawn key, and forgets the children it has spawned. The seed's
#' 32-bit words (the entropy) and the spawn key's words are hashed into the
#' starting state and stream; generators with the same entropy and different
#' spawn keys give independent streams.
#'
#' The seed is either
#' * whole numbers from 0 to below 2^64 (integer or double), or strings
#'   holding whole numbers in decimal or in hexadecimal with `0x`, of any size.
#'   Each element gives its 32-bit words, least significant first, with no
#'   leading zero words (0 is the single word 0), and the elements' words are
#'   joined in order; or
#' * a single negative whole number down to -2^63, which keeps only its
#'   two's-complement low 32-bit word (-1 acts as 4294967295, and -2^32 as 0).
#'
#' Seeds of fewer than four words are padded with zero words to the four
#' words of the hashing pool before they are mixed, as the published PCG64
#' seeding does. So `pcg64(7)`, `pcg64(c(7, 0))` and `pcg64(c(7, 0, 0, 0))`
#' give one and the same stream (a fifth word, even 0, gives another). To
#' tell seeds apart, give them different values, or use a spawn key.
#'
#' Seeds from -2^63 to below 2^32 give the same streams as in earlier versions
#' of the package. A single seed from 2^32 to below 2^63 used to keep only
#' its low 32 bits; it now contributes all its words, and so gives a
#' different stream.
#'
#' The spawn key takes the same forms, and may be empty (`NULL`). Reseeding
#' also discards a 32-bit half-word left pending by [pcg64_integers()].
#'
#' @param g A generator from [pcg64()].
#' @param seed The seed, as described in Details.
#' @param spawn_key The spawn key, as described in Details; empty by default.
#' @return `g`, invisibly; its state is changed in place.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' x <- pcg64_random(g, 2)
#' pcg64_seed(g, 42)
#' identical(pcg64_random(g, 2), x)
#' identical(pcg64_random(pcg64_seed(pcg64(), -1)), pcg64_random(pcg64(4294967295)))
#' pcg64_seed(g, c(1, 2, 3))
#' pcg64_seed(g, "123456789012345678901234567890", spawn_key = 5)
pcg64_seed <- function(g, seed, spawn_key = NULL) {
  check_pcg64(g)
  entropy <- check_pcg64_seed(seed)
  key <- check_pcg64_seed(spawn_key, "spawn_key")
  invisible(seed_pcg64(g, entropy, key))
}

#' Uniform doubles from a PCG64 generator
#'
#' Each double takes the top 53 bits of one 64-bit output and lies in
#' \[0, 1).
#'
#' @inheritParams pcg64_seed
#' @param n Number of values, a whole number from 0.
#' @return A double vector of length `n`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_random(g, 3)
pcg64_random <- function(g, n = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_random, g, n)
}

#' Integers in a range from a PCG64 generator
#'
#' `pcg64_integers()` draws integers uniformly from `low` up to but not
#' including `high` (or up to `high` itself, with `endpoint = TRUE`), by
#' Lemire's bounded-integer method on 32-bit draws: a draw is multiplied by
#' the width of the range and the top 32 bits of the product are the result,
#' with the rare biased products drawn again.
#'
#' Each 64-bit output of the generator serves two 32-bit draws, low half
#' first. A half left over at the end of one call is used by the next call of
#' `pcg64_integers()`; [pcg64_random()] leaves it pending and [pcg64_seed()]
#' discards it.
#'
#' Wider ranges, up to 2^53 in size, use the same method while the width
#' (`high - low`, or `high - low + 1` with `endpoint = TRUE`) is below 2^32; a
#' width of exactly 2^32 takes each 32-bit draw as it is; wider ranges use
#' Lemire's method on whole 64-bit outputs, which leave a pending half-word
#' untouched.
#'
#' A range of width 1 (`high = low + 1`, or `high = low` with
#' `endpoint = TRUE`) still takes one 32-bit draw per value, though every
#' value is `low`. `endpoint = TRUE` draws exactly as the half-open range up
#' to `high + 1` would, without forming `high + 1` (so `high` may be 2^53 or
#' 2147483647 and the values still integers).
#'
#' @inheritParams pcg64_seed
#' @param low,high Bounds of the range: whole numbers from -2^53 to 2^53,
#'   with `low` less than `high` (or at most `high`, with `endpoint = TRUE`).
#' @param size Number of values, a whole number from 0.
#' @param endpoint Whether `high` is included, `TRUE` or `FALSE`.
#' @return A vector of length `size`, each element in \[low, high) (or
#'   \[low, high] with `endpoint = TRUE`): integer when both bounds lie within
#'   -2147483647 to 2147483647, double otherwise.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_integers(g, 0, 10, 5)
#' pcg64_integers(g, 1, 6, 5, endpoint = TRUE)
#' pcg64_integers(g, -2000000000, 2000000000, 3)
#' pcg64_integers(g, 0, 2^40, 3)
pcg64_integers <- function(g, low, high, size = 1L, endpoint = FALSE) {
  if (missing(g)) abort_missing("g", sys.call())
  if (!isFALSE(endpoint)) {
    check_flag(endpoint, "endpoint")
    check_closed_range(low, high)
    return(.Call(ffi_pcg64_integers_closed, g, low, high, size))
  }
  if (check_range(low, high)) {
    .Call(ffi_pcg64_integers, g, low, high, size)
  } else {
    .Call(ffi_pcg64_integers_wide, g, low, high, size)
  }
}

# The bounds of a closed range [low, high] of whole numbers within 2^53.
check_closed_range <- function(low, high, call = sys.call(-1L)) {
  check_whole(low, "low", -2^53, 2^53, call = call)
  check_whole(high, "high", -2^53, 2^53, call = call)
  if (low > high) {
    abort_arg("high", sprintf("at least `low` (%s) with `endpoint = TRUE`", describe(low)), high,
              call)
  }
}
