# For the tests that start cluster workers: they find this package where this
# session does.
with_worker_libs <- function(code) {
  old <- Sys.getenv("R_LIBS", unset = NA)
  Sys.setenv(R_LIBS = paste(.libPaths(), collapse = .Platform$path.sep))
  on.exit(if (is.na(old)) Sys.unsetenv("R_LIBS") else Sys.setenv(R_LIBS = old))
  code
}

# Runs `lines` as an R script in a fresh R process that finds this package
# where this session does; the other arguments go to system2().
run_script <- function(lines, ..., env = character()) {
  script <- tempfile(fileext = ".R")
  on.exit(unlink(script))
  writeLines(lines, script)
  libs <- paste(.libPaths(), collapse = .Platform$path.sep)
  system2(file.path(R.home("bin"), "Rscript"), shQuote(script), ...,
          env = c(paste0("R_LIBS=", shQuote(libs)), env))
}
