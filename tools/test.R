# Runs the whole test suite from the repository root:
#   Rscript tools/test.R
# 1. the standalone C++ tests of the generator and digest cores;
# 2. the package's testthat suite against a fresh install in a private library.
# The last line is the summed count, "N passed, N failed".

run_core_tests <- function() {
  out <- system2("bash", "tests/core/run.sh", stdout = TRUE, stderr = TRUE)
  writeLines(out)
  counts <- regmatches(out, regexec("^([0-9]+) passed, ([0-9]+) failed$", out))
  last <- Filter(length, counts)
  if (!length(last)) return(c(passed = 0, failed = 1))
  last <- last[[length(last)]]
  failed <- as.numeric(last[[3]])
  # A failing exit status counts even when the count shows none.
  if (!is.null(attr(out, "status")) && failed == 0) failed <- 1
  c(passed = as.numeric(last[[2]]), failed = failed)
}

# Builds from a copy, so the working tree is left without object files.
copy_package <- function() {
  dest <- tempfile("vemo-src-")
  dir.create(dest)
  parts <- c("DESCRIPTION", "NAMESPACE", "LICENSE", "R", "src", "man", "demo", "tests")
  file.copy(parts[file.exists(parts)], dest, recursive = TRUE)
  dest
}

run_package_tests <- function() {
  lib <- tempfile("vemo-lib-")
  dir.create(lib)
  source_dir <- copy_package()
  status <- system2(file.path(R.home("bin"), "R"), c("CMD", "INSTALL", "--preclean", "--no-multiarch",
                    paste0("--library=", shQuote(lib)), shQuote(source_dir)))
  if (status != 0) {
    message("FAIL: the package does not install")
    return(c(passed = 0, failed = 1))
  }
  .libPaths(c(lib, .libPaths()))
  library(testthat)
  library(vemo, lib.loc = lib)
  results <- as.data.frame(test_dir("tests/testthat", package = "vemo",
                                    load_package = "installed", stop_on_failure = FALSE,
                                    reporter = ProgressReporter$new(show_praise = FALSE)))
  failed <- sum(results$failed) + sum(results$error)
  if (!nrow(results)) {
    message("FAIL: no test ran")
    failed <- 1
  }
  c(passed = sum(results$nb) - sum(results$failed) - sum(results$skipped), failed = failed)
}

core <- run_core_tests()
package <- run_package_tests()
total <- core + package
cat(sprintf("%d passed, %d failed\n", as.integer(total[["passed"]]), as.integer(total[["failed"]])))
quit(status = if (total[["failed"]] > 0) 1L else 0L)
