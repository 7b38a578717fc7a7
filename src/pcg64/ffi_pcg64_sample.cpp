// PCG64 sampling with and without replacement and weights, matrices shuffled
// along a margin, bytes, Zipf and the multivariate hypergeometric. The rules
// are the public header's (vemo/sampling.h); here are the checks that keep a
// direct .Call from undefined behaviour or an endless loop, the scratch
// memory, and the bulk paths of the hot draws.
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
#include "pcg64/pcg64_core.h"
#include "pcg64/pcg64_draws.h"

namespace {

const char* const POPULATION = "`n` must be a whole number from 0 to 2^53.";

// Steps that reach into a table at random are a likely cache miss each once
// it outgrows the cache: fewer of them go between two interrupt checks.
constexpr int RANDOM_ACCESS_CHUNK = VEMO_CHUNK / 4;

template <class T>
T* scratch(uint64_t count) {
  return reinterpret_cast<T*>(R_alloc(static_cast<size_t>(count > 0 ? count : 1), sizeof(T)));
}

// A vector of `count` indices plus 1 of a population of n: R's integers up
// to INT_MAX, doubles beyond. write(out) is called once with int* or double*.
template <class Write>
SEXP indices_of(uint64_t n, int count, Write write) {
  if (n <= static_cast<uint64_t>(INT_MAX)) return write_vector<int>(count, write);
  return write_vector<double>(count, write);
}

template <class T>
void plus_one(T* out, uint64_t count) {
  in_chunks(count, [=](uint64_t from, uint64_t to) {
    for (uint64_t i = from; i < to; ++i) out[i] = out[i] + 1;
  });
}

// ---------------------------------------------------------------------------
// With replacement, equal weights: L(n - 1) per index, by the integers' bulk
// Lemire fill while the draws are half-words.

template <class T>
void replace_fill(Pcg64State* state, uint64_t n, T* out, int count) {
  if (n == 1) {
    for (int i = 0; i < count; ++i) out[i] = 1;  // L(0) draws nothing
  } else if (n < 0xFFFFFFFFu + uint64_t{1}) {
    Pcg64Lemire lemire{0, static_cast<uint32_t>(n), 0, 0};
    int32_t offsets[1024];
    for (int done = 0; done < count;) {
      const int run = count - done < 1024 ? count - done : 1024;
      pcg64_fill_lemire(state, offsets, static_cast<std::size_t>(run), &lemire);
      for (int i = 0; i < run; ++i) out[done + i] = static_cast<T>(static_cast<uint32_t>(offsets[i]) + uint64_t{1});
      done += run;
    }
  } else {
    vemo::pcg64_ref e(state);
    for (int i = 0; i < count; ++i) out[i] = static_cast<T>(vemo::bounded_lemire(e, n - 1) + 1);
  }
}

// ---------------------------------------------------------------------------
// Without replacement.

// Floyd's set for a population small next to the sample: one bit an index.
class BitSet {
 public:
  BitSet(uint64_t* words, uint64_t n) : words_(words) { std::memset(words, 0, words_for(n) * 8); }
  static uint64_t words_for(uint64_t n) { return (n + 63) / 64; }
  bool insert(uint64_t v) {
    const uint64_t bit = uint64_t{1} << (v & 63);
    if (words_[v >> 6] & bit) return false;
    words_[v >> 6] |= bit;
    return true;
  }

 private:
  uint64_t* words_;
};

template <class Set, class T>
void floyd_fill(vemo::pcg64_ref& e, uint64_t n, int k, Set& seen, bool shuffle, T* out) {
  // Steps start..end of the k are the method's steps for the first
  // n - k + end indices.
  in_chunks(k, [&](int start, int end) {
    vemo::sample_floyd(e, n - k + end, static_cast<uint64_t>(end - start), seen, out + start);
  }, RANDOM_ACCESS_CHUNK);
  if (!shuffle) return;
  in_chunks(k, [&](int start, int end) {
    vemo::shuffle_lemire(e, out, static_cast<uint64_t>(k - start), static_cast<uint64_t>(k - end > 1 ? k - end : 1));
  }, RANDOM_ACCESS_CHUNK);
}

template <class T>
void floyd(Pcg64State* state, uint64_t n, int k, bool shuffle, T* out) {
  vemo::pcg64_ref e(state);
  const uint64_t capacity = vemo::IndexSet::capacity_for(static_cast<uint64_t>(k));
  if (BitSet::words_for(n) <= capacity) {
    BitSet seen(scratch<uint64_t>(BitSet::words_for(n)), n);
    floyd_fill(e, n, k, seen, shuffle, out);
  } else {
    uint64_t* slots = scratch<uint64_t>(capacity);
    in_chunks(capacity, [=](uint64_t from, uint64_t to) { std::memset(slots + from, 0, (to - from) * 8); });
    vemo::IndexSet seen(slots, capacity);
    floyd_fill(e, n, k, seen, shuffle, out);
  }
}

template <class Items, class T>
void tail_fill(vemo::pcg64_ref& e, uint64_t n, int k, Items& items, T* out) {
  in_chunks(k, [&](int start, int end) {
    vemo::sample_tail_shuffle(e, n, static_cast<uint64_t>(k), items, out, static_cast<uint64_t>(start),
                              static_cast<uint64_t>(end));
  }, RANDOM_ACCESS_CHUNK);
}

// The rest of the sequence as an array while that takes no more room than a
// table of the entries that move (or at most 64 MB), else as that table.
template <class T>
void tail_shuffle(Pcg64State* state, uint64_t n, int k, T* out) {
  vemo::pcg64_ref e(state);
  if (n == static_cast<uint64_t>(k)) {
    // The whole pass, in the result itself.
    in_chunks(n, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) out[i] = static_cast<T>(i);
    });
    in_chunks(k, [&](int start, int end) {
      vemo::shuffle_lemire(e, out, static_cast<uint64_t>(k - start), static_cast<uint64_t>(k - end > 1 ? k - end : 1));
    }, RANDOM_ACCESS_CHUNK);
    return;
  }
  if (n <= (uint64_t{1} << 24) || (n <= 8 * static_cast<uint64_t>(k) && n <= UINT32_MAX)) {
    uint32_t* a = scratch<uint32_t>(n);
    in_chunks(n, [=](uint64_t from, uint64_t to) {
      for (uint64_t i = from; i < to; ++i) a[i] = static_cast<uint32_t>(i);
    });
    vemo::DenseItems<uint32_t> items(a);
    tail_fill(e, n, k, items, out);
  } else {
    const uint64_t capacity = vemo::SparseItems::capacity_for(static_cast<uint64_t>(k));
    uint64_t* keys = scratch<uint64_t>(capacity);
    in_chunks(capacity, [=](uint64_t from, uint64_t to) { std::memset(keys + from, 0, (to - from) * 8); });
    vemo::SparseItems items(keys, scratch<uint64_t>(capacity), capacity);
    tail_fill(e, n, k, items, out);
  }
}

template <class T>
void sample_without(Pcg64State* state, uint64_t n, int k, bool shuffle, T* out) {
  if (k == 0) return;
  if (vemo::sample_by_tail_shuffle(n, static_cast<uint64_t>(k), shuffle)) {
    tail_shuffle(state, n, k, out);
  } else {
    floyd(state, n, k, shuffle, out);
  }
  plus_one(out, static_cast<uint64_t>(k));
}

// ---------------------------------------------------------------------------
// Weights.

// Finite, not negative, with a positive sum; returns how many are positive.
R_xlen_t check_weights(SEXP prob) {
  // Refused by its length before any element is read: a long compact
  // sequence would otherwise be expanded in full.
  if (TYPEOF(prob) != REALSXP || Rf_xlength(prob) == 0 || Rf_xlength(prob) > INT_MAX) {
    Rf_error("`prob` must be a double vector of 1 to 2147483647 weights.");
  }
  const R_xlen_t n = Rf_xlength(prob);
  const double* p = REAL(prob);
  R_xlen_t positive = 0;
  double sum = 0.0;
  for (R_xlen_t i = 0; i < n; ++i) {
    if (!(std::isfinite(p[i]) && p[i] >= 0)) Rf_error("`prob` must hold finite weights that are not negative.");
    positive += p[i] > 0;
    sum += p[i];
  }
  if (!(positive > 0 && std::isfinite(sum))) Rf_error("`prob` must have a positive, finite sum.");
  return positive;
}

// Buckets enough for the draws to find their index in a step or two, no
// more than the weights need, and at most 2^20.
int guide_bits(R_xlen_t n, int count) {
  const double reach = static_cast<double>(n < count ? n : count);
  int bits = 0;
  while (bits < 20 && std::ldexp(1.0, bits) < reach) ++bits;
  return bits;
}

template <class T>
void weighted_replace(Pcg64State* state, const vemo::WeightedIndex& w, T* out, int count) {
  in_chunks(count, [&](int start, int end) {
    double u[512];
    for (int done = start; done < end;) {
      const int run = end - done < 512 ? end - done : 512;
      pcg64_fill_doubles(state, u, static_cast<std::size_t>(run));
      for (int i = 0; i < run; ++i) out[done + i] = static_cast<T>(vemo::weighted_index(w, u[i]) + 1);
      done += run;
    }
  });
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
    }, RANDOM_ACCESS_CHUNK);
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
    in_chunks(count, [&](int start, int end) { replace_fill(state, population, out + start, end - start); });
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
  return indices_of(population, k, [&](auto* out) { sample_without(state, population, k, shuffled, out); });
}

// With replacement, each index by the guide to the weights' quotients; without, by rounds.
SEXP ffi_pcg64_sample_weighted(SEXP g, SEXP prob, SEXP size, SEXP replace) {
  Pcg64State* state = generator_pcg64(g);
  const R_xlen_t positive = check_weights(prob);
  const int k = generator_count(size, "size");
  if (TYPEOF(replace) != LGLSXP || XLENGTH(replace) != 1 || LOGICAL(replace)[0] == NA_LOGICAL) {
    Rf_error("`replace` must be TRUE or FALSE.");
  }
  const bool with = LOGICAL(replace)[0] != 0;
  if (!with && k > positive) Rf_error("`size` must not exceed the number of positive weights.");
  const int64_t n = Rf_xlength(prob);
  const double* p = REAL(prob);
  if (with) {
    double* q = scratch<double>(static_cast<uint64_t>(n));
    vemo::weighted_cumulative(p, n, q);
    const int bits = guide_bits(n, k);
    int64_t* first = scratch<int64_t>((uint64_t{1} << bits) + 1);
    const vemo::WeightedIndex w = vemo::weighted_index_guide(q, n, bits, first);
    return write_vector<int>(k, [&](int* out) { weighted_replace(state, w, out, k); });
  }
  double* w = scratch<double>(static_cast<uint64_t>(n));
  std::memcpy(w, p, static_cast<size_t>(n) * sizeof(double));
  vemo::WeightedRounds rounds{w, n, scratch<double>(static_cast<uint64_t>(n)), scratch<double>(static_cast<uint64_t>(k)), k, 0, 0};
  vemo::pcg64_ref e(state);
  return write_vector<int>(k, [&](int* out) {
    while (rounds.found < k) {
      R_CheckUserInterrupt();
      vemo::weighted_round(e, rounds, out);
    }
    plus_one(out, static_cast<uint64_t>(k));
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

SEXP ffi_pcg64_zipf(SEXP g, SEXP n, SEXP a) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  // Closer to 1, a value takes some 0.027 / (a - 1) tries.
  const Recycled as = param_check(a, count, "`a` must hold finite numbers with a - 1 of at least 1e-6.",
                                  [](double v) { return std::isfinite(v) && v - 1.0 >= 1e-6; });
  vemo::pcg64_ref e(state);
  return counts_result(fill_each<double>(count, [&e](double v) { return vemo::dist_zipf(e, v); }, as));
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
