// Bulk paths of the legacy family's draws (vemo/np_discrete.h): permutations
// and indices with replacement by masked draws, and the hypergeometric's
// ratio of uniforms with its log-gamma sums kept. The same values in the
// same order as the header's one-at-a-time draws, with the record left as
// they leave it. Long draws run in slices [from, to) so the caller can check
// for interrupts between them.
#ifndef VEMO_MT_NP_SAMPLE_H
#define VEMO_MT_NP_SAMPLE_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include <vemo/np_discrete.h>

#include "mt/mt_core.h"
#include "shuffle_run.h"

// out[b] = R(top - b) for b = 0..count-1, every top - b from 1 to 2^32 - 1.
// Every output is written and kept by advancing b only when it is accepted,
// so no branch waits on the random value; the steps run in stretches whose
// bounds share one mask. No output beyond the last draw is taken.
inline void mt_np_interval_down(MtState* state, uint32_t top, int count, uint32_t* out) {
  uint32_t words[MT_N];
  int b = 0;
  while (b < count) {
    const int available = mt_peek_block(state, words);
    int used = 0;
    while (used < available && b < count) {
      const uint32_t first = top - static_cast<uint32_t>(b);
      const uint32_t mask = vemo::mt_mask_for(first);
      // Bounds down to (mask >> 1) + 1 share the mask.
      const uint32_t stretch = first - (mask >> 1);
      const int end = static_cast<uint32_t>(count - b) < stretch ? count : b + static_cast<int>(stretch);
      for (; used < available && b < end; ++used) {
        const uint32_t v = words[used] & mask;
        out[b] = v;
        b += v <= top - static_cast<uint32_t>(b);
      }
    }
    state->index += used;
  }
}

// Steps [from, to) of the permutation of perm[0..length) (length - 1 steps):
// step s swaps perm[i] with perm[R(i)] for i = length - 1 - s.
template <class T>
void mt_np_permute_run(MtState* state, T* perm, int64_t length, int64_t from, int64_t to) {
  vemo_swap_run<uint32_t>(
      perm, from, to,
      [=](int64_t start, int count, uint32_t* partner) {
        mt_np_interval_down(state, static_cast<uint32_t>(length - 1 - start), count, partner);
      },
      [=](int64_t s) { return length - 1 - s; }, [](uint32_t p) { return p; });
}

// out[0..count) = 1 + R(m), each an index drawn with replacement from a
// population of m + 1.
template <class T>
void mt_np_fill_indices(MtState* state, uint64_t m, T* out, int64_t count) {
  if (m == 0) {
    for (int64_t i = 0; i < count; ++i) out[i] = 1;
  } else if (m <= UINT32_MAX) {
    uint32_t run[MT_N];
    const uint32_t range = static_cast<uint32_t>(m);
    for (int64_t done = 0; done < count;) {
      const int step = count - done < MT_N ? static_cast<int>(count - done) : MT_N;
      mt_fill_masked(state, 0u, range, vemo::mt_mask_for(range), run, step);
      for (int i = 0; i < step; ++i) out[done + i] = static_cast<T>(run[i]) + 1;
      done += step;
    }
  } else {
    vemo::mt19937_ref e(state);
    for (int64_t i = 0; i < count; ++i) out[i] = static_cast<T>(vemo::np_interval(e, m) + 1);
  }
}

// HRUA for many draws of one (good, bad, k): the sum of four log-gammas at a
// candidate z, a pure function of z, is worked out once for each z below
// `size` and kept in sums[0..size), which holds NaN where none is kept yet.
// The candidates lie below d11, so a table of min(d11, a few thousand) holds
// nearly every one.
struct MtNpHruaSums {
  double* sums;
  int64_t size;
};

inline int64_t mt_np_hrua_table_size(const vemo::NpHrua& s, int64_t most) {
  return s.d11 < static_cast<double>(most) ? static_cast<int64_t>(s.d11) : most;
}

inline void mt_np_hrua_sums_clear(MtNpHruaSums table) {
  for (int64_t z = 0; z < table.size; ++z) table.sums[z] = NAN;
}

template <class Engine>
int64_t mt_np_hrua_kept(Engine& e, const vemo::NpHrua& s, MtNpHruaSums table) {
  return vemo::detail::np_hrua(e, s, [&s, table](int64_t z) {
    if (z >= table.size) return vemo::np_hrua_lg_sum(s, z);
    double& kept = table.sums[z];
    if (std::isnan(kept)) kept = vemo::np_hrua_lg_sum(s, z);
    return kept;
  });
}

// Binomial set-ups kept by (n, p) for the multinomial, in a direct-mapped
// table of `slots` (a power of two) for each method: each category draws from
// the items left, which vary from draw to draw over a few hundred values
// with the same share, so most set-ups are found again. A set-up is a pure
// function of (n, p), so the values are those of fresh ones. The caller
// gives the memory; mt_np_binomial_table_clear() marks every slot empty.
class MtNpBinomialTable {
 public:
  MtNpBinomialTable(vemo::BinomialInversionSetup* inversions, vemo::BinomialBtpeSetup* btpes, uint64_t slots)
      : inversions_(inversions), btpes_(btpes), mask_(slots - 1) {}

  void clear() {
    for (uint64_t i = 0; i <= mask_; ++i) inversions_[i].n = btpes_[i].n = -1;
  }
  const vemo::BinomialInversionSetup& inversion(int64_t n, double p) {
    const uint64_t bits = bits_of(p);
    vemo::BinomialInversionSetup& s = inversions_[slot(n, bits)];
    if (s.n != n || bits_of(s.p) != bits) s = vemo::binomial_inversion_setup(n, p);
    return s;
  }
  const vemo::BinomialBtpeSetup& btpe(int64_t n, double p) {
    const uint64_t bits = bits_of(p);
    vemo::BinomialBtpeSetup& s = btpes_[slot(n, bits)];
    if (s.n != n || bits_of(s.p) != bits) s = vemo::binomial_btpe_setup(n, p);
    return s;
  }

 private:
  static uint64_t bits_of(double p) {
    uint64_t bits;
    std::memcpy(&bits, &p, sizeof bits);
    return bits;
  }
  uint64_t slot(int64_t n, uint64_t bits) const {
    return ((static_cast<uint64_t>(n) * 0x9E3779B97F4A7C15u) ^ (bits * 0xC2B2AE3D27D4EB4Fu)) >> 40 & mask_;
  }

  vemo::BinomialInversionSetup* inversions_;
  vemo::BinomialBtpeSetup* btpes_;
  uint64_t mask_;
};

#endif
