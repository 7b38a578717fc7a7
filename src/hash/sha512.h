// SHA-512 (FIPS 180-4): one shot, or incremental for callers that feed a long
// input in pieces (to check for interrupts between them). No R headers.
#ifndef VEMO_HASH_SHA512_H
#define VEMO_HASH_SHA512_H

#include <cstddef>
#include <cstdint>

struct Sha512 {
  uint64_t hash[8];
  uint8_t pending[128];  // bytes of an unfinished block; `length % 128` of them
  uint64_t length;       // bytes fed so far
};

void sha512_start(Sha512* sha);
void sha512_feed(Sha512* sha, const uint8_t* data, size_t length);
void sha512_finish(Sha512* sha, uint8_t out[64]);

void sha512_digest(const uint8_t* data, uint64_t length, uint8_t out[64]);

#endif
