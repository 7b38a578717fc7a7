# The PCG64 multivariate normal: its normals (the reference's, one output at
# a time), its values from factors made by base R (exact for "svd", within
# the rounding bound for "eigen" and "cholesky", whose LAPACK routines base R
# does not call), its refusals and its shape.

# mean + F z for each row of z (n x k), summed from 0 in order.
ref_mvnorm_values <- function(z, mean, f) {
  k <- length(mean)
  out <- matrix(0, nrow(z), k)
  for (i in seq_len(nrow(z))) {
    for (r in seq_len(k)) {
      acc <- 0
      for (j in seq_len(k)) acc <- acc + z[i, j] * f[r, j]
      out[i, r] <- mean[[r]] + acc
    }
  }
  out
}

# n x k normals from the reference, row by row.
ref_normal_rows <- function(src, n, k) matrix(ref_each(src, n * k, ref_normal), n, k, byrow = TRUE)

# The bound on a value's rounding: a few units of 2^-52 in |m_r| + sum_j |z_j F[r, j]|.
mvnorm_bound <- function(z, mean, f) {
  8 * 2^-52 * (matrix(abs(mean), nrow(z), length(mean), byrow = TRUE) + abs(z) %*% t(abs(f)))
}

mvnorm_sigmas <- list(
  two = matrix(c(4, 2, 2, 3), 2),
  three = matrix(c(2, -0.3, 0.5, -0.3, 1, 0.2, 0.5, 0.2, 3), 3),
  scaled = crossprod(matrix(c(1, 2, 0.5, -1, 3, 0.1, 0.7, -2, 1.5, 0, 1, 2, -0.4, 0.3, 0.9, 1.1), 4)) * 1e3
)

test_that("the svd factor is base R's, and the values are the loop over it", {
  for (name in names(mvnorm_sigmas)) {
    sigma <- mvnorm_sigmas[[name]]
    k <- nrow(sigma)
    mean <- seq_len(k) * 1.5 - 2
    s <- svd(sigma)
    f <- sweep(s$u, 2L, sqrt(s$d), "*")
    expect_stream(function(g) pcg64_mvnorm(g, 40, mean, sigma),
                  function(src) ref_mvnorm_values(ref_normal_rows(src, 40, k), mean, f),
                  paste("svd", name))
  }
})

test_that("eigen and cholesky values are the loop over their factors, which are near base R's", {
  for (name in names(mvnorm_sigmas)) {
    sigma <- mvnorm_sigmas[[name]]
    k <- nrow(sigma)
    mean <- c(10, -3, 0.5, 1e3)[seq_len(k)]
    e <- eigen(sigma, symmetric = TRUE)
    near <- list(eigen = sweep(e$vectors[, k:1], 2L, sqrt(abs(e$values[k:1])), "*"),
                 cholesky = t(chol(sigma)))
    for (method in names(near)) {
      label <- paste(method, name)
      # The factor the draws use, from dsyevd or dpotrf("L"), which base R
      # does not call.
      f <- ffi("ffi_pcg64_mvnorm_factor", sigma, match(method, c("svd", "eigen", "cholesky")))
      expect_stream(function(g) pcg64_mvnorm(g, 30, mean, sigma, method),
                    function(src) ref_mvnorm_values(ref_normal_rows(src, 30, k), mean, f), label)
      # Base R's factors: t(chol()) within a rounding or so of dpotrf's L;
      # dsyevr's eigenvectors (signs aside) within 1e-13 of dsyevd's.
      other <- near[[method]]
      if (method == "eigen") other <- sweep(other, 2L, sign(colSums(other * f)), "*")
      tol <- if (method == "cholesky") 4 * 2^-52 * max(abs(f)) else 1e-13 * max(abs(f))
      expect_lte(max(abs(f - other)), tol, label = label)
      if (method == "cholesky") {
        z <- ref_normal_rows(word_source(pcg64(1)), 30, k)
        x <- ref_mvnorm_values(z, mean, f)
        expect_true(all(abs(x - ref_mvnorm_values(z, mean, other)) <= mvnorm_bound(z, mean, f)), label = label)
      }
    }
  }
})

test_that("eigen and cholesky read only the lower triangle of a sigma symmetric within the tolerance", {
  sigma <- mvnorm_sigmas$three
  lower <- sigma
  upper <- upper.tri(sigma)
  # Off by up to 50 units of 2^-52 times the largest element: accepted.
  sigma[upper] <- sigma[upper] * (1 + c(-40, 25, 50) * 2^-52)
  expect_false(isSymmetric(sigma, tol = 0))
  for (method in c("eigen", "cholesky")) {
    expect_identical(pcg64_mvnorm(pcg64(5), 20, c(1, 2, 3), sigma, method),
                     pcg64_mvnorm(pcg64(5), 20, c(1, 2, 3), lower, method), label = method)
  }
})

test_that("semidefinite covariances draw from their law; k = 1 is a scaled normal", {
  # Rank 2 in three dimensions: the third component is the sum of the others.
  a <- matrix(c(1, 0, 1, 0.5, 2, 2.5), 3)
  sigma <- a %*% t(a)
  for (method in c("svd", "eigen")) {
    x <- pcg64_mvnorm(pcg64(9), 2e4, c(0, 1, 2), sigma, method)
    expect_lt(max(abs(cov(x) - sigma)), 0.2, label = method)
    expect_lt(max(abs(x[, 3] - x[, 1] - x[, 2] - 1)), 1e-6, label = method)
  }
  z <- pcg64_normal(pcg64(3), 5)
  for (method in c("svd", "eigen", "cholesky")) {
    expect_identical(pcg64_mvnorm(pcg64(3), 5, 2, 9, method), matrix(2 + (0 + z * 3)), label = method)
  }
})

test_that("the result is n x k, named from the mean or else from sigma, and n = 0 draws nothing", {
  sigma <- matrix(c(1, 0.5, 0.5, 1), 2, dimnames = list(c("p", "q"), c("u", "v")))
  expect_identical(colnames(pcg64_mvnorm(pcg64(), 3, c(a = 0, b = 0), sigma)), c("a", "b"))
  expect_identical(colnames(pcg64_mvnorm(pcg64(), 3, c(0, 0), sigma)), c("u", "v"))
  expect_null(dimnames(pcg64_mvnorm(pcg64(), 3, c(0, 0), unname(sigma))))
  g <- pcg64(4)
  before <- pcg64_get_state(g)
  expect_identical(dim(pcg64_mvnorm(g, 0, c(0, 0), sigma)), c(0L, 2L))
  expect_identical(pcg64_get_state(g), before)
  # Vectors split across calls and chunks are one stream.
  whole <- pcg64_mvnorm(pcg64(6), 7000, 1:10 + 0, diag(10) + 0.5)
  g <- pcg64(6)
  parts <- rbind(pcg64_mvnorm(g, 1, 1:10 + 0, diag(10) + 0.5), pcg64_mvnorm(g, 6999, 1:10 + 0, diag(10) + 0.5))
  expect_identical(parts, whole)
})

test_that("bad arguments are refused with a classed error naming them, before drawing", {
  g <- pcg64(11)
  before <- pcg64_get_state(g)
  s2 <- matrix(c(1, 0.5, 0.5, 1), 2)
  cases <- list(
    list(quote(pcg64_mvnorm(g, 2, c(0, NA), s2)), "`mean` must hold finite numbers; element 2 is NA."),
    list(quote(pcg64_mvnorm(g, 2, double(), s2)), "`mean` must be a numeric vector of finite numbers"),
    list(quote(pcg64_mvnorm(g, 2, "0", s2)), "`mean` must be a numeric vector"),
    list(quote(pcg64_mvnorm(g, 2, sigma = s2)), "`mean` is missing, with no default."),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0))), "`sigma` is missing, with no default."),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0, 0), s2)), "`sigma` must be a numeric 3 x 3 matrix"),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), c(1, 0.5, 0.5, 1))), "`sigma` must be a numeric 2 x 2 matrix"),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), matrix(c(1, NaN, NaN, 1), 2))), "`sigma` must hold finite numbers; element 2 is NaN."),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), matrix(c(1, 0.5, 0.5 + 1e-13, 1), 2))),
         "`sigma` must be symmetric; sigma[2, 1] and sigma[1, 2] differ by 1e-13."),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), matrix(c(1, 2, 2, 1), 2))), "`sigma` must be positive semidefinite"),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), matrix(c(1, 2, 2, 1), 2), "eigen")),
         "`sigma` must be positive semidefinite"),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), matrix(1, 2, 2), "cholesky")),
         "`sigma` must be positive definite for `method = \"cholesky\"`"),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), s2, "qr")), "`method` must be one of \"svd\", \"eigen\" or \"cholesky\""),
    list(quote(pcg64_mvnorm(g, 2, c(0, 0), s2, c("svd", "eigen"))), "`method` must be one of"),
    list(quote(pcg64_mvnorm(g, 2^31 - 1, c(0, 0), s2)), "`n` times the length of `mean` must be at most 2147483647"),
    list(quote(pcg64_mvnorm(g, -1, c(0, 0), s2)), "`n` must be a single whole number from 0"),
    list(quote(pcg64_mvnorm(mt19937(), 1, 0, 1)), "`g` must be a generator created by `pcg64()`")
  )
  for (case in cases) {
    err <- expect_error(eval(case[[1]]), case[[2]], fixed = TRUE, class = "vemo_error_argument",
                        label = deparse(case[[1]]))
    expect_identical(conditionCall(err)[[1L]], quote(pcg64_mvnorm), label = deparse(case[[1]]))
  }
  expect_identical(pcg64_get_state(g), before)
})
