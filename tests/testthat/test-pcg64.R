
# The seed-42 stream as 32-bit integer draws from [0, 10): one 64-bit output
# gives the first two, the next output the following two, and so on.
first_digits <- c(0L, 7L, 6L, 4L, 4L)

test_that("PCG64 routines refuse anything but a live PCG64 handle, before their arguments", {
  routines <- list(
    ffi_pcg64_seed = list(NaN),
    ffi_pcg64_random = list(-1L),
    ffi_pcg64_integers = list(5L, 5L, -1L)  # also high <= low
  )
  bad <- list(NULL, 1, "ptr", mt_handle(), methods::new("externalptr"), cleared(pcg_handle()))
  messages <- c(rep("Expected PCG64 external pointer.", 5), "PCG64 state pointer is NULL.")
  for (name in names(routines)) {
    for (i in seq_along(bad)) {
      expect_error(do.call(ffi, c(list(name, bad[[i]]), routines[[name]])), messages[[i]],
                   fixed = TRUE, label = name)
    }
  }
})

test_that("a new handle and seed 0 give the known doubles", {
  h <- pcg_handle()
  expect_identical(ffi("ffi_pcg64_random", h, 3L),
                   c(0.7739560485559633, 0.4388784397520523, 0.8585979199113825))
  expect_null(ffi("ffi_pcg64_seed", h, 0))
  expect_identical(ffi("ffi_pcg64_random", h, 2L), c(0.6369616873214543, 0.2697867137638703))
  expect_identical(ffi("ffi_pcg64_random", h, 0L), double())
})

test_that("long draws continue the stream across chunks", {
  n <- 65536L + 3L
  whole <- ffi("ffi_pcg64_random", pcg_handle(), n)
  h <- pcg_handle()
  parts <- c(ffi("ffi_pcg64_random", h, 65535L), ffi("ffi_pcg64_random", h, 4L))
  expect_identical(whole, parts)

  ints <- ffi("ffi_pcg64_integers", pcg_handle(), 0L, 10L, n)
  h <- pcg_handle()
  expect_identical(ints, c(ffi("ffi_pcg64_integers", h, 0L, 10L, 3L),
                           ffi("ffi_pcg64_integers", h, 0L, 10L, n - 3L)))
})

test_that("integers in a range follow the known streams", {
  cases <- list(
    list(low = 0L, high = 10L, size = 5L, expected = first_digits),
    list(low = -5L, high = 5L, size = 9L, expected = c(-5L, 2L, 1L, -1L, -1L, 3L, -5L, 1L, -3L)),
    # The threshold is 2^30: several elements need redraws.
    list(low = 0L, high = 1610612736L, size = 13L,
         expected = c(1246543468L, 1054261224L, 706863204L, 697419853L, 1382868744L, 138425140L,
                      1123189829L, 151683235L, 847953748L, 1571349784L, 1185012138L, 1225901297L,
                      206341448L)),
    # A range wider than 2^31: the sum wraps through unsigned arithmetic.
    list(low = -2000000000L, high = 2000000000L, size = 13L,
         expected = c(-1642996185L, 1095824194L, 618286074L, -244486242L, -267939058L,
                      1434391679L, -1656217444L, 789472116L, -1194121858L, -1623290609L,
                      105915915L, 943009481L, 1044558807L)),
    list(low = 3L, high = 4L, size = 0L, expected = integer())
  )
  for (case in cases) {
    expect_identical(ffi("ffi_pcg64_integers", pcg_handle(), case$low, case$high, case$size),
                     case$expected, label = sprintf("[%d, %d)", case$low, case$high))
  }
})

test_that("one 64-bit output serves two 32-bit draws, across calls", {
  h <- pcg_handle()
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 1L), 0L)
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 1L), 7L)

  # The 13-element case above takes 18 draws (9 outputs), so a fresh handle
  # is then at the tenth output's low half.
  h <- pcg_handle()
  ffi("ffi_pcg64_integers", h, 0L, 1610612736L, 13L)
  expect_identical(ffi("ffi_pcg64_random", h, 1L), ffi("ffi_pcg64_random", pcg_handle(), 10L)[[10]])
})

test_that("a range of one still draws one 32-bit value per element", {
  h <- pcg_handle()
  expect_identical(ffi("ffi_pcg64_integers", h, 5L, 6L, 3L), c(5L, 5L, 5L))
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 2L), first_digits[4:5])
})

test_that("high <= low is refused before anything is allocated or drawn", {
  h <- pcg_handle()
  bounds <- list(c(5L, 5L), c(6L, 5L), c(2147483647L, -2147483647L))
  for (b in bounds) {
    # A negative size would fail in the allocation: the bounds are checked first.
    expect_error(ffi("ffi_pcg64_integers", h, b[[1]], b[[2]], -1L), "high <= low in integers",
                 fixed = TRUE)
  }
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 5L), first_digits)
})

test_that("negative counts are left to R's allocation", {
  h <- pcg_handle()
  expect_error(ffi("ffi_pcg64_random", h, -1L), "negative")
  expect_error(ffi("ffi_pcg64_integers", h, 0L, 10L, -1L), "negative")
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 1L), 0L)
})

test_that("reseeding discards a pending half-word; uniform doubles leave it", {
  h <- pcg_handle()
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 1L), 0L)
  expect_identical(ffi("ffi_pcg64_random", h, 1L), 0.4388784397520523)  # the second output
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 1L), 7L)       # the first one's high half

  h <- pcg_handle()
  ffi("ffi_pcg64_integers", h, 0L, 10L, 1L)
  ffi("ffi_pcg64_seed", h, 42)
  expect_identical(ffi("ffi_pcg64_integers", h, 0L, 10L, 2L), first_digits[1:2])
})

test_that("seeds are reduced to their low 32-bit word", {
  stream <- function(seed) {
    h <- pcg_handle()
    ffi("ffi_pcg64_seed", h, seed)
    ffi("ffi_pcg64_random", h, 2L)
  }
  cases <- list(
    list(seed = -1, same_as = 4294967295),
    list(seed = -2.5, same_as = 4294967294),  # truncated toward zero first
    list(seed = 3.9, same_as = 3),
    list(seed = 2^32, same_as = 0),
    list(seed = 2^32 + 5, same_as = 5),
    list(seed = 2^63 - 1024, same_as = 4294966272),
    list(seed = -2^63, same_as = 0),
    list(seed = 2^63, same_as = 0),
    list(seed = 2^64, same_as = 0),
    list(seed = NaN, same_as = 0),
    list(seed = NA, same_as = 0),
    list(seed = Inf, same_as = 0),
    list(seed = -Inf, same_as = 0),
    list(seed = 42L, same_as = 42)
  )
  for (case in cases) {
    expect_identical(stream(case$seed), stream(case$same_as), label = format(case$seed, digits = 17))
  }
  # The reduction must keep the seed: neighbouring words give other streams.
  expect_identical(stream(0), c(0.6369616873214543, 0.2697867137638703))
  expect_false(identical(stream(4294967295), stream(4294967294)))
  expect_false(identical(stream(4294967295), stream(0)))
})

test_that("the R API matches the routines", {
  g <- pcg64()
  expect_s3_class(g, "vemo_pcg64")
  expect_output(print(g), "<PCG64 generator, seed words 42: live>", fixed = TRUE)
  expect_identical(pcg64_random(g, 2), c(0.7739560485559633, 0.4388784397520523))
  expect_identical(pcg64_random(g), 0.8585979199113825)

  expect_identical(pcg64_random(pcg64(seed = 0), 2), c(0.6369616873214543, 0.2697867137638703))
  expect_identical(pcg64_random(pcg64(-1)), pcg64_random(pcg64(4294967295)))
  expect_identical(pcg64_random(pcg64(-2^63)), pcg64_random(pcg64(0)))

  g <- pcg64()
  expect_identical(pcg64_integers(g, 0, 10, 1), 0L)
  expect_invisible(same <- pcg64_seed(g, 42))
  expect_identical(same, g)
  expect_identical(pcg64_integers(g, 0, 10, 5), first_digits)
  expect_identical(pcg64_integers(pcg64(), -2147483647, 2147483647, 0), integer())
  expect_identical(pcg64_integers(pcg64(), 0L, 10L), 0L)
})

test_that("the R API refuses bad arguments with clear messages", {
  g <- pcg64()
  expect_error(pcg64_random(list(), 1), "`g` must be a generator created by `pcg64()`",
               fixed = TRUE, class = "vemo_error_argument")
  expect_error(pcg64_random(mt19937(), 1), "`g` must be a generator created by `pcg64()`",
               fixed = TRUE)

  bad_seeds <- list(NA, NA_integer_, NaN, Inf, -Inf, 2^64, -2^64, 1.5, NULL, TRUE)
  for (seed in bad_seeds) {
    expect_error(pcg64_seed(g, seed), "`seed` must", fixed = TRUE, class = "vemo_error_argument")
    expect_error(pcg64(seed), "`seed` must", class = "vemo_error_argument")
  }

  bad_bounds <- list(NA, NA_integer_, NaN, Inf, -Inf, 2^53 + 2, -2^53 - 2, 0.5, c(0, 1), "0", NULL)
  for (bound in bad_bounds) {
    expect_error(pcg64_integers(g, bound, 10), "`low` must be a single whole number from -9007199254740992",
                 fixed = TRUE, class = "vemo_error_argument")
    expect_error(pcg64_integers(g, 0, bound), "`high` must be a single whole number from -9007199254740991",
                 fixed = TRUE, class = "vemo_error_argument")
  }

  bad_counts <- list(-1, NA, NA_integer_, 2.5, c(1, 2), "3", NULL, Inf, 2^31)
  for (n in bad_counts) {
    expect_error(pcg64_random(g, n), "`n` must be a single whole number", class = "vemo_error_argument")
    expect_error(pcg64_integers(g, 0, 10, n), "`size` must be a single whole number",
                 class = "vemo_error_argument")
  }

  expect_error(pcg64_integers(g, 5, 5), "`high` must be greater than `low` (5), not 5.",
               fixed = TRUE, class = "vemo_error_argument")
  expect_error(pcg64_integers(g, 5, -5, 3), "`high` must be greater than `low`", fixed = TRUE)

  # Nothing above reached the generator.
  expect_identical(pcg64_integers(g, 0, 10, 5), first_digits)
})

# Calls of fewer than 16 draws step the generator one output at a time, long
# calls make their outputs in bulk: the two must give the same stream and
# leave the same generator, spare half-word included, across chunk borders.
small_calls <- function(h, n, draw) {
  sizes <- rep_len(c(1L, 2L, 3L, 5L, 7L, 11L, 13L), n)
  ends <- cumsum(sizes)
  sizes <- sizes[seq_len(which(ends >= n)[[1]])]
  sizes[[length(sizes)]] <- n - sum(sizes[-length(sizes)])
  unlist(lapply(sizes, function(k) draw(h, k)))
}

test_that("long integer draws match short ones, redraw-heavy ranges and spares included", {
  n <- 65536L + 1001L
  ranges <- list(c(0L, 10L), c(0L, 1610612736L), c(-2000000000L, 2000000000L), c(7L, 8L),
                 c(-2147483647L, 2147483647L))
  for (r in ranges) {
    draw <- function(h, k) ffi("ffi_pcg64_integers", h, r[[1]], r[[2]], k)
    for (spare in c(FALSE, TRUE)) {
      bulk <- pcg_handle()
      single <- pcg_handle()
      if (spare) {
        ffi("ffi_pcg64_integers", bulk, 0L, 10L, 1L)
        ffi("ffi_pcg64_integers", single, 0L, 10L, 1L)
      }
      label <- sprintf("[%d, %d), spare pending: %s", r[[1]], r[[2]], spare)
      expect_identical(draw(bulk, n), small_calls(single, n, draw), label = label)
      # Same record afterwards: the pending half-word, then whole outputs.
      expect_identical(ffi("ffi_pcg64_integers", bulk, 0L, 10L, 3L),
                       ffi("ffi_pcg64_integers", single, 0L, 10L, 3L), label = label)
      expect_identical(ffi("ffi_pcg64_random", bulk, 2L), ffi("ffi_pcg64_random", single, 2L),
                       label = label)
    }
  }
})

test_that("long double draws match short ones and keep a pending half-word", {
  n <- 65536L + 1001L
  draw <- function(h, k) ffi("ffi_pcg64_random", h, k)
  bulk <- pcg_handle()
  single <- pcg_handle()
  expect_identical(ffi("ffi_pcg64_integers", bulk, 0L, 10L, 1L), 0L)
  ffi("ffi_pcg64_integers", single, 0L, 10L, 1L)
  expect_identical(draw(bulk, n), small_calls(single, n, draw))
  # Both still hold the first output's high half.
  expect_identical(ffi("ffi_pcg64_integers", bulk, 0L, 10L, 1L), 7L)
  expect_identical(ffi("ffi_pcg64_integers", single, 0L, 10L, 1L), 7L)
  expect_identical(draw(bulk, 3L), draw(single, 3L))
})
