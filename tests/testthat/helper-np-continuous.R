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
