#!/usr/bin/env bash
# Checks that long vector draws and seedings stop promptly on an interrupt
# (SIGINT, as Ctrl-C sends), for every routine that loops over a vector:
#   bash tools/interrupt.sh
# The package is built from a copy of the tree into a private library. For
# each routine an R process first times an uninterrupted call, growing the
# size until it takes about a second (at most 2^29 elements), then repeats it
# while a helper process sends it SIGINT after a tenth of that time, and again
# after six tenths (a later phase of the work must check too). The call must
# end in R's interrupt condition, the handle must work afterwards, and a
# seeding must leave the generator as it was.
#
# How soon counts as prompt is measured against the routine itself, so that a
# busy machine (slower per chunk) does not fail correct code: the allowance is
# 20 chunks' worth of its own measured time per element, at least 0.25 s, but
# never more than half the time the call has left to run. A routine that
# never checks only stops at the end, so it still fails.
# A miss is retried once (a signal can land during a pause of the machine),
# and a signal that came only after the call had ended is aimed earlier.
# This is a timing check, so it is a script and not part of the test suite.
# The last line is "N passed, N failed".
set -u -o pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/vemo-interrupt-XXXXXX)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/pkg" "$work/lib"
source "$root/tools/copy-package.sh"
copy_package "$root" "$work/pkg"
install_package "$work/pkg" "$work/lib" "$work/install.log" || exit 1

cat > "$work/check.R" <<'EOF'
library(vemo, lib.loc = commandArgs(TRUE)[[1]])
mt <- .Call("ffi_mt_new", PACKAGE = "vemo")
pcg <- .Call("ffi_pcg64_new", PACKAGE = "vemo")
mt_object <- mt19937()
stamp <- tempfile()
call <- function(name, ...) .Call(name, ..., PACKAGE = "vemo")
mt_state <- function() call("ffi_mt_getstate", mt)
# Each routine: `prepare(n)` makes its input for `n` elements (outside the
# timed call) and returns the call; `chunk` is the number of elements it
# handles between two interrupt checks; `keeps_state` that an interrupted
# call must leave the generator as it was.
routine <- function(prepare, chunk = 2^16, max_n = 2^29, keeps_state = FALSE) {
  list(prepare = prepare, chunk = chunk, max_n = max_n, keeps_state = keeps_state)
}
cases <- list(
  ffi_mt_random = routine(function(n) function() call("ffi_mt_random", mt, n)),
  ffi_mt_getrandbits_words = routine(function(n) function() call("ffi_mt_getrandbits_words", mt, n * 32),
                                     max_n = 2^26 - 1),
  ffi_mt_shuffle_perm = routine(function(n) function() call("ffi_mt_shuffle_perm", mt, n), chunk = 2^14),
  ffi_mt_np_randn = routine(function(n) function() call("ffi_mt_np_randn", mt, n, 0, 1)),
  ffi_mt_np_randint = routine(function(n) function() call("ffi_mt_np_randint", mt, 0L, 10L, n)),
  ffi_mt_seed_words = routine(function(n) {
    key <- rep(1, n)
    function() call("ffi_mt_seed_words", mt, key)
  }, keeps_state = TRUE),
  # A leading 1 makes every byte count in the key, not only in the digest.
  ffi_mt_seed_bytes = routine(function(n) {
    bytes <- raw(n)
    bytes[[1]] <- as.raw(1)
    function() call("ffi_mt_seed_bytes", mt, bytes)
  }, chunk = 2^17, keeps_state = TRUE),
  # A string seed becomes bytes in R before the routine digests them.
  mt_seed_string = routine(function(n) {
    text <- strrep("a", n)
    function() mt_seed(mt_object, text)
  }, chunk = 2^17),
  ffi_pcg64_random = routine(function(n) function() call("ffi_pcg64_random", pcg, n)),
  ffi_pcg64_integers = routine(function(n) function() call("ffi_pcg64_integers", pcg, 0L, 10L, n)),
  ffi_pcg64_seed_words = routine(function(n) {
    entropy <- rep(1, n)
    function() call("ffi_pcg64_seed_words", pcg, entropy, double())
  }),
  ffi_mt_np_randint_one_value = routine(function(n) function() call("ffi_mt_np_randint", mt, 7L, 8L, n)),
  ffi_mt_uniform = routine(function(n) function() call("ffi_mt_uniform", mt, n, -1, 1)),
  ffi_mt_exponential = routine(function(n) function() call("ffi_mt_exponential", mt, n, 2)),
  ffi_mt_randbelow_vector = routine(function(n) function() call("ffi_mt_randbelow_vector", mt, 1e6, n)),
  # A full reordering takes the pool method, a population far beyond the
  # sample the set method; both swap or probe at random in a large table.
  ffi_mt_sample_int_pool = routine(function(n) function() call("ffi_mt_sample_int", mt, n, n),
                                   chunk = 2^14),
  ffi_mt_sample_int_set = routine(function(n) function() call("ffi_mt_sample_int", mt, 2^40, n),
                                  chunk = 2^14, max_n = 2^24),
  ffi_mt_sample_replace = routine(function(n) function() call("ffi_mt_sample_replace", mt, 1e6, n)),
  ffi_mt_sample_weighted = routine(function(n) {
    prob <- as.double(1:1000)
    function() call("ffi_mt_sample_weighted", mt, prob, n)
  }),
  ffi_mt_randint_wide = routine(function(n) function() call("ffi_mt_randint_wide", mt, 0, 2^40, n)),
  ffi_pcg64_uniform = routine(function(n) function() call("ffi_pcg64_uniform", pcg, n, -1, 1)),
  ffi_pcg64_uint32 = routine(function(n) function() call("ffi_pcg64_uint32", pcg, n)),
  ffi_pcg64_shuffle_perm = routine(function(n) function() call("ffi_pcg64_shuffle_perm", pcg, n),
                                   chunk = 2^14),
  ffi_pcg64_integers_wide = routine(function(n) function() call("ffi_pcg64_integers_wide", pcg, 0, 2^40, n)),
  ffi_pcg64_integers_wide_narrow = routine(function(n) {
    function() call("ffi_pcg64_integers_wide", pcg, 0, 1e9, n)
  }),
  # The distributions: MT draws from a tempered copy of the block, PCG64 from
  # outputs made ahead in bulk; both must hand the record back whole at
  # every check.
  ffi_mt_normal = routine(function(n) function() call("ffi_mt_normal", mt, n, 0, 1)),
  ffi_mt_binomial = routine(function(n) function() call("ffi_mt_binomial", mt, n, 1e6, 0.4)),
  ffi_mt_poisson = routine(function(n) function() call("ffi_mt_poisson", mt, n, 1000)),
  ffi_pcg64_normal = routine(function(n) function() call("ffi_pcg64_normal", pcg, n, 0, 1)),
  ffi_pcg64_gamma = routine(function(n) function() call("ffi_pcg64_gamma", pcg, n, 0.5, NULL, NULL)),
  ffi_pcg64_binomial = routine(function(n) function() call("ffi_pcg64_binomial", pcg, n, 1000, 0.7)),
  # Cheap draws with single parameters: a check of the parameters that went
  # over every draw (rather than each distinct value once) would hold up the
  # first interrupt check for much of the call.
  ffi_mt_randrange = routine(function(n) function() call("ffi_mt_randrange", mt, 0, 10, 1, n)),
  ffi_mt_triangular = routine(function(n) function() call("ffi_mt_triangular", mt, n, 0, 1, 0.3)),
  ffi_mt_binomial_prob_0 = routine(function(n) function() call("ffi_mt_binomial", mt, n, 1e6, 0)),
  ffi_pcg64_negative_binomial = routine(function(n) {
    function() call("ffi_pcg64_negative_binomial", pcg, n, 3, 0.5)
  }),
  # A single-parameter fill in runs (the Weibull's runs alike), and vectors
  # of 10 in chunks of whole vectors.
  ffi_pcg64_logistic = routine(function(n) function() call("ffi_pcg64_logistic", pcg, n, 0, 1)),
  ffi_pcg64_dirichlet = routine(function(n) {
    alpha <- as.double(1:10)
    function() call("ffi_pcg64_dirichlet", pcg, n, alpha)
  }, chunk = 6553, max_n = 2^27),
  ffi_pcg64_mvnorm = routine(function(n) {
    mean <- as.double(1:10)
    factor <- diag(10)
    function() call("ffi_pcg64_mvnorm", pcg, n, mean, factor)
  }, chunk = 6553, max_n = 2^27),
  # PCG64 sampling: Floyd's method probes a set at random, the tail shuffle
  # an array or a table, the rounds of weights without replacement are
  # checked between rounds; the shuffles along a margin go line by line.
  ffi_pcg64_sample_replace = routine(function(n) function() call("ffi_pcg64_sample_replace", pcg, 1e6, n)),
  ffi_pcg64_sample_int_floyd = routine(function(n) function() call("ffi_pcg64_sample_int", pcg, 2^40, n, TRUE),
                                       chunk = 2^14, max_n = 2^24),
  ffi_pcg64_sample_int_tail = routine(function(n) function() call("ffi_pcg64_sample_int", pcg, n, n %/% 2, TRUE),
                                      chunk = 2^14),
  ffi_pcg64_sample_weighted = routine(function(n) {
    prob <- rep(1 / 1000, 1000)
    function() call("ffi_pcg64_sample_weighted", pcg, prob, n, TRUE)
  }),
  ffi_pcg64_sample_weighted_rounds = routine(function(n) {
    prob <- rep(1 / n, n)
    function() call("ffi_pcg64_sample_weighted", pcg, prob, min(n, 2^20), FALSE)
  }, chunk = 2^20),
  ffi_pcg64_permuted_rows = routine(function(n) {
    x <- matrix(0, 1024, n %/% 1024)
    function() call("ffi_pcg64_permuted", pcg, x, 1L)
  }),
  ffi_pcg64_permuted_whole = routine(function(n) {
    x <- matrix(0, 2, n %/% 2)
    function() call("ffi_pcg64_permuted", pcg, x, 0L)
  }, chunk = 2^14),
  ffi_pcg64_bytes = routine(function(n) function() call("ffi_pcg64_bytes", pcg, n)),
  ffi_pcg64_zipf = routine(function(n) function() call("ffi_pcg64_zipf", pcg, n, 1.001), chunk = 2^16 / 28),
  ffi_pcg64_mvhypergeometric_count = routine(function(n) {
    function() call("ffi_pcg64_mvhypergeometric", pcg, n %/% 64, c(500, 500), 400, 2L)
  }, chunk = 64 * 64)
)
elapsed <- function(expr) system.time(expr)[["elapsed"]]

# Interrupts `run` after `delay` s; returns the outcome, the seconds from the
# signal to the end of the call, and whether the generator kept its state.
interrupt_after <- function(run, delay) {
  unlink(stamp)
  before <- mt_state()
  system(sprintf("(sleep %.3f; date +%%s.%%N > %s; kill -INT %d) &", delay, stamp, Sys.getpid()))
  outcome <- tryCatch({
    run()
    "completed"
  }, interrupt = function(e) "interrupted")
  ended <- as.numeric(Sys.time())
  # A call that did not stop leaves the interrupt pending, to be raised at
  # some later point; the helper may still be writing its stamp, and sends
  # the signal just after it.
  settle <- function() {
    for (i in 1:200) {
      if (file.exists(stamp) && length(readLines(stamp, warn = FALSE)) == 1L) break
      Sys.sleep(0.05)
    }
    Sys.sleep(0.3)
  }
  repeat if (tryCatch({
    settle()
    TRUE
  }, interrupt = function(e) FALSE)) break
  signalled <- as.numeric(readLines(stamp, warn = FALSE))
  list(outcome = outcome, latency = ended - signalled, kept = identical(before, mt_state()))
}

check <- function(name) {
  case <- cases[[name]]
  n <- 2^16
  repeat {
    run <- case$prepare(n)
    full <- elapsed(run())
    if (full >= 1 || n >= case$max_n) break
    rm(run)
    gc(FALSE)
    n <- min(n * 2, case$max_n)
  }
  # Too quick to aim a signal at reliably; shown, not counted.
  if (full < 0.3) {
    cat(sprintf("%-26s skipped: %.0f values take only %.2f s\n", name, n, full))
    return(NA)
  }
  per_chunk <- full / n * case$chunk
  # Early and past the middle, so that a later phase without checks shows too.
  for (point in c(0.1, 0.6)) {
    misses <- 0
    for (attempt in 1:5) {
      allowed <- min(max(0.25, 20 * per_chunk), (1 - point) * full / 2)
      got <- interrupt_after(run, max(0.05, point * full))
      after <- tryCatch(length(call("ffi_mt_random", mt, 3)) == 3L &&
                          length(call("ffi_pcg64_random", pcg, 3)) == 3L, error = function(e) FALSE)
      ok <- got$outcome == "interrupted" && got$latency <= allowed && after &&
        (got$kept || !case$keeps_state)
      # On a busy machine a call can end before the signal: that says
      # nothing about the routine, so aim earlier and try again.
      early <- got$outcome == "completed" && got$latency < 0
      if (!ok && !early) misses <- misses + 1
      verdict <- if (ok) "ok" else if (early) "signal too late" else if (misses == 1) "miss" else "FAIL"
      cat(sprintf("%-26s %s: %.0f values take %.2f s (%.1f ms a chunk); signal at %.2f; %s %.3f s after it (allowed %.3f s); handle %s%s\n",
                  name, verdict, n, full, 1000 * per_chunk, point, got$outcome, got$latency, allowed,
                  if (after) "still works" else "broken",
                  if (case$keeps_state) if (got$kept) "; state unchanged" else "; state changed" else ""))
      gc(FALSE)
      if (ok || misses == 2) break
      if (early) point <- point * 0.7
    }
    if (!ok) break
  }
  ok
}

passed <- 0L
failed <- 0L
for (name in names(cases)) {
  # An interrupt raised outside the call under test fails the routine.
  ok <- tryCatch(check(name), interrupt = function(e) {
    cat(sprintf("%-26s FAIL: interrupted after the call had returned\n", name))
    FALSE
  })
  if (isTRUE(ok)) passed <- passed + 1L else if (!is.na(ok)) failed <- failed + 1L
  gc(FALSE)
}
cat(sprintf("%d passed, %d failed\n", passed, failed))
EOF
Rscript "$work/check.R" "$work/lib" 2>&1 | tee "$work/out"
line=$(tail -n 1 "$work/out")
[[ $line =~ ^[0-9]+\ passed,\ 0\ failed$ ]] || { [[ $line =~ passed ]] || echo "0 passed, 1 failed"; exit 1; }
