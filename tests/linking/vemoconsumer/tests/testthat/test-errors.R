test_that("the accessors check what they are given as the routines do", {
  mt_message <- "`ptr` must be a `vemo_mt` external pointer."
  pcg_message <- "Expected PCG64 external pointer."
  cases <- list(
    list(consumer_mt_record_ok, 42, mt_message),
    list(consumer_mt_record_ok, NULL, mt_message),
    list(consumer_mt_record_ok, pcg64(), mt_message),
    list(consumer_mt_record_ok, new("externalptr"), mt_message),
    list(consumer_mt_record_ok, dead_handle(mt19937()), "`vemo_mt` pointer has been finalized."),
    list(consumer_pcg64_record_ok, 42, pcg_message),
    list(consumer_pcg64_record_ok, mt19937(), pcg_message),
    list(consumer_pcg64_record_ok, .subset2(mt19937(), 1L), pcg_message),
    list(consumer_pcg64_record_ok, dead_handle(pcg64()), "PCG64 state pointer is NULL.")
  )
  for (case in cases) expect_error(case[[1]](case[[2]]), case[[3]], fixed = TRUE)
  # Handles are accepted as well as generator objects.
  expect_true(consumer_mt_record_ok(.subset2(mt19937(), 1L)))
  expect_true(consumer_pcg64_record_ok(pcg64()))
})

test_that("a refused generator leaves the call before anything is drawn", {
  g <- pcg64()
  expect_error(consumer_mt_program(g, "random", 0, 0), "vemo_mt", fixed = TRUE)
  expect_identical(pcg64_random(g), pcg64_random(pcg64()))
})
