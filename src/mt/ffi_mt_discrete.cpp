// Discrete distributions on MT19937: Poisson and the BTPE-form binomial.
#include <cstdint>

#include <vemo/discrete.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_fill.h"

SEXP ffi_mt_binomial_btpe(SEXP g, SEXP n, SEXP size, SEXP prob) {
  vemo::BinomialSetups setups;
  return declared_draws<int, MtDraws>(
      generator_mt(g), n,
      [&setups](auto& e, double s, double p) { return vemo::dist_binomial_btpe(e, static_cast<int64_t>(s), p, setups); },
      Param{size, "size", BINOMIAL_SIZE}, Param{prob, "prob", PROBABILITY});
}

SEXP ffi_mt_poisson(SEXP g, SEXP n, SEXP lambda) {
  MtState* state = generator_mt(g);
  const int count = generator_count(n, "n");
  const Recycled means = read_param({lambda, "lambda", POISSON_MEAN}, count);
  MtDraws source(state);
  return counts_result(fill_prepared<double>(
      source, count, vemo::poisson_mean,
      [](auto& e, const vemo::PoissonMean& mean) { return static_cast<double>(vemo::dist_poisson(e, mean)); },
      means));
}
