test_that("the jumping accessors raise vemo's classed errors, naming `g` and the call", {
  cases <- list(
    list(consumer_mt_record_ok, 42, "`g` must be a generator created by `mt19937()`, not 42."),
    list(consumer_mt_record_ok, NULL, "`g` must be a generator created by `mt19937()`, not NULL."),
    list(consumer_mt_record_ok, pcg64(),
         "`g` must be a generator created by `mt19937()`, not an object of class <vemo_pcg64>."),
    list(consumer_mt_record_ok, new("externalptr"),
         "`g` must be a generator created by `mt19937()`, not an externalptr."),
    list(consumer_pcg64_record_ok, 42, "`g` must be a generator created by `pcg64()`, not 42."),
    list(consumer_pcg64_record_ok, mt19937(),
         "`g` must be a generator created by `pcg64()`, not an object of class <vemo_mt19937>."),
    list(consumer_pcg64_record_ok, .subset2(mt19937(), 1L),
         "`g` must be a generator created by `pcg64()`, not an externalptr.")
  )
  for (case in cases) {
    err <- tryCatch(case[[1]](case[[2]]), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_identical(conditionMessage(err), case[[3]])
    expect_identical(conditionCall(err), quote(case[[1]](case[[2]])))  # the call made in R
  }
  # A finalized generator, or its handle: the finalized class and message, alike for both kinds.
  for (case in list(list(consumer_mt_record_ok, mt19937(), "MT19937"),
                    list(consumer_pcg64_record_ok, pcg64(), "PCG64"))) {
    for (dead in list(dead_handle(case[[2]]), unserialize(serialize(case[[2]], NULL, version = 2)))) {
      err <- tryCatch(case[[1]](dead), error = identity)
      expect_s3_class(err, c("vemo_error_finalized", "vemo_error_argument"))
      expect_match(conditionMessage(err), sprintf("`g` is a finalized %s generator", case[[3]]),
                   fixed = TRUE)
    }
  }
  # Handles are accepted as well as generator objects.
  expect_true(consumer_mt_record_ok(.subset2(mt19937(), 1L)))
  expect_true(consumer_pcg64_record_ok(pcg64()))
})

test_that("a refused generator leaves the call before anything is drawn", {
  g <- pcg64()
  expect_error(consumer_mt_program(g, "random", 0, 0), "created by `mt19937()`", fixed = TRUE,
               class = "vemo_error_argument")
  expect_identical(pcg64_random(g), pcg64_random(pcg64()))
})

test_that("the null-pointer accessors report a refusal without an error", {
  expect_identical(consumer_record_or_null(mt19937(), "mt"), list(TRUE, 0L, ""))
  expect_identical(consumer_record_or_null(pcg64(), "pcg64"), list(TRUE, 0L, ""))
  expect_identical(consumer_record_or_null(pcg64(), "mt"),
                   list(FALSE, 1L, "`g` must be a generator created by `mt19937()`, not an object of class <vemo_pcg64>."))
  dead <- consumer_record_or_null(dead_handle(pcg64()), "pcg64")
  expect_identical(dead[1:2], list(FALSE, 2L))
  expect_match(dead[[3]], "`g` is a finalized PCG64 generator", fixed = TRUE)
})

test_that("an Rcpp function whose accessor refuses releases its arguments, in either include order", {
  expect_identical(consumer_rcpp_first(pcg64(3), 1), 1 + pcg64_random(pcg64(3)))
  expect_identical(consumer_rcpp_second(mt19937(3), 1), 1 + mt_random(mt19937(3)))
  for (fun in list(consumer_rcpp_first, consumer_rcpp_second)) {
    err <- tryCatch(fun(42, 1), error = identity)
    expect_match(conditionMessage(err), "^`g` must be a generator created by `(pcg64|mt19937)\\(\\)`, not 42\\.$")
    # Each call converts a new 10^5-integer argument to a NumericVector that
    # Rcpp holds until the function returns or unwinds: 0.8 MB a call, some
    # 160 MB over the loop if a refusal skipped the release.
    invisible(gc())
    before <- sum(gc()[, 2])
    for (i in 1:200) try(fun(mt19937(), seq_len(1e5)), silent = TRUE)
    for (i in 1:200) try(fun(pcg64(), seq_len(1e5)), silent = TRUE)
    invisible(gc())
    expect_lt(sum(gc()[, 2]) - before, 20)
  }
})

test_that("jump() works from the engine's own header", {
  for (n in 0:2) expect_identical(consumer_mt_jump_only(n), mt_random(mt_jump(mt19937(), n)))
})

test_that("the interface version is checked at run time", {
  expect_identical(consumer_api_at_least(2L), list(TRUE, ""))
  newer <- consumer_api_at_least(999L)
  expect_false(newer[[1]])
  expect_match(newer[[2]], "built against vemo's C++ interface version 999, but the installed vemo offers version",
               fixed = TRUE)
})

test_that("calling into vemo before it is loaded says so", {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  so <- system.file("libs", paste0("vemoconsumer", .Platform$dynlib.ext), package = "vemoconsumer")
  writeLines(c(
    sprintf('dll <- dyn.load("%s")', so),
    'r <- .Call(getNativeSymbolInfo("consumer_record_or_null", dll), NULL, "mt")',
    'e <- tryCatch(.Call(getNativeSymbolInfo("consumer_mt_record_ok", dll), NULL), error = conditionMessage)',
    'cat(isNamespaceLoaded("vemo"), r[[2]], r[[3]] == e, e, sep = "\\n")'
  ), script)
  out <- system2(file.path(R.home("bin"), "Rscript"), shQuote(script), stdout = TRUE)
  expect_identical(out[1:3], c("FALSE", "3", "TRUE"))
  expect_match(out[[4]], "vemo is not loaded: a package that uses vemo's C++ interface must import vemo",
               fixed = TRUE)
})
