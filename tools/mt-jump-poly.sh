#!/usr/bin/env bash
# Regenerates src/mt/mt_jump_poly.cpp, the constants of the MT19937 2^128
# jump, from the generator itself. From the repository root:
#   bash tools/mt-jump-poly.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
${CXX:-g++} -std=c++17 -O2 -I"$root/src" "$root/tools/mt-jump-poly.cpp" \
  "$root/src/mt/mt_core.cpp" "$root/src/mt/mt_jump.cpp" -o "$bin/mt-jump-poly"
"$bin/mt-jump-poly" > "$bin/mt_jump_poly.cpp"
mv "$bin/mt_jump_poly.cpp" "$root/src/mt/mt_jump_poly.cpp"
