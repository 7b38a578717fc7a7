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

#if defined(__linux__)
#include <sys/random.h>
#endif

#include "host/anchor.h"
#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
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
  seed_in_chunks(state, words);
  return R_NilValue;
}

// n children at once, for spawning: child i (from 0) is seeded with the
// entropy words and the spawn key followed by the word first + i. Each is a
// copy of `prototype` (a generator object: handle, anchor, further fields)
// given its own handle and anchor, and its 1-based position in the last
// field. One call for all, since a call per child costs more than the child.
SEXP ffi_pcg64_spawn(SEXP entropy, SEXP spawn_key, SEXP first, SEXP n, SEXP prototype) {
  if (!is_word_vector(entropy) || Rf_xlength(entropy) < 1) {
    Rf_error("`entropy` must be a double vector of 1 to 2147483647 32-bit words.");
  }
  if (!is_word_vector(spawn_key) || Rf_xlength(spawn_key) == INT_MAX) {
    Rf_error("`spawn_key` must be a double vector of at most 2147483646 32-bit words.");
  }
  const int count = arg_count(n, "`n` must be non-negative.");
  const int64_t from = arg_whole(first, 0, 4294967296.0 - count, "`first` + `n` must not exceed 2^32.");
  if (TYPEOF(prototype) != VECSXP || Rf_xlength(prototype) < 3) {
    Rf_error("`prototype` must be a list of at least three elements.");
  }
  const std::size_t n_key = static_cast<std::size_t>(Rf_xlength(spawn_key));
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(n_key + 1, sizeof(uint32_t)));
  const uint32_t* parent_key = words_of(spawn_key);
  for (std::size_t i = 0; i < n_key; ++i) key[i] = parent_key[i];
  const Pcg64SeedWords words{words_of(entropy), static_cast<std::size_t>(Rf_xlength(entropy)), key,
                             n_key + 1};
  const R_xlen_t slot_field = Rf_xlength(prototype) - 1;
  SEXP children = PROTECT(Rf_allocVector(VECSXP, count));
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      SEXP handle = PROTECT(handle_new(HANDLE_PCG64));
      Pcg64State* state = static_cast<Pcg64State*>(std::calloc(1, sizeof(Pcg64State)));
      if (state == nullptr) Rf_error("Failed to allocate PCG64 state.");
      R_SetExternalPtrAddr(handle, state);
      key[n_key] = static_cast<uint32_t>(from + i);
      pcg64_seed_words(state, words);
      SEXP child = PROTECT(Rf_shallow_duplicate(prototype));
      SET_VECTOR_ELT(child, 0, handle);
      SET_VECTOR_ELT(child, 1, anchor_new(handle));
      SET_VECTOR_ELT(child, slot_field, Rf_ScalarInteger(i + 1));
      SET_VECTOR_ELT(children, i, child);
      UNPROTECT(2);
    }
  }, VEMO_CHUNK / 64);
  UNPROTECT(1);
  return children;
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
