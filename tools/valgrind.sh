#!/usr/bin/env bash
# Runs the testthat suite under valgrind's memcheck, then checks that the
# generator records of live handles are freed when R exits:
#   bash tools/valgrind.sh
# The package is built from a copy of the tree into a private library.
#
# Which errors count: R itself is not built for valgrind and may produce
# reports of its own, so only error reports whose stack has a frame in the
# package's code fail the run (R's own are counted, but do not fail it).
# The exit check runs a small script that keeps handles alive until exit,
# with leak checking on: any block still allocated at exit by the package's
# code (a record whose finalizer did not run) fails the run.
#
# Narrowed to what only valgrind catches. tools/sanitize.sh runs the whole
# suite under AddressSanitizer (R's malloc and free intercepted too) and
# UBSan, which catch reads and writes out of bounds, use of freed memory and
# undefined behaviour as well as memcheck does, and far faster. What they do
# not catch is a read of memory never written (scratch buffers, a fill that
# misses an element), and a record still held at exit. So memcheck runs the
# files that drive the native code with real inputs, every routine and path
# (bulk fills across chunks, sampling tables, seeding, state import, the
# anchors' bytes, and a short fuzz of every routine), and the exit check.
# Left out, as they add nothing memcheck alone would see: test-gctorture.R
# (a collection at every allocation; ASan runs it), test-lifetime.R (handle
# churn and finalizers, all freeing: ASan's domain; the exit check below
# covers records at exit), test-clusters.R (the work happens in worker
# processes, which memcheck does not follow) and test-arguments.R (checks in
# R that stop before native code draws). Nor are the distributions'
# known-answer and argument files (test-mt-variates*, test-pcg64-dist*,
# test-*-discrete): their time goes on plain-R references fed one draw at a
# time, which memcheck slows fifty-fold. Their routines still run here, in
# the fuzz (each with valid and recycled parameters) and, for the MT19937
# variates, in 10^5-draw distribution checks; ASan runs those files whole. VALGRIND_TESTS=REGEX picks other
# files. It takes about 8 minutes on 2 cores.
# The last line is "N passed, N failed", counting three checks: the suite
# ran to the end, no memcheck error in the package, nothing held at exit.
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-valgrind-XXXXXX)
trap 'rm -rf "$work"' EXIT

if ! command -v valgrind > /dev/null; then
  echo "== installing valgrind"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq && apt-get install -y -qq valgrind > /dev/null
fi

mkdir -p "$work/pkg" "$work/lib"
source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"

passed=0
failed=0

echo "== installing the package"
# -O1 keeps stacks readable; -g gives file and line in reports.
printf 'CXX17FLAGS = -g -O1\nCXXFLAGS = -g -O1\n' > "$work/Makevars"
install_package "$work/pkg" "$work/lib" "$work/install.log" "$work/Makevars" || exit 1

# A stack frame in the package: its sources are built with -g, so its frames
# read "(file.cpp:line)"; R and the system libraries have no line numbers here.
ours='\([A-Za-z0-9_]+\.(cpp|h):[0-9]+\)|vemo\.so'

# Prints the error reports of a valgrind log whose stack has a frame in the
# package, sets $found to their number and $noise to that of the others.
attribute() {
  local log=$1
  found=$(awk -v ours="$ours" '
    /^==[0-9]+== $/ { if (block ~ ours && block !~ /in loss record/) { print block; n++ }; block = ""; next }
    /^==[0-9]+== / { block = block $0 "\n" }
    END { print n + 0 > "/dev/stderr" }' "$log" 2>&1 > "$log.ours" | tail -n 1)
  noise=$(grep -E -c '^==[0-9]+== (Invalid|Conditional|Use of uninitialised|Mismatched|Syscall param|Source and destination)' "$log" || true)
  noise=$((noise - found))
}

echo "== testthat suite under memcheck"
tests=${VALGRIND_TESTS:-'^(?!(gctorture|lifetime|clusters|arguments|mt-variates|mt-variates-arguments|pcg64-dist|pcg64-dist-checks|mt-discrete|pcg64-discrete)$)'}
start=$SECONDS
VEMO_VALGRIND=1 VEMO_FUZZ_CALLS=${VEMO_FUZZ_CALLS:-30} R --vanilla --no-echo -d "valgrind --tool=memcheck --log-file=$work/suite.vg --num-callers=30" \
  -f "$root/tools/run-suite.R" --args "$work/lib" "$work/pkg/tests/testthat" "$tests" > "$work/suite.log" 2>&1
cat "$work/suite.log"
echo "(suite under memcheck: $((SECONDS - start)) s)"
# Valgrind computes long double with double precision, so R's parser reads
# some 17-digit literals as the neighbouring double, and its emulation of
# libm's instructions can change the last bit of log and sin: the tests that
# compare such answers exactly skip themselves here (skip_on_valgrind()), and
# any other failure counts.
if grep -E -q '^suite: [0-9]+ passed, 0 failed$' "$work/suite.log"; then
  echo "the suite ran to the end under memcheck, every test passing"
  passed=$((passed + 1))
elif grep -E -q '^suite: [0-9]+ passed, [0-9]+ failed$' "$work/suite.log"; then
  echo "FAIL: tests failed under memcheck"
  failed=$((failed + 1))
else
  echo "FAIL: the suite did not run to the end (crashed?)"
  failed=$((failed + 1))
fi
attribute "$work/suite.vg"
echo "memcheck errors in the package's code: $found; other reports (R's own): $noise"
if [[ $found -gt 0 ]]; then
  cat "$work/suite.vg.ours" | head -n 200
  failed=$((failed + 1))
else
  passed=$((passed + 1))
fi

echo "== records of live handles are freed at exit"
cat > "$work/exit.R" <<'EOF'
.libPaths(c(commandArgs(TRUE)[[1]], .libPaths()))
library(vemo)
keep <- c(lapply(1:200, function(i) .Call("ffi_mt_new", PACKAGE = "vemo")),
          lapply(1:200, function(i) .Call("ffi_pcg64_new", PACKAGE = "vemo")))
cat("created", length(keep), "\n")
EOF
R --vanilla --no-echo -d "valgrind --tool=memcheck --log-file=$work/exit.vg --leak-check=full --show-leak-kinds=all --num-callers=30" \
  -f "$work/exit.R" --args "$work/lib" > "$work/exit.log" 2>&1
attribute "$work/exit.vg"
# A loss record of a block that the package itself allocated (the frame
# right below the allocator is ours): a record still held at exit.
held=$(awk -v ours="$ours" '
  /^==[0-9]+== $/ { if (block ~ /in loss record/ && caller ~ ours) { print block; n++ }; block = ""; caller = ""; lines = 0; next }
  /^==[0-9]+== / { block = block $0 "\n"; if (++lines == 3) caller = $0 }
  END { print n + 0 > "/dev/stderr" }' "$work/exit.vg" 2>&1 > "$work/exit.held" | tail -n 1)
if ! grep -q '^created 400' "$work/exit.log"; then
  cat "$work/exit.log"
  echo "FAIL: the exit script did not run"
  failed=$((failed + 1))
elif [[ $held -gt 0 || $found -gt 0 ]]; then
  echo "FAIL: $held blocks allocated by the package still held at exit, $found errors:"
  head -n 100 "$work/exit.held" "$work/exit.vg.ours"
  failed=$((failed + 1))
else
  echo "no block allocated by the package is left at exit"
  passed=$((passed + 1))
fi

echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
