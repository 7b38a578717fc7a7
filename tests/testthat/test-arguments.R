# Bad arguments at the R level: each must raise a vemo_error_argument whose
# message names the argument and whose call is the user's own call, never a
# helper's. A case is a quoted call and the argument it gets wrong.

expect_argument_errors <- function(cases, env) {
  for (case in cases) {
    call <- case[[1]]
    label <- paste(deparse(call), collapse = " ")
    err <- tryCatch(eval(call, env), error = identity)
    expect_true(inherits(err, "vemo_error_argument"), label = label)
    if (!inherits(err, "error")) next
    expect_match(conditionMessage(err), sprintf("`%s`", case[[2]]), fixed = TRUE, label = label)
    expect_identical(conditionCall(err), call, label = label)
  }
}

# A long vector that costs nothing: a compact sequence is not allocated
# until something reads it whole.
long_vector <- function() seq(1, 2^31)

test_that("MT19937 draws refuse bad arguments, naming them and the user's call", {
  g <- mt19937(3)
  p <- pcg64()
  long <- long_vector()
  cases <- list(
    list(quote(mt_random()), "g"), list(quote(mt_random("g")), "g"), list(quote(mt_random(p)), "g"),
    list(quote(mt_random(g, -1)), "n"), list(quote(mt_random(g, 2.5)), "n"),
    list(quote(mt_random(g, long)), "n"),
    list(quote(mt_uint32()), "g"), list(quote(mt_uint32(1)), "g"),
    list(quote(mt_uint32(g, -1)), "n"), list(quote(mt_uint32(g, 2.5)), "n"),
    list(quote(mt_uint32(p, 3)), "g"),
    list(quote(mt_getrandbits_words(g)), "bits"), list(quote(mt_getrandbits_words(g, -1)), "bits"),
    list(quote(mt_getrandbits(g)), "bits"), list(quote(mt_getrandbits(g, 54)), "bits"),
    list(quote(mt_randbelow(g)), "n"), list(quote(mt_randbelow(g, 0)), "n"),
    list(quote(mt_randbelow(g, 2.5)), "n"), list(quote(mt_randbelow(NULL, 5)), "g"),
    list(quote(mt_permutation(g)), "n"), list(quote(mt_permutation(g, long)), "n"),
    list(quote(mt_shuffle(g)), "x"), list(quote(mt_shuffle(g, mean)), "x"),
    list(quote(mt_shuffle(g, long)), "x"),
    list(quote(mt_gauss()), "g"), list(quote(mt_gauss(g, mu = NA)), "mu"),
    list(quote(mt_gauss(g, sigma = -1)), "sigma"),
    list(quote(mt_randn(g, -1)), "n"), list(quote(mt_randn(g, 2, mean = Inf)), "mean"),
    list(quote(mt_randn(g, 2, sd = -1)), "sd"),
    list(quote(mt_randint(g)), "low"), list(quote(mt_randint(g, 0)), "high"),
    list(quote(mt_randint(g, 0.5, 10)), "low"), list(quote(mt_randint(g, 5, 5)), "high"),
    list(quote(mt_randint(g, 0, 10, -1)), "size")
  )
  before <- mt_get_state(g)
  expect_argument_errors(cases, environment())
  expect_identical(mt_get_state(g), before)
})

test_that("every draw refuses a generator that cannot draw, naming `g` and the user's call", {
  g <- mt19937(3)
  p <- pcg64()
  # A generator of the other kind, a hand-edited one (its handle swapped for
  # the other kind's) and one restored without its state.
  bad <- list(
    mt = list(p, `[[<-`(g, "handle", .subset2(p, 1L)),
              structure(list(handle = cleared(mt_handle())), class = c("vemo_mt19937", "vemo_generator"))),
    pcg64 = list(g, `[[<-`(p, "handle", .subset2(g, 1L)),
                 structure(list(handle = cleared(pcg_handle())), class = c("vemo_pcg64", "vemo_generator")))
  )
  calls <- list(
    mt = list(quote(mt_random(x)), quote(mt_random(x, 5)), quote(mt_uint32(x)), quote(mt_uint32(x, 2)),
              quote(mt_getrandbits_words(x, 40)), quote(mt_getrandbits(x, 40)),
              quote(mt_randbelow(x, 10)), quote(mt_randbelow(x, 10, 3)), quote(mt_permutation(x, 5)),
              quote(mt_shuffle(x, 1:5)), quote(mt_gauss(x)), quote(mt_randint(x, 0, 10, 3)),
              quote(mt_randint(x, 0, 2^40, 3)), quote(mt_sample_int(x, 10, 3)),
              quote(mt_sample_int(x, 10, 3, replace = TRUE)),
              quote(mt_sample_int(x, 3, 5, replace = TRUE, prob = c(1, 2, 3))), quote(mt_sample(x, letters))),
    pcg64 = list(quote(pcg64_random(x)), quote(pcg64_random(x, 5)), quote(pcg64_uint32(x, 2)),
                 quote(pcg64_integers(x, 0, 10, 3)), quote(pcg64_integers(x, 0, 2^40, 3)),
                 quote(pcg64_permutation(x, 5)), quote(pcg64_shuffle(x, 1:5)))
  )
  before <- list(mt_get_state(g), pcg64_get_state(p))
  for (kind in names(calls)) {
    for (i in seq_along(bad[[kind]])) {
      cases <- lapply(calls[[kind]], function(call) {
        list(do.call(substitute, list(call, list(x = bad[[kind]][[i]]))), "g")
      })
      expect_argument_errors(cases, environment())
    }
  }
  expect_identical(list(mt_get_state(g), pcg64_get_state(p)), before)
  expect_error(mt_random(bad$mt[[2]]), "not an object whose fields were modified", fixed = TRUE)
})

test_that("MT19937 seeding and state functions refuse bad arguments, naming them and the user's call", {
  g <- mt19937(3)
  invalid_utf8 <- "caf\xe9"
  zero <- mt_get_state(g)
  zero$words[] <- 0
  bad_index <- mt_get_state(g)
  bad_index$index <- "a"
  cases <- list(
    list(quote(mt19937(NA)), "seed"), list(quote(mt19937(c(1, 2))), "seed"),
    list(quote(mt19937(invalid_utf8)), "seed"),
    list(quote(mt_seed()), "g"), list(quote(mt_seed(g)), "seed"), list(quote(mt_seed(g, 2.5)), "seed"),
    list(quote(mt_seed(g, invalid_utf8)), "seed"),
    list(quote(mt_seed_words(g)), "words"), list(quote(mt_seed_words(g, -1)), "words"),
    list(quote(mt_seed_words(g, "1")), "words"), list(quote(mt_seed_words(g, long_vector())), "words"),
    list(quote(mt_seed_uint32(g)), "seed"), list(quote(mt_seed_uint32(g, 2^32)), "seed"),
    list(quote(mt_get_state()), "g"), list(quote(mt_get_state(1)), "g"),
    list(quote(mt_set_state(g)), "state"), list(quote(mt_set_state(g, list())), "state"),
    list(quote(mt_set_state(g, zero)), "state$words"),
    list(quote(mt_set_state(g, bad_index)), "state$index")
  )
  before <- mt_get_state(g)
  expect_argument_errors(cases, environment())
  expect_identical(mt_get_state(g), before)
})

test_that("PCG64 functions refuse bad arguments, naming them and the user's call", {
  p <- pcg64()
  g <- mt19937()
  cases <- list(
    list(quote(pcg64_random()), "g"), list(quote(pcg64_random(g)), "g"),
    list(quote(pcg64_random(p, -1)), "n"), list(quote(pcg64_random(p, long_vector())), "n"),
    list(quote(pcg64_integers(p)), "low"), list(quote(pcg64_integers(p, 0)), "high"),
    list(quote(pcg64_integers(p, 0, 10, NA)), "size"),
    list(quote(pcg64_seed(p, 2.5)), "seed"), list(quote(pcg64(2.5)), "seed")
  )
  expect_argument_errors(cases, environment())
  expect_identical(pcg64_random(p), pcg64_random(pcg64()))
})

test_that("classed numbers are refused wherever a number is taken, naming their class", {
  g <- mt19937()
  p <- pcg64()
  # Each stores a number every argument below would accept as a plain number.
  classed <- list(
    Date = structure(5, class = "Date"),
    POSIXct = structure(5, class = c("POSIXct", "POSIXt")),
    difftime = as.difftime(5, units = "secs"),
    factor = factor(5),
    integer64 = structure(5, class = "integer64")
  )
  # Calls with the argument under test as `x`.
  calls <- list(
    n = quote(mt_random(g, x)), bits = quote(mt_getrandbits_words(g, x)),
    bits = quote(mt_getrandbits(g, x)), n = quote(mt_randbelow(g, x)),
    n = quote(mt_permutation(g, x)), mu = quote(mt_gauss(g, mu = x)),
    sigma = quote(mt_gauss(g, sigma = x)), n = quote(mt_randn(g, x)),
    mean = quote(mt_randn(g, 2, mean = x)), sd = quote(mt_randn(g, 2, sd = x)),
    low = quote(mt_randint(g, x, 10)), high = quote(mt_randint(g, 0, x)),
    size = quote(mt_randint(g, 0, 10, x)),
    seed = quote(mt19937(x)), seed = quote(mt_seed(g, x)), words = quote(mt_seed_words(g, x)),
    seed = quote(mt_seed_uint32(g, x)),
    n = quote(pcg64_random(p, x)), low = quote(pcg64_integers(p, x, 10)),
    high = quote(pcg64_integers(p, 0, x)), size = quote(pcg64_integers(p, 0, 10, x)),
    seed = quote(pcg64_seed(p, x)), seed = quote(pcg64(x))
  )
  before <- mt_get_state(g)
  for (class in names(classed)) {
    for (i in seq_along(calls)) {
      call <- do.call(substitute, list(calls[[i]], list(x = classed[[class]])))
      err <- tryCatch(eval(call), error = identity)
      label <- paste(class, "in", deparse(calls[[i]]))
      expect_true(inherits(err, "vemo_error_argument"), label = label)
      expect_match(conditionMessage(err), sprintf("`%s`.*<%s>", names(calls)[[i]], class), label = label)
    }
  }
  expect_identical(mt_get_state(g), before)
})

test_that("classed numbers are refused in a state", {
  g <- mt19937()
  good <- mt_get_state(g)
  change <- function(field, value) `[[<-`(good, field, value)
  cases <- list(
    list(change("words", structure(good$words, class = "Date")), "`state$words`", "<Date>"),
    list(change("index", factor(good$index)), "`state$index`", "<factor>"),
    list(change("cached_normal", as.difftime(0.5, units = "secs")), "`state$cached_normal`", "<difftime>")
  )
  for (case in cases) {
    err <- expect_error(mt_set_state(g, case[[1]]), class = "vemo_error_argument")
    for (part in case[-1]) expect_match(conditionMessage(err), part, fixed = TRUE)
  }
})

test_that("messages use the right article and describe long vectors by their length", {
  g <- mt19937()
  expect_error(mt_random(g, 1:2), "not an integer vector of length 2.", fixed = TRUE)
  expect_error(mt_randbelow(g, "7"), "not \"7\".", fixed = TRUE)
  expect_error(mt_shuffle(g, long_vector()),
               "`x` must be a vector of at most 2147483647 elements, not a double vector of length 2147483648.",
               fixed = TRUE, class = "vemo_error_argument")
})
