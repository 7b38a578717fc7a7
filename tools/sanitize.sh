#!/usr/bin/env bash
# Runs the tests against a build instrumented with AddressSanitizer and
# UndefinedBehaviorSanitizer, without rebuilding R:
#   bash tools/sanitize.sh
# 1. the standalone C++ core tests, compiled with both sanitizers;
# 2. the package, built from a copy of the tree with a private Makevars (named
#    by R_MAKEVARS_USER) into a private library, and the whole testthat suite
#    run in an R that preloads the ASan runtime (R itself is not instrumented,
#    but its malloc and free then are, so a vector freed by the garbage
#    collector while the package still uses it is caught too).
# Any sanitizer report fails the run. Leak detection is off: R does not free
# everything at exit, by design. The last line is "N passed, N failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-sanitize-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The sanitizer runtimes come with g++ on Debian (libasan8, libubsan1); install
# them if this machine lacks them.
runtime() { g++ -print-file-name="$1"; }
if ! command -v g++ > /dev/null || [[ ! -e $(readlink -f "$(runtime libasan.so)") ]] ||
   [[ ! -e $(readlink -f "$(runtime libubsan.so)") ]]; then
  echo "== installing the compiler's sanitizer runtimes"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq g++ libasan8 libubsan1 > /dev/null
fi
libasan=$(readlink -f "$(runtime libasan.so)")

flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
export ASAN_OPTIONS="detect_leaks=0:halt_on_error=1:verify_asan_link_order=0:detect_odr_violation=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# Copy what a package build needs; object files never land in the tree.
mkdir -p "$work/pkg" "$work/lib"
source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"

passed=0
failed=0
reports=0
log="$work/log"

# Reads the last "N passed, N failed" of a log into the totals, or counts one
# failure when there is none (a crash).
tally() {
  local line
  line=$(grep -E '^([a-z]+: )?[0-9]+ passed, [0-9]+ failed$' "$1" | tail -n 1)
  if [[ $line =~ ([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
  else
    echo "FAIL: no count (crashed?)"
    failed=$((failed + 1))
  fi
}

# A sanitizer report counts as one failure, whatever the tests said.
scan() {
  if grep -E -q 'runtime error|ERROR: AddressSanitizer|SUMMARY: (Address|UndefinedBehavior)Sanitizer' "$1"; then
    echo "FAIL: sanitizer report:"
    grep -E -A 30 'runtime error|ERROR: AddressSanitizer' "$1" | head -n 60
    reports=$((reports + 1))
    failed=$((failed + 1))
  fi
}

echo "== core tests with $flags"
CORE_CXXFLAGS="-std=c++17 -O1 -g -Wall $flags" bash "$work/pkg/tests/core/run.sh" 2>&1 | tee "$log.core"
tally "$log.core"
scan "$log.core"

echo "== installing the instrumented package"
cat > "$work/Makevars" <<EOF
SAN = $flags
CXXFLAGS = -g -O1 \$(SAN)
CXX11FLAGS = -g -O1 \$(SAN)
CXX14FLAGS = -g -O1 \$(SAN)
CXX17FLAGS = -g -O1 \$(SAN)
CXX20FLAGS = -g -O1 \$(SAN)
LDFLAGS = \$(SAN)
SHLIB_CXXLDFLAGS = -shared \$(SAN)
SHLIB_CXX11LDFLAGS = -shared \$(SAN)
SHLIB_CXX14LDFLAGS = -shared \$(SAN)
SHLIB_CXX17LDFLAGS = -shared \$(SAN)
SHLIB_CXX20LDFLAGS = -shared \$(SAN)
EOF
# The load test after installing would run without the preloaded runtime.
if ! R_MAKEVARS_USER="$work/Makevars" R CMD INSTALL --preclean --no-test-load --no-multiarch \
     --library="$work/lib" "$work/pkg" > "$log.install" 2>&1; then
  cat "$log.install"
  echo "FAIL: the instrumented package does not install"
  echo "$passed passed, $((failed + 1)) failed"
  exit 1
fi
if [[ $(ldd "$work/lib/vemo/libs/vemo.so") != *libasan* ]]; then
  echo "FAIL: vemo.so is not linked with the ASan runtime; the flags were not used"
  echo "$passed passed, $((failed + 1)) failed"
  exit 1
fi

echo "== testthat suite under ASan and UBSan"
LD_PRELOAD="$libasan" VEMO_SANITIZED=1 VEMO_FUZZ_CALLS=1500 VEMO_FUZZ_VERBOSE=1 Rscript "$root/tools/run-suite.R" "$work/lib" "$work/pkg/tests/testthat" \
  > "$log.suite" 2>&1
status=$?
cat "$log.suite"
tally "$log.suite"
scan "$log.suite"
# R ends the suite with status 0 whatever the tests found; anything else is
# a crash, even one after the count.
if [[ $status -ne 0 ]]; then
  echo "FAIL: R exited with status $status"
  failed=$((failed + 1))
fi

echo "sanitizer reports: $reports"
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
