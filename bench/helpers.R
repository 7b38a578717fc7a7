# What every benchmark subject shares: reading the subject files, timing,
# ratios and goals, the tables, and the vignette's figures. Sourced by
# bench/run.R.
#
# A subject file bench/rows-<topic>.R defines
#   title  a line for its table (optional)
#   rows   list(list(label = , expr = , peer = , goal = ), ...)
#   setup  function(env) that adds what its rows need to `env` (optional)
# Each row times `expr`, a string evaluated in an environment holding
# g <- mt19937(), pg <- pcg64(), n <- 1e6, the bare handles h and p, `cons`
# (the consumer package's namespace, or NULL) and whatever setups added, with
# vemo's namespace behind it (so its registered routines are in scope).
#   peer   NULL, an expression timed the same way, or a fixed time in seconds
#   goal   NULL, or the largest allowed ratio of the row's time to the peer's
# Optional fields: `per`, the number of elements a call makes, to report time
# per element (default 1, time per call); `unit`, what that element is called
# ("elem" when per > 1, else "call"); `figure`, c(draw, generator) to write
# the row's time per element into the vignette's figures.
# An expression is timed once however many rows name it, as a row or a peer.

FIELDS <- c("label", "expr", "peer", "goal", "per", "unit", "figure")

read_subjects <- function(dir) {
  files <- sort(list.files(dir, pattern = "^rows-.*\\.R$", full.names = TRUE))
  lapply(files, function(file) {
    env <- new.env(parent = globalenv())
    sys.source(file, envir = env)
    topic <- sub("^rows-(.*)\\.R$", "\\1", basename(file))
    rows <- lapply(env$rows, complete_row, file = basename(file))
    list(title = if (is.null(env$title)) topic else env$title, rows = rows,
         setup = env$setup, file = basename(file))
  })
}

complete_row <- function(row, file) {
  unknown <- setdiff(names(row), FIELDS)
  if (length(unknown) || !is.character(row$label) || !is.character(row$expr)) {
    stop(sprintf("%s: a row needs `label` and `expr` strings and no other fields than %s",
                 file, paste(FIELDS, collapse = ", ")))
  }
  if (is.null(row$per)) row$per <- 1
  if (is.null(row$unit)) row$unit <- if (row$per > 1) "elem" else "call"
  row
}

# Every expression the subjects time, rows' and peers' alike.
subject_exprs <- function(subjects) {
  rows <- unlist(lapply(subjects, `[[`, "rows"), recursive = FALSE)
  peers <- Filter(is.character, lapply(rows, `[[`, "peer"))
  unique(c(vapply(rows, `[[`, "", "expr"), unlist(peers)))
}

# ---------------------------------------------------------------------------
# Timing, in the child process.

# Seconds per call (the median of bench::mark() iterations, GC pauses
# included, as a user sees them), bytes allocated and the result's size. A
# first call finds stubs and lets R compile the closures involved; its time
# sets the iterations: quick calls get many more, slow ones fewer.
time_expr <- function(text, env, iterations) {
  expr <- str2lang(text)
  started <- proc.time()[["elapsed"]]
  first <- tryCatch(eval(expr, env), error = function(e) e)
  took <- proc.time()[["elapsed"]] - started
  if (inherits(first, "error")) {
    return(data.frame(expr = text, time = NA_real_, alloc = NA_real_, size = NA_real_,
                      note = conditionMessage(first)))
  }
  for (i in 1:2) eval(expr, env)
  runs <- if (took < 1e-3) 50L * iterations else if (took > 0.1) max(3L, iterations %/% 5L) else iterations
  m <- bench::mark(exprs = list(expr), env = env, iterations = runs, check = FALSE,
                   filter_gc = FALSE, memory = capabilities("profmem"))
  data.frame(expr = text, time = as.numeric(m$median), alloc = as.numeric(m$mem_alloc),
             size = as.numeric(utils::object.size(first)), note = "")
}

# One table per pass over every expression, after every subject's setup.
time_subjects <- function(subjects, env, iterations, passes) {
  for (s in subjects) if (is.function(s$setup)) s$setup(env)
  exprs <- subject_exprs(subjects)
  lapply(seq_len(passes), function(pass) {
    do.call(rbind, lapply(exprs, time_expr, env = env, iterations = iterations))
  })
}

# ---------------------------------------------------------------------------
# Reporting, in the parent.

fmt_num <- function(x) {
  ifelse(is.na(x), "n/a", formatC(signif(x, 3), format = "fg", digits = 3, flag = "#"))
}

fmt_bytes <- function(x) ifelse(is.na(x), "", format(x, big.mark = ",", scientific = FALSE))

# Fixed-width columns: the first left-aligned, the rest right-aligned.
print_rows <- function(header, rows) {
  cells <- rbind(header, rows)
  width <- apply(nchar(cells), 2, max)
  for (i in seq_len(nrow(cells))) {
    line <- sprintf("%*s", width, cells[i, ])
    line[[1]] <- sprintf("%-*s", width[[1]], cells[i, 1])
    cat(" ", paste(line, collapse = "  "), "\n", sep = "")
  }
}

# Per expression: the lowest time over all passes of all children (load from
# other processes only ever adds time), and the first pass's other columns.
best_times <- function(tables) {
  first <- tables[[1]]
  times <- do.call(cbind, lapply(tables, function(t) t$time[match(first$expr, t$expr)]))
  first$time <- apply(times, 1, function(v) if (all(is.na(v))) NA_real_ else min(v, na.rm = TRUE))
  first
}

time_of <- function(best, expr) best$time[match(expr, best$expr)]

# A peer as the goal tables name it: the label of the row that times it, the
# expression itself, or a fixed time.
peer_label <- function(peer, rows) {
  if (is.numeric(peer)) {
    unit <- if (peer >= 1e-3) c(1e-3, "ms") else c(1e-6, "us")
    return(paste(format(peer / as.numeric(unit[[1]])), unit[[2]]))
  }
  hit <- Filter(function(r) identical(r$expr, peer), rows)
  if (length(hit)) hit[[1]]$label else peer
}

print_subject <- function(subject, warm, cold) {
  cat("\n", subject$title, "\n", sep = "")
  rows <- subject$rows
  # An expression named by several rows is shown once.
  rows <- rows[!duplicated(vapply(rows, `[[`, "", "expr"))]
  if (!length(rows)) {
    cat(" (no rows yet)\n")
    return(invisible())
  }
  exprs <- vapply(rows, `[[`, "", "expr")
  per <- vapply(rows, `[[`, 0, "per")
  at <- match(exprs, warm$expr)
  alloc <- warm$alloc[at]
  size <- ifelse(per > 1, warm$size[at], NA)
  check <- ifelse(is.na(alloc) | is.na(size), "", ifelse(alloc == size, "ok", "EXTRA"))
  print_rows(c("", "ns warm", "ns cold", "per", "bytes allocated", "result size", ""),
             cbind(vapply(rows, `[[`, "", "label"), fmt_num(warm$time[at] / per * 1e9),
                   fmt_num(time_of(cold, exprs) / per * 1e9), vapply(rows, `[[`, "", "unit"),
                   fmt_bytes(alloc), fmt_bytes(size), check))
  notes <- unique(warm$note[at][nzchar(warm$note[at])])
  if (length(notes)) cat(" n/a: ", paste(notes, collapse = "; "), "\n", sep = "")
}

# Rows with a peer: the ratio of their times, per call, against the goal.
print_goals <- function(subjects, warm) {
  all_rows <- unlist(lapply(subjects, `[[`, "rows"), recursive = FALSE)
  rows <- Filter(function(r) !is.null(r$peer), all_rows)
  if (!length(rows)) return(invisible())
  ratio <- vapply(rows, function(r) {
    peer <- if (is.numeric(r$peer)) r$peer else time_of(warm, r$peer)
    time_of(warm, r$expr) / peer
  }, 0)
  goal <- vapply(rows, function(r) if (is.null(r$goal)) NA_real_ else r$goal, 0)
  verdict <- ifelse(is.na(goal), "", ifelse(is.na(ratio), "n/a", ifelse(ratio <= goal, "PASS", "MISS")))
  cat("\nRatios and goals (warm allocator)\n")
  print_rows(c("", "ratio", "goal", ""),
             cbind(vapply(rows, function(r) paste(r$label, "/", peer_label(r$peer, all_rows)), ""),
                   fmt_num(ratio), ifelse(is.na(goal), "", paste("<=", goal)), verdict))
}

report_subjects <- function(subjects, warm_tables, cold_tables) {
  warm <- best_times(warm_tables)
  cold <- best_times(cold_tables)
  for (s in subjects) print_subject(s, warm, cold)
  print_goals(subjects, warm)
  invisible(warm)
}

# The rows that carry a figure, per element, for the vignette's speed chart
# (inst/bench/figures.csv), grouped by draw in order of first appearance:
# building the vignette reads these and never runs the benchmark.
write_figures <- function(subjects, warm, root, cpu) {
  rows <- Filter(function(r) !is.null(r$figure), unlist(lapply(subjects, `[[`, "rows"), recursive = FALSE))
  if (!length(rows)) return(invisible())
  draw <- vapply(rows, function(r) r$figure[[1]], "")
  table <- data.frame(
    draw = draw,
    generator = vapply(rows, function(r) r$figure[[2]], ""),
    ns_per_element = vapply(rows, function(r) signif(time_of(warm, r$expr) / r$per * 1e9, 3), 0),
    date = format(Sys.Date()),
    cpu = if (nzchar(cpu)) sub("^model name\\s*:\\s*", "", cpu) else "unknown"
  )
  table <- table[order(match(draw, unique(draw))), ]
  dir.create(file.path(root, "inst", "bench"), recursive = TRUE, showWarnings = FALSE)
  path <- file.path(root, "inst", "bench", "figures.csv")
  utils::write.csv(table, path, row.names = FALSE)
  cat("\nFigures for the vignette written to", path, "\n")
}
