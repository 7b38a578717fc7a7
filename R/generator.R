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
# Further named fields (seed material, say) follow the anchor. They travel as
# any R value does, and copy_generator() copies them, cloning environments, so
# a new field needs no change here.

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

# A handle restored without its anchor has a null address.
generator_is_live <- function(g) {
  !is.null(.subset2(g, "anchor")) && !identical(generator_handle(g), methods::new("externalptr"))
}

check_generator <- function(g, class, constructor, call = sys.call(-1L)) {
  if (!inherits(g, class)) {
    msg <- sprintf("`g` must be a generator created by `%s()`, not %s.", constructor, describe(g))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  if (!generator_is_live(g)) abort_finalized(g, call)
  generator_handle(g)
}

abort_finalized <- function(g, call) {
  prefix <- if (inherits(g, "vemo_mt19937")) "mt" else "pcg64"
  msg <- sprintf(paste(
    "`g` is a finalized %s generator: its native state is gone (it was read from a file",
    "written by a version of vemo whose generators could not be saved, for example).",
    "Create a new generator, and keep states with `%s_get_state()` and `%s_set_state()`."
  ), generator_kind(g), prefix, prefix)
  stop(errorCondition(msg, class = c("vemo_error_finalized", "vemo_error_argument"), call = call))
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
  status <- if (generator_is_live(x)) "live" else "finalized; create a new generator"
  sprintf("<%s generator: %s>", generator_kind(x), status)
}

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
  abort_argument(sprintf("`g` must be a generator created by `%s()`, not one whose fields were modified.",
                         constructor), call)
}

count_error <- function(n, arg) {
  frame <- user_frame()
  if (frame == 0L) return(invisible())
  check_count(n, arg, call = sys.call(frame))
}
