#!/usr/bin/env bash
# Checks that the known answers hold bit for bit when a user builds the package
# with aggressive flags, which let the compiler fuse a product and a sum into
# one multiply-add (rounding once instead of twice):
#   bash tools/check-fma.sh [testthat filter]
# For g++, and clang++ when it is installed: installs a copy of the tree into a
# private library with a private Makevars named by R_MAKEVARS_USER, runs the
# core tests with the same flags and the testthat files against that install:
# all but the fuzz file (it checks robustness, not known answers, and is the
# slowest), or those matching the filter given.
# Exits non-zero on any failure; the last line is the one-line result.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
flags="-O3 -march=native -ffp-contract=fast"
filter=${1:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compilers=(g++)
command -v clang++ > /dev/null && compilers+=(clang++)

# One snapshot of the tree, so every compiler sees the same sources.
source "$root/tools/copy-package.sh"
copy_package "$root" "$work/tree"

failures=()
for cxx in "${compilers[@]}"; do
  dir="$work/$cxx"
  mkdir -p "$dir/lib"
  cp -r "$work/tree" "$dir/src"
  # The package asks for C++17, so R compiles with CXX17 and CXX17FLAGS.
  cat > "$dir/Makevars" <<EOF
CXX = $cxx
CXX17 = $cxx
CXXFLAGS += $flags
CXX17FLAGS += $flags
EOF
  echo "== $cxx: install with $flags"
  if ! R_MAKEVARS_USER="$dir/Makevars" R CMD INSTALL --preclean --no-multiarch \
      --library="$dir/lib" "$dir/src" > "$dir/install.log" 2>&1; then
    cat "$dir/install.log"
    failures+=("$cxx: install")
    continue
  fi
  # Guard against a silently ignored Makevars: every compile must carry the flags.
  compiles=$(grep -c -- ' -c .*\.cpp' "$dir/install.log")
  flagged=$(grep -- ' -c .*\.cpp' "$dir/install.log" | grep -c -- "-march=native -ffp-contract=fast")
  if [[ $compiles -eq 0 || $compiles -ne $flagged ]]; then
    grep -- ' -c ' "$dir/install.log"
    failures+=("$cxx: flags not applied ($flagged of $compiles compiles)")
    continue
  fi

  echo "== $cxx: core tests"
  if ! CXX=$cxx CORE_CXXFLAGS="-std=c++17 $flags -Wall" bash "$dir/src/tests/core/run.sh" > "$dir/core.log" 2>&1 ||
      ! tail -n 1 "$dir/core.log" | grep -Eq '^[0-9]+ passed, 0 failed$'; then
    failures+=("$cxx: core tests")
  fi
  cat "$dir/core.log"

  echo "== $cxx: testthat suite"
  if ! VEMO_LIB="$dir/lib" VEMO_TESTS="$dir/src/tests/testthat" VEMO_FILTER="$filter" Rscript -e '
      lib <- Sys.getenv("VEMO_LIB")
      .libPaths(c(lib, .libPaths()))
      library(testthat)
      library(vemo, lib.loc = lib)
      stopifnot(startsWith(find.package("vemo"), lib))
      filter <- Sys.getenv("VEMO_FILTER")
      results <- as.data.frame(test_dir(Sys.getenv("VEMO_TESTS"), package = "vemo", load_package = "installed",
        filter = if (nzchar(filter)) filter else "fuzz", invert = !nzchar(filter), stop_on_failure = FALSE,
        reporter = ProgressReporter$new(show_praise = FALSE)))
      quit(status = if (sum(results$failed) + sum(results$error) > 0 || !nrow(results)) 1L else 0L)
    ' > "$dir/testthat.log" 2>&1; then
    failures+=("$cxx: testthat")
  fi
  cat "$dir/testthat.log"
done

if [[ ${#failures[@]} -eq 0 ]]; then
  echo "check-fma: ok, known answers bit-identical with ${compilers[*]} under $flags"
else
  echo "check-fma: FAILED under $flags: ${failures[*]}"
  exit 1
fi
