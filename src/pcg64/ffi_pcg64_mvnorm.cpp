// The PCG64 multivariate normal: a factor F of the covariance (F F' =
// sigma) from LAPACK, worked out and checked before anything is drawn, then
// n k standard normals, one vector's k after another, each vector turned
// into mean + F z by a plain loop in a fixed order.
#define USE_FC_LEN_T
#include <cmath>
#include <cstddef>

#include <R_ext/Lapack.h>

#include <vemo/distributions.h>

#include "host/fill.h"
#include "host/generator.h"
#include "host/r.h"
#include "host/routines.h"
#include "pcg64/pcg64_words.h"
#include "pcg64/pcg64_ziggurat.h"

#ifndef FCONE
#define FCONE
#endif

namespace {

enum FactorMethod { FACTOR_SVD = 1, FACTOR_EIGEN = 2, FACTOR_CHOLESKY = 3 };

// Why a sigma was refused, for the R wrapper's message.
enum FactorProblem { FACTOR_OK = 0, FACTOR_NOT_SEMIDEFINITE = 1, FACTOR_NOT_DEFINITE = 2,
                     FACTOR_NOT_CONVERGED = 3 };

double* scratch(std::size_t n) {
  return reinterpret_cast<double*>(R_alloc(n > 0 ? n : 1, sizeof(double)));
}

int* scratch_int(std::size_t n) { return reinterpret_cast<int*>(R_alloc(n > 0 ? n : 1, sizeof(int))); }

// dsyevd of the lower triangle of a (k x k, overwritten by the eigenvectors
// when `vectors`): the eigenvalues in increasing order into w. LAPACK's info.
int symmetric_eigen(double* a, int k, bool vectors, double* w) {
  const char* jobz = vectors ? "V" : "N";
  int lwork = -1, liwork = -1, info = 0, iwork_size = 0;
  double work_size = 0.0;
  F77_CALL(dsyevd)(jobz, "L", &k, a, &k, w, &work_size, &lwork, &iwork_size, &liwork, &info FCONE FCONE);
  if (info != 0) return info;
  lwork = static_cast<int>(work_size);
  liwork = iwork_size;
  double* work = scratch(static_cast<std::size_t>(lwork));
  int* iwork = scratch_int(static_cast<std::size_t>(liwork));
  F77_CALL(dsyevd)(jobz, "L", &k, a, &k, w, work, &lwork, iwork, &liwork, &info FCONE FCONE);
  return info;
}

// dgesdd of a (k x k, destroyed): the singular values in decreasing order
// into s and the left singular vectors into u. LAPACK's info.
int singular_values(double* a, int k, double* s, double* u) {
  double* vt = scratch(static_cast<std::size_t>(k) * k);
  int* iwork = scratch_int(8 * static_cast<std::size_t>(k));
  int lwork = -1, info = 0;
  double work_size = 0.0;
  F77_CALL(dgesdd)("A", &k, &k, a, &k, s, u, &k, vt, &k, &work_size, &lwork, iwork, &info FCONE);
  if (info != 0) return info;
  lwork = static_cast<int>(work_size);
  double* work = scratch(static_cast<std::size_t>(lwork));
  F77_CALL(dgesdd)("A", &k, &k, a, &k, s, u, &k, vt, &k, work, &lwork, iwork, &info FCONE);
  return info;
}

// Whether eigenvalues w[0..k) (increasing) are those of a positive
// semidefinite matrix up to rounding: the smallest at least -1e-8 times the
// largest in magnitude.
bool semidefinite(const double* w, int k) {
  const double largest = std::fabs(w[0]) > std::fabs(w[k - 1]) ? std::fabs(w[0]) : std::fabs(w[k - 1]);
  return w[0] >= -1e-8 * largest;
}

// The factor of sigma (k x k) into f by `method`, or why there is none.
FactorProblem factor_into(const double* sigma, int k, FactorMethod method, double* f) {
  const std::size_t cells = static_cast<std::size_t>(k) * k;
  double* a = scratch(cells);
  double* w = scratch(static_cast<std::size_t>(k));
  for (std::size_t i = 0; i < cells; ++i) a[i] = sigma[i];
  if (method == FACTOR_CHOLESKY) {
    int info = 0;
    F77_CALL(dpotrf)("L", &k, a, &k, &info FCONE);
    if (info != 0) return FACTOR_NOT_DEFINITE;
    // dpotrf leaves the upper triangle as it found it.
    for (int c = 0; c < k; ++c) {
      for (int r = 0; r < k; ++r) f[r + c * k] = r >= c ? a[r + c * k] : 0.0;
    }
    return FACTOR_OK;
  }
  // Both other methods refuse a sigma that is not semidefinite, by dsyevd's
  // eigenvalues (the eigen method's own).
  const bool vectors = method == FACTOR_EIGEN;
  if (symmetric_eigen(a, k, vectors, w) != 0) return FACTOR_NOT_CONVERGED;
  if (!semidefinite(w, k)) return FACTOR_NOT_SEMIDEFINITE;
  if (method == FACTOR_EIGEN) {
    for (int c = 0; c < k; ++c) {
      const double root = std::sqrt(std::fabs(w[c]));
      for (int r = 0; r < k; ++r) f[r + c * k] = a[r + c * k] * root;
    }
    return FACTOR_OK;
  }
  for (std::size_t i = 0; i < cells; ++i) a[i] = sigma[i];
  double* u = scratch(cells);
  if (singular_values(a, k, w, u) != 0) return FACTOR_NOT_CONVERGED;
  for (int c = 0; c < k; ++c) {
    const double root = std::sqrt(w[c]);
    for (int r = 0; r < k; ++r) f[r + c * k] = u[r + c * k] * root;
  }
  return FACTOR_OK;
}

// x = mean + F z for one vector: x_r = mean_r + (((0 + z_1 F[r, 1]) + z_2
// F[r, 2]) + ...), each product rounded before it is added.
void transform(const double* mean, const double* f, int k, const double* z, double* acc) {
  using vemo::detail::rounded;
  for (int r = 0; r < k; ++r) acc[r] = 0.0;
  for (int j = 0; j < k; ++j) {
    const double zj = z[j];
    const double* column = f + static_cast<std::size_t>(j) * k;
    for (int r = 0; r < k; ++r) acc[r] = acc[r] + rounded(zj * column[r]);
  }
  for (int r = 0; r < k; ++r) acc[r] = mean[r] + acc[r];
}

}  // namespace

SEXP ffi_pcg64_mvnorm_factor(SEXP sigma, SEXP method) {
  if (TYPEOF(sigma) != REALSXP || TYPEOF(method) != INTSXP || XLENGTH(method) != 1) {
    Rf_error("`sigma` must be a double matrix and `method` 1, 2 or 3.");
  }
  const int m = INTEGER(method)[0];
  const double side = std::sqrt(static_cast<double>(XLENGTH(sigma)));
  if (!(m >= FACTOR_SVD && m <= FACTOR_CHOLESKY) || XLENGTH(sigma) < 1 || side != std::floor(side) ||
      side > 46340.0) {
    Rf_error("`sigma` must be a square double matrix and `method` 1, 2 or 3.");
  }
  const int k = static_cast<int>(side);
  const double* s = REAL(sigma);
  for (R_xlen_t i = 0; i < XLENGTH(sigma); ++i) {
    if (!std::isfinite(s[i])) Rf_error("`sigma` must hold finite numbers.");
  }
  SEXP f = PROTECT(Rf_allocMatrix(REALSXP, k, k));
  const FactorProblem problem = factor_into(s, k, static_cast<FactorMethod>(m), REAL(f));
  SEXP out = PROTECT(problem == FACTOR_OK ? f : Rf_ScalarInteger(problem));
  UNPROTECT(2);
  return out;
}

SEXP ffi_pcg64_mvnorm(SEXP g, SEXP n, SEXP mean, SEXP factor) {
  Pcg64State* state = generator_pcg64(g);
  const int count = generator_count(n, "n");
  const R_xlen_t k_long = XLENGTH(mean);
  if (TYPEOF(mean) != REALSXP || TYPEOF(factor) != REALSXP || k_long < 1 ||
      static_cast<double>(k_long) * static_cast<double>(k_long) != static_cast<double>(XLENGTH(factor))) {
    Rf_error("`mean` must be a double vector of length k and `factor` a k x k double matrix.");
  }
  if (static_cast<double>(k_long) * (count > 0 ? count : 1) > 2147483647.0) {
    Rf_error("`n` times the length of `mean` must be at most 2147483647.");
  }
  const int k = static_cast<int>(k_long);
  const double* m = REAL(mean);
  const double* f = REAL(factor);
  // Chunks of whole vectors: their normals drawn together, then turned one
  // by one into the rows of the result.
  const int rows = VEMO_CHUNK / k > 0 ? VEMO_CHUNK / k : 1;
  double* z = scratch(static_cast<std::size_t>(rows) * k);
  double* x = scratch(static_cast<std::size_t>(k));
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, count, k));
  double* values = REAL(out);
  in_chunks(count, [&](int start, int end) {
    Pcg64Words words(state);
    pcg64_fill_normal(words, ZIG_STANDARD, z, static_cast<std::size_t>(end - start) * k);
    for (int i = start; i < end; ++i) {
      transform(m, f, k, z + static_cast<std::size_t>(i - start) * k, x);
      for (int r = 0; r < k; ++r) values[i + static_cast<R_xlen_t>(r) * count] = x[r];
    }
  }, rows);
  UNPROTECT(1);
  return out;
}
