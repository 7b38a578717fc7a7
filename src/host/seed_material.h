// The seed material of a PCG64 generator: the entropy words and spawn key it
// was last seeded with, and how many children it has spawned since. It
// belongs to the generator as its record does, so it lives on the handle
// (the external pointer's protected value): copies of the object made by
// assignment share it, pcg64_copy() copies it, serialize() writes it with the
// handle, and the saved record's checksum covers it.
//
// Form: R_NilValue when unknown (a generator set from a state saved without
// it), else list(entropy, spawn key, children): two double vectors of 32-bit
// words (the entropy not empty) and a double scalar from 0 to 2^32. The list
// and its elements are never changed in place; spawning puts a new count in
// a new list, so a list handed to R stays as it was.
#ifndef VEMO_HOST_SEED_MATERIAL_H
#define VEMO_HOST_SEED_MATERIAL_H

#include <cstdint>

#include "host/checksum.h"
#include "host/r.h"

constexpr double SEED_MATERIAL_MAX_CHILDREN = 4294967296.0;

// Whether x is R_NilValue or a well-formed material list.
bool seed_material_valid(SEXP x);

// A new material list (allocated, not protected); entropy and key are kept,
// not copied, so the caller hands over vectors nothing else will change.
SEXP seed_material_new(SEXP entropy, SEXP spawn_key, double children);

// The material of a seeding by the single word `seed`.
SEXP seed_material_u32(uint32_t seed);

// The handle's material, R_NilValue when unknown.
SEXP seed_material_of(SEXP handle);
void seed_material_set(SEXP handle, SEXP material);

double seed_material_children(SEXP material);

// Feeds the material's canonical bytes (a known flag, then each part's length
// and words, big-endian, then the count) to a checksum.
void seed_material_feed(SEXP material, Checksum* sum);

#endif
