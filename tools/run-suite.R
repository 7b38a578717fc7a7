# Runs the testthat suite against an installed copy of the package, for the
# check scripts that run it in an instrumented R:
#   Rscript tools/run-suite.R LIB TESTDIR [FILTER]
# LIB is the library holding the install, FILTER a perl regex on test file
# names. The last line is "suite: N passed, N failed".
args <- commandArgs(TRUE)
.libPaths(c(args[[1]], .libPaths()))
library(testthat)
library(vemo, lib.loc = args[[1]])
filter <- if (length(args) >= 3L) args[[3]] else NULL
# Every failure is listed, not only the first ten.
options(testthat.summary.max_reports = Inf)
results <- as.data.frame(test_dir(args[[2]], filter = filter, perl = TRUE, package = "vemo",
                                  load_package = "installed", stop_on_failure = FALSE,
                                  reporter = SummaryReporter$new(show_praise = FALSE)))
failed <- sum(results$failed) + sum(results$error)
passed <- sum(results$nb) - sum(results$failed) - sum(results$skipped)
cat(sprintf("suite: %d passed, %d failed\n", as.integer(passed), as.integer(failed)))
