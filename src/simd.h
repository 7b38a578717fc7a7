// The vector paths the fills may take, decided once when the library loads:
// what the processor has (and this build carries), less the paths a
// developer switches off with the environment variable VEMO_SIMD_OFF (see
// bench/README.md). Plain variables, so that a fill reads its path as
// cheaply as a constant: nothing asks the processor while values are drawn.
// Every path gives the same values; the switches let tests and benchmarks
// run each one on a single machine. Plain C++; no R headers.
#ifndef VEMO_SIMD_H
#define VEMO_SIMD_H

struct VemoPaths {
  bool avx512;    // 512-bit paths (AVX-512F and DQ, and POPCNT; x86-64)
  bool avx2;      // 256-bit paths (AVX2 and POPCNT; x86-64)
  bool mt_lanes;  // MT19937's batches, two attempts at a time in 128-bit lanes
};

// What the processor and this build offer.
extern const VemoPaths vemo_paths_present;
// What the library loaded with: the present paths less those VEMO_SIMD_OFF
// names.
extern const VemoPaths vemo_paths_loaded;
// What the fills take: the loaded paths, unless a test has switched some off.
extern VemoPaths vemo_paths;

// Switches off, starting again from the loaded paths, those named in a
// comma-separated list: "avx512", "avx2", "mt-lanes", or "all" (an empty
// list turns the loaded paths back on). Returns false, and changes nothing,
// when a name is unknown.
bool vemo_paths_switch_off(const char* names);

#endif
