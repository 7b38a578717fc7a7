# Generator objects: a classed list around the native handle. The handle is an
# external pointer, which R shares rather than copies, so it is wrapped instead
# of being given attributes of its own.

# Further fields (`...`) follow the handle, which stays first.
new_generator <- function(handle, class, ...) {
  `class<-`(list(handle = handle, ...), c(class, "vemo_generator"))
}

generator_handle <- function(g) .subset2(g, 1L)

# A handle restored by readRDS() or unserialize() has a null address.
generator_is_live <- function(g) {
  !identical(generator_handle(g), methods::new("externalptr"))
}

check_generator <- function(g, class, constructor, call = sys.call(-1L)) {
  if (!inherits(g, class)) {
    msg <- sprintf("`g` must be a generator created by `%s()`, not %s.", constructor, describe(g))
    stop(errorCondition(msg, class = "vemo_error_argument", call = call))
  }
  generator_handle(g)
}

generator_kind <- function(g) {
  if (inherits(g, "vemo_mt19937")) "MT19937" else "PCG64"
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
