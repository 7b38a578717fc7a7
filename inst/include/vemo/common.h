// What vemo's public headers share: the interface version and small helpers.
#ifndef VEMO_COMMON_H
#define VEMO_COMMON_H

#include <cstdint>

// The version of vemo's C++ interface. It goes up by one whenever a public
// declaration changes in a way that existing code could notice; test it at
// compile time (#if VEMO_API_VERSION >= 1) or, against the installed vemo
// package, with vemo::r::api_version() at run time (vemo/r_api.h).
#define VEMO_API_VERSION 1

namespace vemo {
namespace detail {

// The two's-complement reading of a 32-bit word, without an
// implementation-defined narrowing conversion.
inline int32_t as_signed32(uint32_t u) {
  return u <= 0x7FFFFFFFu ? static_cast<int32_t>(u) : -static_cast<int32_t>(~u) - 1;
}

}  // namespace detail
}  // namespace vemo

#endif
