#include "pcg64/pcg64_core.h"

namespace {

// Seeding hash: a running multiplier (hc) scrambles each pool word, then the
// words are mixed into each other so every bit of the seed reaches every word.
constexpr uint32_t HASH_INIT_A = 0x43B0D7E5u;
constexpr uint32_t HASH_MULT_A = 0x931E8875u;
constexpr uint32_t MIX_MULT_L = 0xCA01F9DDu;
constexpr uint32_t MIX_MULT_R = 0x4973F715u;
constexpr uint32_t HASH_INIT_B = 0x8B51F9DDu;
constexpr uint32_t HASH_MULT_B = 0x58F38DEDu;
constexpr int XSHIFT = 16;

inline uint32_t pool_hash(uint32_t v, uint32_t* hc) {
  v ^= *hc;
  *hc *= HASH_MULT_A;
  v *= *hc;
  return v ^ (v >> XSHIFT);
}

inline uint32_t pool_mix(uint32_t x, uint32_t y) {
  uint32_t r = MIX_MULT_L * x - MIX_MULT_R * y;
  return r ^ (r >> XSHIFT);
}

}  // namespace

void pcg64_seed_expand(uint32_t seed, uint32_t pool[4], uint64_t v[4]) {
  uint32_t hc = HASH_INIT_A;
  pool[0] = pool_hash(seed, &hc);
  for (int i = 1; i < 4; ++i) pool[i] = pool_hash(0, &hc);
  for (int src = 0; src < 4; ++src) {
    for (int dst = 0; dst < 4; ++dst) {
      if (src != dst) pool[dst] = pool_mix(pool[dst], pool_hash(pool[src], &hc));
    }
  }

  uint32_t hb = HASH_INIT_B;
  uint32_t w[8];
  for (int i = 0; i < 8; ++i) {
    uint32_t x = pool[i % 4] ^ hb;
    hb *= HASH_MULT_B;
    x *= hb;
    w[i] = x ^ (x >> XSHIFT);
  }
  for (int k = 0; k < 4; ++k) v[k] = w[2 * k] | (static_cast<uint64_t>(w[2 * k + 1]) << 32);
}

void pcg64_seed_u32(Pcg64State* state, uint32_t seed) {
  uint32_t pool[4];
  uint64_t v[4];
  pcg64_seed_expand(seed, pool, v);

  // inc = (initseq << 1) | 1 with initseq = v[2]:v[3].
  state->inc_hi = (v[2] << 1) | (v[3] >> 63);
  state->inc_lo = (v[3] << 1) | 1u;
  state->state_hi = 0;
  state->state_lo = 0;
  pcg64_step(state);
  // state += initstate (v[0]:v[1]), carrying into the high half.
  uint64_t lo = state->state_lo + v[1];
  state->state_hi += v[0] + (lo < v[1]);
  state->state_lo = lo;
  pcg64_step(state);

  state->has_spare32 = 0;
  state->spare32 = 0;
}

namespace {

struct U128 {
  uint64_t hi;
  uint64_t lo;
};

// x * m + c (mod 2^128), on the same two paths as pcg64_step.
inline U128 mul_add(U128 x, U128 m, U128 c) {
#ifdef VEMO_PCG64_HAS_INT128
  __extension__ typedef unsigned __int128 u128;
  u128 r = ((static_cast<u128>(x.hi) << 64) | x.lo) * ((static_cast<u128>(m.hi) << 64) | m.lo) +
           ((static_cast<u128>(c.hi) << 64) | c.lo);
  return {static_cast<uint64_t>(r >> 64), static_cast<uint64_t>(r)};
#else
  uint64_t lo = x.lo * m.lo;
  uint64_t hi = pcg64_mulhi_portable(x.lo, m.lo) + x.hi * m.lo + x.lo * m.hi + c.hi;
  uint64_t new_lo = lo + c.lo;
  hi += new_lo < lo;
  return {hi, new_lo};
#endif
}

inline uint64_t output(U128 s) { return pcg64_output(s.hi, s.lo); }

// Below this many outputs the set-up of the lanes costs more than it saves.
constexpr std::size_t INTERLEAVE_MIN = 16;

// Four lanes: lane j holds the state of output i + j and jumps four steps at
// a time, so the four multiply-adds of a round are independent. sink(i, x)
// receives output i; the record ends at the state of the last output.
template <class Sink>
inline void fill_interleaved(Pcg64State* state, std::size_t n, Sink sink) {
  if (n < INTERLEAVE_MIN) {
    for (std::size_t i = 0; i < n; ++i) sink(i, pcg64_next64(state));
    return;
  }
  const U128 mult{PCG64_MULT_HI, PCG64_MULT_LO};
  const U128 inc{state->inc_hi, state->inc_lo};
  U128 s0 = mul_add({state->state_hi, state->state_lo}, mult, inc);
  U128 s1 = mul_add(s0, mult, inc);
  U128 s2 = mul_add(s1, mult, inc);
  U128 s3 = mul_add(s2, mult, inc);
  // Four steps as one affine map: state * jump_mult + jump_inc.
  U128 jump_mult = mult, jump_inc = inc;
  for (int k = 1; k < 4; ++k) {
    jump_mult = mul_add(jump_mult, mult, {0, 0});
    jump_inc = mul_add(jump_inc, mult, inc);
  }

  std::size_t i = 0;
  for (; n - i > 4; i += 4) {
    sink(i, output(s0));
    sink(i + 1, output(s1));
    sink(i + 2, output(s2));
    sink(i + 3, output(s3));
    s0 = mul_add(s0, jump_mult, jump_inc);
    s1 = mul_add(s1, jump_mult, jump_inc);
    s2 = mul_add(s2, jump_mult, jump_inc);
    s3 = mul_add(s3, jump_mult, jump_inc);
  }
  // One to four outputs are left; the lanes already hold their states.
  std::size_t left = n - i;
  U128 last = s0;
  sink(i, output(s0));
  if (left > 1) {
    sink(i + 1, output(s1));
    last = s1;
  }
  if (left > 2) {
    sink(i + 2, output(s2));
    last = s2;
  }
  if (left > 3) {
    sink(i + 3, output(s3));
    last = s3;
  }
  state->state_hi = last.hi;
  state->state_lo = last.lo;
}

}  // namespace

void pcg64_fill_next64(Pcg64State* state, uint64_t* out, std::size_t n) {
  fill_interleaved(state, n, [out](std::size_t i, uint64_t x) { out[i] = x; });
}

void pcg64_fill_doubles(Pcg64State* state, double* out, std::size_t n) {
  // x >> 11 < 2^53 converts exactly; through int64_t the compiler needs no
  // fix-up for values at or above 2^63.
  fill_interleaved(state, n, [out](std::size_t i, uint64_t x) {
    out[i] = static_cast<double>(static_cast<int64_t>(x >> 11)) * (1.0 / 9007199254740992.0);
  });
}

void pcg64_fill_halves(Pcg64State* state, uint32_t* out, std::size_t n) {
  fill_interleaved(state, n, [out](std::size_t i, uint64_t x) {
    out[2 * i] = static_cast<uint32_t>(x);
    out[2 * i + 1] = static_cast<uint32_t>(x >> 32);
  });
}

namespace {

// Outputs made at once for the integer draws: 4 KiB of halves on the stack.
constexpr std::size_t HALVES_BLOCK = 512;

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int32_t as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

}  // namespace

// The draws come from a block of outputs made in bulk. A block never holds
// more outputs than the remaining elements are sure to use (each takes one
// draw or more, and an output gives two), so every output made is drawn; only
// the high half of the last one may be left over, and it becomes the spare.
void pcg64_fill_lemire(Pcg64State* state, int32_t* out, std::size_t n, Pcg64Lemire* lemire) {
  if (n == 0) return;
  uint32_t halves[2 * HALVES_BLOCK];
  std::size_t pos = 0, avail = 0;
  bool made = false;  // whether halves[] holds outputs made here
  if (state->has_spare32) {
    halves[0] = state->spare32;
    avail = 1;
  }
  // Called when halves[] is used up and element i still needs a draw.
  auto refill = [&](std::size_t i) {
    std::size_t need = (n - i + 1) / 2;
    std::size_t outputs = need < HALVES_BLOCK ? need : HALVES_BLOCK;
    pcg64_fill_halves(state, halves, outputs);
    pos = 0;
    avail = 2 * outputs;
    made = true;
  };
  const uint32_t low = lemire->low;
  const uint32_t range = lemire->range;
  for (std::size_t i = 0; i < n; ++i) {
    if (pos == avail) refill(i);
    uint64_t m = static_cast<uint64_t>(halves[pos++]) * range;
    uint32_t leftover = static_cast<uint32_t>(m);
    if (leftover < range) {
      if (!lemire->has_threshold) {
        lemire->threshold = (0u - range) % range;
        lemire->has_threshold = 1;
      }
      while (leftover < lemire->threshold) {
        if (pos == avail) refill(i);
        m = static_cast<uint64_t>(halves[pos++]) * range;
        leftover = static_cast<uint32_t>(m);
      }
    }
    out[i] = as_signed32(low + static_cast<uint32_t>(m >> 32));
  }
  if (made) {
    // An odd position: the last output's high half was not drawn.
    state->has_spare32 = static_cast<uint32_t>(pos & 1u);
    state->spare32 = halves[avail - 1];
  } else {
    state->has_spare32 = 0;  // only the earlier spare was drawn
  }
}
