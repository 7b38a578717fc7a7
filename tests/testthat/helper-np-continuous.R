# Plain-R references for the legacy family's continuous draws (mt_np_*),
# worked from their rules step by step in double arithmetic, where R rounds
# every operation on its own. They draw from `src`, a copy of the generator
# fed by its raw 32-bit outputs (mt_uint32), with a polar normal and a cache
# of its own; src$state() is the state the generator must be left in. R's
# x^y is the C library's pow() except for y = 2 (c_pow, helper-pcg64-dist.R,
# refuses that case); log, log1p, exp, sqrt, cos and acos are the C
# library's.

# A reference source at g's current state (its pending normal included).
np_source <- function(g) {
  start <- mt_get_state(g)
  copy <- mt_set_state(mt19937(), start)
  env <- new.env()
  env$used <- 0
  env$cached <- if (start$has_cached_normal) start$cached_normal else NULL
  buffer <- numeric()
  env$word <- function() {
    if (length(buffer) == 0L) buffer <<- mt_uint32(copy, 64L)
    w <- buffer[[1L]]
    buffer <<- buffer[-1L]
    env$used <- env$used + 1
    w
  }
  env$u <- function() {
    a <- env$word() %/% 32
    b <- env$word() %/% 64
    (a * 67108864 + b) / 9007199254740992
  }
  env$n <- function() {
    if (!is.null(env$cached)) {
      z <- env$cached
      env$cached <- NULL
      return(z)
    }
    repeat {
      x1 <- 2 * env$u() - 1
      x2 <- 2 * env$u() - 1
      r2 <- x1 * x1 + x2 * x2
      if (r2 < 1 && r2 != 0) break
    }
    f <- sqrt((log(r2) * -2) / r2)
    env$cached <- x1 * f
    f * x2
  }
  env$e <- function() -log(1 - env$u())
  # The state after exactly the outputs used, with the reference's cache.
  env$state <- function() {
    after <- mt_set_state(mt19937(), start)
    if (env$used > 0) mt_uint32(after, env$used)
    s <- mt_get_state(after)
    s$has_cached_normal <- !is.null(env$cached)
    s$cached_normal <- if (is.null(env$cached)) 0 else env$cached
    s
  }
  env
}

# Which branches the references took, so a test can show it reached each.
np_hits <- new.env()
np_hit <- function(branch) np_hits[[branch]] <- TRUE
np_reset_hits <- function() rm(list = ls(np_hits), envir = np_hits)
expect_np_hits <- function(branches) {
  missed <- setdiff(branches, ls(np_hits))
  expect(length(missed) == 0L, paste("branches not reached:", paste(missed, collapse = ", ")))
}

# -- the standard gamma --------------------------------------------------------

# G(a) with its log companion: list(x, log).
np_ref_gamma_log <- function(src, a) {
  if (a == 1) {
    x <- src$e()
    return(list(x = x, log = log(x)))
  }
  if (a == 0) return(list(x = 0, log = -Inf))
  if (a < 1) {
    repeat {
      u <- src$u()
      v <- src$e()
      if (u <= 1 - a) {
        x <- c_pow(u, 1 / a)
        if (x <= v) {
          np_hit("gamma low")
          return(list(x = x, log = log(u) / a))
        }
      } else {
        y <- -log((1 - u) / a)
        x <- c_pow((1 - a) + a * y, 1 / a)
        if (x <= v + y) {
          np_hit("gamma high")
          return(list(x = x, log = log(x)))
        }
      }
      np_hit("gamma small rejects")
    }
  }
  b <- a - 1 / 3
  c <- 1 / sqrt(9 * b)
  repeat {
    repeat {
      x <- src$n()
      v <- 1 + c * x
      if (v > 0) break
      np_hit("gamma v <= 0")
    }
    v <- v * v * v
    u <- src$u()
    if (u < 1 - 0.0331 * (x * x) * (x * x)) {
      np_hit("gamma squeeze")
      break
    }
    if (log(u) < 0.5 * x * x + b * ((1 - v) + log(v))) {
      np_hit("gamma log test")
      break
    }
    np_hit("gamma large rejects")
  }
  list(x = b * v, log = log(b * v))
}

np_ref_gamma <- function(src, a) np_ref_gamma_log(src, a)$x

# n draws of a reference with recycled parameters, as the R functions recycle.
np_ref_draws <- function(src, n, ref, ...) {
  params <- list(...)
  vapply(seq_len(n), function(i) {
    at <- lapply(params, function(p) p[[(i - 1L) %% length(p) + 1L]])
    do.call(ref, c(list(src), at))
  }, numeric(1))
}

# A generator of the family: mt19937() seeded from one integer.
np_generator <- function(seed) {
  g <- mt19937()
  mt_seed_uint32(g, seed)
  g
}

# -- the methods -----------------------------------------------------------------

np_ref_exponential <- function(src, scale = 1) scale * src$e()

np_ref_gamma_scaled <- function(src, shape, scale = 1) scale * np_ref_gamma(src, shape)

np_ref_beta <- function(src, shape1, shape2) {
  a <- shape1
  b <- shape2
  if (a <= 1 && b <= 1) {
    repeat {
      u <- src$u()
      v <- src$u()
      x <- c_pow(u, 1 / a)
      y <- c_pow(v, 1 / b)
      s <- x + y
      if (s > 1) {
        np_hit("johnk rejects")
        next
      }
      if (s > 0) {
        np_hit("johnk")
        return(x / s)
      }
      lx <- log(u) / a
      ly <- log(v) / b
      m <- max(lx, ly)
      if (m == -Inf) {
        np_hit("johnk logs rejected")
        next
      }
      np_hit("johnk logs")
      lx <- lx - m
      ly <- ly - m
      return(exp(lx - log(exp(lx) + exp(ly))))
    }
  }
  np_hit("beta gammas")
  ga <- np_ref_gamma(src, a)
  gb <- np_ref_gamma(src, b)
  ga / (ga + gb)
}

np_ref_chisq <- function(src, df) 2 * np_ref_gamma(src, df / 2)

np_ref_poisson <- function(src, lambda) ref_discrete_poisson(src, lambda)  # helper-discrete.R

np_ref_noncentral_chisq <- function(src, df, ncp) {
  if (ncp == 0) {
    np_hit("ncp 0")
    return(np_ref_chisq(src, df))
  }
  if (df > 1) {
    np_hit("df above 1")
    c <- np_ref_chisq(src, df - 1)
    z <- src$n() + sqrt(ncp)
    return(c + z * z)
  }
  np_hit("poisson mixture")
  i <- np_ref_poisson(src, ncp / 2)
  np_ref_chisq(src, df + 2 * i)
}

np_ref_f <- function(src, df1, df2) {
  c1 <- np_ref_chisq(src, df1)
  c2 <- np_ref_chisq(src, df2)
  (c1 * df2) / (c2 * df1)
}

np_ref_noncentral_f <- function(src, df1, df2, ncp) {
  t <- np_ref_noncentral_chisq(src, df1, ncp) * df2
  c2 <- np_ref_chisq(src, df2)
  t / (c2 * df1)
}

np_ref_t <- function(src, df) {
  z <- src$n()
  d <- np_ref_gamma(src, df / 2)
  sqrt(df / 2) * z / sqrt(d)
}

np_ref_cauchy <- function(src, location = 0, scale = 1) {
  z1 <- src$n()
  z2 <- src$n()
  c <- z1 / z2
  if (location == 0) scale * c else location + scale * c
}

np_ref_lognormal <- function(src, meanlog = 0, sdlog = 1) exp(meanlog + sdlog * src$n())

np_ref_pareto <- function(src, shape) exp(src$e() / shape) - 1

np_ref_weibull <- function(src, shape, scale = 1) {
  if (shape == 0) return(0)
  scale * c_pow(src$e(), 1 / shape)
}

np_ref_power <- function(src, shape) c_pow(1 - exp(-src$e()), 1 / shape)

np_ref_laplace <- function(src, location = 0, scale = 1) {
  repeat {
    u <- src$u()
    if (u > 0) break
    np_hit("laplace discards 0")
  }
  if (u >= 0.5) location - scale * log(2 - u - u) else location + scale * log(u + u)
}

np_ref_gumbel <- function(src, location = 0, scale = 1) {
  repeat {
    u <- 1 - src$u()
    if (u < 1) break
    np_hit("gumbel discards 0")
  }
  location - scale * log(-log(u))
}

np_ref_logistic <- function(src, location = 0, scale = 1) {
  repeat {
    u <- src$u()
    if (u > 0) break
    np_hit("logistic discards 0")
  }
  location + scale * log(u / (1 - u))
}

np_ref_rayleigh <- function(src, scale = 1) scale * sqrt(-2 * log1p(-src$u()))

np_ref_wald <- function(src, mean, scale) {
  h <- mean / (2 * scale)
  y <- src$n()
  y <- mean * y * y
  x <- mean + h * (y - sqrt(4 * scale * y + y * y))
  u <- src$u()
  if (u <= mean / (mean + x)) x else mean * mean / x
}

np_ref_triangular <- function(src, min, max, mode) {
  base <- max - min
  lb <- mode - min
  ratio <- lb / base
  lp <- lb * base
  rp <- (max - mode) * base
  u <- src$u()
  if (u <= ratio) min + sqrt(u * lp) else max - sqrt((1 - u) * rp)
}

# fmod(x, 2 pi) for x >= 0 is exact; for x < 4 pi it is x, or x - 2 pi
# (exact too, by Sterbenz): the cases keep |t| + pi below 4 pi.
np_ref_vonmises <- function(src, mu, kappa) {
  pi_ <- 3.141592653589793
  two_pi <- 6.283185307179586
  if (kappa < 1e-8) {
    np_hit("vonmises uniform")
    return(pi_ * (2 * src$u() - 1))
  }
  if (kappa < 1e-5) {
    np_hit("vonmises small kappa")
    s <- 1 / kappa + kappa
  } else {
    np_hit("vonmises")
    r <- 1 + sqrt(1 + 4 * kappa * kappa)
    rho <- (r - sqrt(2 * r)) / (2 * kappa)
    s <- (1 + rho * rho) / (2 * rho)
  }
  repeat {
    u <- src$u()
    z <- cos(pi_ * u)
    w <- (1 + s * z) / (s + z)
    y <- kappa * (s - w)
    v <- src$u()
    if (y * (2 - y) - v >= 0) break
    if (log(y / v) + 1 - y >= 0) {
      np_hit("vonmises log test")
      break
    }
  }
  u <- src$u()
  t <- acos(w)
  if (u < 0.5) t <- -t
  t <- t + mu
  neg <- t < 0
  x <- abs(t) + pi_
  stopifnot(x < 2 * two_pi)
  m <- (if (x >= two_pi) x - two_pi else x) - pi_
  if (neg) m <- m * -1
  m
}

np_ref_dirichlet <- function(src, alpha) {
  k <- length(alpha)
  repeat {
    x <- numeric(k)
    l <- numeric(k)
    acc <- 0
    for (j in seq_len(k)) {
      g <- np_ref_gamma_log(src, alpha[[j]])
      x[[j]] <- g$x
      l[[j]] <- g$log
      acc <- acc + x[[j]]
    }
    inv <- 1 / acc
    if (is.finite(inv)) return(x * inv)
    m <- max(l)
    if (m == -Inf) {
      np_hit("dirichlet redrawn")
      next
    }
    np_hit("dirichlet logs")
    d <- l - m
    t <- 0
    for (j in seq_len(k)) t <- t + exp(d[[j]])
    return(exp(d - log(t)))
  }
}
