// The one path by which routines fill a vector of draws: it allocates the
// result, fills it a chunk at a time with an interrupt check between chunks,
// and recycles per-draw parameters as base R recycles them. A routine
// resolves its generator, checks its arguments, then hands a fill to it.
#ifndef VEMO_HOST_FILL_H
#define VEMO_HOST_FILL_H

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "host/generator.h"
#include "host/r.h"

// R's vector type for each element type a fill may write.
template <class Value> struct VectorType;
template <> struct VectorType<double> {
  static constexpr SEXPTYPE type = REALSXP;
  static double* data(SEXP x) { return REAL(x); }
};
template <> struct VectorType<int> {
  static constexpr SEXPTYPE type = INTSXP;
  static int* data(SEXP x) { return INTEGER(x); }
};
template <> struct VectorType<Rbyte> {
  static constexpr SEXPTYPE type = RAWSXP;
  static Rbyte* data(SEXP x) { return RAW(x); }
};

// Calls step(start, end) over [0, count) in consecutive chunks, checking for
// a user interrupt before each: for any long loop, fills and the set-up and
// copying around them alike. Count is int or uint64_t.
// (The chunk takes the count's type, whatever type it is given in.)
template <class T> struct SameType { using type = T; };

template <class Count, class Step>
void in_chunks(Count count, Step&& step, typename SameType<Count>::type chunk = VEMO_CHUNK) {
  for (Count start = 0; start < count;) {
    const Count end = count - start > chunk ? start + chunk : count;  // never past count
    R_CheckUserInterrupt();
    step(start, end);
    start = end;
  }
}

// A new vector of `count` Values handed whole to write(values), for work in
// phases that chunk themselves (with in_chunks).
template <class Value, class Write>
SEXP write_vector(int count, Write&& write) {
  SEXP out = PROTECT(Rf_allocVector(VectorType<Value>::type, count));
  write(VectorType<Value>::data(out));
  UNPROTECT(1);
  return out;
}

// A new vector of `count` Values filled by fill(values, start, end), which
// writes values[start..end) and may draw as it likes; called for consecutive
// chunks in order, so a stream is the same whatever the chunk size. `chunk`
// is smaller for fills whose steps are far dearer than a sequential write.
template <class Value, class Fill>
SEXP fill_vector(int count, Fill&& fill, int chunk = VEMO_CHUNK) {
  return write_vector<Value>(count, [&](Value* values) {
    in_chunks(count, [&](int start, int end) { fill(values, start, end); }, chunk);
  });
}

// A vector of `count` Values from a core's bulk fill, which writes `length`
// values to `out`: core_fill(state, out, length), chunk by chunk.
template <class Value, class State, class Length>
SEXP fill_by(State* state, int count, void (*core_fill)(State*, Value*, Length)) {
  return fill_vector<Value>(count, [=](Value* values, int start, int end) {
    core_fill(state, values + start, static_cast<Length>(end - start));
  });
}

// A vector of uniform doubles on [min, max) from a core's range fill,
// core_fill(state, out, length, min, max), chunk by chunk.
template <class State, class Length>
SEXP fill_range_by(State* state, int count, double min, double max,
                   void (*core_fill)(State*, double*, Length, double, double)) {
  return fill_vector<double>(count, [=](double* values, int start, int end) {
    core_fill(state, values + start, static_cast<Length>(end - start), min, max);
  });
}

// A routine's `n` values from a core's bulk fill (fill_by), for a generator
// object or a bare handle: the count as routine_count() reads it.
template <class Value, class State, class Length>
SEXP fill_counted(SEXP g, SEXP n, State* state, void (*core_fill)(State*, Value*, Length),
                  const char* handle_message = "`n` must be non-negative.") {
  return fill_by(state, routine_count(g, n, "n", handle_message), core_fill);
}

// `out` (protected by the caller or not) as a rows by cols matrix.
inline SEXP as_matrix(SEXP out, int rows, int cols) {
  PROTECT(out);
  SEXP dim = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(dim)[0] = rows;
  INTEGER(dim)[1] = cols;
  Rf_setAttrib(out, R_DimSymbol, dim);
  UNPROTECT(2);
  return out;
}

// The permutation 1..length made by a Fisher-Yates pass from the top:
// swaps(perm, start, end) runs steps [start, end) of the length - 1 steps.
template <class Swaps>
SEXP fill_permutation(int length, Swaps&& swaps) {
  return write_vector<int>(length, [&](int* perm) {
    // The first touch of a large fresh vector is slow: check while filling too.
    in_chunks(length, [&](int start, int end) {
      for (int i = start; i < end; ++i) perm[i] = i + 1;
    });
    // Each swap is a likely cache miss once the vector outgrows the cache.
    in_chunks(length > 1 ? length - 1 : 0, [&](int start, int end) { swaps(perm, start, end); },
              VEMO_CHUNK / 4);
  });
}

// A parameter vector read along the draws: draw i takes element i mod length,
// as base R's r* functions do. The length is at least 1 (checked by caller).
class Recycled {
 public:
  explicit Recycled(SEXP x) : values_(REAL(x)), length_(XLENGTH(x)) {}
  // The first `length` elements of a vector, read from `values`.
  Recycled(const double* values, R_xlen_t length) : values_(values), length_(length) {}
  bool scalar() const { return length_ == 1; }
  R_xlen_t length() const { return length_; }
  double operator[](R_xlen_t i) const { return length_ == 1 ? values_[0] : values_[i % length_]; }

 private:
  const double* values_;
  R_xlen_t length_;
};

// Whether every parameter has a single value, so a fill can hoist them.
inline bool all_scalar() { return true; }
template <class... Rest>
bool all_scalar(const Recycled& first, const Rest&... rest) {
  return first.scalar() && all_scalar(rest...);
}

// A vector of `count` values, value i being draw(p[i]...) over the recycled
// parameters, for draws that need no engine of fill_draws(). When all are
// single values the loop reads them once.
template <class Value, class Draw, class... Params>
SEXP fill_each(int count, Draw&& draw, const Params&... params) {
  if (all_scalar(params...)) {
    return fill_vector<Value>(count, [&](Value* out, int start, int end) {
      for (int i = start; i < end; ++i) out[i] = draw(params[0]...);
    });
  }
  return fill_vector<Value>(count, [&](Value* out, int start, int end) {
    for (int i = start; i < end; ++i) out[i] = draw(params[i]...);
  });
}

// A vector of `count` doubles, value i being map(u, p[i]...) for the i-th
// of the uniforms that fill_uniforms(out, k) writes k at a time.
template <class FillUniforms, class Map, class... Params>
SEXP fill_mapped(int count, FillUniforms fill_uniforms, Map map, const Params&... params) {
  return fill_vector<double>(count, [&](double* values, int start, int end) {
    fill_uniforms(values + start, end - start);
    for (int i = start; i < end; ++i) values[i] = map(values[i], params[i]...);
  });
}

// The draws of a distribution from a Source, the generator's side of a fill:
//  * source.engine() is the engine each draw takes (generic over engines, as
//    the public headers' draw functions are);
//  * source.expect(k) is told before each value that at least k values of
//    the chunk remain, the one being drawn included (an engine that makes
//    outputs ahead uses it, when each value takes one output at least);
//  * source.settle() ends each chunk, before R may take over at the next
//    interrupt check, so that the generator's record is whole then.

namespace fill_detail {
template <class E, class = void> struct MakesAhead : std::false_type {};
template <class E>
struct MakesAhead<E, std::void_t<decltype(std::declval<E&>().expect(std::size_t()))>> : std::true_type {};
template <class E, class = void> struct Lags : std::false_type {};
template <class E> struct Lags<E, std::void_t<decltype(std::declval<E&>().commit())>> : std::true_type {};
}  // namespace fill_detail

// A Source over an engine built on a generator's state: told how many
// values remain when the engine makes outputs ahead (it has expect()), and
// settled when its record lags behind the draws (it has commit()).
template <class StateType, class Engine>
class EngineDraws {
 public:
  using State = StateType;
  explicit EngineDraws(State* state) : engine_(state) {}
  Engine& engine() { return engine_; }
  void expect(int values) {
    if constexpr (fill_detail::MakesAhead<Engine>::value) engine_.expect(static_cast<std::size_t>(values));
  }
  void settle() {
    if constexpr (fill_detail::Lags<Engine>::value) engine_.commit();
  }

 private:
  Engine engine_;
};

// A vector of `count` values from a Source, value i being
// draw(engine, prepare(p[i]...)): prepare() works out what draws with the
// same parameters share (a gamma's constants, say), and for single values it
// runs once.
template <class Value, class Source, class Prepare, class Draw, class... Params>
SEXP fill_prepared(Source& source, int count, Prepare prepare, Draw draw, const Params&... params) {
  auto& e = source.engine();
  if (all_scalar(params...)) {
    const auto prepared = prepare(params[0]...);
    return fill_vector<Value>(count, [&](Value* out, int start, int end) {
      // A copy of its own, which the writes to out cannot alias.
      const auto shared = prepared;
      for (int i = start; i < end; ++i) {
        source.expect(end - i);
        out[i] = static_cast<Value>(draw(e, shared));
      }
      source.settle();
    });
  }
  return fill_vector<Value>(count, [&](Value* out, int start, int end) {
    for (int i = start; i < end; ++i) {
      source.expect(end - i);
      out[i] = static_cast<Value>(draw(e, prepare(params[i]...)));
    }
    source.settle();
  });
}

// A vector of `count` values from a Source, value i being
// draw(engine, p[i]...); single values are read once.
template <class Value, class Source, class Draw, class... Params>
SEXP fill_draws(Source& source, int count, Draw draw, const Params&... params) {
  return fill_prepared<Value>(
      source, count, [](auto... p) { return std::make_tuple(p...); },
      [&draw](auto& e, const auto& p) { return std::apply([&](auto... v) { return draw(e, v...); }, p); },
      params...);
}

#endif
