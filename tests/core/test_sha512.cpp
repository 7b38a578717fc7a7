// The SHA-512 digest against known digests. Every expected value below was
// computed with the system's `sha512sum` (GNU coreutils); "abc", the 896-bit
// message and the million 'a' are also the FIPS 180-4 example values.
#include <cstring>
#include <string>
#include <vector>

#include "check.h"
#include "hash/sha512.h"

static std::string hex(const uint8_t digest[64]) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < 64; ++i) {
    out += digits[digest[i] >> 4];
    out += digits[digest[i] & 15];
  }
  return out;
}

static std::string hex_digest(const std::vector<uint8_t>& message) {
  uint8_t digest[64];
  sha512_digest(message.data(), message.size(), digest);
  return hex(digest);
}

static std::vector<uint8_t> text(const char* s) {
  return std::vector<uint8_t>(s, s + std::strlen(s));
}

// Bytes (7 i + 3) mod 256: no two neighbours alike, so a misplaced byte shows.
static std::vector<uint8_t> pattern(size_t length) {
  std::vector<uint8_t> bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>((i * 7 + 3) % 256);
  return bytes;
}

struct Case {
  const char* what;
  std::vector<uint8_t> message;
  const char* digest;
};

int main() {
  const Case cases[] = {
      {"empty", {},
       "cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce"
       "47d0d13c5d85f2b0ff8318d2877eec2f63b931bd47417a81a538327af927da3e"},
      {"abc", text("abc"),
       "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
       "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
      {"896-bit two-block message",
       text("abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmno"
            "ijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu"),
       "8e959b75dae313da8cf4f72814fc143f8f7779c6eb9f7fa17299aeadb6889018"
       "501d289e4900f7e4331b99dec4b5433ac7d329eeb6dd26545e96e55b874be909"},
      {"a million 'a'", std::vector<uint8_t>(1000000, 'a'),
       "e718483d0ce769644e2e42c7bc15b4638e1f98b13b2044285632a803afa973eb"
       "de0ff244877ea60a4cb0432ce577c31beb009c5c2c49aa2e4eadb217ad8cc09b"},
      // 111 is the longest tail that keeps the length in the same block;
      // 112 to 127 need a second padding block; 128 and 129 cross a full block.
      {"111 bytes", pattern(111),
       "68cffa6d0d76f309c9ce0d35280939f8e25990c43b7b086ccdf709be35b07d4d"
       "dba599541ff2b1c19d34ea49aeafb9659adb7ac3c0b078bb30a22d57fc6687ef"},
      {"112 bytes", pattern(112),
       "d0865c524d1dddf7c23b799c413f5adcd7caefd3f66a9b49750ec81066012c25"
       "a8bcf94ddea6dc525691673097ca40e0101e897fc97218cfdb0704084e2bef4b"},
      {"127 bytes", pattern(127),
       "e0b6a20f1c0c88970a9340152cd5a1c1ecf3d3b8de5510274187943807947354"
       "0133b812706e5dbec322c8c9523b6fc8c6d16ee626e87ad5fe3d2916afedc369"},
      {"128 bytes", pattern(128),
       "99b16f17aa0b969a5b8f08f367719d516e330ccd2660b6f0688ec031dbc783de"
       "50a1cd185a2568dba75070a2403d17d4741d163578515dfd2ff756ddfe4d47b1"},
      {"129 bytes", pattern(129),
       "a1556e29185778aa5991e34b8884c840d589f0fbb4b8ed590e51e9ac4eb03a00"
       "8125000db2671f8fe7f485b59a77b518670078ecb41a54b4cd02a7f1d2ca4c6d"},
      // The same boundaries one block later: a full block before the tail.
      {"239 bytes", pattern(239),
       "18ee83f30261c3c645d52aee6a209105b25bba39d33845ef48984cc238e4f216"
       "61fb7bd7dd4336f71c40fe87d95e5115d6c7be52e0d3e7e7877d24500b5b58df"},
      {"240 bytes", pattern(240),
       "9d60ee60d29ec4fa0b9690c04c1c29413bbe3ed345639182d9d53dcc05926b77"
       "b04f4fec1562fb85182954c96b7cbb5d5e4410251ff4f352d09a2da90419fb13"},
      {"255 bytes", pattern(255),
       "c2e3bb67012f9eb526202efa59997933f7d3e75e7ded738818bc27d94977f457"
       "3afddb1b2793745701e62affa3b7a1c8262c992a321f488a6b1942a4795bab98"},
      {"256 bytes", pattern(256),
       "e49c208e41556e859d1a52d14784a061c2d5ae2c8690a5360e9f9344f60861c1"
       "362a9ec05a9f08a4167b3da41bdd122a387413dd06976470e4beff5053f2ac71"},
  };
  for (const Case& c : cases) CHECK(hex_digest(c.message) == c.digest, c.what);

  // Only `length` bytes are read: what follows them in the buffer changes nothing.
  std::vector<uint8_t> longer = text("abcXYZ");
  uint8_t digest[64];
  sha512_digest(longer.data(), 3, digest);
  CHECK(hex(digest) == cases[1].digest, "a prefix of a longer buffer");

  // Fed in pieces that start, fill and cross blocks (an empty piece too), the
  // incremental digest is the one-shot digest.
  const size_t pieces[] = {1, 0, 126, 1, 128, 129, 5, 255, 127};
  for (const Case& c : cases) {
    Sha512 sha;
    sha512_start(&sha);
    size_t done = 0;
    for (size_t k = 0; done < c.message.size(); ++k) {
      size_t take = pieces[k % 9];
      if (take > c.message.size() - done) take = c.message.size() - done;
      sha512_feed(&sha, c.message.data() + done, take);
      done += take;
    }
    sha512_finish(&sha, digest);
    CHECK(hex(digest) == c.digest, c.what);
  }

  return check_report();
}
