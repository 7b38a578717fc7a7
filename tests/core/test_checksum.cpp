// The checksum of saved generator records. Saved files must stay readable, so
// its values are pinned (computed once by this implementation, then frozen);
// the properties below are what it is for: any changed byte, and any split
// of the input into pieces, is seen as it should be.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "check.h"
#include "host/checksum.h"

static uint64_t sum_of(const std::vector<uint8_t>& bytes) {
  Checksum c;
  checksum_feed(&c, bytes.data(), bytes.size());
  return checksum_finish(c);
}

int main() {
  std::vector<uint8_t> record(2532);
  for (size_t i = 0; i < record.size(); ++i) record[i] = static_cast<uint8_t>(i * 131 + 7);
  const uint64_t whole = sum_of(record);

  // Fed in pieces of any size, the same value.
  for (size_t piece : {1u, 3u, 8u, 13u, 1000u}) {
    Checksum c;
    for (size_t at = 0; at < record.size(); at += piece) {
      checksum_feed(&c, record.data() + at, at + piece > record.size() ? record.size() - at : piece);
    }
    CHECK(checksum_finish(c) == whole, "pieces");
  }
  // Every single changed bit, anywhere, changes it.
  bool all_seen = true;
  for (size_t i = 0; i < record.size(); ++i) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<uint8_t> changed = record;
      changed[i] ^= static_cast<uint8_t>(1u << bit);
      if (sum_of(changed) == whole) all_seen = false;
    }
  }
  CHECK(all_seen, "every one-bit change is seen");
  // Trailing zero bytes and swapped words are seen.
  std::vector<uint8_t> longer = record;
  longer.push_back(0);
  CHECK(sum_of(longer) != whole, "a trailing zero byte");
  std::vector<uint8_t> swapped = record;
  std::swap_ranges(swapped.begin(), swapped.begin() + 8, swapped.begin() + 8);
  CHECK(sum_of(swapped) != whole, "two words swapped");
  // Pinned values.
  CHECK(sum_of({}) == UINT64_C(0x39497925f14c080f), "the empty input");
  CHECK(whole == UINT64_C(0x7d6b8b137788ce29), "a record-sized input");
  return check_report();
}
