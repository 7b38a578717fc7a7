# Benchmark rows for the legacy family's continuous draws (mt_np_*): each
# against base R's counterpart where the goal names one (at most its time),
# the rest per value.
# Evaluated with g <- mt19937(), pg <- pcg64() and n <- 1e6 in scope.
rows <- list(
  list(label = "mt_np_exponential(g, n)", expr = "mt_np_exponential(g, n)", peer = "rexp(n)", goal = 1.0),
  list(label = "mt_np_gamma(g, n, 0.5)", expr = "mt_np_gamma(g, n, 0.5)", peer = "rgamma(n, 0.5)", goal = 1.0),
  list(label = "mt_np_gamma(g, n, 5)", expr = "mt_np_gamma(g, n, 5)", peer = "rgamma(n, 5)", goal = 1.0),
  list(label = "mt_np_beta(g, n, 2, 3)", expr = "mt_np_beta(g, n, 2, 3)", peer = "rbeta(n, 2, 3)", goal = 1.0),
  list(label = "mt_np_chisq(g, n, 3)", expr = "mt_np_chisq(g, n, 3)", peer = "rchisq(n, 3)", goal = 1.0),
  list(label = "mt_np_t(g, n, 5)", expr = "mt_np_t(g, n, 5)", peer = "rt(n, 5)", goal = 1.0),
  list(label = "mt_np_lognormal(g, n)", expr = "mt_np_lognormal(g, n)", peer = "rlnorm(n)", goal = 1.0),
  list(label = "mt_np_weibull(g, n, 1.5)", expr = "mt_np_weibull(g, n, 1.5)", peer = "rweibull(n, 1.5)",
       goal = 1.0),
  list(label = "mt_np_cauchy(g, n)", expr = "mt_np_cauchy(g, n)", peer = "rcauchy(n)", goal = 1.0),
  list(label = "mt_np_chisq(g, n, 3, ncp = 2)", expr = "mt_np_chisq(g, n, 3, ncp = 2)", peer = NULL, goal = NULL),
  list(label = "mt_np_f(g, n, 3, 7)", expr = "mt_np_f(g, n, 3, 7)", peer = NULL, goal = NULL),
  list(label = "mt_np_f(g, n, 3, 7, ncp = 2)", expr = "mt_np_f(g, n, 3, 7, ncp = 2)", peer = NULL, goal = NULL),
  list(label = "mt_np_pareto(g, n, 3)", expr = "mt_np_pareto(g, n, 3)", peer = NULL, goal = NULL),
  list(label = "mt_np_power(g, n, 3)", expr = "mt_np_power(g, n, 3)", peer = NULL, goal = NULL),
  list(label = "mt_np_laplace(g, n)", expr = "mt_np_laplace(g, n)", peer = NULL, goal = NULL),
  list(label = "mt_np_gumbel(g, n)", expr = "mt_np_gumbel(g, n)", peer = NULL, goal = NULL),
  list(label = "mt_np_logistic(g, n)", expr = "mt_np_logistic(g, n)", peer = NULL, goal = NULL),
  list(label = "mt_np_rayleigh(g, n)", expr = "mt_np_rayleigh(g, n)", peer = NULL, goal = NULL),
  list(label = "mt_np_wald(g, n, 3, 2)", expr = "mt_np_wald(g, n, 3, 2)", peer = NULL, goal = NULL),
  list(label = "mt_np_triangular(g, n, 0, 1, 0.3)", expr = "mt_np_triangular(g, n, 0, 1, 0.3)", peer = NULL,
       goal = NULL),
  list(label = "mt_np_vonmises(g, n, 0, 4)", expr = "mt_np_vonmises(g, n, 0, 4)", peer = NULL, goal = NULL),
  list(label = "mt_np_dirichlet(g, n / 4, c(1, 2, 3, 4))", expr = "mt_np_dirichlet(g, n / 4, c(1, 2, 3, 4))",
       peer = NULL, goal = NULL),
  list(label = "mt_np_mvnorm(g, n / 4, numeric(4), diag(4))", expr = "mt_np_mvnorm(g, n / 4, numeric(4), diag(4))",
       peer = NULL, goal = NULL)
)
# Time per value: a call draws 10^6 (unless its row says otherwise).
rows <- lapply(rows, function(row) modifyList(list(per = 1e6), row))
