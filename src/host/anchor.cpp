#include "host/anchor.h"

#include <R_ext/Altrep.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/handles.h"
#include "host/seed_material.h"
#include "mt/mt_core.h"
#include "pcg64/pcg64_core.h"

// The record travels as bytes in a fixed order, so a file written on one
// machine reads the same on any other: "vemo", the format version, the kind,
// then the record's fields, every integer big-endian. A double (the cached
// normal) travels as the 64 bits of its IEEE representation.
//
//   MT19937: 624 words, index, has_cached_normal (u32 each), cached_normal (u64)
//   PCG64:   state_hi, state_lo, inc_hi, inc_lo (u64 each), has_spare32, spare32 (u32 each)
//
// Since version 2 a checksum follows (host/checksum.h): 8 bytes over the
// record's bytes before it and, for PCG64, the seed material's canonical
// bytes (host/seed_material.h). The material itself travels on the handle,
// which R writes with its protected value, so it is not written twice; the
// checksum is what ties the two together. A changed byte anywhere in either
// makes the record "damaged" rather than another valid state. Version 1
// records, without a checksum, still load.
//
// Any change of layout takes a new version; a reader refuses versions it does
// not know, rather than guessing.

namespace {

R_altrep_class_t anchor_class;
int dummy_element;  // what an anchor's empty data pointer points to

constexpr uint32_t FORMAT_VERSION = 2;
constexpr uint32_t FIRST_CHECKSUM_VERSION = 2;
// Versions past this are not ones vemo could plausibly write: a bad header.
constexpr uint32_t LAST_PLAUSIBLE_VERSION = 255;
constexpr size_t CHECKSUM_SIZE = 8;
constexpr uint32_t KIND_MT = 1;
constexpr uint32_t KIND_PCG64 = 2;
constexpr size_t HEADER_SIZE = 12;
// Sizes without the checksum.
constexpr size_t MT_PAYLOAD_SIZE = HEADER_SIZE + 4 * MT_N + 4 + 4 + 8;
constexpr size_t PCG64_PAYLOAD_SIZE = HEADER_SIZE + 4 * 8 + 4 + 4;
const uint8_t MAGIC[4] = {'v', 'e', 'm', 'o'};

struct Writer {
  uint8_t* at;
  void u32(uint32_t x) {
    for (int shift = 24; shift >= 0; shift -= 8) *at++ = static_cast<uint8_t>(x >> shift);
  }
  void u64(uint64_t x) {
    u32(static_cast<uint32_t>(x >> 32));
    u32(static_cast<uint32_t>(x));
  }
};

struct Reader {
  const uint8_t* at;
  uint32_t u32() {
    uint32_t x = 0;
    for (int i = 0; i < 4; ++i) x = (x << 8) | *at++;
    return x;
  }
  uint64_t u64() {
    uint64_t hi = u32();
    return (hi << 32) | u32();
  }
};

SEXP encode_mt(const MtState* s) {
  SEXP out = PROTECT(Rf_allocVector(RAWSXP, MT_PAYLOAD_SIZE + CHECKSUM_SIZE));
  Writer w{RAW(out) + HEADER_SIZE};
  for (int i = 0; i < MT_N; ++i) w.u32(s->words[i]);
  // Any position past the block regenerates it first, so they all travel as 624.
  w.u32(s->index > MT_N ? static_cast<uint32_t>(MT_N) : static_cast<uint32_t>(s->index));
  w.u32(s->has_cached_normal);
  uint64_t bits;
  std::memcpy(&bits, &s->cached_normal, sizeof bits);
  w.u64(bits);
  UNPROTECT(1);
  return out;
}

SEXP encode_pcg64(const Pcg64State* s) {
  SEXP out = PROTECT(Rf_allocVector(RAWSXP, PCG64_PAYLOAD_SIZE + CHECKSUM_SIZE));
  Writer w{RAW(out) + HEADER_SIZE};
  w.u64(s->state_hi);
  w.u64(s->state_lo);
  w.u64(s->inc_hi);
  w.u64(s->inc_lo);
  w.u32(s->has_spare32);
  w.u32(s->spare32);
  UNPROTECT(1);
  return out;
}

void write_header(SEXP payload, uint32_t kind) {
  std::memcpy(RAW(payload), MAGIC, sizeof MAGIC);
  Writer w{RAW(payload) + sizeof MAGIC};
  w.u32(FORMAT_VERSION);
  w.u32(kind);
}

// The checksum of bytes[0..size) and the handle's seed material (none for
// an MT19937 handle, whose protected value is always NULL), big-endian.
void checksum(const uint8_t* bytes, size_t size, SEXP handle, uint8_t out[CHECKSUM_SIZE]) {
  Checksum sum;
  checksum_feed(&sum, bytes, size);
  seed_material_feed(seed_material_of(handle), &sum);
  Writer w{out};
  w.u64(checksum_finish(sum));
}

[[noreturn]] void damaged(const char* why) {
  Rf_error("A saved vemo generator is damaged (%s) and cannot be restored.", why);
}

// Reads and checks the whole record before anything is stored, so a payload
// that does not parse never reaches a generator.
void decode_mt(const uint8_t* bytes, size_t size, MtState* s) {
  if (size != MT_PAYLOAD_SIZE) damaged("an MT19937 record of the wrong length");
  Reader r{bytes + HEADER_SIZE};
  for (int i = 0; i < MT_N; ++i) s->words[i] = r.u32();
  uint32_t index = r.u32();
  s->has_cached_normal = r.u32();
  uint64_t bits = r.u64();
  std::memcpy(&s->cached_normal, &bits, sizeof bits);
  if (index > MT_N) damaged("an MT19937 position beyond 624");
  s->index = static_cast<int32_t>(index);
  if (s->has_cached_normal > 1) damaged("an MT19937 cached-normal flag other than 0 or 1");
  if (!std::isfinite(s->cached_normal)) damaged("an MT19937 cached normal that is not finite");
  if (mt_words_degenerate(s->words)) damaged("degenerate MT19937 state words");
}

void decode_pcg64(const uint8_t* bytes, size_t size, Pcg64State* s) {
  if (size != PCG64_PAYLOAD_SIZE) damaged("a PCG64 record of the wrong length");
  Reader r{bytes + HEADER_SIZE};
  s->state_hi = r.u64();
  s->state_lo = r.u64();
  s->inc_hi = r.u64();
  s->inc_lo = r.u64();
  s->has_spare32 = r.u32();
  s->spare32 = r.u32();
  if ((s->inc_lo & 1u) == 0) damaged("an even PCG64 increment");
  if (s->has_spare32 > 1) damaged("a PCG64 pending flag other than 0 or 1");
}

// The kind of a handle, or 0 for anything else.
uint32_t kind_of(SEXP handle) {
  if (handle_is_kind(handle, HANDLE_MT)) return KIND_MT;
  if (handle_is_kind(handle, HANDLE_PCG64)) return KIND_PCG64;
  return 0;
}

R_xlen_t anchor_length(SEXP) { return 0; }

void* anchor_dataptr(SEXP, Rboolean) { return &dummy_element; }

const void* anchor_dataptr_or_null(SEXP) { return &dummy_element; }

// Copies of a generator share its stream, so a duplicated anchor refers to
// the same handle.
SEXP anchor_duplicate(SEXP x, Rboolean) { return anchor_new(R_altrep_data1(x)); }

Rboolean anchor_inspect(SEXP x, int, int, int, void (*)(SEXP, int, int, int)) {
  Rprintf(" vemo generator anchor (%s)\n",
          R_ExternalPtrAddr(R_altrep_data1(x)) == nullptr ? "finalized" : "live");
  return TRUE;
}

// list(handle, payload). R writes an external pointer once and refers back
// to it after, so the handle here is the very one in the generator's first
// slot. A finalized handle has no state to save: NULL makes R write the anchor
// as a plain empty vector, and the generator is restored finalized.
SEXP anchor_serialized_state(SEXP x) {
  SEXP handle = R_altrep_data1(x);
  void* record = R_ExternalPtrAddr(handle);
  uint32_t kind = kind_of(handle);
  if (record == nullptr || kind == 0) return R_NilValue;
  SEXP payload = PROTECT(kind == KIND_MT ? encode_mt(static_cast<MtState*>(record))
                                         : encode_pcg64(static_cast<Pcg64State*>(record)));
  write_header(payload, kind);
  const size_t size = static_cast<size_t>(Rf_xlength(payload)) - CHECKSUM_SIZE;
  checksum(RAW(payload), size, handle, RAW(payload) + size);
  SEXP state = PROTECT(Rf_allocVector(VECSXP, 2));
  SET_VECTOR_ELT(state, 0, handle);
  SET_VECTOR_ELT(state, 1, payload);
  UNPROTECT(2);
  return state;
}

// The first anchor read for a handle gives it a record; later ones (the same
// generator saved twice in one object) find it live and leave it, so the
// copies go on sharing one stream, as they did when saved.
SEXP anchor_unserialize(SEXP, SEXP state) {
  if (TYPEOF(state) != VECSXP || Rf_xlength(state) != 2) damaged("not a generator record");
  SEXP handle = VECTOR_ELT(state, 0);
  SEXP payload = VECTOR_ELT(state, 1);
  if (TYPEOF(payload) != RAWSXP || Rf_xlength(payload) < static_cast<R_xlen_t>(HEADER_SIZE) ||
      std::memcmp(RAW(payload), MAGIC, sizeof MAGIC) != 0) {
    damaged("not a generator record");
  }
  const uint8_t* bytes = RAW(payload);
  size_t size = static_cast<size_t>(Rf_xlength(payload));
  Reader r{bytes + sizeof MAGIC};
  uint32_t version = r.u32();
  uint32_t kind = r.u32();
  if (version == 0 || version > LAST_PLAUSIBLE_VERSION) damaged("an impossible format version");
  if (version > FORMAT_VERSION) {
    Rf_error("A saved vemo generator has format version %u, which this version of vemo "
             "(format %u) cannot read; update vemo to restore it.", version, FORMAT_VERSION);
  }
  if (kind != KIND_MT && kind != KIND_PCG64) damaged("an unknown kind of generator");
  if (kind_of(handle) != kind) damaged("a record of another kind than its handle");
  if (!seed_material_valid(seed_material_of(handle))) damaged("malformed seed material");
  if (version >= FIRST_CHECKSUM_VERSION) {
    if (size < HEADER_SIZE + CHECKSUM_SIZE) damaged("a record too short for its checksum");
    size -= CHECKSUM_SIZE;
    uint8_t expected[CHECKSUM_SIZE];
    checksum(bytes, size, handle, expected);
    if (std::memcmp(expected, bytes + size, CHECKSUM_SIZE) != 0) damaged("its checksum does not match");
  }
  if (R_ExternalPtrAddr(handle) == nullptr) {
    if (kind == KIND_MT) {
      MtState record;
      decode_mt(bytes, size, &record);
      std::memcpy(handle_revive(handle, HANDLE_MT), &record, sizeof record);
    } else {
      Pcg64State record;
      decode_pcg64(bytes, size, &record);
      std::memcpy(handle_revive(handle, HANDLE_PCG64), &record, sizeof record);
    }
  }
  return anchor_new(handle);
}

}  // namespace

void anchor_init(DllInfo* dll) {
  anchor_class = R_make_altinteger_class("vemo_anchor", "vemo", dll);
  R_set_altrep_Length_method(anchor_class, anchor_length);
  R_set_altrep_Inspect_method(anchor_class, anchor_inspect);
  R_set_altrep_Duplicate_method(anchor_class, anchor_duplicate);
  R_set_altrep_Serialized_state_method(anchor_class, anchor_serialized_state);
  R_set_altrep_Unserialize_method(anchor_class, anchor_unserialize);
  R_set_altvec_Dataptr_method(anchor_class, anchor_dataptr);
  R_set_altvec_Dataptr_or_null_method(anchor_class, anchor_dataptr_or_null);
}

SEXP anchor_new(SEXP handle) { return R_new_altrep(anchor_class, handle, R_NilValue); }

bool anchor_refers_to(SEXP x, SEXP handle) {
  return R_altrep_inherits(x, anchor_class) && R_altrep_data1(x) == handle;
}
