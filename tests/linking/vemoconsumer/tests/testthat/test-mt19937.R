test_that("an engine of its own gives the R functions' draws for every seeding", {
  for (name in names(mt_seedings)) {
    s <- mt_seedings[[name]]
    expected <- run_in_r(seeded_mt(s), mt_program, r_mt_draw)
    got <- consumer_mt_program(NULL, mt_program$op, mt_program$a, mt_program$b, s[[1]], s[[2]])
    expect_identical(got, expected, label = name)
  }
})

test_that("the default engine starts the default stream", {
  expect_identical(consumer_mt_program(NULL, "random", 0, 0), 0.8444218515250481)
})

test_that("draws through an R generator interleave with R's draws as one stream", {
  for (name in c("default", "key_longer_than_state", "bytes", "uint32_reference")) {
    g <- seeded_mt(mt_seedings[[name]])
    reference <- seeded_mt(mt_seedings[[name]])
    halves <- split(mt_program, rep(1:8, each = 120))
    for (i in seq_along(halves)) {
      steps <- halves[[i]]
      expected <- run_in_r(reference, steps, r_mt_draw)
      got <- if (i %% 2) consumer_mt_program(g, steps$op, steps$a, steps$b) else run_in_r(g, steps, r_mt_draw)
      expect_identical(got, expected, label = sprintf("%s, part %d", name, i))
      # The vector routines take their bulk path on the same record.
      expect_identical(consumer_mt_doubles(g, 700), mt_random(reference, 700))
      expect_identical(mt_randn(g, 3), mt_randn(reference, 3))
    }
  }
})

test_that("jumps from C++ land where mt_jump() does, on its own engine and on an R generator", {
  for (skip in c(0, 1, 311, 623, 624)) {
    steps <- mt_jump_program(skip)
    expected <- run_in_r(mt19937(42), steps, r_mt_draw)
    got <- consumer_mt_program(NULL, steps$op, steps$a, steps$b, "words", 42)
    expect_identical(got, expected, label = sprintf("own engine, %d outputs in", skip))
    # The same record drawn and jumped from C++ and from R by turns.
    g <- mt19937(42)
    got <- vapply(seq_len(nrow(steps)), function(i) {
      step <- steps[i, ]
      if (i %% 2) consumer_mt_program(g, step$op, step$a, step$b) else run_in_r(g, step, r_mt_draw)
    }, 0)
    expect_identical(got, expected,
                     label = sprintf("R generator, %d outputs in", skip))
  }
})

test_that("the engine's shuffle is mt_permutation() and mt_shuffle()", {
  for (n in c(0, 1, 2, 10, 1000)) {
    own <- consumer_mt_shuffle(NULL, n, "words", 42)
    expect_identical(own, mt_permutation(mt19937(42), n))
    g <- mt19937(42)
    reference <- mt19937(42)
    expect_identical(consumer_mt_shuffle(g, n), mt_shuffle(reference, seq_len(n)))
    expect_identical(mt_random(g), mt_random(reference))
  }
})

test_that("a generator restored by unserialize() is drawn from where it was saved", {
  g <- mt19937(42)
  mt_random(g, 5)
  restored <- unserialize(serialize(g, NULL))
  expect_identical(consumer_mt_doubles(restored, 3), mt_random(g, 3))
  p <- pcg64(3)
  pcg64_integers(p, 0, 10, 1)
  p_restored <- unserialize(serialize(p, NULL))
  expect_identical(consumer_pcg64_program(p_restored, "integers", 0, 10),
                   as.double(pcg64_integers(p, 0, 10)))
})
