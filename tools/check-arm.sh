#!/usr/bin/env bash
# The cores on 64-bit ARM: the core tests (tests/core/run.sh, both variants)
# cross-built with Debian's g++-aarch64-linux-gnu and run under qemu-aarch64
# (qemu-user):
#   bash tools/check-arm.sh
# Built as R builds there, in GNU C++, where GCC contracts a * b + c into a
# fused multiply-add unless the package's barriers keep the operations apart;
# any warning under -Wall -Wextra fails the build. Exits non-zero on any
# failure; the last line is "N passed, N failed".
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
cxx=${ARM_CXX:-aarch64-linux-gnu-g++}
sysroot=${ARM_SYSROOT:-/usr/aarch64-linux-gnu}
for tool in "$cxx" qemu-aarch64; do
  if ! command -v "$tool" > /dev/null; then
    echo "FAIL: $tool is not installed (Debian: g++-aarch64-linux-gnu, qemu-user)"
    echo "0 passed, 1 failed"
    exit 1
  fi
done
work=$(mktemp -d /tmp/vemo-arm-XXXXXX)
trap 'rm -rf "$work"' EXIT
CORE_BIN="$work" CXX="$cxx" CORE_CXXFLAGS="-std=gnu++17 -O2 -ffp-contract=fast -Wall -Wextra -Werror" \
  CORE_RUNNER="qemu-aarch64 -L $sysroot" bash "$root/tests/core/run.sh"
