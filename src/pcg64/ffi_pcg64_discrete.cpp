// Discrete distributions on PCG64: binomial, geometric, negative binomial,
// hypergeometric, multinomial and logarithmic series.
#include <cmath>
#include <cstdint>

#include <vemo/discrete.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "pcg64/pcg64_fill.h"

namespace {

// The published domain of the hypergeometric.
constexpr Domain URN_ITEMS = FROM_0.to(999999999.0).whole_numbers();
constexpr Domain URN_DRAWN = FROM_0.to(1999999998.0).whole_numbers();

// The negative binomial's bound: (1 - p) / p * (size + 10 sqrt(size)), a
// gamma far in its tail times the odds, within the Poisson's 1e13. The R
// check is the same test.
bool negative_binomial_in_domain(double size, double prob) {
  // As R computes it: each operation rounded.
  return (1.0 - prob) / prob * (size + vemo::detail::rounded(10.0 * std::sqrt(size))) <= 1e13;
}

}  // namespace

// A size or a prob of 0 draws nothing: outputs are drawn one by one.
SEXP ffi_pcg64_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  return binomial_draws<Pcg64OneByOne>(generator_pcg64(g), n, size, prob, [](auto& e, int64_t s, double p, auto& setups) {
    return vemo::dist_binomial(e, s, p, setups);
  });
}

SEXP ffi_pcg64_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(nn, "nn");
  const Recycled goods = read_param({m, "m", URN_ITEMS}, count);
  const Recycled bads = read_param({n, "n", URN_ITEMS}, count);
  const Recycled drawns = read_param({k, "k", URN_DRAWN}, count);
  if (!every_draw(count, [](double good, double bad, double drawn) { return drawn <= good + bad; }, goods, bads,
                  drawns)) {
    Rf_error("`k` must be at most `m + n`.");
  }
  Pcg64OneByOne source(state);
  return fill_draws<int>(
      source, count,
      [](auto& e, double good, double bad, double drawn) {
        return vemo::dist_hypergeometric(e, static_cast<int64_t>(good), static_cast<int64_t>(bad),
                                         static_cast<int64_t>(drawn));
      },
      goods, bads, drawns);
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_pcg64_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = read_param({size, "size", BINOMIAL_SIZE}, 1);
  // Checked before prob is read: it is read whole.
  const double classes = static_cast<double>(Rf_xlength(prob));
  if (classes * (count > 0 ? count : 1) > 2147483647.0) {
    Rf_error("`n` times the length of `prob` must be at most 2147483647.");
  }
  const Recycled probs = read_values({prob, "prob", PROBABILITY});
  const int d = static_cast<int>(probs.length());
  const int64_t items = static_cast<int64_t>(sizes[0]);
  const double* p = REAL(prob);
  int64_t* tally = reinterpret_cast<int64_t*>(R_alloc(d, sizeof(int64_t)));
  vemo::pcg64_ref e(state);
  vemo::BinomialSetups setups;
  // Chunks of whole columns.
  const int chunk = d * (VEMO_CHUNK / d > 0 ? VEMO_CHUNK / d : 1);
  SEXP out = PROTECT(fill_vector<int>(count * d, [&](int* values, int start, int end) {
    for (int i = start; i < end; i += d) {
      vemo::dist_multinomial(e, items, p, d, tally, setups);
      for (int j = 0; j < d; ++j) values[i + j] = static_cast<int>(tally[j]);
    }
  }, chunk));
  SEXP dim = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(dim)[0] = d;
  INTEGER(dim)[1] = count;
  Rf_setAttrib(out, R_DimSymbol, dim);
  UNPROTECT(2);
  return out;
}

SEXP ffi_pcg64_logseries(SEXP g, SEXP n, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled probs = read_param({prob, "prob", FINITE.from(0.0).below(1.0)}, count);
  Pcg64OneByOne source(state);
  return counts_result(fill_draws<double>(source, count, [](auto& e, double p) { return vemo::dist_logseries(e, p); },
                                          probs));
}

SEXP ffi_pcg64_geometric(SEXP g, SEXP n, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  // Below 1e-300 the trial can overflow to infinity.
  const Recycled probs = read_param({prob, "prob", FINITE.from(1e-300).to(1.0)}, count);
  Pcg64OneByOne source(state);
  // rgeom's count of failures: one less than the trial of the first success.
  return counts_result(fill_draws<double>(
      source, count, [](auto& e, double p) { return vemo::dist_geometric(e, p) - 1.0; }, probs));
}

SEXP ffi_pcg64_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = read_param({size, "size", ABOVE_0}, count);
  const Recycled probs = read_param({prob, "prob", FINITE.above(0.0).to(1.0)}, count);
  if (!every_draw(count, negative_binomial_in_domain, sizes, probs)) {
    Rf_error("`size` and `prob` must keep (1 - prob) / prob * (size + 10 * sqrt(size)) at most 1e13.");
  }
  Pcg64OneByOne source(state);
  return counts_result(fill_draws<double>(
      source, count,
      [](auto& e, double r, double q) { return static_cast<double>(vemo::dist_negative_binomial(e, r, q)); }, sizes,
      probs));
}
