# Benchmark of vemo's native routines against base R and the floor of simply
# filling a vector. From the repository root:
#
#   Rscript bench/run.R [--iterations=N] [--passes=P] [--rounds=R]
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
# Routines that are still stubs are reported as "n/a".

WARM_ENV <- c(MALLOC_MMAP_THRESHOLD_ = "33554432", MALLOC_TRIM_THRESHOLD_ = "1073741824")
N <- 1e6
SHA_BYTES <- 1e8

# ---------------------------------------------------------------------------
# Child: time every case with the package installed in `lib`; save a table.

bench_child <- function(lib, out, iterations, passes) {
  suppressPackageStartupMessages(library(vemo, lib.loc = lib))
  ns <- asNamespace("vemo")
  env <- new.env(parent = ns)  # sees the registered routines and the R API
  env$n <- N
  env$h <- .Call(ns$ffi_mt_new)
  env$g <- mt19937()
  env$p <- tryCatch(.Call(ns$ffi_pcg64_new), error = function(e) NULL)
  env$pg <- tryCatch(pcg64(), error = function(e) NULL)
  env$gs <- mt_get_state(env$g)
  env$d6 <- as.double(1:6)
  # A 128-bit distance: the jump constant, as words (least significant first)
  # for the routine, and as a number and a string for the R API.
  env$d128 <- c(0x5CEDC835, 0xF39CC060, 0x7F4A7C15, 0x9E3779B9)
  env$d128_number <- 2^127 + 2^90
  env$d128_string <- "0x9E3779B97F4A7C15F39CC0605CEDC835"

  vector_cases <- list(
    c("ffi_mt_random(h, n)", ".Call(ffi_mt_random, h, n)"),
    c("ffi_mt_np_randn(h, n, 0, 1)", ".Call(ffi_mt_np_randn, h, n, 0, 1)"),
    c("ffi_mt_np_randint(h, 0, 10, n)", ".Call(ffi_mt_np_randint, h, 0L, 10L, n)"),
    c("ffi_mt_shuffle_perm(h, n)", ".Call(ffi_mt_shuffle_perm, h, n)"),
    c("ffi_mt_getrandbits_words(h, 32 n)", ".Call(ffi_mt_getrandbits_words, h, 32 * n)"),
    c("ffi_pcg64_random(p, n)", ".Call(ffi_pcg64_random, p, n)"),
    c("ffi_pcg64_integers(p, 0, 10, n)", ".Call(ffi_pcg64_integers, p, 0L, 10L, n)"),
    c("mt_random(g, n)", "mt_random(g, n)"),
    c("mt_uniform(g, n, 0.5, 2)", "mt_uniform(g, n, 0.5, 2)"),
    c("mt_exponential(g, n)", "mt_exponential(g, n)"),
    c("rexp(n)", "rexp(n)"),
    c("runif(n)", "runif(n)"),
    c("rnorm(n)", "rnorm(n)"),
    c("sample.int(n)", "sample.int(n)"),
    c("sample.int(10, n, replace = TRUE)", "sample.int(10L, n, replace = TRUE)"),
    c("rep.int(0.5, n)  [floor, double]", "rep.int(0.5, n)"),
    c("rep.int(1L, n)   [floor, integer]", "rep.int(1L, n)")
  )
  scalar_cases <- list(
    c(".Call ffi_mt_uint32(h)", ".Call(ffi_mt_uint32, h)"),
    c(".Call ffi_mt_random(h, 1)", ".Call(ffi_mt_random, h, 1L)"),
    c(".Call ffi_mt_randbelow(h, 10)", ".Call(ffi_mt_randbelow, h, 10)"),
    c(".Call ffi_mt_gauss(h, 0, 1)", ".Call(ffi_mt_gauss, h, 0, 1)"),
    c(".Call ffi_pcg64_random(p, 1)", ".Call(ffi_pcg64_random, p, 1L)"),
    c("mt_uint32(g)", "mt_uint32(g)"),
    c("mt_random(g)", "mt_random(g)"),
    c("mt_randbelow(g, 10)", "mt_randbelow(g, 10)"),
    c("mt_gauss(g)", "mt_gauss(g)"),
    c("pcg64_random(pg)", "pcg64_random(pg)"),
    c("runif(1)", "runif(1)"),
    c("rnorm(1)", "rnorm(1)"),
    # A generator's round trip writes and rebuilds its record (src/host/anchor.cpp).
    c("unserialize(serialize(g))  [MT19937]", "unserialize(serialize(g, NULL))"),
    c("unserialize(serialize(mt_get_state(g)))", "unserialize(serialize(gs, NULL))"),
    c("unserialize(serialize(pg))  [PCG64]", "unserialize(serialize(pg, NULL))"),
    c("unserialize(serialize(double(6)))", "unserialize(serialize(d6, NULL))"),
    c(".Call ffi_pcg64_advance(p, 128-bit)", ".Call(ffi_pcg64_advance, p, d128)"),
    c("pcg64_advance(pg, 2^127 + 2^90)", "pcg64_advance(pg, d128_number)"),
    c("pcg64_advance(pg, 128-bit string)", "pcg64_advance(pg, d128_string)"),
    c("pcg64_jump(pg)", "pcg64_jump(pg)")
  )
  # Slow cases, fewer iterations.
  slow_cases <- list(
    c("mt_jump(g)", "mt_jump(g)"),
    c("pcg64_spawn(pg, 1000)", "pcg64_spawn(pg, 1000)")
  )

  # Sampling, per call. dqrng (if installed) is a speed peer only.
  env$w <- stats::runif(1e4)
  has_dqrng <- requireNamespace("dqrng", quietly = TRUE)
  dq <- function(expr) if (has_dqrng) expr else "stop('dqrng is not installed')"
  sample_cases <- list(
    c("mt_sample_int(g, 1e9, 1e5)", "mt_sample_int(g, 1e9, 1e5)"),
    c("sample.int(1e9, 1e5)", "sample.int(1e9, 1e5)"),
    c("dqrng::dqsample.int(1e9, 1e5)", dq("dqrng::dqsample.int(1e9, 1e5)")),
    c("mt_sample_int(g, 1e6)", "mt_sample_int(g, 1e6)"),
    c("sample.int(1e6)", "sample.int(1e6)"),
    c("dqrng::dqsample.int(1e6)", dq("dqrng::dqsample.int(1e6)")),
    c("mt_sample_int(g, 1e4, 1e6, TRUE, w)", "mt_sample_int(g, 1e4, 1e6, replace = TRUE, prob = w)"),
    c("sample.int(1e4, 1e6, TRUE, w)", "sample.int(1e4, 1e6, replace = TRUE, prob = w)")
  )

  time_case <- function(case, per, iterations) {
    expr <- str2lang(case[[2]])
    # A first call finds stubs, and lets R compile the closures involved.
    first <- tryCatch(eval(expr, env), error = function(e) e)
    if (inherits(first, "error")) {
      return(data.frame(label = case[[1]], time = NA_real_, alloc = NA_real_, size = NA_real_,
                        note = conditionMessage(first)))
    }
    for (i in 1:2) eval(expr, env)
    m <- bench::mark(exprs = list(expr), env = env, iterations = iterations, check = FALSE,
                     filter_gc = FALSE, memory = capabilities("profmem"))
    data.frame(label = case[[1]], time = as.numeric(m$median) / per * 1e9,
               alloc = as.numeric(m$mem_alloc), size = as.numeric(utils::object.size(first)),
               note = "")
  }
  results <- lapply(seq_len(passes), function(pass) {
    vectors <- do.call(rbind, lapply(vector_cases, time_case, per = N, iterations = iterations))
    scalars <- do.call(rbind, lapply(scalar_cases, time_case, per = 1,
                                     iterations = 50 * iterations))
    slow <- do.call(rbind, lapply(slow_cases, time_case, per = 1, iterations = iterations))
    samples <- do.call(rbind, lapply(sample_cases, time_case, per = 1e6, iterations = iterations))
    list(vectors = vectors, scalars = scalars, slow = slow, samples = samples)
  })
  # The slow SHA-512 case once per child, with its own runs.
  results[[1]]$sha <- sha512_case(env, max(3L, iterations %/% 5L))
  saveRDS(results, out)
}

# Seeding from 100 MB of bytes hashes them once with SHA-512; next to it the
# system's sha512sum reads the same bytes from a file (in the page cache).
sha512_case <- function(env, runs) {
  chunk <- as.raw(sample.int(256L, 1e6, replace = TRUE) - 1L)
  bytes <- rep_len(chunk, SHA_BYTES)
  ns <- parent.env(env)
  vemo_time <- NA_real_
  note <- ""
  first <- tryCatch(.Call(ns$ffi_mt_seed_bytes, env$h, bytes), error = function(e) e)
  if (inherits(first, "error")) {
    note <- conditionMessage(first)
  } else {
    m <- bench::mark(.Call(ns$ffi_mt_seed_bytes, env$h, bytes), iterations = runs,
                     check = FALSE, filter_gc = FALSE, memory = capabilities("profmem"))
    vemo_time <- as.numeric(m$median)
    alloc <- as.numeric(m$mem_alloc)
  }
  sys_time <- NA_real_
  tool <- Sys.which("sha512sum")
  if (nzchar(tool)) {
    file <- tempfile()
    writeBin(bytes, file)
    system2(tool, file, stdout = FALSE)  # into the page cache
    sys_time <- stats::median(vapply(seq_len(runs), function(i) {
      system.time(system2(tool, file, stdout = FALSE))[["elapsed"]]
    }, numeric(1)))
    unlink(file)
  }
  list(vemo = vemo_time, system = sys_time, alloc = if (is.na(vemo_time)) NA else alloc,
       note = note)
}

# ---------------------------------------------------------------------------
# Parent: install, run both children, print the table and the goals.

script_path <- function() {
  arg <- grep("^--file=", commandArgs(FALSE), value = TRUE)
  normalizePath(sub("^--file=", "", arg[[1]]))
}

install_tree <- function(root) {
  src <- tempfile("vemo-bench-src-")
  lib <- tempfile("vemo-bench-lib-")
  dir.create(src)
  dir.create(lib)
  parts <- c("DESCRIPTION", "NAMESPACE", "LICENSE", "R", "src", "man", "demo", "tests")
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
  lib
}

run_child <- function(script, lib, warm, iterations, passes) {
  out <- tempfile(fileext = ".rds")
  unset <- c("-u", "MALLOC_MMAP_THRESHOLD_", "-u", "MALLOC_TRIM_THRESHOLD_")
  set <- if (warm) paste0(names(WARM_ENV), "=", WARM_ENV) else character()
  status <- system2("env", c(unset, set, file.path(R.home("bin"), "Rscript"), shQuote(script),
                             "--child", shQuote(lib), shQuote(out), iterations, passes))
  if (status != 0) stop("the benchmark child process failed")
  readRDS(out)
}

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

# Times: the best (lowest) median over the rounds, as load from other
# processes only ever adds time.
best_of <- function(rounds, part, field = "time") {
  x <- do.call(cbind, lapply(rounds, function(r) r[[part]][[field]]))
  apply(x, 1, function(v) if (all(is.na(v))) NA_real_ else min(v, na.rm = TRUE))
}

print_section <- function(title, unit, part, warm, cold, scalar) {
  cat("\n", title, "\n", sep = "")
  w <- warm[[1]][[part]]
  alloc <- w$alloc
  check <- if (scalar) "" else ifelse(is.na(alloc), "", ifelse(alloc == w$size, "ok", "EXTRA"))
  rows <- cbind(w$label, fmt_num(best_of(warm, part)), fmt_num(best_of(cold, part)),
                fmt_bytes(alloc), if (scalar) "" else fmt_bytes(w$size), check)
  print_rows(c("", paste(unit, "warm"), paste(unit, "cold"), "bytes allocated",
               if (scalar) "" else "result size", ""), rows)
  notes <- unique(w$note[nzchar(w$note)])
  if (length(notes)) cat(" n/a: ", paste(notes, collapse = "; "), "\n", sep = "")
}

report <- function(warm, cold, iterations, runs) {
  cat("Warm: ", paste0(names(WARM_ENV), "=", WARM_ENV, collapse = " "),
      " keeps freed memory in the heap.\n",
      "Cold: glibc defaults, which map large blocks afresh and give freed memory back.\n",
      sep = "")
  cat(sprintf(paste0("Each time: the lowest of %d medians, from %s (%d iterations per vector",
                     " case, %d per scalar case).\n"), length(warm), runs, iterations,
              50L * iterations))
  print_section(sprintf("Vector draws, n = %g: time per element", N), "ns/elem",
                "vectors", warm, cold, scalar = FALSE)
  print_section("Scalar draws: time per call", "ns/call", "scalars", warm, cold, scalar = TRUE)
  cat(" (R records scalar results in pages of small vectors, not one by one.)\n")
  print_section("Jumps and spawning: time per call", "ns/call", "slow", warm, cold, scalar = TRUE)
  print_section("Sampling: time per call", "ms/call", "samples", warm, cold, scalar = TRUE)

  sha <- function(rounds, field) {
    v <- unlist(lapply(rounds, function(r) r$sha[[field]]))
    if (all(is.na(v))) NA_real_ else min(v, na.rm = TRUE)
  }
  sha_warm <- c(sha(warm, "vemo"), sha(warm, "system"))
  sha_cold <- c(sha(cold, "vemo"), sha(cold, "system"))
  cat(sprintf("\nSHA-512 over %g MB: time per byte\n", SHA_BYTES / 1e6))
  print_rows(c("", "ns/byte warm", "ns/byte cold", "bytes allocated"),
             cbind(c("ffi_mt_seed_bytes(h, bytes)", "sha512sum FILE (system)"),
                   fmt_num(sha_warm / SHA_BYTES * 1e9), fmt_num(sha_cold / SHA_BYTES * 1e9),
                   c(fmt_bytes(warm[[1]]$sha$alloc), "")))
  if (nzchar(warm[[1]]$sha$note)) cat(" n/a: ", warm[[1]]$sha$note, "\n", sep = "")

  v <- stats::setNames(best_of(warm, "vectors"), warm[[1]]$vectors$label)
  s <- stats::setNames(best_of(warm, "scalars"), warm[[1]]$scalars$label)
  sl <- stats::setNames(best_of(warm, "slow"), warm[[1]]$slow$label)
  m <- stats::setNames(best_of(warm, "samples"), warm[[1]]$samples$label)
  floor_dbl <- v[["rep.int(0.5, n)  [floor, double]"]]
  floor_int <- v[["rep.int(1L, n)   [floor, integer]"]]
  goals <- list(
    list("MT doubles / rep.int(0.5, n)", v[["ffi_mt_random(h, n)"]] / floor_dbl, 3),
    list("PCG64 doubles / rep.int(0.5, n)", v[["ffi_pcg64_random(p, n)"]] / floor_dbl, 2),
    list("PCG64 integers [0,10) / rep.int(1L, n)",
         v[["ffi_pcg64_integers(p, 0, 10, n)"]] / floor_int, 2),
    list("MT masked integers [0,10) / rep.int(1L, n)",
         v[["ffi_mt_np_randint(h, 0, 10, n)"]] / floor_int, 5),
    list("MT polar normals / rnorm(n)", v[["ffi_mt_np_randn(h, n, 0, 1)"]] / v[["rnorm(n)"]], 0.4),
    list("MT permutation of 10^6 / sample.int(n)",
         v[["ffi_mt_shuffle_perm(h, n)"]] / v[["sample.int(n)"]], 0.25),
    list("mt_uniform / mt_random, n = 10^6", v[["mt_uniform(g, n, 0.5, 2)"]] / v[["mt_random(g, n)"]], 1.2),
    list("mt_exponential / rexp, n = 10^6", v[["mt_exponential(g, n)"]] / v[["rexp(n)"]], 0.35),
    list("mt_sample_int(1e9, 1e5) / sample.int",
         m[["mt_sample_int(g, 1e9, 1e5)"]] / m[["sample.int(1e9, 1e5)"]], 0.2),
    list("mt_sample_int(1e9, 1e5) / dqsample.int",
         m[["mt_sample_int(g, 1e9, 1e5)"]] / m[["dqrng::dqsample.int(1e9, 1e5)"]], 1),
    list("mt_sample_int(1e6) / sample.int", m[["mt_sample_int(g, 1e6)"]] / m[["sample.int(1e6)"]], 0.1),
    list("mt_sample_int(1e6) / dqsample.int",
         m[["mt_sample_int(g, 1e6)"]] / m[["dqrng::dqsample.int(1e6)"]], 1),
    list("weighted 1e6 from 1e4 / sample.int with prob",
         m[["mt_sample_int(g, 1e4, 1e6, TRUE, w)"]] / m[["sample.int(1e4, 1e6, TRUE, w)"]], 0.3),
    list("mt_uint32(g) / runif(1), per call", s[["mt_uint32(g)"]] / s[["runif(1)"]], 1),
    list("mt_random(g) / runif(1), per call", s[["mt_random(g)"]] / s[["runif(1)"]], 1),
    list("SHA-512 seeding / sha512sum, per byte", sha_warm[[1]] / sha_warm[[2]], 1.5),
    list("MT19937 generator round trip / its state's",
         s[["unserialize(serialize(g))  [MT19937]"]] / s[["unserialize(serialize(mt_get_state(g)))"]], 2),
    list("PCG64 generator round trip / double(6)'s",
         s[["unserialize(serialize(pg))  [PCG64]"]] / s[["unserialize(serialize(double(6)))"]], 2),
    list("ffi_pcg64_advance, 128-bit / 1 us", s[[".Call ffi_pcg64_advance(p, 128-bit)"]] / 1e3, 1),
    list("pcg64_advance(g, 128-bit number) / runif(1)",
         s[["pcg64_advance(pg, 2^127 + 2^90)"]] / s[["runif(1)"]], 3),
    list("mt_jump(g) / 3 ms", sl[["mt_jump(g)"]] / 3e6, 1),
    list("pcg64_spawn(g, 1000) / 5 ms", sl[["pcg64_spawn(pg, 1000)"]] / 5e6, 1)
  )
  cat("\nGoals (warm allocator)\n")
  ratio <- vapply(goals, `[[`, 0, 2)
  limit <- vapply(goals, `[[`, 0, 3)
  print_rows(c("", "ratio", "goal", ""),
             cbind(vapply(goals, `[[`, "", 1), fmt_num(ratio), paste("<=", limit),
                   ifelse(is.na(ratio), "n/a", ifelse(ratio <= limit, "PASS", "MISS"))))
  invisible(list(vectors = v, samples = m))
}

# The main draws next to base R's, per element, for the vignette's speed chart
# (inst/bench/figures.csv): building the vignette reads these and never runs
# the benchmark.
write_figures <- function(figures, root, cpu) {
  v <- figures$vectors
  m <- figures$samples  # ms per call of 10^6 elements: ns per element
  rows <- list(
    list("uniform doubles", "vemo MT19937", "mt_random(g, n)", v),
    list("uniform doubles", "vemo PCG64", "ffi_pcg64_random(p, n)", v),
    list("uniform doubles", "base R", "runif(n)", v),
    list("normal deviates", "vemo MT19937", "ffi_mt_np_randn(h, n, 0, 1)", v),
    list("normal deviates", "base R", "rnorm(n)", v),
    list("exponential deviates", "vemo MT19937", "mt_exponential(g, n)", v),
    list("exponential deviates", "base R", "rexp(n)", v),
    list("integers in [0, 10)", "vemo MT19937", "ffi_mt_np_randint(h, 0, 10, n)", v),
    list("integers in [0, 10)", "vemo PCG64", "ffi_pcg64_integers(p, 0, 10, n)", v),
    list("integers in [0, 10)", "base R", "sample.int(10, n, replace = TRUE)", v),
    list("permutation of 10^6", "vemo MT19937", "mt_sample_int(g, 1e6)", m),
    list("permutation of 10^6", "base R", "sample.int(1e6)", m),
    list("weighted, 10^4 categories", "vemo MT19937", "mt_sample_int(g, 1e4, 1e6, TRUE, w)", m),
    list("weighted, 10^4 categories", "base R", "sample.int(1e4, 1e6, TRUE, w)", m)
  )
  table <- data.frame(
    draw = vapply(rows, `[[`, "", 1L),
    generator = vapply(rows, `[[`, "", 2L),
    ns_per_element = vapply(rows, function(r) signif(r[[4]][[r[[3]]]], 3), 0),
    date = format(Sys.Date()),
    cpu = if (nzchar(cpu)) sub("^model name\\s*:\\s*", "", cpu) else "unknown"
  )
  dir.create(file.path(root, "inst", "bench"), recursive = TRUE, showWarnings = FALSE)
  path <- file.path(root, "inst", "bench", "figures.csv")
  utils::write.csv(table, path, row.names = FALSE)
  cat("\nFigures for the vignette written to", path, "\n")
}

load_average <- function() {
  tryCatch(paste(strsplit(readLines("/proc/loadavg"), " ")[[1]][1:3], collapse = " "),
           error = function(e) "?", warning = function(w) "?")
}

main <- function(args) {
  if (length(args) && args[[1]] == "--child") {
    return(bench_child(args[[2]], args[[3]], as.integer(args[[4]]), as.integer(args[[5]])))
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
  figures <- report(warm, cold, iterations, runs)
  write_figures(figures, root, cpu)
  invisible()
}

main(commandArgs(trailingOnly = TRUE))
