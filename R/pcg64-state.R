#' Save and restore the state of a PCG64 generator
#'
#' `pcg64_get_state()` copies the complete state of `g`, a pending 32-bit
#' half-word included, into a plain R object; `pcg64_set_state()` writes such
#' a state into a generator, which then continues the saved stream exactly:
#' doubles, integers and the pending half-word alike. The state object is
#' ordinary data: it can be kept with `saveRDS()` and restored in another
#' session, or set into another generator.
#'
#' The state is a list of class `vemo_pcg64_state` with four fields. The two
#' 128-bit numbers are written as strings of exactly 32 hexadecimal digits,
#' most significant first (lower case on export; either case on import):
#'
#' * `state`: the 128-bit state of the linear congruential generator;
#' * `increment`: its 128-bit increment, always odd;
#' * `has_spare32`: `TRUE` when the upper half of the last 64-bit output is
#'   still to be handed out by [pcg64_integers()];
#' * `spare32`: that half-word, a whole number from 0 to 4294967295 (kept
#'   even when none is pending).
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
  structure(
    list(state = words_to_hex(fields[[1L]]), increment = words_to_hex(fields[[2L]]),
         has_spare32 = fields[[3L]], spare32 = fields[[4L]]),
    class = "vemo_pcg64_state"
  )
}

#' @rdname pcg64_get_state
#' @export
pcg64_set_state <- function(g, state) {
  handle <- check_pcg64(g)
  call <- sys.call()
  check_pcg64_state(state, call)
  .Call(ffi_pcg64_setstate, handle, hex_to_words(state$state), hex_to_words(state$increment),
        state$has_spare32, as.double(state$spare32))
  invisible(g)
}

pcg64_state_fields <- c("state", "increment", "has_spare32", "spare32")

check_pcg64_state <- function(state, call) {
  check_state_fields(state, "vemo_pcg64_state", "pcg64_get_state", pcg64_state_fields, call)
  check_hex128(state$state, "state$state", call)
  check_hex128(state$increment, "state$increment", call)
  if (!grepl("[13579bdfBDF]$", state$increment)) {
    abort_arg("state$increment", "odd (a PCG64 increment always is)", state$increment, call)
  }
  check_state_flag(state$has_spare32, "state$has_spare32", call)
  check_whole(state$spare32, "state$spare32", 0, 4294967295, call = call)
  invisible(state)
}

check_hex128 <- function(x, arg, call) {
  if (!is.character(x) || length(x) != 1L || is.na(x) || !grepl("^[0-9a-fA-F]{32}$", x)) {
    abort_arg(arg, "a string of 32 hexadecimal digits", x, call = call)
  }
}

# Four 32-bit words, most significant first, and 32 hex digits, both ways.
# strtoi() stops at 2^31 - 1, so words are read as two 16-bit halves.
words_to_hex <- function(words) {
  paste(sprintf("%04x%04x", as.integer(words %/% 65536), as.integer(words %% 65536)),
        collapse = "")
}

hex_to_words <- function(hex) {
  halves <- strtoi(substring(hex, seq(1L, 29L, 4L), seq(4L, 32L, 4L)), 16L)
  halves[c(1L, 3L, 5L, 7L)] * 65536 + halves[c(2L, 4L, 6L, 8L)]
}

#' @export
format.vemo_pcg64_state <- function(x, ...) {
  pending <- if (isTRUE(x$has_spare32)) {
    sprintf("half-word %s pending", format(x$spare32, scientific = FALSE))
  } else {
    "no half-word pending"
  }
  sprintf("<PCG64 state: state 0x%s, increment 0x%s, %s>", x$state, x$increment, pending)
}

#' @export
print.vemo_pcg64_state <- function(x, ...) {
  cat(format(x, ...), "\n", sep = "")
  invisible(x)
}
