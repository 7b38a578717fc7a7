// Drawing from vemo's R generator objects in compiled code.
//
// A package with `LinkingTo: vemo` and `Imports: vemo` (and vemo loaded, for
// example by importing any of its functions in NAMESPACE) can take a
// generator made in R by mt19937() or pcg64() and draw from it in C++:
//
//   SEXP my_draws(SEXP g, SEXP n) {
//     vemo::mt19937_ref rng = vemo::r::mt19937_of(g);  // may raise an R error
//     ...allocate and protect the result, then draw with rng.random() etc.
//   }
//
// The engine works on the generator's live record, so draws made here and
// draws made by the R functions form one stream: they interleave exactly as
// if every draw had been made from R.
//
// Checks: mt19937_of() and pcg64_of() (and the *_record() functions) accept
// the generator object or its handle (the object's first element), and raise
// the R error the package's own routines raise for a value that is not a
// generator of that kind, a foreign external pointer, or a generator whose
// record has been released (one restored by readRDS(), say). An R error
// jumps out of the calling function, so call them before creating any C++
// object whose destructor must run.
//
// Lifetime: the record lives as long as the R object is reachable. An
// argument of a .Call stays reachable for that call; to keep an engine or a
// record pointer longer, keep the object reachable too (R_PreserveObject(),
// say), or the record may be freed under it.
//
// Threads: R's main thread only. Neither the lookup nor the draws may run on
// another thread; an engine of one's own (vemo::mt19937, vemo::pcg64) may.
#ifndef VEMO_R_API_H
#define VEMO_R_API_H

#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include "mt19937.h"
#include "pcg64.h"

namespace vemo {
namespace r {

namespace detail {

typedef void* (*RecordFn)(SEXP);

// vemo's function `name`, cast back to its type through void (*)(), the
// generic function pointer type, so that no compiler warns about the cast.
template <class Fn>
inline Fn callable(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(R_GetCCallable("vemo", name)));
}

// The lookup runs once per function; a plain pointer rather than an
// initialised static, since R_GetCCallable() raises an R error when vemo is
// not loaded, and that jump must not leave a static half-initialised.
inline void* mt_record_via_vemo(SEXP g) {
  static RecordFn fn = nullptr;
  if (fn == nullptr) fn = callable<RecordFn>("vemo_mt_record");
  return fn(g);
}

inline void* pcg64_record_via_vemo(SEXP g) {
  static RecordFn fn = nullptr;
  if (fn == nullptr) fn = callable<RecordFn>("vemo_pcg64_record");
  return fn(g);
}

}  // namespace detail

// VEMO_API_VERSION of the installed vemo package; a package built against
// older headers can compare it with its own VEMO_API_VERSION.
inline int api_version() {
  typedef int (*VersionFn)();
  static VersionFn fn = nullptr;
  if (fn == nullptr) fn = detail::callable<VersionFn>("vemo_api_version");
  return fn();
}

// The record of an MT19937 generator (from mt19937()) or its handle.
inline MtState* mt_record(SEXP g) { return static_cast<MtState*>(detail::mt_record_via_vemo(g)); }

// The record of a PCG64 generator (from pcg64()) or its handle.
inline Pcg64State* pcg64_record(SEXP g) {
  return static_cast<Pcg64State*>(detail::pcg64_record_via_vemo(g));
}

// Engines over those records.
inline mt19937_ref mt19937_of(SEXP g) { return mt19937_ref(mt_record(g)); }
inline pcg64_ref pcg64_of(SEXP g) { return pcg64_ref(pcg64_record(g)); }

}  // namespace r
}  // namespace vemo

#endif
