#!/usr/bin/env bash
# Checks the C++ interface as another package uses it:
#   bash tools/check-linking.sh
# Installs the package from a copy of the tree into a private library, then
# the consumer package tests/linking/vemoconsumer (LinkingTo: vemo) against
# that install, and runs the consumer's tests. Exits non-zero on any failure;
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

for pkg in vemo consumer; do
  install_package "$work/$pkg" "$work/lib" "$work/$pkg.log" || exit 1
done
grep -- ' -c .*consumer\.cpp' "$work/consumer.log"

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
