// The legacy family's discrete distributions (vemo/np_discrete.h): geometric,
// negative binomial, hypergeometric, logarithmic series, Zipf, multinomial.
#include <cmath>
#include <cstdint>
#include <tuple>

#include <vemo/np_discrete.h>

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
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled probs = read_param({prob, "prob", GEOMETRIC_PROB}, count);
  MtDraws source(state);
  // rgeom's count of failures: one less than the trial of the first success.
  return counts_result(fill_prepared<double>(
      source, count, [](double p) { return vemo::np_geometric_setup(p); },
      [](auto& e, const vemo::NpGeometric& s) { return vemo::np_geometric(e, s) - 1.0; }, probs));
}

SEXP ffi_mt_np_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = read_param({size, "size", ABOVE_0}, count);
  const Recycled probs = read_param({prob, "prob", ODDS_PROB}, count);
  if (!every_draw(count, vemo::negative_binomial_in_domain, sizes, probs)) {
    Rf_error("`size` and `prob` must keep (1 - prob) / prob * (size + 10 * sqrt(size)) at most 1e13.");
  }
  MtNpDraws source(state);  // the gamma's normals come with the record's cache
  return counts_result(fill_prepared<double>(
      source, count,
      [](double r, double p) { return std::make_tuple(vemo::gamma_shape(r), (1.0 - p) / p); },
      [](auto& e, const std::tuple<vemo::GammaShape, double>& s) {
        return static_cast<double>(vemo::np_negative_binomial(e, std::get<0>(s), std::get<1>(s)));
      },
      sizes, probs));
}

SEXP ffi_mt_np_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  MtState* state = generator_mt(g);
  const int count = generator_count(nn, "nn");
  const Recycled goods = read_param({m, "m", ITEMS}, count);
  const Recycled bads = read_param({n, "n", ITEMS}, count);
  const Recycled drawns = read_param({k, "k", DRAWN}, count);
  auto within = [](double good, double bad, double drawn) { return drawn <= good + bad; };
  if (!every_draw(count, within, goods, bads, drawns)) Rf_error("`k` must be at most `m + n`.");
  MtDraws source(state);
  auto draw = [](auto& e, double good, double bad, double drawn) {
    return vemo::np_hypergeometric(e, static_cast<int64_t>(good), static_cast<int64_t>(bad),
                                   static_cast<int64_t>(drawn));
  };
  if (!all_scalar(goods, bads, drawns) || drawns[0] <= 10) {
    return fill_draws<int>(source, count, draw, goods, bads, drawns);
  }
  const vemo::NpHrua s = vemo::np_hrua_setup(static_cast<int64_t>(goods[0]), static_cast<int64_t>(bads[0]),
                                             static_cast<int64_t>(drawns[0]));
  const int64_t kept = mt_np_hrua_table_size(s, HRUA_KEPT);
  const MtNpHruaSums table{reinterpret_cast<double*>(R_alloc(kept, sizeof(double))), kept};
  mt_np_hrua_sums_clear(table);
  return fill_draws<int>(source, count, [&s, table](auto& e) { return mt_np_hrua_kept(e, s, table); });
}

SEXP ffi_mt_np_logseries(SEXP g, SEXP n, SEXP prob) {
  return counts_result(declared_draws<double, MtDraws>(
      generator_mt(g), n, [](auto& e, double p) { return vemo::np_logseries(e, p); },
      Param{prob, "prob", LOGSERIES_PROB}));
}

SEXP ffi_mt_np_zipf(SEXP g, SEXP n, SEXP a) {
  return counts_result(declared_draws<double, MtDraws>(
      generator_mt(g), n, [](auto& e, double x) { return vemo::np_zipf(e, x); }, Param{a, "a", ZIPF_A}));
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_mt_np_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = read_param({size, "size", ITEMS}, 1);
  // Checked before prob is read: it is read whole.
  const double classes = static_cast<double>(Rf_xlength(prob));
  if (classes * (count > 0 ? count : 1) > 2147483647.0) {
    Rf_error("`n` times the length of `prob` must be at most 2147483647.");
  }
  const Recycled probs = read_values({prob, "prob", PROBABILITY});
  const int d = static_cast<int>(probs.length());
  const int64_t items = static_cast<int64_t>(sizes[0]);
  const double* p = REAL(prob);
  MtDraws source(state);
  using vemo::BinomialBtpeSetup;
  using vemo::BinomialInversionSetup;
  const uint64_t slots = binomial_slots(count, d);
  MtNpBinomialTable setups(
      reinterpret_cast<BinomialInversionSetup*>(R_alloc(slots, sizeof(BinomialInversionSetup))),
      reinterpret_cast<BinomialBtpeSetup*>(R_alloc(slots, sizeof(BinomialBtpeSetup))), slots);
  setups.clear();
  SEXP out = PROTECT(multinomial_columns(source, count, items, p, d, setups));
  SEXP dim = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(dim)[0] = d;
  INTEGER(dim)[1] = count;
  Rf_setAttrib(out, R_DimSymbol, dim);
  UNPROTECT(2);
  return out;
}
