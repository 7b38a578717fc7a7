# PCG64 sampling, shuffles along a margin, bytes, Zipf values and the
# multivariate hypergeometric.

#' Random samples from a PCG64 generator
#'
#' `pcg64_sample_int()` draws `size` positions from `1:n`, as
#' [sample.int()] does; `pcg64_sample()` draws `size` elements of the vector
#' or list `x`. Unlike base R's [sample()], `pcg64_sample()` takes a single
#' number `x` as a vector of length 1, never as `1:x`, as [mt_sample()]
#' does. The rules below use 0-based indices `0..n-1`; the functions return
#' them plus 1.
#'
#' **With replacement**, each index is drawn uniformly from `0..n-1` by
#' Lemire's method, one after another: the high half of a draw times `n`,
#' drawn again (rarely) when the low half falls below `2^32 mod n` (`2^64 mod
#' n` for whole outputs). Below `n = 2^32` the draws are 32-bit half-words,
#' as [pcg64_integers()] draws them, sharing its pending half-word; at
#' `n = 2^32` each half-word is the index; above, whole 64-bit outputs, which
#' leave a pending half-word pending. A population of one draws nothing.
#'
#' **With weights** `prob` (and replacement), the cumulative sums `c` of the
#' weights are added in order and each divided by the total `T`; each index
#' takes one 53-bit double `u` ([pcg64_random()]) and is the number of the
#' quotients `c[i] / T` that are at most `u`, so a zero weight is never
#' drawn.
#'
#' **Without replacement**, a sample of more than `n / 50` of a population of
#' more than 10000 (`n / 20` with `shuffle = FALSE`) is the tail of a
#' Fisher-Yates pass from the top over `0..n-1` with Lemire's draws, stopped
#' after `size` steps; it is in random order already. Any other sample is
#' drawn by Floyd's method: for `j` from `n - size` up to `n - 1`, an index
#' from `0..j`, or `j` itself when that one is taken already. With
#' `shuffle = TRUE` the sample is then shuffled by a Fisher-Yates pass with
#' Lemire's draws; with `shuffle = FALSE` it stays in the order drawn, which
#' is **not** a uniformly random order (later steps favour larger indices),
#' though the set of indices is a uniform sample. Both draw half-words
#' (sharing the pending one) while the ranges fit them.
#'
#' **Without replacement, with weights**, indices are found in rounds: each
#' round draws one double for each index still wanted, all of them first,
#' then finds their indices as with replacement among the weights of the
#' indices not yet taken (those taken count as 0), keeping each index once.
#' `shuffle` does not apply. There must be at least `size` positive weights.
#'
#' Unlike base R, `prob` is not normalised: the weights must sum to 1 within
#' 2^-26 (about 1.5e-8, by a compensated sum), since a vector such as
#' `c(0.2, 0.2, 0.2)` would otherwise silently mean thirds. Weights, and so
#' the population with weights, are limited to 2147483647.
#'
#' Draws with weights use whole 64-bit outputs, leaving a pending half-word
#' pending. A size of 0 draws nothing.
#'
#' @inheritParams pcg64_seed
#' @param n Population size, a whole number from 0 to 2^53.
#' @param x A vector or list to draw elements from.
#' @param size Number of draws, a whole number from 0 to 2147483647; at most
#'   the population without replacement. Defaults to the whole population.
#' @param replace Whether to draw with replacement, `TRUE` or `FALSE`.
#' @param prob `NULL`, or one weight per element of the population: finite
#'   numbers from 0 summing to 1.
#' @param shuffle Whether a sample without replacement comes in a uniformly
#'   random order, `TRUE` or `FALSE`. Ignored with replacement or weights.
#' @return `pcg64_sample_int()`: a vector of length `size` holding positions
#'   in `1:n`, integer when `n` is at most 2147483647 and double above.
#'   `pcg64_sample()`: `size` elements of `x`, of the same type.
#' @seealso [pcg64_permutation()] and [pcg64_shuffle()] for a reordering by
#'   masked draws.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_sample_int(g, 10)
#' pcg64_sample_int(g, 1e9, 3)
#' pcg64_sample_int(g, 6, 10, replace = TRUE)
#' pcg64_sample_int(g, 3, 5, replace = TRUE, prob = c(0.2, 0, 0.8))
#' pcg64_sample(g, letters, 4)
pcg64_sample_int <- function(g, n, size = n, replace = FALSE, prob = NULL, shuffle = TRUE) {
  if (missing(g)) abort_missing("g", sys.call())
  pcg64_indices(g, n, size, replace, prob, shuffle, sys.call())
}

#' @rdname pcg64_sample_int
#' @export
pcg64_sample <- function(g, x, size = length(x), replace = FALSE, prob = NULL, shuffle = TRUE) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(x)) abort_missing("x", sys.call())
  if (!(is.atomic(x) || is.list(x))) abort_arg("x", "a vector or list", x, sys.call())
  x[pcg64_indices(g, length(x), size, replace, prob, shuffle, sys.call())]
}

# Checks every argument, then draws the positions from g (whose routines
# check it).
pcg64_indices <- function(g, n, size, replace, prob, shuffle, call) {
  check_whole(n, "n", 0, 2^53, call = call)
  check_count(size, "size", call = call)
  check_flag(replace, "replace", call = call)
  check_flag(shuffle, "shuffle", call = call)
  if (n == 0 && size > 0) abort_arg("size", "0 when `n` is 0", size, call)
  if (!replace && size > n) {
    abort_arg("size", sprintf("at most `n` (%s) without replacement", describe(n)), size, call)
  }
  if (!is.null(prob)) {
    prob <- check_weights(prob, n, call)
    if (!replace && size > sum(prob > 0)) {
      abort_arg("size", sprintf("at most the number of positive weights (%s) without replacement",
                                format(sum(prob > 0), scientific = FALSE)), size, call)
    }
    return(.Call(ffi_pcg64_sample_weighted, g, prob, size, replace))
  }
  if (replace) return(.Call(ffi_pcg64_sample_replace, g, n, size))
  .Call(ffi_pcg64_sample_int, g, n, size, shuffle)
}

# Weights for n categories, finite and from 0 (-0 included), summing to 1
# within 2^-26 by a compensated sum: returned as doubles.
check_weights <- function(prob, n, call) {
  if (n > .Machine$integer.max) abort_arg("n", "at most 2147483647 with weights", n, call)
  if (n == 0) abort_arg("prob", "NULL when `n` is 0", prob, call)
  prob <- as.vector(check_values(prob, weight_params$prob, length = n, call = call))
  total <- .Call(ffi_compensated_sum, prob)
  if (abs(total - 1) > 2^-26) {
    abort_argument(sprintf("`prob` must sum to 1 (within 2^-26), not %s.",
                           format(total, digits = 17L)), call)
  }
  prob
}

weight_params <- params(prob = domain_from_0)

#' Shuffle a matrix along a margin with a PCG64 generator
#'
#' `pcg64_permuted()` shuffles the elements of a vector, list or matrix, by
#' the masked Fisher-Yates pass of [pcg64_shuffle()]: position `i` (0-based,
#' from the last down to 1) swaps with a draw from 0 to `i`, made by masking
#' 32-bit half-words with the smallest all-ones mask covering `i` and drawing
#' again while the result is above `i`.
#'
#' * A vector or list (`margin = NULL`): the same as `pcg64_shuffle(g, x)`.
#' * A matrix, `margin = 1`: each row is shuffled on its own, the first row
#'   first, by the pass over its elements in column order.
#' * A matrix, `margin = 2`: each column on its own, the first first, by the
#'   pass over its elements in row order.
#' * A matrix, `margin = NULL`: all elements as one sequence in R's
#'   (column-major) order, then the dimensions restored; that is
#'   `matrix(pcg64_shuffle(g, as.vector(x)), nrow(x))`.
#'
#' The result keeps the type, dimensions and dimension names of `x` (the
#' names of a matrix's rows and columns stay where they are; only the
#' elements move). A pass over one element or none draws nothing. The draws
#' are half-words, which use a pending one first and may leave one pending,
#' as [pcg64_uint32()] does.
#'
#' A row-major array holding the same elements at each (row, column), as
#' another system may keep one, is shuffled along margins 1 and 2 exactly as
#' here; with `margin = NULL` its order is the memory order, row by row, so
#' there the result corresponds to `t(pcg64_permuted(g, t(x)))`:
#'
#' ```
#' x <- matrix(1:6, 2, byrow = TRUE)    # rows (1, 2, 3) and (4, 5, 6)
#' pcg64_permuted(pcg64(1), x, 1)       # each row shuffled, as for any layout
#' t(pcg64_permuted(pcg64(1), t(x)))    # the whole, in row-major order
#' ```
#'
#' Arrays of more than two dimensions are not supported yet.
#'
#' @inheritParams pcg64_seed
#' @param x A vector, list or matrix of at most 2147483647 elements.
#' @param margin `NULL` to shuffle all elements together, `1` for each row,
#'   `2` for each column (a matrix only).
#' @return `x` with its elements shuffled, of the same type and shape.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64(1)
#' m <- matrix(1:12, 3, dimnames = list(letters[1:3], NULL))
#' pcg64_permuted(g, m, margin = 1)
#' pcg64_permuted(g, m, margin = 2)
#' pcg64_permuted(g, m)
pcg64_permuted <- function(g, x, margin = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(x)) abort_missing("x", sys.call())
  check_permuted(x, margin, sys.call())
  if (!is.matrix(x)) return(pcg64_shuffle(g, x))
  if (length(x) > .Machine$integer.max) {
    abort_arg("x", "a matrix of at most 2147483647 elements", x, sys.call())
  }
  .Call(ffi_pcg64_permuted, g, x, if (is.null(margin)) 0L else as.integer(margin))
}

# A vector, list or matrix, and a margin only for a matrix.
check_permuted <- function(x, margin, call) {
  if (!(is.atomic(x) || is.list(x))) abort_arg("x", "a vector, list or matrix", x, call)
  if (length(dim(x)) > 2L && !is.data.frame(x)) {
    abort_arg("x", "a vector, list or matrix (arrays of more dimensions are not supported)",
              x, call)
  }
  if (!is.null(margin) && !(is_number(margin) && margin %in% c(1, 2))) {
    abort_arg("margin", "NULL, 1 or 2", margin, call)
  }
  if (!is.matrix(x) && !is.null(margin)) {
    abort_arg("margin", "NULL for a vector or list", margin, call)
  }
}

#' Random bytes from a PCG64 generator
#'
#' `pcg64_bytes()` returns `n` random bytes from 32-bit half-words drawn as
#' [pcg64_uint32()] draws them, each giving four bytes, least significant
#' first; the bytes of the last half-word beyond `n` are dropped. It takes
#' `max(1, ceiling(n / 4))` half-words, using a pending one first and perhaps
#' leaving one pending: so `n = 0` still takes one half-word, and `n = 5`
#' takes two and drops three bytes of the second.
#'
#' @inheritParams pcg64_seed
#' @param n Number of bytes, a whole number from 0 to 2147483647.
#' @return A raw vector of length `n`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_bytes(g, 8)
pcg64_bytes <- function(g, n) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_bytes, g, check_whole(n, "n", 0, .Machine$integer.max))
}

#' Zipf values from a PCG64 generator
#'
#' `pcg64_zipf()` draws `n` values of the Zipf (zeta) distribution,
#' `P(k) = k^-a / zeta(a)` for `k = 1, 2, ...`, by Devroye's rejection from a
#' continuous Pareto: with `b = 2^(a - 1)`, each try takes two 53-bit
#' doubles `u` and `v` ([pcg64_random()]), `X = floor((1 - u)^(-1 / (a - 1)))`
#' and `T = (1 + 1 / X)^(a - 1)`, and accepts `X` when
#' `v X (T - 1) / (b - 1) <= T / b`. A try with `X` above 2^63 (beyond the
#' range of 64-bit integers) is tried again. Every operation is rounded on its
#' own, with the C library's `pow()`. A pending 32-bit half-word stays
#' pending.
#'
#' Two cases differ from the published form, which fails there: `X` of
#' exactly 2^63 is returned as that number (the published form turns it into
#' the most negative 64-bit integer); and for `a - 1` of 1024 or more, where
#' `2^(a - 1)` overflows and the test could never pass, the value is 1 after
#' the two doubles of one try (for every `a - 1` from 54 up, `X` is always 1
#' and the published form returns 1 after those two doubles).
#'
#' `a` must exceed 1 by 1e-6 at least: a try succeeds about `44 (a - 1)` of
#' the time near 1, so a value takes about `0.027 / (a - 1)` tries (27000 at
#' the bound), and the draw never ends in practice as `a` approaches 1.
#'
#' @inheritParams pcg64_seed
#' @param n Number of values, a whole number from 0.
#' @param a Exponents: finite numbers from 1 + 1e-6, recycled along the draws.
#' @return A vector of length `n` of whole numbers from 1: integer when all
#'   fit R's integers, double otherwise (up to 2^63, exact).
#' @references Devroye, L. (1986). *Non-Uniform Random Variate Generation*.
#'   Springer, New York. Chapter X.6.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_zipf(g, 10, a = 2)
#' pcg64_zipf(g, 4, a = c(1.5, 3))
pcg64_zipf <- function(g, n = 1L, a) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_zipf, g, n, check_param(a, zipf_params$a, n))
}

# a - 1 >= 1e-6, whose least double is 1 + 4503599628 * 2^-52.
zipf_params <- params(a = domain(from = 1 + 4503599628 / 2^52, labels = c(low = "1 + 1e-6")))

#' Multivariate hypergeometric counts from a PCG64 generator
#'
#' `pcg64_mvhypergeometric()` draws `n` times `size` items without
#' replacement from an urn holding `colors[j]` items of colour `j`, and counts
#' the items of each colour. When `size` is more than half the total `N`,
#' the `N - size` items left behind are drawn instead and each count is
#' `colors[j]` minus theirs.
#'
#' * `"marginals"`: for each colour but the last, in order, while items are
#'   still to be drawn, a hypergeometric count (as [pcg64_hypergeometric()])
#'   of that colour among the items left; the last colour takes the rest.
#'   The total must be below 10^9, the hypergeometric's domain. Its
#'   one-at-a-time path draws half-words (using a pending one first, as
#'   [pcg64_uint32()] does), its HRUA path 53-bit doubles.
#' * `"count"`: the urn is laid out once per call as `colors[1]` labels 1,
#'   then `colors[2]` labels 2, and so on; each draw brings the items drawn to
#'   the front by a Fisher-Yates pass from the front, each step swapping with
#'   a masked half-word draw among the items not yet placed, and counts their
#'   labels. The urn is not reset between draws: each starts from the order
#'   the last one left. Takes memory for `N` labels, `N` at most 2147483647.
#'
#' Nothing is drawn when `N` or `size` is 0.
#'
#' @inheritParams pcg64_seed
#' @param n Number of draws, a whole number from 0, with `n * length(colors)`
#'   at most 2147483647.
#' @param colors Numbers of items of each colour: whole numbers from 0. May be
#'   empty only with `size = 0`.
#' @param size Number of items drawn, a whole number from 0 to `sum(colors)`.
#' @param method `"marginals"` (the default) or `"count"`.
#' @return An integer matrix with `n` rows, row `i` the `i`-th draw, and one
#'   column per colour (named from `names(colors)`); each row sums to `size`.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_mvhypergeometric(g, 3, colors = c(red = 5, green = 3, blue = 2), size = 4)
#' pcg64_mvhypergeometric(g, 2, colors = c(10, 20, 30), size = 35, method = "count")
pcg64_mvhypergeometric <- function(g, n = 1L, colors, size, method = c("marginals", "count")) {
  if (missing(g)) abort_missing("g", sys.call())
  call <- sys.call()
  if (missing(colors)) abort_missing("colors", call)
  method <- check_choice(method, c("marginals", "count"), "method", call)
  counts <- if (is_plain_numeric(colors) && length(colors) == 0L) {
    double()
  } else {
    as.vector(check_values(colors, mvhypergeometric_params$colors, call = call))
  }
  total <- sum(counts)
  most <- if (method == "marginals") 999999999 else 2147483647
  if (total > most) {
    abort_argument(sprintf("`colors` must sum to at most %s with method \"%s\", not %s.",
                           format(most, scientific = FALSE), method,
                           format(total, scientific = FALSE)), call)
  }
  check_whole(size, "size", 0, total, call = call)
  n <- check_count(n, "n", call = call)
  if (n * length(counts) > 2147483647) {
    abort_argument(sprintf("`n` times the length of `colors` must be at most 2147483647, not %s.",
                           format(n * length(counts), scientific = FALSE)), call)
  }
  out <- .Call(ffi_pcg64_mvhypergeometric, g, n, counts, as.double(size),
               if (method == "marginals") 1L else 2L)
  if (!is.null(names(colors))) dimnames(out) <- list(NULL, names(colors))
  out
}

mvhypergeometric_params <- params(colors = domain(from = 0, whole = TRUE))

# One of `choices`, by default (the whole vector) the first.
check_choice <- function(x, choices, arg, call) {
  if (identical(x, choices)) return(choices[[1L]])
  if (!(is.character(x) && length(x) == 1L && !is.na(x) && x %in% choices)) {
    abort_arg(arg, paste(sprintf("\"%s\"", choices), collapse = " or "), x, call)
  }
  x
}
