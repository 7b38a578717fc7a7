# Benchmark rows for the PCG64 t, chi-squared with ncp, F, Cauchy, Wald, von
# Mises, Pareto, Weibull, power, Laplace, Gumbel, logistic, Rayleigh,
# triangular, Dirichlet and multivariate normal draws: n = 10^6 values
# against base R's r* functions where there is one. goal = the largest
# allowed ratio of vemo's time to the peer's. The Dirichlet and the
# multivariate normal report time per vector of k = 10 (10^5 vectors),
# beside MASS's mvrnorm() when MASS is installed.
title <- "PCG64 continuous distributions"

setup <- function(env) {
  env$sigma10 <- 0.5 * diag(10) + 0.5
  env$mean10 <- as.double(1:10)
  env$alpha10 <- as.double(1:10)
}

mvrnorm_peer <- if (requireNamespace("MASS", quietly = TRUE)) "MASS::mvrnorm(1e5, mean10, sigma10)"

rows <- list(
  list(label = "pcg64_t(pg, n, 5)", expr = "pcg64_t(pg, n, 5)", peer = "rt(n, 5)", goal = 0.5,
       figure = c("t deviates (df 5)", "vemo PCG64")),
  list(label = "pcg64_chisq(pg, n, 5, ncp = 2)", expr = "pcg64_chisq(pg, n, 5, ncp = 2)",
       peer = "rchisq(n, 5, ncp = 2)", goal = 0.5),
  list(label = "pcg64_chisq(pg, n, 0.5, ncp = 2)", expr = "pcg64_chisq(pg, n, 0.5, ncp = 2)",
       peer = "rchisq(n, 0.5, ncp = 2)", goal = NULL),
  list(label = "pcg64_f(pg, n, 5, 10)", expr = "pcg64_f(pg, n, 5, 10)", peer = "rf(n, 5, 10)", goal = 0.5,
       figure = c("F deviates (5, 10)", "vemo PCG64")),
  list(label = "pcg64_f(pg, n, 5, 10, ncp = 2)", expr = "pcg64_f(pg, n, 5, 10, ncp = 2)",
       peer = "rf(n, 5, 10, ncp = 2)", goal = NULL),
  list(label = "pcg64_cauchy(pg, n)", expr = "pcg64_cauchy(pg, n)", peer = "rcauchy(n)", goal = 0.5,
       figure = c("Cauchy deviates", "vemo PCG64")),
  list(label = "pcg64_weibull(pg, n, 1.5)", expr = "pcg64_weibull(pg, n, 1.5)", peer = "rweibull(n, 1.5)",
       goal = 0.5, figure = c("Weibull deviates", "vemo PCG64")),
  list(label = "pcg64_logistic(pg, n)", expr = "pcg64_logistic(pg, n)", peer = "rlogis(n)", goal = 0.5,
       figure = c("logistic deviates", "vemo PCG64")),
  list(label = "pcg64_wald(pg, n, 1, 2)", expr = "pcg64_wald(pg, n, 1, 2)", peer = NULL, goal = NULL),
  list(label = "pcg64_vonmises(pg, n, 0, 2)", expr = "pcg64_vonmises(pg, n, 0, 2)", peer = NULL, goal = NULL),
  list(label = "pcg64_pareto(pg, n, 3)", expr = "pcg64_pareto(pg, n, 3)", peer = NULL, goal = NULL),
  list(label = "pcg64_power(pg, n, 3)", expr = "pcg64_power(pg, n, 3)", peer = NULL, goal = NULL),
  list(label = "pcg64_laplace(pg, n)", expr = "pcg64_laplace(pg, n)", peer = NULL, goal = NULL),
  list(label = "pcg64_gumbel(pg, n)", expr = "pcg64_gumbel(pg, n)", peer = NULL, goal = NULL),
  list(label = "pcg64_rayleigh(pg, n)", expr = "pcg64_rayleigh(pg, n)", peer = NULL, goal = NULL),
  list(label = "pcg64_triangular(pg, n, 0, 1, 0.3)", expr = "pcg64_triangular(pg, n, 0, 1, 0.3)",
       peer = NULL, goal = NULL),
  list(label = "pcg64_dirichlet(pg, 1e5, 1:10)", expr = "pcg64_dirichlet(pg, 1e5, alpha10)",
       peer = NULL, goal = NULL, per = 1e5, unit = "vector"),
  list(label = "pcg64_mvnorm(pg, 1e5, k = 10)", expr = "pcg64_mvnorm(pg, 1e5, mean10, sigma10)",
       peer = mvrnorm_peer, goal = NULL, per = 1e5, unit = "vector"),
  list(label = "pcg64_mvnorm(pg, 1e5, k = 10, cholesky)",
       expr = "pcg64_mvnorm(pg, 1e5, mean10, sigma10, method = \"cholesky\")",
       peer = mvrnorm_peer, goal = NULL, per = 1e5, unit = "vector"),
  # Base R's rows of the speed chart (rweibull's is in rows-mt-variates.R).
  list(label = "rt(n, 5)", expr = "rt(n, 5)", figure = c("t deviates (df 5)", "base R")),
  list(label = "rf(n, 5, 10)", expr = "rf(n, 5, 10)", figure = c("F deviates (5, 10)", "base R")),
  list(label = "rcauchy(n)", expr = "rcauchy(n)", figure = c("Cauchy deviates", "base R")),
  list(label = "rlogis(n)", expr = "rlogis(n)", figure = c("logistic deviates", "base R"))
)
# Time per value: a call draws 10^6 (unless its row says otherwise).
rows <- lapply(rows, function(row) modifyList(list(per = 1e6), row))
