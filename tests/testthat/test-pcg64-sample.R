# Known answers for PCG64 sampling, shuffles along a margin, bytes, Zipf and
# the multivariate hypergeometric, against the plain-R references of
# helper-sample-pcg64.R fed one word or half-word at a time. Every case also
# checks where the generator stands afterwards, its pending half-word
# included; most start with one pending.

pending <- function(seed) {
  g <- pcg64(seed)
  pcg64_uint32(g)
  g
}

test_that("samples with replacement draw L(n - 1) per index, half-words up to 2^32, words above", {
  ns <- c(1, 10, 2^31 - 1, 2^31, 2^32 - 1, 2^32, 2^32 + 5, 2^53)
  for (n in ns) {
    for (start in list(pcg64(3), pending(3))) {
      expect_sampled(start, function(g) pcg64_sample_int(g, n, 25, replace = TRUE),
                     function(src) ref_pcg_sample_int(src, n, 25, replace = TRUE), label = paste("n =", n))
    }
  }
})

test_that("weighted draws with replacement count the quotients at most u, zero weights never drawn", {
  cases <- list(
    list(p = c(0, 0.3, 0, 0.45, 0.25, 0), k = 200),
    list(p = rep(0.1, 10), k = 100),
    list(p = 1, k = 5),  # one word per index, even for one category
    list(p = c(0.5, -0, 0.5), k = 20)
  )
  for (case in cases) {
    expect_sampled(pending(4), function(g) pcg64_sample_int(g, length(case$p), case$k, TRUE, case$p),
                   function(src) ref_pcg_sample_int(src, length(case$p), case$k, TRUE, case$p))
  }
  # T = 0.99999998617300523: for this u, q[1] = c[1] / T is just above u
  # while c[1] <= u * T; the index follows the quotients.
  p <- c(0.69070304018857021, 0.30929694598443502)
  u <- 6221299994855709 / 2^53
  expect_true(p[[1]] / sum(p) > u && p[[1]] <= u * (p[[1]] + p[[2]]))
  g <- pcg64_word_then("b0d1ea41e048e800")
  expect_identical(pcg64_random(pcg64_copy(g)), u)
  expect_identical(pcg64_sample_int(g, 2, 1, TRUE, p), 1L)
  # A u equal to a quotient counts it: u = q[1] = 0.25 gives the second.
  expect_identical(pcg64_sample_int(pcg64_word_then("4000000000000000"), 2, 1, TRUE, c(0.25, 0.75)), 2L)
})

test_that("samples without replacement follow Floyd's method and the tail shuffle around the cutoff", {
  ref_reset()
  cases <- list(
    list(n = 1, k = 1, shuffle = TRUE),  # draws nothing
    list(n = 10, k = 10, shuffle = TRUE), list(n = 10, k = 10, shuffle = FALSE),
    list(n = 10, k = 7, shuffle = FALSE), list(n = 1000, k = 300, shuffle = TRUE),
    list(n = 2^31, k = 10, shuffle = TRUE), list(n = 2^40, k = 20, shuffle = TRUE),
    # The tail shuffle takes more than n / 50 (n / 20 unshuffled) of more than 10000.
    list(n = 10000, k = 201, shuffle = TRUE), list(n = 10001, k = 200, shuffle = TRUE),
    list(n = 10001, k = 201, shuffle = TRUE), list(n = 10001, k = 500, shuffle = FALSE),
    list(n = 10001, k = 501, shuffle = FALSE)
  )
  for (case in cases) {
    label <- sprintf("n = %s, k = %s, shuffle = %s", case$n, case$k, case$shuffle)
    expect_sampled(pending(5), function(g) pcg64_sample_int(g, case$n, case$k, shuffle = case$shuffle),
                   function(src) ref_pcg_sample_int(src, case$n, case$k, shuffle = case$shuffle), label)
  }
  expect_branches(c("floyd", "floyd shuffled", "floyd repeat", "tail shuffle"))
})

test_that("weighted samples without replacement take rounds until enough are found", {
  ref_reset()
  cases <- list(
    list(p = c(0.5, 0.2, 0, 0.1, 0.1, 0.1), k = 5),
    list(p = c(0, 0.9, 0.05, 0.05), k = 2),
    list(p = c(0.25, 0.25, 0.25, 0.25), k = 1)
  )
  for (case in cases) {
    expect_sampled(pending(6), function(g) pcg64_sample_int(g, length(case$p), case$k, prob = case$p),
                   function(src) ref_pcg_sample_int(src, length(case$p), case$k, prob = case$p))
  }
  expect_branches("weighted second round")
})

test_that("a sample of size 0 draws nothing, on every path", {
  calls <- list(
    function(g) pcg64_sample_int(g, 10, 0, replace = TRUE),
    function(g) pcg64_sample_int(g, 10, 0),
    function(g) pcg64_sample_int(g, 0, 0),
    function(g) pcg64_sample_int(g, 2, 0, TRUE, c(0.5, 0.5)),
    function(g) pcg64_sample_int(g, 2, 0, FALSE, c(0.5, 0.5))
  )
  for (draw in calls) {
    g <- pending(7)
    before <- pcg64_get_state(g)
    expect_length(draw(g), 0)
    expect_identical(pcg64_get_state(g), before)
  }
})

test_that("pcg64_sample() returns the sampled elements, a single number as a vector of one", {
  g <- pending(8)
  twin <- pcg64_copy(g)
  expect_identical(pcg64_sample(g, letters, 5), letters[pcg64_sample_int(twin, 26, 5)])
  expect_identical(pcg64_sample(g, list(1, "a", TRUE), replace = TRUE),
                   list(1, "a", TRUE)[pcg64_sample_int(twin, 3, 3, replace = TRUE)])
  expect_identical(pcg64_sample(g, 10), 10)
  expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
})

test_that("permuted shuffles each row, each column or the whole, keeping type and shape", {
  m <- matrix(1:12, 3, dimnames = list(letters[1:3], LETTERS[1:4]))
  xs <- list(m, matrix(month.abb[1:6], 2), matrix(as.list(1:6), 3), matrix(c(1.5, 2.5), 1),
             matrix(1:3, 3))
  for (x in xs) {
    for (margin in list(NULL, 1, 2)) {
      label <- sprintf("%s %s, margin %s", typeof(x), paste(dim(x), collapse = "x"), format(margin))
      expect_sampled(pending(9), function(g) pcg64_permuted(g, x, margin),
                     function(src) ref_pcg_permuted(src, x, margin), label)
    }
  }
  # As a vector, and as a matrix taken whole: pcg64_shuffle().
  g <- pending(9)
  twin <- pcg64_copy(g)
  expect_identical(pcg64_permuted(g, letters), pcg64_shuffle(twin, letters))
  expect_identical(pcg64_permuted(g, m), matrix(pcg64_shuffle(twin, as.vector(m)), 3, dimnames = dimnames(m)))
  expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
})

test_that("bytes come four to a half-word, least significant first", {
  for (n in 0:9) {
    for (start in list(pcg64(10), pending(10))) {
      expect_sampled(start, function(g) pcg64_bytes(g, n), function(src) ref_pcg_bytes(src, n),
                     label = paste("n =", n))
    }
  }
})

test_that("Zipf values follow the rejection rule, the two mended faults included", {
  ref_reset()
  for (a in c(1.5, 2, 2.5, 10, 60, 1025)) {
    expect_sampled(pending(11), function(g) as.double(pcg64_zipf(g, 60, a)),
                   function(src) vapply(seq_len(60), function(i) ref_pcg_zipf(src, a), 0), label = paste("a =", a))
  }
  # Recycled exponents; integers while the values fit.
  a <- c(1.5, 4, 2)
  expect_sampled(pending(12), function(g) pcg64_zipf(g, 20, a),
                 function(src) as.integer(vapply(0:19, function(i) ref_pcg_zipf(src, a[[i %% 3 + 1]]), 0)))
  # This word makes pow(U, -1 / (a - 1)) exactly 2^63, returned as a double.
  a <- 1.0158730158685827
  got <- expect_sampled(pcg64_word_then("7fffffff9592c000"), function(g) pcg64_zipf(g, 1, a),
                        function(src) ref_pcg_zipf(src, a))
  expect_identical(got, 2^63)
  # U() = 1 - 2^-53 makes X = 2^106, beyond 2^63: tried again.
  expect_sampled(pcg64_word_then("fffffffffffff800"), function(g) as.double(pcg64_zipf(g, 1, 1.5)),
                 function(src) ref_pcg_zipf(src, 1.5))
  expect_branches(c("zipf reject", "zipf beyond 2^63", "zipf 2^63", "zipf b infinite"))
  # A pending half-word is kept: the next 32-bit draw is the one pending before.
  g <- pcg64(13)
  pcg64_uint32(g)
  twin <- pcg64_copy(g)
  pcg64_zipf(g, 5, 2)
  expect_identical(pcg64_uint32(g), pcg64_uint32(twin))
})

test_that("multivariate hypergeometric counts follow the marginals and the count method", {
  ref_reset()
  cases <- list(
    list(colors = c(5, 3, 2), size = 4), list(colors = c(5, 3, 2), size = 8),  # half
    list(colors = c(5, 3, 2), size = 5), list(colors = c(5, 4, 2), size = 5),  # not half: N / 2, rounded down
    list(colors = c(5, 4, 2), size = 6),
    list(colors = c(0, 30, 30), size = 20),  # a zero colour on HRUA's path
    list(colors = c(500, 300, 200, 1), size = 400), list(colors = c(7, 0, 9), size = 16),
    list(colors = c(4, 4), size = 0), list(colors = c(0, 0), size = 0), list(colors = 6, size = 3)
  )
  for (case in cases) {
    label <- sprintf("colors %s, size %s", paste(case$colors, collapse = ","), case$size)
    expect_sampled(pending(14), function(g) pcg64_mvhypergeometric(g, 3, case$colors, case$size),
                   function(src) {
                     rows <- lapply(1:3, function(i) ref_pcg_mvhyper_marginals(src, case$colors, case$size))
                     matrix(as.integer(unlist(rows)), 3, byrow = TRUE)
                   }, paste("marginals:", label))
    expect_sampled(pending(14), function(g) pcg64_mvhypergeometric(g, 4, case$colors, case$size, "count"),
                   function(src) {
                     draw <- ref_pcg_mvhyper_count(case$colors)  # one urn for all four rows
                     rows <- lapply(1:4, function(i) draw(src, case$size))
                     matrix(as.integer(unlist(rows)), 4, byrow = TRUE)
                   }, paste("count:", label))
  }
  expect_branches(c("hrua quick accept", "selection redraw"))
  g <- pcg64(15)
  expect_identical(dimnames(pcg64_mvhypergeometric(g, 2, c(red = 2, blue = 3), 2)), list(NULL, c("red", "blue")))
  before <- pcg64_get_state(g)
  expect_identical(pcg64_mvhypergeometric(g, 2, numeric(), 0), matrix(integer(), 2, 0))
  expect_identical(pcg64_get_state(g), before)
})

test_that("refused arguments are named, and a refused call draws nothing", {
  g <- pending(16)
  before <- pcg64_get_state(g)
  cases <- list(
    list(quote(pcg64_sample_int(g, -1)), "`n` must be a single whole number from 0 to 9007199254740992"),
    list(quote(pcg64_sample_int(g, 1.5)), "`n` must be"),
    list(quote(pcg64_sample_int(g, 10, NA)), "`size` must be"),
    list(quote(pcg64_sample_int(g, 10, -1, TRUE)), "`size` must be"),
    list(quote(pcg64_sample_int(g, 0, 1, TRUE)), "`size` must be 0 when `n` is 0"),
    list(quote(pcg64_sample_int(g, 3, 4)), "`size` must be at most `n` \\(3\\) without replacement"),
    list(quote(pcg64_sample_int(g, 3, 2, NA)), "`replace` must be TRUE or FALSE"),
    list(quote(pcg64_sample_int(g, 3, 2, shuffle = "yes")), "`shuffle` must be TRUE or FALSE"),
    list(quote(pcg64_sample_int(g, 3, 2, TRUE, c(0.5, 0.5))), "`prob` must be a numeric vector of length 3"),
    list(quote(pcg64_sample_int(g, 2, 2, TRUE, c(0.5, NA))), "`prob` must hold finite numbers from 0; element 2 is NA"),
    list(quote(pcg64_sample_int(g, 2, 2, TRUE, c(Inf, 0.5))), "element 1 is Inf"),
    list(quote(pcg64_sample_int(g, 2, 2, TRUE, c(1.5, -0.5))), "element 2 is -0.5"),
    list(quote(pcg64_sample_int(g, 2, 2, TRUE, c(0.5, 0.25))), "`prob` must sum to 1 \\(within 2\\^-26\\), not 0.75"),
    list(quote(pcg64_sample_int(g, 2, 2, TRUE, c(0.5, 0.5 + 2^-25))), "`prob` must sum to 1"),
    list(quote(pcg64_sample_int(g, 3, 2, FALSE, c(1, 0, 0))), "at most the number of positive weights \\(1\\)"),
    list(quote(pcg64_sample_int(g, 2^31, 2, TRUE, 1)), "`n` must be at most 2147483647 with weights"),
    list(quote(pcg64_sample(g, mean)), "`x` must be a vector or list"),
    list(quote(pcg64_permuted(g, matrix(1:4, 2), 3)), "`margin` must be NULL, 1 or 2"),
    list(quote(pcg64_permuted(g, matrix(1:4, 2), "1")), "`margin` must be NULL, 1 or 2"),
    list(quote(pcg64_permuted(g, 1:4, 1)), "`margin` must be NULL for a vector or list"),
    list(quote(pcg64_permuted(g, array(1:8, c(2, 2, 2)))), "arrays of more dimensions are not supported"),
    list(quote(pcg64_permuted(g, mean)), "`x` must be a vector, list or matrix"),
    list(quote(pcg64_bytes(g, -1)), "`n` must be a single whole number from 0 to 2147483647"),
    list(quote(pcg64_bytes(g, 2^31)), "`n` must be"),
    list(quote(pcg64_zipf(g, 1, 1)), "`a` must be a finite number from 1 \\+ 1e-6, not 1"),
    list(quote(pcg64_zipf(g, 1, 1 + 9.99e-7)), "`a` must be a finite number from 1 \\+ 1e-6"),
    list(quote(pcg64_zipf(g, 2, c(2, NaN))), "`a` must hold finite numbers from 1 \\+ 1e-6; element 2 is NaN"),
    list(quote(pcg64_zipf(g, 1, Inf)), "`a` must be"),
    list(quote(pcg64_zipf(g, 1)), "`a` is missing"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, NA), 1)), "`colors` must hold whole numbers from 0; element 2 is NA"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, 1.5), 1)), "element 2 is 1.5"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, -1), 1)), "element 2 is -1"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, 3), 6)), "`size` must be a single whole number from 0 to 5"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, 3), NA)), "`size` must be"),
    list(quote(pcg64_mvhypergeometric(g, 1, numeric(), 1)), "`size` must be a single whole number from 0 to 0"),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2, 3), 1, "both")), "`method` must be \"marginals\" or \"count\""),
    list(quote(pcg64_mvhypergeometric(g, 1, c(5e8, 5e8), 1)), "at most 999999999 with method \"marginals\""),
    list(quote(pcg64_mvhypergeometric(g, 1, c(2e9, 2e9), 1, "count")), "at most 2147483647 with method \"count\"")
  )
  for (case in cases) {
    expect_error(eval(case[[1]]), case[[2]], class = "vemo_error_argument", label = deparse(case[[1]]))
  }
  expect_identical(pcg64_get_state(g), before)
  # Weights summing to 1 + 2^-26 exactly, and a -0 weight, are accepted.
  expect_length(pcg64_sample_int(g, 2, 1, TRUE, c(0.5, 0.5 + 2^-26)), 1)
  expect_length(pcg64_sample_int(g, 2, 1, FALSE, c(1, -0)), 1)
})

test_that("draws follow their laws", {
  g <- pcg64(17)
  # Floyd's sample, shuffled or not, is a uniform subset: each of 20 is in
  # a sample of 5 with probability 1/4.
  for (shuffle in c(TRUE, FALSE)) {
    hits <- tabulate(as.vector(replicate(4000, pcg64_sample_int(g, 20, 5, shuffle = shuffle))), 20)
    expect_lt(max(abs(hits - 1000)), 150)
  }
  # Shuffled, each position holds any index alike; unshuffled, the last
  # position favours the largest.
  first <- replicate(4000, pcg64_sample_int(g, 20, 5)[[5]])
  expect_lt(max(abs(tabulate(first, 20) - 200)), 70)
  weights <- c(0.1, 0, 0.2, 0.3, 0.4)
  drawn <- tabulate(pcg64_sample_int(g, 5, 1e5, TRUE, weights), 5)
  expect_lt(max(abs(drawn / 1e5 - weights)), 0.006)
  # Zipf values of exponent 2 are 1 with probability 6 / pi^2.
  expect_lt(abs(mean(pcg64_zipf(g, 1e5, 2) == 1) - 6 / pi^2), 0.006)
  # Each colour's mean is size * colors / N, by both methods.
  for (method in c("marginals", "count")) {
    x <- pcg64_mvhypergeometric(g, 2000, c(10, 20, 30), 24, method)
    expect_true(all(rowSums(x) == 24))
    expect_lt(max(abs(colMeans(x) - c(4, 8, 12))), 0.3)
  }
})

test_that("integers with the endpoint draw as the range one wider, without forming it", {
  # Each value is low + L(high - low).
  cases <- list(c(0, 9), c(-5, 5), c(0, 2^31 - 2), c(-2147483647, 2147483647), c(0, 2^32 - 1),
                c(0, 2^32), c(-2^40, 2^40), c(0, 2^53), c(-2^53 + 2, 2^53), c(7, 7), c(2^53, 2^53))
  for (case in cases) {
    ints <- case[[1]] >= -2147483647 && case[[2]] <= 2147483647
    for (start in list(pcg64(18), pending(18))) {
      label <- sprintf("[%s, %s]", format(case[[1]]), format(case[[2]]))
      expect_sampled(start, function(g) pcg64_integers(g, case[[1]], case[[2]], 20, endpoint = TRUE),
                     function(src) {
                       v <- vapply(1:20, function(i) ref_pcg_integer_closed(src, case[[1]], case[[2]]), 0)
                       if (ints) as.integer(v) else v
                     }, label)
    }
    # The same stream as the half-open range up to high + 1, where that is formed exactly.
    if (case[[2]] < 2^53 && case[[2]] != 2147483647) {
      g <- pending(19)
      twin <- pcg64_copy(g)
      expect_identical(as.double(pcg64_integers(g, case[[1]], case[[2]], 9, endpoint = TRUE)),
                       as.double(pcg64_integers(twin, case[[1]], case[[2]] + 1, 9)), label = label)
      expect_identical(pcg64_get_state(g), pcg64_get_state(twin))
    }
  }
  g <- pending(20)
  before <- pcg64_get_state(g)
  expect_error(pcg64_integers(g, 5, 4, endpoint = TRUE),
               "`high` must be at least `low` \\(5\\) with `endpoint = TRUE`", class = "vemo_error_argument")
  expect_error(pcg64_integers(g, 5, 5), "`high` must be greater than `low`", class = "vemo_error_argument")
  expect_error(pcg64_integers(g, 0, 5, endpoint = NA), "`endpoint` must be TRUE or FALSE",
               class = "vemo_error_argument")
  expect_error(pcg64_integers(g, 0, 2^53 + 2, endpoint = TRUE), "`high` must be a single whole number",
               class = "vemo_error_argument")
  expect_identical(pcg64_get_state(g), before)
})
