#' Using vemo's generators from C++
#'
#' vemo's engines are header-only C++ under `include/vemo/` in the installed
#' package: the code behind the R functions, so C++ code that uses them draws
#' the same streams, bit for bit. A package uses them with
#' `LinkingTo: vemo` and `Imports: vemo` in its DESCRIPTION (and vemo
#' imported in its NAMESPACE, so it is loaded).
#'
#' @section Headers:
#' All in namespace `vemo`, C++11 or later; the engine headers include no R
#' header, throw no exceptions and keep no global state.
#' * `<vemo/vemo.h>`: everything below but `r_api.h`.
#' * `<vemo/mt19937.h>`: the record `vemo::MtState`, free functions over it
#'   (`vemo::mt_next32()`, `vemo::mt_next_double()`, ...) and the engine
#'   class `vemo::mt19937`. Seedings: `seed_default()`, `seed_words()`,
#'   `seed_bytes()` (as [mt_seed()] with a raw vector or a string's UTF-8
#'   bytes) and `seed_uint32()`. Draws, named as the R functions: `random()`,
#'   `uniform(min, max)`, `exponential(rate)`, `uint32()`, `getrandbits(bits)`
#'   (up to 64 bits), `randbelow(n)`, `randint(low, high)`,
#'   `gauss(mu, sigma)`, `randn(mean, sd)` (the polar method; both normals
#'   share the record's one cache) and `shuffle(first, last)` (as
#'   [mt_shuffle()]).
#' * `<vemo/mt19937_jump.h>` (included by `<vemo/mt19937.h>`): the MT19937
#'   jump ahead, as [mt_jump()]: `jump(count)` moves an engine `count` times
#'   2^128 outputs ahead, and `jump_by(poly, n, n_words)` any number of
#'   outputs `n`, with the jump polynomial `poly` made once by
#'   `vemo::mt_jump_poly(n, n_words, &poly)` (a few jumps' time for a 128-bit
#'   `n`, some 15 ms). Both drop the cached normal.
#' * `<vemo/pcg64.h>`: `vemo::Pcg64State`, its free functions and the engine
#'   class `vemo::pcg64` (seeded with 42 unless given a seed): `seed(s)`,
#'   `seed_words(entropy, n, key, n_key)` (a seed's and a spawn key's 32-bit
#'   words), `advance(delta)` and `jump(jumps)` (128-bit `vemo::U128`
#'   distances), `random()`, `uniform(min, max)`, `integers(low, high)` (as
#'   [pcg64_integers()], sharing the pending half-word), `next64()` and
#'   `next32()`; and, from `<vemo/distributions.h>` (which it includes),
#'   `normal()`, `exponential()`, `gamma(a)` and `poisson(lambda)` (an
#'   `int64_t`), as [pcg64_normal()], [pcg64_exponential()], [pcg64_gamma()]
#'   and [pcg64_poisson()] with their default parameters.
#' * `<vemo/distributions.h>`: the distributions over any engine with
#'   `random()` and `next64()`: `vemo::dist_normal(e)`,
#'   `vemo::dist_exponential(e)`, `vemo::dist_gamma(e, a)`,
#'   `vemo::dist_beta(e, a, b)` and `vemo::dist_poisson(e, lambda)` (which
#'   uses `random()` alone), each also taking its constants worked out once
#'   (`vemo::gamma_shape(a)`, `vemo::beta_shapes(a, b)`,
#'   `vemo::poisson_mean(lambda)`) for many draws. With the ziggurat tables of
#'   `<vemo/ziggurat_tables.h>`.
#' * `<vemo/np_continuous.h>` (included by `<vemo/mt19937.h>`): the legacy
#'   family's continuous draws over any engine with `random()` and `randn()`
#'   (the polar normal with the engine's cache), as `vemo::np_gamma(e,
#'   shape, scale)`; on `vemo::mt19937` the methods `np_exponential(scale)`,
#'   `np_standard_exponential()`, `np_standard_gamma(shape)`,
#'   `np_gamma(shape, scale)`, `np_beta(a, b)`, `np_chisq(df)`,
#'   `np_noncentral_chisq(df, ncp)`, `np_f(df1, df2)`,
#'   `np_noncentral_f(df1, df2, ncp)`, `np_t(df)`, `np_cauchy(location,
#'   scale)`, `np_lognormal(meanlog, sdlog)`, `np_pareto(shape)`,
#'   `np_weibull(shape, scale)`, `np_power(shape)`, `np_laplace()`,
#'   `np_gumbel()`, `np_logistic()` (location, scale), `np_rayleigh(scale)`,
#'   `np_wald(mean, scale)`, `np_triangular(min, max, mode)`,
#'   `np_vonmises(mu, kappa)` and `np_dirichlet(shapes, k, out, logs)`, as
#'   [mt_np_gamma()] and the other `mt_np_*()` functions, within their
#'   domains.
#' * `<vemo/sha512.h>`: `vemo::sha512_digest()`, used by byte seeds.
#' * `<vemo/discrete.h>` (included by both engine headers): counts over any
#'   engine, as `vemo::dist_binomial()`, `vemo::dist_geometric()`, ...; on
#'   `vemo::pcg64` the methods `binomial(n, p)`, `geometric(p)` (the trial of
#'   the first success: [pcg64_geometric()] plus one), `negative_binomial(r,
#'   p)`, `hypergeometric(good, bad, k)`, `multinomial(n, p, d, out)` (one
#'   draw's `d` counts into `out`) and `logseries(p)`; on `vemo::mt19937`
#'   `poisson(lambda)` and `binomial_btpe(n, p)`. Each gives the values of
#'   the R function it names, within that function's domain; `log k!` comes
#'   from the table in `<vemo/log_factorial_table.h>`.
#' * `VEMO_API_VERSION`: the version of this interface, a macro.
#'
#' Each engine is a standard UniformRandomBitGenerator (`result_type`,
#' `min()`, `max()`, `operator()` giving the next 32-bit or 64-bit output),
#' so `std::shuffle()` and the `<random>` distributions accept it; their
#' results then follow the C++ library's algorithms, not vemo's. Preconditions
#' are stated in the header comments and not checked (for example
#' `low < high`); bounds of 0 or 1 and ranges of one value give their value
#' without drawing, as in R.
#'
#' @section Drawing from a generator made in R:
#' `<vemo/r_api.h>` (which includes R's headers, with `R_NO_REMAP`, so it may
#' come before or after `<Rcpp.h>` and the standard headers) gives compiled
#' code the live record of a generator object `g` (or of its handle). Draws
#' made this way and draws made by the R functions form one stream, in the
#' order they are made. Each accessor comes in three forms, which differ only
#' in how they refuse what is not a live generator of the kind:
#'
#' * throwing, for C++ and Rcpp: `vemo::r::mt19937_or_throw(g)` and
#'   `vemo::r::pcg64_or_throw(g)` return engines (`vemo::mt19937_ref`,
#'   `vemo::pcg64_ref`) or throw `vemo::r::error`, a `std::exception`. The
#'   throw unwinds the caller's frames, running destructors, so an Rcpp
#'   function's arguments are released; Rcpp reports it as an R error with
#'   vemo's message:
#'   ```
#'   // [[Rcpp::export]]
#'   double shifted_draw(SEXP g, Rcpp::NumericVector x) {
#'     vemo::pcg64_ref rng = vemo::r::pcg64_or_throw(g);
#'     return x[0] + rng.random();
#'   }
#'   ```
#' * null pointer, for plain C++ without exceptions:
#'   `vemo::r::mt_record_or_null(g, &why)` and
#'   `vemo::r::pcg64_record_or_null(g, &why)` return the record or `nullptr`,
#'   filling the `vemo::r::refusal` `why` with the message and its kind
#'   (`argument`, `finalized`, `not_loaded`, `too_old`); clean up, then
#'   raise `why.message` as you see fit.
#' * jumping, for plain `.Call` code that holds no C++ object with a
#'   destructor: `vemo::r::mt19937_of(g)`, `vemo::r::pcg64_of(g)`,
#'   `vemo::r::mt_record(g)` and `vemo::r::pcg64_record(g)` raise the R error
#'   themselves, with the classes of the package's own errors
#'   (`vemo_error_argument`, and `vemo_error_finalized` for a generator whose
#'   record is gone, such as one restored from serialization format 2).
#'
#' The messages are the R functions' own, alike for both kinds: they name
#' `g`, the R call that reached the compiled code, and what was received
#' ("`g` must be a generator created by `pcg64()`, not 42."). The accessors
#' also check that vemo is loaded (a package must import it in its NAMESPACE)
#' and that the installed vemo offers at least the interface version the
#' code was compiled against (`VEMO_API_VERSION`); `vemo::r::api_version()`
#' and `vemo::r::api_at_least(required, &why)` ask the same directly.
#'
#' Lifetime: the record lives as long as the R object is reachable, so keep
#' the object reachable (protected, or an argument of the running `.Call`)
#' while the engine is in use. Threads: R's main thread only; an engine of
#' one's own may be used on any thread.
#'
#' @name vemo_cpp
#' @family C++ interface
#' @examples
#' # The headers, as a package with LinkingTo: vemo sees them:
#' dir(system.file("include", "vemo", package = "vemo"))
#'
#' # C++ such as
#' #   vemo::mt19937 g;  g.seed_words({42});  double u = g.random();
#' # gives what R gives:
#' mt_random(mt19937(42))
NULL
