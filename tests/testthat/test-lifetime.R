# Handle lifetime: every record is freed by its handle's finalizer, when the
# handle is collected and when R exits.
#
# R's garbage collector does not see the records (they are C heap), so gc()
# statistics cannot show a leak: the process's resident memory does. Under
# the sanitizers (VEMO_SANITIZED) and valgrind (VEMO_VALGRIND) the churn is
# smaller and resident memory is not compared (their allocators keep freed
# memory aside on purpose); freeing a record twice is what they report there.

resident_mb <- function() {
  status <- readLines("/proc/self/status")
  as.numeric(gsub("[^0-9]", "", grep("^VmRSS:", status, value = TRUE))) / 1024
}

# Creates and drops `n` handles, with a quick (young generation) collection
# every 20000 so the records of dropped handles are freed as the loop goes: R
# alone would collect rarely, since each handle is small on its own heap.
churn <- function(constructor, n) {
  symbol <- getNativeSymbolInfo(constructor, "vemo")
  for (i in seq_len(n)) {
    .Call(symbol)
    if (i %% 20000L == 0L) gc(FALSE, full = FALSE)
  }
  gc(FALSE)
  invisible()
}

instrumented <- function() nzchar(Sys.getenv("VEMO_SANITIZED")) || nzchar(Sys.getenv("VEMO_VALGRIND"))

test_that("a million handles created and dropped leave memory flat", {
  skip_if_not(file.exists("/proc/self/status"), "needs /proc to read resident memory")
  n <- if (nzchar(Sys.getenv("VEMO_VALGRIND"))) 2e3 else if (instrumented()) 1e5 else 1e6
  # MT records are 2.5 kB (a leak of n would be gigabytes), PCG64 records
  # 48 bytes (64 MB per million with the allocator's overhead).
  for (constructor in c("ffi_mt_new", "ffi_pcg64_new")) {
    churn(constructor, min(n, 1e5))  # reach the allocator's working size first
    before <- resident_mb()
    churn(constructor, n)
    grown <- resident_mb() - before
    if (instrumented()) {
      succeed("the instrumented allocator reports a double or wrong free itself")
    } else {
      expect_lt(grown, 32, label = sprintf("MB grown over %g %s", n, constructor))
    }
  }
})

# A finalizer is registered once per handle and R drops it after running it,
# so R code cannot make one handle's finalizer run twice; the C finalizer is
# also not callable from R (only the 18 routines are). What R can show: at
# exit the finalizer of a live handle runs and clears it, so a late user sees
# the finalized error, not freed memory, and the process exits cleanly (a
# second free there would be reported by the sanitizer and valgrind runs).
test_that("live handles are finalized when R exits, once, before later finalizers use them", {
  out <- suppressWarnings(run_script(c(
    'library(vemo)',
    'late <- new.env()',
    # Exit finalizers run newest first: this one runs after the handles'.
    'reg.finalizer(late, function(e) {',
    '  use <- function(name, ...) tryCatch({ .Call(name, ..., PACKAGE = "vemo"); "still live" },',
    '                                       error = conditionMessage)',
    '  cat("mt:", use("ffi_mt_random", mt, 1L), "\\n")',
    '  cat("pcg64:", use("ffi_pcg64_random", pcg, 1L), "\\n")',
    '  gc()',
    '  cat("done\\n")',
    '}, onexit = TRUE)',
    'mt <- .Call("ffi_mt_new", PACKAGE = "vemo")',
    'pcg <- .Call("ffi_pcg64_new", PACKAGE = "vemo")',
    'keep <- lapply(1:1000, function(i) .Call("ffi_mt_new", PACKAGE = "vemo"))',
    'invisible(.Call("ffi_mt_random", mt, 5L, PACKAGE = "vemo"))'
  ), stdout = TRUE, stderr = TRUE))
  expect_null(attr(out, "status"))
  expect_identical(grep("^(mt|pcg64|done)", trimws(out), value = TRUE),
                   c("mt: `vemo_mt` pointer has been finalized.",
                     "pcg64: PCG64 state pointer is NULL.", "done"))
})

# Each unserialize() of a generator gives its handle a new record, which the
# handle's finalizer must free like any other.
test_that("generators serialized and restored in a loop leave memory flat", {
  skip_if_not(file.exists("/proc/self/status"), "needs /proc to read resident memory")
  n <- if (nzchar(Sys.getenv("VEMO_VALGRIND"))) 200 else if (instrumented()) 1e4 else 1e5
  travel <- function(g, n) {
    bytes <- serialize(g, NULL)
    for (i in seq_len(n)) {
      unserialize(serialize(unserialize(bytes), NULL))
      if (i %% 20000L == 0L) gc(FALSE, full = FALSE)
    }
    gc(FALSE)
    invisible()
  }
  for (g in list(mt19937(), pcg64())) {
    # Reach the working size of R's heap and the allocator first, over as many
    # trips as are measured: how far the heap grows between collections
    # depends on what earlier tests left, and a shorter warm-up can leave the
    # measured loop to grow it further.
    travel(g, n)
    before <- resident_mb()
    travel(g, n)
    grown <- resident_mb() - before
    if (instrumented()) {
      succeed("the instrumented allocator reports a leak or a double free itself")
    } else {
      expect_lt(grown, 16, label = sprintf("MB grown over %g round trips of %s", n, class(g)[[1]]))
    }
  }
})
