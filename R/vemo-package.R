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
#'   and ranges, 32-bit words, bounded integers, permutations, and state
#'   export and import.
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
#' @section Arguments:
#' The functions follow R's own conventions, those of `runif(n)` and
#' `sample.int(n, size)`:
#'
#' * a count of continuous draws (uniform doubles, normal deviates) is `n`, as
#'   in `runif(n)`, and so is a count of raw 32-bit words ([mt_uint32()],
#'   [pcg64_uint32()]), which stand for the generator's output itself;
#' * a count of integer draws, or a sample size, is `size`;
#' * a bound or a population size is `n`, as in `sample.int(n, size)`.
#'
#' Every number is a plain numeric vector, integer or double. A classed value
#' such as a date, a time, a `difftime` or a factor is refused rather than
#' read as the numbers it stores. A bad argument raises an error of class
#' `vemo_error_argument` that names the argument and the call it was given to.
#'
#' @section Copies and parallel work:
#' A generator object refers to its state; it does not contain it. Copies made
#' by assignment (`h <- g`) or by passing `g` to a function share one stream:
#' a draw from either advances both.
#'
#' The same generator handed to several parallel workers (forked by
#' `parallel::mclapply()`, say) gives each of them a copy of the same state, so
#' every worker draws the same numbers. Give each worker a stream of its own instead:
#' spawn independent PCG64 generators with `pcg64_spawn()`, or jump an MT19937
#' generator ahead with `mt_jump()` once per worker. `mt_copy()` and
#' `pcg64_copy()` make an independent generator that starts from the current
#' state, for replaying a stream rather than splitting it.
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
