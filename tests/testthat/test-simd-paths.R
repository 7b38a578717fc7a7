# The vector paths of the fills (AVX-512, AVX2, MT19937's two-lane batches)
# against each other and the fallbacks, switched off in this session through
# the developers' routine. (CI also runs the known answers with each path
# switched off from the start, through VEMO_SIMD_OFF.)

simd_paths <- function(off = NULL) ffi("ffi_simd_paths", off)

path_names <- c("avx512", "avx2", "mt-lanes")

test_that("VEMO_SIMD_OFF names known paths, and those are off", {
  names <- strsplit(Sys.getenv("VEMO_SIMD_OFF"), "[, ]+")[[1L]]
  names <- names[nzchar(names)]
  expect_true(all(names %in% c(path_names, "all")), label = paste("VEMO_SIMD_OFF =", Sys.getenv("VEMO_SIMD_OFF")))
  loaded <- simd_paths(character())
  off <- if ("all" %in% names) path_names else names
  expect_false(any(loaded[off]))
})

test_that("paths are switched off from those loaded, and back on", {
  loaded <- simd_paths(character())
  on.exit(simd_paths(character()))
  expect_identical(simd_paths(c("avx2", "mt-lanes")), loaded & c(TRUE, FALSE, FALSE))
  expect_identical(simd_paths("avx512"), loaded & c(FALSE, TRUE, TRUE))  # starts again from the loaded
  expect_identical(simd_paths("all"), c(avx512 = FALSE, avx2 = FALSE, `mt-lanes` = FALSE))
  expect_identical(simd_paths(""), loaded)
  expect_error(simd_paths("avx-512"), "`off` must be NULL or names among")
  expect_error(simd_paths(NA_character_), "`off` must be NULL or names among")
  expect_error(simd_paths(1), "`off` must be NULL or names among")
  expect_identical(simd_paths(), loaded)  # a refused call changes nothing
})

# Each fill whose path depends on the switches, on a fresh generator of its
# kind, with the generator's state after. Lengths off the vector widths and
# the blocks of outputs; a pending half-word first, which some fills use and
# others must leave alone.
generators <- list(
  pcg64 = list(new = function() pcg64(7), word = pcg64_uint32, state = pcg64_get_state),
  mt = list(new = function() mt19937(7), word = mt_uint32, state = mt_get_state)
)

path_draws <- list(
  pcg64_normal = list("pcg64", function(g) pcg64_normal(g, 10007, 1, 2)),
  pcg64_lognormal = list("pcg64", function(g) pcg64_lognormal(g, 5003, 0.5, 0.25)),
  pcg64_exponential_rate = list("pcg64", function(g) pcg64_exponential(g, 10007, rate = 3)),
  pcg64_exponential_scale = list("pcg64", function(g) pcg64_exponential(g, 1001, scale = 0.7)),
  pcg64_exponential = list("pcg64", function(g) pcg64_exponential(g, 999)),
  pcg64_gamma_small = list("pcg64", function(g) pcg64_gamma(g, 5003, 0.5, rate = 2)),
  pcg64_gamma = list("pcg64", function(g) pcg64_gamma(g, 5003, 5)),
  pcg64_beta = list("pcg64", function(g) pcg64_beta(g, 5003, 2, 3)),
  pcg64_poisson = list("pcg64", function(g) pcg64_poisson(g, 5003, c(4, 1000))),
  pcg64_random = list("pcg64", function(g) pcg64_random(g, 1001)),
  pcg64_uint32 = list("pcg64", function(g) pcg64_uint32(g, 1001)),
  pcg64_integers = list("pcg64", function(g) pcg64_integers(g, -5L, 1000L, 10007)),
  pcg64_permutation = list("pcg64", function(g) pcg64_permutation(g, 70001)),
  mt_normal = list("mt", function(g) mt_normal(g, 5003, 1, 2)),
  mt_lognormal = list("mt", function(g) mt_lognormal(g, 5003, 0, 0.5)),
  mt_gamma = list("mt", function(g) mt_gamma(g, 5003, 5, 1.5)),
  mt_beta = list("mt", function(g) mt_beta(g, 5003, 2, 3)),
  mt_binomial = list("mt", function(g) mt_binomial(g, 5003, 1000, 0.3)),
  mt_random = list("mt", function(g) mt_random(g, 1001)),
  mt_permutation = list("mt", function(g) mt_permutation(g, 70001))
)

draw_all <- function() {
  lapply(path_draws, function(case) {
    kind <- generators[[case[[1L]]]]
    g <- kind$new()
    kind$word(g)
    list(values = case[[2L]](g), state = kind$state(g))
  })
}

test_that("every path draws what the others draw and leaves the same state", {
  loaded <- simd_paths(character())
  on.exit(simd_paths(character()))
  want <- draw_all()
  offs <- list("avx512", c("avx512", "avx2"), "mt-lanes", "all")
  for (off in offs) {
    if (identical(simd_paths(off), loaded)) next  # nothing this processor has
    got <- draw_all()
    for (name in names(path_draws)) {
      expect_identical(got[[name]], want[[name]], label = sprintf("%s, %s off", name, paste(off, collapse = " and ")))
    }
  }
})
