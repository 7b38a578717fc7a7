#' Save and restore the state of a PCG64 generator
#'
#' `pcg64_get_state()` copies the complete state of `g`, a pending 32-bit
#' half-word included, into a plain R object; `pcg64_set_state()` writes such
#' a state into a generator, which then continues the saved stream exactly:
#' doubles, integers and the pending half-word alike. The state object is
#' ordinary data: it can be kept with `saveRDS()` and restored in another
#' session, or set into another generator.
#'
#' The state is a list of class `vemo_pcg64_state`. The two 128-bit numbers
#' are written as strings of exactly 32 hexadecimal digits, most significant
#' first (lower case on export; either case on import, with or without the
#' `0x` that `print()` shows):
#'
#' * `state`: the 128-bit state of the linear congruential generator;
#' * `increment`: its 128-bit increment, always odd;
#' * `has_spare32`: `TRUE` when the upper half of the last 64-bit output is
#'   still to be handed out by [pcg64_integers()];
#' * `spare32`: that half-word, a whole number from 0 to 4294967295 (kept
#'   even when none is pending);
#'
#' and the seed material, which decides the children [pcg64_spawn()] makes:
#'
#' * `seed_words`: the 32-bit words of the seed `g` was last seeded with (a
#'   double vector; `pcg64(seed_words)` seeds with the same words);
#' * `spawn_key`: the words of its spawn key (empty for none);
#' * `children`: how many children it has spawned since.
#'
#' A generator set from a state thus continues the stream and spawns exactly
#' the children the saved one would have spawned next. A state saved by vemo
#' 0.2.0 has the first four fields only; it is still accepted, and a
#' generator set from it draws the saved stream but refuses to spawn (its seed
#' is unknown) until it is reseeded.
#'
#' @inheritParams pcg64_seed
#' @param state A state returned by `pcg64_get_state()`.
#' @return `pcg64_get_state()`: a list of class `vemo_pcg64_state` with the
#'   fields above. `pcg64_set_state()`: `g`, invisibly, after changing its
#'   state in place.
#' @family PCG64 generator
#' @export
#' @examples
#' g <- pcg64(42)
#' pcg64_integers(g, 0, 10, 1)  # leaves a half-word pending
#' saved <- pcg64_get_state(g)
#' saved
#' first <- pcg64_integers(g, 0, 10, 3)
#' pcg64_set_state(g, saved)
#' identical(pcg64_integers(g, 0, 10, 3), first)
#'
#' other <- pcg64_set_state(pcg64(), saved)
#' identical(pcg64_integers(other, 0, 10, 3), first)
pcg64_get_state <- function(g) {
  fields <- .Call(ffi_pcg64_getstate, check_pcg64(g))
  state <- list(state = words_to_hex(fields[[1L]]), increment = words_to_hex(fields[[2L]]),
                has_spare32 = fields[[3L]], spare32 = fields[[4L]])
  material <- seed_material(g)
  if (!is.null(material)) {
    state <- c(state, list(seed_words = material$entropy, spawn_key = material$spawn_key,
                           children = material$children))
  }
  structure(state, class = "vemo_pcg64_state")
}

#' @rdname pcg64_get_state
#' @export
pcg64_set_state <- function(g, state) {
  handle <- check_pcg64(g)
  check_pcg64_state(state)
  material <- if (is.null(state$seed_words)) {
    NULL
  } else {
    list(as.double(state$seed_words), as.double(state$spawn_key), as.double(state$children))
  }
  .Call(ffi_pcg64_setstate, handle, hex_to_words(state$state), hex_to_words(state$increment),
        state$has_spare32, as.double(state$spare32))
  .Call(ffi_pcg64_set_seed_material, g, material)
  invisible(g)
}

# The fields of a state; a state saved by vemo 0.2.0 has the first four only.
pcg64_state_fields <- c("state", "increment", "has_spare32", "spare32")
pcg64_seed_fields <- c("seed_words", "spawn_key", "children")

check_pcg64_state <- function(state, call = sys.call(-1L)) {
  if (missing(state)) abort_missing("state", call)
  if (!inherits(state, "vemo_pcg64_state")) {
    abort_arg("state", "a state from `pcg64_get_state()`", state, call = call)
  }
  fields <- names(state)
  if (!is.list(state) || anyDuplicated(fields) ||
        !(setequal(fields, pcg64_state_fields) ||
            setequal(fields, c(pcg64_state_fields, pcg64_seed_fields)))) {
    msg <- sprintf("`state` must have exactly the fields %s, and optionally %s.",
                   paste0("`", pcg64_state_fields, "`", collapse = ", "),
                   paste0("`", pcg64_seed_fields, "`", collapse = ", "))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  check_hex128(state$state, "state$state", call)
  check_hex128(state$increment, "state$increment", call)
  if (!grepl("[13579bdfBDF]$", state$increment)) {
    abort_arg("state$increment", "odd (a PCG64 increment always is)", state$increment, call)
  }
  check_state_flag(state$has_spare32, "state$has_spare32", call)
  check_whole(state$spare32, "state$spare32", 0, 4294967295, call = call)
  if ("seed_words" %in% fields) {
    if (!length(state$seed_words)) {
      abort_arg("state$seed_words", "at least one 32-bit word", state$seed_words, call)
    }
    check_word_values(state$seed_words, "state$seed_words", call = call)
    check_word_values(state$spawn_key, "state$spawn_key", call = call)
    check_whole(state$children, "state$children", 0, 2^32, call = call)
  }
  invisible(state)
}

# 32 hexadecimal digits, as exported, or with the `0x` that format() shows.
check_hex128 <- function(x, arg, call) {
  if (!is.character(x) || length(x) != 1L || is.na(x) ||
        !grepl("^(0[xX])?[0-9a-fA-F]{32}$", x)) {
    abort_arg(arg, "a string of 32 hexadecimal digits, optionally after `0x`", x, call = call)
  }
}

# Four 32-bit words, most significant first, and 32 hex digits, both ways.
# strtoi() stops at 2^31 - 1, so words are read as two 16-bit halves.
words_to_hex <- function(words) {
  paste(sprintf("%04x%04x", as.integer(words %/% 65536), as.integer(words %% 65536)),
        collapse = "")
}

hex_to_words <- function(hex) {
  hex <- sub("^0[xX]", "", hex)
  halves <- strtoi(substring(hex, seq(1L, 29L, 4L), seq(4L, 32L, 4L)), 16L)
  halves[c(1L, 3L, 5L, 7L)] * 65536 + halves[c(2L, 4L, 6L, 8L)]
}

#' @export
format.vemo_pcg64_state <- function(x, ...) {
  # A state edited by hand may be malformed: say why rather than fail.
  problem <- tryCatch({
    check_pcg64_state(x, call = NULL)
    NULL
  }, vemo_error_argument = conditionMessage)
  if (!is.null(problem)) return(sprintf("<PCG64 state, not valid: %s>", problem))
  pending <- if (x$has_spare32) {
    sprintf("half-word %s pending", format(x$spare32, scientific = FALSE))
  } else {
    "no half-word pending"
  }
  seed <- if (is.null(x$seed_words)) {
    "seed unknown"
  } else {
    key <- if (length(x$spawn_key)) {
      sprintf(", spawn key %s", show_words(x$spawn_key, "spawn_key"))
    } else {
      ""
    }
    sprintf("seed words %s%s, %s spawned", show_words(x$seed_words, "seed_words"), key,
            format(x$children, scientific = FALSE))
  }
  sprintf("<PCG64 state: state 0x%s, increment 0x%s, %s, %s>", sub("^0[xX]", "", x$state),
          sub("^0[xX]", "", x$increment), pending, seed)
}

#' @export
print.vemo_pcg64_state <- function(x, ...) {
  cat(format(x, ...), "\n", sep = "")
  invisible(x)
}
