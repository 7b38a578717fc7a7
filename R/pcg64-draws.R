# PCG64 draws matching the MT19937 ones: uniform ranges, raw words and
# permutations.

#' Uniform doubles on a range from a PCG64 generator
#'
#' Each value is `min + (max - min) * u` for a uniform `u` as
#' [pcg64_random()] draws it, subtracting, multiplying and adding in that
#' order, each step rounded on its own. `max` may be below `min`. The ends
#' are recycled along the draws as in [runif()]; the stream of `u` is the
#' same whatever the ends. A range whose width `max - min` overflows is
#' refused. As with [runif()], `max` itself is returned only when the range
#' is narrow compared with `min` (a few units in the last place wide, say),
#' where `min + (max - min) * u` rounds up to `max` for `u` near 1.
#'
#' @inheritParams pcg64_seed
#' @param n Number of values, a whole number from 0.
#' @param min,max Ends of the range, numeric vectors of finite numbers (one
#'   element or more).
#' @return A double vector of length `n`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_uniform(g, 3, min = 10, max = 20)
#' pcg64_uniform(g, 4, min = c(0, 100), max = c(1, 200))
pcg64_uniform <- function(g, n = 1L, min = 0, max = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  ends <- check_ends(min, max, n)
  .Call(ffi_pcg64_uniform_recycled, g, n, ends$min, ends$max)
}

#' Raw 32-bit words from a PCG64 generator
#'
#' Each 64-bit output serves two words, its low half first. A half left
#' pending (by this function or [pcg64_integers()]) is the next word handed
#' out; [pcg64_seed()] discards it.
#'
#' @inheritParams pcg64_seed
#' @param n Number of words, a whole number from 0.
#' @return A double vector of length `n` holding whole numbers from 0 to
#'   4294967295.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_uint32(g, 2)
pcg64_uint32 <- function(g, n = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_uint32, g, n)
}

#' Random permutations and shuffles from a PCG64 generator
#'
#' `pcg64_permutation()` returns a random permutation of `1:n` by a
#' Fisher-Yates pass from the last position down: position `i` (0-based)
#' swaps with a draw from 0 to `i`, made by masking 32-bit draws with the
#' smallest all-ones mask covering `i` and drawing again while the result is
#' above `i`. `pcg64_shuffle()` reorders `x` by such a permutation, as
#' [mt_shuffle()] does. Lengths 0 and 1 draw nothing.
#'
#' @inheritParams pcg64_seed
#' @param n Length of the permutation, a whole number from 0.
#' @param x A vector or list.
#' @return `pcg64_permutation()`: an integer vector of length `n` holding
#'   each of `1:n` once. `pcg64_shuffle()`: `x` reordered, of the same type
#'   and length.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' pcg64_permutation(g, 10)
#' pcg64_shuffle(g, letters[1:5])
pcg64_permutation <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(n)) abort_missing("n", sys.call())
  .Call(ffi_pcg64_shuffle_perm, g, n)
}

#' @rdname pcg64_permutation
#' @export
pcg64_shuffle <- function(g, x) {
  if (missing(g)) abort_missing("g", sys.call())
  n <- shuffle_length(x)
  x[.Call(ffi_pcg64_shuffle_perm, g, n)]
}
