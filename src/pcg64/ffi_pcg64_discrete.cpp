// Discrete distributions on PCG64: binomial, geometric, negative binomial,
// hypergeometric, multinomial and logarithmic series.
#include <cmath>
#include <cstdint>

#include <vemo/discrete.h>

#include "host/declared.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "pcg64/pcg64_fill.h"

namespace {

// The published domain of the hypergeometric.
constexpr Domain URN_ITEMS = FROM_0.to(999999999.0).whole_numbers();
constexpr Domain URN_DRAWN = FROM_0.to(1999999998.0).whole_numbers();

}  // namespace

// A size or a prob of 0 draws nothing: outputs are drawn one by one.
SEXP ffi_pcg64_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  return binomial_draws<Pcg64OneByOne>(generator_pcg64(g), n, size, prob, [](auto& e, int64_t s, double p, auto& setups) {
    return vemo::dist_binomial(e, s, p, setups);
  });
}

SEXP ffi_pcg64_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  vemo::Pcg64State* state = generator_pcg64(g);
  return declare_for(state, generator_count(nn, "nn"), Param{m, "m", URN_ITEMS}, Param{n, "n", URN_ITEMS},
                     Param{k, "k", URN_DRAWN})
      .where(urn_ok, URN_TOO_FEW)
      .draws<Pcg64OneByOne, int>([](auto& e, double good, double bad, double drawn) {
        return vemo::dist_hypergeometric(e, static_cast<int64_t>(good), static_cast<int64_t>(bad),
                                         static_cast<int64_t>(drawn));
      });
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_pcg64_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Categories c = read_categories(count, size, BINOMIAL_SIZE, prob);
  int64_t* tally = reinterpret_cast<int64_t*>(R_alloc(c.size, sizeof(int64_t)));
  vemo::pcg64_ref e(state);
  vemo::BinomialSetups setups;
  // Chunks of whole columns.
  const int d = c.size;
  const int chunk = d * (VEMO_CHUNK / d > 0 ? VEMO_CHUNK / d : 1);
  return as_matrix(fill_vector<int>(count * d, [&](int* values, int start, int end) {
    for (int i = start; i < end; i += d) {
      vemo::dist_multinomial(e, c.items, c.prob, d, tally, setups);
      for (int j = 0; j < d; ++j) values[i + j] = static_cast<int>(tally[j]);
    }
  }, chunk), d, count);
}

SEXP ffi_pcg64_logseries(SEXP g, SEXP n, SEXP prob) {
  return counts_result(declare(generator_pcg64(g), n, Param{prob, "prob", FINITE.from(0.0).below(1.0)})
                           .draws<Pcg64OneByOne>([](auto& e, double p) { return vemo::dist_logseries(e, p); }));
}

SEXP ffi_pcg64_geometric(SEXP g, SEXP n, SEXP prob) {
  // Below 1e-300 the trial can overflow to infinity. rgeom's count is of
  // failures: one less than the trial of the first success.
  return counts_result(declare(generator_pcg64(g), n, Param{prob, "prob", FINITE.from(1e-300).to(1.0)})
                           .draws<Pcg64OneByOne>([](auto& e, double p) { return vemo::dist_geometric(e, p) - 1.0; }));
}

SEXP ffi_pcg64_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  return counts_result(
      declare(generator_pcg64(g), n, Param{size, "size", ABOVE_0}, Param{prob, "prob", FINITE.above(0.0).to(1.0)})
          .where(vemo::negative_binomial_in_domain, NEGATIVE_BINOMIAL_DOMAIN)
          .draws<Pcg64OneByOne>([](auto& e, double r, double q) {
            return static_cast<double>(vemo::dist_negative_binomial(e, r, q));
          }));
}
