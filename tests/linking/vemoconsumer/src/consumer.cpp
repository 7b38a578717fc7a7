// Draws from vemo's engines the way another package would: its own engines
// (vemo::mt19937, vemo::pcg64) seeded like the R functions, and the live
// record of a generator object made in R (vemo/r_api.h). Each routine takes
// `g`: NULL for an engine of its own, or an R generator object to draw from.
#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include <algorithm>
#include <cstring>
#include <random>

#include <vemo/r_api.h>
#include <vemo/vemo.h>

// The engines must be standard UniformRandomBitGenerators.
static_assert(vemo::mt19937::min() == 0 && vemo::mt19937::max() == 0xFFFFFFFFu, "MT19937 range");
static_assert(vemo::pcg64::max() == UINT64_MAX, "PCG64 range");

namespace {

// Program steps: one draw each, named as the R function that makes it.
enum Op { OP_RANDOM, OP_UINT32, OP_GETRANDBITS, OP_RANDBELOW, OP_RANDINT, OP_GAUSS, OP_RANDN,
          OP_INTEGERS, OP_UNIFORM, OP_EXPONENTIAL, OP_ADVANCE, OP_JUMP, OP_UNKNOWN };

Op op_code(const char* name) {
  static const char* const names[] = {"random", "uint32",   "getrandbits", "randbelow",
                                      "randint", "gauss",    "randn",       "integers",
                                      "uniform", "exponential", "advance",  "jump"};
  for (int i = 0; i < OP_UNKNOWN; ++i) {
    if (std::strcmp(name, names[i]) == 0) return static_cast<Op>(i);
  }
  return OP_UNKNOWN;
}

template <class Engine>
double mt_draw(Engine& g, Op op, double a, double b) {
  switch (op) {
    case OP_RANDOM: return g.random();
    case OP_UINT32: return g.uint32();
    case OP_GETRANDBITS: return static_cast<double>(g.getrandbits(static_cast<int>(a)));
    case OP_RANDBELOW: return static_cast<double>(g.randbelow(static_cast<uint64_t>(a)));
    case OP_RANDINT: return g.randint(static_cast<int32_t>(a), static_cast<int32_t>(b));
    case OP_GAUSS: return g.gauss(a, b);
    case OP_RANDN: return g.randn(a, b);
    case OP_UNIFORM: return g.uniform(a, b);
    case OP_EXPONENTIAL: return g.exponential(a);
    // Returns 0: a small count of 2^128 jumps, as the R side passes it.
    case OP_JUMP: g.jump(static_cast<uint32_t>(a)); return 0;
    default: return NA_REAL;
  }
}

template <class Engine>
double pcg64_draw(Engine& g, Op op, double a, double b) {
  switch (op) {
    case OP_RANDOM: return g.random();
    case OP_INTEGERS: return g.integers(static_cast<int32_t>(a), static_cast<int32_t>(b));
    case OP_UNIFORM: return g.uniform(a, b);
    // Moves return 0: a distance below 2^53, as the R side passes it.
    case OP_ADVANCE: g.advance(vemo::U128{0, static_cast<uint64_t>(a)}); return 0;
    case OP_JUMP: g.jump(vemo::U128{0, static_cast<uint64_t>(a)}); return 0;
    default: return NA_REAL;
  }
}

// The step functions as objects, so one program runner takes either engine.
struct MtStep {
  template <class Engine>
  double operator()(Engine& g, Op op, double a, double b) const { return mt_draw(g, op, a, b); }
};

struct Pcg64Step {
  template <class Engine>
  double operator()(Engine& g, Op op, double a, double b) const { return pcg64_draw(g, op, a, b); }
};

// ops, a and b of one length; every op known. Checked before any draw.
void check_program(SEXP ops, SEXP a, SEXP b) {
  if (TYPEOF(ops) != STRSXP || TYPEOF(a) != REALSXP || TYPEOF(b) != REALSXP ||
      Rf_xlength(a) != Rf_xlength(ops) || Rf_xlength(b) != Rf_xlength(ops)) {
    Rf_error("`ops` must be a character vector, `a` and `b` double vectors of its length.");
  }
  for (R_xlen_t i = 0; i < Rf_xlength(ops); ++i) {
    if (op_code(CHAR(STRING_ELT(ops, i))) == OP_UNKNOWN) Rf_error("unknown op");
  }
}

template <class Engine, class Step>
SEXP run_program(Engine& g, Step step, SEXP ops, SEXP a, SEXP b) {
  const R_xlen_t n = Rf_xlength(ops);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    REAL(out)[i] = step(g, op_code(CHAR(STRING_ELT(ops, i))), REAL(a)[i], REAL(b)[i]);
  }
  UNPROTECT(1);
  return out;
}

// The benchmark's loop: n doubles, one engine call each.
template <class Engine>
SEXP fill_doubles(Engine& engine, SEXP n) {
  const R_xlen_t count = static_cast<R_xlen_t>(Rf_asReal(n));
  SEXP out = PROTECT(Rf_allocVector(REALSXP, count));
  double* x = REAL(out);
  for (R_xlen_t i = 0; i < count; ++i) x[i] = engine.random();
  UNPROTECT(1);
  return out;
}

// Seeds an engine of our own as the R function named by `seeding` would.
void seed_mt(vemo::mt19937& g, SEXP seeding, SEXP seed) {
  const char* how = CHAR(STRING_ELT(seeding, 0));
  if (std::strcmp(how, "words") == 0) {
    const R_xlen_t n = Rf_xlength(seed);
    uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(n > 0 ? n : 1, sizeof(uint32_t)));
    for (R_xlen_t i = 0; i < n; ++i) key[i] = static_cast<uint32_t>(REAL(seed)[i]);
    g.seed_words(key, static_cast<size_t>(n));
  } else if (std::strcmp(how, "bytes") == 0) {
    g.seed_bytes(RAW(seed), static_cast<size_t>(Rf_xlength(seed)));
  } else if (std::strcmp(how, "uint32") == 0) {
    g.seed_uint32(static_cast<uint32_t>(REAL(seed)[0]));
  } else if (std::strcmp(how, "ten") == 0) {
    g.seed_words({10});  // the initializer-list form
  }
  // "default": as constructed.
}

void check_seeding(SEXP seeding, SEXP seed) {
  if (TYPEOF(seeding) != STRSXP || Rf_xlength(seeding) != 1) Rf_error("`seeding` must be a string.");
  const char* how = CHAR(STRING_ELT(seeding, 0));
  const bool words = std::strcmp(how, "words") == 0, uint32 = std::strcmp(how, "uint32") == 0;
  if ((words && TYPEOF(seed) != REALSXP) || (uint32 && (TYPEOF(seed) != REALSXP || Rf_xlength(seed) < 1)) ||
      (std::strcmp(how, "bytes") == 0 && TYPEOF(seed) != RAWSXP)) {
    Rf_error("`seed` does not suit the seeding.");
  }
}

}  // namespace

extern "C" {

SEXP consumer_api_version() {
  SEXP out = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(out)[0] = vemo::r::api_version();
  INTEGER(out)[1] = VEMO_API_VERSION;
  UNPROTECT(1);
  return out;
}

SEXP consumer_mt_program(SEXP g, SEXP seeding, SEXP seed, SEXP ops, SEXP a, SEXP b) {
  check_program(ops, a, b);
  if (g != R_NilValue) {
    vemo::mt19937_ref engine = vemo::r::mt19937_of(g);
    return run_program(engine, MtStep(), ops, a, b);
  }
  check_seeding(seeding, seed);
  vemo::mt19937 engine;
  seed_mt(engine, seeding, seed);
  return run_program(engine, MtStep(), ops, a, b);
}

// 1..n reordered by the engine's shuffle.
SEXP consumer_mt_shuffle(SEXP g, SEXP seeding, SEXP seed, SEXP n) {
  const int length = Rf_asInteger(n);
  if (length < 0) Rf_error("`n` must be non-negative.");
  if (g == R_NilValue) check_seeding(seeding, seed);
  vemo::mt19937_ref shared = g != R_NilValue ? vemo::r::mt19937_of(g) : vemo::mt19937_ref(nullptr);
  SEXP out = PROTECT(Rf_allocVector(INTSXP, length));
  int* p = INTEGER(out);
  for (int i = 0; i < length; ++i) p[i] = i + 1;
  if (g != R_NilValue) {
    shared.shuffle(p, p + length);
  } else {
    vemo::mt19937 own;
    seed_mt(own, seeding, seed);
    own.shuffle(p, p + length);
  }
  UNPROTECT(1);
  return out;
}

SEXP consumer_mt_doubles(SEXP g, SEXP n) {
  vemo::mt19937 own;
  vemo::mt19937_ref engine = g != R_NilValue ? vemo::r::mt19937_of(g) : vemo::mt19937_ref(own.record());
  return fill_doubles(engine, n);
}

SEXP consumer_mt_record_ok(SEXP g) {
  return Rf_ScalarLogical(vemo::r::mt_record(g) != nullptr);
}

// Words of whole numbers below 2^32, as scratch from R.
const uint32_t* words_of(SEXP x) {
  const R_xlen_t n = Rf_xlength(x);
  uint32_t* words = reinterpret_cast<uint32_t*>(R_alloc(n > 0 ? n : 1, sizeof(uint32_t)));
  for (R_xlen_t i = 0; i < n; ++i) words[i] = static_cast<uint32_t>(REAL(x)[i]);
  return words;
}

// `seed` and `key`: the entropy and spawn-key words, as pcg64(seed, spawn_key).
SEXP consumer_pcg64_program(SEXP g, SEXP seed, SEXP key, SEXP ops, SEXP a, SEXP b) {
  check_program(ops, a, b);
  if (g != R_NilValue) {
    vemo::pcg64_ref engine = vemo::r::pcg64_of(g);
    return run_program(engine, Pcg64Step(), ops, a, b);
  }
  if (TYPEOF(seed) != REALSXP || Rf_xlength(seed) < 1 || TYPEOF(key) != REALSXP) {
    Rf_error("`seed` and `key` must be double vectors, `seed` not empty.");
  }
  vemo::pcg64 engine;
  engine.seed_words(words_of(seed), static_cast<size_t>(Rf_xlength(seed)), words_of(key),
                    static_cast<size_t>(Rf_xlength(key)));
  return run_program(engine, Pcg64Step(), ops, a, b);
}

SEXP consumer_pcg64_doubles(SEXP g, SEXP n) {
  vemo::pcg64 own;
  vemo::pcg64_ref engine = g != R_NilValue ? vemo::r::pcg64_of(g) : vemo::pcg64_ref(own.record());
  return fill_doubles(engine, n);
}

SEXP consumer_pcg64_record_ok(SEXP g) {
  return Rf_ScalarLogical(vemo::r::pcg64_record(g) != nullptr);
}

// The null-pointer form: list(found, refusal kind, message), never an error.
SEXP consumer_record_or_null(SEXP g, SEXP kind) {
  vemo::r::refusal why;
  const bool mt = std::strcmp(CHAR(STRING_ELT(kind, 0)), "mt") == 0;
  const bool found = mt ? vemo::r::mt_record_or_null(g, &why) != nullptr
                        : vemo::r::pcg64_record_or_null(g, &why) != nullptr;
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 3));
  SET_VECTOR_ELT(out, 0, Rf_ScalarLogical(found));
  SET_VECTOR_ELT(out, 1, Rf_ScalarInteger(why.kind));
  SET_VECTOR_ELT(out, 2, Rf_mkString(why.message));
  UNPROTECT(1);
  return out;
}

// Whether the installed vemo offers interface version `required`, and why not.
SEXP consumer_api_at_least(SEXP required) {
  vemo::r::refusal why;
  why.message[0] = '\0';
  const bool ok = vemo::r::api_at_least(Rf_asInteger(required), &why);
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 2));
  SET_VECTOR_ELT(out, 0, Rf_ScalarLogical(ok));
  SET_VECTOR_ELT(out, 1, Rf_mkString(ok ? "" : why.message));
  UNPROTECT(1);
  return out;
}

// std::shuffle of 1..n with each engine, and with std::mt19937 seeded alike:
// list(vemo MT19937, std::mt19937, vemo PCG64, a standard uniform double
// from the vemo MT19937 engine).
SEXP consumer_std_shuffle(SEXP n, SEXP seed) {
  const int length = Rf_asInteger(n);
  if (length < 0) Rf_error("`n` must be non-negative.");
  const uint32_t s = static_cast<uint32_t>(Rf_asReal(seed));
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 4));
  for (int k = 0; k < 3; ++k) {
    SEXP perm = Rf_allocVector(INTSXP, length);
    SET_VECTOR_ELT(out, k, perm);
    for (int i = 0; i < length; ++i) INTEGER(perm)[i] = i + 1;
  }
  int* a = INTEGER(VECTOR_ELT(out, 0));
  int* b = INTEGER(VECTOR_ELT(out, 1));
  int* c = INTEGER(VECTOR_ELT(out, 2));
  vemo::mt19937 mt;
  mt.seed_uint32(s);
  std::shuffle(a, a + length, mt);
  std::shuffle(b, b + length, std::mt19937(s));
  std::shuffle(c, c + length, vemo::pcg64(s));
  std::uniform_real_distribution<double> unif(0.0, 1.0);
  SET_VECTOR_ELT(out, 3, Rf_ScalarReal(unif(mt)));
  UNPROTECT(1);
  return out;
}

SEXP consumer_rcpp_first(SEXP g, SEXP x);
SEXP consumer_rcpp_second(SEXP g, SEXP x);
SEXP consumer_mt_jump_only(SEXP jumps);

}  // extern "C"

// Through void (*)(), the generic function pointer type, so that no compiler
// warns about the cast between function types.
#define CALLDEF(name, n) {#name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(&name)), n}

static const R_CallMethodDef call_routines[] = {
    CALLDEF(consumer_api_version, 0),
    CALLDEF(consumer_mt_program, 6),
    CALLDEF(consumer_mt_shuffle, 4),
    CALLDEF(consumer_mt_doubles, 2),
    CALLDEF(consumer_mt_record_ok, 1),
    CALLDEF(consumer_pcg64_program, 6),
    CALLDEF(consumer_pcg64_doubles, 2),
    CALLDEF(consumer_pcg64_record_ok, 1),
    CALLDEF(consumer_std_shuffle, 2),
    CALLDEF(consumer_record_or_null, 2),
    CALLDEF(consumer_api_at_least, 1),
    CALLDEF(consumer_rcpp_first, 2),
    CALLDEF(consumer_rcpp_second, 2),
    CALLDEF(consumer_mt_jump_only, 1),
    {nullptr, nullptr, 0}};

extern "C" void R_init_vemoconsumer(DllInfo* dll) {
  R_registerRoutines(dll, nullptr, call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
}
