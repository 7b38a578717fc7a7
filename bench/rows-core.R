# Core draws: uniform doubles, words, integers and normals, per element of a
# vector of n, and per call of a single draw. rep.int() is the floor of
# filling a vector at all.
title <- "Core draws (vectors of n = 10^6: time per element; single draws: time per call)"

vector_row <- function(label, expr, peer = NULL, goal = NULL, figure = NULL) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = 1e6, figure = figure)
}
floor_dbl <- "rep.int(0.5, n)"
floor_int <- "rep.int(1L, n)"

rows <- list(
  vector_row("ffi_mt_random(h, n)", ".Call(ffi_mt_random, h, n)", floor_dbl, 3),
  vector_row("mt_random(g, n)", "mt_random(g, n)", figure = c("uniform doubles", "vemo MT19937")),
  vector_row("ffi_pcg64_random(p, n)", ".Call(ffi_pcg64_random, p, n)", floor_dbl, 2,
             figure = c("uniform doubles", "vemo PCG64")),
  vector_row("runif(n)", "runif(n)", figure = c("uniform doubles", "base R")),
  vector_row("mt_uniform(g, n, 0.5, 2)", "mt_uniform(g, n, 0.5, 2)", "mt_random(g, n)", 1.2),
  vector_row("mt_uint32(g, n)", "mt_uint32(g, n)", "pcg64_uint32(pg, n)"),
  vector_row("pcg64_uint32(pg, n)", "pcg64_uint32(pg, n)"),
  vector_row("ffi_mt_getrandbits_words(h, 32 n)", ".Call(ffi_mt_getrandbits_words, h, 32 * n)"),
  vector_row("ffi_mt_np_randn(h, n, 0, 1)", ".Call(ffi_mt_np_randn, h, n, 0, 1)", "rnorm(n)", 0.4,
             figure = c("normal deviates", "vemo MT19937")),
  vector_row("rnorm(n)", "rnorm(n)", figure = c("normal deviates", "base R")),
  vector_row("mt_exponential(g, n)", "mt_exponential(g, n)", "rexp(n)", 0.35,
             figure = c("exponential deviates", "vemo MT19937")),
  vector_row("rexp(n)", "rexp(n)", figure = c("exponential deviates", "base R")),
  vector_row("ffi_mt_np_randint(h, 0, 10, n)", ".Call(ffi_mt_np_randint, h, 0L, 10L, n)", floor_int, 5,
             figure = c("integers in [0, 10)", "vemo MT19937")),
  vector_row("ffi_pcg64_integers(p, 0, 10, n)", ".Call(ffi_pcg64_integers, p, 0L, 10L, n)", floor_int, 2,
             figure = c("integers in [0, 10)", "vemo PCG64")),
  vector_row("sample.int(10, n, replace = TRUE)", "sample.int(10L, n, replace = TRUE)",
             figure = c("integers in [0, 10)", "base R")),
  vector_row("rep.int(0.5, n)  [floor, double]", floor_dbl),
  vector_row("rep.int(1L, n)   [floor, integer]", floor_int),

  # C++ loops, one engine call per double, in the consumer package
  # tests/linking/vemoconsumer: on an engine of its own, and on the record
  # of a generator object made in R.
  vector_row("C++ loop, vemo::mt19937 (n doubles)", "cons$consumer_mt_doubles(NULL, n)",
             ".Call(ffi_mt_random, h, n)", 1.5),
  vector_row("C++ loop, mt19937() record (n doubles)", "cons$consumer_mt_doubles(g, n)",
             "cons$consumer_mt_doubles(NULL, n)", 1.5),
  vector_row("C++ loop, vemo::pcg64 (n doubles)", "cons$consumer_pcg64_doubles(NULL, n)",
             ".Call(ffi_pcg64_random, p, n)", 1.5),
  vector_row("C++ loop, pcg64() record (n doubles)", "cons$consumer_pcg64_doubles(pg, n)",
             "cons$consumer_pcg64_doubles(NULL, n)", 1.5),

  # Single draws: the bare .Call on a handle, then the R function on the
  # generator object, which should cost one .Call and the closure.
  list(label = ".Call ffi_mt_uint32(h)", expr = ".Call(ffi_mt_uint32, h)"),
  list(label = ".Call ffi_mt_random(h, 1)", expr = ".Call(ffi_mt_random, h, 1L)"),
  list(label = ".Call ffi_mt_randbelow(h, 10)", expr = ".Call(ffi_mt_randbelow, h, 10)"),
  list(label = ".Call ffi_mt_gauss(h, 0, 1)", expr = ".Call(ffi_mt_gauss, h, 0, 1)"),
  list(label = ".Call ffi_pcg64_random(p, 1)", expr = ".Call(ffi_pcg64_random, p, 1L)"),
  list(label = "mt_uint32(g)", expr = "mt_uint32(g)", peer = "runif(1)", goal = 1),
  list(label = "mt_random(g)", expr = "mt_random(g)", peer = "runif(1)", goal = 1),
  list(label = "mt_uint32(g)", expr = "mt_uint32(g)", peer = 1e-6, goal = 1),
  list(label = "mt_random(g)", expr = "mt_random(g)", peer = 1e-6, goal = 1),
  list(label = "pcg64_random(pg)", expr = "pcg64_random(pg)", peer = 1e-6, goal = 1),
  list(label = "mt_randbelow(g, 10)", expr = "mt_randbelow(g, 10)"),
  list(label = "mt_gauss(g)", expr = "mt_gauss(g)"),
  list(label = "runif(1)", expr = "runif(1)"),
  list(label = "rnorm(1)", expr = "rnorm(1)")
)
