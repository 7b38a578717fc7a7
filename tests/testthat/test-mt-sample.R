# Uniform ranges, exponentials, vectors of bounded integers, sampling and
# integer ranges beyond 32 bits, against the straightforward versions in
# helper-sample.R fed with the words of an identically seeded generator.

# Runs `draw(g)` on a new generator and `oracle(next32)` on the words of a
# twin; both must agree bit for bit and leave the generators at the same
# place in the stream.
expect_matches_oracle <- function(draw, oracle, label, seed = NULL) {
  g <- mt19937(seed)
  twin <- mt19937(seed)
  expect_identical(draw(g), oracle(mt_word_source(twin)), label = label)
  expect_identical(mt_uint32(g), mt_uint32(twin), label = paste(label, "(next word)"))
}

test_that("uniform ranges and exponentials follow the rule, each step rounded", {
  skip_on_valgrind()
  # Ends that are not binary fractions: a fused multiply-add would change
  # the last bit of some of these values.
  uniform <- list(c(0, 1), c(0.1, 0.7), c(-3.3, 1e6 / 7), c(5, -2.2), c(2.5, 2.5))
  for (ends in uniform) {
    expect_matches_oracle(
      function(g) mt_uniform(g, 700, ends[[1]], ends[[2]]),
      function(next32) vapply(1:700, function(i) ends[[1]] + (ends[[2]] - ends[[1]]) * ref_double(next32), 0),
      label = sprintf("mt_uniform(%g, %g)", ends[[1]], ends[[2]])
    )
  }
  for (rate in c(1, 0.3, 7)) {
    expect_matches_oracle(
      function(g) mt_exponential(g, 700, rate),
      function(next32) vapply(1:700, function(i) -log(1 - ref_double(next32)) / rate, 0),
      label = sprintf("mt_exponential(rate = %g)", rate)
    )
  }
  expect_identical(mt_uniform(mt19937(), 3, min = 10, max = 20),
                   c(18.444218515250483, 17.579544029403024, 14.205715808308451))
  expect_identical(mt_uniform(mt19937()), 0.8444218515250481)
  expect_identical(hex_bits(mt_exponential(mt19937(), 2, rate = 2)),
                   hex_bits(-log(1 - c(0.8444218515250481, 0.7579544029403025)) / 2))
})

test_that("vectors of bounded integers are single draws one after another", {
  g <- mt19937()
  expect_identical(mt_randbelow(g, 10, size = 5), c(6, 6, 0, 4, 8))
  expect_identical(mt_randbelow(mt19937(), 2^53, size = 3), c(6939962107496397, 729300138103893, 8753695300970082))
  # A bound of 1 keeps its rule here: 0, nothing drawn.
  g <- mt19937()
  expect_identical(mt_randbelow(g, 1, size = 4), c(0, 0, 0, 0))
  expect_identical(mt_randbelow(g, 10, size = 0), double())
  expect_identical(mt_randbelow(g, 10), 6)
  for (bound in c(2, 1000, 2^32 - 1, 2^32, 2^40 + 3)) {
    expect_matches_oracle(function(g) mt_randbelow(g, bound, size = 300),
                          function(next32) vapply(1:300, function(i) ref_below(next32, bound), 0),
                          label = sprintf("bound %.0f", bound))
  }
})

test_that("sampling without replacement: pool and set methods, bound 1 included", {
  cases <- list(
    list(n = 10, k = 10),      # a full reordering by the pool
    list(n = 1, k = 1),        # one draw below 1: one-bit candidates until 0
    list(n = 5, k = 2),
    list(n = 21, k = 5),       # the largest pool for k <= 5
    list(n = 22, k = 5),       # just above it: the set
    list(n = 37, k = 6),       # 21 + 16 for 3k = 18: still the pool
    list(n = 38, k = 6),       # the set
    list(n = 1e9, k = 50),
    list(n = 2^32 + 5, k = 20),  # two words per candidate, positions as doubles
    list(n = 2^53, k = 5),
    list(n = 3000, k = 1000),  # a pool well below the population
    list(n = 70000, k = 70000) # across slices of the native loop
  )
  for (case in cases) {
    type <- if (case$n <= .Machine$integer.max) as.integer else as.double
    expect_matches_oracle(function(g) mt_sample_int(g, case$n, case$k),
                          function(next32) type(ref_sample_without(next32, case$n, case$k)),
                          label = sprintf("n = %.0f, size = %d", case$n, case$k))
  }
  # A bound of 1 draws until a word has its top bit clear; the first word of
  # a new generator has it set.
  ref <- mt19937()
  words <- vapply(1:40, function(i) mt_uint32(ref), 0)
  g <- mt19937()
  expect_identical(mt_sample_int(g, 1), 1L)
  expect_identical(mt_uint32(g), words[which(words < 2^31)[1] + 1])
})

test_that("the set method keeps drawn positions distinct; the pool gives permutations", {
  g <- mt19937(7)
  for (case in list(c(1e6, 1e5), c(2^40, 1e4), c(300, 100))) {
    s <- mt_sample_int(g, case[[1]], case[[2]])
    expect_false(anyDuplicated(s) > 0)
    expect_true(all(s >= 1 & s <= case[[1]] & s == trunc(s)))
  }
  expect_identical(sort(mt_sample_int(g, 70000)), seq_len(70000))
  expect_identical(mt_sample_int(g, 0), integer())
  expect_identical(mt_sample_int(g, 5, 0), integer())
})

test_that("sampling with replacement, unweighted and weighted", {
  for (n in c(1, 10, 2^31 - 1, 2^31, 2^53)) {
    type <- if (n <= .Machine$integer.max) as.integer else as.double
    expect_matches_oracle(function(g) mt_sample_int(g, n, 300, replace = TRUE),
                          function(next32) type(ref_sample_replace(next32, n, 300)),
                          label = sprintf("n = %.0f", n))
  }
  weights <- list(
    c(1, 2, 3),
    c(0, 0, 1, 0, 0),           # zeros never drawn, ties in the sums
    c(0.1, 0.2, 0.3, 0.4),      # sums that are not exact
    c(5, 0, 0, 5),
    c(1e-300, 1, 1e-300),
    1,
    rep(1, 1000),
    c(rep(0, 500), 3, rep(0, 499), 1)
  )
  for (prob in weights) {
    expect_matches_oracle(function(g) mt_sample_int(g, length(prob), 400, replace = TRUE, prob = prob),
                          function(next32) as.integer(ref_sample_weighted(next32, prob, 400)),
                          label = paste("prob", paste(head(prob, 6), collapse = ",")))
  }
  s <- mt_sample_int(mt19937(), 5, 1000, replace = TRUE, prob = c(0, 0, 1, 0, 0))
  expect_identical(unique(s), 3L)
})

test_that("mt_sample() draws elements of x; a single number is one element", {
  expect_identical(mt_sample(mt19937(), 10), 10)
  expect_identical(mt_sample(mt19937(), 10, 3, replace = TRUE), c(10, 10, 10))
  x <- c(a = 1.5, b = 2.5, c = 3.5, d = 4.5)
  positions <- mt_sample_int(mt19937(), 4, 3)
  expect_identical(mt_sample(mt19937(), x, 3), x[positions])
  expect_identical(mt_sample(mt19937(), as.list(letters[1:4]), 3), as.list(letters[1:4])[positions])
  expect_identical(mt_sample(mt19937(), factor(c("u", "v")), 4, replace = TRUE, prob = c(1, 0)),
                   factor(rep("u", 4), levels = c("u", "v")))
  expect_identical(mt_sample(mt19937(), letters[1:10]), letters[1:10][mt_sample_int(mt19937(), 10)])
})

test_that("integer ranges beyond 32 bits: masked 32-bit and 64-bit words", {
  cases <- list(
    c(-2147483648, 0),             # largest offset below 2^32
    c(0, 2^32),                    # offset 2^32 - 1: a full word, mask all ones
    c(0, 2^32 + 1),                # offset 2^32: 64-bit words
    c(-2^53, 2^53),                # the widest range
    c(2^40, 2^40 + 1),             # a range of one value draws nothing
    c(2^52, 2^52 + 3e9),
    c(-5, 2^33 + 7)
  )
  for (case in cases) {
    expect_matches_oracle(function(g) mt_randint(g, case[[1]], case[[2]], 200),
                          function(next32) vapply(1:200, function(i) ref_masked(next32, case[[1]], case[[2]]), 0),
                          label = sprintf("[%.0f, %.0f)", case[[1]], case[[2]]))
  }
  # Ranges within 32-bit integers keep their integer stream.
  expect_identical(mt_randint(mt19937(), 0, 10, 5), c(2L, 5L, 4L, 2L, 5L))
  expect_identical(mt_randint(mt19937(), -2147483647, 2147483647, 1), mt_randint(mt19937(), -2147483647L, 2147483647L))
  expect_type(mt_randint(mt19937(), 0, 2^31, 2), "double")
})

test_that("bad arguments are refused with a message naming them, before drawing", {
  g <- mt19937()
  cases <- list(
    list(function() mt_uniform(g, -1), "`n` must be a single whole number from 0"),
    list(function() mt_uniform(g, 2, min = NA), "`min` must be a finite number, not NA."),
    list(function() mt_uniform(g, 2, max = Inf), "`max` must be a finite number, not Inf."),
    list(function() mt_exponential(g, 2, rate = 0), "`rate` must be a finite number above 0, not 0."),
    list(function() mt_exponential(g, 2, rate = -1), "`rate` must be a finite number above 0"),
    list(function() mt_exponential(g, 2, rate = Inf), "`rate` must be a finite number above 0, not Inf."),
    list(function() mt_exponential(g, NA), "`n` must be a single whole number from 0"),
    list(function() mt_randbelow(g, 10, size = -1), "`size` must be a single whole number from 0"),
    list(function() mt_randbelow(g, 10, size = NA), "`size` must be a single whole number from 0"),
    list(function() mt_sample_int(g, 10, -1), "`size` must be a single whole number from 0"),
    list(function() mt_sample_int(g, 10, NA), "`size` must be a single whole number from 0"),
    list(function() mt_sample_int(g, 10, 11), "`size` must be at most `n` (10) without replacement, not 11."),
    list(function() mt_sample(g, 1:3, 4), "`size` must be at most the number of elements of `x` (3) without replacement, not 4."),
    list(function() mt_sample_int(g, 10.5, 2), "`n` must be a single whole number from 0 to 9007199254740992"),
    list(function() mt_sample_int(g, -1, 0), "`n` must be a single whole number from 0"),
    list(function() mt_sample_int(g, 2^53 + 2, 1), "`n` must be a single whole number from 0"),
    list(function() mt_sample_int(g, NA, 1), "`n` must be a single whole number from 0"),
    list(function() mt_sample_int(g, 0, 2, replace = TRUE), "`n` must be at least 1 to draw with replacement"),
    list(function() mt_sample_int(g, 3, 2, replace = NA), "`replace` must be TRUE or FALSE, not NA."),
    list(function() mt_sample_int(g, 3, 2, prob = c(1, 1, 1)), "not supported yet"),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(1, 1)),
         "`prob` must be a numeric vector of length 3, not a double vector of length 2."),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(1, -1, 1)),
         "`prob` must hold finite weights from 0; element 2 is -1."),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(1, 1, NA)), "element 3 is NA."),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(1, NaN, 1)), "element 2 is NaN."),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(Inf, 1, 1)), "element 1 is Inf."),
    list(function() mt_sample_int(g, 3, 2, TRUE, prob = c(0, 0, 0)), "`prob` must have at least one positive weight."),
    list(function() mt_sample_int(g, 2, 2, TRUE, prob = c(1e308, 1e308)), "`prob` must have a finite sum."),
    list(function() mt_sample_int(g, 2, 2, TRUE, prob = c("a", "b")), "`prob` must be a numeric vector of length 2"),
    list(function() mt_sample_int(g, 2^31, 2, TRUE, prob = 1), "`n` must be at most 2147483647 with weights, not 2147483648."),
    list(function() mt_sample(g, mean), "`x` must be a vector or list, not a function."),
    list(function() mt_randint(g, 0.5, 2^40), "`low` must be a single whole number from -9007199254740992"),
    list(function() mt_randint(g, -2^53 - 2, 0), "`low` must be a single whole number from -9007199254740992"),
    list(function() mt_randint(g, 0, 2^53 + 2), "`high` must be a single whole number from -9007199254740991 to 9007199254740992"),
    list(function() mt_randint(g, 2^40, 2^40), "`high` must be greater than `low` (1099511627776), not 1099511627776."),
    list(function() mt_randint(g, 0, NA), "`high` must be a single whole number")
  )
  for (case in cases) {
    expect_error(case[[1]](), case[[2]], fixed = TRUE, class = "vemo_error_argument")
  }
  expect_identical(mt_random(g), 0.8444218515250481)
})

test_that("the routines refuse what the R API would not pass them, before drawing", {
  h <- mt_handle()
  cases <- list(
    list("ffi_mt_uniform", 2L, NaN, 1, "`min` and `max` must be finite."),
    list("ffi_mt_uniform", -1L, 0, 1, "`n` must be non-negative."),
    list("ffi_mt_exponential", 2L, 0, "`rate` must be finite and positive."),
    list("ffi_mt_randbelow_vector", 0.5, 2L, "`n` out of fast 53-bit range."),
    list("ffi_mt_randbelow_vector", 10, NA, "`size` must be non-negative."),
    list("ffi_mt_sample_int", 10, 11L, "`size` must not exceed `n` without replacement."),
    list("ffi_mt_sample_int", 2.5, 1L, "`n` must be a whole number from 0 to 2^53."),
    list("ffi_mt_sample_replace", 0, 1L, "`n` must be at least 1 to draw from."),
    list("ffi_mt_sample_weighted", c(1, NA), 1L, "`prob` must hold finite weights that are not negative."),
    list("ffi_mt_sample_weighted", 1:2, 1L, "`prob` must be a double vector of 1 to 2147483647 weights."),
    list("ffi_mt_sample_weighted", double(), 1L, "`prob` must be a double vector of 1 to 2147483647 weights."),
    list("ffi_mt_sample_weighted", c(0, 0), 1L, "`prob` must have a positive, finite sum."),
    list("ffi_mt_sample_weighted", c(1e308, 1e308), 1L, "`prob` must have a positive, finite sum."),
    list("ffi_mt_randint_wide", 5, 5, 1L, "`low` and `high` must be whole numbers"),
    list("ffi_mt_randint_wide", 0, 2^53 + 2, 1L, "`low` and `high` must be whole numbers")
  )
  for (case in cases) {
    n <- length(case)
    expect_error(do.call(ffi, c(case[1], list(h), case[2:(n - 1)])), case[[n]], fixed = TRUE, label = case[[1]])
  }
  expect_identical(ffi("ffi_mt_random", h, 1L), 0.8444218515250481)
})

test_that("refusals of mt_sample() speak of x, and name the value given", {
  g <- mt19937()
  expect_error(mt_sample(g, 10, 3), paste(
    "`size` must be at most the number of elements of `x` (1) without replacement, not 3;",
    "to sample from `1:x`, use `mt_sample_int()`."), fixed = TRUE, class = "vemo_error_argument")
  expect_error(mt_sample_int(g, 2, 3), "`size` must be at most `n` (2) without replacement, not 3.",
               fixed = TRUE, class = "vemo_error_argument")
  state <- pcg64_get_state(pcg64(1))
  state$state <- "0xZZ"
  expect_error(pcg64_set_state(pcg64(1), state), 'optionally after `0x`, not "0xZZ".', fixed = TRUE,
               class = "vemo_error_argument")
  expect_error(mt_randbelow(g, strrep("7", 100)), sprintf('not "%s".', strrep("7", 60)), fixed = TRUE)
})
