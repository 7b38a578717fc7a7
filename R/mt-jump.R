#' Jump an MT19937 generator far ahead
#'
#' `mt_jump()` moves the generator to exactly where it would be after
#' `jumps` times 2^128 further 32-bit outputs, from any position, in a few
#' milliseconds per jump. Streams 2^128 outputs apart do not overlap in any
#' feasible computation, so copies of one generator jumped 1, 2, 3, ... times
#' serve as independent streams: [mt_streams()] makes them, one jump each. A
#' cached normal deviate is discarded: it belongs to the old position.
#'
#' The jump uses the characteristic polynomial of the generator's transition
#' (Haramoto et al., 2008): the state after N steps is g applied to the
#' state, for g(x) = x^N mod p(x).
#'
#' @section Parallel work:
#' Make one generator per task with [mt_streams()] (each jumped once more
#' than the last) before handing the tasks out; each task draws only from its
#' own generator. The results are then the same with any number of workers,
#' any chunking, and serial `lapply()`:
#'
#' ```
#' streams <- mt_streams(mt19937(20261215), 100)
#' task <- function(g) mean(vemo::mt_random(g, 1000))
#' cl <- parallel::makeCluster(2)
#' res <- parallel::parLapply(cl, streams, task)
#' parallel::stopCluster(cl)
#' ```
#'
#' The same holds for `parallel::mclapply()` and `future.apply::future_lapply()`.
#'
#' @param g A generator from [mt19937()].
#' @param jumps Number of jumps, a whole number from 0 (which leaves `g` as
#'   it is).
#' @return `g`, invisibly; its state is changed in place.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937(1)
#' mt_jump(g)
#' mt_random(g, 2)
#' h <- mt_jump(mt19937(1), 2)
mt_jump <- function(g, jumps = 1) {
  handle <- check_mt(g)
  check_whole(jumps, "jumps", 0, .Machine$integer.max)
  .Call(ffi_mt_jump, handle, jumps)
  invisible(g)
}

#' Independent MT19937 streams
#'
#' `mt_streams()` makes `n` new generators for parallel work: the i-th is a
#' copy of `g` jumped `i` times by [mt_jump()], 2^128 outputs apart from the
#' next, made in `n` jumps in all (a few milliseconds each). `g` itself is
#' left as it is. As with [mt_jump()], the streams start without a cached
#' normal deviate, even when `g` has one.
#'
#' The result is what `lapply(seq_len(n), function(i) mt_jump(mt_copy(g), i))`
#' gives, which takes `n * (n + 1) / 2` jumps.
#'
#' @inheritParams mt_random
#' @param n Number of generators, a whole number from 0.
#' @return A list of `n` objects of class `vemo_mt19937`.
#' @family MT19937 generator
#' @export
#' @examples
#' g <- mt19937(20261215)
#' streams <- mt_streams(g, 3)
#' sapply(streams, mt_random)
#' identical(mt_random(streams[[2]]), mt_random(mt_jump(mt_copy(g), 2)))
mt_streams <- function(g, n) {
  handle <- check_mt(g)
  check_count(n)
  walker <- copy_generator(g, .Call(ffi_mt_copy, handle))
  lapply(seq_len(n), function(i) mt_copy(mt_jump(walker)))
}
