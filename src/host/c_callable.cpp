// The record behind an R generator object, for compiled code in other
// packages, through the inline wrappers of inst/include/vemo/r_api.h. A
// refusal is described by the condition vemo's R checks build (classed,
// naming `g`, the user's call and what was received), either raised or, for
// callers that must not be jumped through, handed back as its message.
#include "host/c_callable.h"

#include <R_ext/Rdynload.h>

#include <cstring>

#include <vemo/common.h>

#include "host/status.h"

namespace {

const char* class_of(int kind) { return kind == HANDLE_MT ? "vemo_mt19937" : "vemo_pcg64"; }

// The refusal's condition, from vemo's R function generator_refusal(), or
// R_NilValue if that failed (memory, say). Never jumps. Unprotected.
SEXP refusal_condition(SEXP g, int kind, GeneratorStatus status) {
  SEXP name = PROTECT(Rf_mkString("vemo"));
  SEXP ns = PROTECT(R_FindNamespace(name));
  SEXP cls = PROTECT(Rf_mkString(class_of(kind)));
  SEXP finalized = PROTECT(Rf_ScalarLogical(status == GENERATOR_FINALIZED));
  SEXP call = PROTECT(Rf_lang4(Rf_install("generator_refusal"), g, cls, finalized));
  int failed = 0;
  SEXP condition = R_tryEvalSilent(call, ns, &failed);
  UNPROTECT(5);
  return failed ? R_NilValue : condition;
}

// Raises the refusal with its classes; an R error jumps from here.
[[noreturn]] void raise_refusal(SEXP g, int kind, GeneratorStatus status) {
  SEXP condition = PROTECT(refusal_condition(g, kind, status));
  if (condition != R_NilValue) {
    SEXP call = PROTECT(Rf_lang2(Rf_install("stop"), condition));
    Rf_eval(call, R_BaseEnv);
  }
  Rf_error("`g` must be a live %s generator.", kind == HANDLE_MT ? "MT19937" : "PCG64");
}

void* record(SEXP g, int kind) {
  void* out = nullptr;
  const GeneratorStatus status = generator_status_as(g, static_cast<HandleKind>(kind), &out);
  if (status != GENERATOR_LIVE) raise_refusal(g, kind, status);
  return out;
}

void* mt_record(SEXP g) { return record(g, HANDLE_MT); }

void* pcg64_record(SEXP g) { return record(g, HANDLE_PCG64); }

// The record, or nullptr with the refusal's message in message[0..size) and
// its kind (1: an argument error, 2: a finalized generator) in *refused.
// Returns without a jump whatever happens.
void* lookup(SEXP g, int kind, char* message, int size, int* refused) {
  void* out = nullptr;
  if (kind != HANDLE_MT && kind != HANDLE_PCG64) kind = HANDLE_MT;
  const GeneratorStatus status = generator_status_as(g, static_cast<HandleKind>(kind), &out);
  *refused = status == GENERATOR_LIVE ? 0 : status == GENERATOR_FINALIZED ? 2 : 1;
  if (status == GENERATOR_LIVE || size <= 0) return out;
  const char* text = "`g` was refused.";
  SEXP condition = PROTECT(refusal_condition(g, kind, status));
  if (TYPEOF(condition) == VECSXP && XLENGTH(condition) > 0 &&
      TYPEOF(VECTOR_ELT(condition, 0)) == STRSXP && XLENGTH(VECTOR_ELT(condition, 0)) == 1) {
    text = Rf_translateCharUTF8(STRING_ELT(VECTOR_ELT(condition, 0), 0));
  }
  std::strncpy(message, text, static_cast<size_t>(size) - 1);
  message[size - 1] = '\0';
  UNPROTECT(1);
  return nullptr;
}

int api_version() { return VEMO_API_VERSION; }

// Through void (*)(), the generic function pointer type, so that no compiler
// warns about the cast between function types; callers cast back.
template <class Fn>
void register_one(const char* name, Fn* fn) {
  R_RegisterCCallable("vemo", name, reinterpret_cast<DL_FUNC>(reinterpret_cast<void (*)()>(fn)));
}

}  // namespace

void c_callables_register() {
  register_one("vemo_mt_record", &mt_record);
  register_one("vemo_pcg64_record", &pcg64_record);
  register_one("vemo_api_version", &api_version);
  register_one("vemo_generator_lookup", &lookup);
}
