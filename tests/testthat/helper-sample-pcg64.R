# Plain-R references for the PCG64 sampling draws, written from their rules
# and fed one output at a time: whole 64-bit words as c(high, low), 32-bit
# half-words H() (a pending one first, else a new word's low half, its high
# half left pending) and U() doubles. Numbers beyond 2^53 go through the
# 16-bit limbs of helper-sample.R. Indices are 0-based, as in the rules.

# The outputs of g (taken from a copy, in batches), with g's pending
# half-word modelled here: the reference sees them one by one. At the end,
# expect_source_end() checks that g stands where the reference stopped.
sample_source <- function(g) {
  s <- pcg64_get_state(g)
  src <- word_source(g)  # helper-pcg64-dist.R: word(), unit() and used
  src$start <- pcg64_copy(g)
  src$pending <- s$has_spare32
  src$spare <- s$spare32
  src$u <- src$unit
  src$h <- function() {
    if (src$pending) {
      src$pending <- FALSE
      return(src$spare)
    }
    w <- src$word()
    src$pending <- TRUE
    src$spare <- w[[1L]]
    w[[2L]]
  }
  src
}

# g after a call must be the start advanced by the words the reference took,
# with the pending half-word the reference left.
expect_source_end <- function(g, src, label = "") {
  want <- pcg64_copy(src$start)
  pcg64_advance(want, src$used)
  s <- pcg64_get_state(g)
  w <- pcg64_get_state(want)
  expect_identical(s$state, w$state, label = paste(label, "(position)"))
  # The half-word kept when none is pending is not part of the stream (the
  # bulk 32-bit fill does not keep it).
  expect_identical(s$has_spare32, src$pending, label = paste(label, "(half-word pending)"))
  if (src$pending) expect_identical(s$spare32, src$spare, label = paste(label, "(pending half-word)"))
}

# Draws want(src) by the reference and got(g) on g itself, each from a copy
# of `start`; compares values bit for bit (type included) and the end state.
expect_sampled <- function(start, got, want, label = "") {
  g <- pcg64_copy(start)
  src <- sample_source(g)
  value <- got(g)
  expected <- want(src)
  expect_identical(value, expected, label = label)
  expect_source_end(g, src, label)
  invisible(value)
}

# A generator whose next output is the word `hex` (16 hex digits), after a
# pending half-word `spare` when one is given.
pcg64_word_then <- function(hex, spare = NULL) {
  g <- pcg64_next_word(hex)  # helper-discrete.R
  if (!is.null(spare)) {
    s <- pcg64_get_state(g)
    s$has_spare32 <- TRUE
    s$spare32 <- spare
    pcg64_set_state(g, s)
  }
  g
}

# ---- Bounded draws ----------------------------------------------------------

# L(r): uniform on 0..r by Lemire's method; r < 2^53.
ref_pcg_bounded_lemire <- function(src, r) {
  if (r == 0) return(0)
  if (r < 2^32 - 1) return(ref_lemire32(src$h, r + 1))
  if (r == 2^32 - 1) return(src$h())
  ref_pcg_lemire64(src, r)
}

# low + L(r) for 2^32 <= r < 2^54 on whole words, with r + 1 and the
# threshold (2^64 - (r + 1)) mod (r + 1) kept exact as 16-bit limbs (r + 1
# may be beyond exact doubles). The sum is exact when it lies within 2^53
# and low is even or small (its partial sums are then exact too).
ref_pcg_lemire64 <- function(src, r, low = 0) {
  width <- limbs(r, 4)
  width[[1]] <- width[[1]] + 1
  width <- limbs_carry(width)
  threshold <- c(1, 0, 0, 0)
  for (i in 1:64) {
    threshold <- limbs_carry(2 * threshold)
    if (limbs_at_least(threshold, width)) threshold <- limbs_carry(threshold - width)
  }
  repeat {
    w <- src$word()
    m <- limbs_mul(c(limbs(w[[2L]], 2), limbs(w[[1L]], 2)), width)
    if (limbs_at_least(m[1:4], threshold)) return(low + m[[8]] * 2^48 + m[[7]] * 2^32 + m[[6]] * 2^16 + m[[5]])
  }
}

# Limbs brought back into 0..65535 by carries and borrows.
limbs_carry <- function(x) {
  for (i in seq_len(length(x) - 1L)) {
    carry <- x[[i]] %/% 65536
    x[[i]] <- x[[i]] - carry * 65536
    x[[i + 1L]] <- x[[i + 1L]] + carry
  }
  x
}

limbs_at_least <- function(a, b) {
  for (i in rev(seq_along(a))) if (a[[i]] != b[[i]]) return(a[[i]] > b[[i]])
  TRUE
}

# low + L(high - low), exact beyond 2^53 too; a width of 1 takes one
# half-word, as pcg64_integers() has always drawn it.
ref_pcg_integer_closed <- function(src, low, high) {
  r <- high - low
  if (r == 0) {
    src$h()
    return(low)
  }
  if (r < 2^32) return(low + ref_pcg_bounded_lemire(src, r))
  ref_pcg_lemire64(src, r, low)
}

# J(r), masked rejection, for r below 2^32 (every use the R API reaches).
ref_pcg_bounded_masked <- function(src, r) {
  if (r == 0) return(0)
  ref_interval(src$h, r)  # helper-sample.R
}

# Fisher-Yates from the top down to `stop`: a[i] swaps with a[draw(i)].
ref_pcg_fisher_yates <- function(src, a, stop, draw) {
  k <- length(a)
  i <- k - 1
  while (i >= stop) {
    j <- draw(src, i)
    a[c(i + 1, j + 1)] <- a[c(j + 1, i + 1)]
    i <- i - 1
  }
  a
}

# ---- Samples ------------------------------------------------------------------

ref_pcg_replace <- function(src, n, k) vapply(seq_len(k), function(t) ref_pcg_bounded_lemire(src, n - 1), 0)

# q = c / T from the weights, the sums added one after another (R's cumsum
# adds in extended precision, so it is not used).
ref_pcg_quotients <- function(p) {
  c <- Reduce(`+`, p, accumulate = TRUE)
  c / c[[length(c)]]
}

ref_pcg_weighted <- function(src, p, k) {
  q <- ref_pcg_quotients(p)
  vapply(seq_len(k), function(t) sum(q <= src$u()), 0)
}

ref_pcg_floyd <- function(src, n, k, shuffle) {
  out <- numeric(k)
  for (t in seq_len(k)) {
    j <- n - k + t - 1
    v <- ref_pcg_bounded_lemire(src, j)
    if (v %in% out[seq_len(t - 1)]) {
      ref_hit("floyd repeat")
      v <- j
    }
    out[[t]] <- v
  }
  if (shuffle) out <- ref_pcg_fisher_yates(src, out, 1, ref_pcg_bounded_lemire)
  out
}

ref_pcg_tail_shuffle <- function(src, n, k) {
  a <- ref_pcg_fisher_yates(src, seq_len(n) - 1, max(n - k, 1), ref_pcg_bounded_lemire)
  a[(n - k + 1):n]
}

ref_pcg_without <- function(src, n, k, shuffle) {
  cutoff <- if (shuffle) 50 else 20
  if (n > 10000 && k > n %/% cutoff) {
    ref_hit("tail shuffle")
    return(ref_pcg_tail_shuffle(src, n, k))
  }
  ref_hit(if (shuffle) "floyd shuffled" else "floyd")
  ref_pcg_floyd(src, n, k, shuffle)
}

ref_pcg_weighted_without <- function(src, p, k) {
  w <- p
  found <- numeric()
  while (length(found) < k) {
    if (length(found) > 0) ref_hit("weighted second round")
    u <- vapply(seq_len(k - length(found)), function(t) src$u(), 0)
    w[found + 1] <- 0
    q <- ref_pcg_quotients(w)
    round <- numeric()
    for (x in u) {
      index <- sum(q <= x)
      if (!index %in% round) round <- c(round, index)
    }
    found <- c(found, round)
  }
  found
}

# The sample as the R function returns it, for sample_int(n, k, ...).
ref_pcg_sample_int <- function(src, n, k, replace = FALSE, prob = NULL, shuffle = TRUE) {
  index <- if (!is.null(prob)) {
    if (replace) ref_pcg_weighted(src, prob, k) else ref_pcg_weighted_without(src, prob, k)
  } else if (replace) {
    ref_pcg_replace(src, n, k)
  } else {
    ref_pcg_without(src, n, k, shuffle)
  }
  if (n <= 2147483647) as.integer(index + 1) else index + 1
}

# ---- Shuffles along a margin, bytes, Zipf, multivariate hypergeometric -------

ref_pcg_permuted <- function(src, x, margin) {
  pass <- function(v) ref_pcg_fisher_yates(src, v, 1, ref_pcg_bounded_masked)
  if (is.null(margin)) {
    x[] <- pass(as.vector(x))
  } else if (margin == 1) {
    for (i in seq_len(nrow(x))) x[i, ] <- pass(x[i, ])
  } else {
    for (j in seq_len(ncol(x))) x[, j] <- pass(x[, j])
  }
  x
}

ref_pcg_bytes <- function(src, n) {
  h <- vapply(seq_len(max(1, ceiling(n / 4))), function(i) src$h(), 0)
  bytes <- as.vector(rbind(h %% 256, h %/% 256 %% 256, h %/% 65536 %% 256, h %/% 16777216))
  as.raw(bytes[seq_len(n)])
}

ref_pcg_zipf <- function(src, a) {
  am1 <- a - 1
  b <- 2^am1
  if (b == Inf) {
    ref_hit("zipf b infinite")
    src$u()
    src$u()
    return(1)
  }
  repeat {
    u <- 1 - src$u()
    v <- src$u()
    x <- floor(c_pow(u, -1 / am1))
    if (x > 2^63) {
      ref_hit("zipf beyond 2^63")
      next
    }
    tx <- c_pow(1 + 1 / x, am1)
    if (v * x * (tx - 1) / (b - 1) <= tx / b) {
      if (x == 2^63) ref_hit("zipf 2^63")
      return(x)
    }
    ref_hit("zipf reject")
  }
}

ref_pcg_mvhyper_marginals <- function(src, colors, size) {
  total <- sum(colors)
  d <- length(colors)
  x <- numeric(d)
  if (total == 0 || size == 0) return(x)
  half <- size > total %/% 2
  left <- if (half) total - size else size
  rest <- total
  j <- 1
  while (j <= d - 1 && left > 0) {
    rest <- rest - colors[[j]]
    x[[j]] <- ref_hypergeometric(src, colors[[j]], rest, left)  # helper-discrete.R
    left <- left - x[[j]]
    j <- j + 1
  }
  if (left > 0) x[[d]] <- left
  if (half) x <- colors - x
  x
}

# The count method keeps its urn from row to row: a closure over it.
ref_pcg_mvhyper_count <- function(colors) {
  urn <- rep(seq_along(colors), colors)
  function(src, size) {
    total <- length(urn)
    x <- numeric(length(colors))
    if (total == 0 || size == 0) return(x)
    half <- size > total %/% 2
    ns <- if (half) total - size else size
    for (t in seq_len(ns) - 1) {
      v <- t + ref_pcg_bounded_masked(src, total - t - 1)
      urn[c(t + 1, v + 1)] <<- urn[c(v + 1, t + 1)]
    }
    x <- tabulate(urn[seq_len(ns)], length(colors))
    if (half) x <- colors - x
    x
  }
}
