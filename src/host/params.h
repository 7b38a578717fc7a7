// The parameters of the distributions as the routines declare them: a domain
// is data (its bounds, each open or closed, and whether values are whole), and
// the check of a parameter and its message are made from it here. The R
// wrappers check first, with classed errors worded from the same kind of
// declaration; these keep a direct .Call from reaching undefined behaviour
// (a cast out of range) or an endless rejection loop (NaN fails every test),
// and raise before anything is drawn.
#ifndef VEMO_HOST_PARAMS_H
#define VEMO_HOST_PARAMS_H

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <vemo/common.h>
#include <vemo/discrete.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/r.h"

// Finite numbers from `low` (above it when low_open) to `high` (below it when
// high_open), whole when `whole`. Built from FINITE by the chained setters,
// as FINITE.above(0.0).to(1.0); a label names a bound that reads better as a
// formula ("2^53 - 1").
struct Domain {
  double low = -HUGE_VAL;
  double high = HUGE_VAL;
  bool low_open = false;
  bool high_open = false;
  bool whole = false;
  const char* low_label = nullptr;
  const char* high_label = nullptr;

  constexpr Domain from(double v) const { return with_low(v, false); }
  constexpr Domain above(double v) const { return with_low(v, true); }
  constexpr Domain to(double v) const { return with_high(v, false); }
  constexpr Domain below(double v) const { return with_high(v, true); }
  constexpr Domain whole_numbers() const {
    Domain d = *this;
    d.whole = true;
    return d;
  }
  constexpr Domain labelled(const char* low_text, const char* high_text) const {
    Domain d = *this;
    d.low_label = low_text;
    d.high_label = high_text;
    return d;
  }

  // NaN fails every comparison, so it is never contained.
  bool contains(double v) const {
    return std::isfinite(v) && (low_open ? v > low : v >= low) && (high_open ? v < high : v <= high) &&
           (!whole || v == std::trunc(v));
  }

 private:
  constexpr Domain with_low(double v, bool open) const {
    Domain d = *this;
    d.low = v;
    d.low_open = open;
    return d;
  }
  constexpr Domain with_high(double v, bool open) const {
    Domain d = *this;
    d.high = v;
    d.high_open = open;
    return d;
  }
};

constexpr Domain FINITE{};
constexpr Domain FROM_0 = FINITE.from(0.0);
constexpr Domain ABOVE_0 = FINITE.above(0.0);
constexpr Domain PROBABILITY = FINITE.from(0.0).to(1.0);
// The binomial methods lose accuracy beyond R's integers.
constexpr Domain BINOMIAL_SIZE = FROM_0.to(2147483647.0).whole_numbers();
// Beyond 1e13, PTRS no longer gives Poisson counts.
constexpr Domain POISSON_MEAN = FROM_0.to(1e13);

// A parameter as a routine declares it: its argument, its name in messages
// and its domain.
struct Param {
  SEXP x;
  const char* name;
  Domain domain;
};

namespace params_detail {

// A number as R's format(v, digits = 15) prints it (fixed or scientific,
// whichever is narrower, with the fewest digits that give the same 15-digit
// value; 17 digits where 15 would not read back as v), the exponent then
// without "+" or leading zeros: "1e13", "2.5e-7", "2147483647".
inline void format_number(double v, char* out, std::size_t size) {
  char sci[64];
  int digits = 15;
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  if (std::strtod(sci, nullptr) != v) digits = 17;
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  const double target = std::strtod(sci, nullptr);
  for (int sig = 1; sig < digits; ++sig) {
    std::snprintf(sci, sizeof sci, "%.*e", sig - 1, v);
    if (std::strtod(sci, nullptr) == target) {
      digits = sig;
      break;
    }
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, v);
  const char* e = std::strchr(sci, 'e');
  const int exponent = e != nullptr ? std::atoi(e + 1) : 0;
  char fixed[512];
  const int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, v);
  const char* text = v == 0.0 ? "0" : std::strlen(fixed) <= std::strlen(sci) ? fixed : sci;
  std::size_t j = 0;
  for (const char* c = text; *c != '\0' && j + 1 < size; ++c) {
    out[j++] = *c;
    if (*c != 'e') continue;
    if (c[1] == '+') ++c;
    if (c[1] == '-' && j + 1 < size) out[j++] = *++c;
    while (c[1] == '0' && c[2] != '\0') ++c;
  }
  out[j] = '\0';
}

inline void format_bound(double v, const char* label, char* out, std::size_t size) {
  if (label != nullptr) {
    std::snprintf(out, size, "%s", label);
  } else {
    format_number(v, out, size);
  }
}

// The phrase R's check uses for several values: "finite numbers above 0",
// "numbers from 0 to 1e13", "whole numbers from 0 to 2^53 - 1".
inline void domain_phrase(const Domain& d, char* out, std::size_t size) {
  char low[48], high[48];
  format_bound(d.low, d.low_label, low, sizeof low);
  format_bound(d.high, d.high_label, high, sizeof high);
  const bool has_low = d.low_open || d.low > -HUGE_VAL;
  const bool has_high = d.high_open || d.high < HUGE_VAL;
  const char* kind = d.whole ? "whole numbers" : has_low && has_high ? "numbers" : "finite numbers";
  const char* from = d.low_open ? "above" : "from";
  if (!has_high && !has_low) {
    std::snprintf(out, size, "%s", kind);
  } else if (!has_high) {
    std::snprintf(out, size, "%s %s %s", kind, from, low);
  } else if (!has_low) {
    std::snprintf(out, size, "%s %s %s", kind, d.high_open ? "below" : "up to", high);
  } else if (!d.low_open && !d.high_open) {
    std::snprintf(out, size, "%s from %s to %s", kind, low, high);
  } else {
    std::snprintf(out, size, "%s %s %s and %s %s", kind, d.low_open ? "above" : "at least", low,
                  d.high_open ? "below" : "at most", high);
  }
}

[[noreturn]] inline void refuse(const Param& p) {
  char phrase[160];
  domain_phrase(p.domain, phrase, sizeof phrase);
  Rf_error("`%s` must hold %s.", p.name, phrase);
}

}  // namespace params_detail

// The elements of a parameter that `count` draws read (its first
// min(length, count)), each checked to lie in the domain, a chunk at a time
// with an interrupt check between chunks. A longer ALTREP vector (a compact
// sequence, say) is copied in part rather than made whole; the copy is
// scratch memory that R frees after the call.
inline Recycled read_param(const Param& p, int count) {
  if (TYPEOF(p.x) != REALSXP || XLENGTH(p.x) < 1) {
    Rf_error("`%s` must be a double vector of length 1 or more.", p.name);
  }
  const R_xlen_t used = XLENGTH(p.x) < count ? XLENGTH(p.x) : (count > 0 ? count : 1);
  const double* values;
  if (ALTREP(p.x) && used < XLENGTH(p.x)) {
    double* copy = reinterpret_cast<double*>(R_alloc(used, sizeof(double)));
    in_chunks(static_cast<int>(used), [&](int start, int end) {
      REAL_GET_REGION(p.x, start, end - start, copy + start);
    });
    values = copy;
  } else {
    values = REAL(p.x);
  }
  bool ok = true;
  in_chunks(static_cast<int>(used), [&](int start, int end) {
    for (int i = start; i < end && ok; ++i) ok = p.domain.contains(values[i]);
  });
  if (!ok) params_detail::refuse(p);
  return Recycled(values, used);
}

// A parameter that is not recycled but read whole (a vector of category
// probabilities, say, or a matrix, column by column), each element checked
// to lie in the domain, a chunk at a time with interrupt checks.
inline Recycled read_values(const Param& p) {
  if (TYPEOF(p.x) != REALSXP || XLENGTH(p.x) < 1) {
    Rf_error("`%s` must be a double vector of length 1 or more.", p.name);
  }
  const double* values = REAL(p.x);
  bool ok = true;
  in_chunks(XLENGTH(p.x), [&](R_xlen_t start, R_xlen_t end) {
    for (R_xlen_t i = start; i < end && ok; ++i) ok = p.domain.contains(values[i]);
  });
  if (!ok) params_detail::refuse(p);
  return Recycled(values, XLENGTH(p.x));
}

// The number of draws after which the combinations of recycled parameters
// repeat (the least common multiple of their lengths), at most `count`: a
// check relating parameters need look no further.
inline int recycled_span(int count) { return count > 0 ? 1 : 0; }
template <class... Rest>
int recycled_span(int count, const Recycled& first, const Rest&... rest) {
  const int tail = recycled_span(count, rest...);
  if (tail == 0) return 0;
  R_xlen_t a = tail, b = first.length();
  while (b != 0) {
    const R_xlen_t r = a % b;
    a = b;
    b = r;
  }
  const double span = static_cast<double>(tail) / static_cast<double>(a) * static_cast<double>(first.length());
  return span >= count ? count : static_cast<int>(span);
}

// Whether test(p[i]...) holds for every draw i that relates the parameters
// differently, a chunk at a time with interrupt checks: single values are
// tested once, however many draws there are.
template <class Test, class... Params>
bool every_draw(int count, Test test, const Params&... params) {
  bool ok = true;
  in_chunks(recycled_span(count, params...), [&](int start, int end) {
    for (int i = start; i < end && ok; ++i) ok = test(params[i]...);
  });
  return ok;
}

// Whether pred(v) holds for some element the draws read.
template <class Pred>
bool any_element(const Recycled& x, Pred pred) {
  bool found = false;
  in_chunks(static_cast<int>(x.length()), [&](int start, int end) {
    for (int i = start; i < end && !found; ++i) found = pred(x[i]);
  });
  return found;
}

// Beta shapes whose sum overflows at some draw are refused: so would the
// sum of their two gammas, and every value would be 0 or NaN.
inline bool shape_sum_ok(double shape1, double shape2) { return std::isfinite(shape1 + shape2); }
constexpr const char* SHAPE_SUM = "`shape1` + `shape2` must be finite.";

// The negative binomial's gamma-Poisson mixture keeps its Poisson mean
// within the Poisson's domain (vemo::negative_binomial_in_domain).
constexpr const char* NEGATIVE_BINOMIAL_DOMAIN =
    "`size` and `prob` must keep (1 - prob) / prob * (size + 10 * sqrt(size)) at most 1e13.";

// An urn's draws take at most all its items.
inline bool urn_ok(double good, double bad, double drawn) { return drawn <= good + bad; }
constexpr const char* URN_TOO_FEW = "`k` must be at most `m + n`.";

// The single size and the category probabilities of `count` multinomial
// draws. The probabilities are read whole, so their length is checked
// before they are read.
struct Categories {
  int64_t items;
  const double* prob;
  int size;
};

inline Categories read_categories(int count, SEXP size, Domain size_domain, SEXP prob) {
  const Recycled sizes = read_param({size, "size", size_domain}, 1);
  const double classes = static_cast<double>(Rf_xlength(prob));
  if (classes * (count > 0 ? count : 1) > 2147483647.0) {
    Rf_error("`n` times the length of `prob` must be at most 2147483647.");
  }
  const Recycled probs = read_values({prob, "prob", PROBABILITY});
  return Categories{static_cast<int64_t>(sizes[0]), REAL(prob), static_cast<int>(probs.length())};
}

// Uniform doubles on recycled ranges [min, max): for single ends the core's
// range fill, fill_range(state, out, k, min, max); otherwise its uniforms,
// fill_doubles(state, out, k), each mapped to its draw's range.
template <class State, class Length, class Length2>
SEXP uniform_draws(State* state, SEXP n, SEXP min_, SEXP max_,
                   void (*fill_range)(State*, double*, Length, double, double),
                   void (*fill_doubles)(State*, double*, Length2)) {
  const int count = generator_count(n, "n");
  const Recycled min = read_param({min_, "min", FINITE}, count);
  const Recycled max = read_param({max_, "max", FINITE}, count);
  if (all_scalar(min, max)) return fill_range_by(state, count, min[0], max[0], fill_range);
  return fill_mapped(
      count, [state, fill_doubles](double* out, int k) { fill_doubles(state, out, static_cast<Length2>(k)); },
      [](double u, double low, double high) { return vemo::uniform_from(u, low, high); }, min, max);
}

// Counts drawn as doubles into `out` (a REALSXP of a draw count's length):
// an integer vector holding them when all fit R's integers, as base R's
// rpois gives, else `out` itself. Copied in chunks, so a long copy answers
// an interrupt.
inline SEXP counts_result(SEXP out) {
  const int n = static_cast<int>(XLENGTH(out));
  const double* values = REAL(out);
  PROTECT(out);
  bool fits = true;
  in_chunks(n, [&](int start, int end) {
    for (int i = start; i < end && fits; ++i) fits = values[i] <= 2147483647.0;
  });
  if (!fits) {
    UNPROTECT(1);
    return out;
  }
  SEXP ints = fill_vector<int>(n, [values](int* dest, int start, int end) {
    for (int i = start; i < end; ++i) dest[i] = static_cast<int>(values[i]);
  });
  UNPROTECT(1);
  return ints;
}

#endif
