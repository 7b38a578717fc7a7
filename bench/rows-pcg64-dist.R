# Benchmark rows for the PCG64 distributions: n = 10^6 draws against base R's
# r* functions and dqrng's ziggurat peers. goal = the largest allowed ratio of
# vemo's time to the peer's.
rows <- list(
  list(label = "pcg64_normal(pg, n)", expr = "pcg64_normal(pg, n)", peer = "rnorm(n)", goal = 0.08,
       figure = c("normal deviates", "vemo PCG64")),
  list(label = "pcg64_normal(pg, n) vs dqrng", expr = "pcg64_normal(pg, n)",
       peer = "dqrng::dqrnorm(n)", goal = 0.7),
  list(label = "pcg64_exponential(pg, n)", expr = "pcg64_exponential(pg, n)", peer = "rexp(n)",
       goal = 0.1, figure = c("exponential deviates", "vemo PCG64")),
  list(label = "pcg64_exponential(pg, n) vs dqrng", expr = "pcg64_exponential(pg, n)",
       peer = "dqrng::dqrexp(n)", goal = 0.7),
  list(label = "pcg64_gamma(pg, n, 0.5)", expr = "pcg64_gamma(pg, n, 0.5)",
       peer = "rgamma(n, 0.5)", goal = 0.35),
  list(label = "pcg64_gamma(pg, n, 5)", expr = "pcg64_gamma(pg, n, 5)", peer = "rgamma(n, 5)",
       goal = 0.35,
       figure = c("gamma deviates (shape 5)", "vemo PCG64")),
  list(label = "pcg64_beta(pg, n, 2, 3)", expr = "pcg64_beta(pg, n, 2, 3)", peer = "rbeta(n, 2, 3)",
       goal = 0.35,
       figure = c("beta(2, 3) deviates", "vemo PCG64")),
  list(label = "pcg64_chisq(pg, n, 3)", expr = "pcg64_chisq(pg, n, 3)", peer = "rchisq(n, 3)",
       goal = NULL),
  list(label = "pcg64_lognormal(pg, n)", expr = "pcg64_lognormal(pg, n)", peer = "rlnorm(n)",
       goal = NULL),
  list(label = "pcg64_poisson(pg, n, 4)", expr = "pcg64_poisson(pg, n, 4)", peer = "rpois(n, 4)",
       goal = 0.5,
       figure = c("Poisson (mean 4)", "vemo PCG64")),
  list(label = "pcg64_poisson(pg, n, 1000)", expr = "pcg64_poisson(pg, n, 1000)",
       peer = "rpois(n, 1000)", goal = 0.5,
       figure = c("Poisson (mean 1000)", "vemo PCG64")),
  list(label = "rgamma(n, 5)", expr = "rgamma(n, 5)", figure = c("gamma deviates (shape 5)", "base R")),
  list(label = "rbeta(n, 2, 3)", expr = "rbeta(n, 2, 3)", figure = c("beta(2, 3) deviates", "base R")),
  list(label = "rpois(n, 4)", expr = "rpois(n, 4)", figure = c("Poisson (mean 4)", "base R")),
  list(label = "rpois(n, 1000)", expr = "rpois(n, 1000)", figure = c("Poisson (mean 1000)", "base R"))
)
# Time per value: a call draws 10^6 (unless its row says otherwise).
rows <- lapply(rows, function(row) modifyList(list(per = 1e6), row))
