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
#' @section Families of draws:
#' Every function follows published rules that fix its stream bit for bit,
#' and the functions form three families: MT19937's own, the legacy MT19937
#' family (the `mt_np_*()` functions with the MT19937 functions it shares,
#' such as [mt_random()], [mt_randn()] and [mt_randint()]) and PCG64's. Two
#' functions of the same law in different families follow different rules,
#' so the same generator gives them different streams.
#'
#' | Draw | MT19937 | MT19937, legacy family | PCG64 |
#' |:--|:--|:--|:--|
#' | uniform doubles and ranges | [mt_random()], [mt_uniform()] | [mt_random()], [mt_uniform()] | [pcg64_random()], [pcg64_uniform()] |
#' | integers in a range | [mt_randbelow()], [mt_randrange()] | [mt_randint()] | [pcg64_integers()] |
#' | permutations and shuffles | [mt_permutation()], [mt_shuffle()] | [mt_np_permutation()], [mt_np_shuffle()] | [pcg64_permutation()], [pcg64_shuffle()] |
#' | samples | [mt_sample()], [mt_sample_int()] | [mt_np_sample()], [mt_np_sample_int()] | |
#' | bytes | [mt_randbytes()] | [mt_np_bytes()] | |
#' | normal, log-normal | [mt_gauss()], [mt_normal()], [mt_lognormal()] | [mt_randn()], [mt_np_lognormal()] | [pcg64_normal()], [pcg64_lognormal()] |
#' | exponential, gamma, beta | [mt_exponential()], [mt_gamma()], [mt_beta()] | [mt_np_exponential()], [mt_np_gamma()], [mt_np_beta()] | [pcg64_exponential()], [pcg64_gamma()], [pcg64_beta()] |
#' | chi-squared, F, t | | [mt_np_chisq()], [mt_np_f()], [mt_np_t()] | [pcg64_chisq()] |
#' | Pareto, Weibull | [mt_pareto()], [mt_weibull()] | [mt_np_pareto()] (Lomax), [mt_np_weibull()] | |
#' | triangular, von Mises | [mt_triangular()], [mt_vonmises()] | [mt_np_triangular()], [mt_np_vonmises()] | |
#' | Cauchy, Laplace, Gumbel, logistic | | [mt_np_cauchy()], [mt_np_laplace()], [mt_np_gumbel()], [mt_np_logistic()] | |
#' | Rayleigh, Wald, power | | [mt_np_rayleigh()], [mt_np_wald()], [mt_np_power()] | |
#' | Dirichlet, multivariate normal | | [mt_np_dirichlet()], [mt_np_mvnorm()] | |
#' | binomial | [mt_binomial()] | [mt_binomial_btpe()] | [pcg64_binomial()] |
#' | Poisson | | [mt_poisson()] | [pcg64_poisson()] |
#' | geometric, negative binomial | | [mt_np_geometric()], [mt_np_negative_binomial()] | [pcg64_geometric()], [pcg64_negative_binomial()] |
#' | hypergeometric, multinomial | | [mt_np_hypergeometric()], [mt_np_multinomial()] | [pcg64_hypergeometric()], [pcg64_multinomial()] |
#' | logarithmic series | | [mt_np_logseries()] | [pcg64_logseries()] |
#' | Zipf | | [mt_np_zipf()] | |
#'
#' @keywords internal
#' @useDynLib vemo, .registration = TRUE
"_PACKAGE"
