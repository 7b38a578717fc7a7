// The legacy family's discrete distributions (vemo/np_discrete.h): geometric,
// negative binomial, hypergeometric, logarithmic series, Zipf, multinomial.
#include <cmath>
#include <cstdint>

#include <vemo/np_discrete.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_np_sample.h"

namespace {

constexpr double INT_MAX_D = 2147483647.0;

// Below it, 1 - p rounds to 1 and the inversion would divide by log(1) = 0.
constexpr double GEOMETRIC_LEAST = 5.551115123125783e-17;  // 2^-54

// The negative binomial's bound: (1 - p) / p * (size + 10 sqrt(size)), a
// gamma far in its tail times the odds, within the Poisson's 1e13.
bool np_negative_binomial_in_domain(double size, double prob) {
  // As R computes it: each operation rounded.
  return (1.0 - prob) / prob * (size + vemo::detail::rounded(10.0 * std::sqrt(size))) <= 1e13;
}

// A table of HRUA's log-gamma sums for many draws of one (good, bad, k).
constexpr int64_t HRUA_KEPT = 4096;

}  // namespace

SEXP ffi_mt_np_geometric(SEXP g, SEXP n, SEXP prob) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled probs = param_check(prob, count, "`prob` must hold numbers above 2^-54 and at most 1.",
                                     [](double v) { return v > GEOMETRIC_LEAST && v <= 1.0; });
  vemo::mt19937_ref e(state);
  // rgeom's count of failures: one less than the trial of the first success.
  if (probs.scalar()) {
    const vemo::NpGeometric s = vemo::np_geometric_setup(probs[0]);
    return counts_result(fill_vector<double>(count, [&e, &s](double* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = vemo::np_geometric(e, s) - 1.0;
    }));
  }
  return counts_result(fill_each<double>(count, [&e](double p) { return vemo::np_geometric(e, p) - 1.0; }, probs));
}

SEXP ffi_mt_np_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const char* message = "`size` must be positive and `prob` in (0, 1], with a Poisson mean of at most 1e13.";
  const Recycled sizes = param_check(size, count, message, [](double v) { return v > 0.0 && v <= 1e13; });
  const Recycled probs = param_check(prob, count, message, [](double v) { return v > 0.0 && v <= 1.0; });
  // The pairs the draws make (checked in R; here before anything is drawn,
  // so a mean never leaves the Poisson's domain).
  const R_xlen_t pairs = count < sizes.length() * probs.length() ? count : sizes.length() * probs.length();
  for (R_xlen_t i = 0; i < pairs; ++i) {
    if (!np_negative_binomial_in_domain(sizes[i], probs[i])) Rf_error("%s", message);
  }
  vemo::mt19937_ref e(state);
  if (sizes.scalar() && probs.scalar()) {
    const vemo::GammaShape shape = vemo::gamma_shape(sizes[0]);
    const double odds = (1.0 - probs[0]) / probs[0];
    return counts_result(fill_vector<double>(count, [&](double* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = static_cast<double>(vemo::np_negative_binomial(e, shape, odds));
    }));
  }
  return counts_result(fill_each<double>(count, [&e](double r, double p) {
    return static_cast<double>(vemo::np_negative_binomial(e, r, p));
  }, sizes, probs));
}

SEXP ffi_mt_np_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(nn, "nn");
  const char* message = "`m` and `n` must hold whole numbers from 0 to 2147483647, `k` from 0 to `m + n`.";
  const Recycled goods = param_check_whole(m, count, INT_MAX_D, message);
  const Recycled bads = param_check_whole(n, count, INT_MAX_D, message);
  const Recycled drawns = param_check_whole(k, count, 2.0 * INT_MAX_D, message);
  // Every combination the draws make repeats within the product of lengths.
  const double span = static_cast<double>(goods.length()) * static_cast<double>(bads.length()) *
                      static_cast<double>(drawns.length());
  const R_xlen_t combinations = span < count ? static_cast<R_xlen_t>(span) : count;
  for (R_xlen_t i = 0; i < combinations; ++i) {
    if (drawns[i] > goods[i] + bads[i]) Rf_error("%s", message);
  }
  vemo::mt19937_ref e(state);
  if (goods.scalar() && bads.scalar() && drawns.scalar() && drawns[0] > 10) {
    const vemo::NpHrua s = vemo::np_hrua_setup(static_cast<int64_t>(goods[0]), static_cast<int64_t>(bads[0]),
                                               static_cast<int64_t>(drawns[0]));
    const int64_t kept = mt_np_hrua_table_size(s, HRUA_KEPT);
    const MtNpHruaSums table{reinterpret_cast<double*>(R_alloc(kept, sizeof(double))), kept};
    mt_np_hrua_sums_clear(table);
    return fill_vector<int>(count, [&](int* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = static_cast<int>(mt_np_hrua_kept(e, s, table));
    });
  }
  return fill_each<int>(count, [&e](double good, double bad, double drawn) {
    return static_cast<int>(vemo::np_hypergeometric(e, static_cast<int64_t>(good), static_cast<int64_t>(bad),
                                                    static_cast<int64_t>(drawn)));
  }, goods, bads, drawns);
}

SEXP ffi_mt_np_logseries(SEXP g, SEXP n, SEXP prob) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled probs = param_check(prob, count, "`prob` must hold numbers from 0 to less than 1.",
                                     [](double v) { return v >= 0.0 && v < 1.0; });
  vemo::mt19937_ref e(state);
  return counts_result(fill_each<double>(count, [&e](double p) { return vemo::np_logseries(e, p); }, probs));
}

SEXP ffi_mt_np_zipf(SEXP g, SEXP n, SEXP a) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  // Nearer 1, nearly every candidate lies beyond 2^63 and is drawn again.
  const Recycled as = param_check(a, count, "`a` must hold finite numbers from 1 + 1e-6.",
                                  [](double v) { return std::isfinite(v) && v - 1.0 >= 1e-6; });
  vemo::mt19937_ref e(state);
  return counts_result(fill_each<double>(count, [&e](double x) { return vemo::np_zipf(e, x); }, as));
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_mt_np_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = param_check_whole(size, 1, INT_MAX_D, "`size` must be a whole number from 0 to 2147483647.");
  // Checked before prob is read: it is read whole.
  const double classes = static_cast<double>(Rf_xlength(prob));
  if (classes * (count > 0 ? count : 1) > INT_MAX_D) {
    Rf_error("`n` times the length of `prob` must be at most 2147483647.");
  }
  const int d = static_cast<int>(classes);
  param_check_closed(prob, d, 0.0, 1.0, "`prob` must hold numbers from 0 to 1.");
  const int64_t items = static_cast<int64_t>(sizes[0]);
  const double* p = REAL(prob);
  int64_t* tally = reinterpret_cast<int64_t*>(R_alloc(d, sizeof(int64_t)));
  vemo::mt19937_ref e(state);
  vemo::BinomialSetups setups;
  // Chunks of whole columns.
  const int chunk = d * (VEMO_CHUNK / d > 0 ? VEMO_CHUNK / d : 1);
  SEXP out = PROTECT(fill_vector<int>(count * d, [&](int* values, int start, int end) {
    for (int i = start; i < end; i += d) {
      vemo::np_multinomial(e, items, p, d, tally, setups);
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
