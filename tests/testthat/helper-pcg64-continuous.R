# Plain R references for the PCG64 t, chi-squared, F, Cauchy, Wald, von
# Mises, Pareto, Weibull, power, Laplace, Gumbel, logistic, Rayleigh,
# triangular, Dirichlet and multivariate normal draws, written from their
# rules and fed one 64-bit output at a time through the normal, exponential,
# gamma, Poisson and beta references of helper-pcg64-dist.R. Each R
# operation on doubles is one rounded IEEE operation.

cont_pi <- 3.141592653589793
cont_two_pi <- 6.283185307179586

ref64_chi <- function(src, d) 2 * ref_gamma(src, d / 2)

ref64_t <- function(src, df) {
  z <- ref_normal(src)
  g <- ref_gamma(src, df / 2)
  (sqrt(df / 2) * z) / sqrt(g)
}

ref64_noncentral_chisq <- function(src, df, ncp) {
  if (ncp == 0) return(ref64_chi(src, df))
  if (df > 1) {
    hit("noncentral chi-squared, df above 1")
    c <- ref64_chi(src, df - 1)
    y <- ref_normal(src) + sqrt(ncp)
    return(c + y * y)
  }
  hit("noncentral chi-squared, df up to 1")
  i <- ref_poisson(src, ncp / 2)
  ref64_chi(src, df + 2 * i)
}

ref64_f <- function(src, df1, df2, ncp = 0) {
  a <- ref64_noncentral_chisq(src, df1, ncp) * df2
  b <- ref64_chi(src, df2) * df1
  a / b
}

ref64_cauchy <- function(src, location, scale) {
  z1 <- ref_normal(src)
  z2 <- ref_normal(src)
  c <- z1 / z2
  if (location == 0) scale * c else location + scale * c
}

ref64_wald <- function(src, mean, scale) {
  h <- mean / (2 * scale)
  y <- ref_normal(src)
  y <- (mean * y) * y
  x <- mean + h * (y - sqrt((4 * scale) * y + y * y))
  u <- src$unit()
  if (u <= mean / (mean + x)) {
    hit("wald x")
    return(x)
  }
  hit("wald mean^2 / x")
  (mean * mean) / x
}

# fmod(x, y) for x >= 0 and y > 0, exactly: y 2^j is taken off x from the
# largest j down, each subtraction exact (x lies in [y 2^j, y 2^(j + 1))).
# R's %% is not this: it rounds.
ref64_fmod <- function(x, y) {
  p <- y
  while (p * 2 <= x) p <- p * 2
  while (p >= y) {
    if (x >= p) x <- x - p
    p <- p / 2
  }
  x
}

ref64_reduce <- function(t) {
  m <- ref64_fmod(abs(t) + cont_pi, cont_two_pi) - cont_pi
  if (t < 0) -m else m
}

ref64_vonmises <- function(src, mu, kappa) {
  if (kappa < 1e-8) return(cont_pi * ((2 * src$unit()) - 1))
  if (kappa > 1e6) {
    t <- mu + sqrt(1 / kappa) * ref_normal(src)
    if (t < -cont_pi) t <- t + cont_two_pi
    if (t > cont_pi) t <- t - cont_two_pi
    if (t < -cont_pi || t > cont_pi) {
      hit("von Mises wrapped normal reduced")
      t <- ref64_reduce(t)
    }
    return(t)
  }
  if (kappa < 1e-5) {
    s <- 1 / kappa + kappa
  } else {
    r <- 1 + sqrt(1 + (4 * kappa) * kappa)
    rho <- (r - sqrt(2 * r)) / (2 * kappa)
    s <- (1 + rho * rho) / (2 * rho)
  }
  repeat {
    u <- src$unit()
    z <- cos(cont_pi * u)
    w <- (1 + s * z) / (s + z)
    y <- kappa * (s - w)
    v <- src$unit()
    if (y * (2 - y) - v >= 0) break
    if ((log(y / v) + 1) - y >= 0) {
      hit("von Mises log test")
      break
    }
    hit("von Mises rejected")
  }
  u <- src$unit()
  t <- acos(w)
  if (u < 0.5) {
    hit("von Mises negative")
    t <- -t
  }
  ref64_reduce(t + mu)
}

ref64_pareto <- function(src, shape) expm1(ref_exponential(src) / shape)

ref64_weibull <- function(src, shape, scale = 1) c_pow(ref_exponential(src), 1 / shape) * scale

ref64_power <- function(src, shape) c_pow(-expm1(-ref_exponential(src)), 1 / shape)

# A uniform above 0, a U() of 0 drawn again.
ref64_positive_unit <- function(src) {
  repeat {
    u <- src$unit()
    if (u > 0) return(u)
    hit("zero uniform redrawn")
  }
}

ref64_laplace <- function(src, location, scale) {
  u <- ref64_positive_unit(src)
  if (u >= 0.5) location - scale * log((2 - u) - u) else location + scale * log(u + u)
}

ref64_gumbel <- function(src, location, scale) {
  repeat {
    u <- 1 - src$unit()
    if (u < 1) break
    hit("zero uniform redrawn")
  }
  location - scale * log(-log(u))
}

ref64_logistic <- function(src, location, scale) {
  u <- ref64_positive_unit(src)
  location + scale * log(u / (1 - u))
}

ref64_rayleigh <- function(src, scale) scale * sqrt(2 * ref_exponential(src))

ref64_triangular <- function(src, min, max, mode) {
  base <- max - min
  left <- mode - min
  ratio <- left / base
  lp <- left * base
  rp <- (max - mode) * base
  u <- src$unit()
  if (u <= ratio) min + sqrt(u * lp) else max - sqrt((1 - u) * rp)
}

ref64_dirichlet <- function(src, alpha) {
  k <- length(alpha)
  if (all(alpha < 0.1)) {
    tails <- alpha
    for (j in rev(seq_len(k - 1L))) tails[[j]] <- tails[[j + 1L]] + alpha[[j]]
    x <- double(k)
    acc <- 1
    for (j in seq_len(k - 1L)) {
      v <- ref_beta(src, alpha[[j]], tails[[j + 1L]])
      x[[j]] <- acc * v
      acc <- acc * (1 - v)
    }
    x[[k]] <- acc
    return(x)
  }
  x <- vapply(alpha, function(a) ref_gamma(src, a), double(1))
  s <- x[[1L]]
  for (j in seq_len(k)[-1L]) s <- s + x[[j]]
  x * (1 / s)
}

# n Dirichlet draws, one row each.
ref64_dirichlet_rows <- function(src, n, alpha) {
  rows <- lapply(seq_len(n), function(i) ref64_dirichlet(src, alpha))
  matrix(unlist(rows), nrow = n, ncol = length(alpha), byrow = TRUE)
}

# A generator whose next output is the word `low` (below 2^31), for draws
# that the real stream reaches too seldom: the state after the step is set
# so that the output function gives that word (a high half below 2^58
# rotates by 0 and is folded into the low half), then stepped back once.
# `high` picks among such states, and so the outputs that follow.
generator_before_word <- function(low, high = 1) {
  g <- pcg64()
  s <- pcg64_get_state(g)
  s$state <- sprintf("%016x%016x", high, bitwXor(high, low))
  pcg64_set_state(g, s)
  pcg64_advance(g, -1)
  g
}

# Distribution checks: fixed seeds, so each is the same every run; the bound
# is wide enough that a correct sampler passes for nearly every seed, and a
# wrong branch or parameter fails it by far.
expect_law <- function(x, cdf, label) {
  expect_gt(suppressWarnings(ks.test(x, cdf)$p.value), 1e-4, label = label)
}
