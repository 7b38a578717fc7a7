# Installs the package from this tree as users get it from CRAN, with its
# vignette built:
#   Rscript tools/install.R [--library=LIB]
# The vignette builder (knitr, with the markdown package's HTML format: no
# pandoc needed) is installed from CRAN first where it is missing. The
# tarball is built in a temporary folder, so the tree is left as it was.

args <- commandArgs(TRUE)
lib_arg <- grep("^--library=", args, value = TRUE)
lib <- if (length(lib_arg)) sub("^--library=", "", lib_arg[[1L]]) else .libPaths()[[1L]]

builders <- c("knitr", "markdown")
missing <- builders[!vapply(builders, requireNamespace, logical(1), quietly = TRUE)]
if (length(missing)) {
  repos <- getOption("repos")
  if (is.null(repos) || identical(unname(repos[["CRAN"]]), "@CRAN@")) {
    repos <- c(CRAN = "https://cloud.r-project.org")
  }
  install.packages(missing, lib = lib, repos = repos)
}

r <- file.path(R.home("bin"), "R")
script <- sub("^--file=", "", grep("^--file=", commandArgs(FALSE), value = TRUE)[[1L]])
root <- dirname(dirname(normalizePath(script)))
build_dir <- tempfile("vemo-build-")
dir.create(build_dir)
old <- setwd(build_dir)
on.exit(setwd(old), add = TRUE)

run <- function(...) {
  status <- system2(r, c(...))
  if (status != 0) {
    message("failed: R ", paste(c(...), collapse = " "))
    quit(status = 1L)
  }
}
run("CMD", "build", shQuote(root))
tarball <- list.files(build_dir, pattern = "^vemo_.*\\.tar\\.gz$", full.names = TRUE)
run("CMD", "INSTALL", paste0("--library=", shQuote(lib)), shQuote(tarball))
setwd(old)
unlink(build_dir, recursive = TRUE)
