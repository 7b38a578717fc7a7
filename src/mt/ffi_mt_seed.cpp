// Reseeding an MT19937 handle: from a key of words, from bytes extended by
// their SHA-512 digest, and from one 32-bit seed. Every seeding leaves the
// block due for regeneration and no cached normal.
#include <climits>
#include <cstring>

#include "hash/sha512.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/handles.h"
#include "host/routines.h"
#include "mt/mt_convert.h"
#include "mt/mt_core.h"

namespace {

// Seeds a scratch record from the key and copies it in only at the end, so a
// user interrupt between chunks of the key leaves the handle as it was.
void seed_key_interruptibly(MtState* state, const uint32_t* key, int32_t length) {
  MtState* scratch = reinterpret_cast<MtState*>(R_alloc(1, sizeof(MtState)));
  MtKeyMix mix;
  mt_seed_key_start(scratch, &mix, length);
  while (mt_seed_key_mix(scratch, &mix, key, length, VEMO_CHUNK) > 0) R_CheckUserInterrupt();
  mt_seed_key_finish(scratch, &mix);
  *state = *scratch;
}

// Digests in pieces of a few milliseconds' work each.
void digest_interruptibly(const uint8_t* bytes, size_t length, uint8_t digest[64]) {
  const size_t piece = 1 << 17;
  Sha512 sha;
  sha512_start(&sha);
  for (size_t done = 0; done < length; done += piece) {
    R_CheckUserInterrupt();
    sha512_feed(&sha, bytes + done, length - done < piece ? length - done : piece);
  }
  sha512_finish(&sha, digest);
}

// Leading zero bytes carry no weight in the seed integer.
size_t leading_zeros(const uint8_t* bytes, size_t length) {
  size_t first = 0;
  while (first < length) {
    R_CheckUserInterrupt();
    size_t end = length - first > (1 << 24) ? first + (1 << 24) : length;
    while (first < end && bytes[first] == 0) ++first;
    if (first < end) break;
  }
  return first;
}

}  // namespace

SEXP ffi_mt_seed_words(SEXP g, SEXP key_words) {
  MtState* state = generator_mt(g);
  R_xlen_t length = Rf_xlength(key_words);
  if (length < 1) {
    mt_seed_default(state);
    return R_NilValue;
  }
  // The key length is a 32-bit count.
  if (length > INT_MAX) Rf_error("`key_words` must have fewer than 2^31 elements.");
  SEXP values = PROTECT(Rf_coerceVector(key_words, REALSXP));
  const double* x = REAL(values);
  int count = static_cast<int>(length);
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(static_cast<size_t>(count), sizeof(uint32_t)));
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) key[i] = mt_word_from_double(x[i]);
  });
  seed_key_interruptibly(state, key, count);
  UNPROTECT(1);
  return R_NilValue;
}

namespace {

// The seed integer is the bytes followed by their digest, read big-endian.
// Leaves the digest in `digest`.
void seed_bytes(SEXP g, SEXP raw_bytes, uint8_t digest[64]) {
  MtState* state = generator_mt(g);
  if (TYPEOF(raw_bytes) != RAWSXP) Rf_error("`raw_bytes` must be a raw vector.");
  size_t length = static_cast<size_t>(Rf_xlength(raw_bytes));
  // Keeps the key, at most (length + 64 + 3) / 4 words, a 32-bit count.
  if (length > 4 * static_cast<size_t>(INT_MAX) - 64) {
    Rf_error("`raw_bytes` is too long to seed from.");
  }
  const uint8_t* bytes = RAW(raw_bytes);
  digest_interruptibly(bytes, length, digest);

  size_t zeros = leading_zeros(bytes, length);
  bytes += zeros;
  length -= zeros;
  size_t count = mt_seed_key_length(bytes, length, digest);
  if (count == 0) {
    mt_seed_default(state);
    return;
  }
  uint32_t* key = reinterpret_cast<uint32_t*>(R_alloc(count, sizeof(uint32_t)));
  // Key word j ends 4j bytes before the end, so a shorter view of the bytes
  // gives the words further along the key.
  mt_key_from_bytes(digest, 64, key, count < 16 ? count : 16);
  for (size_t start = 16; start < count; start += VEMO_CHUNK) {
    R_CheckUserInterrupt();
    size_t words = count - start < VEMO_CHUNK ? count - start : VEMO_CHUNK;
    mt_key_from_bytes(bytes, length - 4 * (start - 16), key + start, words);
  }
  seed_key_interruptibly(state, key, static_cast<int32_t>(count));
}

}  // namespace

SEXP ffi_mt_seed_bytes(SEXP g, SEXP raw_bytes) {
  uint8_t digest[64];
  seed_bytes(g, raw_bytes, digest);
  return R_NilValue;
}

// The same seeding, returning the bytes' SHA-512 digest: print() shows it to
// tell which string or bytes seeded a generator without keeping them.
SEXP ffi_mt_seed_bytes_digest(SEXP g, SEXP raw_bytes) {
  uint8_t digest[64];
  seed_bytes(g, raw_bytes, digest);
  SEXP out = PROTECT(Rf_allocVector(RAWSXP, 64));
  std::memcpy(RAW(out), digest, 64);
  UNPROTECT(1);
  return out;
}

// The classic scalar initialisation, so seed 5489 gives the reference stream.
SEXP ffi_mt_seed_uint32(SEXP g, SEXP seed) {
  MtState* state = generator_mt(g);
  mt_seed_scalar(state, mt_seed_from_double(Rf_asReal(seed)));
  state->index = MT_N;
  state->has_cached_normal = 0;
  state->cached_normal = 0.0;
  return R_NilValue;
}
