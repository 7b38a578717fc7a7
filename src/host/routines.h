// Every .Call entry point with its number of arguments, in the order of the
// routine table: the one list from which both the declarations here and the
// table in init.cpp are made, so that a routine's count is written once and
// a definition that takes another number of arguments does not compile.
// Those that draw or change a generator's state take the generator object
// `g` or its bare handle `ptr` (src/host/generator.h); copies and anchors
// take the handle.
#ifndef VEMO_HOST_ROUTINES_H
#define VEMO_HOST_ROUTINES_H

#include "host/r.h"

// Keeps the native interface in one macro that does nothing until it is expanded with another
// macro as X, which then receives each routine's name and argument count. The list puts no
// separator between entries, so X must supply its own: CALLDEF in init.cpp ends in a comma to
// build table rows, and VEMO_DECLARE_ROUTINE below ends in a semicolon to build prototypes. Lines
// are joined before comments are removed, so a double-slash comment inside the list would swallow
// the entries after it, and a line without its backslash would end the list there.
#define VEMO_CALL_ROUTINES(X) \
  X(ffi_mt_new, 0)                        \
  X(ffi_mt_seed_words, 2)                 \
  X(ffi_mt_seed_bytes, 2)                 \
  X(ffi_mt_random, 2)                     \
  X(ffi_mt_uint32, 1)                     \
  X(ffi_mt_getrandbits_words, 2)          \
  X(ffi_mt_randbelow, 2)                  \
  X(ffi_mt_shuffle_perm, 2)               \
  X(ffi_mt_gauss, 3)                      \
  X(ffi_mt_getstate, 1)                   \
  X(ffi_mt_setstate, 5)                   \
  X(ffi_mt_seed_uint32, 2)                \
  X(ffi_mt_np_randn, 4)                   \
  X(ffi_mt_np_randint, 4)                 \
  X(ffi_pcg64_new, 0)                     \
  X(ffi_pcg64_seed, 2)                    \
  X(ffi_pcg64_random, 2)                  \
  X(ffi_pcg64_integers, 4)                \
  X(ffi_mt_copy, 1)                       \
  X(ffi_mt_anchor, 1)                     \
  X(ffi_pcg64_getstate, 1)                \
  X(ffi_pcg64_setstate, 5)                \
  X(ffi_pcg64_copy, 1)                    \
  X(ffi_pcg64_anchor, 1)                  \
  X(ffi_pcg64_seed_words, 3)              \
  X(ffi_pcg64_advance, 2)                 \
  X(ffi_pcg64_jump, 2)                    \
  X(ffi_pcg64_entropy, 0)                 \
  X(ffi_mt_jump, 2)                       \
  X(ffi_mt_uniform, 4)                    \
  X(ffi_mt_exponential, 3)                \
  X(ffi_mt_randbelow_vector, 3)           \
  X(ffi_mt_sample_int, 3)                 \
  X(ffi_mt_sample_replace, 3)             \
  X(ffi_mt_sample_weighted, 3)            \
  X(ffi_mt_randint_wide, 4)               \
  X(ffi_pcg64_uniform, 4)                 \
  X(ffi_pcg64_uint32, 2)                  \
  X(ffi_pcg64_shuffle_perm, 2)            \
  X(ffi_pcg64_integers_wide, 4)           \
  X(ffi_mt_uint32_vector, 2)              \
  X(ffi_pcg64_spawn, 3)                   \
  X(ffi_generator_status, 1)              \
  X(ffi_pcg64_seed_material, 1)           \
  X(ffi_pcg64_set_seed_material, 2)       \
  X(ffi_decimal_words, 1)                 \
  X(ffi_pcg64_uniform_recycled, 4)        \
  X(ffi_pcg64_normal, 4)                  \
  X(ffi_pcg64_lognormal, 4)               \
  X(ffi_pcg64_exponential, 4)             \
  X(ffi_pcg64_gamma, 5)                   \
  X(ffi_pcg64_beta, 4)                    \
  X(ffi_pcg64_chisq, 3)                   \
  X(ffi_pcg64_poisson, 3)                 \
  X(ffi_mt_normal, 4)                     \
  X(ffi_mt_lognormal, 4)                  \
  X(ffi_mt_gamma, 4)                      \
  X(ffi_mt_beta, 4)                       \
  X(ffi_mt_vonmises, 4)                   \
  X(ffi_mt_triangular, 5)                 \
  X(ffi_mt_pareto, 3)                     \
  X(ffi_mt_weibull, 4)                    \
  X(ffi_mt_binomial, 4)                   \
  X(ffi_mt_randrange, 5)                  \
  X(ffi_mt_randbytes, 2)                  \
  X(ffi_mt_uniform_recycled, 4)           \
  X(ffi_mt_exponential_recycled, 3)       \
  X(ffi_mt_randn_recycled, 4)             \
  X(ffi_pcg64_binomial, 4)                \
  X(ffi_pcg64_hypergeometric, 5)          \
  X(ffi_pcg64_multinomial, 4)             \
  X(ffi_pcg64_logseries, 3)               \
  X(ffi_mt_binomial_btpe, 4)              \
  X(ffi_pcg64_geometric, 3)               \
  X(ffi_pcg64_negative_binomial, 4)       \
  X(ffi_mt_poisson, 3)                    \
  X(ffi_mt_seed_bytes_digest, 2)          \
  X(ffi_mt_np_exponential, 3)             \
  X(ffi_mt_np_gamma, 4)                   \
  X(ffi_mt_np_beta, 4)                    \
  X(ffi_mt_np_chisq, 4)                   \
  X(ffi_mt_np_f, 5)                       \
  X(ffi_mt_np_t, 3)                       \
  X(ffi_mt_np_cauchy, 4)                  \
  X(ffi_mt_np_lognormal, 4)               \
  X(ffi_mt_np_pareto, 3)                  \
  X(ffi_mt_np_weibull, 4)                 \
  X(ffi_mt_np_power, 3)                   \
  X(ffi_mt_np_laplace, 4)                 \
  X(ffi_mt_np_gumbel, 4)                  \
  X(ffi_mt_np_logistic, 4)                \
  X(ffi_mt_np_rayleigh, 3)                \
  X(ffi_mt_np_wald, 4)                    \
  X(ffi_mt_np_triangular, 5)              \
  X(ffi_mt_np_vonmises, 4)                \
  X(ffi_mt_np_dirichlet, 3)               \
  X(ffi_base_rng_hand_over, 2)            \
  X(ffi_base_rng_settle, 0)               \
  X(ffi_base_rng_kind, 0)                 \
  X(ffi_base_rng_state, 0)                \
  X(ffi_simd_paths, 1)                    \
  X(ffi_mt_np_permutation, 2)             \
  X(ffi_mt_np_sample_without, 3)          \
  X(ffi_mt_np_sample_replace, 3)          \
  X(ffi_mt_np_sample_weighted, 3)         \
  X(ffi_mt_np_sample_weighted_without, 3) \
  X(ffi_mt_np_bytes, 2)                   \
  X(ffi_mt_np_geometric, 3)               \
  X(ffi_mt_np_negative_binomial, 4)       \
  X(ffi_mt_np_hypergeometric, 5)          \
  X(ffi_mt_np_logseries, 3)               \
  X(ffi_mt_np_zipf, 3)                    \
  X(ffi_mt_np_multinomial, 4)             \
  X(ffi_compensated_sum, 1)               \
  X(ffi_pcg64_mvnorm_factor, 2)           \
  X(ffi_pcg64_mvnorm, 4)                  \
  X(ffi_pcg64_t, 3)                       \
  X(ffi_pcg64_f, 5)                       \
  X(ffi_pcg64_cauchy, 4)                  \
  X(ffi_pcg64_wald, 4)                    \
  X(ffi_pcg64_vonmises, 4)                \
  X(ffi_pcg64_pareto, 3)                  \
  X(ffi_pcg64_weibull, 4)                 \
  X(ffi_pcg64_power, 3)                   \
  X(ffi_pcg64_rayleigh, 3)                \
  X(ffi_pcg64_laplace, 4)                 \
  X(ffi_pcg64_gumbel, 4)                  \
  X(ffi_pcg64_logistic, 4)                \
  X(ffi_pcg64_triangular, 5)              \
  X(ffi_pcg64_dirichlet, 3)               \
  X(ffi_pcg64_noncentral_chisq, 4)        \
  X(ffi_pcg64_sample_replace, 3)          \
  X(ffi_pcg64_sample_int, 4)              \
  X(ffi_pcg64_sample_weighted, 4)         \
  X(ffi_pcg64_permuted, 3)                \
  X(ffi_pcg64_bytes, 2)                   \
  X(ffi_pcg64_zipf, 3)                    \
  X(ffi_pcg64_mvhypergeometric, 5)        \
  X(ffi_pcg64_integers_closed, 4)

#define VEMO_SEXP_ARGS_0
// The argument lists are spelled out one macro per count, because the preprocessor cannot repeat a
// token n times. The empty list for 0 gives a prototype such as ffi_mt_new(), which in C++ means
// exactly no arguments.
#define VEMO_SEXP_ARGS_1 SEXP
#define VEMO_SEXP_ARGS_2 SEXP, SEXP
#define VEMO_SEXP_ARGS_3 SEXP, SEXP, SEXP
#define VEMO_SEXP_ARGS_4 SEXP, SEXP, SEXP, SEXP
// Five is the largest count in the list. A routine with six arguments needs a VEMO_SEXP_ARGS_6
// here first; without it the pasted name stays unexpanded in the prototype, and the compiler
// rejects it as an unknown type.
#define VEMO_SEXP_ARGS_5 SEXP, SEXP, SEXP, SEXP, SEXP
// The count is pasted onto the macro name, so in the list it must be a plain digit, not an
// expression or a named constant. For X(ffi_mt_gauss, 3) the paste gives VEMO_SEXP_ARGS_3, which
// expands to make SEXP ffi_mt_gauss(SEXP, SEXP, SEXP); while CALLDEF puts the same 3 in the table,
// where R compares it with the number of arguments a .Call passes.
#define VEMO_DECLARE_ROUTINE(name, n) SEXP name(VEMO_SEXP_ARGS_##n);

extern "C" {
// C linkage is what makes a wrong count an error: such functions cannot be overloaded, so a
// definition in extern "C" that sees this header and takes another number of arguments conflicts
// with its prototype. With C++ linkage it would quietly become a second function, and the declared
// one would be left without a body. Each name listed needs a definition, since init.cpp takes its
// address. A name listed twice with the same count is not caught here, as repeating a prototype is
// legal, but it would get two rows in the table.
VEMO_CALL_ROUTINES(VEMO_DECLARE_ROUTINE)
}

#endif
