// A tiny harness for the standalone core tests: counts checks, reports failures.
#ifndef VEMO_CORE_CHECK_H
#define VEMO_CORE_CHECK_H

#include <cstdio>

static int checks_passed = 0;
static int checks_failed = 0;

#define CHECK(cond, what)                                                  \
  do {                                                                     \
    if (cond) {                                                            \
      ++checks_passed;                                                     \
    } else {                                                               \
      ++checks_failed;                                                     \
      std::printf("FAIL %s:%d: %s\n", __FILE__, __LINE__, what);           \
    }                                                                      \
  } while (0)

// The last line is read by tests/core/run.sh.
static int check_report() {
  std::printf("%d passed, %d failed\n", checks_passed, checks_failed);
  return checks_failed == 0 ? 0 : 1;
}

#endif
