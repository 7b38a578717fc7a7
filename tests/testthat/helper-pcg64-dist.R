# Plain R references for the PCG64 distributions, fed one 64-bit output at a
# time. Each R operation on doubles is one rounded IEEE operation, as the
# algorithms require. R's `^` computes y = 2 as x * x rather than with the C
# library's pow, so c_pow() refuses that exponent: shapes whose inverse is 2
# are covered by the C++ reference in tests/core.

# The ziggurat tables as the installed header has them.
ziggurat_tables <- function() {
  text <- readLines(system.file("include", "vemo", "ziggurat_tables.h", package = "vemo"))
  body <- paste(text, collapse = "\n")
  table <- function(name) {
    block <- regmatches(body, regexpr(sprintf("%s\\[256\\] = \\{[^}]*\\}", name), body))
    items <- strsplit(sub(".*\\{", "", sub("\\}$", "", block)), "[,[:space:]]+")[[1L]]
    as.numeric(sub("ULL$", "", items[nzchar(items)]))
  }
  constant <- function(name) {
    line <- grep(sprintf("constexpr double %s = ", name), text, value = TRUE)
    as.numeric(sub(".*= ([^;]*);.*", "\\1", line))
  }
  list(ki = table("ki"), wi = table("wi"), fi = table("fi"),
       ke = table("ke"), we = table("we"), fe = table("fe"),
       nor_r = constant("nor_r"), nor_inv_r = constant("nor_inv_r"), exp_r = constant("exp_r"))
}
zt <- ziggurat_tables()

c_pow <- function(x, y) {
  stopifnot(y != 2)
  x^y
}

# Which rare branches the references went through, for the tests to show
# that each was reached.
ref_hits <- new.env()
hit <- function(branch) ref_hits[[branch]] <- (if (is.null(ref_hits[[branch]])) 0 else ref_hits[[branch]]) + 1
reset_hits <- function() rm(list = ls(ref_hits), envir = ref_hits)
hits <- function(branch) if (is.null(ref_hits[[branch]])) 0 else ref_hits[[branch]]

# The outputs of a copy of `g`, without its pending half-word, taken one at a
# time as c(high half, low half). Fetched ahead from the copy in batches; the
# reference sees them one by one and `used` counts them.
word_source <- function(g) {
  h <- pcg64_copy(g)
  s <- pcg64_get_state(h)
  s$has_spare32 <- FALSE
  s$spare32 <- 0
  pcg64_set_state(h, s)
  env <- new.env()
  env$used <- 0
  halves <- double()
  env$word <- function() {
    k <- env$used %% 1000
    if (k == 0) halves <<- pcg64_uint32(h, 2000)
    env$used <- env$used + 1
    c(halves[[2 * k + 2]], halves[[2 * k + 1]])
  }
  # U(): the top 53 bits of one output, times 2^-53.
  env$unit <- function() {
    w <- env$word()
    (w[[1L]] * 2^21 + w[[2L]] %/% 2^11) / 2^53
  }
  env
}

ref_normal <- function(src) {
  repeat {
    w <- src$word()
    idx <- w[[2L]] %% 256
    sign <- (w[[2L]] %/% 256) %% 2
    m <- (w[[1L]] %% 2^29) * 2^23 + w[[2L]] %/% 512  # bits 9-60
    x <- m * zt$wi[[idx + 1]]
    if (sign == 1) x <- -x
    if (m < zt$ki[[idx + 1]]) return(x)
    if (idx == 0) {
      hit("normal tail")
      repeat {
        u1 <- src$unit()
        u2 <- src$unit()
        xx <- (-zt$nor_inv_r) * log1p(-u1)
        yy <- -log1p(-u2)
        if (yy + yy > xx * xx) break
        hit("normal tail retried")
      }
      value <- zt$nor_r + xx
      return(if ((m %/% 256) %% 2 == 1) -value else value)
    }
    u <- src$unit()
    if ((zt$fi[[idx]] - zt$fi[[idx + 1]]) * u + zt$fi[[idx + 1]] < exp((-0.5 * x) * x)) {
      hit("normal wedge")
      return(x)
    }
    hit("normal wedge rejected")
  }
}

ref_exponential <- function(src) {
  repeat {
    w <- src$word()
    idx <- (w[[2L]] %/% 8) %% 256
    m <- w[[1L]] * 2^21 + w[[2L]] %/% 2^11
    x <- m * zt$we[[idx + 1]]
    if (m < zt$ke[[idx + 1]]) return(x)
    if (idx == 0) {
      hit("exponential tail")
      return(zt$exp_r - log1p(-src$unit()))
    }
    u <- src$unit()
    if ((zt$fe[[idx]] - zt$fe[[idx + 1]]) * u + zt$fe[[idx + 1]] < exp(-x)) {
      hit("exponential wedge")
      return(x)
    }
    hit("exponential wedge rejected")
  }
}

ref_gamma <- function(src, a) {
  if (a == 1) return(ref_exponential(src))
  if (a == 0) return(0)
  if (a < 1) {
    repeat {
      u <- src$unit()
      v <- ref_exponential(src)
      if (u <= 1 - a) {
        x <- c_pow(u, 1 / a)
        if (x <= v) return(x)
      } else {
        hit("gamma below 1, upper part")
        y <- -log((1 - u) / a)
        x <- c_pow((1 - a) + a * y, 1 / a)
        if (x <= v + y) return(x)
      }
      hit("gamma below 1 rejected")
    }
  }
  b <- a - 1 / 3
  c <- 1 / sqrt(9 * b)
  repeat {
    repeat {
      x <- ref_normal(src)
      v <- 1 + c * x
      if (v > 0) break
      hit("gamma nonpositive v")
    }
    v <- (v * v) * v
    u <- src$unit()
    if (u < 1 - (0.0331 * (x * x)) * (x * x)) return(b * v)
    if (log(u) < (0.5 * x) * x + b * ((1 - v) + log(v))) {
      hit("gamma log test")
      return(b * v)
    }
    hit("gamma rejected")
  }
}

ref_beta <- function(src, a, b) {
  if (a < 3e-103 && b < 3e-103) {
    hit("beta tiny")
    return(if ((a + b) * src$unit() < a) 1 else 0)
  }
  if (a <= 1 && b <= 1) {
    repeat {
      u <- src$unit()
      v <- src$unit()
      x <- c_pow(u, 1 / a)
      y <- c_pow(v, 1 / b)
      s <- x + y
      if (s <= 1 && u + v > 0) break
      hit("beta Johnk rejected")
    }
    if (s > 0) return(x / s)
    hit("beta in logs")
    lx <- log(u) / a
    ly <- log(v) / b
    mx <- max(lx, ly)
    lx <- lx - mx
    ly <- ly - mx
    return(exp(lx - log(exp(lx) + exp(ly))))
  }
  ga <- ref_gamma(src, a)
  gb <- ref_gamma(src, b)
  ga / (ga + gb)
}

ref_lg <- function(x) {
  cs <- c(8.333333333333333e-02, -2.777777777777778e-03, 7.936507936507937e-04,
          -5.952380952380952e-04, 8.417508417508418e-04, -1.917526917526918e-03,
          6.410256410256410e-03, -2.955065359477124e-02, 1.796443723688307e-01,
          -1.39243221690590e+00)
  if (x == 1 || x == 2) return(0)
  n <- if (x < 7) floor(7 - x) else 0
  x0 <- x + n
  x2 <- (1 / x0) * (1 / x0)
  s <- cs[[10]]
  for (j in 9:1) {
    s <- s * x2
    s <- s + cs[[j]]
  }
  lg <- ((s / x0 + 0.5 * 1.8378770664093453) + (x0 - 0.5) * log(x0)) - x0
  for (i in seq_len(n)) {
    lg <- lg - log(x0 - 1)
    x0 <- x0 - 1
  }
  lg
}

ref_poisson <- function(src, lambda) {
  if (lambda == 0) return(0)
  if (lambda < 10) {
    limit <- exp(-lambda)
    k <- 0
    p <- 1
    repeat {
      p <- p * src$unit()
      if (p > limit) k <- k + 1 else return(k)
    }
  }
  slam <- sqrt(lambda)
  loglam <- log(lambda)
  b <- 0.931 + 2.53 * slam
  a <- -0.059 + 0.02483 * b
  invalpha <- 1.1239 + 1.1328 / (b - 3.4)
  vr <- 0.9277 - 3.6224 / (b - 2)
  repeat {
    u <- src$unit() - 0.5
    v <- src$unit()
    us <- 0.5 - abs(u)
    k <- floor(((2 * a) / us + b) * u + lambda + 0.43)
    if (us >= 0.07 && v <= vr) return(k)
    if (k < 0 || (us < 0.013 && v > us)) {
      hit("poisson PTRS squeezed out")
      next
    }
    if ((log(v) + log(invalpha)) - log(a / (us * us) + b) <= (-lambda + k * loglam) - ref_lg(k + 1)) {
      hit("poisson PTRS accepted by the test")
      return(k)
    }
    hit("poisson PTRS rejected by the test")
  }
}

# n values of ref(src, p1[i], p2[i], ...), the parameters recycled.
ref_each <- function(src, n, ref, ...) {
  params <- list(...)
  vapply(seq_len(n), function(i) {
    args <- lapply(params, function(p) p[[(i - 1) %% length(p) + 1]])
    do.call(ref, c(list(src), args))
  }, double(1))
}

# Runs draw(g) on a generator holding a pending half-word, and want(src) on
# its outputs taken one at a time: the values must agree bit for bit, and the
# generator must stand right after the last output the reference took, the
# half-word still pending.
expect_stream <- function(draw, want, label, seed = 1) {
  g <- pcg64(seed)
  pcg64_uint32(g)
  before <- pcg64_get_state(g)
  src <- word_source(g)
  twin <- pcg64_copy(g)
  got <- draw(g)
  expected <- want(src)
  if (is.integer(got)) expected <- as.integer(expected)
  expect_identical(hex_bits(as.double(got)), hex_bits(as.double(expected)), label = label)
  expect_identical(typeof(got), typeof(expected), label = label)
  pcg64_advance(twin, src$used)
  after <- pcg64_get_state(g)
  expect_identical(after$state, pcg64_get_state(twin)$state, label = paste(label, "(position)"))
  expect_identical(after[c("has_spare32", "spare32")], before[c("has_spare32", "spare32")],
                   label = paste(label, "(pending half-word)"))
}
