#!/usr/bin/env bash
# Checks that long vector draws stop promptly on an interrupt (SIGINT, as
# Ctrl-C sends), for every routine that fills a vector:
#   bash tools/interrupt.sh
# The package is built from a copy of the tree into a private library. For
# each routine an R process first times an uninterrupted call, growing the
# size until it takes about a second (at most 2^29 elements, 4 GB of
# doubles), then repeats it while a helper process sends it SIGINT after a
# tenth of that time. The call must end in R's interrupt condition within
# 0.25 s of the signal, and the handle must work afterwards. This is a timing
# check, so it is a script and not part of the test suite.
# The last line is "N passed, N failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-interrupt-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/pkg" "$work/lib"
source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"
if ! R CMD INSTALL --preclean --no-multiarch --library="$work/lib" "$work/pkg" > "$work/install.log" 2>&1; then
  cat "$work/install.log"
  echo "FAIL: the package does not install"
  echo "0 passed, 1 failed"
  exit 1
fi

cat > "$work/check.R" <<'EOF'
library(vemo, lib.loc = commandArgs(TRUE)[[1]])
mt <- .Call("ffi_mt_new", PACKAGE = "vemo")
pcg <- .Call("ffi_pcg64_new", PACKAGE = "vemo")
stamp <- tempfile()
# Each routine as a function drawing `n` values.
cases <- list(
  ffi_mt_random = function(n) .Call("ffi_mt_random", mt, n, PACKAGE = "vemo"),
  ffi_mt_getrandbits_words = function(n) {
    .Call("ffi_mt_getrandbits_words", mt, min(n * 32, .Machine$integer.max), PACKAGE = "vemo")
  },
  ffi_mt_shuffle_perm = function(n) .Call("ffi_mt_shuffle_perm", mt, n, PACKAGE = "vemo"),
  ffi_mt_np_randn = function(n) .Call("ffi_mt_np_randn", mt, n, 0, 1, PACKAGE = "vemo"),
  ffi_mt_np_randint = function(n) .Call("ffi_mt_np_randint", mt, 0L, 10L, n, PACKAGE = "vemo"),
  ffi_pcg64_random = function(n) .Call("ffi_pcg64_random", pcg, n, PACKAGE = "vemo"),
  ffi_pcg64_integers = function(n) .Call("ffi_pcg64_integers", pcg, 0L, 10L, n, PACKAGE = "vemo")
)
elapsed <- function(expr) system.time(expr)[["elapsed"]]
passed <- 0L
failed <- 0L
for (name in names(cases)) {
  draw <- cases[[name]]
  n <- 2^22
  repeat {
    full <- elapsed(draw(n))
    gc(FALSE)
    if (full >= 1 || n >= 2^29 || (name == "ffi_mt_getrandbits_words" && n * 32 >= 2^31)) break
    n <- n * 2
  }
  if (full < 0.3) {
    cat(sprintf("%-26s skipped: %.0f values take only %.2f s\n", name, n, full))
    next
  }
  delay <- max(0.05, full / 10)
  unlink(stamp)
  system(sprintf("(sleep %.3f; date +%%s.%%N > %s; kill -INT %d) &", delay, stamp, Sys.getpid()))
  outcome <- tryCatch({
    draw(n)
    "completed"
  }, interrupt = function(e) "interrupted")
  ended <- as.numeric(Sys.time())
  # The helper may still be writing its stamp, or (after a call that did not
  # stop) the interrupt may still be pending.
  tryCatch(Sys.sleep(0.2), interrupt = function(e) NULL)
  signalled <- as.numeric(readLines(stamp, warn = FALSE))
  latency <- ended - signalled
  after <- tryCatch(length(draw(3)) == 3L, error = function(e) FALSE)
  ok <- outcome == "interrupted" && latency <= 0.25 && after
  cat(sprintf("%-26s %s: %.0f values take %.2f s; %s %.3f s after the signal; handle %s\n",
              name, if (ok) "ok" else "FAIL", n, full, outcome, latency,
              if (after) "still works" else "broken"))
  if (ok) passed <- passed + 1L else failed <- failed + 1L
  gc(FALSE)
}
cat(sprintf("%d passed, %d failed\n", passed, failed))
EOF
Rscript "$work/check.R" "$work/lib" 2>&1 | tee "$work/out"
line=$(tail -n 1 "$work/out")
[[ $line =~ ^[0-9]+\ passed,\ 0\ failed$ ]] || { [[ $line =~ passed ]] || echo "0 passed, 1 failed"; exit 1; }
