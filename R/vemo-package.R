#' vemo: reproducible Mersenne Twister and PCG64 random streams
#'
#' Two seedable generators whose output is fixed bit for bit by published
#' algorithms and seeding rules:
#'
#' * [mt19937()], the Mersenne Twister MT19937, with uniform doubles, 32-bit
#'   words, k-bit words, bounded integers, permutations, normal deviates by two
#'   methods sharing one cached value, uniform ranges, exponentials, sampling
#'   with and without replacement and with weights, and state export and
#'   import;
#' * [pcg64()], PCG64 (XSL-RR output on a 128-bit LCG), with uniform doubles
#'   and ranges, 32-bit words, bounded integers and permutations.
#'
#' Each generator is an object that holds its own state: drawing from one never
#' touches R's own random number stream (`.Random.seed`) or another generator.
#' Generators cannot be saved with `saveRDS()`; save an MT19937 state with
#' [mt_get_state()] instead.
#'
#' Arguments follow R's own naming: a count of continuous draws is `n` (as in
#' `runif(n)`), a count of integer draws or a sample size is `size`, and a
#' bound or population size is `n` (as in `sample.int(n, size)`).
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
