#' Binomial counts from a PCG64 generator
#'
#' `pcg64_binomial()` draws `n` binomial counts, the successes in `size`
#' trials of probability `prob`, by inversion when `size * min(prob, 1 - prob)`
#' is at most 30 and otherwise by BTPE, the triangle-parallelogram-exponential
#' rejection method of Kachitvichyanukul and Schmeiser (1988), applied to the
#' smaller of `prob` and `1 - prob`.
#'
#' The values follow the published rules bit for bit from the generator's
#' 53-bit uniform doubles ([pcg64_random()]), one after another: a size of 0
#' or a `prob` of 0 gives 0 without drawing, and `prob = 1` draws one double
#' and gives `size`. A pending 32-bit half-word (see [pcg64_integers()]) stays
#' pending. [mt_binomial_btpe()] is the same method on MT19937.
#'
#' `size` is refused above 2147483647: the published rules lose accuracy as
#' the size grows (inversion takes `(1 - prob)^size` from a rounded `1 - prob`,
#' and BTPE's final test cancels terms of the size's magnitude), while within
#' R's integers the error stays below 3e-7 and every count fits an integer.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of values, a whole number from 0.
#' @param size Numbers of trials: whole numbers from 0 to 2147483647,
#'   recycled along the draws.
#' @param prob Probabilities of success, from 0 to 1, recycled along the draws.
#' @return An integer vector of length `n`.
#' @references Kachitvichyanukul, V. and Schmeiser, B. W. (1988). Binomial
#'   random variate generation. *Communications of the ACM*, 31(2), 216-222.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_binomial(g, 5, size = 10, prob = 0.3)
#' pcg64_binomial(g, 4, size = c(10, 1000), prob = c(0.5, 0.9))
pcg64_binomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_binomial, g, n, check_param(size, binomial_params$size, n),
        check_param(prob, binomial_params$prob, n))
}

# The published rules lose accuracy beyond R's integers.
binomial_params <- params(size = domain(from = 0, to = 2147483647, whole = TRUE),
                          prob = domain_probability)

#' Hypergeometric counts from a PCG64 generator
#'
#' `pcg64_hypergeometric()` draws `nn` counts of the white items among `k`
#' drawn without replacement from an urn of `m` white and `n` black items,
#' with the arguments of [stats::rhyper()]. When `k` is at least 10 and at
#' most `m + n - 10` it uses Stadlober's ratio-of-uniforms method HRUA (1989,
#' 1990), with `log k!` from a table of 126 correctly rounded values and a
#' Stirling series beyond; otherwise it removes the smaller of `k` and
#' `m + n - k` items one at a time, each chosen uniformly by masked rejection
#' on 32-bit half-words.
#'
#' The values follow the published rules bit for bit: HRUA draws two of the
#' generator's 53-bit doubles a try and leaves a pending 32-bit half-word (see
#' [pcg64_integers()]) pending; the one-at-a-time path draws half-words as
#' [pcg64_uint32()] does, using a pending one first and leaving one pending as
#' that does. One case differs from the published form: a try with a uniform
#' of 0 (probability 2^-106) is rejected here rather than being converted to
#' an integer with undefined behaviour.
#'
#' @param g A generator from [pcg64()].
#' @param nn Number of values, a whole number from 0.
#' @param m,n Numbers of white and black items: whole numbers from 0 to
#'   999999999 (the published domain), recycled along the draws.
#' @param k Numbers of items drawn: whole numbers from 0 to `m + n`, recycled
#'   along the draws.
#' @return An integer vector of length `nn`.
#' @references Stadlober, E. (1989). Sampling from Poisson, binomial and
#'   hypergeometric distributions: ratio of uniforms as a simple and fast
#'   alternative. *Bericht 303*, Mathematisch-Statistische Sektion,
#'   Forschungsgesellschaft Joanneum, Graz.
#'
#'   Stadlober, E. (1990). The ratio of uniforms approach for generating
#'   discrete random variates. *Journal of Computational and Applied
#'   Mathematics*, 31(1), 181-189.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_hypergeometric(g, 5, m = 50, n = 50, k = 20)
pcg64_hypergeometric <- function(g, nn = 1L, m, n, k) {
  if (missing(g)) abort_missing("g", sys.call())
  draw_hypergeometric(g, nn, m, n, k, legacy = FALSE, sys.call())
}

# The hypergeometric of PCG64 or (legacy = TRUE) of the legacy MT19937 family:
# the same checks against each family's domains, then its routine.
draw_hypergeometric <- function(g, nn, m, n, k, legacy, call) {
  decls <- if (legacy) np_hypergeometric_params else hypergeometric_params
  m <- check_param(m, decls$m, nn, call)
  n <- check_param(n, decls$n, nn, call)
  k <- check_param(k, decls$k, nn, call)
  check_items_drawn(m, n, k, check_count(nn, "nn", call = call), call)
  if (legacy) return(.Call(ffi_mt_np_hypergeometric, g, nn, m, n, k))
  .Call(ffi_pcg64_hypergeometric, g, nn, m, n, k)
}

# Refuses the first draw that takes more items than there are.
check_items_drawn <- function(m, n, k, nn, call) {
  draws <- recycled_draws(nn, k, m, n)
  total <- draws[[2L]] + draws[[3L]]
  over <- draws[[1L]] > total
  if (any(over)) {
    abort_draw(over, "`k` must be at most `m + n`; draw %s has k = %s and m + n = %s.",
               list(draws[[1L]], total), call)
  }
}

# The published domain.
hypergeometric_params <- params(m = domain(from = 0, to = 999999999, whole = TRUE),
                                n = domain(from = 0, to = 999999999, whole = TRUE),
                                k = domain(from = 0, to = 1999999998, whole = TRUE))

#' Multinomial counts from a PCG64 generator
#'
#' `pcg64_multinomial()` draws `n` multinomial vectors of `size` items over
#' `length(prob)` categories, as [stats::rmultinom()] does: for each category
#' but the last, in order, a binomial count (as [pcg64_binomial()]) of the
#' items left, with probability `prob[j]` over the probability left; the last
#' category takes the items that remain, and once none remain nothing more is
#' drawn.
#'
#' Unlike `rmultinom()`, `prob` is not normalised: it must sum to 1 (within
#' 1.5e-8), since a vector such as `c(0.2, 0.2, 0.2)` would otherwise silently
#' mean `c(0.2, 0.2, 0.6)`. The last element is checked but not used.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of draws, a whole number from 0, with `n * length(prob)` at
#'   most 2147483647.
#' @param size Number of items, a single whole number from 0 to 2147483647.
#' @param prob Category probabilities: a non-empty vector of values from 0 to
#'   1 summing to 1.
#' @return An integer matrix with `length(prob)` rows (named from
#'   `names(prob)`) and `n` columns, column `j` the `j`-th draw.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_multinomial(g, 3, size = 10, prob = c(a = 0.2, b = 0.3, c = 0.5))
pcg64_multinomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  p <- check_multinomial(n, size, prob, sys.call())
  name_categories(.Call(ffi_pcg64_multinomial, g, n, as.double(size), p), prob)
}

# The arguments of multinomial draws: one size, probabilities from 0 to 1
# that sum to 1 within 1.5e-8 (not normalised), and n columns of
# length(prob) counts within R's integers. Returns the probabilities as a
# plain double vector.
check_multinomial <- function(n, size, prob, call) {
  check_whole(size, "size", 0, 2147483647, call = call)
  # One draw's categories: a matrix would read as one long vector.
  if (!is.null(dim(prob)) && length(dim(prob)) > 1L) {
    abort_argument(sprintf(paste(
      "`prob` must be a vector of the categories' probabilities, not a %s array;",
      "every draw uses the same `prob`."), paste(dim(prob), collapse = " x ")), call)
  }
  p <- as.vector(check_values(prob, binomial_params$prob, call = call))
  total <- sum(p)
  if (abs(total - 1) > 1.5e-8) {
    abort_argument(sprintf("`prob` must sum to 1, not %s.", format_number(total)), call)
  }
  n <- check_count(n, "n", call = call)
  if (n * length(p) > 2147483647) {
    abort_argument(sprintf("`n` times the length of `prob` must be at most 2147483647, not %s.",
                           format(n * length(p), scientific = FALSE)), call)
  }
  p
}

# Rows named from the categories' names, if they have any.
name_categories <- function(counts, prob) {
  if (!is.null(names(prob))) dimnames(counts) <- list(names(prob), NULL)
  counts
}

#' Logarithmic series counts from a PCG64 generator
#'
#' `pcg64_logseries()` draws `n` values of the logarithmic series
#' distribution, `P(k) = -prob^k / (k log(1 - prob))` for `k = 1, 2, ...`, by
#' Kemp's (1981) method LK, from the generator's 53-bit doubles
#' ([pcg64_random()]) following the published rule bit for bit. A pending
#' 32-bit half-word stays pending. `prob = 0` gives 1 and draws one double.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of values, a whole number from 0.
#' @param prob Parameters from 0 to less than 1, recycled along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (as for [stats::rpois()]).
#' @references Kemp, A. W. (1981). Efficient generation of logarithmically
#'   distributed pseudo-random variables. *Journal of the Royal Statistical
#'   Society, Series C*, 30(3), 249-253.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_logseries(g, 5, prob = 0.9)
pcg64_logseries <- function(g, n = 1L, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_logseries, g, n, check_param(prob, logseries_params$prob, n))
}

logseries_params <- params(prob = domain(from = 0, below = 1))

#' Geometric counts from a PCG64 generator
#'
#' `pcg64_geometric()` draws `n` geometric counts: as [stats::rgeom()], the
#' number of failures before the first success in trials of probability
#' `prob`. The trial of the first success is found by sequential search when
#' `prob` is at least 1/3 (one of the generator's 53-bit doubles) and
#' otherwise by inversion of a standard exponential deviate (as
#' `pcg64_exponential()` draws it), `ceiling(-E / log1p(-prob))`; the count is
#' that trial minus one. A pending 32-bit half-word stays pending.
#'
#' Three cases differ from the published rules, none changing a value they
#' return: the inversion keeps the trial as a double where they convert it to
#' a 64-bit integer (undefined beyond 2^63, for `prob` around 1e-18 and
#' below); an exponential of 0 gives the trial 1 where they give 0, outside
#' the support; and the search stops where its running sum stops growing
#' (a few units in the last place below 1 for some `prob`), where they would
#' loop forever for a uniform above it.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of values, a whole number from 0.
#' @param prob Probabilities of success, from 1e-300 (below, the trial can
#'   overflow to infinity) to 1, recycled along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (as for [stats::rpois()]).
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_geometric(g, 5, prob = 0.2)
pcg64_geometric <- function(g, n = 1L, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_pcg64_geometric, g, n, check_param(prob, geometric_params$prob, n))
}

# Below 1e-300 the trial can overflow to infinity.
geometric_params <- params(prob = domain(from = 1e-300, to = 1))

#' Negative binomial counts from a PCG64 generator
#'
#' `pcg64_negative_binomial()` draws `n` negative binomial counts: as
#' [stats::rnbinom()], the number of failures before the `size`-th success in
#' trials of probability `prob`. Each is a Poisson count (as
#' `pcg64_poisson()`) whose mean is a standard gamma deviate of shape `size`
#' (as `pcg64_gamma()`) times `(1 - prob) / prob`, following the published
#' rules bit for bit. The gamma is drawn even when `prob` is 1. A pending
#' 32-bit half-word stays pending. `rnbinom()`'s `mu` is not offered: the
#' stream is defined on `prob`, and `size / (size + mu)` would round.
#'
#' A pair is refused when `(1 - prob) / prob * (size + 10 * sqrt(size))`
#' exceeds 1e13, the Poisson's bound on its mean (beyond it the Poisson
#' method no longer gives Poisson counts). That is the only bound on `size`:
#' a size beyond 1e13 is drawn with a `prob` close enough to 1.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of values, a whole number from 0.
#' @param size Target numbers of successes, above 0 (not necessarily whole),
#'   recycled along the draws.
#' @param prob Probabilities of success, above 0 and at most 1, recycled
#'   along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range.
#' @family PCG64 discrete distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' pcg64_negative_binomial(g, 5, size = 3, prob = 0.5)
pcg64_negative_binomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  draw_negative_binomial(g, n, size, prob, legacy = FALSE, sys.call())
}

# The negative binomial of PCG64 or (legacy = TRUE) of the legacy MT19937
# family: one domain and the same checks for both, then the family's routine.
draw_negative_binomial <- function(g, n, size, prob, legacy, call) {
  size <- check_param(size, negative_binomial_params$size, n, call)
  prob <- check_param(prob, negative_binomial_params$prob, n, call)
  check_negative_binomial_means(size, prob, check_count(n, "n", call = call), call)
  if (legacy) return(.Call(ffi_mt_np_negative_binomial, g, n, size, prob))
  .Call(ffi_pcg64_negative_binomial, g, n, size, prob)
}

# Refuses the first draw whose Poisson mean could pass 1e13: a gamma far in
# its tail, size + 10 sqrt(size), times the odds.
check_negative_binomial_means <- function(size, prob, n, call) {
  draws <- recycled_draws(n, size, prob)
  s <- draws[[1L]]
  p <- draws[[2L]]
  # NaN (an infinite size times odds of 0) fails too, as in the routine.
  over <- !((1 - p) / p * (s + 10 * sqrt(s)) <= 1e13)
  if (any(over)) {
    abort_draw(over, paste(
      "`size` and `prob` must keep (1 - prob) / prob * (size + 10 * sqrt(size)) at most 1e13,",
      "the Poisson's bound; draw %s has size = %s and prob = %s."
    ), draws, call)
  }
}

negative_binomial_params <- params(size = domain_above_0, prob = domain(above = 0, to = 1))
