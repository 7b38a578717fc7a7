#' Multivariate normal deviates of the legacy MT19937 family
#'
#' `mt_np_mvnorm()` draws `n` vectors from the normal distribution with mean
#' vector `mean` and covariance matrix `sigma`, as the widely used legacy
#' family of MT19937 draws does: first the `n * k` standard normals of
#' [mt_randn()] (`k = length(mean)`), which fill an `n` by `k` matrix `Z` by
#' row, so that row `i` holds the `i`-th `k` of them, the cached normal used
#' and left as `mt_randn(g, n * k)` uses and leaves it; nothing else is drawn.
#' Then `sigma = U diag(d) t(V)` by [svd()] (LAPACK's `dgesdd`, its signs as
#' returned), `A = sqrt(d) * t(V)`, and the result is `Z %*% A` with `mean`
#' added to each row.
#'
#' The normals, and so the stream, are fixed bit for bit. The values are the
#' legacy family's within a few units in the last place: the order of the
#' sums and the last bits of the decomposition belong to the linear algebra
#' library (with the same LAPACK and BLAS they are identical).
#'
#' `sigma` must be symmetric (each `|sigma[i, j] - sigma[j, i]|` at most
#' `1e-8 + 1e-8 * |sigma[i, j]|`) and positive semi-definite as judged on its
#' decomposition: each entry of `V diag(d) t(V)` within
#' `1e-8 + 1e-8 * |sigma[i, j]|` of `sigma[i, j]`. A singular (rank-deficient)
#' `sigma` that passes is accepted; one that fails is refused, where the
#' legacy family only warns and draws.
#'
#' @inheritParams mt_random
#' @param n Number of vectors, a whole number from 0.
#' @param mean Mean vector: finite numbers, at least one.
#' @param sigma Covariance matrix: a `k` by `k` numeric matrix of finite
#'   numbers, symmetric and positive semi-definite, for `k = length(mean)`.
#' @return A double matrix of `n` rows and `length(mean)` columns, row `i`
#'   the `i`-th draw.
#' @family MT19937 legacy draws
#' @export
#' @examples
#' g <- mt19937()
#' mt_seed_uint32(g, 42)
#' sigma <- matrix(c(1, 0.5, 0.5, 2), 2)
#' mt_np_mvnorm(g, 3, mean = c(0, 10), sigma = sigma)
mt_np_mvnorm <- function(g, n = 1L, mean, sigma) {
  call <- sys.call()
  check_mt(g, call)
  n <- check_count(n, "n", call)
  mean <- check_values(mean, np_mvnorm_params$mean)
  k <- length(mean)
  sigma <- check_values(sigma, np_mvnorm_params$sigma)
  if (!identical(dim(sigma), c(k, k))) {
    abort_arg("sigma", sprintf("a %d by %d matrix", k, k), sigma, call)
  }
  if (!all(abs(sigma - t(sigma)) <= 1e-8 + 1e-8 * abs(sigma))) {
    abort_argument("`sigma` must be symmetric.", call)
  }
  if (n * k > .Machine$integer.max) {
    abort_argument(sprintf("`n * length(mean)` must be at most %d.", .Machine$integer.max), call)
  }
  s <- svd(sigma)
  if (!all(abs(s$v %*% (s$d * t(s$v)) - sigma) <= 1e-8 + 1e-8 * abs(sigma))) {
    abort_argument("`sigma` must be positive semi-definite.", call)
  }
  z <- matrix(mt_randn(g, n * k), nrow = n, ncol = k, byrow = TRUE)
  out <- z %*% (sqrt(s$d) * t(s$v))
  out + rep(as.vector(mean), each = n)
}

np_mvnorm_params <- params(mean = domain_finite, sigma = domain_finite)
