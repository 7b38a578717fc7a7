#!/usr/bin/env bash
# Checks the C++ interface as another package uses it:
#   bash tools/check-linking.sh
# Installs the package from a copy of the tree into a private library, then
# the consumer package tests/linking/vemoconsumer (LinkingTo: vemo) against
# that install, with compiler warnings on (any warning fails), and runs the
# consumer's tests. Exits non-zero on any failure;
# the last line is "N passed, N failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

source "$root/tools/copy-package.sh"
copy_package "$root" "$work/vemo"
cp -r "$root/tests/linking/vemoconsumer" "$work/consumer"
find "$work/consumer" \( -name '*.o' -o -name '*.so' \) -delete
mkdir -p "$work/lib"

install_package "$work/vemo" "$work/lib" "$work/vemo.log" || exit 1
# The consumer is built with warnings on: the public headers must compile
# without one in a package of the strictest standard they claim (C++11).
printf 'CXXFLAGS += -Wall -Wextra\nCXX11FLAGS += -Wall -Wextra\n' > "$work/Makevars"
install_package "$work/consumer" "$work/lib" "$work/consumer.log" "$work/Makevars" || exit 1
grep -- ' -c .*consumer\.cpp' "$work/consumer.log"
# Rcpp's own headers warn under -Wextra (function pointer casts); those are
# not vemo's, so only warnings located elsewhere count.
if grep 'warning:' "$work/consumer.log" | grep -vq '/Rcpp/include/'; then
  grep -A 4 'warning:' "$work/consumer.log" | grep -v -A 4 '/Rcpp/include/.*warning:' | head -n 60
  echo "FAIL: compiler warnings in the consumer package"
  echo "0 passed, 1 failed"
  exit 1
fi

VEMO_LIB="$work/lib" VEMO_TESTS="$work/consumer/tests/testthat" Rscript -e '
  lib <- Sys.getenv("VEMO_LIB")
  .libPaths(c(lib, .libPaths()))
  library(testthat)
  library(vemoconsumer, lib.loc = lib)
  stopifnot(startsWith(find.package("vemo"), lib))
  results <- as.data.frame(test_dir(Sys.getenv("VEMO_TESTS"), package = "vemoconsumer",
    load_package = "installed", stop_on_failure = FALSE,
    reporter = SummaryReporter$new(show_praise = FALSE)))
  failed <- sum(results$failed) + sum(results$error)
  passed <- sum(results$nb) - sum(results$failed) - sum(results$skipped)
  cat(sprintf("%d passed, %d failed\n", as.integer(passed), as.integer(failed)))
  quit(status = if (failed > 0 || !nrow(results)) 1L else 0L)
'
