# Known answers for the MT19937 variates, worked from their rules in plain R
# (helper-variates.R) on single mt_random() draws (or mt_uint32() outputs) of
# a twin generator, and compared bit for bit. After each call the generator
# must stand exactly where the reference stands: its next uniform is the
# twin's.

expect_same_stream <- function(g, ref, label) {
  expect_identical(mt_random(g), mt_random(ref), label = paste(label, "then the next uniform"))
}

# `draw(g, n, p)` against its reference `ref(g, n, p)` for each parameter
# set p in `params`: n values from a twin pair seeded `seed`.
expect_known <- function(name, draw, ref, params, n = 25L, seed = 20260101) {
  for (p in params) {
    label <- sprintf("%s(%s)", name, paste(vapply(p, function(x) format(x, digits = 17), ""), collapse = ", "))
    g <- mt19937(seed)
    twin <- mt19937(seed)
    got <- draw(g, n, p)
    expected <- ref(twin, n, p)
    if (is.double(expected)) {
      expect_identical(hex_bits(got), hex_bits(expected), label = label)
      expect_identical(typeof(got), "double", label = label)
    } else {
      expect_identical(got, expected, label = label)
    }
    expect_same_stream(g, twin, label)
  }
}

test_that("normal deviates by the ratio of uniforms follow the rule", {
  params <- list(c(0, 1), c(3.5, 2), c(-1000, 0.25), c(7, 0))
  expect_known("mt_normal", function(g, n, p) mt_normal(g, n, mean = p[1], sd = p[2]),
               function(g, n, p) draws(n, function() ref_mt_normal(uniforms_of(g), p[1], p[2])), params)
  expect_known("mt_lognormal", function(g, n, p) mt_lognormal(g, n, meanlog = p[1], sdlog = p[2]),
               function(g, n, p) draws(n, function() ref_lognormal(uniforms_of(g), p[1], p[2])), params)
  # The defaults, and one value by default.
  expect_identical(mt_normal(mt19937(5)), ref_mt_normal(uniforms_of(mt19937(5)), 0, 1))
  expect_identical(mt_lognormal(mt19937(5)), exp(mt_normal(mt19937(5))))
})

test_that("the ratio-of-uniforms normal neither reads nor changes the cached normal", {
  g <- mt19937(9)
  mt_gauss(g)  # leaves the second of its pair in the cache
  before <- mt_get_state(g)
  twin <- mt_copy(g)
  expect_identical(mt_normal(g, 3), draws(3, function() ref_mt_normal(uniforms_of(twin), 0, 1)))
  after <- mt_get_state(g)
  expect_true(after$has_cached_normal)
  expect_identical(after$cached_normal, before$cached_normal)
  expect_identical(mt_gauss(g), before$cached_normal)
})

test_that("gamma deviates follow each of the three methods", {
  expect_known("mt_gamma", function(g, n, p) mt_gamma(g, n, shape = p[1], scale = p[2]),
               function(g, n, p) draws(n, function() ref_mt_gamma(uniforms_of(g), p[1], p[2], fixture_pow)),
               list(c(5, 1), c(1.5, 2), c(1, 3), c(0.5, 1), c(0.3, 2), c(0.999, 0.5)))
})

test_that("a gamma u1 outside (1e-7, 0.9999999) is drawn again, alone", {
  # Positions found by scanning these seeds' streams.
  spots <- list(list(seed = 4, n = 14384, side = "high"), list(seed = 7, n = 1634084, side = "low"))
  for (spot in spots) {
    g <- generator_at(spot$seed, spot$n, function(u) u <= 1e-7 | u >= 0.9999999)
    ref <- generator_at(spot$seed, spot$n, function(u) u <= 1e-7 | u >= 0.9999999)
    peek <- mt_copy(ref)
    first <- mt_random(peek)
    expect_true(if (spot$side == "high") first >= 0.9999999 else first <= 1e-7)
    expect_identical(hex_bits(mt_gamma(g, 3, shape = 2.5, scale = 1.5)),
                     hex_bits(draws(3, function() ref_mt_gamma(uniforms_of(ref), 2.5, 1.5, fixture_pow))),
                     label = spot$side)
    expect_same_stream(g, ref, spot$side)
  }
})

test_that("beta deviates follow the rule, in logarithms where the first gamma underflows", {
  # Shapes of 0.001 to 1e-10 make many first gammas underflow to 0.
  expect_known("mt_beta", function(g, n, p) mt_beta(g, n, p[1], p[2]),
               function(g, n, p) draws(n, function() ref_mt_beta(uniforms_of(g), p[1], p[2], fixture_pow)),
               list(c(2, 3), c(0.5, 0.5), c(0.001, 2), c(0.003, 0.003), c(1e-10, 2e-10)), n = 12L)
})

test_that("von Mises deviates follow the rule on both sides of mu and wrap into [0, 2 pi]", {
  expect_known("mt_vonmises", function(g, n, p) mt_vonmises(g, n, mu = p[1], kappa = p[2]),
               function(g, n, p) draws(n, function() ref_vonmises(uniforms_of(g), p[1], p[2])),
               list(c(1, 1e-7), c(1, 1e-6), c(1, 4), c(-2, 0.5), c(6, 2), c(0, 50)))
  x <- mt_vonmises(mt19937(1), 1000, mu = -2, kappa = 0.5)
  expect_true(all(x >= 0 & x <= 2 * pi))
})

test_that("triangular deviates follow the rule with and without a mode", {
  expect_known("mt_triangular", function(g, n, p) mt_triangular(g, n, p[[1]], p[[2]], p[[3]]),
               function(g, n, p) draws(n, function() ref_triangular(uniforms_of(g), p[[1]], p[[2]], p[[3]])),
               list(list(0, 1, NULL), list(5, -3, NULL), list(0, 10, 2), list(10, 0, 7), list(0, 1, 1),
                    list(-1, 4, -1), list(2, 2, 2)))
})

test_that("Pareto and Weibull deviates follow the rule, with the C library's pow", {
  expect_known("mt_pareto", function(g, n, p) mt_pareto(g, n, p),
               function(g, n, p) draws(n, function() ref_pareto(uniforms_of(g), p, fixture_pow)), list(2, 0.7))
  # A shape of 0.5 makes the exponent exactly 2, where R's x^2 and pow differ now and then.
  expect_known("mt_weibull", function(g, n, p) mt_weibull(g, n, p[1], p[2]),
               function(g, n, p) draws(n, function() ref_weibull(uniforms_of(g), p[1], p[2], fixture_pow)),
               list(c(0.5, 1), c(1.5, 2)))
})

test_that("pow is the C library's even for an exponent of 2", {
  # The 556th uniform of this seed gives a v = -log(1 - u) whose pow(v, 2)
  # is one bit away from v * v.
  g <- mt19937(20260101)
  mt_random(g, 555)
  twin <- mt_copy(g)
  v <- -log(1 - mt_random(twin))
  expect_false(fixture_pow(v, 2) == v * v)
  expect_identical(hex_bits(mt_weibull(g, 1, 0.5)), hex_bits(fixture_pow(v, 2)))
})

test_that("binomial deviates follow every path of the rule", {
  rm(list = ls(binomial_paths), envir = binomial_paths)
  params <- list(c(10, 0), c(10, 1), c(1, 0.3), c(1, 0.9), c(0, 0.3), c(0, 0.7), c(20, 0.2),
                 c(20, 0.8), c(1e6, 1e-300), c(100, 0.3), c(100, 0.7), c(2147483647, 0.5),
                 c(2147483647, 0.9))
  expect_known("mt_binomial", function(g, n, p) mt_binomial(g, n, p[1], p[2]),
               function(g, n, p) as.integer(draws(n, function() ref_mt_binomial(uniforms_of(g), p[1], p[2]))),
               params, n = 40L)
  expect_setequal(ls(binomial_paths), c("prob 0", "prob 1", "bernoulli", "flip", "geometric",
                                        "geometric, no draw", "btrs", "btrs, quick",
                                        "btrs, squeeze accepts", "btrs, squeeze rejects"))
})

test_that("binomial draws with size 0 or prob 0 or 1 take exactly what the rule says", {
  g <- mt19937(3)
  ref <- mt19937(3)
  expect_identical(mt_binomial(g, 4, 10, c(0, 1)), c(0L, 10L, 0L, 10L))
  expect_same_stream(g, ref, "prob 0 and 1 draw nothing")
  expect_identical(mt_binomial(g, 3, 0, 0.3), c(0L, 0L, 0L))
  mt_random(ref, 3)
  expect_same_stream(g, ref, "size 0 draws once each")
})

test_that("the Lanczos log-gamma reference agrees with lgamma to within rounding", {
  for (x in c(3, 4, 5, 6, 10, 57, 1e3, 123456, 2^40, 2^53)) {
    expect_lt(abs(ref_mt_lg(x) - lgamma(x)), 1e-12 * max(1, abs(lgamma(x))), label = format(x))
  }
  expect_identical(c(ref_mt_lg(1), ref_mt_lg(2)), c(0, 0))
})

test_that("ranges with a step follow the rule, every form and both signs of step", {
  forms <- list(
    list(10, NULL, 1), list(1, NULL, 1), list(2^40, NULL, 1), list(2^53, NULL, 1),
    list(0, 10, 1), list(-5, 5, 1), list(0, 100, 7), list(3, 4, 5), list(-2^31, 2^31, 1),
    list(10, 0, -2), list(10, -11, -3), list(0, -1, -7), list(-7, -1000, -1)
  )
  expect_known("mt_randrange", function(g, n, f) mt_randrange(g, f[[1]], f[[2]], f[[3]], size = n),
               function(g, n, f) {
                 x <- draws(n, function() ref_randrange(words_of(g), f[[1]], f[[2]], f[[3]]))
                 if (all(abs(c(f[[1]], f[[2]])) <= 2147483647)) as.integer(x) else x
               }, forms)
})

test_that("ranges whose intermediates pass 2^53 are worked exactly", {
  # Width 2^54 (two outputs per candidate); and width -2^54 by -3, whose count
  # is (2^54 + 2) / 3 = 6004799503160662 and whose step times draw passes 2^53.
  # A step of -2^40 from 2^52 towards -2^52 has floor((2^53 + 2^40 - 1) / 2^40) = 8192 values.
  wide <- list(list(-2^53, 2^53, 1, 2^54), list(2^53, -2^53, -3, 6004799503160662),
               list(2^52, -2^52, -2^40, 8192))
  for (w in wide) {
    g <- mt19937(77)
    ref <- mt19937(77)
    label <- sprintf("mt_randrange(%.17g, %.17g, %g)", w[[1]], w[[2]], w[[3]])
    got <- mt_randrange(g, w[[1]], w[[2]], w[[3]], size = 50)
    expect_identical(got, draws(50, function() ref_randrange(words_of(ref), w[[1]], w[[2]], w[[3]], w[[4]])),
                     label = label)
    expect_same_stream(g, ref, label)
  }
})

test_that("a range of one value still draws, as sampling does", {
  g <- mt19937(8)
  ref <- mt19937(8)
  expect_identical(mt_randrange(g, 1, size = 5), rep(0L, 5))
  expect_identical(mt_randrange(g, 3, 4, 5, size = 5), rep(3L, 5))
  for (i in 1:10) ref_below_parts(words_of(ref), 1)
  expect_same_stream(g, ref, "bound 1")
  # The same draws as mt_sample() makes from one element.
  expect_identical(mt_randrange(mt19937(8), 1, size = 1), mt_sample_int(mt19937(8), 1, 1) - 1L)
  g <- mt19937(8)
  mt_sample_int(g, 1, 1)
  h <- mt19937(8)
  mt_randrange(h, 1)
  expect_identical(mt_random(g), mt_random(h))
})

test_that("bytes come from outputs least significant first, the last output's top bits at the end", {
  for (n in 0:9) {
    g <- mt19937(12)
    ref <- mt19937(12)
    expect_identical(mt_randbytes(g, n), ref_bytes(words_of(ref), n), label = sprintf("%d bytes", n))
    expect_same_stream(g, ref, sprintf("%d bytes", n))
  }
  # Across chunks of the fill.
  n <- 2^16 + 7
  expect_identical(mt_randbytes(mt19937(12), n), ref_bytes(words_of(mt19937(12)), n))
})

test_that("parameters are recycled along the draws, each draw as a single one", {
  # Each: a draw taking the parameters as a list, and parameters of unequal lengths.
  recycled <- list(
    normal = list(function(g, n, p) mt_normal(g, n, p[[1]], p[[2]]), list(c(0, 10, -3), c(1, 2))),
    lognormal = list(function(g, n, p) mt_lognormal(g, n, p[[1]], p[[2]]), list(c(0, 1), c(1, 0.1, 2))),
    gamma = list(function(g, n, p) mt_gamma(g, n, p[[1]], scale = p[[2]]), list(c(0.5, 1, 5), c(1, 10))),
    beta = list(function(g, n, p) mt_beta(g, n, p[[1]], p[[2]]), list(c(0.5, 2), c(3, 1, 0.2))),
    vonmises = list(function(g, n, p) mt_vonmises(g, n, p[[1]], p[[2]]), list(c(0, 3), c(0, 1, 10))),
    triangular = list(function(g, n, p) mt_triangular(g, n, p[[1]], p[[2]]), list(c(0, 10), c(1, 20, 5))),
    triangular_mode = list(function(g, n, p) mt_triangular(g, n, p[[1]], p[[2]], p[[3]]),
                           list(0, c(1, 5), c(0.5, 1, 0))),
    pareto = list(function(g, n, p) mt_pareto(g, n, p[[1]]), list(c(1, 3, 0.5))),
    weibull = list(function(g, n, p) mt_weibull(g, n, p[[1]], p[[2]]), list(c(1, 3), c(2, 1, 0.5))),
    binomial = list(function(g, n, p) mt_binomial(g, n, p[[1]], p[[2]]), list(c(5, 100, 1e6), c(0.5, 0.1))),
    binomial_wide = list(function(g, n, p) mt_binomial(g, n, p[[1]], p[[2]]), list(c(5, 2147483647), c(0.5, 0.1, 0.9))),
    randrange_below = list(function(g, n, p) mt_randrange(g, p[[1]], size = n), list(c(10, 1, 2^33))),
    randrange = list(function(g, n, p) mt_randrange(g, p[[1]], p[[2]], size = n), list(c(0, 5), c(10, 100, 6))),
    randrange_step = list(function(g, n, p) mt_randrange(g, p[[1]], p[[2]], p[[3]], size = n),
                          list(c(100, 50, 150), c(0, 200), c(-3, 7))),
    uniform = list(function(g, n, p) mt_uniform(g, n, p[[1]], p[[2]]), list(c(0, 5), c(1, 10, -1))),
    exponential = list(function(g, n, p) mt_exponential(g, n, p[[1]]), list(c(1, 0.1, 7))),
    randn = list(function(g, n, p) mt_randn(g, n, p[[1]], p[[2]]), list(c(0, 100), c(1, 0, 3)))
  )
  n <- 13L
  for (name in names(recycled)) {
    draw <- recycled[[name]][[1]]
    params <- recycled[[name]][[2]]
    g <- mt19937(31)
    ref <- mt19937(31)
    got <- draw(g, n, params)
    singles <- lapply(seq_len(n), function(i) {
      draw(ref, 1L, lapply(params, function(p) p[[(i - 1L) %% length(p) + 1L]]))
    })
    # Integer draws become double when any one of them must.
    expected <- unlist(singles)
    if (is.double(got)) expected <- as.double(expected)
    expect_identical(got, expected, label = name)
    expect_same_stream(g, ref, name)
  }
})

test_that("single parameters keep the streams of the routines before recycling", {
  h <- .Call("ffi_mt_new", PACKAGE = "vemo")
  g <- mt19937()
  # 700 values cross a regeneration of the block.
  expect_identical(mt_uniform(g, 700, 0.3, 1.7), ffi("ffi_mt_uniform", h, 700L, 0.3, 1.7))
  expect_identical(mt_exponential(g, 700, 2.5), ffi("ffi_mt_exponential", h, 700L, 2.5))
  expect_identical(mt_randn(g, 701, -1, 3), ffi("ffi_mt_np_randn", h, 701L, -1, 3))
  expect_identical(mt_random(g), ffi("ffi_mt_random", h, 1L))
  expect_identical(mt_gauss(g), ffi("ffi_mt_gauss", h, 0, 1))  # the pending polar value
})

test_that("single parameters give the values and the record of recycled ones, over many blocks", {
  # A single value takes the batched fills; the same value twice takes the
  # draw-by-draw path. Outputs taken first shift the attempts against the
  # block's end, so every way an attempt can straddle it comes up.
  draws_of <- list(
    normal = function(g, n, k) mt_normal(g, n, rep(-1.5, k), 2),
    lognormal = function(g, n, k) mt_lognormal(g, n, rep(0.2, k), 0.7),
    gamma = function(g, n, k) mt_gamma(g, n, rep(5, k), scale = 1.5),
    gamma_near_1 = function(g, n, k) mt_gamma(g, n, rep(1.0001, k)),
    gamma_large = function(g, n, k) mt_gamma(g, n, rep(1e6, k), scale = 0.5),
    beta = function(g, n, k) mt_beta(g, n, rep(2, k), 3),
    beta_wide = function(g, n, k) mt_beta(g, n, rep(1.5, k), 40),
    beta_far_apart = function(g, n, k) mt_beta(g, n, rep(1.0001, k), 1e6),
    weibull = function(g, n, k) mt_weibull(g, n, rep(1.5, k), 2),
    binomial_tails = function(g, n, k) mt_binomial(g, n, rep(100, k), 0.3),
    binomial_flipped = function(g, n, k) mt_binomial(g, n, rep(57, k), 0.8),
    binomial_large = function(g, n, k) mt_binomial(g, n, rep(1e6, k), 0.4)
  )
  for (name in names(draws_of)) {
    for (skip in 0:3) {
      label <- sprintf("%s after %d outputs", name, skip)
      g <- mt19937(11)
      twin <- mt19937(11)
      if (skip > 0) {
        mt_uint32(g, skip)
        mt_uint32(twin, skip)
      }
      expect_identical(draws_of[[name]](g, 20000, 1), draws_of[[name]](twin, 20000, 2), label = label)
      expect_identical(mt_get_state(g), mt_get_state(twin), label = paste(label, "state"))
    }
  }
})

test_that("a beta whose gamma draws u1 again hands that draw back whole", {
  spots <- list(list(seed = 4, n = 14384), list(seed = 7, n = 1634084))
  for (spot in spots) {
    u <- mt_random(mt19937(spot$seed), spot$n)
    at <- which(u <= 1e-7 | u >= 0.9999999)[1]
    # Starting at the retried u1 puts it in a first gamma; starting one
    # attempt earlier, most likely in a second one.
    for (lead in c(0, 2)) {
      g <- mt19937(spot$seed)
      mt_random(g, at - 1 - lead)
      twin <- mt_copy(g)
      expect_identical(mt_beta(g, 2000, 2.5, 3), mt_beta(twin, 2000, c(2.5, 2.5), 3))
      expect_same_stream(g, twin, paste("beta at seed", spot$seed))
    }
  }
})

test_that("long fills cross regenerations of the block and leave the record as single draws do", {
  # Rejection loops take an odd number of outputs now and then, so pairs
  # straddle the end of the block too.
  long <- list(
    normal = list(function(g) mt_normal(g, 600), function(g) draws(600, function() ref_mt_normal(uniforms_of(g), 0, 1))),
    vonmises = list(function(g) mt_vonmises(g, 300, 1, 4),
                    function(g) draws(300, function() ref_vonmises(uniforms_of(g), 1, 4))),
    binomial = list(function(g) mt_binomial(g, 500, 100, 0.3),
                    function(g) as.integer(draws(500, function() ref_mt_binomial(uniforms_of(g), 100, 0.3)))),
    randrange = list(function(g) mt_randrange(g, -2^53, 2^53, size = 400),
                     function(g) draws(400, function() ref_randrange(words_of(g), -2^53, 2^53, 1, 2^54))),
    bytes_then_range = list(function(g) c(as.double(mt_randbytes(g, 1001)), mt_randrange(g, 7, size = 700)),
                            function(g) c(as.double(ref_bytes(words_of(g), 1001)),
                                          draws(700, function() ref_randrange(words_of(g), 7))))
  )
  for (name in names(long)) {
    g <- mt19937(5)
    ref <- mt19937(5)
    expect_identical(long[[name]][[1]](g), long[[name]][[2]](ref), label = name)
    expect_identical(mt_get_state(g), mt_get_state(ref), label = paste(name, "state"))
  }
})

test_that("mt_gamma() and mt_exponential() take a rate or a scale, as base R's do", {
  draw <- function(f, ...) f(mt19937(9), 7, ...)
  shape <- c(0.5, 3, 1)
  rate <- c(2, 0.25)
  # A scale is the rule's own product; a rate divides the scale-1 draw.
  expect_identical(draw(mt_gamma, shape, rate = rate), draw(mt_gamma, shape) / rep_len(rate, 7))
  expect_identical(draw(mt_gamma, shape, 3), draw(mt_gamma, shape) / 3)
  expect_identical(draw(mt_gamma, shape, scale = 1), draw(mt_gamma, shape))
  expect_identical(draw(mt_exponential, scale = rate), draw(mt_exponential) * rep_len(rate, 7))
  expect_identical(draw(mt_exponential, 2), draw(mt_exponential, rate = 2))
  for (f in list(mt_gamma, mt_exponential)) {
    args <- if (identical(f, mt_gamma)) list(shape = 2) else list()
    g <- mt19937(1)
    expect_error(do.call(f, c(list(g, 2), args, list(rate = 1, scale = 1))),
                 "Give `rate` or `scale`, not both.", fixed = TRUE, class = "vemo_error_argument")
    expect_identical(mt_get_state(g), mt_get_state(mt19937(1)))
  }
})
