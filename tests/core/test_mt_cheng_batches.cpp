// The MT19937 batches of Cheng's gamma and of the beta of two gammas: the
// bounds that settle most attempts bracket the test's threshold, and the
// batched fills give the bits and the record of the draw-by-draw loop, for
// shapes from just above 1 to the largest doubles.
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "check.h"
#include "mt/mt_variates_batch.h"

namespace {

// Cheng's test accepts when z is at most this, at log-odds lo (long double,
// so that the bound is known well beyond the test's own rounding).
long double threshold(const vemo::detail::ChengShape& c, long double lo) {
  const long double v = lo / c.ainv;
  const long double r = (c.bbb + c.ccc * v) - c.shape * std::exp(v);
  return std::max((r + vemo::detail::variate_sg()) / 4.5L, std::exp(r));
}

// Just below the threshold no verdict may reject, just above none may
// accept: over random odds, and at the peak of r, where the bounds of a bin
// rest on the peak rather than on the bin's ends. (Thresholds below 1e-30
// are left out: every attempt's z is above, as u1 > 1e-7 and u2 >= 2^-53.)
void check_bounds_bracket(double shape) {
  const vemo::detail::ChengShape c = vemo::detail::cheng_shape(shape);
  const MtChengBounds bounds(c);
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> lo_in(-8.3, 8.3);
  std::vector<double> odds;
  for (int i = 0; i < 20000; ++i) odds.push_back(std::exp(lo_in(random)));
  const double peak = c.ainv * std::log(c.ccc / c.shape);
  for (double step : {-1e-3, -1e-6, 0.0, 1e-6, 1e-3}) odds.push_back(std::exp(peak + step));
  bool brackets = true;
  for (double o : odds) {
    const long double z = threshold(c, std::log(static_cast<long double>(o)));
    if (z < 1e-30L) continue;
    const int bin = MtChengBounds::bin_of(o);
    brackets = brackets && bounds.verdict(bin, static_cast<double>(z * (1 - 1e-7L))) != 0 &&
               bounds.verdict(bin, static_cast<double>(z * (1 + 1e-7L))) != 1;
  }
  char what[96];
  std::snprintf(what, sizeof what, "the bounds bracket Cheng's threshold at shape %g", shape);
  CHECK(brackets, what);
}

MtState seeded(uint32_t seed, int skip) {
  MtState state{};
  vemo::mt_seed_scalar(&state, seed);
  for (int i = 0; i < skip; ++i) vemo::mt_next32(&state);
  return state;
}

// A new batch's fill, in the lanes L, against the draw function's loop, from
// the same state.
template <class L, class NewBatch, class Draw>
void check_fill_in(const char* what, NewBatch new_batch, Draw draw) {
  bool same = true;
  for (int skip = 0; skip < 4; ++skip) {
    const int n = 50000;
    MtState batched = seeded(11, skip), drawn = seeded(11, skip);
    std::vector<double> x(n), y(n);
    auto batch = new_batch();
    mt_fill_attempts_in<L>(&batched, x.data(), n, batch);
    MtBlockEngine e(&drawn);
    for (double& v : y) v = draw(e);
    e.commit();
    same = same && std::memcmp(x.data(), y.data(), sizeof(double) * n) == 0 &&
           std::memcmp(&batched, &drawn, sizeof batched) == 0;
  }
  CHECK(same, what);
}

template <class NewBatch, class Draw>
void check_fill(const char* what, NewBatch new_batch, Draw draw) {
  check_fill_in<MtOneLane>(what, new_batch, draw);
#ifdef VEMO_MT_VECTOR
  check_fill_in<MtTwoLanes>(what, new_batch, draw);
#endif
}

}  // namespace

int main() {
  for (double shape : {1.0000001, 1.0001, 1.5, 2.0, 3.0, 7.25, 40.0, 1e6}) check_bounds_bracket(shape);

  const double gamma_shapes[] = {1.0000001, 1.5, 5.0, 1e6, 1e300};
  for (double shape : gamma_shapes) {
    check_fill(
        "gamma batch as drawn one by one", [shape] { return MtGammaBatch(shape, 1.5); },
        [shape](MtBlockEngine& e) { return vemo::variate_gamma(e, shape, 1.5); });
  }
  const double beta_shapes[][2] = {{2, 3}, {1.0000001, 1.0001}, {40, 1.5}, {1e6, 2}, {3, 1e12}, {1.2, 1e300}};
  for (const auto& ab : beta_shapes) {
    check_fill(
        "beta batch as drawn one by one", [&ab] { return MtBetaBatch(ab[0], ab[1]); },
        [&ab](MtBlockEngine& e) { return vemo::variate_beta(e, ab[0], ab[1]); });
  }
  return check_report();
}
