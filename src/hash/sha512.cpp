// SHA-512 (FIPS 180-4), one shot over a buffer. Used to extend byte seeds.
#include "hash/sha512.h"

#include <cstring>

namespace {

// Hashes a byte string in 128-byte blocks, with all running state in the caller's Sha512. Starting
// loads these eight words, feeding compresses every full block and holds the leftover bytes in
// pending, and finishing pads that leftover, compresses it and writes the digest. The calls must
// come in that order, with feeding repeated as often as needed. Finishing changes the hash words
// without resetting them, so the struct must be started again before it is reused.
constexpr uint64_t INITIAL_HASH[8] = {
    0x6A09E667F3BCC908u, 0xBB67AE8584CAA73Bu, 0x3C6EF372FE94F82Bu, 0xA54FF53A5F1D36F1u,
    0x510E527FADE682D1u, 0x9B05688C2B3E6C1Fu, 0x1F83D9ABFB41BD6Bu, 0x5BE0CD19137E2179u,
};

constexpr uint64_t ROUND_CONSTANTS[80] = {
    0x428A2F98D728AE22u, 0x7137449123EF65CDu, 0xB5C0FBCFEC4D3B2Fu, 0xE9B5DBA58189DBBCu,
    0x3956C25BF348B538u, 0x59F111F1B605D019u, 0x923F82A4AF194F9Bu, 0xAB1C5ED5DA6D8118u,
    0xD807AA98A3030242u, 0x12835B0145706FBEu, 0x243185BE4EE4B28Cu, 0x550C7DC3D5FFB4E2u,
    0x72BE5D74F27B896Fu, 0x80DEB1FE3B1696B1u, 0x9BDC06A725C71235u, 0xC19BF174CF692694u,
    0xE49B69C19EF14AD2u, 0xEFBE4786384F25E3u, 0x0FC19DC68B8CD5B5u, 0x240CA1CC77AC9C65u,
    0x2DE92C6F592B0275u, 0x4A7484AA6EA6E483u, 0x5CB0A9DCBD41FBD4u, 0x76F988DA831153B5u,
    0x983E5152EE66DFABu, 0xA831C66D2DB43210u, 0xB00327C898FB213Fu, 0xBF597FC7BEEF0EE4u,
    0xC6E00BF33DA88FC2u, 0xD5A79147930AA725u, 0x06CA6351E003826Fu, 0x142929670A0E6E70u,
    0x27B70A8546D22FFCu, 0x2E1B21385C26C926u, 0x4D2C6DFC5AC42AEDu, 0x53380D139D95B3DFu,
    0x650A73548BAF63DEu, 0x766A0ABB3C77B2A8u, 0x81C2C92E47EDAEE6u, 0x92722C851482353Bu,
    0xA2BFE8A14CF10364u, 0xA81A664BBC423001u, 0xC24B8B70D0F89791u, 0xC76C51A30654BE30u,
    0xD192E819D6EF5218u, 0xD69906245565A910u, 0xF40E35855771202Au, 0x106AA07032BBD1B8u,
    0x19A4C116B8D2D0C8u, 0x1E376C085141AB53u, 0x2748774CDF8EEB99u, 0x34B0BCB5E19B48A8u,
    0x391C0CB3C5C95A63u, 0x4ED8AA4AE3418ACBu, 0x5B9CCA4F7763E373u, 0x682E6FF3D6B2B8A3u,
    0x748F82EE5DEFB2FCu, 0x78A5636F43172F60u, 0x84C87814A1F0AB72u, 0x8CC702081A6439ECu,
    0x90BEFFFA23631E28u, 0xA4506CEBDE82BDE9u, 0xBEF9A3F7B2C67915u, 0xC67178F2E372532Bu,
    0xCA273ECEEA26619Cu, 0xD186B8C721C0C207u, 0xEADA7DD6CDE0EB1Eu, 0xF57D4F7FEE6ED178u,
    0x06F067AA72176FBAu, 0x0A637DC5A2C898A6u, 0x113F9804BEF90DAEu, 0x1B710B35131C471Bu,
    0x28DB77F523047D84u, 0x32CAAB7B40C72493u, 0x3C9EBE0A15C9BEBCu, 0x431D67C49C100D4Cu,
    0x4CC5D4BECB3E42B6u, 0x597F299CFC657E2Au, 0x5FCB6FAB3AD6FAECu, 0x6C44198C4A475817u,
};

// Shift counts are 1..63, so neither shift reaches the width.
inline uint64_t rotr(uint64_t x, unsigned n) { return (x >> n) | (x << (64 - n)); }

// Big-endian 64-bit load and store: one memcpy and a byte swap where the
// compiler knows the byte order, a shift loop only on unknown targets.
#if defined(__BYTE_ORDER__) && defined(__ORDER_LITTLE_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && (defined(__GNUC__) || defined(__clang__))
inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v;
  // Copied rather than read through a cast pointer, since a block may sit at any alignment in the
  // caller's buffer.
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}
inline void store_be64(uint8_t* p, uint64_t v) {
  v = __builtin_bswap64(v);
  std::memcpy(p, &v, 8);
}
#elif defined(__BYTE_ORDER__) && defined(__ORDER_BIG_ENDIAN__) && \
    __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
inline void store_be64(uint8_t* p, uint64_t v) { std::memcpy(p, &v, 8); }
#else
inline uint64_t load_be64(const uint8_t* p) {
  uint64_t v = 0;
  // The first byte ends up on top: bytes 01 02 give 0x0102 after two steps.
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}
inline void store_be64(uint8_t* p, uint64_t v) {
  // Runs from the last byte back, because the low byte of v is peeled off first.
  for (int i = 7; i >= 0; --i) {
    p[i] = static_cast<uint8_t>(v);
    v >>= 8;
  }
}
#endif

inline uint64_t big_sigma0(uint64_t x) { return rotr(x, 28) ^ rotr(x, 34) ^ rotr(x, 39); }
inline uint64_t big_sigma1(uint64_t x) { return rotr(x, 14) ^ rotr(x, 18) ^ rotr(x, 41); }
// The last term is a plain shift, not a rotation, so its low bits drop out; the same holds for
// small_sigma1.
inline uint64_t small_sigma0(uint64_t x) { return rotr(x, 1) ^ rotr(x, 8) ^ (x >> 7); }
inline uint64_t small_sigma1(uint64_t x) { return rotr(x, 19) ^ rotr(x, 61) ^ (x >> 6); }
// Where a bit of x is 1 the result is y's bit, since z ^ (y ^ z) = y; where it is 0, z's bit
// stays.
inline uint64_t choose(uint64_t x, uint64_t y, uint64_t z) { return z ^ (x & (y ^ z)); }
inline uint64_t majority(uint64_t x, uint64_t y, uint64_t z) { return (x & y) | (z & (x | y)); }

// One round with the working variables named in place: instead of shifting
// eight values along, the caller rotates the argument order, so only d and h
// are written.
inline void sha_round(uint64_t a, uint64_t b, uint64_t c, uint64_t& d, uint64_t e, uint64_t f,
                  uint64_t g, uint64_t& h, uint64_t constant_plus_word) {
  // Reads the old h, so it must come before h is overwritten. Sums wrap modulo 2^64, as the
  // algorithm requires.
  uint64_t t1 = h + big_sigma1(e) + choose(e, f, g) + constant_plus_word;
  d += t1;
  h = t1 + big_sigma0(a) + majority(a, b, c);
}

// The message schedule is kept as a rolling window of 16 words.
inline void expand(uint64_t w[16]) {
  // Works in place and in ascending order: w[j] still holds the word 16 back, while offsets 14, 9
  // and 1 reach the words 2, 7 and 15 back. At j = 2, w[0] is already a new word, as it must be.
  for (int j = 0; j < 16; ++j) {
    w[j] += small_sigma1(w[(j + 14) & 15]) + w[(j + 9) & 15] + small_sigma0(w[(j + 1) & 15]);
  }
}

// Mixes exactly 128 bytes at block into hash.
void compress(uint64_t hash[8], const uint8_t* block) {
  uint64_t w[16];
  for (int j = 0; j < 16; ++j) w[j] = load_be64(block + 8 * j);
  uint64_t a = hash[0], b = hash[1], c = hash[2], d = hash[3];
  uint64_t e = hash[4], f = hash[5], g = hash[6], h = hash[7];
  const uint64_t* k = ROUND_CONSTANTS;
  for (int t = 0; t < 80; t += 16) {
    // The first 16 rounds use the block's own words; the window is then renewed before rounds 16,
    // 32, 48 and 64.
    if (t > 0) expand(w);
    // Arguments move one place per round, so the second round writes c and g. After eight rounds
    // each name is back in its place, which lets the next eight, and the next pass of the loop,
    // begin with the same order.
    sha_round(a, b, c, d, e, f, g, h, k[t + 0] + w[0]);
    sha_round(h, a, b, c, d, e, f, g, k[t + 1] + w[1]);
    sha_round(g, h, a, b, c, d, e, f, k[t + 2] + w[2]);
    sha_round(f, g, h, a, b, c, d, e, k[t + 3] + w[3]);
    sha_round(e, f, g, h, a, b, c, d, k[t + 4] + w[4]);
    sha_round(d, e, f, g, h, a, b, c, k[t + 5] + w[5]);
    sha_round(c, d, e, f, g, h, a, b, k[t + 6] + w[6]);
    sha_round(b, c, d, e, f, g, h, a, k[t + 7] + w[7]);
    sha_round(a, b, c, d, e, f, g, h, k[t + 8] + w[8]);
    sha_round(h, a, b, c, d, e, f, g, k[t + 9] + w[9]);
    sha_round(g, h, a, b, c, d, e, f, k[t + 10] + w[10]);
    sha_round(f, g, h, a, b, c, d, e, k[t + 11] + w[11]);
    sha_round(e, f, g, h, a, b, c, d, k[t + 12] + w[12]);
    sha_round(d, e, f, g, h, a, b, c, k[t + 13] + w[13]);
    sha_round(c, d, e, f, g, h, a, b, k[t + 14] + w[14]);
    sha_round(b, c, d, e, f, g, h, a, k[t + 15] + w[15]);
  }
  // The previous hash is added back in, chaining each block to those before it.
  hash[0] += a;
  hash[1] += b;
  hash[2] += c;
  hash[3] += d;
  hash[4] += e;
  hash[5] += f;
  hash[6] += g;
  hash[7] += h;
}

}  // namespace

void sha512_start(Sha512* sha) {
  for (int i = 0; i < 8; ++i) sha->hash[i] = INITIAL_HASH[i];
  // A length of 0 also marks pending as empty, so its bytes need no clearing.
  sha->length = 0;
}

void sha512_feed(Sha512* sha, const uint8_t* data, size_t length) {
  // Must be taken before length grows, as it counts the bytes left from earlier calls.
  size_t held = static_cast<size_t>(sha->length % 128);
  sha->length += length;
  if (held > 0) {
    // Tops up the held block first: with 100 held and 50 fed, 28 complete it and the other 22
    // become the new pending bytes.
    size_t take = length < 128 - held ? length : 128 - held;
    std::memcpy(sha->pending + held, data, take);
    data += take;
    length -= take;
    // The block is still short, so all the input has been stored and nothing can be compressed
    // yet.
    if (held + take < 128) return;
    compress(sha->hash, sha->pending);
  }
  // Full blocks are compressed straight from the caller's buffer, without passing through pending.
  for (; length >= 128; data += 128, length -= 128) compress(sha->hash, data);
  if (length > 0) std::memcpy(sha->pending, data, length);
}

// Padding: 0x80, zeros, then the bit count in the last 16 bytes of one or two
// final blocks. Only the low 64 bits of the count are written, which limits
// inputs to fewer than 2^61 bytes.
void sha512_finish(Sha512* sha, uint8_t out[64]) {
  // The zeros serve as the padding and as the upper half of the 16-byte bit count.
  uint8_t tail[256] = {0};
  size_t rest = static_cast<size_t>(sha->length % 128);
  std::memcpy(tail, sha->pending, rest);
  tail[rest] = 0x80;
  // The 0x80 byte and the 16-byte count must fit after the rest: 111 bytes fill one block exactly,
  // 112 need a second.
  size_t tail_length = rest < 112 ? 128 : 256;
  // The count is in bits and covers the message alone, not the padding: 3 bytes store 24.
  store_be64(tail + tail_length - 8, sha->length * 8);
  compress(sha->hash, tail);
  if (tail_length == 256) compress(sha->hash, tail + 128);
  for (int i = 0; i < 8; ++i) store_be64(out + 8 * i, sha->hash[i]);
}

// Gives the same digest as feeding the same bytes in pieces, since block boundaries depend only on
// the total fed so far.
void sha512_digest(const uint8_t* data, uint64_t length, uint8_t out[64]) {
  Sha512 sha;
  sha512_start(&sha);
  sha512_feed(&sha, data, static_cast<size_t>(length));
  sha512_finish(&sha, out);
}
