// R's entry points for a user-supplied generator (?Random.user), and the
// routines with which the R functions hand base R a vemo stream. R looks the
// entry points up by name when RNGkind("user-supplied") or set.seed() sets
// the generator up; with dynamic lookup off it finds them in the .C table
// (src/host/init.cpp), which holds them alone. They are never .Call routines.
//
// None of them may raise an R error: unif_rand() is called from any
// package's compiled code, C++ included, which a long jump would tear
// through. Whatever R copies into the words is made valid instead.
#include <cstdlib>
#include <cstring>

#include "host/base_rng.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/r.h"
#include "host/routines.h"

// Last: its macros (beta, gamma, ...) would rename what follows them.
#include <Rmath.h>

namespace {

enum BaseKind { BASE_PCG64, BASE_MT };

// The kind the entry points draw from: the one last handed to R, PCG64 until
// then (RNGkind("user-supplied") by hand gives PCG64 seeded from R's seed).
BaseKind kind = BASE_PCG64;

// R reads the count through a pointer, once per setting-up.
int word_counts[] = {PCG64_BASE_WORDS, MT_BASE_WORDS};

// What register_base_rng() hands over for R's next setting-up of the
// generator: a kind, and the state to start from instead of R's seed.
struct HandOver {
  bool waiting;
  BaseKind kind;
  bool has_state;
  MtState mt;
  Pcg64State pcg64;
};
HandOver hand_over;

// Whether R set this generator up since the last hand-over, and ever.
bool set_up = false;
bool ever_set_up = false;

// While user_norm_rand() asks whether base R's uniforms are vemo's, a call of
// user_unif_rand() answers instead of drawing.
bool probing = false;
bool probed = false;

double uniform_value;
double normal_value;

// R scrambles a seed by fifty steps of s <- 69069 s + 1 (mod 2^32) before
// handing it over. 69069 is odd, hence invertible modulo 2^32; Newton's
// iteration x <- x (2 - a x) doubles the correct low bits from the 3 that
// x = a has (a a = 1 mod 8 for odd a).
constexpr uint32_t SCRAMBLE_MULT = 69069u;
constexpr int SCRAMBLE_STEPS = 50;

constexpr uint32_t inverse_mod_2_32(uint32_t a) {
  uint32_t x = a;
  for (int i = 0; i < 4; ++i) x *= 2u - a * x;
  return x;
}
constexpr uint32_t SCRAMBLE_INVERSE = inverse_mod_2_32(SCRAMBLE_MULT);
static_assert(SCRAMBLE_MULT * SCRAMBLE_INVERSE == 1u, "the inverse of R's seed multiplier");

int32_t unscramble(uint32_t seed) {
  for (int i = 0; i < SCRAMBLE_STEPS; ++i) seed = (seed - 1u) * SCRAMBLE_INVERSE;
  return vemo::detail::as_signed32(seed);
}

// R asks for the count, the words and the initialisation in an order of its
// own; whichever comes first after a hand-over switches the kind.
void adopt_kind() {
  if (hand_over.waiting) kind = hand_over.kind;
}

// R's inversion normal (its default, "Inversion") over base R's uniforms:
// two uniforms give 27 + 32 bits of the probability.
double inversion_normal(double u) {
  constexpr double BIG = 134217728.0;  // 2^27
  u = static_cast<int>(BIG * u) + unif_rand();
  return Rf_qnorm5(u / BIG, 0.0, 1.0, 1, 0);
}

}  // namespace

extern "C" {

// R passes a user-supplied generator's value on as it is, and much of R (and
// of other packages) takes unif_rand() to lie strictly between 0 and 1: a 0,
// once in 2^53 draws, would give log(0) there. So a 0 is handed over as
// 2^-33, as R's own generators hand over theirs (about). The doubles never
// reach 1.
double* user_unif_rand(void) {
  if (probing) {
    probed = true;
    uniform_value = 0.5;
  } else {
    const double u = kind == BASE_MT ? mt_base_uniform() : pcg64_base_uniform();
    uniform_value = u != 0.0 ? u : 0x1p-33;
  }
  return &uniform_value;
}

void user_unif_init(Int32 seed) {
  adopt_kind();
  set_up = true;
  ever_set_up = true;
  if (hand_over.waiting && hand_over.has_state) {
    if (kind == BASE_MT) {
      mt_base_set(&hand_over.mt);
    } else {
      pcg64_base_set(&hand_over.pcg64);
    }
  } else if (kind == BASE_MT) {
    mt_base_seed(unscramble(seed));
  } else {
    pcg64_base_seed(unscramble(seed));
  }
  hand_over.waiting = false;
}

int* user_unif_nseed(void) {
  adopt_kind();
  return &word_counts[kind];
}

int* user_unif_seedloc(void) {
  adopt_kind();
  return kind == BASE_MT ? mt_base_words() : pcg64_base_words();
}

// The ziggurat normal when base R's uniforms are vemo's PCG64; otherwise
// (an MT19937 stream, or RNGkind() switched to another uniform generator
// with this normal kind left in place) R's own inversion normal over
// whatever base R's uniforms are, so the draws stay those of .Random.seed.
// The probe draws nothing when it is answered; when it is not, its uniform
// is the inversion's first.
double* user_norm_rand(void) {
  probing = true;
  probed = false;
  const double u = unif_rand();
  probing = false;
  if (probed && kind == BASE_PCG64) {
    normal_value = pcg64_base_normal();
  } else {
    normal_value = inversion_normal(probed ? unif_rand() : u);
  }
  return &normal_value;
}

}  // extern "C"

// kind_: "mt19937" or "pcg64"; g: a generator of that kind to start from, or
// NULL to start from R's seed (when a saved .Random.seed is put back next).
SEXP ffi_base_rng_hand_over(SEXP kind_, SEXP g) {
  if (TYPEOF(kind_) != STRSXP || XLENGTH(kind_) != 1) {
    Rf_error("`kind` must be \"mt19937\" or \"pcg64\".");
  }
  const bool mt = std::strcmp(CHAR(STRING_ELT(kind_, 0)), "mt19937") == 0;
  HandOver next{};
  next.kind = mt ? BASE_MT : BASE_PCG64;
  if (g != R_NilValue) {
    next.has_state = true;
    if (mt) {
      next.mt = *generator_mt(g);
    } else {
      next.pcg64 = *generator_pcg64(g);
    }
  }
  next.waiting = true;
  hand_over = next;
  set_up = false;
  return R_NilValue;
}

// Whether R set the generator up since the hand-over (it did not if another
// package's entry points were found first). Either way nothing waits now.
SEXP ffi_base_rng_settle() {
  hand_over.waiting = false;
  return Rf_ScalarLogical(set_up);
}

// "mt19937" or "pcg64", the kind the entry points draw from; NULL if R has
// never set them up.
SEXP ffi_base_rng_kind() {
  if (!ever_set_up) return R_NilValue;
  return Rf_mkString(kind == BASE_MT ? "mt19937" : "pcg64");
}

// A new handle of the kind in use holding base R's state, as its next draw
// will read it. A PCG64 one has no seed material: .Random.seed has none.
SEXP ffi_base_rng_state() {
  const bool mt = kind == BASE_MT;
  SEXP handle = PROTECT(handle_new(mt ? HANDLE_MT : HANDLE_PCG64));
  void* record = std::calloc(1, mt ? sizeof(MtState) : sizeof(Pcg64State));
  if (record == nullptr) Rf_error("Out of memory allocating a generator's state.");
  if (mt) {
    mt_base_get(static_cast<MtState*>(record));
  } else {
    pcg64_base_get(static_cast<Pcg64State*>(record));
  }
  R_SetExternalPtrAddr(handle, record);
  UNPROTECT(1);
  return handle;
}
