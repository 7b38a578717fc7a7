# Base R's own draws with a vemo generator registered (register_base_rng()),
# next to base R's Mersenne-Twister. Each expression registers the generator
# and puts base R back, some 20 microseconds beside the 10^6 draws. Base R's
# Mersenne-Twister makes a uniform of one 32-bit output; vemo's have 53 bits,
# from one PCG64 output or two MT19937 ones.
title <- "Base R drawing from vemo (n = 10^6: time per element; set-up: time per call)"

base_row <- function(label, expr, peer = NULL, goal = NULL) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = 1e6)
}

rows <- list(
  base_row("runif(n), vemo PCG64 registered", "with_base_rng(pg, runif(n))", "runif(n)", 1.75),
  base_row("runif(n), vemo MT19937 registered", "with_base_rng(g, runif(n))", "runif(n)", 1.75),
  base_row("runif(n), base R's Mersenne-Twister", "runif(n)"),
  base_row("rnorm(n), vemo PCG64 ziggurat", "with_base_rng(pg, rnorm(n), normal = \"generator\")",
           "rnorm(n)", 1),
  base_row("rnorm(n), vemo PCG64, R's inversion", "with_base_rng(pg, rnorm(n))", "rnorm(n)", 1.5),
  base_row("rnorm(n), base R", "rnorm(n)"),
  base_row("sample.int(1000, n, TRUE), vemo PCG64", "with_base_rng(pg, sample.int(1000, n, TRUE))",
           "sample.int(1000, n, TRUE)", 1.5),
  base_row("sample.int(1000, n, TRUE), base R", "sample.int(1000, n, TRUE)"),
  list(label = "with_base_rng(pg, NULL): register and put back", expr = "with_base_rng(pg, NULL)",
       peer = 1e-4, goal = 1)
)
