// Every .Call entry point, in the order of the routine table. Those that draw
// or change a generator's state take the generator object `g` or its bare
// handle `ptr` (src/host/generator.h); copies and anchors take the handle.
#ifndef VEMO_HOST_ROUTINES_H
#define VEMO_HOST_ROUTINES_H

#include "host/r.h"

extern "C" {
SEXP ffi_mt_new();
SEXP ffi_mt_seed_words(SEXP ptr, SEXP key_words);
SEXP ffi_mt_seed_bytes(SEXP ptr, SEXP raw_bytes);
SEXP ffi_mt_random(SEXP ptr, SEXP n);
SEXP ffi_mt_uint32(SEXP ptr);
SEXP ffi_mt_getrandbits_words(SEXP ptr, SEXP bits);
SEXP ffi_mt_randbelow(SEXP ptr, SEXP n);
SEXP ffi_mt_shuffle_perm(SEXP ptr, SEXP len);
SEXP ffi_mt_gauss(SEXP ptr, SEXP mu, SEXP sigma);
SEXP ffi_mt_getstate(SEXP ptr);
SEXP ffi_mt_setstate(SEXP ptr, SEXP state_vec, SEXP index, SEXP has_cached, SEXP cached);
SEXP ffi_mt_seed_uint32(SEXP ptr, SEXP seed);
SEXP ffi_mt_np_randn(SEXP ptr, SEXP n, SEXP mean, SEXP sd);
SEXP ffi_mt_np_randint(SEXP ptr, SEXP low, SEXP high, SEXP size);
SEXP ffi_pcg64_new();
SEXP ffi_pcg64_seed(SEXP ptr, SEXP seed);
SEXP ffi_pcg64_random(SEXP ptr, SEXP n);
SEXP ffi_pcg64_integers(SEXP ptr, SEXP low, SEXP high, SEXP size);
SEXP ffi_mt_copy(SEXP ptr);
SEXP ffi_mt_anchor(SEXP ptr);
SEXP ffi_pcg64_getstate(SEXP ptr);
SEXP ffi_pcg64_setstate(SEXP ptr, SEXP state, SEXP increment, SEXP has_spare, SEXP spare);
SEXP ffi_pcg64_copy(SEXP ptr);
SEXP ffi_pcg64_anchor(SEXP ptr);
SEXP ffi_pcg64_seed_words(SEXP ptr, SEXP entropy, SEXP spawn_key);
SEXP ffi_pcg64_advance(SEXP ptr, SEXP delta);
SEXP ffi_pcg64_jump(SEXP ptr, SEXP jumps);
SEXP ffi_pcg64_entropy();
SEXP ffi_mt_jump(SEXP ptr, SEXP jumps);
SEXP ffi_mt_uniform(SEXP ptr, SEXP n, SEXP min, SEXP max);
SEXP ffi_mt_exponential(SEXP ptr, SEXP n, SEXP rate);
SEXP ffi_mt_randbelow_vector(SEXP ptr, SEXP n, SEXP size);
SEXP ffi_mt_sample_int(SEXP ptr, SEXP n, SEXP size);
SEXP ffi_mt_sample_replace(SEXP ptr, SEXP n, SEXP size);
SEXP ffi_mt_sample_weighted(SEXP ptr, SEXP prob, SEXP size);
SEXP ffi_mt_randint_wide(SEXP ptr, SEXP low, SEXP high, SEXP size);
SEXP ffi_pcg64_uniform(SEXP ptr, SEXP n, SEXP min, SEXP max);
SEXP ffi_pcg64_uint32(SEXP ptr, SEXP n);
SEXP ffi_pcg64_shuffle_perm(SEXP ptr, SEXP len);
SEXP ffi_pcg64_integers_wide(SEXP ptr, SEXP low, SEXP high, SEXP size);
SEXP ffi_mt_uint32_vector(SEXP g, SEXP n);
SEXP ffi_pcg64_spawn(SEXP g, SEXP n, SEXP prototype);
SEXP ffi_generator_status(SEXP g);
SEXP ffi_pcg64_seed_material(SEXP g);
SEXP ffi_pcg64_set_seed_material(SEXP g, SEXP material);
SEXP ffi_decimal_words(SEXP x);
SEXP ffi_pcg64_uniform_recycled(SEXP g, SEXP n, SEXP min, SEXP max);
SEXP ffi_pcg64_normal(SEXP g, SEXP n, SEXP mean, SEXP sd);
SEXP ffi_pcg64_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog);
SEXP ffi_pcg64_exponential(SEXP g, SEXP n, SEXP rate, SEXP scale);
SEXP ffi_pcg64_gamma(SEXP g, SEXP n, SEXP shape, SEXP rate, SEXP scale);
SEXP ffi_pcg64_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2);
SEXP ffi_pcg64_chisq(SEXP g, SEXP n, SEXP df);
SEXP ffi_pcg64_poisson(SEXP g, SEXP n, SEXP lambda);
SEXP ffi_mt_normal(SEXP g, SEXP n, SEXP mean, SEXP sd);
SEXP ffi_mt_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog);
SEXP ffi_mt_gamma(SEXP g, SEXP n, SEXP shape, SEXP scale);
SEXP ffi_mt_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2);
SEXP ffi_mt_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa);
SEXP ffi_mt_triangular(SEXP g, SEXP n, SEXP min, SEXP max, SEXP mode);
SEXP ffi_mt_pareto(SEXP g, SEXP n, SEXP shape);
SEXP ffi_mt_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale);
SEXP ffi_mt_binomial(SEXP g, SEXP n, SEXP size, SEXP prob);
SEXP ffi_mt_randrange(SEXP g, SEXP start, SEXP stop, SEXP step, SEXP size);
SEXP ffi_mt_randbytes(SEXP g, SEXP n);
SEXP ffi_mt_uniform_recycled(SEXP g, SEXP n, SEXP min, SEXP max);
SEXP ffi_mt_exponential_recycled(SEXP g, SEXP n, SEXP rate);
SEXP ffi_mt_randn_recycled(SEXP g, SEXP n, SEXP mean, SEXP sd);
SEXP ffi_pcg64_binomial(SEXP g, SEXP n, SEXP size, SEXP prob);
SEXP ffi_pcg64_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k);
SEXP ffi_pcg64_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob);
SEXP ffi_pcg64_logseries(SEXP g, SEXP n, SEXP prob);
SEXP ffi_mt_binomial_btpe(SEXP g, SEXP n, SEXP size, SEXP prob);
SEXP ffi_pcg64_geometric(SEXP g, SEXP n, SEXP prob);
SEXP ffi_pcg64_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob);
SEXP ffi_mt_poisson(SEXP g, SEXP n, SEXP lambda);
SEXP ffi_mt_seed_bytes_digest(SEXP g, SEXP raw_bytes);
// The legacy family's continuous draws.
SEXP ffi_mt_np_exponential(SEXP g, SEXP n, SEXP scale);
SEXP ffi_mt_np_gamma(SEXP g, SEXP n, SEXP shape, SEXP scale);
SEXP ffi_mt_np_beta(SEXP g, SEXP n, SEXP shape1, SEXP shape2);
SEXP ffi_mt_np_chisq(SEXP g, SEXP n, SEXP df, SEXP ncp);
SEXP ffi_mt_np_f(SEXP g, SEXP n, SEXP df1, SEXP df2, SEXP ncp);
SEXP ffi_mt_np_t(SEXP g, SEXP n, SEXP df);
SEXP ffi_mt_np_cauchy(SEXP g, SEXP n, SEXP location, SEXP scale);
SEXP ffi_mt_np_lognormal(SEXP g, SEXP n, SEXP meanlog, SEXP sdlog);
SEXP ffi_mt_np_pareto(SEXP g, SEXP n, SEXP shape);
SEXP ffi_mt_np_weibull(SEXP g, SEXP n, SEXP shape, SEXP scale);
SEXP ffi_mt_np_power(SEXP g, SEXP n, SEXP shape);
SEXP ffi_mt_np_laplace(SEXP g, SEXP n, SEXP location, SEXP scale);
SEXP ffi_mt_np_gumbel(SEXP g, SEXP n, SEXP location, SEXP scale);
SEXP ffi_mt_np_logistic(SEXP g, SEXP n, SEXP location, SEXP scale);
SEXP ffi_mt_np_rayleigh(SEXP g, SEXP n, SEXP scale);
SEXP ffi_mt_np_wald(SEXP g, SEXP n, SEXP mean, SEXP scale);
SEXP ffi_mt_np_triangular(SEXP g, SEXP n, SEXP min, SEXP max, SEXP mode);
SEXP ffi_mt_np_vonmises(SEXP g, SEXP n, SEXP mu, SEXP kappa);
SEXP ffi_mt_np_dirichlet(SEXP g, SEXP n, SEXP alpha);
SEXP ffi_base_rng_hand_over(SEXP kind, SEXP g);
SEXP ffi_base_rng_settle();
SEXP ffi_base_rng_kind();
SEXP ffi_base_rng_state();
SEXP ffi_simd_paths(SEXP off);
SEXP ffi_pcg64_sample_replace(SEXP g, SEXP n, SEXP size);
SEXP ffi_pcg64_sample_int(SEXP g, SEXP n, SEXP size, SEXP shuffle);
SEXP ffi_pcg64_sample_weighted(SEXP g, SEXP prob, SEXP size, SEXP replace);
SEXP ffi_pcg64_permuted(SEXP g, SEXP x, SEXP margin);
SEXP ffi_pcg64_bytes(SEXP g, SEXP n);
SEXP ffi_pcg64_zipf(SEXP g, SEXP n, SEXP a);
SEXP ffi_pcg64_mvhypergeometric(SEXP g, SEXP n, SEXP colors, SEXP size, SEXP method);
SEXP ffi_compensated_sum(SEXP x);
SEXP ffi_pcg64_integers_closed(SEXP g, SEXP low, SEXP high, SEXP size);
}

#endif
