# Generators that travel: through saveRDS(), serialize(), save() and cluster
# workers a generator arrives live with the state it had when it left (cached
# normal and pending half-word included) and continues bit for bit, as a new
# generator independent of the original. Payloads that do not parse give a
# clear error, never a crash or a generator in an invalid state.

kinds <- list(
  mt = list(new = function() mt19937(11), copy = mt_copy,
            advance = function(g) mt_gauss(g),  # leaves a normal deviate cached
            draw = function(g) list(mt_gauss(g), mt_random(g, 3), mt_randn(g, 3))),
  pcg64 = list(new = function() pcg64(11), copy = pcg64_copy,
               advance = function(g) pcg64_integers(g, 0, 10, 1),  # leaves a half-word pending
               draw = function(g) list(pcg64_integers(g, 0, 10, 3), pcg64_random(g, 2)))
)

# A generator with something pending, and the values it will draw next.
prepared <- function(k) {
  g <- k$new()
  k$advance(g)
  list(g = g, expected = k$draw(k$copy(g)))
}

round_trips <- list(
  saveRDS = function(x) {
    path <- tempfile(fileext = ".rds")
    on.exit(unlink(path))
    saveRDS(x, path)
    readRDS(path)
  },
  serialize_xdr = function(x) unserialize(serialize(x, NULL)),
  serialize_native = function(x) unserialize(serialize(x, NULL, xdr = FALSE)),
  serialize_ascii = function(x) unserialize(serialize(x, NULL, ascii = TRUE)),
  save_load = function(x) {
    path <- tempfile(fileext = ".RData")
    on.exit(unlink(path))
    saved <- x
    save(saved, file = path)
    env <- new.env()
    load(path, envir = env)
    env$saved
  }
)

test_that("every way of saving a generator restores it live, continuing exactly", {
  for (kind in names(kinds)) {
    k <- kinds[[kind]]
    for (how in names(round_trips)) {
      label <- paste(kind, how)
      p <- prepared(k)
      restored <- round_trips[[how]](p$g)
      expect_output(print(restored), "live>", fixed = TRUE)
      expect_identical(k$draw(restored), p$expected, label = label)
      # The original goes on with its own stream.
      expect_identical(k$draw(p$g), p$expected, label = label)
    }
  }
})

test_that("one generator saved twice in an object comes back as one shared generator", {
  for (kind in names(kinds)) {
    k <- kinds[[kind]]
    p <- prepared(k)
    back <- round_trips$serialize_xdr(list(a = p$g, b = p$g, nested = list(p$g)))
    reference <- k$copy(p$g)
    expect_identical(list(k$draw(back$a), k$draw(back$b), k$draw(back$nested[[1]])),
                     list(k$draw(reference), k$draw(reference), k$draw(reference)), label = kind)
  }
})

test_that("a generator saved here continues exactly in a fresh R process", {
  gens <- lapply(kinds, prepared)
  path <- tempfile(fileext = ".rds")
  out <- tempfile(fileext = ".rds")
  on.exit(unlink(c(path, out)))
  saveRDS(lapply(gens, `[[`, "g"), path)
  # vemo is neither attached nor loaded: reading the generators loads it.
  status <- run_script(c(
    sprintf('x <- readRDS("%s")', path),
    'loaded <- isNamespaceLoaded("vemo")',
    'draws <- list(mt = list(vemo::mt_gauss(x$mt), vemo::mt_random(x$mt, 3), vemo::mt_randn(x$mt, 3)),',
    '              pcg64 = list(vemo::pcg64_integers(x$pcg64, 0, 10, 3), vemo::pcg64_random(x$pcg64, 2)))',
    sprintf('saveRDS(list(loaded = loaded, attached = "package:vemo" %%in%% search(), draws = draws), "%s")', out)
  ))
  expect_identical(status, 0L)
  child <- readRDS(out)
  expect_true(child$loaded)
  expect_false(child$attached)
  expect_identical(child$draws, lapply(gens, `[[`, "expected"))
})

test_that("cluster workers receive live generators, and send them back", {
  skip_on_os("windows")  # mclapply() forks
  gens <- lapply(kinds, prepared)
  draw_both <- function(g) {
    list(mt = list(vemo::mt_gauss(g$mt), vemo::mt_random(g$mt, 3), vemo::mt_randn(g$mt, 3)),
         pcg64 = list(vemo::pcg64_integers(g$pcg64, 0, 10, 3), vemo::pcg64_random(g$pcg64, 2)))
  }
  environment(draw_both) <- globalenv()  # sent to the workers without this file's frames
  generators <- lapply(gens, `[[`, "g")
  expected <- lapply(gens, `[[`, "expected")

  cl <- parallel::makeCluster(2L)
  on.exit(parallel::stopCluster(cl))
  set_libs <- function(libs) invisible(.libPaths(libs))
  environment(set_libs) <- globalenv()  # the workers' own .libPaths(), not a copy of ours
  parallel::clusterCall(cl, set_libs, .libPaths())
  # Each worker gets its own copy of the same state, so the same values.
  from_workers <- parallel::clusterCall(cl, draw_both, generators)
  expect_identical(from_workers, list(expected, expected))
  # A generator a worker has drawn from comes back live, continuing there.
  back <- parallel::clusterCall(cl, function(g) {
    vemo::mt_random(g$mt, 1)
    vemo::pcg64_integers(g$pcg64, 0, 10, 1)
    g
  }, generators)[[1]]
  copies <- function() lapply(generators, function(g) if (inherits(g, "vemo_mt19937")) mt_copy(g) else pcg64_copy(g))
  reference <- copies()
  mt_random(reference$mt, 1)
  pcg64_integers(reference$pcg64, 0, 10, 1)
  expect_identical(draw_both(back), draw_both(reference))

  forked <- parallel::mclapply(1:2, function(i) list(draws = draw_both(generators), g = generators),
                               mc.cores = 2L)
  expect_identical(lapply(forked, `[[`, "draws"), list(expected, expected))
  # Returned from a forked child, where the draws above moved it on.
  reference <- copies()
  draw_both(reference)
  expect_identical(draw_both(forked[[1]]$g), draw_both(reference))
  # The original, untouched by all of this, still has its own stream.
  expect_identical(draw_both(generators), expected)
})

test_that("a record of format version 1, without a checksum, still loads", {
  for (kind in names(kinds)) {
    p <- prepared(kinds[[kind]])
    old <- unserialize(with_payload(serialize(p$g, NULL), as_version_1()))
    expect_identical(kinds[[kind]]$draw(old), p$expected, label = kind)
  }
})

test_that("a payload that does not parse gives a clear error when read", {
  # MT19937 record: header 1-12, words 13-2508, index 2509-2512, flag 2513-2516, normal 2517-2524.
  # PCG64 record: header 1-12, state 13-28, increment 29-44, flag 45-48, half-word 49-52.
  # Then, since format version 2, the checksum (8 bytes); the field checks are
  # seen on version 1 records, which have none.
  v1 <- as_version_1
  cases <- list(
    list("mt", "future version", set_bytes(8, 3), "format version 3, which this version of vemo"),
    list("mt", "version 0", set_bytes(8, 0), "damaged (an impossible format version)"),
    list("pcg64", "version 256", set_bytes(7, 1), "damaged (an impossible format version)"),
    list("mt", "version 2^32 - 1", set_bytes(5:8, 255), "damaged (an impossible format version)"),
    list("mt", "unknown kind", set_bytes(12, 9), "an unknown kind of generator"),
    list("mt", "kind of the other handle", set_bytes(12, 2), "a record of another kind than its handle"),
    list("pcg64", "kind of the other handle", set_bytes(12, 1), "a record of another kind than its handle"),
    list("mt", "no room for a checksum", function(r) r[1:14], "a record too short for its checksum"),
    list("mt", "cut short", v1(function(r) r[-length(r)]), "an MT19937 record of the wrong length"),
    list("mt", "too long", v1(function(r) c(r, as.raw(0))), "an MT19937 record of the wrong length"),
    list("pcg64", "cut short", v1(function(r) r[1:40]), "a PCG64 record of the wrong length"),
    list("pcg64", "header only", v1(function(r) r[1:12]), "a PCG64 record of the wrong length"),
    list("mt", "no header", function(r) r[1:8], "not a generator record"),
    list("mt", "not ours", set_bytes(1, 0x56), "not a generator record"),
    list("mt", "degenerate words", v1(set_bytes(13:2508, 0)), "degenerate MT19937 state words"),
    list("mt", "position past the block", v1(set_bytes(2509:2512, u32(625))), "an MT19937 position beyond 624"),
    list("mt", "flag other than 0 or 1", v1(set_bytes(2513:2516, u32(2))), "cached-normal flag other than 0 or 1"),
    list("mt", "cached normal NaN", v1(set_bytes(2517:2518, c(0x7f, 0xf8))), "cached normal that is not finite"),
    list("pcg64", "even increment", v1(function(r) replace(r, 44, r[[44]] & as.raw(0xfe))), "an even PCG64 increment"),
    list("pcg64", "flag other than 0 or 1", v1(set_bytes(45:48, u32(3))), "a PCG64 pending flag other than 0 or 1")
  )
  for (case in cases) {
    k <- kinds[[case[[1]]]]
    g <- k$new()
    k$advance(g)
    tampered <- with_payload(serialize(list(g), NULL), case[[3]])
    expect_error(unserialize(tampered), case[[4]], fixed = TRUE,
                 label = paste(case[[1]], case[[2]]))
  }
  # The stream cut anywhere: R's own reading error, never a crash.
  bytes <- serialize(list(mt19937(), pcg64()), NULL)
  for (n in c(10L, 40L, 200L, 1000L, length(bytes) - 1L)) {
    expect_error(unserialize(bytes[seq_len(n)]), label = sprintf("first %d bytes", n))
  }
})

test_that("a changed byte anywhere in a saved record is refused as damage", {
  damaged <- "A saved vemo generator is damaged (its checksum does not match)"
  # Every byte of a PCG64 record past its header, and of an MT19937 record's
  # fields at a spread of places; each change alone would be a valid state.
  positions <- list(mt = c(13:40, seq(41, 2508, by = 97), 2509:2532), pcg64 = 13:60)
  for (kind in names(kinds)) {
    k <- kinds[[kind]]
    g <- k$new()
    k$advance(g)
    bytes <- serialize(g, NULL)
    for (at in positions[[kind]]) {
      expect_error(unserialize(with_payload(bytes, flip_byte(at))), damaged, fixed = TRUE,
                   label = paste(kind, "byte", at))
    }
  }
  # The seed material travels beside the record (on the handle) and is
  # covered by the checksum too: a seed word changed in the stream is refused.
  g <- pcg64(3735928559, spawn_key = c(7, 8))
  pcg64_spawn(g, 2)
  bytes <- serialize(g, NULL, xdr = TRUE)
  for (value in list(3735928559, 8, 2)) {
    word <- writeBin(value, raw(), endian = "big")
    at <- Filter(function(i) identical(bytes[i:(i + 7L)], word), seq_len(length(bytes) - 7L))
    expect_length(at, 1L)
    # A bit that keeps the number whole, and one that does not.
    for (change in list(c(2L, 0x10), c(7L, 1))) {
      changed <- replace(bytes, at + change[[1]], xor(bytes[[at + change[[1]]]], as.raw(change[[2]])))
      expect_error(unserialize(changed), "A saved vemo generator is damaged", fixed = TRUE,
                   label = format(value))
    }
  }
})

test_that("an untampered edit of the record is read as the state it describes", {
  # The edit machinery itself: setting the pending flag by hand reveals the
  # half-word the record carries.
  g <- pcg64(42)
  pcg64_integers(g, 0, 10, 1)
  pcg64_integers(g, 0, 10, 1)  # the pending half-word used, but still in the record
  back <- unserialize(with_payload(serialize(g, NULL), as_version_1(set_bytes(45:48, u32(1)))))
  expect_identical(pcg64_get_state(back)[c("has_spare32", "spare32")],
                   list(has_spare32 = TRUE, spare32 = 3324115917))
})

test_that("a generator saved before generators could travel fails with a classed error", {
  # What such a file holds: the handle alone, which R restores with a null address.
  cases <- list(
    list(class = "vemo_mt19937", new = function() ffi("ffi_mt_new"), draw = function(g) mt_random(g),
         state = "`mt_get_state()` and `mt_set_state()`", kind = "MT19937"),
    list(class = "vemo_pcg64", new = function() ffi("ffi_pcg64_new"), draw = function(g) pcg64_random(g, 2),
         state = "`pcg64_get_state()` and `pcg64_set_state()`", kind = "PCG64")
  )
  for (case in cases) {
    path <- tempfile(fileext = ".rds")
    saveRDS(structure(list(handle = case$new()), class = c(case$class, "vemo_generator")), path)
    old <- readRDS(path)
    unlink(path)
    expect_output(print(old), sprintf("<%s generator: finalized", case$kind), fixed = TRUE)
    err <- tryCatch(case$draw(old), error = identity)
    expect_s3_class(err, c("vemo_error_finalized", "vemo_error_argument"))
    expect_match(conditionMessage(err), sprintf("`g` is a finalized %s generator", case$kind),
                 fixed = TRUE)
    expect_match(conditionMessage(err), case$state, fixed = TRUE)
    expect_identical(deparse(conditionCall(err))[[1]], deparse(body(case$draw)))
  }
})
