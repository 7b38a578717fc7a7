// PCG64 sampling with and without replacement and weights, matrices shuffled
// along a margin, bytes, Zipf and the multivariate hypergeometric. The rules
// are the public header's (vemo/sampling.h), the samples' structures and bulk
// paths pcg64/pcg64_sample.h's; here are the checks that keep a direct .Call
// from undefined behaviour or an endless loop, and R's scratch memory.
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <vemo/pcg64.h>
#include <vemo/sampling.h>

#include "host/args.h"
#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/routines.h"
#include "host/weights.h"
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"
#include "pcg64/pcg64_fill.h"
#include "pcg64/pcg64_sample.h"

namespace {

const char* const POPULATION = "`n` must be a whole number from 0 to 2^53.";

// a - 1 >= 1e-6: the least such double is 1 + 4503599628 * 2^-52.
constexpr Domain ZIPF_A = FINITE.from(1.0000010000000001).labelled("1 + 1e-6", nullptr);

template <class T>
T* scratch(uint64_t count) {
  return reinterpret_cast<T*>(R_alloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
}

// Scratch memory from R (freed after the call, or when an interrupt or an
// error ends it) and slices with interrupt checks between them.
struct RHost {
  template <class T>
  T* alloc(uint64_t count) {
    return scratch<T>(count);
  }
  template <class Step>
  void slices(uint64_t count, uint64_t chunk, Step step) {
    in_chunks(count, step, chunk);
  }
};

// A vector of `count` indices plus 1 of a population of n: R's integers up
// to INT_MAX, doubles beyond. write(out) is called once with int* or double*.
template <class Write>
SEXP indices_of(uint64_t n, int count, Write write) {
  if (n <= static_cast<uint64_t>(INT_MAX)) return write_vector<int>(count, write);
  return write_vector<double>(count, write);
}

// ---------------------------------------------------------------------------
// Shuffles along a margin, in a copy of x.

// The elements of a vector or list through a typed view: atomic vectors by
// their data pointer, character vectors and lists by their accessors.
template <class T>
struct Atomic {
  T* data;
  T get(R_xlen_t i) const { return data[i]; }
  void set(R_xlen_t i, T v) { data[i] = v; }
};

struct Strings {
  SEXP x;
  SEXP get(R_xlen_t i) const { return STRING_ELT(x, i); }
  void set(R_xlen_t i, SEXP v) const { SET_STRING_ELT(x, i, v); }
};

struct Elements {
  SEXP x;
  SEXP get(R_xlen_t i) const { return VECTOR_ELT(x, i); }
  void set(R_xlen_t i, SEXP v) const { SET_VECTOR_ELT(x, i, v); }
};

// A view's elements at base + i * stride, i < length, through a buffer
// (those of a character vector or list stay referenced from it meanwhile).
template <class T, class View>
struct Line {
  View view;
  T* buffer;
  R_xlen_t length;
  R_xlen_t stride;
  void gather(R_xlen_t base) {
    for (R_xlen_t i = 0; i < length; ++i) buffer[i] = view.get(base + i * stride);
  }
  void scatter(R_xlen_t base) {
    for (R_xlen_t i = 0; i < length; ++i) view.set(base + i * stride, buffer[i]);
  }
};

// `lines` masked Fisher-Yates passes of `length` elements each, line l
// starting at l * gap and stepping by stride, one after another. A single
// long line is shuffled in slices, with interrupt checks between them.
template <class T, class View>
void shuffle_lines(Pcg64State* state, View view, R_xlen_t lines, R_xlen_t length, R_xlen_t gap,
                   R_xlen_t stride) {
  if (length <= 1) return;
  vemo::pcg64_ref e(state);
  Line<T, View> line{view, scratch<T>(static_cast<uint64_t>(length)), length, stride};
  if (length > VEMO_CHUNK) {
    line.gather(0);
    in_chunks(static_cast<uint64_t>(length), [&](uint64_t from, uint64_t to) {
      const uint64_t top = static_cast<uint64_t>(length) - from, stop = static_cast<uint64_t>(length) - to;
      vemo::shuffle_masked(e, line.buffer, top, stop > 1 ? stop : 1);
    }, pcg64_sample::RANDOM_ACCESS_SLICE);
    line.scatter(0);
    return;
  }
  in_chunks(static_cast<uint64_t>(lines), [&](uint64_t from, uint64_t to) {
    for (uint64_t l = from; l < to; ++l) {
      const R_xlen_t base = static_cast<R_xlen_t>(l) * gap;
      line.gather(base);
      vemo::shuffle_masked(e, line.buffer, static_cast<uint64_t>(length));
      line.scatter(base);
    }
  }, static_cast<uint64_t>(VEMO_CHUNK / length));
}

template <class T, class View>
void shuffle_margin(Pcg64State* state, View view, R_xlen_t rows, R_xlen_t cols, int margin) {
  if (margin == 1) {
    shuffle_lines<T>(state, view, rows, cols, 1, rows);
  } else if (margin == 2) {
    shuffle_lines<T>(state, view, cols, rows, rows, 1);
  } else {
    shuffle_lines<T>(state, view, 1, rows * cols, 0, 1);
  }
}

// ---------------------------------------------------------------------------
// Multivariate hypergeometric.

enum MvMethod { MV_MARGINALS = 1, MV_COUNT = 2 };

// colors: whole numbers from 0, summing to at most `most`; returns the sum.
int64_t check_colors(SEXP colors, double most) {
  const char* message = "`colors` must hold whole numbers from 0 with a sum the method allows.";
  if (TYPEOF(colors) != REALSXP || Rf_xlength(colors) > INT_MAX) Rf_error("%s", message);
  const double* c = REAL(colors);
  double total = 0.0;  // exact while it stays within `most` < 2^53
  for (R_xlen_t j = 0; j < Rf_xlength(colors); ++j) {
    if (!(c[j] >= 0 && c[j] <= most && c[j] == std::trunc(c[j]))) Rf_error("%s", message);
    total += c[j];
    if (total > most) Rf_error("%s", message);
  }
  return static_cast<int64_t>(total);
}

}  // namespace

SEXP ffi_pcg64_sample_replace(SEXP g, SEXP n, SEXP size) {
  Pcg64State* state = generator_pcg64(g);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int count = generator_count(size, "size");
  if (population == 0 && count > 0) Rf_error("`n` must be at least 1 to draw from.");
  return indices_of(population, count, [&](auto* out) {
    in_chunks(count, [&](int start, int end) {
      pcg64_sample::replace_fill(state, population, out + start, static_cast<uint64_t>(end - start));
    });
  });
}

SEXP ffi_pcg64_sample_int(SEXP g, SEXP n, SEXP size, SEXP shuffle) {
  Pcg64State* state = generator_pcg64(g);
  const uint64_t population = static_cast<uint64_t>(arg_whole(n, 0, VEMO_TWO_53, POPULATION));
  const int k = generator_count(size, "size");
  if (static_cast<uint64_t>(k) > population) Rf_error("`size` must not exceed `n` without replacement.");
  if (TYPEOF(shuffle) != LGLSXP || XLENGTH(shuffle) != 1 || LOGICAL(shuffle)[0] == NA_LOGICAL) {
    Rf_error("`shuffle` must be TRUE or FALSE.");
  }
  const bool shuffled = LOGICAL(shuffle)[0] != 0;
  RHost host;
  return indices_of(population, k, [&](auto* out) {
    pcg64_sample::without(state, population, static_cast<uint64_t>(k), shuffled, out, host);
  });
}

// With replacement, each index by the guide to the weights' quotients; without, by rounds.
SEXP ffi_pcg64_sample_weighted(SEXP g, SEXP prob, SEXP size, SEXP replace) {
  Pcg64State* state = generator_pcg64(g);
  const Weights weights = check_weights(prob);
  const int k = generator_count(size, "size");
  if (TYPEOF(replace) != LGLSXP || XLENGTH(replace) != 1 || LOGICAL(replace)[0] == NA_LOGICAL) {
    Rf_error("`replace` must be TRUE or FALSE.");
  }
  const bool with = LOGICAL(replace)[0] != 0;
  if (!with && k > weights.positive) Rf_error("`size` must not exceed the number of positive weights.");
  const int64_t n = weights.length;
  const double* p = REAL(prob);
  RHost host;
  if (with) {
    const vemo::WeightedIndex w = pcg64_sample::weighted_guide(p, n, static_cast<uint64_t>(k), host);
    return fill_vector<int>(k, [&](int* out, int start, int end) {
      pcg64_sample::weighted_fill(state, w, out + start, static_cast<uint64_t>(end - start));
    });
  }
  double* w = scratch<double>(static_cast<uint64_t>(n));
  std::memcpy(w, p, static_cast<size_t>(n) * sizeof(double));
  vemo::WeightedRounds rounds{w, n, scratch<double>(static_cast<uint64_t>(n)), scratch<double>(static_cast<uint64_t>(k)), k, 0, 0, 0, 0.0};
  vemo::pcg64_ref e(state);
  return write_vector<int>(k, [&](int* out) {
    // Every step of a round in slices: a round over many weights is long.
    while (rounds.found < k) {
      in_chunks(static_cast<int64_t>(k) - rounds.found, [&](int64_t from, int64_t to) {
        vemo::weighted_round_draws(e, rounds, from, to);
      });
      const int64_t stale = rounds.changed;
      in_chunks(n - stale, [&](int64_t from, int64_t to) { vemo::weighted_round_sums(rounds, stale + from, stale + to); });
      in_chunks(rounds.size, [&](int64_t from, int64_t to) { vemo::weighted_round_indices(rounds, out, from, to); },
                int64_t{1} << 12);
    }
    pcg64_sample::plus_one(out, static_cast<uint64_t>(k), host);
  });
}

// A copy of x with its elements shuffled: margin 1 each row, 2 each column
// (x a matrix), 0 all of them as one sequence.
SEXP ffi_pcg64_permuted(SEXP g, SEXP x, SEXP margin) {
  Pcg64State* state = generator_pcg64(g);
  const int by = Rf_asInteger(margin);
  if (by != 0 && by != 1 && by != 2) Rf_error("`margin` must be 0, 1 or 2.");
  const int type = TYPEOF(x);
  const bool vector = type == LGLSXP || type == INTSXP || type == REALSXP || type == CPLXSXP ||
                      type == RAWSXP || type == STRSXP || type == VECSXP;
  if (!vector || XLENGTH(x) > INT_MAX) Rf_error("`x` must be a vector, list or matrix of at most 2147483647 elements.");
  R_xlen_t rows = XLENGTH(x), cols = 1;
  if (by != 0) {
    SEXP dim = Rf_getAttrib(x, R_DimSymbol);
    if (TYPEOF(dim) != INTSXP || XLENGTH(dim) != 2) Rf_error("`x` must be a matrix to shuffle along a margin.");
    rows = INTEGER(dim)[0];
    cols = INTEGER(dim)[1];
  }
  SEXP out = PROTECT(Rf_duplicate(x));
  switch (type) {
    case LGLSXP: shuffle_margin<int>(state, Atomic<int>{LOGICAL(out)}, rows, cols, by); break;
    case INTSXP: shuffle_margin<int>(state, Atomic<int>{INTEGER(out)}, rows, cols, by); break;
    case REALSXP: shuffle_margin<double>(state, Atomic<double>{REAL(out)}, rows, cols, by); break;
    case CPLXSXP: shuffle_margin<Rcomplex>(state, Atomic<Rcomplex>{COMPLEX(out)}, rows, cols, by); break;
    case RAWSXP: shuffle_margin<Rbyte>(state, Atomic<Rbyte>{RAW(out)}, rows, cols, by); break;
    case STRSXP: shuffle_margin<SEXP>(state, Strings{out}, rows, cols, by); break;
    default: shuffle_margin<SEXP>(state, Elements{out}, rows, cols, by); break;
  }
  UNPROTECT(1);
  return out;
}

// Chunks of whole half-words: four bytes each.
SEXP ffi_pcg64_bytes(SEXP g, SEXP n) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  vemo::pcg64_ref e(state);
  if (count == 0) {
    SEXP none = Rf_allocVector(RAWSXP, 0);
    e.next32();  // n = 0 takes one half-word too
    return none;
  }
  return fill_vector<Rbyte>(count, [&](Rbyte* out, int start, int end) {
    vemo::random_bytes(e, out + start, static_cast<size_t>(end - start));
  });
}

// Closer to 1, a value takes some 0.027 / (a - 1) tries: chunks of values
// are made smaller by the most tries any a takes, so that an interrupt is
// answered within a chunk's worth of tries.
SEXP ffi_pcg64_zipf(SEXP g, SEXP n, SEXP a) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const Recycled as = read_param({a, "a", ZIPF_A}, count);
  double least = HUGE_VAL;
  for (R_xlen_t i = 0; i < as.length(); ++i) least = as[i] < least ? as[i] : least;
  const double tries = 1.0 + 0.027 / (least - 1.0);
  const int chunk = tries >= VEMO_CHUNK ? 1 : static_cast<int>(VEMO_CHUNK / tries);
  Pcg64Draws source(state);  // two outputs a try
  auto& e = source.engine();
  return counts_result(fill_vector<double>(count, [&](double* out, int start, int end) {
    for (int i = start; i < end; ++i) {
      source.expect(end - i);
      out[i] = vemo::dist_zipf(e, as[i]);
    }
    source.settle();
  }, chunk));
}

// An n x d integer matrix, row i the i-th draw.
SEXP ffi_pcg64_mvhypergeometric(SEXP g, SEXP n, SEXP colors, SEXP size, SEXP method) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const int how = Rf_asInteger(method);
  if (how != MV_MARGINALS && how != MV_COUNT) Rf_error("`method` must be 1 (marginals) or 2 (count).");
  const int64_t total = check_colors(colors, how == MV_MARGINALS ? 999999999.0 : 2147483647.0);
  const double items = Rf_asReal(size);
  if (!(items >= 0 && items <= static_cast<double>(total) && items == std::trunc(items))) {
    Rf_error("`size` must be a whole number from 0 to the sum of `colors`.");
  }
  const R_xlen_t d = Rf_xlength(colors);
  if (static_cast<double>(d) * count > INT_MAX) Rf_error("`n` times the length of `colors` must be at most 2147483647.");
  const int64_t drawn = static_cast<int64_t>(items);
  int64_t* c = scratch<int64_t>(static_cast<uint64_t>(d));
  for (R_xlen_t j = 0; j < d; ++j) c[j] = static_cast<int64_t>(REAL(colors)[j]);
  int64_t* tally = scratch<int64_t>(static_cast<uint64_t>(d));
  int32_t* urn = nullptr;
  const bool draws = count > 0 && total > 0 && drawn > 0;
  if (how == MV_COUNT && draws) {
    urn = scratch<int32_t>(static_cast<uint64_t>(total));
    vemo::mvhypergeometric_urn(c, d, urn);
  }
  vemo::pcg64_ref e(state);
  SEXP out = PROTECT(Rf_allocMatrix(INTSXP, count, static_cast<int>(d)));
  int* values = INTEGER(out);
  in_chunks(count, [&](int start, int end) {
    for (int i = start; i < end; ++i) {
      if (how == MV_MARGINALS) {
        vemo::dist_mvhypergeometric_marginals(e, c, d, total, drawn, tally);
      } else {
        vemo::dist_mvhypergeometric_count(e, urn, c, d, total, drawn, tally);
      }
      for (R_xlen_t j = 0; j < d; ++j) values[i + static_cast<R_xlen_t>(count) * j] = static_cast<int>(tally[j]);
    }
  }, how == MV_COUNT ? 64 : VEMO_CHUNK / 16);
  UNPROTECT(1);
  return out;
}
