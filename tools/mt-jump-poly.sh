#!/usr/bin/env bash
# Regenerates inst/include/vemo/mt19937_jump_poly.h, the constants of the
# MT19937 2^128 jump, from the generator itself. From the repository root:
#   bash tools/mt-jump-poly.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
${CXX:-g++} -std=c++11 -O2 -I"$root/inst/include" "$root/tools/mt-jump-poly.cpp" -o "$bin/mt-jump-poly"
"$bin/mt-jump-poly" > "$bin/mt19937_jump_poly.h"
mv "$bin/mt19937_jump_poly.h" "$root/inst/include/vemo/mt19937_jump_poly.h"
