# Every routine under gctorture(): a collection at every allocation frees
# anything a routine forgot to protect, and the results then differ from the
# same calls made without it (under tools/sanitize.sh, ASan also reports the
# use of the freed vector). The torture is switched on inside the test (the
# R_GCTORTURE variable would also torture R's own start-up) and only around
# the calls themselves, which keeps it fast.

# The plain run comes first, so this loop is already byte-compiled when it
# runs under torture (compiling under torture takes minutes).
eval_all <- function(calls, torture) {
  results <- vector("list", length(calls))
  if (torture) {
    gctorture(TRUE)
    on.exit(gctorture(FALSE))
  }
  for (i in seq_along(calls)) results[i] <- list(eval(calls[[i]]))
  results
}

# Each valid call of every routine on a fresh handle. Returns the results and
# the handles, whose state is compared afterwards by drawing from them.
torture_run <- function(cases, torture) {
  handles <- lapply(cases, function(case) if (case$kind != "none") new_handle(case$kind))
  calls <- lapply(seq_along(cases), function(i) {
    as.call(c(list(quote(.Call), cases[[i]]$symbol), if (!is.null(handles[[i]])) handles[i],
              cases[[i]]$args))
  })
  results <- eval_all(calls, torture)
  for (i in seq_along(cases)) {
    if (is_generator_list(results[[i]])) {
      # Spawned generators: compared by their draws.
      results[i] <- list(lapply(results[[i]], function(child) probe(child[[1L]], "pcg64")))
    } else if (cases[[i]]$kind == "none") {
      handles[[i]] <- results[[i]]
      results[i] <- list(typeof(handles[[i]]))  # compared through draws below
    } else if (typeof(results[[i]]) == "externalptr") {
      results[i] <- list(probe(results[[i]], cases[[i]]$kind))  # a copy: compared by its draws
    }
  }
  list(results = results, handles = handles)
}

test_that("every routine gives the same results with a collection at every allocation", {
  cases <- list()
  for (routine in registered_routines()) {
    entry <- routine_table[[routine$name]]
    if (is.null(entry)) next
    for (args in entry$valid) {
      cases[[length(cases) + 1L]] <- list(name = routine$name, symbol = routine$symbol,
                                          kind = entry$kind, args = args)
    }
  }
  plain <- torture_run(cases, torture = FALSE)
  tortured <- torture_run(cases, torture = TRUE)
  expect_identical(tortured$results, plain$results)
  # The state each call left behind, the pending normal and spare half-word included.
  for (i in seq_along(cases)) {
    kind <- switch(cases[[i]]$name, ffi_mt_new = "mt", ffi_pcg64_new = "pcg64", cases[[i]]$kind)
    expect_identical(probe(tortured$handles[[i]], kind), probe(plain$handles[[i]], kind),
                     label = sprintf("state after %s, case %d", cases[[i]]$name, i))
  }
})
