// What the generators rely on from the platform, checked when the package is
// built rather than discovered as a drifting stream. The sources themselves
// live in host/, mt/, hash/ and pcg64/.
#include <climits>
#include <cstdint>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559 && std::numeric_limits<double>::digits == 53,
              "doubles must be IEEE-754 binary64");
static_assert(CHAR_BIT == 8, "bytes must have 8 bits");
static_assert(sizeof(int) == 4 && INT_MIN == -2147483647 - 1,
              "R integers must be 32-bit two's complement");
