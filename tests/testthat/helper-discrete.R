# Plain-R references for the discrete draws, written from the published rules
# and fed one value at a time: U() from pcg64_random() or mt_random() on a
# twin generator, H() from pcg64_uint32(). R rounds every operation on its
# own, so these follow the rules' arithmetic exactly. Each reference notes
# the branches it takes, so a test can check that its cases reach them all.

ref_branches <- new.env()
ref_hit <- function(label) assign(label, TRUE, envir = ref_branches)
ref_reset <- function() rm(list = ls(ref_branches), envir = ref_branches)
expect_branches <- function(labels) {
  missing <- setdiff(labels, ls(ref_branches))
  expect(length(missing) == 0L, paste("branches not reached:", paste(missing, collapse = ", ")))
}

pcg64_source <- function(g) {
  list(u = function() pcg64_random(g), h = function() pcg64_uint32(g))
}
mt_source <- function(g) list(u = function() mt_random(g))

# log k!: the committed table (read from the installed header's bit
# patterns) up to 125, the Stirling series beyond.
lf_table <- function() {
  text <- readLines(system.file("include", "vemo", "log_factorial_table.h", package = "vemo"))
  hex <- regmatches(text, gregexpr("0x[0-9A-F]{16}U", text))
  hex <- substr(unlist(hex), 3L, 18L)
  bytes <- as.raw(strtoi(substring(rep(hex, each = 8L), seq(1L, 15L, 2L), seq(2L, 16L, 2L)), 16L))
  readBin(bytes, "double", n = length(hex), size = 8L, endian = "big")
}
lf_values <- lf_table()
ref_lf <- function(k) {
  if (k <= 125) return(lf_values[[k + 1]])
  ((k + 0.5) * log(k) - k) + (0.9189385332046728 + (1 / k) * (0.08333333333333333 - 1 / (360 * k * k)))
}

# ---- Binomial -------------------------------------------------------------

ref_inversion <- function(src, n, p) {
  q <- 1 - p
  qn <- exp(n * log(q))
  np <- n * p
  reach <- np + 10 * sqrt(np * q + 1)
  bound <- trunc(if (n < reach) n else reach)
  x <- 0
  px <- qn
  u <- src$u()
  while (u > px) {
    x <- x + 1
    if (x > bound) {
      ref_hit("inversion restart")
      x <- 0
      px <- qn
      u <- src$u()
    } else {
      u <- u - px
      px <- (n - x + 1) * p * px / (x * q)
    }
  }
  ref_hit("inversion")
  x
}

ref_stirling <- function(d) {
  d2 <- d * d
  e <- 99 - 140 / d2
  e <- 132 - e / d2
  e <- 462 - e / d2
  e <- 13680 - e / d2
  e / d / 166320
}

ref_btpe <- function(src, n, p) {
  q <- 1 - p
  fm <- n * p + p
  m <- floor(fm)
  p1 <- floor(2.195 * sqrt(n * p * q) - 4.6 * q) + 0.5
  xm <- m + 0.5
  xl <- xm - p1
  xr <- xm + p1
  c <- 0.134 + 20.5 / (15.3 + m)
  a <- (fm - xl) / (fm - xl * p)
  laml <- a * (1 + a / 2)
  a <- (xr - fm) / (xr * q)
  lamr <- a * (1 + a / 2)
  p2 <- p1 * (1 + 2 * c)
  p3 <- p2 + c / laml
  p4 <- p3 + c / lamr
  nrq <- n * p * q
  repeat {
    u <- src$u() * p4
    v <- src$u()
    if (u <= p1) {
      ref_hit("btpe triangle")
      return(floor(xm - p1 * v + u))
    }
    if (u <= p2) {
      x <- xl + (u - p1) / c
      v <- v * c + 1 - abs(m - x + 0.5) / p1
      if (v > 1) {
        ref_hit("btpe parallelogram v > 1")
        next
      }
      ref_hit("btpe parallelogram")
      y <- floor(x)
    } else if (u <= p3) {
      if (v == 0) {
        ref_hit("btpe left v = 0")
        next
      }
      y <- floor(xl + log(v) / laml)
      if (y < 0) {
        ref_hit("btpe left y < 0")
        next
      }
      ref_hit("btpe left")
      v <- v * (u - p2) * laml
    } else {
      if (v == 0) {
        ref_hit("btpe right v = 0")
        next
      }
      y <- floor(xr - log(v) / lamr)
      if (y > n) {
        ref_hit("btpe right y > n")
        next
      }
      ref_hit("btpe right")
      v <- v * (u - p3) * lamr
    }
    k <- abs(y - m)
    if (k <= 20 || k >= nrq / 2 - 1) {
      s <- p / q
      a <- s * (n + 1)
      f <- 1
      if (m < y) {
        ref_hit("ratio m < y")
        for (i in (m + 1):y) f <- f * (a / i - s)
      } else if (m > y) {
        ref_hit("ratio m > y")
        for (i in (y + 1):m) f <- f / (a / i - s)
      } else {
        ref_hit("ratio m = y")
      }
      if (v <= f) return(y)
      ref_hit("ratio reject")
      next
    }
    rho <- (k / nrq) * ((k * (k / 3 + 0.625) + 0.16666666666666666) / nrq + 0.5)
    t <- -(k * k) / (2 * nrq)
    A <- log(v)
    if (A < t - rho) {
      ref_hit("squeeze accept")
      return(y)
    }
    if (A > t + rho) {
      ref_hit("squeeze reject")
      next
    }
    x1 <- y + 1
    f1 <- m + 1
    z <- n + 1 - m
    w <- n - y + 1
    bound <- xm * log(f1 / x1) + ((n - m) + 0.5) * log(z / w) + (y - m) * log(w * p / (x1 * q)) +
      ref_stirling(f1) + ref_stirling(z) + ref_stirling(x1) + ref_stirling(w)
    if (A > bound) {
      ref_hit("final reject")
      next
    }
    ref_hit("final accept")
    return(y)
  }
}

# first_case: PCG64's form, where n = 0 or p = 0 gives 0 without drawing.
ref_binomial <- function(src, n, p, first_case = TRUE) {
  if (first_case && (n == 0 || p == 0)) return(0)
  if (p <= 0.5) {
    if (p * n <= 30) ref_inversion(src, n, p) else ref_btpe(src, n, p)
  } else {
    q <- 1 - p
    if (q * n <= 30) n - ref_inversion(src, n, q) else n - ref_btpe(src, n, q)
  }
}

# ---- Geometric (search path), hypergeometric, multinomial, logseries -------

ref_geometric_search <- function(src, p) {
  x <- 1
  sum <- p
  prod <- p
  q <- 1 - p
  u <- src$u()
  while (u > sum) {
    prod <- prod * q
    x <- x + 1
    s <- sum + prod
    if (s == sum) {
      ref_hit("geometric stall")
      break
    }
    sum <- s
  }
  x
}

ref_selection <- function(src, m, n, k) {
  N <- m + n
  half <- N %/% 2
  ks <- if (k > half) N - k else k
  rt <- N
  rg <- m
  while (ks > 0 && rg > 0 && rt > rg) {
    rt <- rt - 1
    mask <- 1
    while (mask < rt) mask <- 2 * mask + 1
    repeat {
      j <- src$h() %% (mask + 1)
      if (j <= rt) break
      ref_hit("selection redraw")
    }
    if (j < rg) rg <- rg - 1
    ks <- ks - 1
  }
  if (rt == rg) {
    ref_hit("selection only white left")
    rg <- rg - ks
  }
  ref_hit(if (k > half) "selection k > N/2" else "selection k <= N/2")
  if (k > half) rg else m - rg
}

ref_hrua <- function(src, m, n, k) {
  N <- m + n
  ns <- min(k, N - k)
  M <- min(m, n)
  Mx <- max(m, n)
  pp <- M / N
  qq <- Mx / N
  a <- ns * pp + 0.5
  var <- (N - ns) * ns * pp * qq / (N - 1)
  c <- sqrt(var + 0.5)
  h <- 1.7155277699214135 * c + 0.8989161620588988
  mode <- floor((ns + 1) * (M + 1) / (N + 2))
  gm <- ref_lf(mode) + ref_lf(M - mode) + ref_lf(ns - mode) + ref_lf(Mx - ns + mode)
  cap <- min(ns, M) + 1
  reach <- floor(a + 16 * c)
  bmax <- if (cap < reach) cap else reach
  repeat {
    U <- src$u()
    V <- src$u()
    X <- a + h * (V - 0.5) / U
    if (is.nan(X) || X < 0 || X >= bmax) {
      ref_hit("hrua outside")
      next
    }
    K <- floor(X)
    T <- gm - (ref_lf(K) + ref_lf(M - K) + ref_lf(ns - K) + ref_lf(Mx - ns + K))
    if (U * (4 - U) - 3 <= T) {
      ref_hit("hrua quick accept")
      break
    }
    if (U * (U - T) >= 1) {
      ref_hit("hrua quick reject")
      next
    }
    if (2 * log(U) <= T) {
      ref_hit("hrua log accept")
      break
    }
    ref_hit("hrua log reject")
  }
  if (m > n) K <- ns - K
  if (ns < k) K <- m - K
  K
}

ref_hypergeometric <- function(src, m, n, k) {
  if (k >= 10 && k <= m + n - 10) ref_hrua(src, m, n, k) else ref_selection(src, m, n, k)
}

ref_multinomial <- function(src, n, p) {
  x <- numeric(length(p))
  rem <- 1
  left <- n
  for (j in seq_len(length(p) - 1L)) {
    c <- p[[j]] / rem
    if (c > 1) c <- 1
    x[[j]] <- ref_binomial(src, left, c)
    left <- left - x[[j]]
    if (left == 0) {
      if (j < length(p) - 1L) ref_hit("multinomial stops early")
      return(x)
    }
    rem <- rem - p[[j]]
  }
  x[[length(p)]] <- left
  x
}

ref_logseries <- function(src, p) {
  r <- log1p(-p)
  repeat {
    V <- src$u()
    if (V >= p) {
      ref_hit("logseries V >= p")
      return(1)
    }
    U <- src$u()
    q <- -expm1(r * U)
    if (V <= q * q) {
      if (V == 0) next
      ref_hit("logseries beyond 2")
      return(floor(1 + log(V) / log(q)))
    }
    if (V >= q) {
      ref_hit("logseries 1")
      return(1)
    }
    ref_hit("logseries 2")
    return(2)
  }
}

# ---- Poisson (for MT19937) -----------------------------------------------

ref_discrete_lg <- function(x) {
  if (x == 1 || x == 2) return(0)
  cs <- c(8.333333333333333e-02, -2.777777777777778e-03, 7.936507936507937e-04,
          -5.952380952380952e-04, 8.417508417508418e-04, -1.917526917526918e-03,
          6.410256410256410e-03, -2.955065359477124e-02, 1.796443723688307e-01,
          -1.39243221690590e+00)
  n <- if (x < 7) floor(7 - x) else 0
  x0 <- x + n
  x2 <- (1 / x0) * (1 / x0)
  s <- cs[[10]]
  for (j in 9:1) s <- s * x2 + cs[[j]]
  lg <- ((s / x0 + 0.5 * 1.8378770664093453) + (x0 - 0.5) * log(x0)) - x0
  for (i in seq_len(n)) {
    lg <- lg - log(x0 - 1)
    x0 <- x0 - 1
  }
  lg
}

ref_discrete_poisson <- function(src, lambda) {
  if (lambda == 0) return(0)
  if (lambda < 10) {
    limit <- exp(-lambda)
    k <- 0
    p <- 1
    repeat {
      p <- p * src$u()
      if (!(p > limit)) {
        ref_hit("poisson multiplication")
        return(k)
      }
      k <- k + 1
    }
  }
  slam <- sqrt(lambda)
  loglam <- log(lambda)
  b <- 0.931 + 2.53 * slam
  a <- -0.059 + 0.02483 * b
  invalpha <- 1.1239 + 1.1328 / (b - 3.4)
  vr <- 0.9277 - 3.6224 / (b - 2)
  repeat {
    U <- src$u() - 0.5
    V <- src$u()
    us <- 0.5 - abs(U)
    k <- floor(((2 * a) / us + b) * U + lambda + 0.43)
    if (us >= 0.07 && V <= vr) {
      ref_hit("ptrs quick accept")
      return(k)
    }
    if (k < 0 || (us < 0.013 && V > us)) {
      ref_hit("ptrs quick reject")
      next
    }
    if ((log(V) + log(invalpha)) - log(a / (us * us) + b) <= (-lambda + k * loglam) - ref_discrete_lg(k + 1)) {
      ref_hit("ptrs accept")
      return(k)
    }
    ref_hit("ptrs reject")
  }
}

# ---- Generators whose next outputs are chosen ------------------------------

# A PCG64 generator whose next word is `word` (16 hex digits): from state 0,
# one step gives the increment itself, so the increment is chosen to be the
# state whose output is that word (rotation 0: high half 0 or 1, whichever
# makes the increment odd).
pcg64_next_word <- function(word) {
  g <- pcg64()
  s <- pcg64_get_state(g)
  last <- strtoi(substr(word, 16L, 16L), 16L)
  high <- if (last %% 2 == 0) "0000000000000001" else strrep("0", 16L)
  low <- if (last %% 2 == 0) paste0(substr(word, 1L, 15L), sprintf("%x", last + 1L)) else word
  s$state <- strrep("0", 32L)
  s$increment <- paste0(high, low)
  pcg64_set_state(g, s)
}

# 32-bit words as 32 logical bits, least significant first.
u32_to_bits <- function(x) as.logical(floor(x / 2^(0:31)) %% 2)
bits_to_u32 <- function(b) sum(2^(0:31)[b])
shift_bits <- function(b, by) {
  # by > 0: towards the high end (<<); by < 0: towards the low end (>>).
  if (by > 0) c(logical(by), b[seq_len(32L - by)]) else c(b[(1L - by):32L], logical(-by))
}
untemper <- function(y) {
  b <- u32_to_bits(y)
  b <- xor(b, shift_bits(b, -18L))
  b <- xor(b, shift_bits(b, 15L) & u32_to_bits(0xEFC60000))
  x <- b
  for (i in 1:5) x <- xor(b, shift_bits(x, 7L) & u32_to_bits(0x9D2C5680))
  b <- x
  for (i in 1:3) x <- xor(b, shift_bits(x, -11L))
  bits_to_u32(x)
}

# An MT19937 generator whose next doubles are `us` (in [0, 1), rounded down
# to multiples of 2^-53), then whatever the rest of a default generator's words give.
mt_next_doubles <- function(us) {
  g <- mt19937()
  s <- mt_get_state(g)
  k <- floor(us * 2^53)
  outputs <- as.vector(rbind((k %/% 2^26) * 32, (k %% 2^26) * 64))
  s$words[seq_along(outputs)] <- vapply(outputs, untemper, 0)
  s$index <- 0L
  mt_set_state(g, s)
}

# A generator and an independent twin in the same state.
twin_of <- function(g) if (inherits(g, "vemo_mt19937")) mt_copy(g) else pcg64_copy(g)
state_of <- function(g) if (inherits(g, "vemo_mt19937")) mt_get_state(g) else pcg64_get_state(g)
