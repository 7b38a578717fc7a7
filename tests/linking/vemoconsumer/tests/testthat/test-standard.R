test_that("the engines work with std::shuffle and the standard distributions", {
  for (seed in c(5489, 1, 4294967295)) {
    out <- consumer_std_shuffle(1000, seed)
    # The same 32-bit stream as std::mt19937 seeded alike, so the same shuffle.
    expect_identical(out[[1]], out[[2]])
    expect_setequal(out[[1]], 1:1000)
    expect_setequal(out[[3]], 1:1000)
    expect_false(identical(out[[3]], 1:1000))
    expect_true(out[[4]] >= 0 && out[[4]] < 1)
  }
})

test_that("the installed package has the interface version the headers have", {
  version <- consumer_api_version()
  expect_identical(version[[1]], version[[2]])
})
