# Straightforward versions of the sampling and range rules, written from
# their descriptions and fed with single draws of the package's own, already
# checked routines: MT19937 words from mt_uint32(), PCG64 words recovered
# from 32-bit range draws. `next32` is a function returning the next word.

mt_word_source <- function(g) function() mt_uint32(g)

# PCG64 32-bit draws of a new handle, from ffi_pcg64_integers over the width
# 2^32 - 2: there a word w >= 1 gives the offset w - 1 up to 2^31 - 1 and
# w - 2 above 2^31 (0 and 2^31 are redrawn, too rare to meet here).
pcg64_words_of_new_handle <- function(n) {
  offset <- ffi("ffi_pcg64_integers", ffi("ffi_pcg64_new"), -2147483647L, 2147483647L, n) + 2147483647
  offset + ifelse(offset <= 2^31 - 2, 1, 2)
}

list_source <- function(words) {
  env <- new.env()
  env$used <- 0
  env$next32 <- function() {
    env$used <- env$used + 1
    words[[env$used]]
  }
  env
}

bit_length <- function(m) {
  k <- 0
  while (m >= 1) {
    m <- floor(m / 2)
    k <- k + 1
  }
  k
}

ref_double <- function(next32) {
  a <- next32() %/% 32
  b <- next32() %/% 64
  (a * 67108864 + b) / 9007199254740992
}

# Bit-length rejection below m; a bound of 1 draws like any other.
ref_below <- function(next32, m) {
  k <- bit_length(m)
  repeat {
    if (k <= 32) {
      candidate <- next32() %/% 2^(32 - k)
    } else {
      lo <- next32()
      candidate <- (next32() %/% 2^(64 - k)) * 2^32 + lo
    }
    if (candidate < m) return(candidate)
  }
}

ref_sample_without <- function(next32, n, k) {
  setsize <- 21
  if (k > 5) {
    power <- 1
    while (power < 3 * k) power <- power * 4
    setsize <- setsize + power
  }
  result <- numeric(k)
  if (n <= setsize) {
    pool <- seq_len(n) - 1
    for (i in seq_len(k) - 1) {
      j <- ref_below(next32, n - i)
      result[i + 1] <- pool[j + 1]
      pool[j + 1] <- pool[n - i]
    }
  } else {
    for (i in seq_len(k)) {
      repeat {
        j <- ref_below(next32, n)
        if (!j %in% result[seq_len(i - 1)]) break
      }
      result[i] <- j
    }
  }
  result + 1
}

ref_sample_replace <- function(next32, n, size) {
  vapply(seq_len(size), function(i) floor(ref_double(next32) * n) + 1, double(1))
}

ref_sample_weighted <- function(next32, prob, size) {
  cum <- Reduce(`+`, prob, accumulate = TRUE)  # one double addition after another
  n <- length(prob)
  vapply(seq_len(size), function(i) {
    x <- ref_double(next32) * cum[[n]]
    sum(cum[seq_len(n - 1)] <= x) + 1
  }, double(1))
}

# Masked rejection over [low, high): 32-bit words while the largest offset
# fits them, else 64-bit words with the first word as the high half. Offsets
# reach 2^54 - 1, beyond exact doubles, so a 64-bit candidate is kept as its
# two halves; the mask has the b bits that cover width - 1.
ref_masked <- function(next32, low, high) {
  width <- high - low
  if (width == 1) return(low)
  b <- 0
  while (2^b < width) b <- b + 1
  if (width <= 2^32) {
    repeat {
      v <- next32() %% 2^b
      if (v < width) return(low + v)
    }
  }
  repeat {
    hi <- next32() %% 2^(b - 32)
    lo <- next32()
    if (hi < width %/% 2^32 || (hi == width %/% 2^32 && lo < width %% 2^32)) {
      return(low + hi * 2^32 + lo)  # exact: the first sum is a multiple of 2^32
    }
  }
}

# PCG64 interval draw in [0, m], m < 2^32.
ref_interval <- function(next32, m) {
  b <- bit_length(m)
  repeat {
    v <- next32() %% 2^b
    if (v <= m) return(v)
  }
}

ref_pcg64_permutation <- function(next32, n) {
  p <- seq_len(n)
  for (i in rev(seq_len(n - 1))) {
    j <- ref_interval(next32, i)
    p[c(i + 1, j + 1)] <- p[c(j + 1, i + 1)]
  }
  p
}

# Numbers as little-endian 16-bit limbs, for 64 x 64-bit products.
limbs <- function(x, count) {
  out <- numeric(count)
  for (i in seq_len(count)) {
    out[i] <- x %% 65536
    x <- (x - out[i]) / 65536
  }
  out
}

limbs_mul <- function(a, b) {
  out <- numeric(length(a) + length(b))
  for (i in seq_along(a)) for (j in seq_along(b)) out[i + j - 1] <- out[i + j - 1] + a[i] * b[j]
  for (i in seq_len(length(out) - 1)) {
    carry <- out[i] %/% 65536
    out[i] <- out[i] %% 65536
    out[i + 1] <- out[i + 1] + carry
  }
  out
}

limbs_value <- function(x) sum(x * 65536^(seq_along(x) - 1))

# low + Lemire's method on 64-bit outputs x = hi * 2^32 + lo, for widths
# 2^32 < width <= 2^54. Offsets reach past exact doubles, so they are added
# to low limb by limb, largest first: every partial sum is then exact.
ref_lemire64 <- function(next32, width, low = 0) {
  threshold <- 1  # (2^64 - width) mod width = 2^64 mod width, by doubling
  for (i in 1:64) threshold <- if (2 * threshold >= width) 2 * threshold - width else 2 * threshold
  w <- limbs(width, 4)
  repeat {
    lo <- next32()
    hi <- next32()
    m <- limbs_mul(c(limbs(lo, 2), limbs(hi, 2)), w)
    leftover <- if (m[4] >= 64) Inf else limbs_value(m[1:4])  # only values below 2^54 matter
    if (!(leftover < threshold)) return(low + m[8] * 2^48 + m[7] * 2^32 + m[6] * 2^16 + m[5])
  }
}

# Lemire's method on 32-bit draws, width 1 to 2^32 - 1.
ref_lemire32 <- function(next32, width) {
  threshold <- 1
  for (i in 1:32) threshold <- if (2 * threshold >= width) 2 * threshold - width else 2 * threshold
  w <- limbs(width, 2)
  repeat {
    m <- limbs_mul(limbs(next32(), 2), w)
    if (!(limbs_value(m[1:2]) < threshold)) return(limbs_value(m[3:4]))
  }
}
