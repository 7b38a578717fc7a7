// Drawing from vemo's R generator objects in compiled code.
//
// A package with `LinkingTo: vemo` and `Imports: vemo` (and vemo imported in
// its NAMESPACE, so that it is loaded) can take a generator made in R by
// mt19937() or pcg64() and draw from it in C++. The engine works on the
// generator's live record, so draws made here and draws made by the R
// functions form one stream: they interleave exactly as if every draw had
// been made from R.
//
// Each accessor takes the generator object (or its handle, the object's first
// element) and comes in three forms, which differ only in how they report a
// value that is not a live generator of the kind (another kind, a foreign
// object, a generator whose record is gone, one edited by hand), vemo not
// being loaded, or an installed vemo older than these headers:
//
//   Throwing, for C++ and Rcpp: throws vemo::r::error (a std::exception),
//   which unwinds the caller's frames, running destructors; Rcpp turns it
//   into an R error with the same message.
//
//     // [[Rcpp::export]]
//     double first_draw(SEXP g, Rcpp::NumericVector x) {
//       vemo::pcg64_ref rng = vemo::r::pcg64_or_throw(g);
//       return x[0] + rng.random();
//     }
//
//   Null pointer, for plain C++ that uses no exceptions: returns nullptr and
//   fills a vemo::r::refusal with the message and its kind.
//
//     vemo::r::refusal why;
//     vemo::MtState* s = vemo::r::mt_record_or_null(g, &why);
//     if (s == nullptr) { ...clean up...; Rf_error("%s", why.message); }
//
//   Jumping, for plain .Call code that holds no C++ objects with destructors:
//   raises the R error itself, with vemo's condition classes
//   (`vemo_error_argument`, and `vemo_error_finalized` for a finalized
//   generator), as the package's R functions do.
//
//     SEXP my_draws(SEXP g, SEXP n) {
//       vemo::mt19937_ref rng = vemo::r::mt19937_of(g);  // may raise an R error
//       ...allocate and protect the result, then draw with rng.random() etc.
//     }
//
// The messages are vemo's own: they name `g`, the R call that reached the
// C++ code, and what was received, in the same words for both kinds.
//
// Lifetime: the record lives as long as the R object is reachable. An
// argument of a .Call stays reachable for that call; to keep an engine or a
// record pointer longer, keep the object reachable too (R_PreserveObject(),
// say), or the record may be freed under it.
//
// Threads: R's main thread only. Neither the lookup nor the draws may run on
// another thread; an engine of one's own (vemo::mt19937, vemo::pcg64) may.
//
// Include order does not matter: R's headers are included with R_NO_REMAP,
// as Rcpp includes them, so they define no macros such as length() or error().
#ifndef VEMO_R_API_H
#define VEMO_R_API_H

#ifndef R_NO_REMAP
#define R_NO_REMAP
#endif
#include <R.h>
#include <Rinternals.h>
#include <R_ext/Rdynload.h>

#include <cstdio>
#include <cstring>
#include <exception>

#include "mt19937.h"
#include "pcg64.h"

namespace vemo {
namespace r {

// Why a lookup was refused; kind is `none` after a successful one.
struct refusal {
  enum kind_type {
    none = 0,
    argument = 1,    // not a generator of the kind: vemo_error_argument in R
    finalized = 2,   // a generator whose record is gone: vemo_error_finalized
    not_loaded = 3,  // vemo's namespace is not loaded
    too_old = 4      // the installed vemo offers an older interface
  };
  int kind;
  char message[1024];
};

// What the throwing accessors throw.
class error : public std::exception {
 public:
  explicit error(const refusal& why) : why_(why) {}
  const char* what() const noexcept override { return why_.message; }
  const refusal& reason() const noexcept { return why_; }

 private:
  refusal why_;
};

namespace detail {

enum { KIND_MT = 0, KIND_PCG64 = 1 };

typedef int (*VersionFn)();
typedef void* (*LookupFn)(SEXP, int, char*, int, int*);

// vemo's function `name`, cast back to its type through void (*)(), the
// generic function pointer type, so that no compiler warns about the cast.
// R_GetCCallable() raises an R error for a name vemo does not offer, so it
// is only asked for names the checked API version guarantees.
template <class Fn>
inline Fn callable(const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(R_GetCCallable("vemo", name)));
}

inline void refuse(refusal* why, int kind, const char* message) {
  why->kind = kind;
  std::strncpy(why->message, message, sizeof why->message - 1);
  why->message[sizeof why->message - 1] = '\0';
}

inline bool vemo_loaded() {
  return Rf_findVarInFrame(R_NamespaceRegistry, Rf_install("vemo")) != R_UnboundValue;
}

// Whether the loaded vemo offers at least interface version `required`;
// fills `why` if not. The lookup runs until it succeeds once (plain
// pointers rather than initialised statics, which nothing here could leave
// half-done, but which would also cache a failure).
inline bool api_available(int required, refusal* why) {
  static VersionFn version = nullptr;
  if (version == nullptr) {
    if (!vemo_loaded()) {
      refuse(why, refusal::not_loaded,
             "vemo is not loaded: a package that uses vemo's C++ interface must import vemo in "
             "its NAMESPACE (for example `importFrom(vemo, mt19937)`), or load it with "
             "`loadNamespace(\"vemo\")` before calling into it.");
      return false;
    }
    version = callable<VersionFn>("vemo_api_version");
  }
  const int installed = version();
  if (installed < required) {
    char text[sizeof why->message];
    std::snprintf(text, sizeof text,
                  "This code was built against vemo's C++ interface version %d, but the "
                  "installed vemo offers version %d: update vemo.", required, installed);
    refuse(why, refusal::too_old, text);
    return false;
  }
  return true;
}

// The record of `g` for `kind`, or nullptr with `why` filled. Never jumps.
inline void* lookup(SEXP g, int kind, refusal* why) {
  why->kind = refusal::none;
  why->message[0] = '\0';
  if (!api_available(VEMO_API_VERSION, why)) return nullptr;
  static LookupFn fn = nullptr;
  if (fn == nullptr) fn = callable<LookupFn>("vemo_generator_lookup");
  return fn(g, kind, why->message, static_cast<int>(sizeof why->message), &why->kind);
}

// The jumping form's lookup: vemo raises its classed condition itself.
inline void* record_or_raise(SEXP g, int kind) {
  refusal why;
  if (!api_available(VEMO_API_VERSION, &why)) Rf_error("%s", why.message);
  typedef void* (*RecordFn)(SEXP);
  static RecordFn mt = nullptr, pcg = nullptr;
  if (kind == KIND_MT) {
    if (mt == nullptr) mt = callable<RecordFn>("vemo_mt_record");
    return mt(g);
  }
  if (pcg == nullptr) pcg = callable<RecordFn>("vemo_pcg64_record");
  return pcg(g);
}

}  // namespace detail

// VEMO_API_VERSION of the installed vemo package (vemo must be loaded); a
// package built against older headers can compare it with its own.
inline int api_version() {
  refusal why;
  if (!detail::api_available(0, &why)) Rf_error("%s", why.message);
  return detail::callable<detail::VersionFn>("vemo_api_version")();
}

// Whether the installed vemo offers interface version `required` or later;
// the accessors check VEMO_API_VERSION, the version they were built with.
inline bool api_at_least(int required, refusal* why) {
  return detail::api_available(required, why);
}

// Null-pointer forms: never jump, never throw.
inline MtState* mt_record_or_null(SEXP g, refusal* why) {
  return static_cast<MtState*>(detail::lookup(g, detail::KIND_MT, why));
}
inline Pcg64State* pcg64_record_or_null(SEXP g, refusal* why) {
  return static_cast<Pcg64State*>(detail::lookup(g, detail::KIND_PCG64, why));
}

// Throwing forms: throw vemo::r::error.
inline mt19937_ref mt19937_or_throw(SEXP g) {
  refusal why;
  MtState* s = mt_record_or_null(g, &why);
  if (s == nullptr) throw error(why);
  return mt19937_ref(s);
}
inline pcg64_ref pcg64_or_throw(SEXP g) {
  refusal why;
  Pcg64State* s = pcg64_record_or_null(g, &why);
  if (s == nullptr) throw error(why);
  return pcg64_ref(s);
}

// Jumping forms: raise the R error (classed) themselves.
inline MtState* mt_record(SEXP g) {
  return static_cast<MtState*>(detail::record_or_raise(g, detail::KIND_MT));
}
inline Pcg64State* pcg64_record(SEXP g) {
  return static_cast<Pcg64State*>(detail::record_or_raise(g, detail::KIND_PCG64));
}
inline mt19937_ref mt19937_of(SEXP g) { return mt19937_ref(mt_record(g)); }
inline pcg64_ref pcg64_of(SEXP g) { return pcg64_ref(pcg64_record(g)); }

}  // namespace r
}  // namespace vemo

#endif
