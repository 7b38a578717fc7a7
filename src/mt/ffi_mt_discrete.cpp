// Discrete distributions on MT19937: Poisson and the BTPE-form binomial.
#include <cstdint>

#include <vemo/discrete.h>
#include <vemo/mt19937.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"

SEXP ffi_mt_binomial_btpe(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  // Both vectors are checked before the first draw, so a bad value leaves the generator unmoved.
  // The upper limit matters too: a binomial count cannot exceed its size, so the cast to int below
  // stays in range.
  const Recycled sizes = param_check_whole(size, count, 2147483647.0, "`size` must hold whole numbers from 0 to 2147483647.");
  const Recycled probs = param_check_closed(prob, count, 0.0, 1.0, "`prob` must hold numbers from 0 to 1.");
  vemo::mt19937_ref e(state);
  // Declared outside the lambda and captured by reference, so one object serves every draw of the
  // call.
  vemo::BinomialSetups setups;
  return fill_each<int>(count, [&e, &setups](double s, double p) {
    return static_cast<int>(vemo::dist_binomial_btpe(e, static_cast<int64_t>(s), p, setups));
  }, sizes, probs);
}

SEXP ffi_mt_poisson(SEXP g, SEXP n, SEXP lambda) {
  vemo::MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  // Means up to 1e13 can give counts far beyond an int, so both paths draw into doubles and let
  // counts_result() pick the type: a single count of 3e9 keeps the whole vector double.
  const Recycled means = param_check_closed(lambda, count, 0.0, 1e13, "`lambda` must hold numbers from 0 to 1e13.");
  vemo::mt19937_ref e(state);
  if (means.scalar()) {  // the mean's constants worked out once
    const vemo::PoissonMean mean = vemo::poisson_mean(means[0]);
    return counts_result(fill_vector<double>(count, [&e, &mean](double* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = static_cast<double>(vemo::dist_poisson(e, mean));
    }));
  }
  return counts_result(fill_each<double>(count, [&e](double mean) {
    return static_cast<double>(vemo::dist_poisson(e, mean));
  }, means));
}
