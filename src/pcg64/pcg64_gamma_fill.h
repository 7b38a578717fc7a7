// Gammas of a single shape below 1, and betas of two shapes above 1, from
// PCG64 outputs Pcg64Words has made, read in place: the same values, and
// outputs taken, as one dist_gamma() (dist_beta()) after another. Plain C++;
// no R headers.
//
// An attempt of either gamma method takes a uniform and a ziggurat deviate,
// which nearly always takes one output (its fast path), so the attempts in a
// run of outputs are known before any is settled and their dear parts are
// worked out in branch-free passes. A run stops at a deviate off the fast
// path, which one whole draw then takes in turn.
#ifndef VEMO_PCG64_GAMMA_FILL_H
#define VEMO_PCG64_GAMMA_FILL_H

#include <cmath>
#include <cstddef>
#include <cstdint>

#include <vemo/distributions.h>

#include "pcg64/pcg64_words.h"

namespace pcg64_gamma {

constexpr std::size_t MAX_ATTEMPTS = 256;  // a Pcg64Words block holds 512 outputs

// Attempts of shape s for each uniform u[j] and exponential v[j]: x[j] is the
// candidate and limit[j] what it must not exceed, as gamma_small tests them.
struct Attempts {
  double u[MAX_ATTEMPTS], v[MAX_ATTEMPTS], x[MAX_ATTEMPTS], limit[MAX_ATTEMPTS];

  // The leading attempts of words[0..n) whose exponential takes the fast
  // path; returns how many, and sets `slow` when the run stops at one that
  // does not.
  std::size_t read(const uint64_t* words, std::size_t n, bool& slow) {
    using namespace vemo::ziggurat;
    std::size_t a = 0;
    slow = false;
    for (std::size_t at = 0; at + 2 <= n; at += 2, ++a) {
      const uint64_t e = words[at + 1];
      const unsigned idx = static_cast<unsigned>((e >> 3) & 0xFFu);
      const uint64_t m = e >> 11;
      if (!(m < ke[idx])) {
        slow = true;
        break;
      }
      u[a] = pcg64_bulk::unit_double(words[at]);
      v[a] = static_cast<double>(static_cast<int64_t>(m)) * we[idx];
    }
    return a;
  }

  // The first branch tests x <= v; the second takes y and tests x <= v + y.
  // Which branch an attempt takes follows no pattern, so the attempts of the
  // second are listed first, without a branch, and their logs taken in a
  // loop of their own.
  void work_out(const vemo::GammaShape& s, std::size_t a) {
    using vemo::detail::rounded;
    std::size_t seconds = 0;
    for (std::size_t j = 0; j < a; ++j) {
      second[seconds] = static_cast<uint16_t>(j);
      seconds += !(u[j] <= s.one_minus_a);
      x[j] = u[j];
      limit[j] = v[j];
    }
    for (std::size_t k = 0; k < seconds; ++k) {
      const std::size_t j = second[k];
      const double y = -std::log((1.0 - u[j]) / s.a);
      x[j] = s.one_minus_a + rounded(s.a * y);
      limit[j] = v[j] + y;
    }
    const double power = vemo::detail::opaque(s.inv_a);
    for (std::size_t j = 0; j < a; ++j) x[j] = std::pow(x[j], power);
  }

 private:
  uint16_t second[MAX_ATTEMPTS];
};

}  // namespace pcg64_gamma

// out[0..count) standard gammas of shape s, 0 < s.a < 1.
inline void pcg64_fill_gamma_small(Pcg64Words& words, const vemo::GammaShape& s, double* out, std::size_t count) {
  pcg64_gamma::Attempts attempts;
  std::size_t done = 0;
  while (done < count) {
    words.expect(2 * (count - done));  // a whole attempt at least for each value
    words.ensure();
    bool slow;
    const std::size_t a = attempts.read(words.peek(), words.available(), slow);
    attempts.work_out(s, a);
    std::size_t j = 0;
    for (; j < a && done < count; ++j) {
      out[done] = attempts.x[j];
      done += attempts.x[j] <= attempts.limit[j];
    }
    words.skip(2 * j);
    if (done < count && (slow || a == 0)) {
      // Outputs are made inside this draw only when one is wanted: its own
      // may be down to that one by then.
      words.expect(2 * (count - done) - 1);
      out[done++] = vemo::detail::gamma_small(words, s);
    }
  }
}

namespace pcg64_beta {

constexpr std::size_t MAX_ATTEMPTS = 256;

// Marsaglia and Tsang's attempts, each a normal and then a uniform, worked
// out for both shapes whatever the shape each will serve: v^3 and whether v
// was positive (else the draw takes another normal alone, and the attempt is
// handed back), and the squeeze, which the shapes share.
struct Attempts {
  double x[MAX_ATTEMPTS], u[MAX_ATTEMPTS], v3[2][MAX_ATTEMPTS];
  bool positive[2][MAX_ATTEMPTS], squeezed[MAX_ATTEMPTS];

  // The leading attempts of words[0..n) whose normal takes the fast path.
  std::size_t read(const uint64_t* words, std::size_t n, bool& slow) {
    using namespace vemo::ziggurat;
    std::size_t a = 0;
    slow = false;
    for (std::size_t at = 0; at + 2 <= n; at += 2, ++a) {
      const uint64_t w = words[at];
      const unsigned idx = static_cast<unsigned>(w & 0xFFu);
      const uint64_t m = (w >> 9) & 0xFFFFFFFFFFFFFu;
      if (!(m < ki[idx])) {
        slow = true;
        break;
      }
      x[a] = vemo::detail::flip_sign(static_cast<double>(static_cast<int64_t>(m)) * wi[idx], (w >> 8) & 1u);
      u[a] = pcg64_bulk::unit_double(words[at + 1]);
    }
    return a;
  }

  void work_out(const vemo::GammaShape (&shapes)[2], std::size_t a) {
    using vemo::detail::rounded;
    for (std::size_t j = 0; j < a; ++j) {
      const double x2 = x[j] * x[j];
      squeezed[j] = u[j] < 1.0 - rounded(rounded(0.0331 * x2) * x2);
      for (int s = 0; s < 2; ++s) {
        const double v = 1.0 + rounded(shapes[s].c * x[j]);
        positive[s][j] = v > 0.0;
        v3[s][j] = (v * v) * v;
      }
    }
  }

  // Whether attempt j (v positive) gives a gamma of shape s: the squeeze,
  // else the log test.
  bool accepts(const vemo::GammaShape& shape, int s, std::size_t j) const {
    using vemo::detail::rounded;
    if (squeezed[j]) return true;
    const double v = v3[s][j];
    return std::log(u[j]) < rounded((0.5 * x[j]) * x[j]) + rounded(shape.b * ((1.0 - v) + std::log(v)));
  }
};

}  // namespace pcg64_beta

// out[0..count) betas of shapes s.a, s.b > 1: y / (y + G(b)) for y = G(a).
inline void pcg64_fill_beta_gammas(Pcg64Words& words, const vemo::BetaShapes& s, double* out, std::size_t count) {
  pcg64_beta::Attempts attempts;
  const vemo::GammaShape shapes[2] = {s.ga, s.gb};
  bool second = false;  // y is drawn and the second gamma is under way
  double y = 0.0;
  std::size_t done = 0;
  while (done < count) {
    // Two attempts of two outputs for each value, less one for a value
    // whose y is drawn.
    words.expect(4 * (count - done) - (second ? 2 : 0));
    words.ensure();
    bool slow;
    const std::size_t a = attempts.read(words.peek(), words.available(), slow);
    attempts.work_out(shapes, a);
    std::size_t j = 0;
    for (; j < a && done < count; ++j) {
      const int k = second ? 1 : 0;
      if (!attempts.positive[k][j]) {
        slow = true;
        break;
      }
      if (!attempts.accepts(shapes[k], k, j)) continue;
      const double g = shapes[k].b * attempts.v3[k][j];
      if (second) out[done++] = y / (y + g);
      y = g;
      second = !second;
    }
    words.skip(2 * j);
    if (done < count && (slow || a == 0)) {
      // Outputs are made inside this draw only when one is wanted: its own
      // value may be down to that one by then.
      words.expect(4 * (count - done) - 3);
      out[done++] = second ? y / (y + vemo::dist_gamma(words, s.gb)) : vemo::dist_beta(words, s);
      second = false;
    }
  }
}

#endif
