#include "pcg64/pcg64_draws.h"

#include "rounded.h"

// The bulk halves give two draws per output, low half first, exactly as
// pcg64_next32 hands them out; a pending half-word goes first and an odd
// count leaves the other half of the last output pending.
void pcg64_fill_uint32(Pcg64State* state, double* out, std::size_t n) {
  std::size_t i = 0;
  if (n > 0 && state->has_spare32) out[i++] = pcg64_next32(state);
  uint32_t halves[512];
  while (n - i >= 2) {
    const std::size_t pairs = (n - i) / 2 < 256 ? (n - i) / 2 : 256;
    pcg64_fill_halves(state, halves, pairs);
    for (std::size_t k = 0; k < 2 * pairs; ++k) out[i + k] = halves[k];
    i += 2 * pairs;
  }
  if (i < n) out[i] = pcg64_next32(state);
}

// In runs that stay in the cache between the two passes.
void pcg64_fill_uniform(Pcg64State* state, double* out, std::size_t n, double min, double max) {
  constexpr std::size_t run_max = 4096;
  for (std::size_t done = 0; done < n; done += run_max) {
    const std::size_t run = n - done < run_max ? n - done : run_max;
    pcg64_fill_doubles(state, out + done, run);
    vemo_scale_to_range(out + done, static_cast<int64_t>(run), min, max);
  }
}
