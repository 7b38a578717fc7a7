// Seed conversions: doubles to words at every edge of their ranges, and byte
// strings to keys. Build with -fsanitize=undefined,float-cast-overflow to see
// that no input reaches an out-of-range cast.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "check.h"
#include "hash/sha512.h"
#include "mt/mt_convert.h"
#include "mt/mt_core.h"

struct DoubleCase {
  const char* what;
  double input;
  uint32_t word;  // mt_word_from_double
  uint32_t seed;  // mt_seed_from_double
};

struct BytesCase {
  const char* what;
  std::vector<uint8_t> bytes;
  std::vector<uint32_t> key;  // least significant word first
};

int main() {
  const double two63 = 9223372036854775808.0;
  const double two64 = 18446744073709551616.0;
  const double inf = std::numeric_limits<double>::infinity();
  const DoubleCase doubles[] = {
      {"zero", 0.0, 0, 0},
      {"negative zero", -0.0, 0, 0},
      {"largest word", 4294967295.0, 4294967295u, 4294967295u},
      {"2^32 wraps", 4294967296.0, 0, 0},
      {"2^32 + 5", 4294967301.0, 5, 5},
      {"-1", -1.0, 4294967295u, 4294967295u},
      {"-2^31", -2147483648.0, 2147483648u, 2147483648u},
      {"fraction truncates down", 2.9, 2, 2},
      {"negative fraction truncates up", -2.9, 4294967294u, 4294967294u},
      {"-0.5", -0.5, 0, 0},
      {"largest below 2^63", two63 - 1024.0, 4294966272u, 4294966272u},
      // From 2^63 the two conversions part: words reduce, seeds give 0.
      {"2^63", two63, 0, 0},
      {"2^63 + 2^32 + 2048", two63 + 4294969344.0, 2048, 0},
      {"largest below 2^64", two64 - 2048.0, 4294965248u, 0},
      {"2^64", two64, 0, 0},
      {"1e300", 1e300, 0, 0},
      {"-2^63", -two63, 0, 0},
      {"-2^63 + 1024", -two63 + 1024.0, 1024, 1024},
      {"below -2^63", -two63 - 2048.0, 0, 0},
      {"-1e300", -1e300, 0, 0},
      {"NaN", std::nan(""), 0, 0},
      {"infinity", inf, 0, 0},
      {"minus infinity", -inf, 0, 0},
  };
  for (const DoubleCase& c : doubles) {
    CHECK(mt_word_from_double(c.input) == c.word, c.what);
    CHECK(mt_seed_from_double(c.input) == c.seed, c.what);
  }

  const BytesCase byte_cases[] = {
      {"empty", {}, {}},
      {"all zero", {0, 0, 0, 0, 0}, {}},
      {"three bytes", {0x61, 0x62, 0x63}, {0x00616263u}},
      {"two whole words", {1, 2, 3, 4, 5, 6, 7, 8}, {0x05060708u, 0x01020304u}},
      {"leading zeros skipped", {0, 0, 1, 2, 3, 4, 5}, {0x02030405u, 0x01u}},
      {"zero low word kept", {0, 0, 0, 0, 9, 0, 0, 0, 0}, {0u, 9u}},
  };
  for (const BytesCase& c : byte_cases) {
    size_t count = mt_key_length_from_bytes(c.bytes.data(), c.bytes.size());
    std::vector<uint32_t> key(count);
    mt_key_from_bytes(c.bytes.data(), c.bytes.size(), key.data(), count);
    CHECK(key == c.key, c.what);
  }

  // Seed keys built from the bytes and digest apart equal those of the two
  // side by side, also when the bytes are all zero and the key starts inside
  // the digest (here a made-up digest, to reach its zero-byte cases).
  uint8_t digests[3][64];
  std::memset(digests[0], 0, 64);          // nothing significant at all
  std::memset(digests[1], 0, 64);
  digests[1][61] = 7;                      // three significant bytes
  for (int i = 0; i < 64; ++i) digests[2][i] = static_cast<uint8_t>(i * 37 + 1);
  const std::vector<uint8_t> inputs[] = {{}, {0}, {0, 0, 0, 0, 0}, {5}, {0, 0, 9, 8}, {1, 2, 3, 4, 5},
                                         {0, 0, 0, 0, 0, 0, 0, 0, 1}};
  int mismatches = 0;
  for (const auto& input : inputs) {
    for (const auto& digest : digests) {
      std::vector<uint8_t> joined(input);
      joined.insert(joined.end(), digest, digest + 64);
      size_t whole = mt_key_length_from_bytes(joined.data(), joined.size());
      std::vector<uint32_t> expected(whole);
      mt_key_from_bytes(joined.data(), joined.size(), expected.data(), whole);
      size_t count = mt_seed_key_length(input.data(), input.size(), digest);
      std::vector<uint32_t> key(count);
      mt_seed_key_from_bytes(input.data(), input.size(), digest, key.data(), count);
      mismatches += key != expected;
    }
  }
  CHECK(mismatches == 0, "seed keys from bytes and digest apart");

  // "abc" followed by its digest: 67 bytes, 17 words, the lowest from the
  // digest's last four bytes, the highest holding the three letters.
  const uint8_t abc[] = {'a', 'b', 'c'};
  uint8_t digest[64];
  sha512_digest(abc, 3, digest);
  size_t count = mt_seed_key_length(abc, 3, digest);
  std::vector<uint32_t> key(count);
  mt_seed_key_from_bytes(abc, 3, digest, key.data(), count);
  CHECK(count == 17 && key[0] == 0xA54CA49Fu && key[16] == 0x00616263u, "abc seed key");
  MtState state{};
  mt_seed_key(&state, key.data(), static_cast<int32_t>(count));
  CHECK(mt_next_double(&state) == 0.7720246314157545, "abc seed stream");

  return check_report();
}
