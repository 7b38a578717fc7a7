// The public engine classes: standard streams, the doubles' fast path at
// every position in the block, byte seeds read in place, the digest in
// pieces, and what copies do.
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "check.h"
#include <vemo/vemo.h>

// Doubles built from std::mt19937's words as the algorithm says, with one
// word drawn first when `offset` is 1, so pairs straddle every regeneration.
static void doubles_match_std(uint32_t seed, int offset) {
  vemo::mt19937 engine;
  engine.seed_uint32(seed);
  std::mt19937 reference(seed);
  for (int i = 0; i < offset; ++i) CHECK(engine() == reference(), "leading word");
  int mismatches = 0;
  for (int i = 0; i < 5000; ++i) {
    const uint32_t a = reference() >> 5;
    const uint32_t b = reference() >> 6;
    mismatches += engine.random() != (a * 67108864.0 + b) / 9007199254740992.0;
  }
  CHECK(mismatches == 0, "doubles agree with the words of std::mt19937");
}

static double first_double_from_bytes(const unsigned char* bytes, size_t length) {
  vemo::mt19937 engine;
  engine.seed_bytes(bytes, length);
  return engine.random();
}

int main() {
  for (uint32_t seed : {0u, 5489u, 4294967295u}) {
    for (int offset : {0, 1}) doubles_match_std(seed, offset);
  }

  // Words whose tempering sets bits next to the boundary between the halves.
  const uint32_t words[] = {0u, 1u, 0xFFFFFFFFu, 0x80000000u, 0x80000001u, 0x7FFFFFFFu, 0xDEADBEEFu};
  for (uint32_t lo : words) {
    for (uint32_t hi : words) {
      const uint64_t pair = vemo::detail::mt_temper2(static_cast<uint64_t>(hi) << 32 | lo);
      CHECK(static_cast<uint32_t>(pair) == vemo::mt_temper(lo) &&
                static_cast<uint32_t>(pair >> 32) == vemo::mt_temper(hi),
            "two words tempered together as one by one");
    }
  }

  const unsigned char abc[] = {0x61, 0x62, 0x63};
  const unsigned char zeros[5] = {0, 0, 0, 0, 0};
  CHECK(first_double_from_bytes(abc, 3) == 0.7720246314157545, "bytes abc");
  CHECK(first_double_from_bytes(nullptr, 0) == 0.9602256525641875, "no bytes");
  CHECK(first_double_from_bytes(zeros, 5) == 0.7738443158939314, "five zero bytes");

  // The digest fed in pieces that split blocks anywhere equals the one shot.
  unsigned char message[1000];
  for (int i = 0; i < 1000; ++i) message[i] = static_cast<unsigned char>(i * 7 + 3);
  uint8_t whole[64];
  vemo::sha512_digest(message, 1000, whole);
  for (size_t piece : {1, 7, 127, 128, 200}) {
    vemo::Sha512 sha;
    vemo::sha512_start(&sha);
    for (size_t done = 0; done < 1000; done += piece) {
      vemo::sha512_feed(&sha, message + done, 1000 - done < piece ? 1000 - done : piece);
    }
    uint8_t pieces[64];
    vemo::sha512_finish(&sha, pieces);
    CHECK(std::memcmp(whole, pieces, 64) == 0, "digest fed in pieces");
  }

  vemo::mt19937 original;
  original.seed_words({42});
  vemo::mt19937 copy = original;
  CHECK(copy.random() == 0.6394267984578837 && original.random() == 0.6394267984578837,
        "a copied engine continues on its own");
  vemo::mt19937_ref first(original.record());
  vemo::mt19937_ref second = first;
  const double next = first.random();
  CHECK(second.random() != next && copy.random() == next, "copies of a reference share one record");

  vemo::pcg64 pcg;
  CHECK(pcg() == 0xC621FBCD16D92688u, "PCG64 seeded with 42 by default");
  vemo::pcg64 integers;
  const int32_t expected[] = {0, 7, 6, 4, 4};
  for (int32_t value : expected) CHECK(integers.integers(0, 10) == value, "Lemire draws below 10");
  CHECK(integers.state().has_spare32 == 1, "a half-word left pending");
  vemo::pcg64 reseeded(7);
  reseeded.seed(0);
  CHECK(reseeded.random() == 0.6369616873214543, "PCG64 reseeded with 0");

  // Seeding from entropy words and a spawn key.
  struct SeedCase {
    std::vector<uint32_t> entropy, key;
    uint64_t v[4];
  };
  const SeedCase seeds[] = {
      {{1, 2, 3}, {}, {12997252459554536576u, 4810247055756232647u, 1222713447732757573u,
                       10992519347067621260u}},
      {{42}, {0}, {16138347438539916964u, 4837878136300915231u, 11281757838717630107u,
                   8646149831747107473u}},
  };
  for (const SeedCase& c : seeds) {
    uint32_t pool[4];
    uint64_t v[4];
    vemo::pcg64_seed_words_expand(
        vemo::Pcg64SeedWords{c.entropy.data(), c.entropy.size(), c.key.data(), c.key.size()}, pool, v);
    CHECK(v[0] == c.v[0] && v[1] == c.v[1] && v[2] == c.v[2] && v[3] == c.v[3], "seed words");
  }
  const uint32_t words_2_40[] = {0, 256};
  uint32_t pool[4];
  uint64_t v[4];
  vemo::pcg64_seed_words_expand(vemo::Pcg64SeedWords{words_2_40, 2, nullptr, 0}, pool, v);
  CHECK(static_cast<uint32_t>(v[0]) == 1156586168u && (v[0] >> 32) == 3687319657u, "seed 2^40");

  // Advance: small distances against stepping, a jump against its distance,
  // and composition with wrap-around.
  for (uint64_t k : {0u, 1u, 2u, 3u, 100u, 12345u}) {
    vemo::pcg64 stepped(9), advanced(9);
    for (uint64_t i = 0; i < k; ++i) stepped();
    advanced.advance(vemo::U128{0, k});
    CHECK(stepped() == advanced(), "advance by k equals k outputs");
  }
  vemo::pcg64 jumped, advanced_by_jump;
  jumped.integers(0, 10);  // leaves a half-word pending, which moving discards
  advanced_by_jump.integers(0, 10);
  jumped.jump();
  advanced_by_jump.advance(vemo::PCG64_JUMP);
  CHECK(jumped.state().state_hi == advanced_by_jump.state().state_hi &&
            jumped.state().state_lo == advanced_by_jump.state().state_lo &&
            jumped.state().has_spare32 == 0,
        "a jump is an advance by the jump distance");
  const vemo::U128 a = {0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFF0u}, b = {0, 0x20};  // a + b wraps to 0x10
  vemo::pcg64 twice(5), once(5);
  twice.advance(a);
  twice.advance(b);
  once.advance(vemo::U128{0, 0x10});
  CHECK(twice() == once(), "advances compose modulo 2^128");
  vemo::pcg64 back(5), start(5);
  back.advance(vemo::U128{0, 1});
  back.advance(vemo::U128{0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFFu});  // -1
  CHECK(back() == start(), "a negative advance steps back");

  return check_report();
}
