#!/usr/bin/env bash
# Builds each tests/core/test_*.cpp against the R-free generator and digest
# cores (the public headers and the private bulk code) and runs it. Prints the
# summed count as its last line; exits non-zero on any failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
src="$here/../../src"
bin=${CORE_BIN:-"$here/bin"}  # where the builds go
mkdir -p "$bin"
cxx=${CXX:-g++}
flags=${CORE_CXXFLAGS:-"-std=c++17 -O2 -Wall -Wextra"}
# What runs each test: nothing for the build machine's own programs, an
# emulator for a cross-build ("qemu-aarch64 -L /usr/aarch64-linux-gnu").
runner=${CORE_RUNNER:-}
include="$here/../../inst/include"
cores=$(ls "$src"/simd.cpp "$src"/mt/*.cpp "$src"/pcg64/*.cpp "$src"/hash/*.cpp 2> /dev/null | grep -v '/ffi_')
passed=0
failed=0
# Each test is built twice: as is, and with the plain fallbacks (portable
# 128-bit arithmetic, scalar MT loops) that other compilers and CPUs get.
for variant in default portable; do
  extra=""
  [ "$variant" = portable ] && extra="-DVEMO_PCG64_PORTABLE -DVEMO_MT_SCALAR"
  # The cores are compiled once per variant, two at a time, and linked into
  # every test.
  objects="$bin/cores-$variant"
  rm -rf "$objects"
  mkdir -p "$objects"
  # shellcheck disable=SC2086
  if ! printf '%s\n' $cores | xargs -P 2 -I {} sh -c \
      'f={}; o="$1/$(basename "$(dirname "$f")")_$(basename "$f" .cpp).o"; exec $2 -c "$f" -o "$o"' \
      sh "$objects" "$cxx $flags $extra -I$src -I$include"; then
    echo "FAIL cores-$variant: do not compile"
    failed=$((failed + 1))
    continue
  fi
  for test in "$here"/test_*.cpp; do
    name="$(basename "$test" .cpp)-$variant"
    # shellcheck disable=SC2086
    if ! $cxx $flags $extra -I"$src" -I"$include" -I"$here" "$test" "$objects"/*.o -o "$bin/$name"; then
      echo "FAIL $name: does not compile"
      failed=$((failed + 1))
      continue
    fi
    # shellcheck disable=SC2086
    out=$($runner "$bin/$name")
    status=$?
    echo "$out" | grep -v '^[0-9]* passed, [0-9]* failed$'
    last=$(echo "$out" | tail -n 1)
    if [[ $status -ne 0 && $last =~ ^[0-9]+\ passed,\ 0\ failed$ ]]; then
      echo "FAIL $name: exit status $status after $last"
      failed=$((failed + 1))
    elif [[ $last =~ ^([0-9]+)\ passed,\ ([0-9]+)\ failed$ ]]; then
      echo "$name: $last"
      passed=$((passed + BASH_REMATCH[1]))
      failed=$((failed + BASH_REMATCH[2]))
    else
      echo "FAIL $name: crashed or printed no count"
      failed=$((failed + 1))
    fi
  done
done
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
