# The draws whose speed depends on the vector paths (simd.h), against their
# peers: base R's and dqrng's (a speed peer only), and MT19937's permutation.
# bench/run.R also times these rows with each path switched off
# (bench/paths.R). Goals are the largest allowed ratios.
title <- "Vector paths: the draws they serve (time per element)"

setup <- function(env) {
  env$dq <- if (requireNamespace("dqrng", quietly = TRUE)) asNamespace("dqrng")
}

row <- function(label, expr, peer = NULL, goal = NULL) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = 1e6)
}

rows <- list(
  row("pcg64_normal(pg, n)", "pcg64_normal(pg, n)", "dq$dqrnorm(n)", 0.6),
  row("pcg64_normal(pg, n)", "pcg64_normal(pg, n)", "rnorm(n)", 0.12),
  row("pcg64_exponential(pg, n)", "pcg64_exponential(pg, n)", "dq$dqrexp(n)", 0.7),
  row("pcg64_exponential(pg, n)", "pcg64_exponential(pg, n)", "rexp(n)", 0.12),
  row("pcg64_gamma(pg, n, 0.5)", "pcg64_gamma(pg, n, 0.5)", "rgamma(n, 0.5)", 0.35),
  row("pcg64_gamma(pg, n, 5)", "pcg64_gamma(pg, n, 5)", "rgamma(n, 5)"),
  row("pcg64_beta(pg, n, 2, 3)", "pcg64_beta(pg, n, 2, 3)", "rbeta(n, 2, 3)"),
  row("pcg64_chisq(pg, n, 3)", "pcg64_chisq(pg, n, 3)", "rchisq(n, 3)"),
  row("pcg64_lognormal(pg, n)", "pcg64_lognormal(pg, n)", "rlnorm(n)"),
  row("pcg64_permutation(pg, n)", "pcg64_permutation(pg, n)", "dq$dqsample.int(1e6)", 1),
  row("pcg64_permutation(pg, n)", "pcg64_permutation(pg, n)", "mt_permutation(g, n)", 1),
  row("pcg64_random(pg, n)", "pcg64_random(pg, n)", "runif(n)"),
  row("pcg64_integers(pg, 0, 10, n)", "pcg64_integers(pg, 0L, 10L, n)", "sample.int(10L, n, replace = TRUE)"),
  row("mt_normal(g, n)", "mt_normal(g, n)", "rnorm(n)"),
  row("mt_gamma(g, n, 5)", "mt_gamma(g, n, 5)", "rgamma(n, 5)"),
  row("mt_beta(g, n, 2, 3)", "mt_beta(g, n, 2, 3)", "rbeta(n, 2, 3)"),
  row("mt_binomial(g, n, 100, 0.3)", "mt_binomial(g, n, 100, 0.3)", "rbinom(n, 100, 0.3)"),
  row("dqrng::dqrnorm(n)", "dq$dqrnorm(n)"),
  row("dqrng::dqrexp(n)", "dq$dqrexp(n)"),
  row("mt_permutation(g, n)", "mt_permutation(g, n)")
)
