#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "host/anchor.h"
#include "host/c_callable.h"
#include "host/handles.h"
#include "host/routines.h"

// Through void (*)(void), the generic function pointer type, so that no
// compiler warns about the cast between function types.
#define CALLDEF(name, n) {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), n}

static const R_CallMethodDef call_routines[] = {
    CALLDEF(ffi_mt_new, 0),
    CALLDEF(ffi_mt_seed_words, 2),
    CALLDEF(ffi_mt_seed_bytes, 2),
    CALLDEF(ffi_mt_random, 2),
    CALLDEF(ffi_mt_uint32, 1),
    CALLDEF(ffi_mt_getrandbits_words, 2),
    CALLDEF(ffi_mt_randbelow, 2),
    CALLDEF(ffi_mt_shuffle_perm, 2),
    CALLDEF(ffi_mt_gauss, 3),
    CALLDEF(ffi_mt_getstate, 1),
    CALLDEF(ffi_mt_setstate, 5),
    CALLDEF(ffi_mt_seed_uint32, 2),
    CALLDEF(ffi_mt_np_randn, 4),
    CALLDEF(ffi_mt_np_randint, 4),
    CALLDEF(ffi_pcg64_new, 0),
    CALLDEF(ffi_pcg64_seed, 2),
    CALLDEF(ffi_pcg64_random, 2),
    CALLDEF(ffi_pcg64_integers, 4),
    CALLDEF(ffi_mt_copy, 1),
    CALLDEF(ffi_mt_anchor, 1),
    CALLDEF(ffi_pcg64_getstate, 1),
    CALLDEF(ffi_pcg64_setstate, 5),
    CALLDEF(ffi_pcg64_copy, 1),
    CALLDEF(ffi_pcg64_anchor, 1),
    CALLDEF(ffi_pcg64_seed_words, 3),
    CALLDEF(ffi_pcg64_advance, 2),
    CALLDEF(ffi_pcg64_jump, 2),
    CALLDEF(ffi_pcg64_entropy, 0),
    CALLDEF(ffi_mt_jump, 2),
    CALLDEF(ffi_mt_uniform, 4),
    CALLDEF(ffi_mt_exponential, 3),
    CALLDEF(ffi_mt_randbelow_vector, 3),
    CALLDEF(ffi_mt_sample_int, 3),
    CALLDEF(ffi_mt_sample_replace, 3),
    CALLDEF(ffi_mt_sample_weighted, 3),
    CALLDEF(ffi_mt_randint_wide, 4),
    CALLDEF(ffi_pcg64_uniform, 4),
    CALLDEF(ffi_pcg64_uint32, 2),
    CALLDEF(ffi_pcg64_shuffle_perm, 2),
    CALLDEF(ffi_pcg64_integers_wide, 4),
    CALLDEF(ffi_mt_uint32_vector, 2),
    CALLDEF(ffi_pcg64_spawn, 3),
    CALLDEF(ffi_generator_status, 1),
    CALLDEF(ffi_pcg64_seed_material, 1),
    CALLDEF(ffi_pcg64_set_seed_material, 2),
    CALLDEF(ffi_decimal_words, 1),
    CALLDEF(ffi_pcg64_uniform_recycled, 4),
    CALLDEF(ffi_pcg64_normal, 4),
    CALLDEF(ffi_pcg64_lognormal, 4),
    CALLDEF(ffi_pcg64_exponential, 4),
    CALLDEF(ffi_pcg64_gamma, 5),
    CALLDEF(ffi_pcg64_beta, 4),
    CALLDEF(ffi_pcg64_chisq, 3),
    CALLDEF(ffi_pcg64_poisson, 3),
    CALLDEF(ffi_mt_normal, 4),
    CALLDEF(ffi_mt_lognormal, 4),
    CALLDEF(ffi_mt_gamma, 4),
    CALLDEF(ffi_mt_beta, 4),
    CALLDEF(ffi_mt_vonmises, 4),
    CALLDEF(ffi_mt_triangular, 5),
    CALLDEF(ffi_mt_pareto, 3),
    CALLDEF(ffi_mt_weibull, 4),
    CALLDEF(ffi_mt_binomial, 4),
    CALLDEF(ffi_mt_randrange, 5),
    CALLDEF(ffi_mt_randbytes, 2),
    CALLDEF(ffi_mt_uniform_recycled, 4),
    CALLDEF(ffi_mt_exponential_recycled, 3),
    CALLDEF(ffi_mt_randn_recycled, 4),
    CALLDEF(ffi_pcg64_binomial, 4),
    CALLDEF(ffi_pcg64_hypergeometric, 5),
    CALLDEF(ffi_pcg64_multinomial, 4),
    CALLDEF(ffi_pcg64_logseries, 3),
    CALLDEF(ffi_mt_binomial_btpe, 4),
    CALLDEF(ffi_pcg64_geometric, 3),
    CALLDEF(ffi_pcg64_negative_binomial, 4),
    CALLDEF(ffi_mt_poisson, 3),
    CALLDEF(ffi_mt_seed_bytes_digest, 2),
    // The legacy family's continuous draws.
    CALLDEF(ffi_mt_np_exponential, 3),
    CALLDEF(ffi_mt_np_gamma, 4),
    CALLDEF(ffi_mt_np_beta, 4),
    CALLDEF(ffi_mt_np_chisq, 4),
    CALLDEF(ffi_mt_np_f, 5),
    CALLDEF(ffi_mt_np_t, 3),
    CALLDEF(ffi_mt_np_cauchy, 4),
    CALLDEF(ffi_mt_np_lognormal, 4),
    CALLDEF(ffi_mt_np_pareto, 3),
    CALLDEF(ffi_mt_np_weibull, 4),
    CALLDEF(ffi_mt_np_power, 3),
    CALLDEF(ffi_mt_np_laplace, 4),
    CALLDEF(ffi_mt_np_gumbel, 4),
    CALLDEF(ffi_mt_np_logistic, 4),
    CALLDEF(ffi_mt_np_rayleigh, 3),
    CALLDEF(ffi_mt_np_wald, 4),
    CALLDEF(ffi_mt_np_triangular, 5),
    CALLDEF(ffi_mt_np_vonmises, 4),
    CALLDEF(ffi_mt_np_dirichlet, 3),
    CALLDEF(ffi_base_rng_hand_over, 2),
    CALLDEF(ffi_base_rng_settle, 0),
    CALLDEF(ffi_base_rng_kind, 0),
    CALLDEF(ffi_base_rng_state, 0),
    CALLDEF(ffi_simd_paths, 1),
    CALLDEF(ffi_pcg64_sample_replace, 3),
    CALLDEF(ffi_pcg64_sample_int, 4),
    CALLDEF(ffi_pcg64_sample_weighted, 4),
    CALLDEF(ffi_pcg64_permuted, 3),
    CALLDEF(ffi_pcg64_bytes, 2),
    CALLDEF(ffi_pcg64_zipf, 3),
    CALLDEF(ffi_pcg64_mvhypergeometric, 5),
    CALLDEF(ffi_compensated_sum, 1),
    CALLDEF(ffi_pcg64_integers_closed, 4),
    {nullptr, nullptr, 0}};

// R's entry points for a user-supplied generator (src/host/base_rng.cpp),
// which R finds here by name. They are not .C routines (user_unif_init takes
// its seed by value), so each declares more arguments than .C can pass (65),
// and every .C call of them is refused.
#define RNG_ENTRY(name) \
  {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), 66, nullptr}
static const R_CMethodDef c_routines[] = {
    RNG_ENTRY(user_unif_rand),    RNG_ENTRY(user_unif_init), RNG_ENTRY(user_unif_nseed),
    RNG_ENTRY(user_unif_seedloc), RNG_ENTRY(user_norm_rand), {nullptr, nullptr, 0, nullptr}};

extern "C" attribute_visible void R_init_vemo(DllInfo* dll) {
  handles_init();
  anchor_init(dll);
  R_registerRoutines(dll, c_routines, call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  c_callables_register();
}
