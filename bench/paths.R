# Each vector path on its own: the rows of rows-simd.R timed again in fresh R
# processes (warm allocator) that switch paths off from the start with
# VEMO_SIMD_OFF (bench/README.md), their peers timed in the same process, so
# each setting's ratios come from one run. A setting that switches off
# nothing more than an earlier one on this processor is skipped. Sourced by
# bench/run.R.

PATH_SETTINGS <- c("every path" = "", "AVX-512 off" = "avx512", "AVX-512 and AVX2 off" = "avx512,avx2",
                   "all off (MT one lane too)" = "all")

# The settings that differ here, as the paths each leaves on.
distinct_settings <- function() {
  paths <- asNamespace("vemo")$ffi_simd_paths
  on.exit(.Call(paths, character()))
  left <- lapply(PATH_SETTINGS, function(off) .Call(paths, strsplit(off, ",")[[1]]))
  PATH_SETTINGS[!duplicated(left)]
}

report_paths <- function(script, lib, iterations, passes, subjects) {
  subject <- Filter(function(s) identical(s$file, "rows-simd.R"), subjects)
  if (!length(subject)) return(invisible())
  rows <- subject[[1]]$rows
  settings <- distinct_settings()
  cat("\nVector paths, each setting in its own process (warm allocator)\n")
  cat("Load average before:", load_average(), "\n")
  best <- lapply(settings, function(off) {
    best_times(run_child(script, lib, warm = TRUE, iterations, passes, mode = "--child-paths",
                         env = c(VEMO_SIMD_OFF = off)))
  })
  cat("Load average after: ", load_average(), "\n")
  shown <- rows[!duplicated(vapply(rows, `[[`, "", "expr"))]
  ns <- sapply(best, function(b) fmt_num(time_of(b, vapply(shown, `[[`, "", "expr")) / 1e6 * 1e9))
  print_rows(c("ns per element", names(settings)), cbind(vapply(shown, `[[`, "", "label"), ns))
  goals <- Filter(function(r) !is.null(r$peer), rows)
  cells <- sapply(best, function(b) {
    ratio <- vapply(goals, function(r) time_of(b, r$expr) / time_of(b, r$peer), 0)
    verdict <- vapply(seq_along(goals), function(k) {
      goal <- goals[[k]]$goal
      if (is.null(goal) || is.na(ratio[[k]])) "" else if (ratio[[k]] <= goal) " PASS" else " MISS"
    }, "")
    paste0(fmt_num(ratio), verdict)
  })
  cat("\n")
  labels <- vapply(goals, function(r) {
    paste0(r$label, " / ", peer_label(r$peer, rows), if (is.null(r$goal)) "" else paste(" <=", r$goal))
  }, "")
  print_rows(c("ratio", names(settings)), cbind(labels, cells))
}
