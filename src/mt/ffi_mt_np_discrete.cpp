// The legacy family's discrete distributions (vemo/np_discrete.h): geometric,
// negative binomial, hypergeometric, logarithmic series, Zipf, multinomial.
#include <cmath>
#include <cstdint>
#include <tuple>

#include <vemo/np_discrete.h>

#include "host/declared.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_fill.h"
#include "mt/mt_np_engine.h"
#include "mt/mt_np_sample.h"

namespace {

// Below 2^-54, 1 - p rounds to 1 and the inversion divides by log(1) = 0.
constexpr Domain GEOMETRIC_PROB = FINITE.above(5.551115123125783e-17).to(1.0).labelled("2^-54", nullptr);
constexpr Domain ODDS_PROB = FINITE.above(0.0).to(1.0);
constexpr Domain ITEMS = FROM_0.to(2147483647.0).whole_numbers();
constexpr Domain DRAWN = FROM_0.to(4294967294.0).whole_numbers();
constexpr Domain LOGSERIES_PROB = FROM_0.below(1.0);
// Nearer 1 (a - 1 below 1e-6), nearly every candidate lies beyond 2^63 and
// is drawn again: the least double a with a - 1 >= 1e-6.
constexpr Domain ZIPF_A = FINITE.from(1.0000010000000001).labelled("1 + 1e-6", nullptr);

// A table of HRUA's log-gamma sums for many draws of one (good, bad, k).
constexpr int64_t HRUA_KEPT = 4096;

// The multinomial keeps binomial set-ups in a table of a slot for every few
// counts it makes, 16 to 4096 (about 800 KB).
uint64_t binomial_slots(int count, int d) {
  uint64_t slots = 16;
  while (slots < 4096 && 8.0 * static_cast<double>(slots) < static_cast<double>(count) * d) slots *= 2;
  return slots;
}

// count draws of items over p[0..d) as the columns of an integer vector, in
// chunks of whole columns.
SEXP multinomial_columns(MtDraws& source, int count, int64_t items, const double* p, int d,
                         MtNpBinomialTable& setups) {
  int64_t* tally = reinterpret_cast<int64_t*>(R_alloc(d, sizeof(int64_t)));
  auto& e = source.engine();
  const int chunk = d * (VEMO_CHUNK / d > 0 ? VEMO_CHUNK / d : 1);
  return fill_vector<int>(count * d, [&](int* values, int start, int end) {
    for (int i = start; i < end; i += d) {
      vemo::np_multinomial(e, items, p, d, tally, setups);
      for (int j = 0; j < d; ++j) values[i + j] = static_cast<int>(tally[j]);
    }
    source.settle();
  }, chunk);
}

}  // namespace

SEXP ffi_mt_np_geometric(SEXP g, SEXP n, SEXP prob) {
  // rgeom's count of failures: one less than the trial of the first success.
  return counts_result(declare(generator_mt(g), n, Param{prob, "prob", GEOMETRIC_PROB})
                           .prepared<MtDraws>(vemo::np_geometric_setup, [](auto& e, const vemo::NpGeometric& s) {
                             return vemo::np_geometric(e, s) - 1.0;
                           }));
}

SEXP ffi_mt_np_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  // The gamma's normals come with the record's cache.
  return counts_result(
      declare(generator_mt(g), n, Param{size, "size", ABOVE_0}, Param{prob, "prob", ODDS_PROB})
          .where(vemo::negative_binomial_in_domain, NEGATIVE_BINOMIAL_DOMAIN)
          .prepared<MtNpDraws>(
              [](double r, double p) { return std::make_tuple(vemo::gamma_shape(r), (1.0 - p) / p); },
              [](auto& e, const std::tuple<vemo::GammaShape, double>& s) {
                return static_cast<double>(vemo::np_negative_binomial(e, std::get<0>(s), std::get<1>(s)));
              }));
}

namespace {

// HRUA with a table of its log-gamma sums, for many draws of one urn.
SEXP hrua_kept_draws(MtState* state, int count, double good, double bad, double drawn) {
  const vemo::NpHrua s =
      vemo::np_hrua_setup(static_cast<int64_t>(good), static_cast<int64_t>(bad), static_cast<int64_t>(drawn));
  const int64_t kept = mt_np_hrua_table_size(s, HRUA_KEPT);
  const MtNpHruaSums table{reinterpret_cast<double*>(R_alloc(kept, sizeof(double))), kept};
  mt_np_hrua_sums_clear(table);
  MtDraws source(state);
  return fill_draws<int>(source, count, [&s, table](auto& e) { return mt_np_hrua_kept(e, s, table); });
}

}  // namespace

SEXP ffi_mt_np_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  MtState* state = generator_mt(g);  // before the count, which may be refused
  return declare_for(state, generator_count(nn, "nn"), Param{m, "m", ITEMS}, Param{n, "n", ITEMS},
                     Param{k, "k", DRAWN})
      .where(urn_ok, URN_TOO_FEW)
      .then([](MtState* state, int count, const Recycled& goods, const Recycled& bads, const Recycled& drawns) {
        if (all_scalar(goods, bads, drawns) && drawns[0] > 10) {
          return hrua_kept_draws(state, count, goods[0], bads[0], drawns[0]);
        }
        MtDraws source(state);
        return fill_draws<int>(source, count, [](auto& e, double good, double bad, double drawn) {
          return vemo::np_hypergeometric(e, static_cast<int64_t>(good), static_cast<int64_t>(bad),
                                         static_cast<int64_t>(drawn));
        }, goods, bads, drawns);
      });
}

SEXP ffi_mt_np_logseries(SEXP g, SEXP n, SEXP prob) {
  return counts_result(declare(generator_mt(g), n, Param{prob, "prob", LOGSERIES_PROB})
                           .draws<MtDraws>([](auto& e, double p) { return vemo::np_logseries(e, p); }));
}

SEXP ffi_mt_np_zipf(SEXP g, SEXP n, SEXP a) {
  return counts_result(
      declare(generator_mt(g), n, Param{a, "a", ZIPF_A}).draws<MtDraws>([](auto& e, double x) {
        return vemo::np_zipf(e, x);
      }));
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_mt_np_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Categories c = read_categories(count, size, ITEMS, prob);
  MtDraws source(state);
  using vemo::BinomialBtpeSetup;
  using vemo::BinomialInversionSetup;
  const uint64_t slots = binomial_slots(count, c.size);
  MtNpBinomialTable setups(
      reinterpret_cast<BinomialInversionSetup*>(R_alloc(slots, sizeof(BinomialInversionSetup))),
      reinterpret_cast<BinomialBtpeSetup*>(R_alloc(slots, sizeof(BinomialBtpeSetup))), slots);
  setups.clear();
  return as_matrix(multinomial_columns(source, count, c.items, c.prob, c.size, setups), c.size, count);
}
