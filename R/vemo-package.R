#' vemo: reproducible Mersenne Twister and PCG64 random streams
#'
#' Two seedable generators whose output is fixed bit for bit by published
#' algorithms and seeding rules:
#'
#' * [mt19937()], the Mersenne Twister MT19937, with uniform doubles, 32-bit
#'   words, k-bit words, bounded integers, permutations, normal deviates by two
#'   methods sharing one cached value, and state export and import;
#' * [pcg64()], PCG64 (XSL-RR output on a 128-bit LCG), with uniform doubles
#'   and bounded integers.
#'
#' Each generator is an object that holds its own state: drawing from one never
#' touches R's own random number stream (`.Random.seed`) or another generator.
#' Generators cannot be saved with `saveRDS()`; save an MT19937 state with
#' [mt_get_state()] instead.
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
