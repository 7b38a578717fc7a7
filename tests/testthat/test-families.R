# Generators that stay apart: seed material that travels with the state,
# children that are no bigger than any generator, generators restored without
# a record that refuse every use, MT19937 streams in one jump each, and the
# checks and comparisons around them.

# What a PCG64 generator would spawn next: the first draws of each child.
next_children <- function(g, n = 3) lapply(pcg64_spawn(g, n), pcg64_random, 2)

test_that("a restored PCG64 generator spawns the original's next children", {
  run <- pcg64(c(123, 456), spawn_key = 9)
  pcg64_spawn(run, 5)
  pcg64_random(run, 3)
  twin <- pcg64_copy(run)
  expected <- next_children(twin)
  state <- pcg64_get_state(run)
  restores <- list(
    set_state_fresh = function() pcg64_set_state(pcg64(), state),
    set_state_other_seed = function() pcg64_set_state(pcg64(7), state),
    set_state_after_rds = function() {
      path <- tempfile(fileext = ".rds")
      on.exit(unlink(path))
      saveRDS(state, path)
      pcg64_set_state(pcg64(), readRDS(path))
    },
    serialize = function() unserialize(serialize(run, NULL)),
    copy = function() pcg64_copy(run)
  )
  for (how in names(restores)) {
    resumed <- restores[[how]]()
    expect_output(print(resumed), "<PCG64 generator, seed words 123 456, spawn key 9: live>",
                  fixed = TRUE)
    expect_identical(next_children(resumed), expected, label = how)
    expect_identical(pcg64_random(resumed, 2), pcg64_random(pcg64_copy(twin), 2), label = how)
  }
  # Two runs restored this way spawn their own children, not one seed's.
  other <- pcg64_set_state(pcg64(), pcg64_get_state(pcg64(99)))
  expect_false(identical(next_children(other), next_children(pcg64_set_state(pcg64(), state))))
  # A child restored from a saved state spawns grandchildren from its own key.
  child <- pcg64_spawn(pcg64(5), 2)[[2]]
  expect_identical(next_children(pcg64_set_state(pcg64(), pcg64_get_state(child))),
                   lapply(seq_len(3) - 1, function(i) pcg64_random(pcg64(5, c(1, i)), 2)))
})

test_that("a state saved without seed material still loads, and spawning from it is refused", {
  g <- pcg64(8)
  pcg64_integers(g, 0, 10, 1)
  old_state <- structure(unclass(pcg64_get_state(g))[1:4], class = "vemo_pcg64_state")
  expect_output(print(old_state), "pending, seed unknown>", fixed = TRUE)
  resumed <- pcg64_set_state(pcg64(), old_state)
  expect_identical(pcg64_integers(resumed, 0, 1000, 5), pcg64_integers(pcg64_copy(g), 0, 1000, 5))
  expect_output(print(resumed), "<PCG64 generator, seed unknown: live>", fixed = TRUE)
  expect_identical(names(pcg64_get_state(resumed)), names(old_state))
  err <- tryCatch(pcg64_spawn(resumed, 2), error = identity)
  expect_s3_class(err, c("vemo_error_seed_unknown", "vemo_error_argument"))
  expect_match(conditionMessage(err), "`g`'s seed material is unknown", fixed = TRUE)
  expect_identical(deparse(conditionCall(err)), "pcg64_spawn(resumed, 2)")
  # Copies and saved copies keep not knowing; reseeding makes it known again.
  expect_error(pcg64_spawn(unserialize(serialize(resumed, NULL)), 1), class = "vemo_error_seed_unknown")
  pcg64_seed(resumed, 8)
  expect_identical(next_children(resumed), next_children(pcg64(8)))
})

test_that("a generator saved by vemo 0.2.0 spawns from the seed material it kept in R", {
  # Then a family's seed material was an environment the generators shared,
  # each with its slot there; the handle held none.
  g <- pcg64(5)
  ffi("ffi_pcg64_set_seed_material", g, NULL)
  family <- list2env(list(entropy = list(1, 5), spawn_key = list(double(), 7), children = c(0, 2)),
                     parent = emptyenv())
  old <- structure(list(handle = g[[1]], anchor = g[[2]], seeds = family, seed_slot = 2L),
                   class = c("vemo_pcg64", "vemo_generator"))
  expect_output(print(old), "<PCG64 generator, seed words 5, spawn key 7: live>", fixed = TRUE)
  expect_identical(next_children(old, 2), list(pcg64_random(pcg64(5, c(7, 2)), 2),
                                               pcg64_random(pcg64(5, c(7, 3)), 2)))
  expect_identical(pcg64_get_state(old)$children, 4)
})

test_that("a child's size and cost do not depend on its siblings", {
  family <- pcg64_spawn(pcg64(1), 1e5)
  child <- family[[70000]]
  bytes <- serialize(child, NULL)
  expect_lt(length(bytes), 2048)
  alone <- pcg64(1, spawn_key = 69999)
  expect_identical(pcg64_random(unserialize(bytes), 3), pcg64_random(alone, 3))
  # The same size as a generator made directly with that key.
  expect_identical(length(serialize(pcg64_copy(child), NULL)),
                   length(serialize(pcg64(1, spawn_key = 69999), NULL)))
  # Spawning from one child touches no sibling: grandchildren follow its key.
  expect_identical(next_children(family[[3]]),
                   lapply(0:2, function(i) pcg64_random(pcg64(1, c(2, i)), 2)))
  expect_identical(next_children(family[[4]]),
                   lapply(0:2, function(i) pcg64_random(pcg64(1, c(3, i)), 2)))
})

# Every operation on a generator, by name, each made on a fresh argument.
operations <- list(
  mt = list(
    mt_random = function(g) mt_random(g), mt_uint32 = function(g) mt_uint32(g),
    mt_randbelow = function(g) mt_randbelow(g, 10), mt_randint = function(g) mt_randint(g, 0, 5),
    mt_gauss = function(g) mt_gauss(g), mt_randn = function(g) mt_randn(g, 2),
    mt_uniform = function(g) mt_uniform(g, 2), mt_exponential = function(g) mt_exponential(g, 2),
    mt_getrandbits = function(g) mt_getrandbits(g, 5), mt_permutation = function(g) mt_permutation(g, 3),
    mt_shuffle = function(g) mt_shuffle(g, 1:3), mt_sample = function(g) mt_sample(g, 1:5, 2),
    mt_sample_int = function(g) mt_sample_int(g, 5, 2), mt_seed = function(g) mt_seed(g, 1),
    mt_get_state = function(g) mt_get_state(g),
    mt_set_state = function(g) mt_set_state(g, mt_get_state(mt19937())),
    mt_copy = function(g) mt_copy(g), mt_jump = function(g) mt_jump(g),
    mt_streams = function(g) mt_streams(g, 2)
  ),
  pcg64 = list(
    pcg64_random = function(g) pcg64_random(g), pcg64_integers = function(g) pcg64_integers(g, 0, 5),
    pcg64_uniform = function(g) pcg64_uniform(g, 2), pcg64_uint32 = function(g) pcg64_uint32(g, 2),
    pcg64_permutation = function(g) pcg64_permutation(g, 3),
    pcg64_shuffle = function(g) pcg64_shuffle(g, 1:3), pcg64_seed = function(g) pcg64_seed(g, 1),
    pcg64_get_state = function(g) pcg64_get_state(g),
    pcg64_set_state = function(g) pcg64_set_state(g, pcg64_get_state(pcg64())),
    pcg64_copy = function(g) pcg64_copy(g), pcg64_spawn = function(g) pcg64_spawn(g, 2),
    pcg64_advance = function(g) pcg64_advance(g, 5), pcg64_jump = function(g) pcg64_jump(g)
  )
)

test_that("a generator restored from serialization format 2 refuses every operation", {
  saved <- list(mt = mt19937(4), pcg64 = pcg64(4))
  for (kind in names(saved)) {
    path <- tempfile(fileext = ".rds")
    saveRDS(saved[[kind]], path, version = 2)
    dead <- readRDS(path)
    unlink(path)
    expect_output(print(dead), "generator: finalized; create a new generator>", fixed = TRUE)
    expect_identical(all.equal(dead, dead), TRUE)
    for (op in names(operations[[kind]])) {
      err <- tryCatch(operations[[kind]][[op]](dead), error = identity)
      expect_s3_class(err, c("vemo_error_finalized", "vemo_error_argument"))
      expect_match(conditionMessage(err), "Serialization format 2", fixed = TRUE, label = op)
      expect_match(conditionMessage(err), "save generators with version 3, R's default",
                   fixed = TRUE, label = op)
    }
  }
  # Also when the format comes from R's environment variable, read at start-up.
  out <- run_script(c(
    'path <- tempfile(fileext = ".rds")',
    'saveRDS(vemo::pcg64(1), path)',
    'err <- tryCatch(vemo::pcg64_spawn(readRDS(path), 1), error = identity)',
    'cat(class(err)[[1]])'
  ), stdout = TRUE, env = "R_DEFAULT_SERIALIZE_VERSION=2")
  expect_identical(out, "vemo_error_finalized")
})

test_that("a hand-edited generator is refused with a classed error, and prints so", {
  edits <- list(
    no_handle = function(g) { g$handle <- NULL; g },
    no_anchor = function(g) { g$anchor <- NULL; g },
    other_anchor = function(g) { g$anchor <- .subset2(mt19937(), "anchor"); g },
    handle_swapped = function(g) { g$handle <- 1; g }
  )
  for (kind in names(operations)) {
    for (edit in names(edits)) {
      g <- edits[[edit]](if (kind == "mt") mt19937(2) else pcg64(2))
      label <- paste(kind, edit)
      expect_output(print(g), "fields modified by hand; not usable>", fixed = TRUE)
      for (op in names(operations[[kind]])) {
        err <- tryCatch(operations[[kind]][[op]](g), error = identity)
        expect_s3_class(err, "vemo_error_argument")
        expect_match(conditionMessage(err), "an object whose fields were modified", fixed = TRUE,
                     label = paste(label, op))
      }
    }
  }
})

test_that("missing arguments give the classed error naming them", {
  cases <- list(
    list(quote(mt_copy()), "`g` is missing"), list(quote(pcg64_copy()), "`g` is missing"),
    list(quote(mt_streams()), "`g` is missing"), list(quote(mt_streams(mt19937())), "`n` is missing"),
    list(quote(pcg64_set_state(pcg64())), "`state` is missing"),
    list(quote(pcg64_set_state()), "`g` is missing"),
    list(quote(mt_set_state(mt19937())), "`state` is missing"),
    list(quote(pcg64_spawn(pcg64())), "`n` is missing")
  )
  for (case in cases) {
    err <- tryCatch(eval(case[[1]]), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_match(conditionMessage(err), case[[2]], fixed = TRUE, label = deparse(case[[1]]))
    expect_identical(conditionCall(err), case[[1]])
  }
})

test_that("mt_streams() gives copies jumped 1 to n times, leaving g as it was", {
  g <- mt19937(20261215)
  mt_gauss(g)  # a cached normal, which jumping discards
  before <- mt_get_state(g)
  streams <- mt_streams(g, 4)
  expect_length(streams, 4L)
  for (i in 1:4) {
    expect_s3_class(streams[[i]], "vemo_mt19937")
    expect_identical(mt_get_state(streams[[i]]), mt_get_state(mt_jump(mt_copy(g), i)), label = i)
  }
  expect_false(mt_get_state(streams[[1]])$has_cached_normal)
  expect_identical(mt_get_state(g), before)
  # Independent of one another and of g.
  mt_random(streams[[1]], 5)
  expect_identical(mt_get_state(streams[[2]]), mt_get_state(mt_jump(mt_copy(g), 2)))
  expect_identical(mt_streams(g, 0), list())
  expect_error(mt_streams(g, -1), class = "vemo_error_argument")
  expect_error(mt_streams(pcg64(), 1), "`g` must be a generator created by `mt19937()`",
               fixed = TRUE, class = "vemo_error_argument")
})

test_that("all.equal() compares generators by kind and complete state", {
  expect_true(all.equal(mt19937(1), mt19937(1)))
  expect_identical(all.equal(mt19937(1), mt19937(999)),
                   "State field `words` differs (in 623 of 624 elements)")
  g <- mt19937(1)
  h <- mt_copy(g)
  mt_gauss(h)
  expect_identical(all.equal(g, h), c("State field `words` differs (in 624 of 624 elements)",
                                      "State field `index` differs",
                                      "State field `has_cached_normal` differs",
                                      "State field `cached_normal` differs"))
  expect_true(isTRUE(all.equal(pcg64(1), pcg64(1))))
  expect_identical(all.equal(pcg64(1), pcg64_advance(pcg64(1), 10)), "State field `state` differs")
  # The seed material is part of the state: same stream, other children.
  p <- pcg64(1)
  q <- pcg64_copy(p)
  pcg64_spawn(q, 1)
  expect_identical(all.equal(p, q), "State field `children` differs")
  expect_match(all.equal(mt19937(), pcg64()), "Kinds differ: target is MT19937, current is PCG64",
               fixed = TRUE)
  expect_match(all.equal(mt19937(), 1), "current is 1", fixed = TRUE)
  dead <- unserialize(serialize(mt19937(), NULL, version = 2))
  expect_identical(all.equal(mt19937(), dead), "current is finalized")
})

test_that("uniform ranges must have a finite width", {
  skip_on_valgrind()
  g <- mt19937(1)
  p <- pcg64(1)
  wide <- list(quote(mt_uniform(g, 3, -1e308, 1e308)), quote(pcg64_uniform(p, 3, -1e308, 1e308)),
               quote(mt_uniform(g, 3, 1e308, -1e308)), quote(mt_uniform(g, 1, max = 1.79e308, min = -1e307)))
  for (call in wide) {
    before <- list(mt_get_state(g), pcg64_get_state(p))
    err <- tryCatch(eval(call), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_match(conditionMessage(err), "is too wide: its width overflows to infinity", fixed = TRUE)
    expect_identical(conditionCall(err), call)
    expect_identical(list(mt_get_state(g), pcg64_get_state(p)), before)
  }
  # The widest finite ranges are drawn, and stay finite.
  expect_true(all(is.finite(mt_uniform(g, 100, -8e307, 8e307))))
  expect_true(all(is.finite(pcg64_uniform(p, 100, 0, .Machine$double.xmax))))

})

test_that("the vectorised checks name the first offending draw", {
  skip_on_valgrind()
  expect_error(check_uniform_bounds(c(0, -1e308, 5), c(1, 1e308, 6), call = NULL),
               "The range from `min` = -1e308 to `max` = 1e308 (draw 2) is too wide", fixed = TRUE)
  expect_error(check_uniform_bounds(0, c(1, 2, Inf), call = NULL), "(draw 3)", fixed = TRUE)
  expect_silent(check_uniform_bounds(c(-1e308, 0), c(0, 1e308), call = NULL))
})

test_that("a narrow range can round up to max, as documented", {
  # A range one unit in the last place wide: u near 1 rounds the sum up to max.
  min <- 1
  max <- 1 + 2^-52
  g <- mt19937(5)
  x <- mt_uniform(g, 1000, min, max)
  expect_true(all(x == min | x == max))
  expect_true(any(x == max))
  expect_true(all(mt_uniform(g, 1e4) < 1))
})

# The seed forms as an earlier, element-by-element implementation read them:
# an independent oracle for the vectorised and native code.
reference_words <- function(x) {
  if (is.character(x)) {
    return(unlist(lapply(x, function(s) {
      limbs <- 0
      if (grepl("^0[xX]", s)) {
        digits <- strsplit(substring(s, 3L), "")[[1]]
        for (d in digits) limbs <- mul_add(limbs, 16, strtoi(d, 16L))
      } else {
        for (d in strsplit(s, "")[[1]]) limbs <- mul_add(limbs, 10, as.numeric(d))
      }
      if (length(limbs) %% 2L) limbs <- c(limbs, 0)
      words <- limbs[c(TRUE, FALSE)] + limbs[c(FALSE, TRUE)] * 65536
      words[seq_len(max(c(1L, which(words != 0))))]
    })))
  }
  unlist(lapply(x, function(v) if (v >= 2^32) c(v %% 2^32, v %/% 2^32) else v))
}

# limbs (base 2^16, least significant first) times m plus d.
mul_add <- function(limbs, m, d) {
  carry <- d
  for (i in seq_along(limbs)) {
    v <- limbs[[i]] * m + carry
    limbs[[i]] <- v %% 65536
    carry <- v %/% 65536
  }
  if (carry > 0) limbs <- c(limbs, carry)
  limbs
}

test_that("long seeds are read as their words, whatever their form", {
  r <- mt19937(20261218)
  digits <- function(n, set) paste(mt_sample(r, set, n, replace = TRUE), collapse = "")
  decimal <- c("0", "7", "4294967295", "4294967296", "18446744073709551615", "000123",
               vapply(c(9, 10, 18, 19, 50, 300), function(n) digits(n, 0:9), ""))
  hex <- c("0x0", "0xFFFFFFFF", "0x100000000", paste0("0x", digits(77, c(0:9, letters[1:6]))))
  numbers <- c(0, 1, 2^32 - 1, 2^32, 2^53 + 2, 2^64 - 2048, mt_uniform(r, 20, 0, 2^64) %/% 2048 * 2048)
  for (s in c(decimal, hex)) {
    expect_identical(seed_words(s, "seed", NULL), reference_words(s), label = s)
  }
  expect_identical(seed_words(decimal, "seed", NULL), reference_words(decimal))
  expect_identical(seed_words(numbers, "seed", NULL), reference_words(numbers))
  # Long inputs take the same path: spot checks against their short forms.
  big <- strrep("9", 20000)
  words <- seed_words(big, "seed", NULL)
  expect_length(words, ceiling(20000 * log2(10) / 32))
  expect_identical(pcg64_random(pcg64(big), 2), pcg64_random(pcg64(words), 2))
  million <- as.double(seq_len(1e6))
  expect_identical(seed_words(million, "seed", NULL), million)
  expect_identical(seed_words(c(2^40, 3), "seed", NULL), c(0, 256, 3))
  # Advance distances read decimal strings through the same path.
  expect_identical(pcg64_get_state(pcg64_advance(pcg64(1), "340282366920938463463374607431768211455")),
                   pcg64_get_state(pcg64_advance(pcg64(1), -1)))
})

test_that("seeds shorter than four words are padded with zero words, as documented", {
  same <- list(7, c(7, 0), c(7, 0, 0), c(7, 0, 0, 0))
  draws <- lapply(same, function(s) pcg64_random(pcg64(s), 3))
  for (d in draws[-1]) expect_identical(d, draws[[1]])
  expect_false(identical(pcg64_random(pcg64(c(7, 0, 0, 0, 0)), 3), draws[[1]]))
  expect_identical(pcg64_random(pcg64(-2^32), 3), pcg64_random(pcg64(0), 3))
})
