// PCG64 as base R's generator. Its words, as R copies them to .Random.seed:
// the 128-bit state (four 32-bit words, most significant first, as
// pcg64_get_state() writes it), the increment (likewise), whether a 32-bit
// half-word is pending, and that half-word. Base R's draws take whole 64-bit
// outputs and leave the pending half-word as it is, for base_rng_generator()
// to hand back. Every draw reads the words afresh, since R may have copied
// any integers into them; the increment is made odd, as a PCG64 increment
// always is, by setting its lowest bit.
#include "host/base_rng.h"

namespace {

uint32_t words[PCG64_BASE_WORDS];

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

// After a draw: the state moved on, and the increment is odd from now on.
void write_state(const Pcg64State& s) {
  write_u64(0, s.state_hi);
  write_u64(2, s.state_lo);
  words[7] |= 1u;
}

}  // namespace

int* pcg64_base_words() { return reinterpret_cast<int*>(words); }

double pcg64_base_uniform() {
  Pcg64State s;
  read_words(&s);
  const double u = pcg64_next_double(&s);
  write_state(s);
  return u;
}

double pcg64_base_normal() {
  Pcg64State s;
  read_words(&s);
  vemo::pcg64_ref engine(&s);
  const double z = vemo::dist_normal(engine);
  write_state(s);
  return z;
}

// pcg64(seed) with a negative seed keeps its low 32-bit word.
void pcg64_base_seed(int32_t seed) {
  Pcg64State s;
  pcg64_seed_u32(&s, static_cast<uint32_t>(seed));
  pcg64_base_set(&s);
}

void pcg64_base_set(const Pcg64State* from) {
  write_state(*from);
  write_u64(4, from->inc_hi);
  write_u64(6, from->inc_lo);
  words[8] = from->has_spare32;
  words[9] = from->spare32;
}

void pcg64_base_get(Pcg64State* to) { read_words(to); }
