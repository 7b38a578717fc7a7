// SHA-512 (FIPS 180-4), one shot. No R headers.
#ifndef VEMO_HASH_SHA512_H
#define VEMO_HASH_SHA512_H

#include <cstdint>

void sha512_digest(const uint8_t* data, uint64_t length, uint8_t out[64]);

#endif
