// Batches (mt/mt_attempts.h) for the rejection variates of vemo/variates.h
// whose every attempt takes two uniforms: the ratio-of-uniforms normal,
// Cheng's gamma, a beta of two Cheng gammas, and BTRS binomials. Each gives
// exactly the values of its draw function, which also draws what a batch
// hands back.
#ifndef VEMO_MT_VARIATES_BATCH_H
#define VEMO_MT_VARIATES_BATCH_H

#include <cmath>
#include <cstdint>

#include <vemo/variates.h>

#include "mt/mt_attempts.h"

// Kinderman and Monahan's normal, mean + z * sd. The test zz <= -log(u2) is
// settled in the lanes when zz is clear of the bounds 2(1 - u2) / (1 + u2)
// <= -log(u2) <= (1 - u2^2) / (2 u2) by a relative millionth, which dwarfs
// every rounding of the bounds and of log() itself; about 8% of attempts
// are left for the logarithm (cheaper than tighter bounds).
class MtNormalBatch {
 public:
  MtNormalBatch(double mean, double sd) : mean_(mean), sd_(sd), k_(vemo::detail::variate_normal_k()) {}

  void prepare(const uint32_t* words, int available) {
    for (int j = 0; j < available / 4; j += MT_LANES) {
      const uint32_t* w = words + 4 * j;
      const MtLanes u1 = mt_uniform_lanes(w, 4);
      const MtLanes u2 = 1.0 - mt_uniform_lanes(w + 2, 4);
      const MtLanes z = k_ * (u1 - 0.5) / u2;
      const MtLanes zz = z * z / 4.0;
      const MtLanes below = 1.0 - u2;
      const MtLaneMask accept = mt_lane_mask(zz * (1.0 + u2) <= 1.999998 * below);
      const MtLaneMask reject = mt_lane_mask(zz * (2.0 * u2) >= 1.000001 * (below * (1.0 + u2)));
      mt_store_lanes(z_ + j, z);
      mt_store_lanes(zz_ + j, zz);
      mt_store_lanes(u2_ + j, u2);
      mt_store_lanes(verdict_ + j, (accept & 1) | (~(accept | reject) & 2));
    }
  }

  // Attempts start every four outputs.
  int settle(int at, int available, double* slot, bool& gave) {
    if (at + 4 > available) return 0;
    const int j = at / 4;
    gave = verdict_[j] == 2 ? zz_[j] <= -std::log(u2_[j]) : verdict_[j] == 1;
    *slot = mean_ + vemo::detail::rounded(z_[j] * sd_);
    return 4;
  }

  void finish() {}

  template <class Engine>
  double draw_one(Engine& e) {
    return vemo::variate_normal_ratio(e, mean_, sd_);
  }

 private:
  double mean_, sd_, k_;
  double z_[MT_MAX_ATTEMPTS], zz_[MT_MAX_ATTEMPTS], u2_[MT_MAX_ATTEMPTS];
  int64_t verdict_[MT_MAX_ATTEMPTS];  // 1 accept, 0 reject, 2 ask the logarithm
};

// Cheng's constants for a shape above 1.
struct MtChengShape {
  MtChengShape() : MtChengShape(2.0) {}
  explicit MtChengShape(double a)
      : shape(a), ainv(std::sqrt(vemo::detail::rounded(2.0 * a) - 1.0)), bbb(a - vemo::detail::variate_log4()),
        ccc(a + ainv) {}
  double shape, ainv, bbb, ccc;
};

// Cheng's attempts for one or two shapes, each attempt worked out for every
// shape whatever the shape it will serve: u1 in range, log(u1 / (1 - u1)),
// then per shape x and the quick test, then log(z) for the attempts whose
// quick test fails for some shape, and the outcomes. A u1 out of range is
// drawn again alone, so its attempt is handed back.
template <int Shapes>
class MtChengAttempts {
 public:
  explicit MtChengAttempts(const MtChengShape (&shapes)[Shapes]) {
    for (int s = 0; s < Shapes; ++s) shapes_[s] = shapes[s];
  }

  void prepare(const uint32_t* words, int available) {
    const int attempts = available / 4;
    for (int j = 0; j < attempts; j += MT_LANES) {
      const uint32_t* w = words + 4 * j;
      const MtLanes u1 = mt_uniform_lanes(w, 4);
      const MtLanes u2 = 1.0 - mt_uniform_lanes(w + 2, 4);
      mt_store_lanes(in_range_ + j, mt_lane_mask(1e-7 < u1) & mt_lane_mask(u1 < 0.9999999));
      mt_store_lanes(z_ + j, u1 * u1 * u2);
      mt_store_lanes(odds_ + j, u1 / (1.0 - u1));
      mt_store_lanes(quick_all_ + j, MtLaneMask{} - 1);
    }
    for (int j = 0; j < attempts; ++j) odds_[j] = std::log(odds_[j]);
    for (int s = 0; s < Shapes; ++s) quick_test(s, attempts);
    take_log_z(attempts);
    for (int s = 0; s < Shapes; ++s) slow_test(s, attempts);
  }

  // The attempt at output `at`, or -1 to hand it back: one that straddles
  // the block, or whose u1 is drawn again (after which attempts no longer
  // start every four outputs).
  int attempt_at(int at, int available) const {
    if (at + 4 > available || !in_range_[at / 4]) return -1;
    return at / 4;
  }

  // Whether attempt j gives a value for shape s; the value is x(s, j).
  bool accepts(int s, int j) const { return accepted_[s][j] != 0; }
  double x(int s, int j) const { return x_[s][j]; }

 private:
  void quick_test(int s, int attempts) {
    const MtChengShape& c = shapes_[s];
    double* v = r_[s];  // v, then r
    double* exp_v = x_[s];  // exp(v), then x
    for (int j = 0; j < attempts; j += MT_LANES) mt_store_lanes(v + j, mt_load_lanes(odds_ + j) / c.ainv);
    for (int j = 0; j < attempts; ++j) exp_v[j] = std::exp(v[j]);
    for (int j = 0; j < attempts; j += MT_LANES) {
      const MtLanes x = mt_lanes_rounded(c.shape * mt_load_lanes(exp_v + j));
      const MtLanes r = (c.bbb + mt_lanes_rounded(c.ccc * mt_load_lanes(v + j))) - x;
      const MtLanes z = mt_load_lanes(z_ + j);
      const MtLaneMask quick = mt_lane_mask((r + vemo::detail::variate_sg()) - mt_lanes_rounded(4.5 * z) >= 0.0);
      mt_store_lanes(exp_v + j, x);
      mt_store_lanes(v + j, r);
      mt_store_lanes(accepted_[s] + j, quick);
      mt_store_lanes(quick_all_ + j, mt_load_mask(quick_all_ + j) & quick);
    }
  }

  // log(z) where some shape's quick test fails (0 elsewhere), those attempts
  // listed first so that the calls run in one tight loop.
  void take_log_z(int attempts) {
    int listed = 0;
    for (int j = 0; j < attempts; ++j) {
      log_z_[j] = 0.0;
      needs_log_z_[listed] = j;
      listed += quick_all_[j] == 0;
    }
    for (int k = 0; k < listed; ++k) log_z_[needs_log_z_[k]] = std::log(z_[needs_log_z_[k]]);
  }

  void slow_test(int s, int attempts) {
    for (int j = 0; j < attempts; j += MT_LANES) {
      const MtLaneMask slow = mt_lane_mask(mt_load_lanes(r_[s] + j) >= mt_load_lanes(log_z_ + j));
      mt_store_lanes(accepted_[s] + j, mt_load_mask(accepted_[s] + j) | slow);
    }
  }

  MtChengShape shapes_[Shapes];
  int64_t in_range_[MT_MAX_ATTEMPTS];
  double z_[MT_MAX_ATTEMPTS], log_z_[MT_MAX_ATTEMPTS];
  double odds_[MT_MAX_ATTEMPTS];  // odds, then log(odds)
  int64_t quick_all_[MT_MAX_ATTEMPTS];  // whether every shape's quick test passes
  int needs_log_z_[MT_MAX_ATTEMPTS];
  double r_[Shapes][MT_MAX_ATTEMPTS];
  double x_[Shapes][MT_MAX_ATTEMPTS];
  int64_t accepted_[Shapes][MT_MAX_ATTEMPTS];  // all ones or none
};

// Gamma with shape above 1 (Cheng), x * scale.
class MtGammaBatch {
 public:
  MtGammaBatch(double shape, double scale) : attempts_({MtChengShape(shape)}), shape_(shape), scale_(scale) {}

  void prepare(const uint32_t* words, int available) { attempts_.prepare(words, available); }

  int settle(int at, int available, double* slot, bool& gave) {
    const int j = attempts_.attempt_at(at, available);
    if (j < 0) return 0;
    gave = attempts_.accepts(0, j);
    *slot = attempts_.x(0, j) * scale_;
    return 4;
  }

  void finish() {}

  template <class Engine>
  double draw_one(Engine& e) {
    return vemo::variate_gamma(e, shape_, scale_);
  }

 private:
  MtChengAttempts<1> attempts_;
  double shape_, scale_;
};

// Beta with both shapes above 1: y / (y + G(b)) for y = G(a), two Cheng
// gammas in turn (y is never 0 there). prepare() follows the gammas through
// the block's attempts, up to the first one handed back, without a branch on
// an outcome (which follows no pattern): which gamma each attempt serves,
// whether it ends a value and the value it would end.
class MtBetaBatch {
 public:
  MtBetaBatch(double a, double b) : attempts_({MtChengShape(a), MtChengShape(b)}), a_(a), b_(b) {}

  void prepare(const uint32_t* words, int available) {
    attempts_.prepare(words, available);
    bool second = second_;
    double y = y_;
    for (int j = 0; attempts_.attempt_at(4 * j, available) >= 0; ++j) {
      const bool accepted = second ? attempts_.accepts(1, j) : attempts_.accepts(0, j);
      ends_value_[j] = accepted & second;
      value_[j] = y / (y + attempts_.x(1, j));
      y = accepted && !second ? attempts_.x(0, j) : y;
      second = second != accepted;
    }
    second_ = second;  // as the draw handed back finds it
    y_ = y;
  }

  int settle(int at, int available, double* slot, bool& gave) {
    const int j = attempts_.attempt_at(at, available);
    if (j < 0) return 0;
    gave = ends_value_[j];
    *slot = value_[j];
    return 4;
  }

  void finish() {}

  template <class Engine>
  double draw_one(Engine& e) {
    if (!second_) return vemo::variate_beta(e, a_, b_);
    second_ = false;
    return y_ / (y_ + vemo::variate_gamma(e, b_, 1.0));
  }

 private:
  MtChengAttempts<2> attempts_;
  double a_, b_;
  bool ends_value_[MT_MAX_ATTEMPTS];
  double value_[MT_MAX_ATTEMPTS];
  bool second_ = false;  // y is drawn and the second gamma is under way
  double y_ = 0.0;
};

// BTRS binomials of one plan (prob at most 0.5 after the flip), with the
// plan's memo. An attempt takes one uniform when its candidate k is out of
// range and two otherwise, so attempts may start at any uniform: the lanes
// work out, for every uniform as a candidate's u, its us and the product
// that gives k.
template <class Value>
class MtBinomialBatch {
 public:
  MtBinomialBatch(vemo::detail::BinomialPlan& plan, vemo::detail::BinomialSqueezeMemo* memo)
      : plan_(plan), memo_(memo) {}

  void prepare(const uint32_t* words, int available) {
    const double a = plan_.a, b = plan_.b;
    for (int p = 0; p < available / 2; p += MT_LANES) {
      const MtLanes uniform = mt_uniform_lanes(words + 2 * p, 2);
      const MtLanes u = uniform - 0.5;
      const MtLanes us = 0.5 - mt_lanes_abs(u);
      mt_store_lanes(uniform_ + p, uniform);
      mt_store_lanes(us_ + p, us);
      mt_store_lanes(spread_ + p, (2.0 * a / us + b) * u);
    }
  }

  int settle(int at, int available, Value* slot, bool& gave) {
    if (at + 2 > available) return 0;
    const int p = at / 2;
    const double us = us_[p];
    const double k = std::floor(vemo::detail::rounded(spread_[p]) + plan_.c);
    gave = false;
    if (us == 0.0 || k < 0.0 || k > plan_.size) return 2;
    if (at + 4 > available) return 0;
    const double v = uniform_[p + 1];
    if (!(us >= 0.07 && v <= plan_.vr) && !squeeze_accepts(us, v, k)) return 4;
    *slot = static_cast<Value>(plan_.flip ? plan_.size - k : k);
    gave = true;
    return 4;
  }

  void finish() {}

  template <class Engine>
  double draw_one(Engine& e) {
    return vemo::detail::binomial_draw(e, plan_, memo_);
  }

 private:
  // BTRS's squeeze, as binomial_btrs runs it past the quick acceptance.
  bool squeeze_accepts(double us, double v, double k) {
    using vemo::detail::rounded;
    vemo::detail::binomial_squeeze_prepare(plan_);
    v = v * (plan_.alpha / (plan_.a / rounded(us * us) + plan_.b));
    return std::log(v) <= vemo::detail::binomial_bound_of(plan_, memo_, k);
  }

  vemo::detail::BinomialPlan& plan_;
  vemo::detail::BinomialSqueezeMemo* memo_;
  double uniform_[MT_MAX_UNIFORMS], us_[MT_MAX_UNIFORMS], spread_[MT_MAX_UNIFORMS];
};

#endif
