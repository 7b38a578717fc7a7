// The same with Rcpp's header first, and the MT19937 accessor; the standard
// headers come last, after R's, as they may in any package.
#include <Rcpp.h>
#include <vemo/r_api.h>

#include <string>

// [[Rcpp::export]]
double consumer_rcpp_second_impl(SEXP g, Rcpp::NumericVector x) {
  std::string label(static_cast<size_t>(x.length()), 'x');  // alive at a refusal
  vemo::mt19937_ref rng = vemo::r::mt19937_or_throw(g);
  return (label.empty() ? 0.0 : x[0]) + rng.random();
}

// As Rcpp::compileAttributes() writes the export.
extern "C" SEXP consumer_rcpp_second(SEXP g, SEXP x) {
  BEGIN_RCPP
  Rcpp::RObject rcpp_result_gen;
  Rcpp::traits::input_parameter<Rcpp::NumericVector>::type x_(x);
  rcpp_result_gen = Rcpp::wrap(consumer_rcpp_second_impl(g, x_));
  return rcpp_result_gen;
  END_RCPP
}
