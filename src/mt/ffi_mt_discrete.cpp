// Discrete distributions on MT19937: Poisson and the BTPE-form binomial.
#include <cstdint>

#include <vemo/discrete.h>

#include "host/declared.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "mt/mt_fill.h"

SEXP ffi_mt_binomial_btpe(SEXP g, SEXP n, SEXP size, SEXP prob) {
  // setups is handed through to each draw beside the engine, so binomial set-ups can be shared
  // between draws.
  return binomial_draws<MtOneByOne>(generator_mt(g), n, size, prob, [](auto& e, int64_t s, double p, auto& setups) {
    return vemo::dist_binomial_btpe(e, s, p, setups);
  });
}

SEXP ffi_mt_poisson(SEXP g, SEXP n, SEXP lambda) {
  // poisson_mean turns each lambda into the form dist_poisson takes, apart from the draw itself.
  // Counts pass as doubles until counts_result makes the R vector.
  return counts_result(declare(generator_mt(g), n, Param{lambda, "lambda", POISSON_MEAN})
                           .prepared<MtOneByOne>(vemo::poisson_mean, [](auto& e, const vemo::PoissonMean& mean) {
                             return static_cast<double>(vemo::dist_poisson(e, mean));
                           }));
}
