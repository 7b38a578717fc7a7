# Benchmark rows for the MT19937 variates: each against base R's counterpart
# where it has one (goal: at most 0.8 of its time), and per value otherwise.
# Evaluated with g <- mt19937(), pg <- pcg64() and n <- 1e6 in scope.
rows <- list(
  list(label = "mt_normal(g, n)", expr = "mt_normal(g, n)", peer = "rnorm(n)", goal = 0.8),
  list(label = "mt_lognormal(g, n)", expr = "mt_lognormal(g, n)", peer = "rlnorm(n)", goal = 0.8),
  list(label = "mt_gamma(g, n, 0.5)", expr = "mt_gamma(g, n, 0.5)", peer = "rgamma(n, 0.5)", goal = 0.8),
  list(label = "mt_gamma(g, n, 5)", expr = "mt_gamma(g, n, 5)", peer = "rgamma(n, 5)", goal = 0.8,
       figure = c("gamma deviates (shape 5)", "vemo MT19937")),
  list(label = "mt_beta(g, n, 2, 3)", expr = "mt_beta(g, n, 2, 3)", peer = "rbeta(n, 2, 3)", goal = 0.8,
       figure = c("beta(2, 3) deviates", "vemo MT19937")),
  list(label = "mt_weibull(g, n, 1.5)", expr = "mt_weibull(g, n, 1.5)", peer = "rweibull(n, 1.5)", goal = 0.8,
       figure = c("Weibull deviates", "vemo MT19937")),
  list(label = "mt_binomial(g, n, 100, 0.3)", expr = "mt_binomial(g, n, 100, 0.3)",
       peer = "rbinom(n, 100, 0.3)", goal = 0.8,
       figure = c("binomial(100, 0.3)", "vemo MT19937")),
  list(label = "mt_binomial(g, n, 1e6, 0.4)", expr = "mt_binomial(g, n, 1e6, 0.4)",
       peer = "rbinom(n, 1e6, 0.4)", goal = 0.8),
  list(label = "mt_vonmises(g, n, 0, 4)", expr = "mt_vonmises(g, n, 0, 4)", peer = NULL, goal = NULL),
  list(label = "mt_triangular(g, n, 0, 1, 0.3)", expr = "mt_triangular(g, n, 0, 1, 0.3)", peer = NULL, goal = NULL),
  list(label = "mt_pareto(g, n, 2)", expr = "mt_pareto(g, n, 2)", peer = NULL, goal = NULL),
  list(label = "mt_randrange(g, 0, 100, 7, size = n)", expr = "mt_randrange(g, 0, 100, 7, size = n)",
       peer = NULL, goal = NULL),
  list(label = "mt_randbytes(g, n)", expr = "mt_randbytes(g, n)", peer = NULL, goal = NULL),
  # Recycled parameters, next to base R's recycling.
  list(label = "mt_uniform(g, n, c(0, 1), 2)", expr = "mt_uniform(g, n, c(0, 1), 2)",
       peer = "runif(n, c(0, 1), 2)", goal = NULL),
  list(label = "mt_gamma(g, n, c(0.5, 5))", expr = "mt_gamma(g, n, c(0.5, 5))", peer = "rgamma(n, c(0.5, 5))",
       goal = NULL),
  list(label = "rweibull(n, 1.5)", expr = "rweibull(n, 1.5)", figure = c("Weibull deviates", "base R")),
  list(label = "rbinom(n, 100, 0.3)", expr = "rbinom(n, 100, 0.3)", figure = c("binomial(100, 0.3)", "base R"))
)
# Time per value: a call draws 10^6 (unless its row says otherwise).
rows <- lapply(rows, function(row) modifyList(list(per = 1e6), row))
