// PCG64 streams: seeding from entropy words and a spawn key, advance, jump,
// and fresh entropy from the operating system.
#if defined(_WIN32)
#define _CRT_RAND_S  // rand_s(): the system's cryptographic generator
#endif
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__linux__)
#include <sys/random.h>
#endif

#include "host/anchor.h"
#include "host/args.h"
#include "host/fill.h"
#include "host/decimal.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "host/seed_material.h"
#include "pcg64/pcg64_advance.h"
#include "pcg64/pcg64_seed_seq.h"

namespace {

// Whether x is a double vector of fewer than 2^31 whole numbers from 0 to
// 2^32 - 1. Read element by element, so that a compact sequence is never
// expanded.
bool is_word_vector(SEXP x) {
  if (TYPEOF(x) != REALSXP || Rf_xlength(x) > INT_MAX) return false;
  bool words = true;
  in_chunks(static_cast<int>(Rf_xlength(x)), [&](int start, int end) {
    for (int i = start; words && i < end; ++i) {
      const double v = REAL_ELT(x, i);
      // Written so that NaN fails.
      words = v >= 0 && v <= 4294967295.0 && v == static_cast<double>(static_cast<uint32_t>(v));
    }
  });
  return words;
}

// Call only once is_word_vector(x) holds.
uint32_t* words_of(SEXP x) {
  const int n = static_cast<int>(Rf_xlength(x));
  uint32_t* out = reinterpret_cast<uint32_t*>(R_alloc(n > 0 ? n : 1, sizeof(uint32_t)));
  in_chunks(n, [&](int start, int end) {
    for (int i = start; i < end; ++i) out[i] = static_cast<uint32_t>(REAL_ELT(x, i));
  });
  return out;
}

// A plain copy of a word vector (fewer than 2^31, as is_word_vector()
// found), for the seed material to keep. In chunks: the first touch of a
// large fresh vector is slow, and an interrupt must be answered meanwhile.
SEXP fresh_words(SEXP x) {
  const int n = static_cast<int>(Rf_xlength(x));
  SEXP out = PROTECT(Rf_allocVector(REALSXP, n));
  double* dest = REAL(out);
  in_chunks(n, [&](int start, int end) { REAL_GET_REGION(x, start, end - start, dest + start); });
  UNPROTECT(1);
  return out;
}

// Seeds state from words, folding a long seed in in chunks; the state is
// only written at the end, so an interrupt leaves it as it was.
void seed_in_chunks(Pcg64State* state, const Pcg64SeedWords& words) {
  Pcg64SeedPool pool;
  pcg64_seed_pool_start(words, &pool);
  const std::size_t length = words.length();
  for (std::size_t from = 4; from < length; from += VEMO_CHUNK) {
    R_CheckUserInterrupt();
    pcg64_seed_pool_fold(words, &pool, from, length - from > VEMO_CHUNK ? from + VEMO_CHUNK : length);
  }
  uint64_t v[4];
  pcg64_seed_pool_finish(pool, v);
  pcg64_seed_from_v(state, v);
}

// Four words, least significant first, as a 128-bit number.
U128 u128_of(SEXP x) {
  const double* v = REAL(x);
  uint64_t w[4];
  for (int i = 0; i < 4; ++i) w[i] = static_cast<uint32_t>(v[i]);
  return {w[2] | (w[3] << 32), w[0] | (w[1] << 32)};
}

bool is_u128_words(SEXP x) { return Rf_xlength(x) == 4 && is_word_vector(x); }

// A single whole number, of any size (a double above 2^53 is always whole).
bool is_whole_scalar(SEXP x) {
  if (Rf_xlength(x) != 1) return false;
  if (TYPEOF(x) == INTSXP) return INTEGER(x)[0] != NA_INTEGER;
  if (TYPEOF(x) != REALSXP) return false;
  const double v = REAL(x)[0];
  return std::isfinite(v) && v == std::trunc(v);
}

// A whole number modulo 2^128, negative ones as their two's complement:
// |x| = m * 2^shift with m a 53-bit integer, shifted into place exactly.
U128 u128_of_whole(double x) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(x), &exponent);  // in [0.5, 1), or 0
  const uint64_t m = static_cast<uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent - 53;
  U128 v{0, 0};
  if (shift < 0) {
    v.lo = m >> -shift;  // the bits shifted out are zero: x is whole
  } else if (shift < 64) {
    v.lo = m << shift;
    v.hi = shift == 0 ? 0 : m >> (64 - shift);
  } else if (shift < 128) {
    v.hi = m << (shift - 64);
  }
  if (x < 0) {  // -v = ~v + 1
    v.lo = ~v.lo + 1;
    v.hi = ~v.hi + (v.lo == 0);
  }
  return v;
}

// A 128-bit argument: a whole number or four words, least significant first.
bool is_u128(SEXP x) { return is_whole_scalar(x) || is_u128_words(x); }

U128 u128_arg(SEXP x) {
  if (Rf_xlength(x) == 4) return u128_of(x);
  return u128_of_whole(TYPEOF(x) == INTSXP ? static_cast<double>(INTEGER(x)[0]) : REAL(x)[0]);
}

// Advance and jump: a 128-bit distance, checked, then the move itself.
SEXP move_by(SEXP g, SEXP distance, const char* message, void (*move)(Pcg64State*, U128)) {
  Pcg64State* state = generator_pcg64(g);
  if (!is_u128(distance)) Rf_error("%s", message);
  move(state, u128_arg(distance));
  return R_NilValue;
}

bool os_entropy(unsigned char* out, std::size_t n) {
#if defined(_WIN32)
  for (std::size_t i = 0; i < n; i += 4) {
    unsigned int r;
    if (rand_s(&r) != 0) return false;
    for (std::size_t k = 0; k < 4 && i + k < n; ++k) out[i + k] = static_cast<unsigned char>(r >> (8 * k));
  }
  return true;
#else
#if defined(__linux__)
  std::size_t got = 0;
  while (got < n) {
    ssize_t r = getrandom(out + got, n - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;  // an old kernel: read the device instead
    got += static_cast<std::size_t>(r);
  }
  if (got == n) return true;
#endif
  std::FILE* f = std::fopen("/dev/urandom", "rb");
  if (f == nullptr) return false;
  const bool ok = std::fread(out, 1, n, f) == n;
  std::fclose(f);
  return ok;
#endif
}

}  // namespace

SEXP ffi_pcg64_seed_words(SEXP g, SEXP entropy, SEXP spawn_key) {
  Pcg64State* state = generator_pcg64(g);
  if (!is_word_vector(entropy) || Rf_xlength(entropy) < 1) {
    Rf_error("`entropy` must be a double vector of 1 to 2147483647 32-bit words.");
  }
  if (!is_word_vector(spawn_key)) {
    Rf_error("`spawn_key` must be a double vector of at most 2147483647 32-bit words.");
  }
  const Pcg64SeedWords words{words_of(entropy), static_cast<std::size_t>(Rf_xlength(entropy)),
                             words_of(spawn_key), static_cast<std::size_t>(Rf_xlength(spawn_key))};
  SEXP kept_entropy = PROTECT(fresh_words(entropy));
  SEXP kept_key = PROTECT(fresh_words(spawn_key));
  SEXP material = PROTECT(seed_material_new(kept_entropy, kept_key, 0));
  seed_in_chunks(state, words);
  seed_material_set(generator_handle_of(g), material);
  UNPROTECT(3);
  return R_NilValue;
}

// n children of g at once, for spawning: child i (from 0) is seeded with g's
// entropy words and its spawn key followed by the word c + i, c being the
// children g has spawned before; that count then grows by n. Each child is a
// copy of `prototype` (a generator object with a NULL handle and anchor)
// given its own handle, record, seed material and anchor, so it is as small
// as a generator made by pcg64() and knows nothing of its siblings. One call
// for all, since a call per child costs more than the child.
SEXP ffi_pcg64_spawn(SEXP g, SEXP n, SEXP prototype) {
  generator_pcg64(g);
  SEXP parent = generator_handle_of(g);
  SEXP material = seed_material_of(parent);
  if (material == R_NilValue) Rf_error("`g` has no seed material to spawn from.");
  const int count = arg_count(n, "`n` must be non-negative.");
  const double first = seed_material_children(material);
  if (first + count > SEED_MATERIAL_MAX_CHILDREN) {
    Rf_error("`n` must be at most the children left to spawn (2^32 in all).");
  }
  if (TYPEOF(prototype) != VECSXP || Rf_xlength(prototype) < 2) {
    Rf_error("`prototype` must be a list of at least two elements.");
  }
  SEXP entropy = VECTOR_ELT(material, 0);
  SEXP spawn_key = VECTOR_ELT(material, 1);
  if (Rf_xlength(spawn_key) == INT_MAX - 1) Rf_error("`g`'s spawn key is too long to extend.");
  const std::size_t n_key = static_cast<std::size_t>(Rf_xlength(spawn_key));
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(n_key + 1, sizeof(uint32_t)));
  const uint32_t* parent_key = words_of(spawn_key);
  for (std::size_t i = 0; i < n_key; ++i) key[i] = parent_key[i];
  const Pcg64SeedWords words{words_of(entropy), static_cast<std::size_t>(Rf_xlength(entropy)), key,
                             n_key + 1};
  SEXP no_children = PROTECT(Rf_ScalarReal(0));
  SEXP children = PROTECT(Rf_allocVector(VECSXP, count));
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      SEXP handle = PROTECT(handle_new(HANDLE_PCG64));
      Pcg64State* state = static_cast<Pcg64State*>(std::calloc(1, sizeof(Pcg64State)));
      if (state == nullptr) Rf_error("Failed to allocate PCG64 state.");
      R_SetExternalPtrAddr(handle, state);
      key[n_key] = static_cast<uint32_t>(static_cast<int64_t>(first) + i);
      pcg64_seed_words(state, words);
      SEXP child_key = PROTECT(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(n_key + 1)));
      for (std::size_t k = 0; k <= n_key; ++k) REAL(child_key)[k] = key[k];
      SEXP child_material = PROTECT(Rf_allocVector(VECSXP, 3));
      SET_VECTOR_ELT(child_material, 0, entropy);
      SET_VECTOR_ELT(child_material, 1, child_key);
      SET_VECTOR_ELT(child_material, 2, no_children);
      seed_material_set(handle, child_material);
      SEXP child = PROTECT(Rf_shallow_duplicate(prototype));
      SET_VECTOR_ELT(child, 0, handle);
      SET_VECTOR_ELT(child, 1, anchor_new(handle));
      SET_VECTOR_ELT(children, i, child);
      UNPROTECT(4);
    }
  }, VEMO_CHUNK / 64);
  seed_material_set(parent, seed_material_new(entropy, spawn_key, first + count));
  UNPROTECT(2);
  return children;
}

// The seed material of g, as the list that seed_material.h describes.
SEXP ffi_pcg64_seed_material(SEXP g) {
  generator_pcg64(g);
  SEXP material = seed_material_of(generator_handle_of(g));
  return material == R_NilValue ? R_NilValue : Rf_shallow_duplicate(material);
}

// Replaces it (NULL: unknown). Copied, so that the R vectors handed in stay
// the caller's.
SEXP ffi_pcg64_set_seed_material(SEXP g, SEXP material) {
  generator_pcg64(g);
  if (!seed_material_valid(material)) {
    Rf_error("`material` must be NULL or list(entropy words, spawn key words, children).");
  }
  seed_material_set(generator_handle_of(g), Rf_duplicate(material));
  return R_NilValue;
}

SEXP ffi_pcg64_advance(SEXP g, SEXP delta) {
  return move_by(g, delta, "`delta` must be a whole number or a double vector of four 32-bit words.",
                 pcg64_advance);
}

SEXP ffi_pcg64_jump(SEXP g, SEXP jumps) {
  return move_by(g, jumps, "`jumps` must be a whole number or a double vector of four 32-bit words.",
                 pcg64_jump);
}

// 128 bits as "0x" and 32 hexadecimal digits, to be logged and used as a seed.
SEXP ffi_pcg64_entropy() {
  unsigned char bytes[16];
  if (!os_entropy(bytes, sizeof bytes)) {
    Rf_error("Could not read entropy from the operating system.");
  }
  char text[2 + 2 * sizeof bytes + 1] = "0x";
  const char* digits = "0123456789abcdef";
  for (std::size_t i = 0; i < sizeof bytes; ++i) {
    text[2 + 2 * i] = digits[bytes[i] >> 4];
    text[3 + 2 * i] = digits[bytes[i] & 15];
  }
  text[sizeof text - 1] = '\0';
  return Rf_mkString(text);
}

// The words of a decimal string (checked by the R side; checked again here
// so that a direct call reads nothing it should not).
SEXP ffi_decimal_words(SEXP x) {
  if (TYPEOF(x) != STRSXP || Rf_xlength(x) != 1 || STRING_ELT(x, 0) == NA_STRING) {
    Rf_error("`x` must be a single string of decimal digits.");
  }
  const char* digits = CHAR(STRING_ELT(x, 0));
  const std::size_t n = std::strlen(digits);
  for (std::size_t i = 0; i < n; ++i) {
    if (digits[i] < '0' || digits[i] > '9') Rf_error("`x` must be a single string of decimal digits.");
  }
  if (n == 0) Rf_error("`x` must be a single string of decimal digits.");
  uint32_t* words = reinterpret_cast<uint32_t*>(R_alloc(n / 9 + 1, sizeof(uint32_t)));
  const std::size_t used = decimal_to_words(digits, n, words);
  SEXP out = PROTECT(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(used)));
  for (std::size_t i = 0; i < used; ++i) REAL(out)[i] = words[i];
  UNPROTECT(1);
  return out;
}
