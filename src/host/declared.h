// A routine as its declaration: the generator's state, the count and the
// parameters as the routine declares them, read and checked in that order,
// then what relates them, then the fill:
//
//   return declare(generator_mt(g), n, Param{mean, "mean", WALD}, Param{scale, "scale", WALD})
//       .where([](double m, double s) { return m / s <= 1e5; }, "`mean` / `scale` must be at most 1e5.")
//       .draws<MtNpDraws>([](auto& e, double m, double s) { return vemo::np_wald(e, m, s); });
//
// Everything a Declared holds is trivially destructible, so its checks may
// raise an R error at any step.
#ifndef VEMO_HOST_DECLARED_H
#define VEMO_HOST_DECLARED_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <vemo/discrete.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/params.h"
#include "host/r.h"

template <class State, std::size_t N>
class Declared {
 public:
  Declared(State* state, int count, const std::array<Recycled, N>& params)
      : state_(state), count_(count), params_(params) {}

  // Raises `message` unless test(p[i]...) holds at every draw (each distinct
  // combination of the parameters tested once).
  template <class Test>
  const Declared& where(Test test, const char* message) const {
    if (!apply([&](const auto&... p) { return every_draw(count_, test, p...); })) Rf_error("%s", message);
    return *this;
  }

  // body(state, count, p...): for routines that choose a fill themselves.
  template <class Body>
  SEXP then(Body body) const {
    return apply([&](const auto&... p) { return body(state_, count_, p...); });
  }

  // Value i is draw(engine, p[i]...), the engine a Source's.
  template <class Source, class Value = double, class Draw>
  SEXP draws(Draw draw) const {
    Source source(state_);
    return apply([&](const auto&... p) { return fill_draws<Value>(source, count_, draw, p...); });
  }

  // Value i is draw(engine, prepare(p[i]...)); prepare() runs once for
  // single values.
  template <class Source, class Value = double, class Prepare, class Draw>
  SEXP prepared(Prepare prepare, Draw draw) const {
    Source source(state_);
    return apply([&](const auto&... p) { return fill_prepared<Value>(source, count_, prepare, draw, p...); });
  }

 private:
  template <class F>
  auto apply(F&& f) const {
    return apply(std::forward<F>(f), std::make_index_sequence<N>());
  }
  template <class F, std::size_t... I>
  auto apply(F&& f, std::index_sequence<I...>) const {
    return f(params_[I]...);
  }

  State* state_;
  int count_;
  std::array<Recycled, N> params_;
};

// The parameters of `count` draws, read and checked in the order given (a
// braced list is evaluated in order: the first bad one is named).
template <class State, class... Params>
Declared<State, sizeof...(Params)> declare_for(State* state, int count, const Params&... params) {
  static_assert(std::is_trivially_destructible<Declared<State, sizeof...(Params)>>::value,
                "a routine's declaration must be safe to leave by an R error");
  return Declared<State, sizeof...(Params)>(state, count, {{read_param(params, count)...}});
}

// The same for a routine's count `n`.
template <class State, class... Params>
Declared<State, sizeof...(Params)> declare(State* state, SEXP n, const Params&... params) {
  return declare_for(state, generator_count(n, "n"), params...);
}

// Binomial counts by draw(engine, size, prob, setups), where setups keeps
// the set-ups of the last parameters (vemo::BinomialSetups).
template <class Source, class Draw>
SEXP binomial_draws(typename Source::State* state, SEXP n, SEXP size, SEXP prob, Draw draw) {
  vemo::BinomialSetups setups;
  return declare(state, n, Param{size, "size", BINOMIAL_SIZE}, Param{prob, "prob", PROBABILITY})
      .template draws<Source, int>([&setups, &draw](auto& e, double s, double p) {
        return draw(e, static_cast<int64_t>(s), p, setups);
      });
}

#endif
