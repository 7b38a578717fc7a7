# Plain-R references for the legacy MT19937 discrete family, written from its
# rules and fed by np_source() (helper-np-continuous.R): src$word() is one
# 32-bit output O(), src$u() the 53-bit double U() of two, src$n() the polar
# normal with its cache, and src$state() the state the generator must be left
# in. R rounds every double operation on its own, so these follow the rules'
# arithmetic exactly; pow() is c_pow() (helper-pcg64-dist.R), which refuses
# the square R makes a product. Branches are noted with ref_hit()
# (helper-discrete.R), so a test can check that its cases reach them.

# R(m): masked rejection in 0..m, a 64-bit word (high half first) beyond 32
# bits. Every value here is below 2^53, so doubles hold it exactly.
np_ref_interval <- function(src, m) {
  if (m == 0) return(0)
  mask <- 1
  while (mask < m) mask <- 2 * mask + 1
  if (m <= 4294967295) {
    repeat {
      v <- src$word() %% (mask + 1)
      if (v <= m) return(v)
      ref_hit("interval redraw")
    }
  }
  repeat {
    hi <- src$word() %% ((mask + 1) / 2^32)
    v <- hi * 2^32 + src$word()
    if (v <= m) return(v)
    ref_hit("interval redraw 64")
  }
}

np_ref_permutation <- function(src, n) {
  a <- seq_len(n) - 1
  for (i in rev(seq_len(max(n - 1, 0)))) {
    j <- np_ref_interval(src, i)
    a[c(i + 1, j + 1)] <- a[c(j + 1, i + 1)]
  }
  a
}

# ---- Sampling (0-based indices) -------------------------------------------

np_ref_cdf <- function(w) {
  cum <- Reduce(`+`, w, accumulate = TRUE)  # one double addition after another
  cum / cum[[length(cum)]]
}

np_ref_sample <- function(src, n, k, replace = FALSE, prob = NULL) {
  if (is.null(prob)) {
    if (replace) return(vapply(seq_len(k), function(i) np_ref_interval(src, n - 1), 0))
    return(np_ref_permutation(src, n)[seq_len(k)])
  }
  if (replace) {
    F <- np_ref_cdf(prob)
    return(vapply(seq_len(k), function(i) sum(F <= src$u()), 0))
  }
  w <- prob
  found <- numeric(0)
  while (length(found) < k) {
    r <- k - length(found)
    u <- vapply(seq_len(r), function(i) src$u(), 0)
    w[found + 1] <- 0
    F <- np_ref_cdf(w)
    for (x in u) {
      idx <- sum(F <= x)
      if (idx %in% found) {
        ref_hit("weighted duplicate")
      } else {
        found <- c(found, idx)
      }
    }
    if (length(found) < k) ref_hit("weighted another round")
  }
  found
}

# ---- Geometric, hypergeometric, logseries, Zipf, bytes ---------------------

np_ref_geometric <- function(src, p) {
  if (p >= 0.3333333333333333) {
    ref_hit("geometric search")
    return(ref_geometric_search(src, p))
  }
  x <- ceiling(log1p(-src$u()) / log(1 - p))
  if (x == 0) {
    ref_hit("geometric U = 0")
    x <- 1
  }
  x
}

np_ref_hyp <- function(src, g, b, k) {
  d1 <- g + b - k
  d2 <- min(g, b)
  y <- d2
  j <- k
  while (y > 0) {
    taken <- floor(src$u() + y / (d1 + j))
    if (taken > 1) {
      ref_hit("hyp takes two")
      taken <- 1
    }
    y <- y - taken
    j <- j - 1
    if (j == 0) break
  }
  z <- d2 - y
  if (g > b) z <- k - z
  z
}

np_ref_hrua <- function(src, g, b, k) {
  lg <- ref_discrete_lg
  mn <- min(g, b)
  N <- g + b
  mx <- max(g, b)
  m <- min(k, N - k)
  d4 <- mn / N
  d5 <- 1 - d4
  d6 <- m * d4 + 0.5
  d7 <- sqrt((N - m) * k * d4 * d5 / (N - 1) + 0.5)
  d8 <- 1.7155277699214135 * d7 + 0.8989161620588988
  d9 <- floor((m + 1) * (mn + 1) / (N + 2))
  d10 <- lg(d9 + 1) + lg(mn - d9 + 1) + lg(m - d9 + 1) + lg(mx - m + d9 + 1)
  d11 <- min(min(m, mn) + 1, floor(d6 + 16 * d7))
  repeat {
    X <- src$u()
    Y <- src$u()
    W <- d6 + d8 * (Y - 0.5) / X
    if (is.nan(W) || W < 0 || W >= d11) {
      ref_hit(if (is.nan(W)) "hrua NaN" else "hrua outside")
      next
    }
    Z <- floor(W)
    T <- d10 - (lg(Z + 1) + lg(mn - Z + 1) + lg(m - Z + 1) + lg(mx - m + Z + 1))
    if (X * (4 - X) - 3 <= T) {
      ref_hit("hrua quick accept")
      break
    }
    if (X * (X - T) >= 1) {
      ref_hit("hrua quick reject")
      next
    }
    if (2 * log(X) <= T) {
      ref_hit("hrua log accept")
      break
    }
    ref_hit("hrua log reject")
  }
  if (g > b) Z <- m - Z
  if (m < k) Z <- g - Z
  Z
}

np_ref_hypergeometric <- function(src, g, b, k) {
  if (k == 0) return(0)
  if (k <= 10) np_ref_hyp(src, g, b, k) else np_ref_hrua(src, g, b, k)
}

np_ref_logseries <- function(src, p) {
  r <- log(1 - p)
  repeat {
    V <- src$u()
    if (V >= p) {
      ref_hit("logseries V >= p")
      return(1)
    }
    U <- src$u()
    q <- 1 - exp(r * U)
    if (V <= q * q) {
      if (V == 0) {
        ref_hit("logseries V = 0")
        next
      }
      ref_hit("logseries beyond 2")
      return(floor(1 + log(V) / log(q)))
    }
    ref_hit(if (V >= q) "logseries 1" else "logseries 2")
    return(if (V >= q) 1 else 2)
  }
}

np_ref_zipf <- function(src, a) {
  am1 <- a - 1
  b <- c_pow(2, am1)
  if (is.infinite(b)) return(1)
  repeat {
    U <- 1 - src$u()
    V <- src$u()
    X <- floor(c_pow(U, -1 / am1))
    if (X > 2^63 || X < 1) {
      ref_hit("zipf beyond 2^63")
      next
    }
    T <- c_pow(1 + 1 / X, am1)
    if (V * X * (T - 1) / (b - 1) <= T / b) return(X)
    ref_hit("zipf reject")
  }
}

np_ref_negative_binomial <- function(src, r, p) {
  ref_discrete_poisson(src, np_ref_gamma(src, r) * ((1 - p) / p))
}

np_ref_bytes <- function(src, n) {
  words <- if (n == 0) 1 else ceiling(n / 4)
  out <- unlist(lapply(seq_len(words), function(i) as.raw(floor(src$word() / 256^(0:3)) %% 256)))
  out[seq_len(n)]
}
