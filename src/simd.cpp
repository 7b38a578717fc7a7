#include "simd.h"

#include <cstdlib>
#include <cstring>

// The 512- and 256-bit paths are built for x86-64 with GCC or clang, whose
// target attributes compile each for its instruction set alone; not on
// Windows, where GCC cannot align the stack for spilled vector registers.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
#define VEMO_X86_PATHS 1
#endif

namespace {

// The compiler's runtime asks the processor, including whether the system
// saves the wide registers. This runs as the library loads, perhaps before
// the runtime's own initialiser has, so that is called first.
VemoPaths detect() {
  VemoPaths p{false, false, false};
#ifdef VEMO_X86_PATHS
  __builtin_cpu_init();
  // The vector paths also count bits (POPCNT), which every processor with
  // AVX2 has; asked all the same, as a virtual machine may hide it.
  const bool popcnt = __builtin_cpu_supports("popcnt");
  p.avx2 = popcnt && __builtin_cpu_supports("avx2");
  p.avx512 = popcnt && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq");
#endif
#if (defined(__GNUC__) || defined(__clang__)) && !defined(VEMO_MT_SCALAR)
  p.mt_lanes = true;  // SSE2 or NEON, in the base instruction sets (as vemo/mt19937.h decides)
#endif
  return p;
}

struct Switch {
  const char* name;
  bool VemoPaths::*path;
};
constexpr Switch SWITCHES[] = {
    {"avx512", &VemoPaths::avx512}, {"avx2", &VemoPaths::avx2}, {"mt-lanes", &VemoPaths::mt_lanes}};

// Whether the name names[0..length) is `name`.
bool is(const char* names, std::size_t length, const char* name) {
  return std::strlen(name) == length && std::strncmp(names, name, length) == 0;
}

// `from` less the paths named in the list, into *out; false for an unknown
// name. Blanks around the names are allowed.
bool switched_off(VemoPaths from, const char* names, VemoPaths* out) {
  for (const char* at = names; at != nullptr && *at != '\0';) {
    if (*at == ' ' || *at == ',') {
      ++at;
      continue;
    }
    std::size_t length = 0;
    while (at[length] != '\0' && at[length] != ',' && at[length] != ' ') ++length;
    const bool all = is(at, length, "all");
    bool known = all;
    for (const Switch& s : SWITCHES) {
      if (all || is(at, length, s.name)) {
        from.*s.path = false;
        known = true;
      }
    }
    if (!known) return false;
    at += length;
  }
  *out = from;
  return true;
}

// An unknown name in the variable switches off nothing; the package's tests
// report it.
VemoPaths loaded(VemoPaths present) {
  VemoPaths p = present;
  switched_off(present, std::getenv("VEMO_SIMD_OFF"), &p);
  return p;
}

}  // namespace

// Initialised in this order when the library loads.
const VemoPaths vemo_paths_present = detect();
const VemoPaths vemo_paths_loaded = loaded(vemo_paths_present);
VemoPaths vemo_paths = vemo_paths_loaded;

bool vemo_paths_switch_off(const char* names) {
  return switched_off(vemo_paths_loaded, names, &vemo_paths);
}
