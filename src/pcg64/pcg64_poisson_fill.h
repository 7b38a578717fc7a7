// Poisson values of a single mean from PCG64 outputs Pcg64Words has made,
// read in place: the same values, and outputs taken, as one dist_poisson()
// after another. Plain C++; no R headers.
//
// Below 10, uniforms are multiplied until the product falls to exp(-mean).
// A value's uniforms follow the last one's, so the products form one chain
// whose every step waits on the one before. A run of outputs is walked by
// four chains at once instead, chain c from the start of its quarter as if
// a value began there (chain 0 from the value under way). A chain that ends
// a value at the same uniform as the true walk agrees with it from there on:
// so the true walk is carried on, one uniform at a time, from the end of
// each quarter it owns until it ends a value where the next quarter's chain
// does (for small means within a few values), and the ends are the true
// walk's up to there and that chain's after.
#ifndef VEMO_PCG64_POISSON_FILL_H
#define VEMO_PCG64_POISSON_FILL_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <vemo/distributions.h>

#include "pcg64/pcg64_words.h"

namespace pcg64_poisson {

constexpr std::size_t RUN = 512;  // outputs read at once: a Pcg64Words block at most
constexpr int CHAINS = 4;

// The four chains over quarters of u[0..n) (the last takes the remainder),
// two by two in vector lanes where the compiler has them: ended[q] is 1
// where the chain walking position q ends a value there; last[c] is chain
// c's product after its quarter.
#if defined(__GNUC__) || defined(__clang__)
inline void walk_quarters(const double* u, std::size_t n, double limit, double product, unsigned char* ended,
                          double* last) {
  typedef double Pair __attribute__((vector_size(16)));
  typedef int64_t Mask __attribute__((vector_size(16)));
  const std::size_t quarter = n / CHAINS;
  const Mask one = {0x3FF0000000000000, 0x3FF0000000000000};  // the bits of 1.0
  Pair low = {product, 1.0}, high = {1.0, 1.0};                // chains 0, 1 and 2, 3
  for (std::size_t t = 0; t < quarter; ++t) {
    const Pair q_low = low * Pair{u[t], u[quarter + t]};
    const Pair q_high = high * Pair{u[2 * quarter + t], u[3 * quarter + t]};
    const Mask end_low = q_low <= limit, end_high = q_high <= limit;
    // A value's product is restarted at 1 after its end, without a branch.
    Mask bits_low, bits_high;
    std::memcpy(&bits_low, &q_low, sizeof bits_low);
    std::memcpy(&bits_high, &q_high, sizeof bits_high);
    bits_low = (bits_low & ~end_low) | (one & end_low);
    bits_high = (bits_high & ~end_high) | (one & end_high);
    std::memcpy(&low, &bits_low, sizeof low);
    std::memcpy(&high, &bits_high, sizeof high);
    ended[t] = end_low[0] & 1;
    ended[quarter + t] = end_low[1] & 1;
    ended[2 * quarter + t] = end_high[0] & 1;
    ended[3 * quarter + t] = end_high[1] & 1;
  }
  last[0] = low[0];
  last[1] = low[1];
  last[2] = high[0];
  double p = high[1];
  for (std::size_t q = CHAINS * quarter; q < n; ++q) {
    p = p * u[q];
    ended[q] = !(p > limit);
    if (ended[q]) p = 1.0;
  }
  last[3] = p;
}
#else
inline void walk_quarters(const double* u, std::size_t n, double limit, double product, unsigned char* ended,
                          double* last) {
  const std::size_t quarter = n / CHAINS;
  for (int c = 0; c < CHAINS; ++c) {
    double p = c == 0 ? product : 1.0;
    const std::size_t end = c + 1 < CHAINS ? (c + 1) * quarter : n;
    for (std::size_t q = c * quarter; q < end; ++q) {
      p = p * u[q];
      ended[q] = !(p > limit);
      if (ended[q]) p = 1.0;
    }
    last[c] = p;
  }
}
#endif

// The true walk alone over u[0..n), from the product under way; returns the
// product after u[n - 1].
inline double walk_one(const double* u, std::size_t n, double limit, double product, unsigned char* ended) {
  for (std::size_t q = 0; q < n; ++q) {
    product = product * u[q];
    ended[q] = !(product > limit);
    if (ended[q]) product = 1.0;
  }
  return product;
}

// Makes ended[] the true walk's, given that chain 0 starts as it does.
// Returns the true product after u[n - 1].
inline double join_quarters(const double* u, std::size_t n, double limit, unsigned char* ended,
                            const double* last) {
  const std::size_t quarter = n / CHAINS;
  int c = 0;  // the chain the true walk agrees with at the end of its quarter
  while (c + 1 < CHAINS) {
    double p = last[c];
    std::size_t q = (c + 1) * quarter;
    for (; q < n; ++q) {
      p = p * u[q];
      const bool end = !(p > limit);
      if (end && ended[q]) break;  // the chains meet
      ended[q] = end;
      if (end) p = 1.0;
    }
    if (q == n) return p;
    c = static_cast<int>(q / quarter) < CHAINS ? static_cast<int>(q / quarter) : CHAINS - 1;
  }
  return last[CHAINS - 1];
}

// The index of the lowest set bit of x != 0.
inline int lowest_bit(uint64_t x) {
#if defined(__GNUC__) || defined(__clang__)
  return __builtin_ctzll(x);
#else
  int i = 0;
  for (; !(x & 1u); x >>= 1) ++i;
  return i;
#endif
}

// Eight flags of 0 or 1 as the bits of a byte, the first the lowest.
inline unsigned flag_bits(const unsigned char* flags) {
  uint64_t x;
  std::memcpy(&x, flags, sizeof x);
  return static_cast<unsigned>((x * 0x0102040810204080u) >> 56);
}

// The values ending in ended[0..n), in order, to out[done..) until count:
// each value is the count of its uniforms before the one that ends it, the
// first adding the k taken before. Returns the uniforms taken and sets k to
// those of a value left under way. The ends are found a word of flags at a
// time, so no branch asks where a value ends (which follows no pattern).
inline std::size_t take_values(unsigned char* ended, std::size_t n, int64_t& k, double* out, std::size_t count,
                               std::size_t& done) {
  std::memset(ended + n, 0, 64);  // whole words of flags
  int64_t previous_end = -1 - k;
  for (std::size_t base = 0; base < n; base += 64) {
    uint64_t bits = 0;
    for (int byte = 0; byte < 8; ++byte) bits |= static_cast<uint64_t>(flag_bits(ended + base + 8 * byte)) << 8 * byte;
    while (bits != 0) {
      const int64_t at = static_cast<int64_t>(base) + lowest_bit(bits);
      bits &= bits - 1;
      out[done++] = static_cast<double>(at - previous_end - 1);
      previous_end = at;
      if (done == count) {
        k = 0;
        return static_cast<std::size_t>(at) + 1;
      }
    }
  }
  k = static_cast<int64_t>(n) - 1 - previous_end;
  return n;
}

}  // namespace pcg64_poisson

// out[0..count) from uniforms multiplied until the product falls to limit =
// exp(-mean), 0 < limit < 1. Meant for small means, whose chains meet within
// a few values: above about 6 they seldom do, and one draw after another is
// faster.
inline void pcg64_fill_poisson_products(Pcg64Words& words, double limit, double* out, std::size_t count) {
  using namespace pcg64_poisson;
  double u[RUN];
  unsigned char ended[RUN + 64];
  double last[CHAINS];
  double product = 1.0;
  int64_t k = 0;  // uniforms of the value under way so far
  std::size_t done = 0;
  while (done < count) {
    words.expect(count - done);  // the value under way takes one more output, at least
    words.ensure();
    const std::size_t n = words.available() < RUN ? words.available() : RUN;
    const uint64_t* w = words.peek();
    for (std::size_t i = 0; i < n; ++i) {
      u[i] = pcg64_bulk::unit_double(w[i]);
    }
    double product_after;
    if (n >= CHAINS * 32) {
      walk_quarters(u, n, limit, product, ended, last);
      product_after = join_quarters(u, n, limit, ended, last);
    } else {
      product_after = walk_one(u, n, limit, product, ended);
    }
    const std::size_t q = take_values(ended, n, k, out, count, done);
    product = q == n ? product_after : 1.0;
    words.skip(q);
  }
}

// out[0..count) Poisson values of a mean from 10 on (PTRS). Every attempt
// takes two outputs, so those of a run are worked out before any is settled.
inline void pcg64_fill_poisson_ptrs(Pcg64Words& words, const vemo::PoissonMean& m, double* out, std::size_t count) {
  using vemo::detail::ptrs_accepts;
  constexpr std::size_t MOST = pcg64_poisson::RUN / 2;
  double us[MOST], v[MOST], k[MOST];
  std::size_t done = 0;
  while (done < count) {
    words.expect(2 * (count - done));  // an attempt at least for each value
    words.ensure();
    const std::size_t attempts = words.available() / 2;
    const uint64_t* w = words.peek();
    for (std::size_t j = 0; j < attempts; ++j) {
      const double u = pcg64_bulk::unit_double(w[2 * j]) - 0.5;
      v[j] = pcg64_bulk::unit_double(w[2 * j + 1]);
      us[j] = 0.5 - std::fabs(u);
      k[j] = vemo::detail::ptrs_candidate(m, u, us[j]);
    }
    std::size_t j = 0;
    for (; j < attempts && done < count; ++j) {
      if (ptrs_accepts(m, us[j], v[j], k[j])) out[done++] = k[j];
    }
    words.skip(2 * j);
    if (done < count && attempts == 0) {
      // The attempt straddles two blocks; a block is made inside this draw
      // only when an output is wanted, and its own may be down to that one.
      words.expect(2 * (count - done) - 1);
      out[done++] = static_cast<double>(vemo::dist_poisson(words, m));
    }
  }
}

#endif
