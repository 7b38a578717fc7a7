# Discrete distributions of the legacy MT19937 family: each rule applied to
# the generator's 53-bit doubles (and, for the negative binomial's gamma, its
# polar normals with their cache), bit for bit, as the public header has them
# (vemo/np_discrete.h).

#' Geometric counts of the legacy MT19937 family
#'
#' `mt_np_geometric()` draws `n` geometric counts as [stats::rgeom()] counts
#' them, the failures before the first success in trials of probability
#' `prob`, by the rule of the widely used legacy family of MT19937 draws:
#' for `prob` from 1/3 (0.3333333333333333), a sequential search, which adds
#' `prob * (1 - prob)^(x - 1)` to a running sum until a uniform `u`
#' ([mt_random()]) is at most the sum; below it, the trial
#' `ceiling(log1p(-u) / log(1 - prob))`. The count is the trial minus one.
#'
#' Two faults of the legacy form are mended, with no other value changed:
#' the search's running sum stops growing a few units in the last place
#' below 1 for about one `prob` in four between 1/3 and 0.93, where the
#' legacy loop never ends for a `u` above it (here the search stops there);
#' and `u = 0` gives the trial 0, a count of -1 (here the trial is 1).
#' `prob` at or below 2^-54 is refused: `1 - prob` is then 1, and the legacy
#' form divides by `log(1) = 0`. For small `prob`, `log(1 - prob)` (the
#' legacy form's, where `log1p(-prob)` would be exact) has a relative error
#' of up to about `5.6e-17 / prob`, which scales the values by as much (1e-6
#' at `prob = 5.6e-11`).
#'
#' [pcg64_geometric()] is the PCG64 family's geometric, by other rules.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param prob Probabilities of success, above 2^-54 and at most 1, recycled
#'   along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (as for [stats::rpois()]).
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_geometric(g, 5, prob = 0.2)
mt_np_geometric <- function(g, n = 1L, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_geometric, g, n, check_param(prob, np_geometric_params$prob, n))
}

np_geometric_params <- params(prob = domain(above = 2^-54, to = 1, labels = c(low = "2^-54")))

#' Negative binomial counts of the legacy MT19937 family
#'
#' `mt_np_negative_binomial()` draws `n` negative binomial counts as
#' [stats::rnbinom()] counts them, the failures before the `size`-th success
#' in trials of probability `prob`, by the rule of the widely used legacy
#' family of MT19937 draws: a Poisson count, as [mt_poisson()] draws it,
#' whose mean is the family's standard gamma of shape `size` (as
#' [mt_np_gamma()] draws it with scale 1, its normals from the cache that
#' [mt_randn()] shares) times `(1 - prob) / prob`. The gamma is drawn even when `prob` is 1
#' (the Poisson of mean 0 then draws nothing). `rnbinom()`'s `mu` is not
#' offered: the stream is defined on `prob`.
#'
#' The legacy form accepts `prob = 0` and means beyond 2^63, returning
#' -9223372036854775808 for them; here a pair is refused when
#' `(1 - prob) / prob * (size + 10 * sqrt(size))` exceeds 1e13, the
#' Poisson's bound on its mean (beyond it the Poisson method no longer gives
#' Poisson counts), as [pcg64_negative_binomial()] refuses it.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param size Target numbers of successes, above 0 (not necessarily whole),
#'   recycled along the draws.
#' @param prob Probabilities of success, above 0 and at most 1, recycled
#'   along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_negative_binomial(g, 5, size = 3, prob = 0.5)
mt_np_negative_binomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  draw_negative_binomial(g, n, size, prob, legacy = TRUE, sys.call())
}

#' Hypergeometric counts of the legacy MT19937 family
#'
#' `mt_np_hypergeometric()` draws `nn` counts of white items among `k` drawn
#' without replacement from `m` white and `n` black ones, as
#' [stats::rhyper()] (with its argument names) counts them, by the rules of
#' the widely used legacy family of MT19937 draws, from the generator's
#' 53-bit doubles ([mt_random()]):
#' * `k = 0` gives 0 and draws nothing (the legacy form refuses it);
#' * `k` up to 10, a sequential method: the items of the less numerous colour
#'   are followed one draw at a time, one uniform a draw, and nothing is drawn
#'   when there are none;
#' * `k` above 10 (whatever `m` and `n`), Stadlober's ratio of uniforms
#'   (HRUA) in the legacy form, whose hat's spread uses `k` where the
#'   published form has `min(k, m + n - k)` (a wider hat, so the law is the
#'   same), and whose log-gamma is the Stirling series of [mt_poisson()].
#'
#' Two faults of the legacy form are mended, with no other value changed: in
#' the sequential method, once every item left is of the less numerous
#' colour, a draw of the uniform `1 - 2^-53` would take two of them and end
#' outside the support (here it takes one); and in HRUA a point made of the
#' uniforms 0 and 0.5 is `NaN`, which the legacy form converts to an integer
#' (here it is rejected like any point outside the hat).
#'
#' [pcg64_hypergeometric()] is the PCG64 family's, by other rules.
#'
#' @inheritParams mt_random
#' @param nn Number of values, a whole number from 0.
#' @param m,n Numbers of white and black items: whole numbers from 0 to
#'   2147483647, recycled along the draws.
#' @param k Numbers of items drawn: whole numbers from 0 to `m + n`, recycled
#'   along the draws.
#' @return An integer vector of length `nn`.
#' @references Stadlober, E. (1990). The ratio of uniforms approach for
#'   generating discrete random variates. *Journal of Computational and
#'   Applied Mathematics*, 31(1), 181-189.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_hypergeometric(g, 5, m = 50, n = 50, k = 20)
mt_np_hypergeometric <- function(g, nn = 1L, m, n, k) {
  if (missing(g)) abort_missing("g", sys.call())
  draw_hypergeometric(g, nn, m, n, k, legacy = TRUE, sys.call())
}

np_hypergeometric_params <- params(m = domain(from = 0, to = 2147483647, whole = TRUE),
                                   n = domain(from = 0, to = 2147483647, whole = TRUE),
                                   k = domain(from = 0, to = 4294967294, whole = TRUE))

#' Logarithmic series counts of the legacy MT19937 family
#'
#' `mt_np_logseries()` draws `n` values of the logarithmic series
#' distribution, `P(k) = -prob^k / (k log(1 - prob))` for `k = 1, 2, ...`, by
#' Kemp's (1981) method LK in the form of the widely used legacy family of
#' MT19937 draws, from the generator's 53-bit doubles ([mt_random()]): a
#' uniform `v` of at least `prob` gives 1; otherwise
#' `q = 1 - exp(log(1 - prob) * u)` for another uniform `u`, and `v` gives
#' `floor(1 + log(v) / log(q))` when at most `q^2` (a `v` of 0 starts over),
#' 1 when at least `q` and 2 between. (`log(1 - prob)` and `1 - exp()`, not
#' `log1p()` and `expm1()`: the legacy form.) `prob = 0` gives 1 and draws
#' one double. For `prob` near 1 the values can pass 2^53.
#'
#' [pcg64_logseries()] is the PCG64 family's, by the same method with
#' `log1p()` and `expm1()`.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param prob Parameters from 0 to below 1, recycled along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range.
#' @references Kemp, A. W. (1981). Efficient generation of logarithmically
#'   distributed pseudo-random variables. *Journal of the Royal Statistical
#'   Society, Series C*, 30(3), 249-253.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_logseries(g, 5, prob = 0.9)
mt_np_logseries <- function(g, n = 1L, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_logseries, g, n, check_param(prob, logseries_params$prob, n))
}

#' Zipf counts of the legacy MT19937 family
#'
#' `mt_np_zipf()` draws `n` values of the Zipf distribution with exponent
#' `a`, `P(k)` proportional to `k^-a` for `k = 1, 2, ...`, by the rejection
#' rule of the widely used legacy family of MT19937 draws, from the
#' generator's 53-bit doubles ([mt_random()]): with `b = 2^(a - 1)`, each
#' attempt draws `u = 1 - mt_random()` then `v`, takes
#' `x = floor(u^(-1 / (a - 1)))`, draws again when `x` is above 2^63, and
#' accepts `x` when `v * x * (t - 1) / (b - 1) <= t / b` for
#' `t = (1 + 1 / x)^(a - 1)`. The law is Zipf's truncated at 2^63.
#'
#' Two faults of the legacy form are mended, with no other value changed:
#' from `a = 1025` on `b` is infinite and the legacy loop never ends; here
#' the value is 1 (the probability of anything else is below 2^-1024) and
#' nothing is drawn. A candidate of exactly 2^63 (it occurs: `a =
#' 1.010000057` with `u = 0.6461748069285068`) is returned as the double
#' 9223372036854775808, where the legacy form gives -9223372036854775808.
#' `a` below `1 + 1e-6` is refused: nearly every candidate is then above
#' 2^63, about `1 / (44 (a - 1))` attempts are needed a value (more than
#' 23,000 there), and near 1 the legacy form runs for hours.
#'
#' @inheritParams mt_random
#' @param n Number of values, a whole number from 0.
#' @param a Exponents, from `1 + 1e-6` (that is, with `a - 1` at least
#'   1e-6), recycled along the draws.
#' @return An integer vector of length `n`, or a double vector when a value
#'   exceeds R's integer range (values up to 2^63 are exact).
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_zipf(g, 5, a = 2)
mt_np_zipf <- function(g, n = 1L, a) {
  if (missing(g)) abort_missing("g", sys.call())
  .Call(ffi_mt_np_zipf, g, n, check_param(a, np_zipf_params$a, n))
}

# The least double a with a - 1 >= 1e-6.
np_zipf_params <- params(a = domain(from = 1.0000010000000001, labels = c(low = "1 + 1e-6")))

#' Multinomial counts of the legacy MT19937 family
#'
#' `mt_np_multinomial()` draws `n` multinomial vectors of `size` items over
#' `length(prob)` categories by the rule of the widely used legacy family of
#' MT19937 draws: for each category but the last, in order, the share
#' `c = prob[j] / rem` of the probability `rem` left (`c` above 1 by
#' rounding is 1); no items left or `c = 0` gives 0 and draws nothing,
#' otherwise the count is a binomial of the items left, drawn as
#' [mt_binomial_btpe()] draws it. Once no items remain the draw stops; the
#' last category takes those left. The last element of `prob` is not used.
#'
#' As for [pcg64_multinomial()], `prob` is not normalised: it must sum (R's
#' [sum()]) to 1 within 1.5e-8, and, the legacy rule's own check, its first
#' `length(prob) - 1` elements must not sum (by compensated summation) above
#' `1 + 1e-12`.
#'
#' @inheritParams mt_random
#' @param n Number of draws, a whole number from 0, with `n * length(prob)` at
#'   most 2147483647.
#' @param size Number of items, a single whole number from 0 to 2147483647.
#' @param prob Category probabilities: a non-empty vector of values from 0 to
#'   1 summing to 1.
#' @return An integer matrix with `length(prob)` rows (named from
#'   `names(prob)`) and `n` columns, column `j` the `j`-th draw.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' mt_np_multinomial(g, 3, size = 10, prob = c(a = 0.2, b = 0.3, c = 0.5))
mt_np_multinomial <- function(g, n = 1L, size, prob) {
  if (missing(g)) abort_missing("g", sys.call())
  call <- sys.call()
  p <- check_multinomial(n, size, prob, call)
  # The legacy rule's own check, which only a last element near 0 can meet.
  head_total <- .Call(ffi_compensated_sum, p[-length(p)])
  if (head_total > 1 + 1e-12) {
    abort_argument(sprintf("`prob` without its last element must sum to at most 1 + 1e-12, not %s.",
                           format(head_total, digits = 17L)), call)
  }
  name_categories(.Call(ffi_mt_np_multinomial, g, n, as.double(size), p), prob)
}
