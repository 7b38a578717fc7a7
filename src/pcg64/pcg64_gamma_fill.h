// Gammas of a single shape below 1 from PCG64 outputs Pcg64Words has made,
// read in place: the same values, and outputs taken, as one dist_gamma()
// after another. Plain C++; no R headers.
//
// An attempt takes a uniform and an exponential, which nearly always takes
// one output (the ziggurat's fast path), so the attempts in a run of outputs
// are known before any is settled: their powers, the dear part, are worked
// out in one branch-free pass, where the calls overlap. The run stops at an
// exponential off the fast path, which one whole draw then takes in turn.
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
      u[a] = static_cast<double>(static_cast<int64_t>(words[at] >> 11)) * (1.0 / 9007199254740992.0);
      v[a] = static_cast<double>(static_cast<int64_t>(m)) * we[idx];
    }
    return a;
  }

  void work_out(const vemo::GammaShape& s, std::size_t a) {
    using vemo::detail::rounded;
    for (std::size_t j = 0; j < a; ++j) {
      // The second branch's y, and its test x <= v + y; the first's is
      // x <= v, which v + 0 is.
      const bool first = u[j] <= s.one_minus_a;
      const double y = first ? 0.0 : -std::log((1.0 - u[j]) / s.a);
      x[j] = first ? u[j] : s.one_minus_a + rounded(s.a * y);
      limit[j] = v[j] + y;
    }
    const double power = vemo::detail::opaque(s.inv_a);
    for (std::size_t j = 0; j < a; ++j) x[j] = std::pow(x[j], power);
  }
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

#endif
