mt_routines <- list(
  ffi_mt_random = list(1L), ffi_mt_uint32 = list(), ffi_mt_getrandbits_words = list(8L)
)

test_that("MT routines refuse anything but a live MT handle, before their arguments", {
  bad <- list(NULL, 1, "ptr", cleared(mt_handle()))
  messages <- c(rep("`ptr` must be a `vemo_mt` external pointer.", 3),
                "`vemo_mt` pointer has been finalized.")
  for (name in names(mt_routines)) {
    for (i in seq_along(bad)) {
      # An invalid second argument must not win over the handle error.
      args <- c(list(name, bad[[i]]), if (length(mt_routines[[name]])) list(-1L))
      expect_error(do.call(ffi, args), messages[[i]], fixed = TRUE, label = name)
    }
  }
})

test_that("a handle of another kind or a foreign pointer is refused, never read", {
  pcg <- ffi("ffi_pcg64_new")
  foreign <- methods::new("externalptr")
  expect_error(ffi("ffi_mt_random", pcg, 1L), "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE)
  expect_error(ffi("ffi_mt_uint32", foreign), "`ptr` must be a `vemo_mt` external pointer.", fixed = TRUE)
  expect_error(ffi("ffi_pcg64_random", mt_handle(), 1L), "Expected PCG64 external pointer.", fixed = TRUE)
  expect_error(ffi("ffi_pcg64_random", cleared(pcg), 1L), "PCG64 state pointer is NULL.", fixed = TRUE)
})

test_that("only registered routines can be called", {
  expect_error(.Call("handle_new", 0L, PACKAGE = "vemo"))
  dll <- getLoadedDLLs()[["vemo"]]
  expect_false(dll[["dynamicLookup"]])
  # Exactly the routines the generic tests describe (helper-fuzz.R).
  expect_setequal(names(getDLLRegisteredRoutines(dll)$.Call), names(routine_table))
})
