// The one path by which routines fill a vector of draws: it allocates the
// result, fills it a chunk at a time with an interrupt check between chunks,
// and recycles per-draw parameters as base R recycles them. A routine
// resolves its generator, checks its arguments, then hands a fill to it.
#ifndef VEMO_HOST_FILL_H
#define VEMO_HOST_FILL_H

#include <cstddef>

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

// A new vector of `count` Values filled by fill(values, start, end), which
// writes values[start..end) and may draw as it likes; called for consecutive
// chunks in order, so a stream is the same whatever the chunk size. `chunk`
// is smaller for fills whose steps are far dearer than a sequential write.
template <class Value, class Fill>
SEXP fill_vector(int count, Fill&& fill, int chunk = VEMO_CHUNK) {
  SEXP out = PROTECT(Rf_allocVector(VectorType<Value>::type, count));
  Value* values = VectorType<Value>::data(out);
  for (int start = 0; start < count; start = vemo_chunk_end(start, count, chunk)) {
    R_CheckUserInterrupt();
    fill(values, start, vemo_chunk_end(start, count, chunk));
  }
  UNPROTECT(1);
  return out;
}

// A parameter vector read along the draws: draw i takes element i mod length,
// as base R's r* functions do. The length is at least 1 (checked by caller).
class Recycled {
 public:
  explicit Recycled(SEXP x) : values_(REAL(x)), length_(XLENGTH(x)) {}
  // The first `length` elements of a vector, read from `values`.
  Recycled(const double* values, R_xlen_t length) : values_(values), length_(length) {}
  bool scalar() const { return length_ == 1; }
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

// A vector of `count` draws, draw i being draw(p[i]...) over the recycled
// parameters. When all are single values the loop reads them once.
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

#endif
