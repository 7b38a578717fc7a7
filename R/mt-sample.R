# Everyday draws built on MT19937: uniform ranges, exponentials and sampling.

#' Uniform and exponential draws from an MT19937 generator
#'
#' `mt_uniform()` draws `n` doubles uniformly from \[`min`, `max`): each is
#' `min + (max - min) * u` for a uniform `u` as [mt_random()] draws it,
#' subtracting, multiplying and adding in that order, each step rounded on its
#' own. `max` may be below `min`; the formula holds as written. A range whose
#' width `max - min` overflows (from -1e308 to 1e308, say) is refused.
#'
#' As with base R's [runif()], the rounding can reach the upper end: `max` is
#' returned only when `max - min` is small compared with `min`, so that
#' `min + (max - min) * u` rounds up to `max` for `u` near 1 (a range a few
#' units in the last place wide, say); the default range \[0, 1) never
#' gives 1.
#'
#' `mt_exponential()` draws `n` exponential deviates, each
#' `-log(1 - u) / rate`, or `-log(1 - u) * scale` when a scale is given
#' (`rate` and `scale` are either-or, as in [pcg64_exponential()]; neither
#' gives a rate of 1). The largest is `-log(2^-53) / rate`, about
#' `36.7 / rate`; for a rate below about 2.04e-307 the largest values exceed
#' the double range and are `Inf`, their correctly rounded value (as base R's
#' [rexp()] gives them).
#'
#' As in base R, `n` counts continuous draws (`runif(n)`, `rexp(n)`), and
#' the parameters are recycled along them as [runif()] and [rexp()] recycle
#' theirs: draw `i` takes element `((i - 1) %% length) + 1` of each. Single
#' values give the same values as ever.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param min,max Ends of the range: finite numbers.
#' @param rate,scale Rates or scales, finite numbers above 0: at most one of
#'   the two.
#' @return A double vector of length `n`.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_uniform(g, 3, min = -1, max = 1)
#' mt_exponential(g, 3, rate = 2)
mt_uniform <- function(g, n = 1L, min = 0, max = 1) {
  if (missing(g)) abort_missing("g", sys.call())
  ends <- check_ends(min, max, n)
  .Call(ffi_mt_uniform_recycled, g, n, ends$min, ends$max)
}

#' @rdname mt_uniform
#' @export
mt_exponential <- function(g, n = 1L, rate, scale) {
  if (missing(g)) abort_missing("g", sys.call())
  spread <- check_either(rate, scale, spread_params, n)
  x <- .Call(ffi_mt_exponential_recycled, g, n, if (is.null(spread$rate)) 1 else spread$rate)
  if (is.null(spread$scale)) x else x * rep_len(spread$scale, length(x))
}

#' Random samples from an MT19937 generator
#'
#' `mt_sample_int()` draws `size` positions from `1:n`, as
#' [sample.int()] does; `mt_sample()` draws `size` elements of the vector or
#' list `x`. Unlike base R's [sample()], `mt_sample()` takes a single number
#' `x` as a vector of length 1, never as `1:x`: `mt_sample(g, 10)` returns
#' 10. Use `mt_sample_int()` for positions.
#'
#' Without replacement, a small population (at most 21, plus for samples of
#' more than 5 the smallest power of 4 that is at least `3 * size`) is drawn
#' from a pool: each step draws a position below the number of entries left,
#' takes that entry and moves the last entry into its place. A larger
#' population draws positions below `n`, drawing again whenever one was
#' already taken. Both draw by bit-length rejection as [mt_randbelow()] does,
#' except that a bound of 1 draws too (one-bit candidates until one is 0).
#' The default size, the whole population, gives a random reordering.
#'
#' With replacement, each position is `floor(u * n) + 1` for a uniform `u`.
#' With weights `prob` (which need not sum to 1), the cumulative sums are
#' added one weight after another and each position is one more than the
#' number of the first `n - 1` sums that are at most `u` times the total.
#' Weights without replacement are not supported yet; [mt_np_sample()] and
#' [mt_np_sample_int()] draw them, by the legacy MT19937 family's rules, as
#' they draw every sample here by rules and streams of their own.
#'
#' As in base R, `n` is the population and `size` the number of draws. A
#' uniform choice of one element of `x` is `mt_sample(g, x, 1)`.
#'
#' @inheritParams mt_random
#' @param n Population size, a whole number from 0 to 2^53.
#' @param x A vector or list to draw elements from.
#' @param size Number of draws, a whole number from 0; at most the population
#'   without replacement. Defaults to the whole population.
#' @param replace Whether to draw with replacement, `TRUE` or `FALSE`.
#' @param prob `NULL`, or weights for drawing with replacement: finite
#'   numbers from 0, one per element of the population (at most
#'   2147483647), not all zero.
#' @return `mt_sample_int()`: a vector of length `size` holding positions in
#'   `1:n`, integer when `n` is at most 2147483647 and double above.
#'   `mt_sample()`: `size` elements of `x`, of the same type.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937()
#' mt_sample_int(g, 10)
#' mt_sample_int(g, 1e9, 3)
#' mt_sample_int(g, 3, 10, replace = TRUE, prob = c(0.2, 0, 0.8))
#' mt_sample(g, letters, 4)
#' mt_sample(g, 10)
mt_sample_int <- function(g, n, size = n, replace = FALSE, prob = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  sample_positions(g, n, size, replace, prob, sys.call())
}

#' @rdname mt_sample_int
#' @export
mt_sample <- function(g, x, size = length(x), replace = FALSE, prob = NULL) {
  if (missing(g)) abort_missing("g", sys.call())
  if (missing(x)) abort_missing("x", sys.call())
  if (!(is.atomic(x) || is.list(x))) abort_arg("x", "a vector or list", x, sys.call())
  x[sample_positions(g, length(x), size, replace, prob, sys.call(),
                     population = "the number of elements of `x`")]
}

# Checks the arguments, then draws from the generator object g, which the
# routines check themselves.
sample_positions <- function(g, n, size, replace, prob, call, population = "`n`") {
  check_whole(n, "n", 0, 2^53, call = call)
  check_count(size, "size", call = call)
  check_flag(replace, "replace", call = call)
  if (!is.null(prob)) {
    if (!replace) {
      abort_argument(paste("Weighted sampling without replacement is not supported yet;",
                           "`prob` needs `replace = TRUE`.",
                           "`mt_np_sample()` and `mt_np_sample_int()`",
                           "draw it, by the legacy family's rule (another stream)."), call)
    }
    return(.Call(ffi_mt_sample_weighted, g, check_prob(prob, n, call = call), size))
  }
  if (replace) {
    if (n == 0 && size > 0) abort_arg("n", "at least 1 to draw with replacement", n, call)
    return(.Call(ffi_mt_sample_replace, g, n, size))
  }
  if (size > n) {
    # A single number is one element, never 1:x as in base R's sample().
    hint <- ""
    if (population != "`n`" && n == 1) hint <- "; to sample from `1:x`, use `mt_sample_int()`"
    abort_argument(sprintf("`size` must be at most %s (%s) without replacement, not %s%s.",
                           population, describe(n), describe(size), hint), call)
  }
  .Call(ffi_mt_sample_int, g, n, size)
}
