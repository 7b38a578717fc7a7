#' vemo: reproducible Mersenne Twister and PCG64 random streams
#'
#' Two seedable generators whose output is fixed bit for bit by published
#' algorithms and seeding rules:
#'
#' * [mt19937()], the Mersenne Twister MT19937, with uniform doubles, 32-bit
#'   words, k-bit words, bounded integers, permutations, normal deviates by two
#'   methods sharing one cached value, and state export and import;
#' * [pcg64()], PCG64 (XSL-RR output on a 128-bit LCG), with uniform doubles,
#'   bounded integers, and state export and import.
#'
#' Each generator is an object that holds its own state: drawing from one never
#' touches R's own random number stream (`.Random.seed`) or another generator.
#' A generator refers to its state like an environment: copies made by
#' assignment share one stream, and [mt_copy()] and [pcg64_copy()] make
#' independent ones. Generators travel: `saveRDS()`, `serialize()`, `save()`
#' and the workers of the parallel package restore them live, with the state
#' they had when saved (serialization format version 3, R's default; the older
#' version 2 cannot carry their state, and such a generator is restored
#' finalized). [mt_get_state()] and [pcg64_get_state()] give the state as
#' plain data. A generator read from a file written by a version of vemo whose
#' generators could not travel is finalized, and using it raises an error of
#' class `vemo_error_finalized`.
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
