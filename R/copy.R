#' Independent copies of a generator
#'
#' A generator object refers to its state rather than holding it, like an
#' environment: `h <- g` makes a second name for one generator, and drawing
#' from either advances both. `mt_copy()` and `pcg64_copy()` make a new,
#' independent generator with the same state (a pending normal deviate or
#' half-word included): the copy and the original then produce the same
#' values, and drawing from one never affects the other. A PCG64 copy also
#' has the original's seed material: both would spawn the same children next.
#'
#' @param g A generator from [mt19937()] (for `mt_copy()`) or [pcg64()] (for
#'   `pcg64_copy()`).
#' @return A new generator of the same class as `g`.
#' @family MT19937 generator
#' @family PCG64 generator
#' @export
#' @examples
#' g <- mt19937(42)
#' same <- g
#' copy <- mt_copy(g)
#' x <- mt_random(g, 2)
#' identical(mt_random(copy, 2), x)  # the copy continues on its own
#' identical(mt_random(same, 2), x)  # `same` is `g`, which has moved on
#'
#' p <- pcg64()
#' identical(pcg64_random(pcg64_copy(p), 3), pcg64_random(p, 3))
mt_copy <- function(g) {
  handle <- check_mt(g)  # first: copy_generator() would touch a missing `g` first
  copy_generator(g, .Call(ffi_mt_copy, handle))
}

#' @rdname mt_copy
#' @export
pcg64_copy <- function(g) {
  handle <- check_pcg64(g)
  copy_generator(g, .Call(ffi_pcg64_copy, handle))
}
