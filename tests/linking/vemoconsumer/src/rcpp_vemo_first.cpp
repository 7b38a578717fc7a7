// An Rcpp function as a package author writes one, with vemo's header
// included BEFORE Rcpp's: the refused accessor throws, Rcpp unwinds the
// function (releasing its arguments) and reports vemo's message as an R error.
#include <vemo/r_api.h>
#include <Rcpp.h>

#include <vector>

// [[Rcpp::export]]
double consumer_rcpp_first_impl(SEXP g, Rcpp::NumericVector x) {
  // Alive when the accessor refuses: freed by the unwinding, as `x` is released.
  std::vector<double> copy(x.begin(), x.end());
  vemo::pcg64_ref rng = vemo::r::pcg64_or_throw(g);
  return (copy.empty() ? 0.0 : copy[0]) + rng.random();
}

// As Rcpp::compileAttributes() writes the export.
extern "C" SEXP consumer_rcpp_first(SEXP g, SEXP x) {
  BEGIN_RCPP
  Rcpp::RObject rcpp_result_gen;
  Rcpp::traits::input_parameter<Rcpp::NumericVector>::type x_(x);
  rcpp_result_gen = Rcpp::wrap(consumer_rcpp_first_impl(g, x_));
  return rcpp_result_gen;
  END_RCPP
}
