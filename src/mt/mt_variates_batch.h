// Batches (mt/mt_attempts.h) for the rejection variates of vemo/variates.h
// whose every attempt takes two uniforms: the ratio-of-uniforms normal,
// Cheng's gamma, a beta of two Cheng gammas, and BTRS binomials. Each gives
// exactly the values of its draw function, which also draws what a batch
// hands back.
#ifndef VEMO_MT_VARIATES_BATCH_H
#define VEMO_MT_VARIATES_BATCH_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

  template <class L>
  void prepare(const uint32_t* words, int available) {
    for (int j = 0; j < available / 4; j += L::N) {
      const uint32_t* w = words + 4 * j;
      const typename L::D u1 = L::uniform(w, 4);
      const typename L::D u2 = 1.0 - L::uniform(w + 2, 4);
      const typename L::D z = k_ * (u1 - 0.5) / u2;
      const typename L::D zz = z * z / 4.0;
      const typename L::D below = 1.0 - u2;
      const typename L::Mask accept = L::mask(zz * (1.0 + u2) <= 1.999998 * below);
      const typename L::Mask reject = L::mask(zz * (2.0 * u2) >= 1.000001 * (below * (1.0 + u2)));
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

// Where Cheng's test settles an attempt, for one shape, by the attempt's
// odds u1 / (1 - u1): it accepts when z <= max((r + SG) / 4.5, exp(r)),
// r = R(lo) = bbb + ccc v - shape exp(v), v = lo / ainv, lo = log(odds), up
// to the roundings of its computation. The odds are binned by their leading
// bits, 32 bins an octave from 2^-12 to 2^12, so a bin is found exactly,
// without the log; odds beyond (one u1 in 2000) are left to the test. R is
// concave, so over a bin it lies between its values at the bin's ends, and
// below its peak when the peak is inside. Moved out by a margin of 1e-9 of
// the size of r's terms, a million times the roundings (of the attempt's
// computation, and of the log at the bin's ends), the bounds give the
// test's outcome for most attempts; about 2% fall between them and are
// tested.
class MtChengBounds {
 public:
  static constexpr int BINS = 24 << 5;

  // The C library's calls run in tight loops, bins' ends first.
  explicit MtChengBounds(const vemo::detail::ChengShape& c) {
    double lo[BINS + 1], x[BINS + 1], r[BINS + 1];
    for (int k = 0; k <= BINS; ++k) lo[k] = std::log(odds_at(k));
    for (int k = 0; k <= BINS; ++k) x[k] = std::exp(lo[k] / c.ainv);
    for (int k = 0; k <= BINS; ++k) {
      x[k] = c.shape * x[k];
      r[k] = (c.bbb + c.ccc * (lo[k] / c.ainv)) - x[k];
    }
    const double sg = vemo::detail::variate_sg();
    const double peak = c.ainv * std::log(c.ccc / c.shape);
    double low_exp[BINS], high_exp[BINS];
    for (int k = 0; k < BINS; ++k) {
      const double low = std::min(r[k], r[k + 1]);
      const double high = lo[k] < peak && peak < lo[k + 1] ? r_at(c, peak) : std::max(r[k], r[k + 1]);
      const double v_max = std::max(std::fabs(lo[k]), std::fabs(lo[k + 1])) / c.ainv;
      const double margin = 1e-9 * (8.0 + std::fabs(c.bbb) + c.ccc * v_max + x[k + 1] * (1.0 + v_max));
      accept_up_to_[k] = (low - margin + sg) / 4.5;
      reject_above_[k] = (high + margin + sg) / 4.5;
      low_exp[k] = low - margin;
      high_exp[k] = high + margin;
    }
    for (int k = 0; k < BINS; ++k) {
      low_exp[k] = exp_above_underflow(low_exp[k]);
      high_exp[k] = exp_above_underflow(high_exp[k]);
    }
    for (int k = 0; k < BINS; ++k) {
      accept_up_to_[k] = (1.0 - 1e-9) * std::max(accept_up_to_[k], low_exp[k]);
      reject_above_[k] = (1.0 + 1e-9) * std::max(reject_above_[k], high_exp[k]);
    }
    accept_up_to_[BINS] = -1.0;
    reject_above_[BINS] = INFINITY;
  }

  // The bin of the odds, the same for every shape; BINS, whose bounds
  // settle nothing, for odds outside them.
  static int bin_of(double odds) {
    uint64_t bits;
    std::memcpy(&bits, &odds, sizeof bits);
    const uint64_t bin = (bits >> SHIFT) - FIRST;
    return static_cast<int>(bin < BINS ? bin : BINS);
  }

  // 1 accept, 0 reject, 2 left to the test; no branch, as outcomes follow no
  // pattern.
  int8_t verdict(int bin, double z) const {
    const bool accepts = z <= accept_up_to_[bin], rejects = z > reject_above_[bin];
    return static_cast<int8_t>(accepts + 2 * (!accepts & !rejects));
  }

 private:
  static constexpr int SHIFT = 52 - 5;
  static constexpr uint64_t FIRST = (1023 - 12) << 5;  // 2^-12's bits, shifted

  static double odds_at(int k) {
    const uint64_t bits = (FIRST + k) << SHIFT;
    double odds;
    std::memcpy(&odds, &bits, sizeof odds);
    return odds;
  }

  // exp(v), or 0 where it underflows anyway (which the C library is slow to
  // say).
  static double exp_above_underflow(double v) { return v < -750.0 ? 0.0 : std::exp(v); }

  static double r_at(const vemo::detail::ChengShape& c, double lo) {
    const double v = lo / c.ainv;
    return (c.bbb + c.ccc * v) - c.shape * std::exp(v);
  }

  double accept_up_to_[BINS + 1], reject_above_[BINS + 1];
};

// Cheng's attempts in a block, up to the first one handed back (one that
// straddles the block, or whose u1 is drawn again, after which attempts no
// longer start every four outputs): u1 in range, z = u1^2 u2 and the odds
// u1 / (1 - u1). Each attempt is settled by the bounds of the shape it
// serves, or tested where they leave it; x is worked out for the accepted
// attempts only. The bounds cost a few hundred draws, so short fills draw
// one by one.
class MtChengAttempts {
 public:
  static constexpr int MIN_COUNT = 512;

  template <class L>
  void prepare(const uint32_t* words, int available) {
    const int attempts = available / 4;
    for (int j = 0; j < attempts; j += L::N) {
      const uint32_t* w = words + 4 * j;
      const typename L::D u1 = L::uniform(w, 4);
      const typename L::D u2 = 1.0 - L::uniform(w + 2, 4);
      mt_store_lanes(in_range_ + j, L::mask(1e-7 < u1) & L::mask(u1 < 0.9999999));
      mt_store_lanes(z_ + j, u1 * u1 * u2);
      mt_store_lanes(odds_ + j, u1 / (1.0 - u1));
    }
    count_ = 0;
    while (count_ < attempts && in_range_[count_]) ++count_;
  }

  int count() const { return count_; }

  // The attempt at output `at`, or -1 to hand it back.
  int attempt_at(int at, int available) const { return at + 4 > available || at / 4 >= count_ ? -1 : at / 4; }

  int bin(int j) const { return MtChengBounds::bin_of(odds_[j]); }

  // Whether attempt j gives shape c a value, by the bounds' verdict for it.
  bool accepts(const vemo::detail::ChengShape& c, int8_t verdict, int j) const {
    return verdict == 2 ? tested(c, j) : verdict != 0;
  }

  int8_t verdict(const MtChengBounds& bounds, int bin, int j) const { return bounds.verdict(bin, z_[j]); }

  // x of the listed attempts, the k-th for shape_of(k).
  template <class ShapeOf>
  void x_of(const int* list, int count, ShapeOf shape_of, double* x) const {
    for (int k = 0; k < count; ++k) x[k] = std::log(odds_[list[k]]);
    for (int k = 0; k < count; ++k) x[k] = std::exp(x[k] / shape_of(k).ainv);
    for (int k = 0; k < count; ++k) x[k] = vemo::detail::rounded(shape_of(k).shape * x[k]);
  }

 private:
  bool tested(const vemo::detail::ChengShape& c, int j) const {
    double x;
    return vemo::detail::cheng_accepts(c, odds_[j], z_[j], x);
  }

  int64_t in_range_[MT_MAX_ATTEMPTS];
  double z_[MT_MAX_ATTEMPTS], odds_[MT_MAX_ATTEMPTS];
  int count_ = 0;
};

// Gamma with shape above 1 (Cheng), x * scale.
class MtGammaBatch {
 public:
  MtGammaBatch(double shape, double scale) : shape_(vemo::detail::cheng_shape(shape)), bounds_(shape_), scale_(scale) {
    std::fill(value_, value_ + MT_MAX_ATTEMPTS, 0.0);
  }

  template <class L>
  void prepare(const uint32_t* words, int available) {
    attempts_.prepare<L>(words, available);
    int accepted = 0;
    for (int j = 0; j < attempts_.count(); ++j) {
      const bool accepts = attempts_.accepts(shape_, attempts_.verdict(bounds_, attempts_.bin(j), j), j);
      accepted_at_[accepted] = j;
      accepted += accepts;
      gives_[j] = accepts;
    }
    attempts_.x_of(accepted_at_, accepted, [this](int) { return shape_; }, x_);
    for (int k = 0; k < accepted; ++k) value_[accepted_at_[k]] = x_[k] * scale_;
  }

  int settle(int at, int available, double* slot, bool& gave) {
    const int j = attempts_.attempt_at(at, available);
    if (j < 0) return 0;
    gave = gives_[j];
    *slot = value_[j];
    return 4;
  }

  void finish() {}

  template <class Engine>
  double draw_one(Engine& e) {
    return vemo::variate_gamma(e, shape_.shape, scale_);
  }

 private:
  MtChengAttempts attempts_;
  vemo::detail::ChengShape shape_;
  MtChengBounds bounds_;
  double scale_;
  int accepted_at_[MT_MAX_ATTEMPTS];
  double x_[MT_MAX_ATTEMPTS];  // of the accepted attempts
  bool gives_[MT_MAX_ATTEMPTS];
  double value_[MT_MAX_ATTEMPTS];
};

// Beta with both shapes above 1: y / (y + G(b)) for y = G(a), two Cheng
// gammas in turn (y is never 0 there). Which gamma an attempt serves
// depends on how the attempts before it came out, so prepare() settles them
// in order, then works out x for the accepted ones, which serve the two
// gammas in turn.
class MtBetaBatch {
 public:
  MtBetaBatch(double a, double b)
      : shapes_{vemo::detail::cheng_shape(a), vemo::detail::cheng_shape(b)},
        bounds_{MtChengBounds(shapes_[0]), MtChengBounds(shapes_[1])},
        a_(a),
        b_(b) {
    std::fill(value_, value_ + MT_MAX_ATTEMPTS, 0.0);
  }

  template <class L>
  void prepare(const uint32_t* words, int available) {
    attempts_.prepare<L>(words, available);
    const bool first_second = second_;
    const int accepted = settle_in_order();
    attempts_.x_of(accepted_at_, accepted, [&](int k) { return shapes_[(first_second + k) & 1]; }, x_);
    for (int k = 0; k < accepted; ++k) {
      if (((first_second + k) & 1) == 0) {
        y_ = x_[k];
      } else {
        value_[accepted_at_[k]] = y_ / (y_ + x_[k]);
      }
    }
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
  // Follows the gammas through the attempts, listing the accepted ones;
  // returns how many.
  int settle_in_order() {
    bool second = second_;
    int accepted = 0;
    for (int j = 0; j < attempts_.count(); ++j) {
      // Both shapes' verdicts, so that the loads do not wait on `second`.
      const int bin = attempts_.bin(j);
      const int8_t first = attempts_.verdict(bounds_[0], bin, j), other = attempts_.verdict(bounds_[1], bin, j);
      const bool accepts = attempts_.accepts(shapes_[second], second ? other : first, j);
      accepted_at_[accepted] = j;
      accepted += accepts;
      ends_value_[j] = accepts & second;
      second = second != accepts;
    }
    second_ = second;  // as the draw handed back finds it
    return accepted;
  }

  MtChengAttempts attempts_;
  vemo::detail::ChengShape shapes_[2];
  MtChengBounds bounds_[2];
  double a_, b_;
  int accepted_at_[MT_MAX_ATTEMPTS];
  double x_[MT_MAX_ATTEMPTS];  // of the accepted attempts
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

  template <class L>
  void prepare(const uint32_t* words, int available) {
    const double a = plan_.a, b = plan_.b;
    for (int p = 0; p < available / 2; p += L::N) {
      const typename L::D uniform = L::uniform(words + 2 * p, 2);
      const typename L::D u = uniform - 0.5;
      const typename L::D us = 0.5 - L::abs(u);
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
