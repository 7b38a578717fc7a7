# PCG64 sampling, shuffles along a margin, bytes, Zipf values and the
# multivariate hypergeometric, per element of the result.
title <- "PCG64 sampling (time per element of the result)"

setup <- function(env) {
  w <- stats::runif(1e4)
  env$wp <- w / sum(w)
  env$m1000 <- matrix(stats::runif(1e6), 1000)
  env$v1000 <- stats::runif(1000)
  env$shuffle_rows <- function(pg, m) {
    for (i in seq_len(nrow(m))) pcg64_shuffle(pg, m[i, ])
  }
  env$urn <- c(10, 20, 30, 40)
}

sample_pcg64_row <- function(label, expr, peer = NULL, goal = NULL, per = 1e6) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = per)
}

rows <- list(
  sample_pcg64_row("pcg64_sample_int(pg, 1e6, 1e6, TRUE)", "pcg64_sample_int(pg, 1e6, 1e6, replace = TRUE)",
                   "sample.int(1e6, 1e6, replace = TRUE)", 0.2),
  sample_pcg64_row("pcg64_sample_int(pg, 1e9, 1e5)", "pcg64_sample_int(pg, 1e9, 1e5)", "sample.int(1e9, 1e5)",
                   0.5, per = 1e5),
  sample_pcg64_row("pcg64_sample_int(pg, 1e6)", "pcg64_sample_int(pg, 1e6)", "sample.int(1e6)"),
  sample_pcg64_row("pcg64_sample_int(pg, 1e4, 1e6, TRUE, wp)",
                   "pcg64_sample_int(pg, 1e4, 1e6, replace = TRUE, prob = wp)",
                   "sample.int(1e4, 1e6, replace = TRUE, prob = wp)", 1),
  sample_pcg64_row("pcg64_sample_int(pg, 1e4, 1e3, prob = wp)", "pcg64_sample_int(pg, 1e4, 1e3, prob = wp)",
                   "sample.int(1e4, 1e3, prob = wp)", per = 1e3),
  sample_pcg64_row("pcg64_permuted(pg, m1000, 1)", "pcg64_permuted(pg, m1000, 1)",
                   "shuffle_rows(pg, m1000)", 1),
  sample_pcg64_row("pcg64_permuted(pg, m1000, 2)", "pcg64_permuted(pg, m1000, 2)", "shuffle_rows(pg, m1000)"),
  sample_pcg64_row("pcg64_bytes(pg, n)", "pcg64_bytes(pg, n)"),
  sample_pcg64_row("pcg64_zipf(pg, n, 2)", "pcg64_zipf(pg, n, 2)"),
  sample_pcg64_row("pcg64_mvhypergeometric(pg, 1e5, urn, 50)", "pcg64_mvhypergeometric(pg, 1e5, urn, 50)",
                   per = 1e5),
  sample_pcg64_row("pcg64_mvhypergeometric(pg, 1e5, urn, 50, \"count\")",
                   "pcg64_mvhypergeometric(pg, 1e5, urn, 50, \"count\")", per = 1e5)
)
