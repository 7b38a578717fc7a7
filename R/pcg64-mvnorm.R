#' Multivariate normal vectors from a PCG64 generator
#'
#' `pcg64_mvnorm()` draws `n` vectors `mean + F z`, where `z` holds `k`
#' standard normal deviates (as [pcg64_normal()] draws them) and `F` is a
#' factor of the covariance, `F F' = sigma`. A call takes `n * k` normals,
#' one after another: the first vector's `k` first. The factor is worked out
#' once per call, by LAPACK, before anything is drawn:
#' * `"svd"`: `dgesdd`, `sigma = U diag(d) V'`, `F[r, c] = U[r, c] *
#'   sqrt(d[c])` with the singular values in decreasing order (the factor
#'   [svd()] gives); for any positive semidefinite `sigma`.
#' * `"eigen"`: `dsyevd` on the lower triangle, eigenvalues `l` in
#'   increasing order with eigenvectors `V`, `F[r, c] = V[r, c] *
#'   sqrt(abs(l[c]))`; for any positive semidefinite `sigma`. (Base R's
#'   [eigen()] calls another routine, whose eigenvectors may differ in
#'   sign.)
#' * `"cholesky"`: `dpotrf` on the lower triangle, `F` the lower factor
#'   `L`, `sigma = L L'`; for a positive definite `sigma` only.
#'
#' Component `r` of a vector is `mean[r] + acc`, with `acc` summed from 0 as
#' `acc + z[j] * F[r, j]` for `j` = 1 to `k`, each operation rounded on its
#' own.
#'
#' The normals are fixed to the bit on every platform. The factor is fixed
#' to the bit for one LAPACK build: another may round it differently in the
#' last bits (and, where `sigma` has repeated eigenvalues, rotate the
#' eigenvectors of the repeated block), so across builds the values keep
#' their law and the normals behind them, not their last bits.
#'
#' `sigma` must be symmetric: an element may differ from its mirror by at
#' most `100 * 2^-52 * max(abs(sigma))`, and within that it is used as given
#' (`"svd"` reads all of it, `"eigen"` and `"cholesky"` only its lower
#' triangle). A `sigma` whose smallest eigenvalue (from `dsyevd`) is below
#' `-1e-8` times its largest in magnitude is refused for `"svd"` and
#' `"eigen"`, rather than drawn from another law; `"cholesky"` refuses any
#' `sigma` that `dpotrf` cannot factor.
#'
#' @inheritParams pcg64_normal
#' @param n Number of vectors, a whole number from 0, with `n * length(mean)`
#'   at most 2147483647.
#' @param mean The mean vector: finite numbers, of length `k` from 1.
#' @param sigma The covariance: a finite numeric `k` by `k` matrix (a single
#'   number when `k` is 1), symmetric and positive semidefinite.
#' @param method How `sigma` is factored: `"svd"` (the default), `"eigen"`
#'   or `"cholesky"`.
#' @return A double matrix with `n` rows and `k` columns, row `i` the `i`-th
#'   vector, columns named from `names(mean)`, else from `colnames(sigma)`.
#' @family PCG64 distributions
#' @export
#' @examples
#' g <- pcg64(1)
#' sigma <- matrix(c(4, 2, 2, 3), 2, 2)
#' pcg64_mvnorm(g, 3, mean = c(x = 0, y = 10), sigma = sigma)
#' pcg64_mvnorm(g, 2, mean = c(0, 0), sigma = sigma, method = "cholesky")
pcg64_mvnorm <- function(g, n = 1L, mean, sigma, method = c("svd", "eigen", "cholesky")) {
  call <- sys.call()
  check_pcg64(g, call)
  n <- check_count(n, "n", call = call)
  mean <- check_mvnorm_mean(mean, call)
  k <- length(mean)
  sigma <- check_mvnorm_sigma(sigma, k, call)
  method <- check_mvnorm_method(method, call)
  if (n * k > 2147483647) {
    abort_argument(sprintf("`n` times the length of `mean` must be at most 2147483647, not %s.",
                           format(n * k, scientific = FALSE)), call)
  }
  factor <- .Call(ffi_pcg64_mvnorm_factor, sigma, match(method, c("svd", "eigen", "cholesky")))
  if (is.integer(factor)) abort_mvnorm_factor(factor, method, call)
  out <- .Call(ffi_pcg64_mvnorm, g, n, as.double(mean), factor)
  names <- if (!is.null(names(mean))) names(mean) else colnames(sigma)
  if (!is.null(names)) dimnames(out) <- list(NULL, names)
  out
}

mvnorm_params <- params(mean = domain_finite, sigma = domain_finite)

check_mvnorm_mean <- function(mean, call) check_values(mean, mvnorm_params$mean, call = call)

# sigma as a double k x k matrix, symmetric within a few roundings of its
# largest element.
check_mvnorm_sigma <- function(sigma, k, call) {
  if (missing(sigma)) abort_missing("sigma", call)
  square <- if (is.matrix(sigma)) identical(dim(sigma), c(k, k)) else k == 1L && length(sigma) == 1L
  if (!is_plain_numeric(sigma) || !square) {
    abort_arg("sigma", sprintf("a numeric %d x %d matrix", k, k), sigma, call)
  }
  s <- check_values(sigma, mvnorm_params$sigma, call = call)
  s <- matrix(s, k, k, dimnames = dimnames(sigma))
  gap <- abs(s - t(s))
  if (max(gap) > 100 * 2^-52 * max(abs(s))) {
    at <- which(gap == max(gap), arr.ind = TRUE)[1L, ]
    abort_argument(sprintf(
      "`sigma` must be symmetric; sigma[%d, %d] and sigma[%d, %d] differ by %s.",
      at[[1L]], at[[2L]], at[[2L]], at[[1L]], format(max(gap), digits = 3L)
    ), call)
  }
  s
}

check_mvnorm_method <- function(method, call) {
  choices <- c("svd", "eigen", "cholesky")
  if (identical(method, choices)) return("svd")
  if (!is.character(method) || length(method) != 1L || is.na(method) || !method %in% choices) {
    abort_arg("method", "one of \"svd\", \"eigen\" or \"cholesky\"", method, call)
  }
  method
}

abort_mvnorm_factor <- function(problem, method, call) {
  abort_argument(switch(problem,
    paste("`sigma` must be positive semidefinite:",
          "its smallest eigenvalue is below -1e-8 times its largest in magnitude."),
    paste("`sigma` must be positive definite for `method = \"cholesky\"`;",
          "use \"svd\" or \"eigen\" for a semidefinite one."),
    sprintf("`sigma` could not be factored: LAPACK did not converge (`method = \"%s\"`).", method)
  ), call)
}
