# Plain-R references for the MT19937 variates, worked from their rules: each
# takes `u`, a function returning the next uniform (one mt_random() draw of a
# reference generator), or `word` (one mt_uint32() output), and follows the
# rule step by step in double arithmetic, where R rounds every operation on
# its own. Two things R cannot do as the C library does are passed in:
#
# * pow(): R computes x^2 as x * x, which differs from the C library's pow in
#   the last bit for about one input in a thousand, so the references take
#   `pow`, and the tests give them fixture_pow(), a table of the C library's
#   results (tools/pow-fixtures.c) for exactly the inputs the tests reach.
# * decimal constants with more digits than a double holds: R's parser does
#   not promise the nearest double, so they are written in hexadecimal, as a
#   C compiler rounds them.

# A uniform source drawing from `g` one value at a time.
uniforms_of <- function(g) function() mt_random(g)
words_of <- function(g) function() mt_uint32(g)

# n draws of a reference, one after another.
draws <- function(n, draw) vapply(seq_len(n), function(i) draw(), numeric(1))

# -- pow from the C library ---------------------------------------------------

pow_fixture_file <- function() test_path("fixtures", "pow.txt")

pow_table <- local({
  table <- NULL
  function() {
    if (is.null(table)) {
      lines <- strsplit(readLines(pow_fixture_file()), " ", fixed = TRUE)
      table <<- matrix(as.numeric(unlist(lines)), ncol = 3L, byrow = TRUE)
    }
    table
  }
})

# The C library's pow(x, y) for an input pair in the fixture table; a pair the
# table lacks is an error naming it, to be added with tools/pow-fixtures.c.
fixture_pow <- function(x, y) {
  table <- pow_table()
  row <- which(table[, 1L] == x & table[, 2L] == y)
  if (length(row) != 1L) stop(sprintf("no fixture for pow(%s, %s)", sprintf("%a", x), sprintf("%a", y)))
  table[row, 3L]
}

# -- continuous ------------------------------------------------------------------

ref_mt_normal <- function(u, mean, sd) {
  K <- 4 * exp(-0.5) / sqrt(2.0)
  repeat {
    u1 <- u()
    u2 <- 1.0 - u()
    z <- K * (u1 - 0.5) / u2
    zz <- z * z / 4.0
    if (zz <= -log(u2)) break
  }
  mean + z * sd
}

ref_lognormal <- function(u, meanlog, sdlog) exp(ref_mt_normal(u, meanlog, sdlog))

ref_mt_gamma <- function(u, alpha, beta, pow) {
  if (alpha > 1) {
    LOG4 <- log(4.0)
    SG <- 1.0 + log(4.5)
    ainv <- sqrt(2.0 * alpha - 1.0)
    bbb <- alpha - LOG4
    ccc <- alpha + ainv
    repeat {
      u1 <- u()
      if (!(1e-7 < u1 && u1 < 0.9999999)) next
      u2 <- 1.0 - u()
      v <- log(u1 / (1.0 - u1)) / ainv
      x <- alpha * exp(v)
      z <- u1 * u1 * u2
      r <- bbb + ccc * v - x
      if (r + SG - 4.5 * z >= 0.0 || r >= log(z)) return(x * beta)
    }
  }
  if (alpha == 1) return(-log(1.0 - u()) * beta)
  ref_mt_gs(u, alpha, pow)$x * beta
}

# Ahrens and Dieter's GS for a shape below 1: the value x, and p, of which x
# is pow(p, 1 / alpha) where p <= 1.
ref_mt_gs <- function(u, alpha, pow) {
  e <- 2.718281828459045
  repeat {
    uu <- u()
    b <- (e + alpha) / e
    p <- b * uu
    x <- if (p <= 1.0) pow(p, 1.0 / alpha) else -log((b - p) / alpha)
    u1 <- u()
    accept <- if (p > 1.0) u1 <= pow(x, alpha - 1.0) else u1 <= exp(-x)
    if (accept) return(list(x = x, p = p))
  }
}

# y / (y + G(b)); where y = pow(p, 1 / a) underflows to 0, the same ratio from
# the logarithms, log(p) / a and the second gamma's (log(p) / b from GS's
# power, else the log of its value).
ref_mt_beta <- function(u, a, b, pow) {
  first <- if (a < 1) ref_mt_gs(u, a, pow) else list(x = ref_mt_gamma(u, a, 1.0, pow), p = 2)
  y <- first$x
  if (y != 0) return(y / (y + ref_mt_gamma(u, b, 1.0, pow)))
  if (!(first$p > 0 && first$p <= 1)) return(0.0)
  la <- log(first$p) / a
  lb <- if (b < 1) {
    second <- ref_mt_gs(u, b, pow)
    if (second$p <= 1) log(second$p) / b else log(second$x)
  } else {
    log(ref_mt_gamma(u, b, 1.0, pow))
  }
  m <- max(la, lb)
  la <- la - m
  lb <- lb - m
  exp(la - log(exp(la) + exp(lb)))
}

# The floored modulo by 2 pi. fmod() is exact, and for |t| < 4 pi it is t or
# t minus 2 pi with t's sign, a subtraction that is exact too (Sterbenz): the
# cases keep |t| below 4 pi.
ref_fmod_two_pi <- function(t) {
  two_pi <- 6.283185307179586
  stopifnot(abs(t) < 2 * two_pi)
  if (abs(t) >= two_pi) t - sign(t) * two_pi else t
}

ref_vonmises <- function(u, mu, kappa) {
  two_pi <- 6.283185307179586
  if (kappa <= 1e-6) return(two_pi * u())
  s <- 0.5 / kappa
  r <- s + sqrt(1.0 + s * s)
  repeat {
    u1 <- u()
    z <- cos(3.141592653589793 * u1)
    d <- z / (r + z)
    u2 <- u()
    if (u2 < 1.0 - d * d || u2 <= (1.0 - d) * exp(d)) break
  }
  q <- 1.0 / r
  f <- (q + z) / (1.0 + q * z)
  u3 <- u()
  t <- if (u3 > 0.5) mu + acos(f) else mu - acos(f)
  m <- ref_fmod_two_pi(t)
  if (m != 0 && m < 0) m <- m + two_pi
  if (m == 0) m <- 0
  m
}

ref_triangular <- function(u, low, high, mode = NULL) {
  uu <- u()
  if (is.null(mode)) {
    c <- 0.5
  } else {
    if (high == low) return(low)
    c <- (mode - low) / (high - low)
  }
  if (uu > c) {
    uu <- 1.0 - uu
    c <- 1.0 - c
    swap <- low
    low <- high
    high <- swap
  }
  low + (high - low) * sqrt(uu * c)
}

ref_pareto <- function(u, shape, pow) pow(1.0 - u(), -1.0 / shape)

ref_weibull <- function(u, shape, scale, pow) scale * pow(-log(1.0 - u()), 1.0 / shape)

# -- binomial --------------------------------------------------------------------

# Lanczos' coefficients: the doubles nearest the decimal literals.
lanczos_a <- c(0x1.5ea5143c1a49ep+34, 0x1.3fc7075f54c57p+35, 0x1.0a132818ab61ap+35,
               0x1.0b0b522e8261ap+34, 0x1.67fc1b3a5a1e8p+32, 0x1.57418f5d3f33fp+30,
               0x1.dab0c7bb95f2ap+27, 0x1.df876f95dcc98p+24, 0x1.5f1e95080f44cp+21,
               0x1.6b6421f8787ebp+17, 0x1.f87ac0858d804p+12, 0x1.a5a607bbc3b52p+7,
               0x1.40d931ff62705p+1)
lanczos_b <- c(0, 39916800, 120543840, 150917976, 105258076, 45995730, 13339535, 2637558,
               357423, 32670, 1925, 66, 1)
lanczos_g <- 0x1.81945b98p+2  # 6.024680040776729583740234375

ref_mt_lg <- function(x) {
  if (x <= 2) return(0)
  num <- 0
  den <- 0
  if (x < 5) {
    for (i in 13:1) {
      num <- num * x + lanczos_a[[i]]
      den <- den * x + lanczos_b[[i]]
    }
  } else {
    for (i in 1:13) {
      num <- num / x + lanczos_a[[i]]
      den <- den / x + lanczos_b[[i]]
    }
  }
  (log(num / den) - lanczos_g) + (x - 0.5) * (log(x + lanczos_g - 0.5) - 1)
}

# Which path each draw took, for the tests to see that every one was reached.
binomial_paths <- new.env()
note_path <- function(path) binomial_paths[[path]] <- TRUE

ref_mt_binomial <- function(u, n, p) {
  if (p == 0 || p == 1) {
    note_path(if (p == 0) "prob 0" else "prob 1")
    return(if (p == 0) 0 else n)
  }
  if (n == 1) {
    note_path("bernoulli")
    return(if (u() < p) 1 else 0)
  }
  if (p > 0.5) {
    note_path("flip")
    return(n - ref_mt_binomial(u, n, 1.0 - p))
  }
  if (n * p < 10.0) {
    x <- 0
    y <- 0
    c <- log2(1.0 - p)
    if (c == 0) {
      note_path("geometric, no draw")
      return(x)
    }
    note_path("geometric")
    repeat {
      y <- y + floor(log2(u()) / c) + 1
      if (y > n) return(x)
      x <- x + 1
    }
  }
  note_path("btrs")
  spq <- sqrt(n * p * (1.0 - p))
  b <- 1.15 + 2.53 * spq
  a <- -0.0873 + 0.0248 * b + 0.01 * p
  c <- n * p + 0.5
  vr <- 0.92 - 4.2 / b
  squeeze <- NULL
  repeat {
    uu <- u() - 0.5
    us <- 0.5 - abs(uu)
    k <- floor((2.0 * a / us + b) * uu + c)
    if (us == 0 || k < 0 || k > n) next
    v <- u()
    if (us >= 0.07 && v <= vr) {
      note_path("btrs, quick")
      return(k)
    }
    if (is.null(squeeze)) {
      alpha <- (2.83 + 5.1 / b) * spq
      lpq <- log(p / (1.0 - p))
      m <- floor((n + 1) * p)
      h <- ref_mt_lg(m + 1) + ref_mt_lg(n - m + 1)
      squeeze <- TRUE
    }
    v <- v * (alpha / (a / (us * us) + b))
    if (log(v) <= h - ref_mt_lg(k + 1) - ref_mt_lg(n - k + 1) + (k - m) * lpq) {
      note_path("btrs, squeeze accepts")
      return(k)
    }
    note_path("btrs, squeeze rejects")
  }
}

# -- integers and bytes ------------------------------------------------------------

# A draw below m >= 1 by bit-length rejection, as its two parts: a candidate
# is hi * 2^32 + lo, where lo is a whole output when m needs more than 32 bits
# (hi the top bits of the next) and hi is 0 otherwise. Compared by parts, so
# nothing is rounded even above 2^53.
ref_below_parts <- function(word, m) {  # bit_length() is helper-sample.R's
  k <- bit_length(m)
  m_hi <- floor(m / 2^32)
  m_lo <- m - m_hi * 2^32
  repeat {
    if (k <= 32) {
      hi <- 0
      lo <- floor(word() / 2^(32 - k))
    } else {
      lo <- word()
      hi <- floor(word() / 2^(64 - k))
    }
    if (hi < m_hi || (hi == m_hi && lo < m_lo)) return(c(hi = hi, lo = lo))
  }
}

# start + step * k for k = hi * 2^32 + lo, summed as (start + step * hi * 2^32)
# + step * lo: exact for the cases below, whose steps are small wherever k
# takes two outputs (the first sum is then a multiple of 2^32 below 2^54).
ref_randrange <- function(word, start, stop = NULL, step = 1, count = NULL) {
  if (is.null(stop)) {
    k <- ref_below_parts(word, start)
    return(k[["hi"]] * 2^32 + k[["lo"]])
  }
  if (is.null(count)) {
    width <- stop - start
    count <- if (step == 1) width else if (step > 0) floor((width + step - 1) / step) else floor((width + step + 1) / step)
    stopifnot(abs(width) + abs(step) + 1 <= 2^53)  # so the count above is exact
  }
  k <- ref_below_parts(word, count)
  (start + step * k[["hi"]] * 2^32) + step * k[["lo"]]
}

ref_bytes <- function(word, n) {
  out <- raw()
  while (n - length(out) >= 4) {
    w <- word()
    out <- c(out, as.raw(floor(w / 256^(0:3)) %% 256))
  }
  rest <- n - length(out)
  if (rest > 0) {
    w <- floor(word() / 2^(32 - 8 * rest))
    out <- c(out, as.raw(floor(w / 256^(seq_len(rest) - 1)) %% 256))
  }
  out
}

# A generator whose next draws start at the first of `n` uniforms that passes
# `hit`, with a twin at the same point; NULL when none of them does.
generator_at <- function(seed, n, hit) {
  u <- mt_random(mt19937(seed), n)
  at <- which(hit(u))
  if (length(at) == 0L) return(NULL)
  skip <- at[[1L]] - 1L
  g <- mt19937(seed)
  if (skip > 0L) mt_random(g, skip)
  g
}
