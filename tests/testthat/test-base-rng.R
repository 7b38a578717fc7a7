# Base R's generator drawing from a vemo stream. Every test leaves base R's
# kinds and .Random.seed as it found them.

# Runs code, then puts base R's kinds and .Random.seed back, without the
# functions under test.
keeping_base_rng <- function(code) {
  kind <- RNGkind()
  seed <- get0(".Random.seed", envir = globalenv(), inherits = FALSE)
  on.exit({
    suppressWarnings(RNGkind(kind[[1L]], kind[[2L]], kind[[3L]]))
    if (is.null(seed)) {
      suppressWarnings(rm(".Random.seed", envir = globalenv()))
    } else {
      set_random_seed(seed)
    }
  })
  code
}

random_seed <- function() get0(".Random.seed", envir = globalenv(), inherits = FALSE)
set_random_seed <- function(x) assign(".Random.seed", x, envir = globalenv())

# Words (whole doubles from 0 to 2^32 - 1) as R's signed integers.
as_int32 <- function(w) suppressWarnings(as.integer(ifelse(w >= 2^31, w - 2^32, w)))

kinds <- list(
  pcg64 = list(new = pcg64, random = pcg64_random, uniform = pcg64_uniform),
  mt19937 = list(new = mt19937, random = mt_random, uniform = mt_uniform)
)

# Plain-R references of R's own algorithms over a source of uniforms u():
# the index draw of sample() (sample.kind "Rejection": ceiling(log2(n)) bits
# from 16-bit pieces of uniforms, drawn again until below n), and the
# inversion normal (27 bits of one uniform and a second one).
unif_index_ref <- function(n, u) {
  bits <- ceiling(log2(n))
  repeat {
    v <- 0
    for (k in seq(0, bits, by = 16)) v <- 65536 * v + floor(u() * 65536)
    v <- v %% 2^bits
    if (v < n) return(v)
  }
}
sample_replace_ref <- function(n, size, u) {
  as.integer(vapply(seq_len(size), function(i) unif_index_ref(n, u) + 1, 0))
}
permutation_ref <- function(n, u) {
  x <- seq_len(n)
  y <- integer(n)
  for (i in seq_len(n)) {
    left <- n - i + 1L
    j <- unif_index_ref(left, u) + 1
    y[i] <- x[j]
    x[j] <- x[left]
  }
  y
}
inversion_ref <- function(n, u) {
  vapply(seq_len(n), function(i) qnorm((floor(2^27 * u()) + u()) / 2^27), 0)
}

test_that("runif(), sample() and rnorm() draw the generator's doubles through R's own algorithms", {
  for (name in names(kinds)) {
    k <- kinds[[name]]
    drawn <- keeping_base_rng(with_base_rng(k$new(2024), list(
      runif(5), runif(4, -2, 3), sample(100, 12, replace = TRUE), sample(9), sample(70000, 2),
      rnorm(4), rnorm(3, 10, 2)
    )))
    g <- k$new(2024)
    u <- function() k$random(g, 1)
    expected <- list(
      k$random(g, 5), k$uniform(g, 4, -2, 3), sample_replace_ref(100, 12, u),
      permutation_ref(9, u), sample_replace_ref(70000, 2, u), inversion_ref(4, u),
      10 + 2 * inversion_ref(3, u)
    )
    expect_identical(drawn, expected, label = name)
  }
})

test_that("normal = \"generator\" gives pcg64_normal()'s deviates, interleaved with uniforms", {
  drawn <- keeping_base_rng(with_base_rng(pcg64(7), normal = "generator", {
    expect_identical(RNGkind()[1:2], c("user-supplied", "user-supplied"))
    list(rnorm(300), runif(2), rnorm(3, -1, 4))
  }))
  g <- pcg64(7)
  expect_identical(drawn, list(pcg64_normal(g, 300), pcg64_random(g, 2), pcg64_normal(g, 3, -1, 4)))
})

test_that("set.seed() reseeds as the generator's constructor would, negative seeds included", {
  seeds <- c(42, 0, 1, -1, -7, 123456789, 2147483647, -2147483647)
  for (name in names(kinds)) {
    k <- kinds[[name]]
    keeping_base_rng(with_base_rng(k$new(1), {
      for (s in seeds) {
        set.seed(s)
        expect_identical(runif(3), k$random(k$new(s), 3), label = sprintf("%s, seed %s", name, s))
      }
    }))
  }
})

test_that("base R and the generator draw apart, and base_rng_generator() continues base R", {
  for (name in names(kinds)) {
    k <- kinds[[name]]
    stream <- k$random(k$new(8), 7)
    g <- k$new(8)
    keeping_base_rng(with_base_rng(g, {
      expect_identical(runif(3), stream[1:3], label = name)
      expect_identical(k$random(g, 2), stream[1:2], label = name)  # g was not advanced
      expect_identical(runif(2), stream[4:5], label = name)        # nor was base R
      h <- base_rng_generator()
      expect_s3_class(h, paste0("vemo_", name))
      expect_identical(k$random(h, 2), stream[6:7], label = name)
      expect_identical(runif(2), stream[6:7], label = name)        # h is independent
    }))
  }
})

test_that("a pending PCG64 half-word stays pending; an MT19937 cached normal is not carried", {
  g <- pcg64(3)
  pcg64_integers(g, 0, 10, 1)
  twin <- pcg64_copy(g)
  h <- keeping_base_rng(with_base_rng(g, {
    runif(2)
    base_rng_generator()
  }))
  pcg64_random(twin, 2)
  expect_identical(pcg64_integers(h, 0, 1000, 3), pcg64_integers(twin, 0, 1000, 3))
  expect_null(pcg64_get_state(h)$seed_words)

  m <- mt19937(3)
  mt_gauss(m)
  h <- keeping_base_rng(with_base_rng(m, base_rng_generator()))
  expect_false(mt_get_state(h)$has_cached_normal)
  expect_identical(mt_get_state(h)$words, mt_get_state(m)$words)
  expect_identical(format(h), "<MT19937 generator, state from base R: live>")
})

test_that("saving and putting back .Random.seed replays the same draws", {
  cases <- list(
    list(g = pcg64(5), normal = "inversion"), list(g = pcg64(5), normal = "generator"),
    list(g = mt19937(5), normal = "inversion")
  )
  draws <- function() list(runif(3), rnorm(3), sample(50, 4), rexp(2))
  for (case in cases) {
    keeping_base_rng(with_base_rng(case$g, normal = case$normal, {
      runif(1)
      saved <- random_seed()
      first <- draws()
      set_random_seed(saved)
      expect_identical(draws(), first, label = case$normal)
    }))
  }
})

test_that("with_base_rng() and restore_base_rng() put back the kinds and state exactly", {
  setups <- list(
    "Mersenne-Twister" = function() set.seed(1),
    "no .Random.seed" = function() suppressWarnings(rm(".Random.seed", envir = globalenv())),
    "other kinds" = function() suppressWarnings(set.seed(2, "L'Ecuyer", "Box-Muller", "Rounding")),
    "vemo PCG64 with its normal" = function() register_base_rng(pcg64(3), normal = "generator"),
    "vemo MT19937" = function() register_base_rng(mt19937(3))
  )
  later <- function() list(runif(2), rnorm(2), sample(10, 3))
  for (name in names(setups)) {
    keeping_base_rng({
      setups[[name]]()
      kind <- RNGkind()
      seed <- random_seed()
      expected <- if (!is.null(seed)) later()
      if (!is.null(seed)) set_random_seed(seed)
      expect_error(with_base_rng(pcg64(1), {
        runif(2)
        stop("code failed")
      }), "code failed")
      expect_identical(with_base_rng(mt19937(1), runif(2)), mt_random(mt19937(1), 2), label = name)
      previous <- register_base_rng(pcg64(2))
      replaced <- restore_base_rng(previous)
      expect_identical(RNGkind(), kind, label = name)
      expect_identical(random_seed(), seed, label = name)
      if (!is.null(seed)) expect_identical(later(), expected, label = name)
      expect_s3_class(replaced, "vemo_base_rng_state")
      expect_identical(replaced$generator, "pcg64", label = name)
    })
  }
})

test_that("a damaged PCG64 .Random.seed is read as a valid generator", {
  keeping_base_rng(with_base_rng(pcg64(1), {
    code <- random_seed()[[1L]]
    # An even increment gets its lowest bit set; any pending flag but 0 is pending.
    set_random_seed(c(code, 1:8, -3L, 10L))
    h <- base_rng_generator()
    state <- pcg64_get_state(h)
    expect_identical(state$state, "00000001000000020000000300000004")
    expect_identical(state$increment, "00000005000000060000000700000009")
    expect_identical(c(state$has_spare32, state$spare32), c(TRUE, 10))
    expect_identical(runif(3), pcg64_random(h, 3))
    expect_identical(random_seed()[[9L]], 9L)
  }))
})

test_that("a damaged MT19937 .Random.seed is read as a valid generator", {
  keeping_base_rng(with_base_rng(mt19937(1), {
    code <- random_seed()[[1L]]
    state <- mt_get_state(mt19937(9))
    # A position outside 0..624 counts as 624: the block is made anew first.
    for (position in c(625L, 700L, -5L, NA)) {
      set_random_seed(c(code, as_int32(state$words), position))
      state$index <- 624L
      expect_identical(runif(3), mt_random(mt_set_state(mt19937(), state), 3), label = position)
    }
    # A state of zeros (but for the low bits of its first word) gets the top
    # bit of its first word set, wherever its position.
    zeros <- c(12345, double(623))
    for (position in c(0L, 5L, 623L, 624L)) {
      set_random_seed(c(code, as_int32(zeros), position))
      h <- base_rng_generator()
      expect_identical(mt_get_state(h)$words, c(2^31 + 12345, double(623)), label = position)
      expected <- mt_random(h, 400)
      expected[expected == 0] <- 2^-33
      expect_identical(runif(400), expected, label = position)
    }
  }))
})

test_that("random integers in .Random.seed never crash and always draw as a valid generator", {
  patterns <- keeping_base_rng({
    set.seed(20260101)
    lapply(1:40, function(i) {
      words <- as.integer(sample.int(2^32 - 1, 625, replace = TRUE) - 2^31)
      words[sample.int(625, 3)] <- NA
      if (i %% 4 == 0) words[[625]] <- sample(0:624, 1)
      words
    })
  })
  for (name in names(kinds)) {
    k <- kinds[[name]]
    keeping_base_rng(with_base_rng(k$new(1), {
      code <- random_seed()[[1L]]
      size <- length(random_seed()) - 1L
      for (words in patterns) {
        set_random_seed(c(code, words[seq_len(size)]))
        h <- base_rng_generator()
        u <- runif(20)
        expect_true(all(u > 0 & u < 1), label = name)
        expect_identical(u, k$random(h, 20), label = name)
      }
      # Too short a .Random.seed is refused by R; extra integers are ignored.
      set_random_seed(c(code, patterns[[1]][seq_len(size - 1L)]))
      expect_error(runif(1))
      set_random_seed(c(code, patterns[[1]][seq_len(size)], 7L))
      first <- runif(2)
      set_random_seed(c(code, patterns[[1]][seq_len(size)]))
      expect_identical(runif(2), first, label = name)
    }))
  }
})

test_that("a value of 0 is handed to base R as 2^-33", {
  # PCG64: a state whose next output is 0 (the halves of the state after the
  # step are equal), stepped back one output.
  g <- pcg64(1)
  state <- pcg64_get_state(g)
  state$state <- "0123456789abcdef0123456789abcdef"
  pcg64_advance(pcg64_set_state(g, state), -1)
  # MT19937: two zero words at the position.
  m <- mt19937(1)
  state <- mt_get_state(m)
  state$words[11:12] <- 0
  state$index <- 10L
  mt_set_state(m, state)
  cases <- list(list(g = g, copy = pcg64_copy, random = pcg64_random),
                list(g = m, copy = mt_copy, random = mt_random))
  for (case in cases) {
    expected <- case$random(case$copy(case$g), 3)
    expect_identical(expected[[1L]], 0)
    expected[[1L]] <- 2^-33
    expect_identical(keeping_base_rng(with_base_rng(case$g, runif(3))), expected)
  }
})

test_that("switching RNGkind() away ends the registration", {
  keeping_base_rng({
    register_base_rng(pcg64(5), normal = "generator")
    RNGkind("Mersenne-Twister")
    expect_error(base_rng_generator(), class = "vemo_error_base_rng")
    # The normal kind left in place gives R's inversion over the new uniforms.
    set.seed(3)
    z <- list(rnorm(4), runif(2))
    set.seed(3, normal.kind = "Inversion")
    expect_identical(list(rnorm(4), runif(2)), z)
    # As it does with MT19937 registered and the normal kind set by hand.
    register_base_rng(mt19937(4))
    RNGkind(normal.kind = "user-supplied")
    g <- mt19937(4)
    expect_identical(rnorm(3), inversion_ref(3, function() mt_random(g, 1)))
    # Registering again starts from the new generator; setting the kind up by
    # hand gives the kind registered last, seeded from R's seed.
    register_base_rng(pcg64(6))
    expect_identical(runif(2), pcg64_random(pcg64(6), 2))
    RNGkind("Mersenne-Twister")
    set.seed(11, kind = "user-supplied")
    expect_identical(runif(2), pcg64_random(pcg64(11), 2))
  })
})

test_that("R finds the entry points in the .C table alone, and no call can reach them", {
  entry_points <- c("user_unif_rand", "user_unif_init", "user_unif_nseed", "user_unif_seedloc",
                    "user_norm_rand")
  routines <- getDLLRegisteredRoutines(getLoadedDLLs()[["vemo"]])
  expect_setequal(names(routines$.C), entry_points)
  expect_false(any(entry_points %in% names(routines$.Call)))
  for (name in entry_points) {
    expect_error(.Call(name, PACKAGE = "vemo"), label = name)
    expect_error(.C(name, PACKAGE = "vemo"), "Incorrect number of arguments", label = name)
  }
})

test_that("refused calls change nothing and evaluate no code", {
  finalized <- unserialize(serialize(pcg64(), NULL, version = 2))
  calls <- list(
    list(quote(register_base_rng()), "vemo_error_argument"),
    list(quote(register_base_rng(1)), "vemo_error_argument"),
    list(quote(register_base_rng(finalized)), "vemo_error_finalized"),
    list(quote(register_base_rng(pcg64(), "Generator")), "vemo_error_argument"),
    list(quote(register_base_rng(pcg64(), NA)), "vemo_error_argument"),
    list(quote(register_base_rng(mt19937(), "generator")), "vemo_error_argument"),
    list(quote(with_base_rng(list(), stop("evaluated"))), "vemo_error_argument"),
    list(quote(restore_base_rng()), "vemo_error_argument"),
    list(quote(restore_base_rng(list(kind = RNGkind(), seed = NULL))), "vemo_error_argument"),
    list(quote(base_rng_generator()), "vemo_error_base_rng")
  )
  keeping_base_rng({
    set.seed(4)
    kind <- RNGkind()
    seed <- random_seed()
    for (case in calls) {
      label <- paste(deparse(case[[1L]]), collapse = "")
      expect_error(eval(case[[1L]]), class = case[[2L]], label = label)
      expect_identical(RNGkind(), kind, label = label)
      expect_identical(random_seed(), seed, label = label)
    }
  })
})

test_that("the parallel example gives the serial results on PSOCK and forked workers", {
  task <- function(stream) vemo::with_base_rng(stream, c(sample(10, 3), rnorm(2)))
  streams <- function() pcg64_spawn(pcg64(2024), 4)
  serial <- lapply(streams(), task)
  with_worker_libs({
    cl <- parallel::makeCluster(2L)
    on.exit(parallel::stopCluster(cl), add = TRUE)
    expect_identical(parallel::parLapply(cl, streams(), task), serial)
  })
  skip_on_os("windows")
  expect_identical(parallel::mclapply(streams(), task, mc.cores = 2L), serial)
})

test_that("unloading vemo hands base R back its default generator", {
  script <- paste(
    "library(vemo); register_base_rng(pcg64(1), normal = 'generator');",
    "unloadNamespace('vemo'); cat(RNGkind()[1:2], runif(1) > 0)"
  )
  out <- run_script(script, stdout = TRUE)
  expect_identical(out, "Mersenne-Twister Inversion TRUE")
})
