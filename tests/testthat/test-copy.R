# Copies: assignment shares one generator; mt_copy() and pcg64_copy() make an
# independent one with the same state, pending values included.

kinds <- list(
  mt = list(new = function() mt19937(7), copy = mt_copy,
            # leaves a normal deviate cached
            advance = function(g) mt_gauss(g),
            draw = function(g) list(mt_gauss(g), mt_random(g, 3), mt_randn(g, 3))),
  pcg64 = list(new = function() pcg64(7), copy = pcg64_copy,
               # leaves a half-word pending
               advance = function(g) pcg64_integers(g, 0, 10, 1),
               draw = function(g) list(pcg64_integers(g, 0, 10, 3), pcg64_random(g, 2)))
)

test_that("a copy continues the same stream and never affects the original", {
  for (kind in names(kinds)) {
    k <- kinds[[kind]]
    g <- k$new()
    k$advance(g)
    alias <- g
    copy <- k$copy(g)
    expect_s3_class(copy, class(g)[[1L]])
    first <- k$draw(g)
    # `alias` is `g`: it has moved on.
    expect_false(identical(k$draw(alias), first), label = kind)
    # The copy has not, and drawing from it leaves `g` where it was.
    expect_identical(k$draw(copy), first, label = kind)
    reference <- k$new()
    k$advance(reference)
    for (i in 1:2) k$draw(reference)  # `first` and the alias draw
    expect_identical(k$draw(g), k$draw(reference), label = kind)
  }
})

test_that("further fields are copied and their environments cloned", {
  g <- pcg64(3)
  # A field of the kind seed material will take: an environment of its own.
  env <- new.env()
  env$children <- 0L
  h <- vemo:::new_generator(.subset2(g, 1L), "vemo_pcg64", seed = env, label = "a")
  copy <- pcg64_copy(h)
  expect_identical(names(copy), c("handle", "anchor", "seed", "label"))
  expect_identical(copy$label, "a")
  copy$seed$children <- 5L
  expect_identical(env$children, 0L)
})

test_that("copying refuses other objects and finalized generators", {
  expect_error(mt_copy(pcg64()), "`g` must be a generator created by `mt19937()`", fixed = TRUE,
               class = "vemo_error_argument")
  expect_error(pcg64_copy(NULL), "`g` must be a generator created by `pcg64()`", fixed = TRUE,
               class = "vemo_error_argument")
  dead <- structure(list(handle = cleared(ffi("ffi_pcg64_new"))), class = c("vemo_pcg64", "vemo_generator"))
  expect_error(pcg64_copy(dead), class = "vemo_error_finalized")
  expect_error(ffi("ffi_mt_copy", cleared(mt_handle())), "`vemo_mt` pointer has been finalized.", fixed = TRUE)
  expect_error(ffi("ffi_pcg64_copy", mt_handle()), "Expected PCG64 external pointer.", fixed = TRUE)
})
