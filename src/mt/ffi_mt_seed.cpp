// Reseeding an MT19937 handle: from a key of words, from bytes extended by
// their SHA-512 digest, and from one 32-bit seed. Every seeding leaves the
// block due for regeneration and no cached normal.
#include <climits>

#include "hash/sha512.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_convert.h"
#include "mt/mt_core.h"

SEXP ffi_mt_seed_words(SEXP ptr, SEXP key_words) {
  MtState* state = handle_mt(ptr);
  R_xlen_t length = Rf_xlength(key_words);
  if (length < 1) {
    mt_seed_default(state);
    return R_NilValue;
  }
  // The key length is a 32-bit count.
  if (length > INT_MAX) Rf_error("`key_words` must have fewer than 2^31 elements.");
  SEXP values = PROTECT(Rf_coerceVector(key_words, REALSXP));
  const double* x = REAL(values);
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(static_cast<size_t>(length), sizeof(uint32_t)));
  for (R_xlen_t i = 0; i < length; ++i) key[i] = mt_word_from_double(x[i]);
  mt_seed_key(state, key, static_cast<int32_t>(length));
  UNPROTECT(1);
  return R_NilValue;
}

// The seed integer is the bytes followed by their digest, read big-endian.
SEXP ffi_mt_seed_bytes(SEXP ptr, SEXP raw_bytes) {
  MtState* state = handle_mt(ptr);
  if (TYPEOF(raw_bytes) != RAWSXP) Rf_error("`raw_bytes` must be a raw vector.");
  size_t length = static_cast<size_t>(Rf_xlength(raw_bytes));
  // Keeps the key, at most (length + 64 + 3) / 4 words, a 32-bit count.
  if (length > 4 * static_cast<size_t>(INT_MAX) - 64) {
    Rf_error("`raw_bytes` is too long to seed from.");
  }
  const uint8_t* bytes = RAW(raw_bytes);
  uint8_t digest[64];
  sha512_digest(bytes, length, digest);

  size_t count = mt_seed_key_length(bytes, length, digest);
  if (count == 0) {
    mt_seed_default(state);
    return R_NilValue;
  }
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(count, sizeof(uint32_t)));
  mt_seed_key_from_bytes(bytes, length, digest, key, count);
  mt_seed_key(state, key, static_cast<int32_t>(count));
  return R_NilValue;
}

// The classic scalar initialisation, so seed 5489 gives the reference stream.
SEXP ffi_mt_seed_uint32(SEXP ptr, SEXP seed) {
  MtState* state = handle_mt(ptr);
  mt_seed_scalar(state, mt_seed_from_double(Rf_asReal(seed)));
  state->index = MT_N;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
  return R_NilValue;
}
