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
#' * `<vemo/mt19937_jump.h>`: the MT19937 jump ahead, as [mt_jump()]:
#'   `jump(count)` moves an engine `count` times 2^128 outputs ahead, and
#'   `jump_by(poly, n, n_words)` any number of outputs `n`, with the jump
#'   polynomial `poly` made once by `vemo::mt_jump_poly(n, n_words, &poly)`
#'   (a few jumps' time for a 128-bit `n`, some 15 ms). Both drop the
#'   cached normal. Its tables are large, so include it only where you jump.
#' * `<vemo/pcg64.h>`: `vemo::Pcg64State`, its free functions and the engine
#'   class `vemo::pcg64` (seeded with 42 unless given a seed): `seed(s)`,
#'   `seed_words(entropy, n, key, n_key)` (a seed's and a spawn key's 32-bit
#'   words), `advance(delta)` and `jump(jumps)` (128-bit `vemo::U128`
#'   distances), `random()`, `uniform(min, max)`, `integers(low, high)` (as
#'   [pcg64_integers()], sharing the pending half-word), `next64()` and
#'   `next32()`.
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
#' `<vemo/r_api.h>` (which includes R's headers) gives compiled code the live
#' record of a generator object: `vemo::r::mt19937_of(g)` and
#' `vemo::r::pcg64_of(g)` return engines (`vemo::mt19937_ref`,
#' `vemo::pcg64_ref`) with the methods above, and `vemo::r::mt_record(g)`,
#' `vemo::r::pcg64_record(g)` the record itself; `g` is the object or its
#' handle. They reach vemo through `R_GetCCallable()`. Draws made this way
#' and draws made by the R functions form one stream, in the order they are
#' made.
#'
#' They refuse what is not a live generator of the kind with the errors the
#' package's routines raise: a value of another kind or a foreign external
#' pointer ("`ptr` must be a `vemo_mt` external pointer.", "Expected PCG64
#' external pointer.") and a generator whose record is gone, such as one
#' restored by [readRDS()] ("`vemo_mt` pointer has been finalized.", "PCG64
#' state pointer is NULL."). The error jumps out of the calling C++ function,
#' so call them before creating objects whose destructors must run.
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
