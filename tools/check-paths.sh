#!/usr/bin/env bash
# The fills' known answers with the vector paths switched off from the start
# of the R session (VEMO_SIMD_OFF, see bench/README.md):
#   bash tools/check-paths.sh
# The suite's own run takes every path this processor has. Here AVX-512 off
# leaves AVX2 (where the processor has it), then everything off leaves the
# general code and MT19937's one-lane batches. Only the test files whose
# known answers go through those fills run, against one install of a copy of
# the tree. Exits non-zero on any failure; the last line is "N passed, N
# failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-paths-XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"
mkdir -p "$work/lib"
install_package "$work/pkg" "$work/lib" "$work/install.log" || exit 1

files='^(pcg64|pcg64-draws|pcg64-dist|pcg64-discrete|mt-variates|simd-paths)$'
passed=0
failed=0
for off in avx512 all; do
  echo "== VEMO_SIMD_OFF=$off"
  VEMO_SIMD_OFF=$off Rscript "$root/tools/run-suite.R" "$work/lib" "$work/pkg/tests/testthat" "$files" \
    > "$work/suite.log" 2>&1
  status=$?
  cat "$work/suite.log"
  line=$(grep -E '^suite: [0-9]+ passed, [0-9]+ failed$' "$work/suite.log" | tail -n 1)
  if [[ $line =~ ^suite:\ ([0-9]+)\ passed,\ ([0-9]+)\ failed$ && $status -eq 0 ]]; then
    passed=$((passed + BASH_REMATCH[1]))
    failed=$((failed + BASH_REMATCH[2]))
  else
    echo "FAIL: the suite did not finish (exit status $status)"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
