# The legacy MT19937 family's discrete draws and sampling (mt_np_*), per
# element of a result of 10^6 (multinomial: per draw of 10^5), each against
# its base R counterpart with the largest allowed ratio of times as its goal.
title <- "Legacy MT19937 family: discrete draws and sampling (time per element)"

setup <- function(env) {
  w <- stats::runif(1e4)
  env$w <- w
  env$wn <- w / sum(w)  # the legacy rule wants weights summing to 1
  env$p1e3 <- w[1:1e3] / sum(w[1:1e3])
}

np_row <- function(label, expr, peer = NULL, goal = NULL, per = 1e6) {
  list(label = label, expr = expr, peer = peer, goal = goal, per = per)
}

rows <- list(
  np_row("mt_np_permutation(g, 1e6)", "mt_np_permutation(g, 1e6)", "sample.int(1e6)", 0.2),
  np_row("mt_np_sample_int(g, 1e6, 1e6, TRUE)", "mt_np_sample_int(g, 1e6, 1e6, replace = TRUE)",
         "sample.int(1e6, 1e6, replace = TRUE)", 0.3),
  np_row("mt_np_sample_int(g, 1e4, 1e6, TRUE, wn)", "mt_np_sample_int(g, 1e4, 1e6, replace = TRUE, prob = wn)",
         "sample.int(1e4, 1e6, replace = TRUE, prob = w)", 1.0),
  np_row("mt_np_sample_int(g, 1e6, 1e3)", "mt_np_sample_int(g, 1e6, 1e3)", per = 1e3),
  np_row("mt_np_sample_int(g, 1e3, 100, prob = p1e3)",
         "mt_np_sample_int(g, 1e3, 100, prob = p1e3)", per = 100),
  np_row("mt_np_bytes(g, 1e6)", "mt_np_bytes(g, 1e6)"),
  np_row("mt_np_geometric(g, n, 0.01)", "mt_np_geometric(g, n, 0.01)", "rgeom(n, 0.01)", 0.5),
  np_row("mt_np_geometric(g, n, 0.5)", "mt_np_geometric(g, n, 0.5)", "rgeom(n, 0.5)"),
  np_row("mt_np_negative_binomial(g, n, 3, 0.5)", "mt_np_negative_binomial(g, n, 3, 0.5)",
         "rnbinom(n, 3, 0.5)"),
  np_row("mt_np_hypergeometric(g, n, 50, 50, 20)", "mt_np_hypergeometric(g, n, 50, 50, 20)",
         "rhyper(n, 50, 50, 20)", 1.2),
  np_row("mt_np_hypergeometric(g, n, 1000, 2000, 5)", "mt_np_hypergeometric(g, n, 1000, 2000, 5)",
         "rhyper(n, 1000, 2000, 5)"),
  np_row("mt_np_hypergeometric(g, n, 1e6, 1e6, 5e5)", "mt_np_hypergeometric(g, n, 1e6, 1e6, 5e5)",
         "rhyper(n, 1e6, 1e6, 5e5)"),
  np_row("mt_np_logseries(g, n, 0.9)", "mt_np_logseries(g, n, 0.9)"),
  np_row("mt_np_zipf(g, n, 2)", "mt_np_zipf(g, n, 2)"),
  np_row("mt_np_multinomial(g, 1e5, 1e4, rep(0.1, 10))", "mt_np_multinomial(g, 1e5, 1e4, rep(0.1, 10))",
         "rmultinom(1e5, 1e4, rep(0.1, 10))", 1.0, per = 1e5)
)
