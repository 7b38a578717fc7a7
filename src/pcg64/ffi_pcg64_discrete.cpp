// Discrete distributions on PCG64: binomial, geometric, negative binomial,
// hypergeometric, multinomial and logarithmic series.
#include <cmath>
#include <cstdint>

#include <vemo/discrete.h>
#include <vemo/pcg64.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"

namespace {

constexpr double INT_MAX_D = 2147483647.0;

// The negative binomial's bound: (1 - p) / p * (size + 10 sqrt(size)), a
// gamma far in its tail times the odds, within the Poisson's 1e13.
bool negative_binomial_in_domain(double size, double prob) {
  // As R computes it: each operation rounded.
  return (1.0 - prob) / prob * (size + vemo::detail::rounded(10.0 * std::sqrt(size))) <= 1e13;
}

}  // namespace

SEXP ffi_pcg64_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled sizes = param_check_whole(size, count, INT_MAX_D, "`size` must hold whole numbers from 0 to 2147483647.");
  const Recycled probs = param_check_closed(prob, count, 0.0, 1.0, "`prob` must hold numbers from 0 to 1.");
  vemo::pcg64_ref e(state);
  vemo::BinomialSetups setups;
  return fill_each<int>(count, [&e, &setups](double s, double p) {
    return static_cast<int>(vemo::dist_binomial(e, static_cast<int64_t>(s), p, setups));
  }, sizes, probs);
}

SEXP ffi_pcg64_hypergeometric(SEXP g, SEXP nn, SEXP m, SEXP n, SEXP k) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(nn, "nn");
  const char* message = "`m`, `n` and `k` must hold whole numbers from 0 to 999999999.";
  const Recycled goods = param_check_whole(m, count, 999999999.0, message);
  const Recycled bads = param_check_whole(n, count, 999999999.0, message);
  const Recycled drawns = param_check_whole(k, count, 1999999998.0, message);
  vemo::pcg64_ref e(state);
  // k above m + n (which R refuses) gives NA rather than a draw.
  return fill_each<int>(count, [&e](double good, double bad, double drawn) {
    const int64_t m = static_cast<int64_t>(good), n = static_cast<int64_t>(bad);
    const int64_t k = static_cast<int64_t>(drawn);
    if (k > m + n) return NA_INTEGER;
    return static_cast<int>(vemo::dist_hypergeometric(e, m, n, k));
  }, goods, bads, drawns);
}

// An integer matrix with one column of length(prob) counts per draw.
SEXP ffi_pcg64_multinomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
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
  const Recycled probs = param_check(prob, count, "`prob` must hold numbers from 0 to less than 1.",
                                     [](double v) { return v >= 0.0 && v < 1.0; });
  vemo::pcg64_ref e(state);
  return counts_result(fill_each<double>(count, [&e](double p) {
    return vemo::dist_logseries(e, p);
  }, probs));
}

SEXP ffi_pcg64_geometric(SEXP g, SEXP n, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled probs = param_check_closed(prob, count, 1e-300, 1.0, "`prob` must hold numbers from 1e-300 to 1.");
  vemo::pcg64_ref e(state);
  // rgeom's count of failures: one less than the trial of the first success.
  return counts_result(fill_each<double>(count, [&e](double p) {
    return vemo::dist_geometric(e, p) - 1.0;
  }, probs));
}

SEXP ffi_pcg64_negative_binomial(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const char* message = "`size` must be positive and `prob` in (0, 1], with a Poisson mean of at most 1e13.";
  const Recycled sizes = param_check(size, count, message, [](double v) { return v > 0.0 && v <= 1e13; });
  const Recycled probs = param_check(prob, count, message, [](double v) { return v > 0.0 && v <= 1.0; });
  // The gamma's reach times the odds bounds the Poisson's mean (checked in R
  // pairwise; here for every pair, so a mean never leaves the domain).
  double most_size = 0.0, least_prob = 1.0;
  for (R_xlen_t i = 0; i < sizes.length(); ++i) most_size = sizes[i] > most_size ? sizes[i] : most_size;
  for (R_xlen_t i = 0; i < probs.length(); ++i) least_prob = probs[i] < least_prob ? probs[i] : least_prob;
  vemo::pcg64_ref e(state);
  const bool bounded = negative_binomial_in_domain(most_size, least_prob);
  return counts_result(fill_each<double>(count, [&e, bounded](double r, double q) {
    if (!bounded && !negative_binomial_in_domain(r, q)) return NA_REAL;
    return static_cast<double>(vemo::dist_negative_binomial(e, r, q));
  }, sizes, probs));
}
