#!/usr/bin/env bash
# Checks that the package builds without a single compiler warning under
# -Wall -Wextra:
#   bash tools/check-warnings.sh
# Installs a copy of the tree into a private library with a private Makevars
# named by R_MAKEVARS_USER. Warnings from R's own headers would not be ours to
# fix, so only those located in the package's sources count. Exits non-zero
# on any warning or a failed install; the last line is "N passed, N failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-warnings-XXXXXX)
trap 'rm -rf "$work"' EXIT

source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"
mkdir -p "$work/lib"
flags="-Wall -Wextra"
printf 'CXXFLAGS += %s\nCXX17FLAGS += %s\n' "$flags" "$flags" > "$work/Makevars"

install_package "$work/pkg" "$work/lib" "$work/install.log" "$work/Makevars" || exit 1
# A silently ignored Makevars would make this check pass on any code.
compiles=$(grep -c -- ' -c .*\.cpp' "$work/install.log")
flagged=$(grep -- ' -c .*\.cpp' "$work/install.log" | grep -c -- "$flags")
if [[ $compiles -eq 0 || $compiles -ne $flagged ]]; then
  grep -- ' -c ' "$work/install.log"
  echo "FAIL: $flags applied to $flagged of $compiles compiles"
  echo "0 passed, 1 failed"
  exit 1
fi
# The package's own files appear with paths relative to src/ (../inst/include
# too); R's and the system's headers with absolute paths.
warnings=$(grep -E '^[^/ ][^ :]*\.(c|cc|cpp|h|hpp):[0-9]+:[0-9]+: warning:' "$work/install.log")
if [[ -n $warnings ]]; then
  grep -E -A 4 'warning:' "$work/install.log" | head -n 100
  echo "FAIL: $(echo "$warnings" | wc -l) warnings under $flags"
  echo "0 passed, 1 failed"
  exit 1
fi
echo "no warning from $compiles compiles under $flags"
echo "1 passed, 0 failed"
