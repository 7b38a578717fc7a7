# PCG64 streams for parallel work: seeds of any size with spawn keys,
# spawning, advance and jump.

# ---------------------------------------------------------------------------
# Seeds as 32-bit words

# The 32-bit words of a seed, least significant first per element, elements
# in order. `empty_ok` for spawn keys, which may be empty (or NULL).
seed_words <- function(x, arg, call, empty_ok = FALSE) {
  if (length(x) > .Machine$integer.max) {
    abort_arg(arg, sprintf("%s, at most %d of them", seed_forms, .Machine$integer.max), x, call)
  }
  form <- if (is.character(x) && !is.object(x)) "string" else if (is_plain_numeric(x)) "number"
  if (is.null(form)) form <- if (is.null(x)) "empty" else "other"
  if (length(x) == 0L && form != "other") form <- if (empty_ok) "empty" else "other"
  switch(form, empty = double(), string = string_words(x, arg, call),
         number = number_seed_words(x, arg, call), abort_arg(arg, seed_forms, x, call))
}

seed_forms <- paste("whole numbers from 0 to below 2^64, decimal or `0x` strings,",
                    "or a single whole number from -2^63")

abort_seed_element <- function(arg, i, what, call) {
  msg <- sprintf("`%s` must hold %s; element %d is %s.", arg, seed_forms, i, what)
  stop(errorCondition(msg, class = "vemo_error_argument", call = call))
}

# A single negative number keeps its old meaning: its two's-complement low word.
# Vectorised, as a seed may have millions of elements: each element's low and
# high words side by side, the high word dropped where it is zero.
number_seed_words <- function(x, arg, call) {
  x <- as.double(x)
  ok <- x >= (if (length(x) == 1L) -2^63 else 0) & x < 2^64 & x == trunc(x)  # NA for NA, NaN
  if (!isTRUE(all(ok))) {
    bad <- which(is.na(ok) | !ok)[[1L]]
    abort_seed_element(arg, bad, describe(x[[bad]]), call)
  }
  if (length(x) == 1L && x < 0) return(whole_words(x, 1L))
  high <- floor(x / 2^32)
  low <- x - high * 2^32
  as.vector(rbind(low, high))[as.vector(rbind(TRUE, high != 0))]
}

# The low n 32-bit words of a whole number, least significant first; negative
# numbers in two's complement. Every step is exact in double arithmetic.
whole_words <- function(x, n) {
  q <- floor(x / 2^(32 * (seq_len(n) - 1L)))
  q - floor(q / 2^32) * 2^32
}

drop_leading_zeros <- function(words) {
  keep <- max(c(1L, which(words != 0)))
  words[seq_len(keep)]
}

string_words <- function(x, arg, call) {
  bad <- which(is.na(x) | !grepl("^([0-9]+|0[xX][0-9a-fA-F]+)$", x))
  if (length(bad)) {
    what <- if (is.na(x[[bad[[1L]]]])) "NA" else sprintf("\"%s\"", x[[bad[[1L]]]])
    abort_seed_element(arg, bad[[1L]], what, call)
  }
  unlist(lapply(x, number_string_words), use.names = FALSE)
}

# The 32-bit words of a decimal or hexadecimal string, least significant
# first, with no leading zero words.
number_string_words <- function(s) {
  if (!grepl("^0[xX]", s)) return(.Call(ffi_decimal_words, s))
  digits <- substring(s, 3L)
  pad <- (8L - nchar(digits) %% 8L) %% 8L
  digits <- paste0(strrep("0", pad), digits)
  # strtoi() stops at 2^31 - 1, so each word is read as two 16-bit halves.
  halves <- strtoi(substring(digits, seq(1L, nchar(digits), 4L), seq(4L, nchar(digits), 4L)), 16L)
  words <- halves[c(TRUE, FALSE)] * 65536 + halves[c(FALSE, TRUE)]
  drop_leading_zeros(rev(words))
}

# A 128-bit distance: a single whole number passes as it is (the routine
# reduces it), a string becomes its low four words, negative ones in two's
# complement.
distance_arg <- function(x, arg, call) {
  if (is_plain_numeric(x) && length(x) == 1L && is.finite(x) && x == trunc(x)) return(x)
  if (!is_whole_string(x)) abort_arg(arg, "a whole number, or a decimal or `0x` string", x, call)
  words <- c(number_string_words(sub("^-", "", x)), 0, 0, 0, 0)[1:4]
  if (startsWith(x, "-")) negate_words(words) else words
}

# Whether x is a single string holding a whole number in decimal or `0x` form.
is_whole_string <- function(x) {
  is.character(x) && !is.object(x) && length(x) == 1L &&
    isTRUE(grepl("^-?([0-9]+|0[xX][0-9a-fA-F]+)$", x))
}

# -w modulo 2^128 on four words: complement, then add one.
negate_words <- function(words) {
  words <- 4294967295 - words
  for (i in 1:4) {
    if (words[[i]] < 4294967295) {
      words[[i]] <- words[[i]] + 1
      return(words)
    }
    words[[i]] <- 0
  }
  words
}

# ---------------------------------------------------------------------------
# Seed material kept with the generator

# The entropy words and spawn key g was last seeded with, and how many
# children it has spawned since: list(entropy, spawn_key, children), or NULL
# when unknown (g was set from a state saved without them). The native side
# keeps them on g's handle, beside its record (src/host/seed_material.h).
seed_material <- function(g) {
  material <- .Call(ffi_pcg64_seed_material, g)
  if (is.null(material)) material <- adopt_family_seeds(g)
  if (is.null(material)) return(NULL)
  list(entropy = material[[1L]], spawn_key = material[[2L]], children = material[[3L]])
}

# A generator saved by vemo 0.2.0 kept its seed material in R, in an
# environment shared by the generators spawned together, and its slot there.
# The first time it is asked for, it moves to the handle.
adopt_family_seeds <- function(g) {
  family <- .subset2(g, "seeds")
  slot <- .subset2(g, "seed_slot")
  if (!is.environment(family) || !is_number(slot)) return(NULL)
  material <- list(as.double(family$entropy[[slot]]), as.double(family$spawn_key[[slot]]),
                   as.double(family$children[[slot]]))
  .Call(ffi_pcg64_set_seed_material, g, material)
  material
}

# Seeds the generator; the routine replaces its seed material too.
seed_pcg64 <- function(g, entropy, spawn_key) {
  .Call(ffi_pcg64_seed_words, generator_handle(g), entropy, spawn_key)
  g
}

abort_unknown_seed <- function(call) {
  msg <- paste(
    "`g`'s seed material is unknown: its state was set from a `pcg64_get_state()` object",
    "saved without it (by an earlier version of vemo), so the children it would spawn",
    "cannot be told. Reseed it with `pcg64_seed()`, or set a state that includes it."
  )
  stop(errorCondition(msg, class = c("vemo_error_seed_unknown", "vemo_error_argument"),
                      call = call))
}

# Words for print(): all of them, or for a long seed the first and last
# eight with the count between.
show_words <- function(words, field) {
  text <- function(w) paste(format(w, scientific = FALSE, trim = TRUE), collapse = " ")
  if (length(words) <= 16L) return(text(words))
  sprintf("%s ... [%s words in all; pcg64_get_state(g)$%s has them] ... %s",
          text(words[1:8]), format(length(words), big.mark = ","), field,
          text(utils::tail(words, 8L)))
}

#' @export
format.vemo_pcg64 <- function(x, ...) {
  text <- NextMethod()
  if (!generator_is_live(x)) return(text)
  material <- seed_material(x)
  seed <- if (is.null(material)) {
    "seed unknown"
  } else {
    key <- if (length(material$spawn_key)) {
      sprintf(", spawn key %s", show_words(material$spawn_key, "spawn_key"))
    } else {
      ""
    }
    sprintf("seed words %s%s", show_words(material$entropy, "seed_words"), key)
  }
  sub("^<PCG64 generator", paste0("<PCG64 generator, ", seed), text)
}

# ---------------------------------------------------------------------------
# API

#' Fresh entropy for a PCG64 seed
#'
#' `pcg64_entropy()` reads 128 bits from the operating system's entropy
#' source (`getrandom()` or `/dev/urandom`; the system's cryptographic
#' generator on Windows). Pass the result as a seed, and print or log it:
#' a run seeded "at random" this way can be reproduced from the log.
#'
#' @return A character string: `"0x"` followed by 32 hexadecimal digits.
#' @family PCG64 generator
#' @export
#' @examples
#' seed <- pcg64_entropy()
#' seed  # keep this to reproduce the run
#' g <- pcg64(seed)
#' pcg64_random(g, 2)
pcg64_entropy <- function() .Call(ffi_pcg64_entropy)

#' Independent PCG64 generators spawned from one
#'
#' `pcg64_spawn()` derives `n` new generators from `g`'s seed, without
#' drawing from `g`. The i-th child (counting from 0) is seeded with `g`'s
#' entropy words and `g`'s spawn key followed by the word `c + i`, where `c`
#' is the number of children `g` has spawned before; that count then grows
#' by `n`, so every call gives new streams, and a child can spawn
#' grandchildren in turn. The result depends only on the seed and the
#' spawn history, not on how many workers later use the children.
#'
#' @section Parallel work:
#' Spawn one child per task, before handing the tasks out; each task draws
#' only from its own child. The results are then the same with any number
#' of workers, any chunking, and serial `lapply()`:
#'
#' ```
#' g <- pcg64(20261215)
#' streams <- pcg64_spawn(g, 100)
#' task <- function(s) mean(vemo::pcg64_random(s, 1000))
#' cl <- parallel::makeCluster(2)
#' res <- parallel::parLapply(cl, streams, task)
#' parallel::stopCluster(cl)
#' identical(res, lapply(pcg64_spawn(pcg64(20261215), 100), task))
#' ```
#'
#' The same holds for `parallel::mclapply()` and `future.apply::future_lapply()`.
#'
#' @param g A generator from [pcg64()].
#' @param n Number of generators, a whole number from 0.
#' @return A list of `n` objects of class `vemo_pcg64`.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64(42)
#' kids <- pcg64_spawn(g, 3)
#' kids[[2]]
#' pcg64_random(kids[[1]], 2)
#' # The same children again, from the same seed:
#' identical(pcg64_random(pcg64_spawn(pcg64(42), 1)[[1]], 2), pcg64_random(pcg64(42, 0), 2))
pcg64_spawn <- function(g, n) {
  check_pcg64(g)
  check_count(n)
  material <- seed_material(g)
  if (is.null(material)) abort_unknown_seed(sys.call())
  if (material$children + n > 2^32) {
    abort_arg("n", sprintf("at most %s (the children left to spawn)",
                           format(2^32 - material$children, scientific = FALSE)), n, sys.call())
  }
  .Call(ffi_pcg64_spawn, g, n, generator_object(NULL, NULL, "vemo_pcg64"))
}

#' Advance or jump a PCG64 generator
#'
#' `pcg64_advance()` moves the stream as if `delta` 64-bit outputs had been
#' drawn, in time proportional to the number of bits of `delta`. `delta` is
#' taken modulo 2^128, so a negative `delta` steps back. `pcg64_jump()`
#' advances by `jumps` times 0x9E3779B97F4A7C15F39CC0605CEDC835 (the odd
#' integer nearest 2^128 divided by the golden ratio): jumps of this size
#' split the period into far-apart streams of one generator.
#'
#' Both discard a 32-bit half-word left pending by [pcg64_integers()], since
#' it belongs to the old position.
#'
#' @param g A generator from [pcg64()].
#' @param delta A whole number, or a string holding one in decimal or in
#'   hexadecimal with `0x` (of any size, optionally with a leading `-`).
#' @param jumps Number of jumps, in the same forms as `delta`.
#' @return `g`, invisibly; its state is changed in place.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64()
#' x <- pcg64_random(g, 5)
#' pcg64_advance(g, -3)
#' identical(pcg64_random(g, 3), x[3:5])
#' pcg64_advance(g, "0xFFFFFFFFFFFFFFFFFFFF")
#' pcg64_jump(g)
pcg64_advance <- function(g, delta) {
  handle <- check_pcg64(g)
  if (missing(delta)) abort_missing("delta", sys.call())
  .Call(ffi_pcg64_advance, handle, distance_arg(delta, "delta", sys.call()))
  invisible(g)
}

#' @rdname pcg64_advance
#' @export
pcg64_jump <- function(g, jumps = 1) {
  handle <- check_pcg64(g)
  .Call(ffi_pcg64_jump, handle, distance_arg(jumps, "jumps", sys.call()))
  invisible(g)
}
