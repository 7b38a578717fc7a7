# Draws built on MT19937 words: bounded integers, permutations, normal
# deviates and integers in a range.

#' Random integer below a bound from an MT19937 generator
#'
#' `mt_randbelow()` draws a whole number from 0 to `n - 1`, each equally
#' likely, by bit-length rejection: it takes as many top bits of the output as
#' `n` has and draws again until the candidate is below `n`. A bound below
#' 2^32 uses one 32-bit output per candidate, a larger one uses two. A bound
#' of 1 returns 0 without drawing.
#'
#' The bound must be a whole number: a fractional one is refused rather than
#' cut down. With `size`, the draws are made one after another exactly as
#' `size` separate calls would make them.
#'
#' @inheritParams mt_random
#' @param n The bound, a single whole number from 1 to 2^53.
#' @param size Number of values, a whole number from 0.
#' @return A double vector of length `size` (1 by default) holding whole
#'   numbers in \[0, `n`).
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_randbelow(g, 10)
#' mt_randbelow(g, 2^40)
#' mt_randbelow(g, 6, size = 10)
mt_randbelow <- function(g, n, size = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  # The usual case settled inline: a closure call costs about as much as the draw.
  if (missing(n) || !(is.double(n) && !is.object(n) && length(n) == 1L && !is.na(n) &&
                        n == trunc(n) && n >= 1 && n <= 9007199254740992)) {
    check_whole(n, "n", 1, 2^53)
  }
  if (missing(size)) return(.Call(ffi_mt_randbelow, g, n))
  .Call(ffi_mt_randbelow_vector, g, n, size)
}

#' Random permutations and shuffles from an MT19937 generator
#'
#' `mt_permutation()` returns a random permutation of `1:n`, made by a
#' Fisher-Yates pass from the last position down, each swap partner drawn as
#' by [mt_randbelow()]. `mt_shuffle()` reorders `x` by such a permutation of
#' its positions, as `x[mt_permutation(g, length(x))]` would.
#'
#' `mt_shuffle()` works on any vector or list and keeps names (and whatever
#' else `[` keeps, such as factor levels). A data frame is a list of columns,
#' so its columns are reordered; shuffle its rows with
#' `df[mt_permutation(g, nrow(df)), ]`. Lengths 0 and 1 draw nothing.
#'
#' @inheritParams mt_random
#' @param n Length of the permutation, a whole number from 0.
#' @param x A vector or list.
#' @return `mt_permutation()`: an integer vector of length `n` holding each
#'   of `1:n` once. `mt_shuffle()`: `x` reordered, of the same type and length.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_permutation(g, 10)
#' mt_shuffle(g, c(a = 1, b = 2, c = 3))
#' mt_shuffle(g, letters[1:5])
mt_permutation <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(n)) abort_missing("n", sys.call())
  .Call(ffi_mt_shuffle_perm, g, n)
}

#' @rdname mt_permutation
#' @export
mt_shuffle <- function(g, x) {
  if (missing(g)) abort_missing("g", sys.call())
  n <- shuffle_length(x)
  x[.Call(ffi_mt_shuffle_perm, g, n)]
}

# The length of a vector or list to shuffle, refusing anything else.
shuffle_length <- function(x, call = sys.call(-1L)) {
  if (missing(x)) abort_missing("x", call)
  if (!(is.atomic(x) || is.list(x))) abort_arg("x", "a vector or list", x, call)
  if (length(x) > .Machine$integer.max) {
    abort_arg("x", "a vector of at most 2147483647 elements", x, call)
  }
  length(x)
}

#' Normal deviates from an MT19937 generator
#'
#' `mt_gauss()` returns one deviate by the Box-Muller transform;
#' `mt_randn()` returns `n` deviates by the Marsaglia polar method. Both
#' methods make deviates in pairs and keep the second for the next request, in
#' one slot that they share: a value left by either is the next value returned
#' by either, and taking it draws nothing. Reseeding the generator empties it.
#'
#' Each deviate is `z * sd + mean` for a standard normal `z`, with every step
#' rounded on its own, so the results are the same bits on every build that
#' uses a correctly rounded math library. `mt_randn()` recycles `mean` and
#' `sd` along its `n` draws as [rnorm()] does; single values give the same
#' values as ever.
#'
#' [mt_normal()] is a third normal function, by the ratio of uniforms: one
#' deviate at a time with no cache, so it neither reads nor changes the one
#' these two share. Each of the three gives its own stream.
#'
#' @inheritParams mt_random
#' @param mu Mean, a single finite number.
#' @param sigma Standard deviation, a single finite number from 0.
#' @param mean Mean: finite numbers.
#' @param sd Standard deviation: finite numbers from 0.
#' @param n Number of deviates, a whole number from 0.
#' @return `mt_gauss()`: a double scalar. `mt_randn()`: a double vector of
#'   length `n`.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_gauss(g)
#' mt_gauss(g, mu = 10, sigma = 2)
#' mt_randn(g, 5)
#' mt_randn(g, 3, mean = 100, sd = 15)
mt_gauss <- function(g, mu = 0, sigma = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  # Defaults need no check.
  if (!missing(mu) && !is_single_finite(mu)) check_finite(mu, "mu")
  if (!missing(sigma) && !(is_single_finite(sigma) && sigma >= 0)) check_sd(sigma, "sigma")
  .Call(ffi_mt_gauss, g, mu, sigma)
}

#' @rdname mt_gauss
#' @export
mt_randn <- function(g, n = 1L, mean = 0, sd = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_randn_recycled, g, n, check_param(mean, normal_params$mean, n),
        check_param(sd, normal_params$sd, n))
}

#' Random integers in a range from an MT19937 generator
#'
#' `mt_randint()` draws `size` integers from `low` to `high - 1`, each equally
#' likely, by masked rejection: each candidate is the low bits of one 32-bit
#' output under the smallest all-ones mask that covers the range, drawn again
#' while it is too large. Its stream differs from that of [mt_randbelow()],
#' which keeps the high bits. A range of one value draws nothing.
#'
#' Bounds may reach 2^53 in size. Where the largest offset `high - low - 1`
#' is 2^32 or more, each candidate is a 64-bit word made of two outputs, the
#' first as the high half, under the mask of that offset.
#'
#' @inheritParams mt_random
#' @param low Smallest value, a whole number from -2^53.
#' @param high One more than the largest value, a whole number greater than
#'   `low`, up to 2^53.
#' @param size Number of values, a whole number from 0.
#' @return A vector of length `size` with values in \[`low`, `high`):
#'   integer when both bounds lie within -2147483647 to 2147483647, double
#'   otherwise.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_randint(g, 0, 10, size = 5)
#' mt_randint(g, -3, 3)
#' mt_randint(g, 0, 2^40, size = 3)
mt_randint <- function(g, low, high, size = 1L) {
  if (missing(g)) abort_missing("g", sys.call())
  if (check_range(low, high)) {
    .Call(ffi_mt_np_randint, g, low, high, size)
  } else {
    .Call(ffi_mt_randint_wide, g, low, high, size)
  }
}
