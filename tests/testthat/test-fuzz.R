# A seeded, bounded fuzz of every registered routine. Each argument position
# gets every kind of R object; each call must return its documented type or
# raise an R error, and a generator hit by a failed call must go on exactly
# like a twin handle that never saw it.
#
# Memory stays bounded because no object in the pool coerces to a count above
# 1e5: large numbers are all beyond the integer range (they coerce to NA) or
# negative. The pool is checked for that below, so a new entry cannot make a
# call allocate gigabytes. The one long vector is a compact sequence, which
# costs nothing until it is read whole: a routine must refuse it by its length
# (or read only its first element), never copy it.
#
# VEMO_FUZZ_CALLS sets the number of random calls per routine (default 300);
# VEMO_FUZZ_VERBOSE=1 prints how many calls were made; VEMO_FUZZ_TRACE=FILE
# writes each call to FILE before making it, to find one that crashes.

fuzz_pool <- function() {
  words <- mt_words()
  odd_words <- words
  odd_words[c(1, 2, 100, 300, 500, 624)] <- c(NaN, -1, 2^64, -Inf, 1e300, 4294967295.5)
  list(
    null = NULL,
    true = TRUE, false = FALSE, lgl_na = NA, lgl_vec = c(TRUE, NA, FALSE), lgl_empty = logical(),
    int_0 = 0L, int_1 = 1L, int_2 = 2L, int_31 = 31L, int_33 = 33L, int_neg = -1L,
    int_na = NA_integer_, int_most_negative = -.Machine$integer.max, int_vec = c(3L, NA, -7L),
    int_empty = integer(),
    dbl_0 = 0, dbl_neg_0 = -0, dbl_tiny = 5e-324, dbl_half = 0.5, dbl_neg_half = -0.5,
    dbl_frac = 10.7, dbl_neg = -3, dbl_nan = NaN, dbl_na = NA_real_, dbl_inf = Inf,
    dbl_neg_inf = -Inf, dbl_huge = 1e300, dbl_neg_huge = -1e300, dbl_2p31 = 2^31,
    dbl_2p32_1 = 2^32 - 1, dbl_2p32 = 2^32, dbl_2p53 = 2^53, dbl_2p53_2 = 2^53 + 2,
    dbl_2p63 = 2^63, dbl_2p64 = 2^64, dbl_neg_2p63 = -2^63, dbl_neg_2p64 = -2^64,
    dbl_vec = c(2.5, NaN, -Inf), dbl_empty = double(), dbl_long = as.double(seq_len(1e5)),
    dbl_2p31_elements = seq(1, 2^31),
    date = structure(5, class = "Date"), posixct = structure(5, class = c("POSIXct", "POSIXt")),
    difftime = as.difftime(5, units = "secs"),
    cplx = 2 + 3i, cplx_na = NA_complex_,
    chr = "a", chr_empty = "", chr_na = NA_character_, chr_num = "7", chr_neg = "-2",
    chr_huge = "1e300", chr_vec = c("1", "b"), chr_zero = character(),
    raw_empty = raw(), raw_1 = as.raw(0xff), raw_zeros = raw(5), raw_all = as.raw(0:255),
    raw_long = as.raw(seq_len(1e5) %% 256),
    list_empty = list(), list_1 = list(1), list_mixed = list(1, "a", NULL), list_nested = list(list(2)),
    closure = function(x) x, builtin = sum, env = new.env(), symbol = quote(a), call = quote(f(x)),
    factor = factor(c("b", "a")), matrix = matrix(1:4, 2L), data_frame = data.frame(x = 1:2),
    live_mt = new_handle("mt"), live_pcg64 = new_handle("pcg64"),
    cleared_mt = cleared(new_handle("mt")), cleared_pcg64 = cleared(new_handle("pcg64")),
    foreign = methods::new("externalptr"),
    state = words, state_odd = odd_words, state_int = as.integer(words %% 2^16), state_short = words[-624],
    state_long = c(words, 1),
    words_4 = c(1, 2, 3, 5), words_4_even = c(0, 0, 0, 2), words_4_big = c(1, 2, 3, 2^32),
    words_4_int = c(1L, 2L, 3L, 5L), anchor = .Call("ffi_mt_anchor", new_handle("mt"), PACKAGE = "vemo"),
    generator = mt19937(), mt_state_object = mt_get_state(mt19937()),
    pcg64_state_object = pcg64_get_state(pcg64())
  )
}

# The error a routine of `kind` must raise for a pool object in the handle
# position; NA for a live handle of that kind, which the routine may use.
# Routines marked `object = TRUE` also take a generator object of their kind
# (the pool's `generator` is an MT19937 one).
expected_handle_error <- function(label, kind, object = FALSE) {
  if (label == paste0("live_", kind)) return(NA_character_)
  if (object && label == "generator" && kind == "mt") return(NA_character_)
  if (label == paste0("cleared_", kind)) return(handle_messages[[kind]][["finalized"]])
  handle_messages[[kind]][["not_handle"]]
}

# The words a successful import of `state_vec` stores.
imported_words <- function(state_vec) {
  scratch <- new_handle("mt")
  .Call("ffi_mt_setstate", scratch, state_vec, 0L, FALSE, 0, PACKAGE = "vemo")
  .Call("ffi_mt_getstate", scratch, PACKAGE = "vemo")[[1L]]
}

state_vec_message <- "`state_vec` must be a double vector of length 624."

with_seed <- function(seed, code) {
  old <- globalenv()$.Random.seed
  on.exit(if (is.null(old)) {
    rm(".Random.seed", envir = globalenv())
  } else {
    assign(".Random.seed", old, envir = globalenv())
  })
  set.seed(seed)
  code
}

fuzz_stats <- new.env()
fuzz_stats$calls <- 0L
fuzz_stats$partial <- 0L

# Runs the fuzz for one routine and returns the problems found, as text.
fuzz_routine <- function(routine, entry, pool, n_random) {
  problems <- character()
  note <- function(...) problems <<- c(problems, sprintf(...))
  kind <- entry$kind
  name <- routine$name
  trace <- Sys.getenv("VEMO_FUZZ_TRACE")
  pair <- new.env()
  fresh_pair <- function() {
    pair$victim <- new_handle(kind)
    pair$twin <- new_handle(kind)
  }
  fresh_pair()

  attempt <- function(h_label, labels, args) {
    fuzz_stats$calls <- fuzz_stats$calls + 1L
    h <- if (h_label == "victim") pair$victim else pool[[h_label]]
    desc <- sprintf("%s(%s)", name, paste(c(h_label, labels), collapse = ", "))
    if (nzchar(trace)) cat(desc, "\n", file = trace, append = TRUE)
    res <- call_routine(routine$symbol, c(list(h), args))
    if (res$ok && !entry$returns(res$value, args)) {
      note("%s returned a %s of length %d", desc, typeof(res$value), length(res$value))
    }
    if (h_label != "victim") {
      expected <- expected_handle_error(h_label, kind, isTRUE(entry$object))
      if (!is.na(expected) && (res$ok || !identical(res$message, expected))) {
        note("%s: expected \"%s\", got %s", desc, expected,
             if (res$ok) "a result" else sprintf("\"%s\"", res$message))
      }
      return()
    }
    if (res$ok) {
      twin <- call_routine(routine$symbol, c(list(pair$twin), args))
      # New handles (copies) are alike when they draw alike.
      same <- if (typeof(res$value) == "externalptr") {
        identical(probe(res$value, kind), probe(twin$value, kind))
      } else {
        identical(res, twin)
      }
      if (!same) {
        note("%s: an identically seeded handle got another result", desc)
        fresh_pair()
      }
      return()
    }
    # Import coerces field by field and may fail after the words are stored.
    if (name == "ffi_mt_setstate" && !res$message %in% c(handle_messages$mt, state_vec_message)) {
      now <- .Call("ffi_mt_getstate", pair$victim, PACKAGE = "vemo")
      before <- .Call("ffi_mt_getstate", pair$twin, PACKAGE = "vemo")
      if (!identical(now[[1L]], before[[1L]]) && !identical(now[[1L]], imported_words(args[[1L]]))) {
        note("%s failed with \"%s\" and left words that are neither the old nor the given ones",
             desc, res$message)
      }
      do.call(.Call, c(list("ffi_mt_setstate", pair$twin), now, PACKAGE = "vemo"))
      fuzz_stats$partial <- fuzz_stats$partial + 1L
    }
    if (!identical(probe(pair$victim, kind), probe(pair$twin, kind))) {
      note("%s failed with \"%s\" but changed the generator", desc, res$message)
      fresh_pair()
    }
  }

  n_args <- routine$arity - 1L
  base <- entry$valid[[1L]]
  base_labels <- rep("valid", n_args)
  # Every pool object in every position, the others valid.
  for (label in names(pool)) attempt(label, base_labels, base)
  for (p in seq_len(n_args)) {
    for (label in names(pool)) {
      args <- base
      args[p] <- list(pool[[label]])
      labels <- base_labels
      labels[p] <- label
      attempt("victim", labels, args)
    }
  }
  # Random mixtures, mostly on the live handle.
  for (i in seq_len(n_random)) {
    valid <- entry$valid[[sample.int(length(entry$valid), 1L)]]
    h_label <- if (runif(1) < 0.8) "victim" else sample(names(pool), 1L)
    labels <- ifelse(runif(n_args) < 0.5, sample(names(pool), n_args, replace = TRUE), "valid")
    args <- valid
    for (p in which(labels != "valid")) args[p] <- list(pool[[labels[p]]])
    attempt(h_label, labels, args)
  }
  problems
}

test_that("every registered routine is described for the generic tests", {
  for (routine in registered_routines()) {
    entry <- routine_table[[routine$name]]
    expect_false(is.null(entry), label = routine$name)
    if (is.null(entry)) next
    takes <- length(entry$valid[[1L]]) + (entry$kind != "none")
    expect_identical(takes, routine$arity, label = routine$name)
  }
})

test_that("a call with the wrong number of arguments is refused", {
  for (routine in registered_routines()) {
    for (n in c(routine$arity - 1L, routine$arity + 1L)) {
      if (n < 0L) next
      res <- call_routine(routine$symbol, rep(list(1L), n))
      expect_false(res$ok, label = sprintf("%s with %d arguments", routine$name, n))
    }
  }
})

test_that("fuzzed calls return their documented type or fail cleanly, leaving the generator as it was", {
  n_random <- as.integer(Sys.getenv("VEMO_FUZZ_CALLS", "300"))
  pool <- fuzz_pool()
  counts <- vapply(pool, coerced_count, integer(1))
  small <- is.na(counts) | counts <= 1e5
  expect_identical(names(pool)[!small], character(), label = "pool objects read as large counts")
  if (!all(small)) return()
  with_seed(20261215, {
    for (routine in registered_routines()) {
      entry <- routine_table[[routine$name]]
      if (is.null(entry)) next
      if (entry$kind == "none") {
        args <- entry$valid[[1L]]
        res <- call_routine(routine$symbol, args)
        expect_true(res$ok && entry$returns(res$value, args), label = routine$name)
        next
      }
      problems <- fuzz_routine(routine, entry, pool, n_random)
      # Shown in full on failure: each line names the call.
      expect_identical(head(problems, 20L), character(), label = routine$name)
    }
  })
  if (nzchar(Sys.getenv("VEMO_FUZZ_VERBOSE"))) {
    message(sprintf("fuzz: %d calls, %d imports that failed part-way", fuzz_stats$calls,
                    fuzz_stats$partial))
  }
})

# A generator after a call that may have refused: either it is exactly as
# before (the twin), or the call succeeded and it draws as a valid generator.
draws_cleanly <- function(g) {
  res <- tryCatch({
    if (inherits(g, "vemo_mt19937")) {
      list(mt_get_state(g), mt_random(g, 3), mt_randn(g, 3))
    } else {
      s <- pcg64_get_state(g)
      stopifnot(grepl("[13579bdf]$", s$increment))
      list(s, pcg64_integers(g, 0, 10, 3), pcg64_random(g, 2))
    }
  }, error = function(e) e)
  !inherits(res, "error") || inherits(res, "vemo_error_finalized")
}

test_that("tampered state objects are refused whole or imported whole", {
  pool <- fuzz_pool()
  problems <- character()
  with_seed(20261216, {
    for (kind in c("mt", "pcg64")) {
      new <- if (kind == "mt") function() mt19937(3) else function() pcg64(3)
      get <- if (kind == "mt") mt_get_state else pcg64_get_state
      set <- if (kind == "mt") mt_set_state else pcg64_set_state
      good <- get(new())
      for (i in seq_len(150)) {
        s <- good
        what <- sample(c("field", "drop", "add", "unclass", "element"), 1L)
        field <- sample(names(s), 1L)
        label <- sample(names(pool), 1L)
        if (what == "field") s[field] <- list(pool[[label]])
        if (what == "drop") s[[field]] <- NULL
        if (what == "add") s[[label]] <- pool[[label]]
        if (what == "unclass") s <- unclass(s)
        if (what == "element") {
          v <- s[[field]]
          if (is.character(v)) substr(v, 32L, 32L) <- sample(c("0", "1", "f", "g", "e"), 1L)
          else if (length(v)) v[[sample.int(length(v), 1L)]] <- sample(list(NA, -1, 2^32, 0.5, 1, 0), 1L)[[1L]]
          s[[field]] <- v
        }
        g <- new()
        res <- tryCatch({ set(g, s); "ok" }, error = identity)
        desc <- sprintf("%s: %s %s with %s", kind, what, field, label)
        if (inherits(res, "error")) {
          if (!inherits(res, "vemo_error_argument")) problems <- c(problems, paste(desc, "gave an unclassed error"))
          if (!identical(get(g), good)) problems <- c(problems, paste(desc, "refused but changed the generator"))
        } else if (!draws_cleanly(g)) {
          problems <- c(problems, paste(desc, "was imported into a generator that cannot draw"))
        }
      }
    }
  })
  expect_identical(head(problems, 20L), character())
})

test_that("tampered serialized generators are refused or restored valid, never crash", {
  problems <- character()
  with_seed(20261217, {
    for (kind in c("mt", "pcg64")) {
      g <- if (kind == "mt") mt19937(5) else pcg64(5)
      if (kind == "mt") mt_gauss(g) else pcg64_integers(g, 0, 10, 1)
      bytes <- serialize(list(g, g), NULL)
      magic <- c(charToRaw("vemo"), as.raw(c(0, 0, 0, 1)))
      start <- Filter(function(i) identical(bytes[i:(i + 7L)], magic), which(bytes == magic[[1L]]))[[1L]]
      size <- readBin(bytes[(start - 4L):(start - 1L)], "integer", size = 4L, endian = "big")
      # Flips within the record (whose length field stays, so R reads no huge vector).
      for (i in seq_len(300)) {
        at <- start - 1L + sample.int(size, sample(c(1L, 2L, 8L), 1L))
        tampered <- bytes
        tampered[at] <- as.raw(sample.int(256L, length(at), replace = TRUE) - 1L)
        res <- tryCatch(unserialize(tampered), error = identity)
        if (!inherits(res, "error") && !(draws_cleanly(res[[1]]) && draws_cleanly(res[[2]]))) {
          problems <- c(problems, sprintf("%s: bytes %s changed gave a generator that cannot draw",
                                          kind, paste(at - start + 1L, collapse = ",")))
        }
      }
      # Cut at random points.
      for (n in sample.int(length(bytes) - 1L, 50L)) {
        res <- tryCatch(unserialize(bytes[seq_len(n)]), error = identity)
        if (!inherits(res, "error")) problems <- c(problems, sprintf("%s: first %d bytes were read", kind, n))
      }
    }
  })
  expect_identical(head(problems, 20L), character())
})
