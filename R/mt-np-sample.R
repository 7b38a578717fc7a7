# Permutations, sampling and bytes of the legacy MT19937 family: each rule
# applied to the generator's 32-bit outputs and 53-bit doubles, bit for bit,
# as the public header has them (vemo/np_discrete.h).

#' Permutations and shuffles of the legacy MT19937 family
#'
#' `mt_np_permutation()` returns a random order of `1:n` as the widely used
#' legacy family of MT19937 draws makes it: starting from `1:n`, for `i` from
#' `n - 1` down to 1 (0-based positions) it swaps positions `i` and `j`,
#' where `j` is a whole number from 0 to `i` drawn by masked rejection (the
#' low bits of one 32-bit output under the smallest all-ones mask that covers
#' `i`, drawn again while above `i`; as [mt_randint()] draws). Lengths 0 and 1
#' draw nothing; longer ones make `n - 1` such draws, in that order.
#' `mt_np_shuffle()` reorders `x` by such an order of its positions, as
#' `x[mt_np_permutation(g, length(x))]` would, keeping names and whatever
#' else `[` keeps. A data frame is a list of columns, so its columns are
#' reordered.
#'
#' [mt_permutation()] and [mt_shuffle()] draw the partners by bit-length
#' rejection instead (the high bits of each output): a different rule, and a
#' different stream for the same generator.
#'
#' @inheritParams mt_random
#' @param n Length of the permutation, a whole number from 0 to 2147483647.
#' @param x A vector or list, of at most 2147483647 elements.
#' @return `mt_np_permutation()`: an integer vector of length `n` holding each
#'   of `1:n` once. `mt_np_shuffle()`: `x` reordered, of the same type and
#'   length.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_permutation(g, 10)
#' mt_np_shuffle(g, c(a = 1, b = 2, c = 3))
mt_np_permutation <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_permutation, g, check_whole(n, "n", 0, 2147483647, call = sys.call()))
}

#' @rdname mt_np_permutation
#' @export
mt_np_shuffle <- function(g, x) {
  if (missing(g)) abort_missing("g", sys.call())
  x[.Call(ffi_mt_np_permutation, g, shuffle_length(x))]
}

#' Random samples of the legacy MT19937 family
#'
#' `mt_np_sample_int()` draws `size` positions from `1:n`, and
#' `mt_np_sample()` draws `size` elements of the vector or list `x`, as the
#' widely used legacy family of MT19937 draws samples. Unlike base R's
#' [sample()], a single number `x` is a vector of length 1, never `1:x`.
#'
#' The rules, on 0-based indices:
#' * with replacement and no weights, each index is a whole number from 0
#'   to `n - 1` drawn by masked rejection (as [mt_randint()] draws it: for
#'   `n - 1` of 2^32 or more, each candidate is a 64-bit word of two 32-bit
#'   outputs, the first as the high half), one after another; `n = 1` draws
#'   nothing;
#' * with replacement and weights, the weights' running sums, each divided
#'   by the last, form a table `F`, and each index is the number of entries
#'   of `F` at or below a uniform `u` ([mt_random()]), one `u` per index; an
#'   element of weight 0 is never drawn;
#' * without replacement and no weights, the whole population is put in the
#'   order [mt_np_permutation()] makes, whatever `size` is (also 0), and the
#'   sample is its first `size` entries;
#' * without replacement and weights, in rounds: with `r` indices still
#'   wanted, `r` uniforms are drawn first, `F` is made from the weights with
#'   those already drawn set to 0, and each uniform's index is added unless
#'   it is already there; every round adds at least one.
#'
#' `prob` is used as given (not normalised), and so must sum to 1: the sum
#' taken by compensated (Kahan) summation in order may be at most 2^-26
#' (about 1.5e-8) away from 1, the legacy rule's own tolerance. Without
#' replacement at least `size` weights must be above 0, and without weights
#' `n` is at most 2147483647, since the rule orders the whole population,
#' drawing `n - 1` times and holding `n` positions in memory.
#'
#' [mt_sample_int()] and [mt_sample()] follow other rules, with other streams
#' for the same generator.
#'
#' @inheritParams mt_random
#' @param n Population size, a whole number from 0 to 2^53 (2147483647
#'   without replacement or with weights).
#' @param x A vector or list to draw elements from.
#' @param size Number of draws, a whole number from 0; at most the population
#'   without replacement. Defaults to the whole population.
#' @param replace Whether to draw with replacement, `TRUE` or `FALSE`.
#' @param prob `NULL`, or weights: finite numbers from 0, one per element of
#'   the population, summing to 1 (see above).
#' @return `mt_np_sample_int()`: a vector of length `size` holding positions
#'   in `1:n`, integer when `n` is at most 2147483647 and double above.
#'   `mt_np_sample()`: `size` elements of `x`, of the same type.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_sample_int(g, 10, 3)
#' mt_np_sample_int(g, 3, 10, replace = TRUE, prob = c(0.2, 0, 0.8))
#' mt_np_sample(g, letters, 4, prob = rep(1 / 26, 26))
mt_np_sample_int <- function(g, n, size = n, replace = FALSE, prob = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  np_sample_positions(g, n, size, replace, prob, sys.call())
}

#' @rdname mt_np_sample_int
#' @export
mt_np_sample <- function(g, x, size = length(x), replace = FALSE, prob = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(x)) abort_missing("x", sys.call())
  if (!(is.atomic(x) || is.list(x))) abort_arg("x", "a vector or list", x, sys.call())
  x[np_sample_positions(g, length(x), size, replace, prob, sys.call(),
                        population = "the number of elements of `x`")]
}

np_sample_positions <- function(g, n, size, replace, prob, call, population = "`n`") {
  check_whole(n, "n", 0, 2^53, call = call)
  check_count(size, "size", call = call)
  check_flag(replace, "replace", call = call)
  if (size > 0 && n == 0) abort_arg("size", "0 when the population is empty", size, call)
  if (!replace && size > n) {
    abort_arg("size", sprintf("at most %s (%s) without replacement", population, describe(n)),
              size, call)
  }
  if (!is.null(prob)) {
    prob <- check_np_prob(prob, n, call)
    if (replace) return(.Call(ffi_mt_np_sample_weighted, g, prob, size))
    if (size > sum(prob > 0)) {
      abort_argument(sprintf(paste("`size` must be at most the number of weights above 0 (%s)",
                                   "without replacement, not %s."),
                             format(sum(prob > 0), scientific = FALSE), describe(size)), call)
    }
    return(.Call(ffi_mt_np_sample_weighted_without, g, prob, size))
  }
  if (replace) return(.Call(ffi_mt_np_sample_replace, g, n, size))
  if (n > 2147483647) {
    abort_arg("n", "at most 2147483647 without replacement (the whole population is ordered)",
              n, call)
  }
  .Call(ffi_mt_np_sample_without, g, n, size)
}

# Weights as the legacy rule takes them: check_prob()'s, with a sum (by
# compensated summation, in order) at most 2^-26 away from 1.
check_np_prob <- function(prob, n, call) {
  prob <- check_prob(prob, n, call = call)
  total <- .Call(ffi_compensated_sum, prob)
  if (abs(total - 1) > 2^-26) {
    shown <- format(total, digits = 17L)
    abort_argument(sprintf("`prob` must sum to 1 (within 2^-26), not %s.", shown), call)
  }
  prob
}

#' Random bytes of the legacy MT19937 family
#'
#' `mt_np_bytes()` returns `n` random bytes as the widely used legacy family
#' of MT19937 draws makes them: it draws `ceiling(n / 4)` 32-bit outputs (one
#' when `n` is 0, which is then drawn and discarded), lays out each output's
#' four bytes least significant first, outputs in order, and keeps the first
#' `n` bytes. [mt_randbytes()] follows another rule, with another stream.
#'
#' @inheritParams mt_random
#' @param n Number of bytes, a whole number from 0 to 2147483647.
#' @return A raw vector of length `n`.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_bytes(g, 6)
mt_np_bytes <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_bytes, g, check_count(n, "n", call = sys.call()))
}
