# Permutations and samples, per element of a result of 10^6 (10^5 for the
# sample of a large population). dqrng, if installed, is a speed peer only.
title <- "Sampling and permutations (time per element of the result)"

setup <- function(env) {
  env$w <- stats::runif(1e4)
  env$dq <- if (requireNamespace("dqrng", quietly = TRUE)) asNamespace("dqrng")
}

sample_row <- function(label, expr, peer = NULL, goal = NULL, per = 1e6, figure = NULL) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = per, figure = figure)
}

rows <- list(
  sample_row("ffi_mt_shuffle_perm(h, n)", ".Call(ffi_mt_shuffle_perm, h, n)", "sample.int(n)", 0.25),
  sample_row("pcg64_permutation(pg, n)", "pcg64_permutation(pg, n)", "sample.int(n)"),
  sample_row("mt_sample_int(g, 1e9, 1e5)", "mt_sample_int(g, 1e9, 1e5)", "sample.int(1e9, 1e5)", 0.2,
             per = 1e5),
  sample_row("mt_sample_int(g, 1e9, 1e5)", "mt_sample_int(g, 1e9, 1e5)", "dq$dqsample.int(1e9, 1e5)", 1,
             per = 1e5),
  sample_row("sample.int(1e9, 1e5)", "sample.int(1e9, 1e5)", per = 1e5),
  sample_row("dqrng::dqsample.int(1e9, 1e5)", "dq$dqsample.int(1e9, 1e5)", per = 1e5),
  sample_row("mt_sample_int(g, 1e6)", "mt_sample_int(g, 1e6)", "sample.int(1e6)", 0.1,
             figure = c("permutation of 10^6", "vemo MT19937")),
  sample_row("mt_sample_int(g, 1e6)", "mt_sample_int(g, 1e6)", "dq$dqsample.int(1e6)", 1),
  sample_row("sample.int(1e6)", "sample.int(1e6)", figure = c("permutation of 10^6", "base R")),
  sample_row("sample.int(n)", "sample.int(n)"),
  sample_row("dqrng::dqsample.int(1e6)", "dq$dqsample.int(1e6)"),
  sample_row("mt_sample_int(g, 1e4, 1e6, TRUE, w)", "mt_sample_int(g, 1e4, 1e6, replace = TRUE, prob = w)",
             "sample.int(1e4, 1e6, replace = TRUE, prob = w)", 0.3,
             figure = c("weighted, 10^4 categories", "vemo MT19937")),
  sample_row("sample.int(1e4, 1e6, TRUE, w)", "sample.int(1e4, 1e6, replace = TRUE, prob = w)",
             figure = c("weighted, 10^4 categories", "base R"))
)
