#' Save and restore the state of an MT19937 generator
#'
#' `mt_get_state()` copies the complete state of `g`, a pending normal deviate
#' included, into a plain R object; `mt_set_state()` writes such a state into
#' a generator, which then continues the saved stream exactly. Unlike the
#' generator itself, the state object is ordinary data: it can be kept with
#' `saveRDS()` and restored in another session, or set into another
#' generator.
#'
#' The state is a list of class `vemo_mt_state` with four fields:
#'
#' * `words`: the 624 state words, a double vector of whole numbers from 0 to
#'   4294967295;
#' * `index`: the position of the next word to use, an integer from 0 to 624
#'   (624 means the block is regenerated before the next output);
#' * `has_cached_normal`: `TRUE` when a normal deviate is pending;
#' * `cached_normal`: the pending normal deviate, a double (0 when none).
#'
#' @inheritParams mt_random
#' @param state A state returned by `mt_get_state()`.
#' @return `mt_get_state()`: a list of class `vemo_mt_state` with the fields
#'   above. `mt_set_state()`: `g`, invisibly, after changing its state in
#'   place.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937(42)
#' saved <- mt_get_state(g)
#' saved
#' first <- mt_random(g, 3)
#' mt_set_state(g, saved)
#' identical(mt_random(g, 3), first)
#'
#' # The state is plain data: it survives saveRDS() and moves between generators.
#' path <- tempfile(fileext = ".rds")
#' saveRDS(saved, path)
#' other <- mt_set_state(mt19937(), readRDS(path))
#' identical(mt_random(other, 3), first)
#' unlink(path)
mt_get_state <- function(g) {
  fields <- .Call(ffi_mt_getstate, check_mt(g))
  structure(
    list(words = fields[[1L]], index = fields[[2L]],
         has_cached_normal = fields[[3L]], cached_normal = fields[[4L]]),
    class = "vemo_mt_state"
  )
}

#' @rdname mt_get_state
#' @export
mt_set_state <- function(g, state) {
  handle <- check_mt(g)
  check_mt_state(state)
  .Call(ffi_mt_setstate, handle, as.double(state$words), as.integer(state$index),
        state$has_cached_normal, as.double(state$cached_normal))
  note_seeding(g, "state set by hand")
  invisible(g)
}

mt_state_fields <- c("words", "index", "has_cached_normal", "cached_normal")

check_mt_state <- function(state, call = sys.call(-1L)) {
  if (missing(state)) abort_missing("state", call)
  check_state_fields(state, "vemo_mt_state", "mt_get_state", mt_state_fields, call)
  words <- state$words
  if (!is_plain_numeric(words) || length(words) != 624L) {
    abort_arg("state$words", "a numeric vector of length 624", words, call = call)
  }
  check_word_values(words, "state$words", call = call)
  # Such a state gives 0 forever: only the top bit of the first word counts.
  if (words[[1L]] < 2147483648 && all(words[-1L] == 0)) {
    abort_argument(paste("`state$words` must not be degenerate",
                         "(zero but for the low 31 bits of its first word)."), call)
  }
  check_whole(state$index, "state$index", 0, 624, call = call)
  check_state_flag(state$has_cached_normal, "state$has_cached_normal", call)
  check_finite(state$cached_normal, "state$cached_normal", call = call)
  invisible(state)
}

#' @export
format.vemo_mt_state <- function(x, ...) {
  # A state edited by hand may be malformed: say why rather than fail.
  problem <- tryCatch({
    check_mt_state(x, call = NULL)
    NULL
  }, vemo_error_argument = conditionMessage)
  if (!is.null(problem)) return(sprintf("<MT19937 state, not valid: %s>", problem))
  pending <- if (x$has_cached_normal) {
    sprintf("normal %s pending", format(x$cached_normal, digits = 17L))
  } else {
    "no normal pending"
  }
  sprintf("<MT19937 state: position %s of 624, %s>", format(x$index), pending)
}

#' @export
print.vemo_mt_state <- function(x, ...) {
  cat(format(x, ...), "\n", sep = "")
  invisible(x)
}
