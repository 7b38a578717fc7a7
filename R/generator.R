# Generator objects: a classed list whose first element is the native handle,
# an external pointer (which R shares rather than copies, so it is wrapped
# instead of being given attributes of its own). Draw wrappers read it with
# .subset2(g, 1L), the cheapest access there is.
#
# The second element, the anchor, is what lets a generator travel: when the
# object goes through serialize() (saveRDS(), save(), cluster workers), the
# anchor writes the handle's record along, and on unserialize it gives the
# restored handle a new record with that state (src/host/anchor.h). A file
# written before anchors existed holds a bare handle: it is restored
# finalized, and the checks below say so.
#
# Further named fields may follow the anchor. They travel as any R value does,
# and copy_generator() copies them, cloning environments, so a new field needs
# no change here. (What belongs to the generator's state, a PCG64 seed
# material, lives on the handle instead: see src/host/seed_material.h.)

new_generator <- function(handle, class, ...) {
  anchor <- if (class == "vemo_mt19937") {
    .Call(ffi_mt_anchor, handle)
  } else {
    .Call(ffi_pcg64_anchor, handle)
  }
  generator_object(handle, anchor, class, ...)
}

# With a NULL handle and anchor, the prototype that routines making many
# generators at once copy and fill in.
generator_object <- function(handle, anchor, class, ...) {
  `class<-`(list(handle = handle, anchor = anchor, ...), c(class, "vemo_generator"))
}

generator_handle <- function(g) .subset2(g, 1L)

# "live", "finalized" (a handle without its record: restored from
# serialization format 2, or from a file written before generators could
# travel) or "modified" (the object's fields were edited by hand). Asked of
# the native side, which alone can see a handle's record and its anchor.
generator_status <- function(g) {
  c("live", "finalized", "modified")[[.Call(ffi_generator_status, g) + 1L]]
}

generator_is_live <- function(g) identical(.Call(ffi_generator_status, g), 0L)

check_generator <- function(g, class, constructor, call = sys.call(-1L)) {
  if (!inherits(g, class)) {
    msg <- sprintf("`g` must be a generator created by `%s()`, not %s.", constructor, describe(g))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  switch(generator_status(g),
    finalized = abort_finalized(g, call),
    modified = abort_modified(constructor, call)
  )
  generator_handle(g)
}

abort_finalized <- function(g, call) {
  stop(finalized_condition(class(g)[[1L]], call))
}

finalized_condition <- function(class, call) {
  prefix <- if (class == "vemo_mt19937") "mt" else "pcg64"
  kind <- if (class == "vemo_mt19937") "MT19937" else "PCG64"
  msg <- sprintf(paste(
    "`g` is a finalized %s generator: its native state is gone. Serialization format 2",
    "(`saveRDS(version = 2)`, `R_DEFAULT_SERIALIZE_VERSION=2`) cannot carry a generator's",
    "state, nor could files written by vemo before 0.2.0; save generators with version 3,",
    "R's default. Create a new generator, or keep states with `%s_get_state()` and",
    "`%s_set_state()`."
  ), kind, prefix, prefix)
  errorCondition(msg, class = c("vemo_error_finalized", "vemo_error_argument"), call = call)
}

abort_modified <- function(constructor, call) {
  abort_argument(sprintf(
    "`g` must be a generator created by `%s()`, not an object whose fields were modified.",
    constructor), call)
}

generator_kind <- function(g) {
  if (inherits(g, "vemo_mt19937")) "MT19937" else "PCG64"
}

# A new generator around `handle`, a fresh copy of g's record, with copies
# of g's further fields.
copy_generator <- function(g, handle) {
  fields <- lapply(unclass(g)[-(1:2)], function(x) if (is.environment(x)) clone_env(x) else x)
  do.call(new_generator, c(list(handle, class(g)[[1L]]), fields))
}

clone_env <- function(env) {
  list2env(as.list.environment(env, all.names = TRUE), parent = parent.env(env))
}

#' @export
format.vemo_generator <- function(x, ...) {
  status <- switch(generator_status(x),
    live = "live",
    finalized = "finalized; create a new generator",
    modified = "fields modified by hand; not usable"
  )
  sprintf("<%s generator: %s>", generator_kind(x), status)
}

#' @export
format.vemo_mt19937 <- function(x, ...) {
  text <- NextMethod()
  seeding <- .subset2(x, "seeding")
  if (!generator_is_live(x) || !is.environment(seeding) || is.null(seeding$how)) return(text)
  sub("^<MT19937 generator", paste0("<MT19937 generator, ", seeding$how), text)
}

# toString()'s default would show the handle's internals.
#' @export
toString.vemo_generator <- function(x, ...) format(x, ...)

#' @export
print.vemo_generator <- function(x, ...) {
  cat(format(x, ...), "\n", sep = "")
  invisible(x)
}

# Called from native code when a routine is handed something other than a
# live generator of its kind, or a count that is not one. When a vemo function
# made the .Call, raises the error the R checks would, naming the call the
# user made (the outermost of the vemo functions on the way, since a helper
# such as sample_positions() may make the .Call); for a bare .Call it
# returns, and the routine raises its own error.
user_frame <- function() {
  frame <- sys.nframe() - 2L  # the caller of the function calling this
  is_vemo <- function(k) k > 0L && identical(environment(sys.function(k)), topenv())
  if (!is_vemo(frame)) return(0L)
  while (is_vemo(frame - 1L)) frame <- frame - 1L
  frame
}

generator_error <- function(g, class) {
  frame <- user_frame()
  if (frame == 0L) return(invisible())
  call <- sys.call(frame)
  constructor <- if (class == "vemo_mt19937") "mt19937" else "pcg64"
  if (missing(g)) abort_missing("g", call)
  check_generator(g, class, constructor, call = call)
  # A list that passes the R checks but not the native ones was edited by hand.
  abort_modified(constructor, call)
}

# For compiled code in other packages (inst/include/vemo/r_api.h): the
# condition, not raised, for `g` refused where a generator of `class` was
# expected; `finalized` when it is one (or its handle) whose record is gone.
# Named for the R function that made the .Call, as the package's own errors
# name the user's call.
generator_refusal <- function(g, class, finalized) {
  frame <- sys.nframe() - 1L
  call <- if (frame > 0L) sys.call(frame) else NULL
  if (finalized) return(finalized_condition(class, call))
  constructor <- if (class == "vemo_mt19937") "mt19937" else "pcg64"
  tryCatch({
    check_generator(g, class, constructor, call = call)
    abort_modified(constructor, call)
  }, vemo_error_argument = identity)
}

count_error <- function(n, arg) {
  frame <- user_frame()
  if (frame == 0L) return(invisible())
  check_count(n, arg, call = sys.call(frame))
}

#' Compare generators
#'
#' `all.equal()` on two generators compares their kind and their complete
#' state, exactly: for MT19937 the 624 words, the position and the cached
#' normal; for PCG64 the state, the increment, the pending half-word and the
#' seed material ([pcg64_get_state()]). Generators that are equal draw the
#' same values from then on (and, for PCG64, spawn the same children). A
#' numeric tolerance does not apply: a generator is equal or it is not.
#' `identical()` tells whether two objects are one generator.
#'
#' @param target,current Generators from [mt19937()] or [pcg64()].
#' @param ... Ignored.
#' @return `TRUE`, or a character vector describing the differences.
#' @seealso [mt_get_state()], [pcg64_get_state()]
#' @method all.equal vemo_generator
#' @export
#' @examples
#' g <- mt19937(1)
#' all.equal(g, mt_copy(g))
#' all.equal(g, mt19937(999))
#' p <- pcg64(1)
#' all.equal(p, pcg64_advance(pcg64(1), 10))
all.equal.vemo_generator <- function(target, current, ...) {
  if (!inherits(current, "vemo_generator")) {
    return(sprintf("target is a vemo generator, current is %s", describe(current)))
  }
  if (!identical(generator_kind(target), generator_kind(current))) {
    return(sprintf("Kinds differ: target is %s, current is %s",
                   generator_kind(target), generator_kind(current)))
  }
  status <- c(target = generator_status(target), current = generator_status(current))
  if (any(status != "live")) {
    if (identical(status[[1]], status[[2]])) return(TRUE)
    return(sprintf("%s is %s", names(status), status)[status != "live"])
  }
  get_state <- if (inherits(target, "vemo_mt19937")) mt_get_state else pcg64_get_state
  state_differences(unclass(get_state(target)), unclass(get_state(current)))
}

# TRUE when two states' fields are identical, else a line for each that differs.
state_differences <- function(a, b) {
  fields <- union(names(a), names(b))
  differ <- fields[!vapply(fields, function(f) identical(a[[f]], b[[f]]), logical(1))]
  if (!length(differ)) return(TRUE)
  sprintf("State field `%s` differs%s", differ, vapply(differ, function(f) {
    if (is.null(a[[f]]) || is.null(b[[f]])) return(" (absent in one)")
    if (length(a[[f]]) == length(b[[f]]) && length(a[[f]]) > 1L) {
      return(sprintf(" (in %d of %d elements)", sum(a[[f]] != b[[f]]), length(a[[f]])))
    }
    ""
  }, character(1)))
}
