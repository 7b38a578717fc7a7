#' Base R's random numbers from a vemo generator
#'
#' `register_base_rng()` makes base R's own generator, the one behind
#' `runif()`, `rnorm()`, `sample()` and every package that draws through R's
#' `unif_rand()` and `norm_rand()`, continue the stream of a vemo generator.
#' `with_base_rng()` does so while it evaluates some code and then puts back
#' what was there before; `restore_base_rng()` puts back what
#' `register_base_rng()` replaced; `base_rng_generator()` goes the other way,
#' giving a vemo generator that continues where base R stands.
#'
#' Base R continues from a copy of the state of `g`: base R's draws do not
#' advance `g`, nor do draws from `g` advance base R. The registration uses
#' R's interface for a user-supplied generator (see [RNGkind()] and
#' [Random.user]): `RNGkind()` then reports `"user-supplied"`.
#'
#' @section What base R draws:
#' Each uniform of base R is one double of the generator: with PCG64, the
#' value [pcg64_random()] would give (one 64-bit output); with MT19937, the
#' value [mt_random()] would give (two 32-bit outputs). So, for the same
#' state, `runif(n)` equals `pcg64_random(g, n)` (or `mt_random(g, n)`) and
#' `runif(n, a, b)` equals `pcg64_uniform(g, n, a, b)` (or
#' `mt_uniform(g, n, a, b)`). One exception: R's uniforms lie strictly
#' between 0 and 1, and much of R relies on it, so a value of exactly 0 (once
#' in 2^53 draws) is handed to base R as 2^-33, nearly the value R's own
#' generators give in its place. The doubles never reach 1.
#'
#' Everything else base R draws is made by R's own algorithms from these
#' uniforms: `sample()` by R's method for the current `sample.kind`,
#' `rexp()`, `rgamma()` and the rest as always. The normal deviates of
#' `rnorm()` depend on `normal`:
#'
#' * `"inversion"` (the default) sets R's normal kind to `"Inversion"`, R's
#'   own default, over the new uniforms: two uniforms per deviate.
#' * `"generator"`, for PCG64 only, makes `rnorm()` and `norm_rand()` draw the
#'   ziggurat normal of [pcg64_normal()] exactly, so `rnorm(n, mean, sd)`
#'   equals `pcg64_normal(g, n, mean, sd)`. R's normal kind is then
#'   `"user-supplied"`. MT19937 has no such option: its state fills the 625
#'   integers R keeps for a user-supplied generator, which leaves no room for
#'   the normal deviate its normal methods keep cached.
#'
#' A 32-bit half-word that `pcg64_integers()` left pending in `g` stays
#' pending: base R's draws do not use it, and `base_rng_generator()` hands it
#' back. A normal deviate cached in an MT19937 generator is not carried over.
#'
#' @section Seeds and `.Random.seed`:
#' `set.seed(s)` reseeds base R's generator as its constructor would:
#' `set.seed(42)` then `runif(3)` gives `pcg64_random(pcg64(42), 3)` (or
#' `mt_random(mt19937(42), 3)`), negative seeds included. (R scrambles the
#' seed before handing it over; the scrambling is undone.)
#'
#' The state lives in `.Random.seed`, as for R's own generators: saving
#' `.Random.seed` and assigning it back later replays the same draws. Its
#' first element is R's code for the kinds; then, for PCG64, ten integers:
#' the 128-bit state as four 32-bit words, most significant first, the
#' increment likewise, 1 when a half-word is pending (else 0), and that
#' half-word. For MT19937, 625 integers: the 624 words of the state, then the
#' position in them, 0 to 624 (624: the next output regenerates them). Words
#' are shown as R's signed integers, so a word of 2^31 shows as `NA`.
#'
#' Every integer R may copy back from a hand-edited or damaged `.Random.seed`
#' gives a valid generator; none reaches a draw in an invalid state. For
#' PCG64, an even increment has its lowest bit set (increments are odd), and
#' any pending flag but 0 means pending. For MT19937, a position outside 0 to
#' 624 counts as 624, and a state that would give zeros forever (the 624
#' words all zero but for the low 31 bits of the first) gets the top bit of
#' its first word set, as seeding leaves it. A `.Random.seed` too short for
#' the registered kind is refused by R itself, with an error; extra integers
#' are ignored, so one saved under MT19937 and put back while PCG64 is
#' registered is read as a PCG64 state.
#'
#' @section Ending:
#' Switching `RNGkind()` to another kind (`RNGkind("Mersenne-Twister")`, say)
#' ends the registration, as it would end any of R's own kinds; a normal kind
#' of `"user-supplied"` left in place then gives R's inversion normal over
#' the new uniforms. `register_base_rng()` again starts afresh from its `g`.
#' `RNGkind("user-supplied")` or `set.seed(s, kind = "user-supplied")` by hand
#' gives the kind registered last (PCG64 if none), seeded from R's seed.
#' Unloading vemo while base R draws from it hands base R back its default
#' generator, since R would otherwise go on calling code that may be gone.
#'
#' @section Parallel work:
#' Register one stream per task in the task itself: spawn the streams with
#' [pcg64_spawn()] before the tasks are handed out and call
#' `with_base_rng(stream, ...)` in each. The results then do not depend on
#' the workers or their number (see the vignette).
#'
#' @param g A generator from [pcg64()] or [mt19937()]; base R continues from
#'   a copy of its state.
#' @param normal How `rnorm()` and `norm_rand()` draw: `"inversion"` or
#'   `"generator"` (PCG64 only), as described below.
#' @param code Code to evaluate with base R drawing from `g`.
#' @param previous What `register_base_rng()` returned.
#' @return `register_base_rng()` and `restore_base_rng()`: what base R had
#'   before the call, invisibly: a list of class `vemo_base_rng_state` with the
#'   kinds `RNGkind()` reported, `.Random.seed` (`NULL` where there was none)
#'   and the vemo kind registered then, for `restore_base_rng()`.
#'   `with_base_rng()`: the value of `code`. `base_rng_generator()`: a new
#'   generator of the registered kind, of class `vemo_pcg64` or
#'   `vemo_mt19937`, independent of base R, with base R's current state (a
#'   PCG64 one has no seed to spawn children from until it is reseeded).
#' @seealso [RNGkind()], [set.seed()], [Random.user].
#' @export
#' @examples
#' g <- pcg64(42)
#' previous <- register_base_rng(g)
#' identical(runif(3), pcg64_random(pcg64(42), 3))
#' set.seed(7)
#' identical(sample(10), {set.seed(7); sample(10)})
#' h <- base_rng_generator()  # continues where base R stands
#' identical(pcg64_random(h, 2), runif(2))
#' restore_base_rng(previous)
#' RNGkind()
#'
#' # For one computation, with the ziggurat normal:
#' with_base_rng(pcg64(1), rnorm(3), normal = "generator")
#' pcg64_normal(pcg64(1), 3)
register_base_rng <- function(g, normal = c("inversion", "generator")) {
  invisible(hand_to_base_rng(g, normal, sys.call()))
}

#' @rdname register_base_rng
#' @export
restore_base_rng <- function(previous) {
  check_base_rng_state(previous)
  replaced <- base_rng_snapshot()
  put_back_base_rng(previous)
  invisible(replaced)
}

#' @rdname register_base_rng
#' @export
with_base_rng <- function(g, code, normal = c("inversion", "generator")) {
  previous <- hand_to_base_rng(g, normal, sys.call())
  on.exit(put_back_base_rng(previous), add = TRUE)
  code
}

#' @rdname register_base_rng
#' @export
base_rng_generator <- function() {
  # RNGkind() brings .Random.seed into the generator's words.
  if (RNGkind()[[1L]] != "user-supplied" || is.null(kind <- .Call(ffi_base_rng_kind))) {
    msg <- paste("Base R is not drawing from a vemo generator: `RNGkind()` is not",
                 "\"user-supplied\" with vemo's. Call `register_base_rng()` first.")
    stop(errorCondition(msg, class = "vemo_error_base_rng", call = sys.call()))
  }
  # With no .Random.seed, base R's next draw would start from a fresh seed:
  # start from one now, kept there.
  if (!exists(".Random.seed", envir = globalenv(), inherits = FALSE)) RNGkind("user-supplied")
  handle <- .Call(ffi_base_rng_state)
  if (kind == "pcg64") return(new_generator(handle, "vemo_pcg64"))
  g <- new_generator(handle, "vemo_mt19937", seeding = new.env(parent = emptyenv()))
  note_seeding(g, "state from base R")
  g
}

hand_to_base_rng <- function(g, normal, call) {
  kind <- check_base_generator(g, call)
  normal <- check_base_normal(normal, kind, call)
  previous <- base_rng_snapshot()
  if (!set_up_base_rng(kind, g, if (normal == "generator") "user-supplied" else "Inversion")) {
    put_back_base_rng(previous)
    msg <- paste("R set up another package's user-supplied generator instead of vemo's:",
                 "its entry points were found first. Base R's generator is as it was.")
    stop(errorCondition(msg, class = "vemo_error_base_rng", call = call))
  }
  previous
}

# Hands g (or, with g NULL, only its kind) to R's next setting-up of the
# generator and has R set it up; whether R set up vemo's. Nothing is left
# waiting for a later setting-up, whatever happens.
set_up_base_rng <- function(kind, g, normal_kind) {
  .Call(ffi_base_rng_hand_over, kind, g)
  on.exit(.Call(ffi_base_rng_settle))
  RNGkind("user-supplied", normal.kind = normal_kind)
  .Call(ffi_base_rng_settle)
}

base_rng_snapshot <- function() {
  kind <- RNGkind()
  seed <- get0(".Random.seed", envir = globalenv(), inherits = FALSE)
  generator <- if (kind[[1L]] == "user-supplied") .Call(ffi_base_rng_kind)
  structure(list(kind = kind, seed = seed, generator = generator), class = "vemo_base_rng_state")
}

put_back_base_rng <- function(previous) {
  if (!is.null(previous$generator)) .Call(ffi_base_rng_hand_over, previous$generator, NULL)
  on.exit(.Call(ffi_base_rng_settle))
  set_rng_kinds(previous$kind)
  if (is.null(previous$seed)) {
    suppressWarnings(rm(".Random.seed", envir = globalenv()))
  } else {
    assign(".Random.seed", previous$seed, envir = globalenv())
  }
}

# The uniform kind is always set, so that R sets it up afresh; the others only
# where they differ, so that a kind chosen earlier is not warned about again.
set_rng_kinds <- function(kind) {
  now <- RNGkind(kind[[1L]])
  if (now[[2L]] != kind[[2L]]) suppressWarnings(RNGkind(normal.kind = kind[[2L]]))
  if (now[[3L]] != kind[[3L]]) suppressWarnings(RNGkind(sample.kind = kind[[3L]]))
}

check_base_generator <- function(g, call) {
  if (missing(g)) abort_missing("g", call)
  if (inherits(g, "vemo_pcg64")) {
    check_generator(g, "vemo_pcg64", "pcg64", call = call)
    return("pcg64")
  }
  if (inherits(g, "vemo_mt19937")) {
    check_generator(g, "vemo_mt19937", "mt19937", call = call)
    return("mt19937")
  }
  abort_arg("g", "a generator created by `pcg64()` or `mt19937()`", g, call)
}

check_base_normal <- function(normal, kind, call) {
  choices <- c("inversion", "generator")
  if (identical(normal, choices)) return("inversion")
  if (!is.character(normal) || length(normal) != 1L || !normal %in% choices) {
    abort_base_normal(normal, call)
  }
  if (normal == "generator" && kind == "mt19937") abort_mt_generator_normal(call)
  normal
}

# A string is shown quoted, as it was typed; anything else as describe() has it.
abort_base_normal <- function(normal, call) {
  shown <- if (is.character(normal) && length(normal) == 1L && !is.na(normal)) {
    sprintf("\"%s\"", normal)
  } else {
    describe(normal)
  }
  abort_argument(sprintf("`normal` must be \"inversion\" or \"generator\", not %s.", shown), call)
}

abort_mt_generator_normal <- function(call) {
  abort_argument(paste(
    "`normal = \"generator\"` is for PCG64 generators only: an MT19937 state fills the",
    "625 integers R keeps for a user-supplied generator, which leaves no room for its",
    "cached normal deviate. Use `normal = \"inversion\"`."), call)
}

rng_kinds <- list(
  c("Wichmann-Hill", "Marsaglia-Multicarry", "Super-Duper", "Mersenne-Twister", "Knuth-TAOCP",
    "user-supplied", "Knuth-TAOCP-2002", "L'Ecuyer-CMRG"),
  c("Buggy Kinderman-Ramage", "Ahrens-Dieter", "Box-Muller", "user-supplied", "Inversion",
    "Kinderman-Ramage"),
  c("Rounding", "Rejection")
)

check_base_rng_state <- function(previous, call = sys.call(-1L)) {
  if (missing(previous)) abort_missing("previous", call)
  if (!is_base_rng_state(previous)) {
    abort_arg("previous", "what `register_base_rng()` returned", previous, call)
  }
  invisible(previous)
}

is_base_rng_state <- function(x) {
  inherits(x, "vemo_base_rng_state") && is.list(x) &&
    setequal(names(x), c("kind", "seed", "generator")) && has_base_rng_fields(x)
}

has_base_rng_fields <- function(x) {
  is_rng_kind_triple(x$kind) && is_saved_seed(x$seed) && is_handed_kind(x$generator)
}

# The uniform, normal and sample kinds, each one RNGkind() knows.
is_rng_kind_triple <- function(kind) {
  is.character(kind) && length(kind) == 3L && all(mapply(`%in%`, kind, rng_kinds))
}

is_saved_seed <- function(seed) is.null(seed) || (is.integer(seed) && length(seed) > 0L)

# Which vemo generator base R was using, if any.
is_handed_kind <- function(generator) {
  is.null(generator) || identical(generator, "pcg64") || identical(generator, "mt19937")
}

#' @export
format.vemo_base_rng_state <- function(x, ...) {
  kind <- x$kind[[1L]]
  if (kind == "user-supplied" && !is.null(x$generator)) {
    kind <- sprintf("vemo %s", if (x$generator == "pcg64") "PCG64" else "MT19937")
  }
  seed <- if (is.null(x$seed)) "no .Random.seed" else sprintf(".Random.seed of %d integers",
                                                              length(x$seed))
  sprintf("<base R generator: %s, %s normal, %s sampling; %s>", kind, x$kind[[2L]],
          x$kind[[3L]], seed)
}

#' @export
print.vemo_base_rng_state <- function(x, ...) {
  cat(format(x, ...), "\n", sep = "")
  invisible(x)
}

# R would go on calling the entry points of a library that may be unloaded
# next (pkgload does so): base R is handed back its default kinds first.
.onUnload <- function(libpath) {
  if (is.null(.Call(ffi_base_rng_kind))) return()
  kind <- RNGkind()
  if (kind[[1L]] == "user-supplied") RNGkind("default")
  if (kind[[2L]] == "user-supplied") RNGkind(normal.kind = "default")
}
