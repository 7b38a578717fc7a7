# PCG64 distributions against the plain R references in helper-pcg64-dist.R,
# fed one output at a time: every branch of every algorithm, the stream
# position and the pending half-word after each call, and the recycling of
# parameters.

test_that("the ziggurat tables in the installed header match their digests", {
  skip_if(!nzchar(Sys.which("sha256sum")), "no sha256sum")
  # Each table packed as 256 little-endian 64-bit values.
  digest <- function(x, integer) {
    bytes <- if (integer) {
      as.raw(unlist(lapply(x, function(v) (v %/% 256^(0:7)) %% 256)))
    } else {
      writeBin(x, raw(), endian = "little")
    }
    path <- tempfile()
    on.exit(unlink(path))
    writeBin(bytes, path)
    sub(" .*", "", system2("sha256sum", path, stdout = TRUE))
  }
  expected <- c(
    ki = "565295797825931547a1036f5b012a247be54abbe077c39fe06c8ed1e9d0a5a9",
    wi = "33c6472209e1d09ea3548f0291e5e1ad67fb4f1d0305e9f1086689584b7bb7fa",
    fi = "acd898d9d87e212f657755ba43b21e40958090a7ff2103c9e79f4ea1b0fe2bc5",
    ke = "785bcf5a662793cf25870d33474a750da43f0e903fa734292e1eeefb38e8efce",
    we = "12751415cc5c2d3a76783f682d265bbfdd63c8775b4d3ded9926d3bb673871a1",
    fe = "1f4b2a07fcf8396e73fc378ce2199c83cf46da21f0d6469f43375c29cb2d8635"
  )
  for (name in names(expected)) {
    expect_identical(digest(zt[[name]], substr(name, 1, 1) == "k"), expected[[name]], label = name)
  }
  expect_identical(hex_bits(c(zt$nor_r, zt$nor_inv_r, zt$exp_r)),
                   hex_bits(c(0x1.d3bb48209ad33p+1, 0x1.183aa6c20e8c1p-2, 0x1.ec9d9297ebb83p+2)))
})

test_that("normals and log-normals follow the ziggurat, its wedges and its tail", {
  reset_hits()
  expect_stream(function(g) pcg64_normal(g, 20000), function(src) ref_each(src, 20000, ref_normal),
                "pcg64_normal(g, 20000)")
  for (branch in c("normal tail", "normal wedge", "normal wedge rejected")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  expect_stream(function(g) pcg64_normal(g, 7, mean = c(-1, 0, 1e6), sd = c(0.3, 0, 2)),
                function(src) c(-1, 0, 1e6, -1, 0, 1e6, -1) + c(0.3, 0, 2, 0.3, 0, 2, 0.3) *
                  ref_each(src, 7, ref_normal),
                "recycled mean and sd")
  expect_stream(function(g) pcg64_lognormal(g, 300, meanlog = c(1, -2), sdlog = 0.7),
                function(src) exp(c(1, -2) + 0.7 * ref_each(src, 300, ref_normal)),
                "pcg64_lognormal")
  expect_stream(function(g) pcg64_normal(g), function(src) ref_normal(src), "one normal", seed = 7)
  expect_stream(function(g) pcg64_normal(g, 0), function(src) double(), "no normal")
})

test_that("exponentials follow the ziggurat, its wedges and its tail, with a rate or a scale", {
  reset_hits()
  expect_stream(function(g) pcg64_exponential(g, 20000),
                function(src) ref_each(src, 20000, ref_exponential), "pcg64_exponential(g, 20000)", seed = 2)
  for (branch in c("exponential tail", "exponential wedge", "exponential wedge rejected")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  expect_stream(function(g) pcg64_exponential(g, 5, rate = c(3, 0.1)),
                function(src) ref_each(src, 5, ref_exponential) / c(3, 0.1, 3, 0.1, 3), "rate")
  expect_stream(function(g) pcg64_exponential(g, 5, scale = 3),
                function(src) ref_each(src, 5, ref_exponential) * 3, "scale")
})

test_that("gammas take every branch of both methods", {
  reset_hits()
  cases <- list(
    list(shape = 0.3, n = 3000), list(shape = 0.7, n = 3000), list(shape = 1, n = 500),
    list(shape = 1.0000001, n = 500), list(shape = 2.5, n = 3000), list(shape = 7, n = 3000),
    list(shape = 1e-300, n = 50), list(shape = 1e8, n = 50)
  )
  for (case in cases) {
    expect_stream(function(g) pcg64_gamma(g, case$n, case$shape),
                  function(src) ref_each(src, case$n, ref_gamma, case$shape),
                  sprintf("pcg64_gamma(shape = %g)", case$shape), seed = 3)
  }
  for (branch in c("gamma below 1, upper part", "gamma below 1 rejected", "gamma log test",
                   "gamma rejected", "gamma nonpositive v")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  # A shape of 0 draws nothing, also among others; rate and scale.
  expect_stream(function(g) pcg64_gamma(g, 7, c(0.3, 0, 4)),
                function(src) ref_each(src, 7, ref_gamma, c(0.3, 0, 4)), "shapes with a 0")
  expect_stream(function(g) pcg64_gamma(g, 3, 0), function(src) c(0, 0, 0), "shape 0")
  expect_stream(function(g) pcg64_gamma(g, 4, 2.5, rate = c(2, 5)),
                function(src) ref_each(src, 4, ref_gamma, 2.5) / c(2, 5, 2, 5), "gamma rate")
  expect_stream(function(g) pcg64_gamma(g, 4, c(0.4, 3), scale = 1.5),
                function(src) ref_each(src, 4, ref_gamma, c(0.4, 3)) * 1.5, "gamma scale")
})

test_that("betas take the tiny, Johnk (with its log case) and gamma paths; chi-squared is twice a gamma", {
  reset_hits()
  cases <- list(
    list(a = 2, b = 3, n = 1000), list(a = 0.4, b = 0.6, n = 1000), list(a = 1, b = 0.3, n = 300),
    list(a = 1e-5, b = 2e-5, n = 300), list(a = 1e-110, b = 2e-110, n = 300),
    list(a = 1e-110, b = 0.7, n = 100), list(a = 0.4, b = 5, n = 300)
  )
  for (case in cases) {
    expect_stream(function(g) pcg64_beta(g, case$n, case$a, case$b),
                  function(src) ref_each(src, case$n, ref_beta, case$a, case$b),
                  sprintf("pcg64_beta(%g, %g)", case$a, case$b), seed = 4)
  }
  for (branch in c("beta tiny", "beta Johnk rejected", "beta in logs")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  for (df in c(0.8, 2, 3, 15)) {
    expect_stream(function(g) pcg64_chisq(g, 500, df),
                  function(src) 2 * ref_each(src, 500, ref_gamma, df / 2),
                  sprintf("pcg64_chisq(df = %g)", df), seed = 5)
  }
  # df / 2 rounds to a shape of 0 for the smallest double.
  expect_stream(function(g) pcg64_chisq(g, 3, c(5e-324, 3)),
                function(src) 2 * ref_each(src, 3, ref_gamma, c(0, 1.5)), "df of 5e-324")
})

test_that("Poisson counts take every branch of both methods", {
  reset_hits()
  for (lambda in c(1e-3, 4, 9.99, 10, 55.5, 1000, 1e7, 1e13)) {
    expect_stream(function(g) pcg64_poisson(g, 2000, lambda),
                  function(src) ref_each(src, 2000, ref_poisson, lambda),
                  sprintf("pcg64_poisson(lambda = %g)", lambda), seed = 6)
  }
  for (branch in c("poisson PTRS squeezed out", "poisson PTRS accepted by the test",
                   "poisson PTRS rejected by the test")) {
    expect_gt(hits(branch), 0, label = branch)
  }
  expect_stream(function(g) pcg64_poisson(g, 7, c(4, 0, 1000)),
                function(src) ref_each(src, 7, ref_poisson, c(4, 0, 1000)), "means with a 0")
  expect_stream(function(g) pcg64_poisson(g, 4, 0), function(src) c(0, 0, 0, 0), "mean 0")
  # Integers while they fit, doubles when one does not.
  expect_type(pcg64_poisson(pcg64(), 3, 2e9), "integer")
  expect_type(pcg64_poisson(pcg64(), 3, c(1, 3e9)), "double")
})

test_that("single parameters give the values and the record of recycled ones", {
  # Single means, gamma shapes below 1 and beta shapes above 1 take fills
  # that read runs of outputs ahead; the same value twice is drawn
  # value by value. Long and short calls, after odd outputs taken, cover runs
  # of every length, values across runs and ziggurat deviates off the fast
  # path.
  draws_of <- list(
    poisson_tiny = function(g, n, k) pcg64_poisson(g, n, rep(0.01, k)),
    poisson_1 = function(g, n, k) pcg64_poisson(g, n, rep(1, k)),
    poisson_4 = function(g, n, k) pcg64_poisson(g, n, rep(4, k)),
    poisson_near_6 = function(g, n, k) pcg64_poisson(g, n, rep(5.99, k)),
    poisson_ptrs_10 = function(g, n, k) pcg64_poisson(g, n, rep(10, k)),
    poisson_ptrs = function(g, n, k) pcg64_poisson(g, n, rep(1000, k)),
    poisson_ptrs_huge = function(g, n, k) pcg64_poisson(g, n, rep(1e13, k)),
    gamma_tiny = function(g, n, k) pcg64_gamma(g, n, rep(1e-3, k)),
    gamma_half = function(g, n, k) pcg64_gamma(g, n, rep(0.5, k)),
    gamma_scale = function(g, n, k) pcg64_gamma(g, n, rep(0.3, k), scale = 2.5),
    gamma_rate = function(g, n, k) pcg64_gamma(g, n, rep(0.999999, k), rate = 3),
    beta = function(g, n, k) pcg64_beta(g, n, rep(2, k), 3),
    # A shape near 1 makes v <= 0 now and then: a normal drawn again alone.
    beta_near_1 = function(g, n, k) pcg64_beta(g, n, rep(1.0001, k), 50),
    beta_wide = function(g, n, k) pcg64_beta(g, n, rep(300, k), 1.5)
  )
  for (name in names(draws_of)) {
    for (n in c(3, 150, 100000)) {
      label <- sprintf("%s, n = %d", name, n)
      g <- pcg64(3)
      pcg64_random(g, n %% 7)
      twin <- pcg64_copy(g)
      expect_identical(draws_of[[name]](g, n, 1), draws_of[[name]](twin, n, 2), label = label)
      expect_identical(pcg64_get_state(g), pcg64_get_state(twin), label = paste(label, "(state)"))
    }
  }
})

test_that("uniform ranges recycle their ends and keep the stream of a single range", {
  u <- pcg64_random(pcg64(), 700)
  lo <- c(0, -3.3, 5, 2)
  hi <- c(1, 1e6 / 7, -2.2)
  expect_identical(pcg64_uniform(pcg64(), 700, lo, hi),
                   rep_len(lo, 700) + (rep_len(hi, 700) - rep_len(lo, 700)) * u)
  expect_identical(pcg64_uniform(pcg64(), 700, 0.1, 0.7), 0.1 + (0.7 - 0.1) * u)
  expect_identical(pcg64_uniform(pcg64()), 0.7739560485559633)
  # The bare handle still reaches the routine of the original table.
  expect_identical(.Call("ffi_pcg64_uniform", ffi("ffi_pcg64_new"), 2L, 0, 1, PACKAGE = "vemo"),
                   u[1:2])
})

test_that("draws split across calls and chunks give one stream", {
  for (draw in list(function(g, n) pcg64_normal(g, n), function(g, n) pcg64_exponential(g, n),
                    function(g, n) pcg64_gamma(g, n, 0.4), function(g, n) pcg64_poisson(g, n, 30),
                    function(g, n) pcg64_poisson(g, n, 2.5))) {
    whole <- draw(pcg64(8), 140000)
    g <- pcg64(8)
    parts <- c(draw(g, 1), draw(g, 3), draw(g, 65535), draw(g, 74461))
    expect_identical(parts, whole)
  }
})

test_that("the C++ engine's methods draw what the R functions draw", {
  g <- pcg64(42)
  expect_identical(hex_bits(c(pcg64_normal(g), pcg64_exponential(g), pcg64_gamma(g, 1, 0.5),
                              pcg64_gamma(g, 1, 5))),
                   hex_bits(c(0x1.3807c1104fc6bp-2, 0x1.2b08433c827fcp+1, 0x1.47c147aa1879bp+0,
                              0x1.3cb139f9ba037p+2)))
  expect_identical(c(pcg64_poisson(g, 1, 4), pcg64_poisson(g, 1, 1000)), c(4L, 1033L))
})
