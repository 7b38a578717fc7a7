#' Create a PCG64 generator
#'
#' `pcg64()` creates an independent PCG64 generator: a 128-bit linear
#' congruential state with the XSL-RR output (O'Neill, 2014). It is seeded by
#' [pcg64_seed()], which expands one 32-bit word into the starting state and
#' stream through an entropy-pool hash.
#'
#' A generator holds its state in native memory and refers to it like an
#' environment: copies made by assignment share one stream; [pcg64_copy()]
#' makes an independent one. A generator saved with `saveRDS()`, `serialize()`
#' or `save()`, or sent to a cluster worker, is restored live with the state
#' it had when saved (a pending half-word included) and continues that stream
#' as a new, independent generator. [pcg64_get_state()] gives the state as
#' plain data.
#'
#' @param seed A seed accepted by [pcg64_seed()]; 42 by default.
#' @return An object of class `vemo_pcg64`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' g
#' pcg64_random(g, 3)
#' pcg64_random(pcg64(seed = 0), 2)
pcg64 <- function(seed = 42) {
  check_pcg64_seed(seed)
  g <- new_generator(.Call(ffi_pcg64_new), "vemo_pcg64")
  .Call(ffi_pcg64_seed, generator_handle(g), seed)
  g
}

# Settles the usual case itself, as check_mt() does: it runs on every draw.
check_pcg64 <- function(g, call = sys.call(-1L)) {
  if (!missing(g) && inherits(g, "vemo_pcg64") && !is.null(.subset2(g, "anchor"))) {
    return(.subset2(g, 1L))
  }
  if (missing(g)) abort_missing("g", call)
  check_generator(g, "vemo_pcg64", "pcg64", call = call)
}

# Every double in [-2^63, 2^63) is a seed; the native side keeps its low
# 32 bits. Anything else would silently become 0 there, so it is refused here.
check_pcg64_seed <- function(seed, call = sys.call(-1L)) {
  if (!is_number(seed) || seed != trunc(seed) || seed < -2^63 || seed >= 2^63) {
    abort_arg("seed", "a single whole number from -2^63 to below 2^63", seed, call)
  }
  seed
}

#' Reseed a PCG64 generator
#'
#' `pcg64_seed()` restarts the generator from a 32-bit seed. The seed is any
#' whole number in \[-2^63, 2^63) and is reduced modulo 2^32: 0 to 4294967295
#' are used as they are, larger seeds keep their low 32 bits (2^32 acts as 0),
#' and negative seeds give their two's-complement low word (-1 acts as
#' 4294967295). Reseeding also discards a 32-bit half-word left pending by
#' [pcg64_integers()].
#'
#' @param g A generator from [pcg64()].
#' @param seed A single whole number from -2^63 to below 2^63.
#' @return `g`, invisibly; its state is changed in place.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' x <- pcg64_random(g, 2)
#' pcg64_seed(g, 42)
#' identical(pcg64_random(g, 2), x)
#' identical(pcg64_random(pcg64_seed(pcg64(), -1)), pcg64_random(pcg64(4294967295)))
pcg64_seed <- function(g, seed) {
  handle <- check_pcg64(g)
  .Call(ffi_pcg64_seed, handle, check_pcg64_seed(seed))
  invisible(g)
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
  # Settled inline, as in mt_random().
  handle <- if (!missing(g) && inherits(g, "vemo_pcg64") && !is.null(.subset2(g, "anchor"))) {
    .subset2(g, 1L)
  } else {
    check_pcg64(g)
  }
  .Call(ffi_pcg64_random, handle, if (missing(n)) 1L else check_count(n))
}

#' Integers in a range from a PCG64 generator
#'
#' `pcg64_integers()` draws integers uniformly from `low` up to but not
#' including `high`, by Lemire's bounded-integer method on 32-bit draws: a
#' draw is multiplied by the width of the range and the top 32 bits of the
#' product are the result, with the rare biased products drawn again.
#'
#' Each 64-bit output of the generator serves two 32-bit draws, low half
#' first. A half left over at the end of one call is used by the next call of
#' `pcg64_integers()`; [pcg64_random()] leaves it pending and [pcg64_seed()]
#' discards it.
#'
#' Wider ranges, up to 2^53 in size, use the same method while the width
#' `high - low` is below 2^32; a width of exactly 2^32 takes each 32-bit
#' draw as it is; wider ranges use Lemire's method on whole 64-bit outputs,
#' which leave a pending half-word untouched.
#'
#' @inheritParams pcg64_seed
#' @param low,high Bounds of the half-open range \[low, high): whole numbers
#'   from -2^53 to 2^53, with `low` less than `high`.
#' @param size Number of values, a whole number from 0.
#' @return A vector of length `size`, each element in \[low, high): integer
#'   when both bounds lie within -2147483647 to 2147483647, double otherwise.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_integers(g, 0, 10, 5)
#' pcg64_integers(g, -2000000000, 2000000000, 3)
#' pcg64_integers(g, 0, 2^40, 3)
pcg64_integers <- function(g, low, high, size = 1L) {
  handle <- check_pcg64(g)
  narrow <- check_range(low, high)
  check_count(size, "size")
  .Call(if (narrow) ffi_pcg64_integers else ffi_pcg64_integers_wide, handle, low, high, size)
}
