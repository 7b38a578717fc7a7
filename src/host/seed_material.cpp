/*
 * Builds, checks and checksums the seed record kept in a handle's protected value, which also
 * keeps it from being garbage collected while the handle lives. The constructor, the count reader
 * and the checksum feed do not check the list's shape, so a list from elsewhere must pass
 * seed_material_valid() first. The feed turns the parts into bytes in a fixed order, so equal
 * material gives equal checksum input on any machine.
 */
#include "host/seed_material.h"

#include <climits>

namespace {

// The length limit comes before any element is read and keeps the length within the 32 bits
// feed_words() gives it. An empty vector passes, which suits a spawn key; the caller refuses empty
// entropy.
bool is_words(SEXP x) {
  if (TYPEOF(x) != REALSXP || XLENGTH(x) >= INT_MAX) return false;
  const double* v = REAL(x);
  for (R_xlen_t i = 0, n = XLENGTH(x); i < n; ++i) {
    // Written so that NaN fails; the cast only runs on values in range.
    if (!(v[i] >= 0 && v[i] <= 4294967295.0 && v[i] == static_cast<double>(static_cast<uint32_t>(v[i])))) {
      return false;
    }
  }
  return true;
}

void feed_u32(Checksum* sum, uint32_t x) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(x >> 24), static_cast<uint8_t>(x >> 16),
                            static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x)};
  checksum_feed(sum, bytes, sizeof bytes);
}

// Words in slices through a small buffer, as a long seed may hold millions.
void feed_words(Checksum* sum, SEXP words) {
  const R_xlen_t n = XLENGTH(words);
  // The length marks where one vector ends: without it, entropy (1, 2) with an empty key would
  // feed the same words as entropy (1) with key (2).
  feed_u32(sum, static_cast<uint32_t>(n));
  const double* v = REAL(words);
  uint8_t buffer[4 * 256];
  for (R_xlen_t start = 0; start < n; start += 256) {
    // 600 words go out as slices of 256, 256 and 88.
    const R_xlen_t end = n - start > 256 ? start + 256 : n;
    uint8_t* at = buffer;
    for (R_xlen_t i = start; i < end; ++i) {
      const uint32_t w = static_cast<uint32_t>(v[i]);
      *at++ = static_cast<uint8_t>(w >> 24);
      *at++ = static_cast<uint8_t>(w >> 16);
      *at++ = static_cast<uint8_t>(w >> 8);
      *at++ = static_cast<uint8_t>(w);
    }
    checksum_feed(sum, buffer, static_cast<size_t>(at - buffer));
  }
}

}  // namespace

bool seed_material_valid(SEXP x) {
  if (x == R_NilValue) return true;
  if (TYPEOF(x) != VECSXP || XLENGTH(x) != 3) return false;
  SEXP entropy = VECTOR_ELT(x, 0), key = VECTOR_ELT(x, 1), children = VECTOR_ELT(x, 2);
  if (!is_words(entropy) || XLENGTH(entropy) < 1 || !is_words(key)) return false;
  if (TYPEOF(children) != REALSXP || XLENGTH(children) != 1) return false;
  const double c = REAL(children)[0];
  // The range tests come first, so NaN and huge values never reach the cast.
  return c >= 0 && c <= SEED_MATERIAL_MAX_CHILDREN && c == static_cast<double>(static_cast<int64_t>(c));
}

// The allocation may trigger a collection, so the caller must keep entropy and spawn_key protected
// until this returns.
SEXP seed_material_new(SEXP entropy, SEXP spawn_key, double children) {
  SEXP out = PROTECT(Rf_allocVector(VECSXP, 3));
  SET_VECTOR_ELT(out, 0, entropy);
  SET_VECTOR_ELT(out, 1, spawn_key);
  SET_VECTOR_ELT(out, 2, Rf_ScalarReal(children));
  UNPROTECT(1);
  return out;
}

SEXP seed_material_u32(uint32_t seed) {
  SEXP entropy = PROTECT(Rf_ScalarReal(seed));
  SEXP key = PROTECT(Rf_allocVector(REALSXP, 0));
  SEXP out = seed_material_new(entropy, key, 0);
  UNPROTECT(2);
  return out;
}

SEXP seed_material_of(SEXP handle) { return R_ExternalPtrProtected(handle); }

void seed_material_set(SEXP handle, SEXP material) { R_SetExternalPtrProtected(handle, material); }

double seed_material_children(SEXP material) { return REAL(VECTOR_ELT(material, 2))[0]; }

void seed_material_feed(SEXP material, Checksum* sum) {
  if (material == R_NilValue) {
    feed_u32(sum, 0);
    return;
  }
  feed_u32(sum, 1);
  feed_words(sum, VECTOR_ELT(material, 0));
  feed_words(sum, VECTOR_ELT(material, 1));
  // The count can be 2^32 itself, one more than 32 bits hold, so it is fed as two words: 2^32
  // becomes 1, then 0.
  const uint64_t children = static_cast<uint64_t>(seed_material_children(material));
  feed_u32(sum, static_cast<uint32_t>(children >> 32));
  feed_u32(sum, static_cast<uint32_t>(children));
}
