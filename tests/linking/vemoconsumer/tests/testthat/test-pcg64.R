test_that("an engine of its own gives the R functions' draws for every seed", {
  # Entropy words and spawn keys as pcg64(seed, spawn_key) takes them.
  seeds <- list(
    list(42, NULL), list(0, NULL), list(4294967295, NULL), list(c(1, 2, 3), NULL),
    list(c(0, 256), NULL), list(42, 0), list(c(1, 2, 3, 4, 5), c(7, 8)), list(9, c(0, 1, 2, 3, 4))
  )
  for (s in seeds) {
    expected <- run_in_r(pcg64(s[[1]], spawn_key = s[[2]]), pcg64_program, r_pcg64_draw)
    got <- consumer_pcg64_program(NULL, pcg64_program$op, pcg64_program$a, pcg64_program$b,
                                  s[[1]], if (is.null(s[[2]])) double() else s[[2]])
    expect_identical(got, expected, label = paste(c(s[[1]], "/", s[[2]]), collapse = " "))
  }
})

test_that("draws through an R generator interleave with R's draws as one stream", {
  g <- pcg64(7)
  reference <- pcg64(7)
  parts <- split(pcg64_program, rep(1:6, each = 60))
  for (i in seq_along(parts)) {
    steps <- parts[[i]]
    expected <- run_in_r(reference, steps, r_pcg64_draw)
    got <- if (i %% 2) consumer_pcg64_program(g, steps$op, steps$a, steps$b) else run_in_r(g, steps, r_pcg64_draw)
    expect_identical(got, expected, label = sprintf("part %d", i))
    # An odd count leaves a half-word pending for the next integer draw,
    # whichever side makes it.
    expect_identical(pcg64_integers(g, 0, 10, 7), pcg64_integers(reference, 0, 10, 7))
    expect_identical(consumer_pcg64_doubles(g, 100), pcg64_random(reference, 100))
  }
})
