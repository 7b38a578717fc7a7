#' vemo: reproducible Mersenne Twister and PCG64 random streams
#'
#' @description
#' Two seedable generators whose output is fixed bit for bit by published
#' algorithms and seeding rules: [mt19937()], the Mersenne Twister MT19937,
#' and [pcg64()], PCG64 (XSL-RR output on a 128-bit LCG). Each draws
#' uniforms, words, bounded integers, bytes, permutations, samples and some
#' thirty distributions; MT19937 has a second, legacy family of draws
#' (`mt_np_*()`). The section "Families of draws" below lists them.
#'
#' @details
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
#' The functions follow base R's conventions, those of `rnorm(n)` and
#' `sample.int(n, size)`:
#'
#' * the number of values drawn is `n`, as in `rnorm(n)` and `rpois(n,
#'   lambda)`, for every distribution, discrete ones included
#'   ([mt_poisson()], [pcg64_binomial()]), and for raw words and bytes
#'   ([mt_uint32()], [mt_randbytes()], [pcg64_bytes()]);
#' * where base R's counterpart names the count otherwise, so does vemo:
#'   `size` for samples, where `n` is the population (`sample.int(n, size)`:
#'   [mt_sample_int()], [pcg64_sample_int()]), and `nn` for the
#'   hypergeometric, whose `n` is a parameter (`rhyper(nn, m, n, k)`:
#'   [pcg64_hypergeometric()], [mt_np_hypergeometric()]);
#' * integers in a range take the count as `size`, after their bounds
#'   ([mt_randint()], [mt_randrange()], [mt_randbelow()],
#'   [pcg64_integers()]), as the published functions they reproduce do;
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
#' every worker draws the same numbers. Give each worker a stream of its own
#' instead: spawn independent PCG64 generators with [pcg64_spawn()], or make
#' MT19937 streams jumped apart with [mt_streams()]. To let base R's own
#' functions (and packages that call them) draw from such a stream in a
#' worker, see [register_base_rng()]. [mt_copy()] and
#' `pcg64_copy()` make an independent generator that starts from the current
#' state, for replaying a stream rather than splitting it.
#'
#' @section Families of draws:
#' Every function follows published rules that fix its stream bit for bit,
#' and the functions form three families: MT19937's own, the legacy MT19937
#' family (the `mt_np_*()` functions with the MT19937 functions it shares,
#' such as [mt_random()], [mt_randn()] and [mt_randint()]) and PCG64's. Two
#' functions of the same law in different families follow different rules,
#' so the same generator gives them different streams.
#'
#' Each item below names a law and the functions that draw it in each
#' family: "MT19937" for MT19937's own, "legacy" for the legacy MT19937 family
#' and "PCG64" for PCG64's. A family left out of an item has no such draw.
#'
#' * uniform doubles and ranges. MT19937: [mt_random()], [mt_uniform()];
#'   legacy: [mt_random()], [mt_uniform()]; PCG64: [pcg64_random()],
#'   [pcg64_uniform()].
#' * integers in a range. MT19937: [mt_randbelow()], [mt_randrange()];
#'   legacy: [mt_randint()]; PCG64: [pcg64_integers()].
#' * permutations and shuffles. MT19937: [mt_permutation()], [mt_shuffle()];
#'   legacy: [mt_np_permutation()], [mt_np_shuffle()]; PCG64:
#'   [pcg64_permutation()], [pcg64_shuffle()], [pcg64_permuted()].
#' * samples. MT19937: [mt_sample()], [mt_sample_int()]; legacy:
#'   [mt_np_sample()], [mt_np_sample_int()]; PCG64: [pcg64_sample()],
#'   [pcg64_sample_int()].
#' * bytes. MT19937: [mt_randbytes()]; legacy: [mt_np_bytes()]; PCG64:
#'   [pcg64_bytes()].
#' * normal, log-normal. MT19937: [mt_gauss()], [mt_normal()],
#'   [mt_lognormal()]; legacy: [mt_randn()], [mt_np_lognormal()]; PCG64:
#'   [pcg64_normal()], [pcg64_lognormal()].
#' * exponential, gamma, beta. MT19937: [mt_exponential()], [mt_gamma()],
#'   [mt_beta()]; legacy: [mt_np_exponential()], [mt_np_gamma()],
#'   [mt_np_beta()]; PCG64: [pcg64_exponential()], [pcg64_gamma()],
#'   [pcg64_beta()].
#' * chi-squared, F, t. Legacy: [mt_np_chisq()], [mt_np_f()], [mt_np_t()];
#'   PCG64: [pcg64_chisq()], [pcg64_f()], [pcg64_t()].
#' * Pareto, Weibull. MT19937: [mt_pareto()], [mt_weibull()]; legacy:
#'   [mt_np_pareto()] (Lomax), [mt_np_weibull()]; PCG64: [pcg64_pareto()]
#'   (Lomax), [pcg64_weibull()].
#' * triangular, von Mises. MT19937: [mt_triangular()], [mt_vonmises()];
#'   legacy: [mt_np_triangular()], [mt_np_vonmises()]; PCG64:
#'   [pcg64_triangular()], [pcg64_vonmises()].
#' * Cauchy, Laplace, Gumbel, logistic. Legacy: [mt_np_cauchy()],
#'   [mt_np_laplace()], [mt_np_gumbel()], [mt_np_logistic()]; PCG64:
#'   [pcg64_cauchy()], [pcg64_laplace()], [pcg64_gumbel()], [pcg64_logistic()].
#' * Rayleigh, Wald, power. Legacy: [mt_np_rayleigh()], [mt_np_wald()],
#'   [mt_np_power()]; PCG64: [pcg64_rayleigh()], [pcg64_wald()],
#'   [pcg64_power()].
#' * Dirichlet, multivariate normal. Legacy: [mt_np_dirichlet()],
#'   [mt_np_mvnorm()]; PCG64: [pcg64_dirichlet()], [pcg64_mvnorm()].
#' * binomial. MT19937: [mt_binomial()]; legacy: [mt_binomial_btpe()]; PCG64:
#'   [pcg64_binomial()].
#' * Poisson. Legacy: [mt_poisson()]; PCG64: [pcg64_poisson()].
#' * geometric, negative binomial. Legacy: [mt_np_geometric()],
#'   [mt_np_negative_binomial()]; PCG64: [pcg64_geometric()],
#'   [pcg64_negative_binomial()].
#' * hypergeometric, multinomial. Legacy: [mt_np_hypergeometric()],
#'   [mt_np_multinomial()]; PCG64: [pcg64_hypergeometric()],
#'   [pcg64_multinomial()], [pcg64_mvhypergeometric()].
#' * logarithmic series. Legacy: [mt_np_logseries()]; PCG64:
#'   [pcg64_logseries()].
#' * Zipf. Legacy: [mt_np_zipf()]; PCG64: [pcg64_zipf()].
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
