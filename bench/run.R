# Benchmark of vemo's native routines against base R and the floor of simply
# filling a vector, and of C++ loops over its public engines. From the
# repository root:
#
#   Rscript bench/run.R [--iterations=N] [--passes=P] [--rounds=R]
#
# What is timed lives in the subject files bench/rows-*.R, one row per case
# (bench/helpers.R describes a row, and holds the timing, the ratios and goals,
# the tables and the vignette's figures): a new routine adds one row there.
#
# Installs the current tree (from a copy, with R's default compiler flags)
# into a private library, then times every case twice, each time in a fresh
# R process: once with the allocator kept warm, once with glibc's defaults.
# Why both: on some machines the first touch of freshly mapped memory is very
# slow (tens of ns per 8 bytes), and by default glibc maps large blocks afresh
# and gives freed memory back to the system (when R's garbage collector frees
# several vectors at once, say), so a vector of 10^6 doubles often pays that
# cost, whoever fills it. The warm run sets
#   MALLOC_MMAP_THRESHOLD_=33554432 MALLOC_TRIM_THRESHOLD_=1073741824
# so that freed vectors below 32 MiB stay in the heap and are reused, which
# shows what the code itself costs. Goals are judged on the warm figures.
#
# Times are medians of bench::mark() iterations (GC pauses included, as a
# user sees them). Each child goes over all cases P times, and the children
# run in R rounds alternating warm and cold; each time reported is the lowest
# of those medians, since other processes on the machine only ever add time,
# and a burst of load then spoils one pass of a case rather than all of it.
# Cases that fail (a routine not there yet) are reported as "n/a".

script_path <- function() {
  arg <- grep("^--file=", commandArgs(FALSE), value = TRUE)
  normalizePath(sub("^--file=", "", arg[[1]]))
}

BENCH_DIR <- dirname(script_path())
source(file.path(BENCH_DIR, "helpers.R"))
source(file.path(BENCH_DIR, "paths.R"))

WARM_ENV <- c(MALLOC_MMAP_THRESHOLD_ = "33554432", MALLOC_TRIM_THRESHOLD_ = "1073741824")

# ---------------------------------------------------------------------------
# Child: time every subject's rows with the package installed in `lib`; save
# the tables.

bench_child <- function(lib, out, iterations, passes, only = NULL) {
  suppressPackageStartupMessages(library(vemo, lib.loc = lib))
  ns <- asNamespace("vemo")
  env <- new.env(parent = ns)  # sees the registered routines and the R API
  env$n <- 1e6
  env$g <- mt19937()
  env$pg <- pcg64()
  env$h <- .Call(ns$ffi_mt_new)
  env$p <- .Call(ns$ffi_pcg64_new)
  # The consumer package's C++ loops over the public engines (n/a without it).
  env$cons <- if (requireNamespace("vemoconsumer", lib.loc = lib, quietly = TRUE)) {
    asNamespace("vemoconsumer")
  }
  subjects <- read_subjects(BENCH_DIR)
  if (!is.null(only)) subjects <- Filter(function(s) s$file %in% only, subjects)
  saveRDS(time_subjects(subjects, env, iterations, passes), out)
}

# ---------------------------------------------------------------------------
# Parent: install, run both children, print the table and the goals.

install_tree <- function(root) {
  src <- tempfile("vemo-bench-src-")
  lib <- tempfile("vemo-bench-lib-")
  dir.create(src)
  dir.create(lib)
  parts <- c("DESCRIPTION", "NAMESPACE", "LICENSE", "R", "src", "inst", "man", "demo", "tests")
  parts <- file.path(root, parts)
  file.copy(parts[file.exists(parts)], src, recursive = TRUE)
  # An empty user Makevars: R's default flags, whatever ~/.R/Makevars says.
  makevars <- tempfile()
  file.create(makevars)
  log <- tempfile()
  status <- system2(file.path(R.home("bin"), "R"),
                    c("CMD", "INSTALL", "--preclean", "--no-multiarch",
                      paste0("--library=", shQuote(lib)), shQuote(src)),
                    stdout = log, stderr = log, env = paste0("R_MAKEVARS_USER=", makevars))
  if (status != 0) {
    writeLines(readLines(log))
    stop("the package does not install")
  }
  consumer <- file.path(root, "tests", "linking", "vemoconsumer")
  if (dir.exists(consumer)) {
    file.copy(consumer, src, recursive = TRUE)
    status <- system2(file.path(R.home("bin"), "R"),
                      c("CMD", "INSTALL", "--preclean", "--no-multiarch",
                        paste0("--library=", shQuote(lib)), shQuote(file.path(src, "vemoconsumer"))),
                      stdout = log, stderr = log, env = paste0("R_MAKEVARS_USER=", makevars))
    if (status != 0) cat("The consumer package does not install: its C++ cases are n/a.\n")
  }
  lib
}

# `mode` "--child-paths" times the rows of rows-simd.R alone; `env` adds
# variables to the child's environment.
run_child <- function(script, lib, warm, iterations, passes, mode = "--child", env = character()) {
  out <- tempfile(fileext = ".rds")
  unset <- c("-u", "MALLOC_MMAP_THRESHOLD_", "-u", "MALLOC_TRIM_THRESHOLD_")
  set <- if (warm) paste0(names(WARM_ENV), "=", WARM_ENV) else character()
  set <- c(set, if (length(env)) paste0(names(env), "=", shQuote(env)))
  status <- system2("env", c(unset, set, file.path(R.home("bin"), "Rscript"), shQuote(script),
                             mode, shQuote(lib), shQuote(out), iterations, passes))
  if (status != 0) stop("the benchmark child process failed")
  readRDS(out)
}

report <- function(subjects, warm, cold, iterations, runs) {
  cat("Warm: ", paste0(names(WARM_ENV), "=", WARM_ENV, collapse = " "),
      " keeps freed memory in the heap.\n",
      "Cold: glibc defaults, which map large blocks afresh and give freed memory back.\n",
      sep = "")
  cat(sprintf(paste0("Each time: the lowest of %d medians, from %s (%d iterations per case;",
                     " 50 times as many for calls under a millisecond, a fifth for calls",
                     " over 0.1 s).\n"), length(warm), runs, iterations))
  report_subjects(subjects, warm, cold)
}

load_average <- function() {
  tryCatch(paste(strsplit(readLines("/proc/loadavg"), " ")[[1]][1:3], collapse = " "),
           error = function(e) "?", warning = function(w) "?")
}

main <- function(args) {
  if (length(args) && args[[1]] == "--child") {
    return(bench_child(args[[2]], args[[3]], as.integer(args[[4]]), as.integer(args[[5]])))
  }
  if (length(args) && args[[1]] == "--child-paths") {
    return(bench_child(args[[2]], args[[3]], as.integer(args[[4]]), as.integer(args[[5]]), only = "rows-simd.R"))
  }
  option <- function(name, default) {
    hit <- grep(sprintf("^--%s=", name), args, value = TRUE)
    if (length(hit)) as.integer(sub("^[^=]*=", "", hit[[1]])) else default
  }
  iterations <- option("iterations", 30L)
  passes <- option("passes", 3L)
  rounds <- option("rounds", 1L)
  if (!requireNamespace("bench", quietly = TRUE)) stop("the benchmark needs the 'bench' package")
  script <- script_path()
  root <- dirname(dirname(script))
  head <- tryCatch(system2("git", c("-C", shQuote(root), "rev-parse", "--short", "HEAD"),
                           stdout = TRUE, stderr = FALSE), error = function(e) "?", warning = function(w) "?")
  cat("vemo benchmark: tree at", head, "| ", R.version.string, "| CXX17FLAGS:",
      system2(file.path(R.home("bin"), "R"), c("CMD", "config", "CXX17FLAGS"), stdout = TRUE), "\n")
  cpu <- tryCatch(grep("^model name", readLines("/proc/cpuinfo"), value = TRUE)[[1]],
                  error = function(e) "", warning = function(w) "")
  if (nzchar(cpu)) cat(sub("^model name\\s*:\\s*", "CPU: ", cpu), "\n")
  cat("Installing the current tree into a private library...\n")
  lib <- install_tree(root)
  runs <- sprintf("%d pass%s over the cases in each of %d round%s of two child processes",
                  passes, if (passes == 1) "" else "es", rounds, if (rounds == 1) "" else "s")
  cat("Running ", runs, ", one with a warm and one with a cold allocator...\n", sep = "")
  cat("Load average before:", load_average(), "\n")
  warm <- cold <- list()
  for (r in seq_len(rounds)) {
    warm <- c(warm, run_child(script, lib, warm = TRUE, iterations, passes))
    cold <- c(cold, run_child(script, lib, warm = FALSE, iterations, passes))
  }
  cat("Load average after: ", load_average(), "\n\n")
  # Some subject files make generators as they are read.
  .libPaths(c(lib, .libPaths()))
  subjects <- read_subjects(BENCH_DIR)
  best <- report(subjects, warm, cold, iterations, runs)
  write_figures(subjects, best, root, cpu)
  if (option("paths", 1L) == 1L) report_paths(script, lib, iterations, passes, subjects)
  invisible()
}

main(commandArgs(trailingOnly = TRUE))
