// PCG64 as base R's generator. Its words, as R copies them to .Random.seed:
// the 128-bit state (four 32-bit words, most significant first, as
// pcg64_get_state() writes it), the increment (likewise), whether a 32-bit
// half-word is pending, and that half-word. Base R's draws take whole 64-bit
// outputs and leave the pending half-word as it is, for base_rng_generator()
// to hand back. R may copy any integers into the words between draws; the
// increment is then made odd, as a PCG64 increment always is, by setting its
// lowest bit.
#include <cstring>

#include "host/base_rng.h"

namespace {

uint32_t words[PCG64_BASE_WORDS];

// The state the words hold, kept as a record between draws: reading it from
// the words for each draw would put the stores and loads of eight words on
// the path from one draw to the next. Before a draw, the state and increment
// words are compared with those last written here (beside the draw, not in
// its way), and read afresh when R has copied others in.
Pcg64State live;
uint32_t written[8];
bool live_valid = false;

uint64_t read_u64(int at) { return static_cast<uint64_t>(words[at]) << 32 | words[at + 1]; }

void write_u64(int at, uint64_t x) {
  words[at] = static_cast<uint32_t>(x >> 32);
  words[at + 1] = static_cast<uint32_t>(x);
}

void read_words(Pcg64State* s) {
  s->state_hi = read_u64(0);
  s->state_lo = read_u64(2);
  s->inc_hi = read_u64(4);
  s->inc_lo = read_u64(6) | 1u;
  s->has_spare32 = words[8] != 0 ? 1 : 0;
  s->spare32 = words[9];
}

void note_written() { std::memcpy(written, words, sizeof written); }

Pcg64State* live_state() {
  if (!live_valid || std::memcmp(words, written, sizeof written) != 0) {
    read_words(&live);
    words[7] |= 1u;
    note_written();
    live_valid = true;
  }
  return &live;
}

void write_state() {
  write_u64(0, live.state_hi);
  write_u64(2, live.state_lo);
  std::memcpy(written, words, 4 * sizeof(uint32_t));
}

}  // namespace

int* pcg64_base_words() { return reinterpret_cast<int*>(words); }

double pcg64_base_uniform() {
  const double u = pcg64_next_double(live_state());
  write_state();
  return u;
}

double pcg64_base_normal() {
  vemo::pcg64_ref engine(live_state());
  const double z = vemo::dist_normal(engine);
  write_state();
  return z;
}

// pcg64(seed) with a negative seed keeps its low 32-bit word.
void pcg64_base_seed(int32_t seed) {
  Pcg64State s;
  pcg64_seed_u32(&s, static_cast<uint32_t>(seed));
  pcg64_base_set(&s);
}

void pcg64_base_set(const Pcg64State* from) {
  write_u64(0, from->state_hi);
  write_u64(2, from->state_lo);
  write_u64(4, from->inc_hi);
  write_u64(6, from->inc_lo);
  words[8] = from->has_spare32;
  words[9] = from->spare32;
  live_valid = false;
}

void pcg64_base_get(Pcg64State* to) { read_words(to); }
