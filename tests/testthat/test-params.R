# The shared parameter vocabulary: declared domains, their wording, and the
# reading of recycled parameters, checked over every distribution with
# recycled parameters through one table. A new distribution adds its row.
#
# Each row: the function, its generator, recycled parameters of lengths that
# make the combinations repeat late, `long` (a parameter that may take the
# values 1, 2, 3, ...), one refused value, and the name of the count when it
# is not `n`.
recycled_rows <- list(
  list(f = mt_normal, params = list(mean = c(0, 10), sd = c(1, 2, 0.5)), long = "sd", bad = list(sd = -1)),
  list(f = mt_lognormal, params = list(meanlog = c(0, 1), sdlog = c(1, 0.5, 2)), long = "meanlog",
       bad = list(meanlog = Inf)),
  list(f = mt_gamma, params = list(shape = c(0.5, 3), scale = c(1, 2, 4)), long = "shape", bad = list(shape = 0)),
  list(f = mt_beta, params = list(shape1 = c(0.5, 3), shape2 = c(2, 0.3, 5)), long = "shape2",
       bad = list(shape1 = NaN)),
  list(f = mt_vonmises, params = list(mu = c(0, 1), kappa = c(0.5, 4, 1e-7)), long = "kappa",
       bad = list(kappa = -1)),
  list(f = mt_triangular, params = list(min = c(0, -1), max = c(1, 5, 2), mode = c(0.5, 0, 1, 0.25)),
       long = NULL, bad = list(mode = NA)),
  list(f = mt_pareto, params = list(shape = c(2, 0.5, 3)), long = "shape", bad = list(shape = -2)),
  list(f = mt_weibull, params = list(shape = c(1.5, 0.5), scale = c(2, 1, 3)), long = "scale",
       bad = list(scale = 0)),
  list(f = mt_binomial, params = list(size = c(10, 1000), prob = c(0.3, 0.9, 0)), long = "size",
       bad = list(size = 2.5)),
  list(f = mt_binomial_btpe, params = list(size = c(10, 1000), prob = c(0.3, 0.9, 1)), long = "size",
       bad = list(size = 2^31)),
  list(f = mt_poisson, params = list(lambda = c(0.5, 30, 0)), long = "lambda", bad = list(lambda = 2e13)),
  list(f = mt_uniform, params = list(min = c(0, 10), max = c(1, 2, 3)), long = "max", bad = list(min = NA)),
  list(f = mt_exponential, params = list(rate = c(1, 0.5, 4)), long = "rate", bad = list(rate = 0)),
  list(f = mt_exponential, params = list(scale = c(1, 0.5, 4)), long = "scale", bad = list(scale = 0)),
  list(f = mt_gamma, params = list(shape = c(0.5, 3), rate = c(1, 2, 4)), long = "rate", bad = list(rate = -1)),
  list(f = mt_randn, params = list(mean = c(0, 10), sd = c(1, 2, 0.5)), long = "mean", bad = list(sd = Inf)),
  list(f = mt_randrange, params = list(start = c(0, -5), stop = c(10, 7, 3), step = c(1, 2)), long = NULL,
       bad = list(step = 0.5), count = "size"),
  list(f = pcg64_normal, params = list(mean = c(0, 10), sd = c(1, 2, 0)), long = "sd", bad = list(sd = -1)),
  list(f = pcg64_lognormal, params = list(meanlog = c(0, 1), sdlog = c(1, 0.5, 2)), long = "sdlog",
       bad = list(sdlog = NA_real_)),
  list(f = pcg64_exponential, params = list(rate = c(1, 0.5, 4)), long = "rate", bad = list(rate = -1)),
  list(f = pcg64_exponential, params = list(scale = c(1, 0.5, 4)), long = "scale", bad = list(scale = 0)),
  list(f = pcg64_gamma, params = list(shape = c(0.5, 3, 0), scale = c(1, 2)), long = "shape",
       bad = list(shape = -1)),
  list(f = pcg64_gamma, params = list(shape = c(0.5, 3), rate = c(1, 2, 4)), long = "rate",
       bad = list(rate = Inf)),
  list(f = pcg64_beta, params = list(shape1 = c(0.5, 3), shape2 = c(2, 0.3, 5)), long = "shape1",
       bad = list(shape2 = 0)),
  list(f = pcg64_chisq, params = list(df = c(0.5, 3, 40)), long = "df", bad = list(df = 0)),
  list(f = pcg64_chisq, params = list(df = c(0.6, 3), ncp = c(0, 2, 30, 2e13)), long = "ncp",
       bad = list(ncp = -1)),
  list(f = pcg64_poisson, params = list(lambda = c(0.5, 30, 0, 4)), long = "lambda", bad = list(lambda = -1)),
  list(f = pcg64_binomial, params = list(size = c(10, 1000), prob = c(0.3, 0.9, 0)), long = "size",
       bad = list(prob = 1.5)),
  list(f = pcg64_geometric, params = list(prob = c(0.5, 0.01, 1)), long = NULL, bad = list(prob = 0)),
  list(f = pcg64_logseries, params = list(prob = c(0.5, 0.9, 0)), long = NULL, bad = list(prob = 1)),
  list(f = pcg64_negative_binomial, params = list(size = c(3, 0.5), prob = c(0.5, 0.9, 1)), long = "size",
       bad = list(prob = 0)),
  list(f = pcg64_hypergeometric, params = list(m = c(50, 5), n = c(50, 20, 30), k = c(20, 3)), long = NULL,
       bad = list(m = -1), count = "nn"),
  list(f = pcg64_uniform, params = list(min = c(0, 10), max = c(1, 2, 3)), long = "max", bad = list(max = NaN)),
  # The legacy family's continuous draws.
  list(f = mt_np_exponential, params = list(scale = c(1, 0.5, 4)), long = "scale", bad = list(scale = 0)),
  list(f = mt_np_gamma, params = list(shape = c(0.3, 3, 0), scale = c(1, 2)), long = "shape",
       bad = list(shape = -1)),
  list(f = mt_np_beta, params = list(shape1 = c(0.4, 3), shape2 = c(2, 0.3, 5)), long = "shape2",
       bad = list(shape1 = 0)),
  list(f = mt_np_chisq, params = list(df = c(0.6, 3, 40)), long = "df", bad = list(df = 0)),
  list(f = mt_np_chisq, params = list(df = c(0.6, 3), ncp = c(0, 2, 30)), long = "ncp", bad = list(ncp = -1)),
  list(f = mt_np_f, params = list(df1 = c(3, 0.5), df2 = c(7, 12, 0.25)), long = "df2", bad = list(df1 = 0.01)),
  list(f = mt_np_f, params = list(df1 = c(3, 0.5), df2 = 7, ncp = c(1.5, 0, 3)), long = "ncp",
       bad = list(ncp = NA)),
  list(f = mt_np_t, params = list(df = c(5, 0.5, 1.5)), long = "df", bad = list(df = 0.05)),
  list(f = mt_np_cauchy, params = list(location = c(0, 1), scale = c(2, 1, 0.5)), long = "location",
       bad = list(scale = 0)),
  list(f = mt_np_lognormal, params = list(meanlog = c(0, 1), sdlog = c(1, 0, 2)), long = "sdlog",
       bad = list(sdlog = -1)),
  list(f = mt_np_pareto, params = list(shape = c(3, 0.3)), long = "shape", bad = list(shape = 0)),
  list(f = mt_np_weibull, params = list(shape = c(1.5, 0, 0.7), scale = c(1, 2)), long = "scale",
       bad = list(shape = -1)),
  list(f = mt_np_power, params = list(shape = c(3, 0.3)), long = "shape", bad = list(shape = Inf)),
  list(f = mt_np_laplace, params = list(location = c(0, 1), scale = c(1, 2, 0.5)), long = "scale",
       bad = list(location = NaN)),
  list(f = mt_np_gumbel, params = list(location = c(0, 1), scale = c(1, 2, 0.5)), long = "location",
       bad = list(scale = -2)),
  list(f = mt_np_logistic, params = list(location = c(0, 1), scale = c(1, 2, 0.5)), long = "scale",
       bad = list(scale = 0)),
  list(f = mt_np_rayleigh, params = list(scale = c(1, 3)), long = "scale", bad = list(scale = 0)),
  list(f = mt_np_wald, params = list(mean = c(3, 0.5), scale = c(2, 10, 1)), long = "mean", bad = list(mean = 0)),
  list(f = mt_np_triangular, params = list(min = c(-1, 0), max = c(3, 1), mode = c(0.5, 0, 1)), long = NULL,
       bad = list(max = Inf)),
  list(f = mt_np_vonmises, params = list(mu = c(1, -2, 3), kappa = c(4, 1e-6, 1e-9, 50)), long = "mu",
       bad = list(kappa = 2e15)),
  list(f = mt_np_geometric, params = list(prob = c(0.5, 0.01, 1)), long = NULL, bad = list(prob = 2^-54)),
  list(f = mt_np_negative_binomial, params = list(size = c(3, 0.5), prob = c(0.5, 0.9, 1)), long = "size",
       bad = list(prob = 0)),
  list(f = mt_np_hypergeometric, params = list(m = c(50, 5), n = c(50, 20, 30), k = c(20, 3)), long = NULL,
       bad = list(n = 2^31), count = "nn"),
  list(f = mt_np_logseries, params = list(prob = c(0.5, 0.9, 0)), long = NULL, bad = list(prob = 1)),
  list(f = mt_np_zipf, params = list(a = c(2, 1.5, 3.5)), long = NULL, bad = list(a = 1 + 1e-6)),
  list(f = pcg64_t, params = list(df = c(0.5, 3, 40)), long = "df", bad = list(df = 0.01)),
  list(f = pcg64_f, params = list(df1 = c(0.5, 3), df2 = c(2, 7, 0.3)), long = "df2", bad = list(df1 = 0)),
  list(f = pcg64_f, params = list(df1 = c(0.5, 3), df2 = c(2, 7, 0.3), ncp = c(0, 1, 5, 2e13)), long = "ncp",
       bad = list(ncp = -1)),
  list(f = pcg64_cauchy, params = list(location = c(0, 10), scale = c(1, 2, 0.5)), long = "scale",
       bad = list(scale = 0)),
  list(f = pcg64_wald, params = list(mean = c(1, 3), scale = c(1, 2, 0.5)), long = "mean",
       bad = list(mean = 0)),
  list(f = pcg64_vonmises, params = list(mu = c(0, 10), kappa = c(0.5, 4, 1e-9, 1e7)), long = "kappa",
       bad = list(mu = NaN)),
  list(f = pcg64_pareto, params = list(shape = c(2, 0.5, 3)), long = "shape", bad = list(shape = -2)),
  list(f = pcg64_weibull, params = list(shape = c(1.5, 0.5), scale = c(2, 1, 3)), long = "scale",
       bad = list(shape = 0)),
  list(f = pcg64_power, params = list(shape = c(2, 0.5, 3)), long = "shape", bad = list(shape = Inf)),
  list(f = pcg64_rayleigh, params = list(scale = c(2, 0, 3)), long = "scale", bad = list(scale = -1)),
  list(f = pcg64_laplace, params = list(location = c(0, 10), scale = c(1, 2, 0)), long = "location",
       bad = list(scale = -1)),
  list(f = pcg64_gumbel, params = list(location = c(0, 10), scale = c(1, 2, 0)), long = "scale",
       bad = list(location = NA_real_)),
  list(f = pcg64_logistic, params = list(location = c(0, 10), scale = c(1, 2, 0)), long = "scale",
       bad = list(scale = Inf)),
  list(f = pcg64_triangular, params = list(min = c(0, -1), max = c(1, 5, 2), mode = c(0.5, 0, 1, 0.25)),
       long = NULL, bad = list(mode = NA)),
  list(f = pcg64_zipf, params = list(a = c(2, 1.5, 4)), long = NULL, bad = list(a = 1))
)

draw_row <- function(row, g, count, params) {
  args <- c(list(g), stats::setNames(list(count), if (is.null(row$count)) "n" else row$count), params)
  do.call(row$f, args)
}

row_label <- function(row) paste(deparse(row$params), collapse = "")

# A fresh generator of the row's kind, seeded alike every time. The kind is
# read from the function's exported name (mt_* or pcg64_*), not its body,
# which may hand the draw to a helper shared by both families.
exported_functions <- mget(getNamespaceExports("vemo"), asNamespace("vemo"))
new_generator <- function(row) {
  name <- names(Filter(function(f) identical(f, row$f), exported_functions))[[1L]]
  if (startsWith(name, "mt_")) mt19937(7) else pcg64(7)
}

state_of_any <- function(g) if (inherits(g, "vemo_mt19937")) mt_get_state(g) else pcg64_get_state(g)

test_that("recycled parameters give the values of one draw at a time with each draw's values", {
  for (row in recycled_rows) {
    count <- 12
    g <- new_generator(row)
    h <- new_generator(row)
    together <- draw_row(row, g, count, row$params)
    apart <- vapply(seq_len(count), function(i) {
      as.double(draw_row(row, h, 1, lapply(row$params, function(p) p[[(i - 1L) %% length(p) + 1L]])))
    }, 0)
    expect_identical(as.double(together), apart, label = row_label(row))
    expect_identical(state_of_any(g), state_of_any(h), label = row_label(row))
  }
})

test_that("a refused parameter is named in a classed error, and nothing is drawn", {
  for (row in recycled_rows) {
    g <- new_generator(row)
    before <- state_of_any(g)
    params <- utils::modifyList(row$params, row$bad)
    err <- tryCatch(draw_row(row, g, 3, params), error = identity)
    expect_s3_class(err, "vemo_error_argument")
    expect_match(conditionMessage(err), sprintf("^`%s` must be ", names(row$bad)), label = row_label(row))
    expect_identical(state_of_any(g), before, label = row_label(row))
  }
})

test_that("a long compact sequence costs only the elements the draws read", {
  long <- 1:1e9
  for (row in Filter(function(r) !is.null(r$long), recycled_rows)) {
    params <- row$params
    params[[row$long]] <- long
    short <- utils::modifyList(row$params, stats::setNames(list(1:5), row$long))
    expect_identical(draw_row(row, new_generator(row), 5, params),
                     draw_row(row, new_generator(row), 5, short), label = row_label(row))
  }
  # Neither the R check nor the routine made the sequence whole.
  expect_match(paste(utils::capture.output(.Internal(inspect(long))), collapse = ""), "compact")
  # An element the draws never reach is not read, so not refused.
  expect_length(mt_gamma(mt19937(1), 2, shape = c(1, 2, -1)), 2L)
})

test_that("domains are worded one way, with numbers as R prints them", {
  cases <- list(
    list(domain(), "finite numbers", "a finite number"),
    list(domain(from = 0), "finite numbers from 0", "a finite number from 0"),
    list(domain(above = 0), "finite numbers above 0", "a finite number above 0"),
    list(domain(to = 1), "finite numbers up to 1", "a finite number up to 1"),
    list(domain(from = 0, to = 1e13), "numbers from 0 to 1e13", "a number from 0 to 1e13"),
    list(domain(above = 0, to = 1), "numbers above 0 and at most 1", "a number above 0 and at most 1"),
    list(domain(from = 0, below = 1), "numbers at least 0 and below 1", "a number at least 0 and below 1"),
    list(domain(from = 1e-300, to = 1), "numbers from 1e-300 to 1", "a number from 1e-300 to 1"),
    list(domain(from = 0, to = 2147483647, whole = TRUE), "whole numbers from 0 to 2147483647",
         "a whole number from 0 to 2147483647"),
    list(domain(from = -2^53, to = 2^53, whole = TRUE, labels = c(low = "-2^53", high = "2^53")),
         "whole numbers from -2^53 to 2^53", "a whole number from -2^53 to 2^53"),
    # A bound that 15 digits would not give back exactly is printed in full.
    list(domain(from = 0.1 + 0.2), "finite numbers from 0.30000000000000004",
         "a finite number from 0.30000000000000004")
  )
  for (case in cases) {
    expect_identical(case[[1]]$many, case[[2]])
    expect_identical(case[[1]]$one, case[[3]])
  }
  numbers <- list(c(1e13, "1e13"), c(2.5e-7, "2.5e-7"), c(2147483647, "2147483647"), c(0.9, "0.9"),
                  c(-1e308, "-1e308"), c(123456.7, "123456.7"), c(1e-5, "1e-5"))
  for (case in numbers) expect_identical(format_number(as.numeric(case[[1]])), case[[2]])
  # A value is shown with more digits only where 15 would print it as its bound.
  expect_error(mt_binomial(mt19937(1), 1, 10, 1 + 2^-52),
               "`prob` must be a number from 0 to 1, not 1.0000000000000002.", fixed = TRUE)
  expect_error(mt_binomial(mt19937(1), 1, 10, 1.5), "not 1.5.", fixed = TRUE)
  # 0.2 + 0.2 + 0.2 is 0.6000000000000001, shown as R prints it.
  expect_error(pcg64_multinomial(pcg64(1), 1, 10, c(0.2, 0.2, 0.2)), "must sum to 1, not 0.6.", fixed = TRUE)
})

test_that("the routines word a refusal as the R checks do", {
  cases <- list(
    list("ffi_pcg64_poisson", pcg_handle(), 2L, 2e13, poisson_params$lambda),
    list("ffi_mt_binomial", mt_handle(), 2L, 2^31, 0.5, binomial_params$size),
    list("ffi_mt_randrange", mt_handle(), 0, 2^53 + 2, 1, 2L, randrange_params$stop),
    list("ffi_pcg64_gamma", pcg_handle(), 2L, -1, NULL, NULL, pcg64_gamma_params$shape),
    list("ffi_mt_vonmises", mt_handle(), 2L, 0, NaN, vonmises_params$kappa),
    list("ffi_mt_np_geometric", mt_handle(), 2L, 2^-54, np_geometric_params$prob),
    list("ffi_mt_np_zipf", mt_handle(), 2L, 1 + 1e-6, np_zipf_params$a)
  )
  for (case in cases) {
    decl <- case[[length(case)]]
    expect_error(do.call(ffi, case[-length(case)]),
                 sprintf("`%s` must hold %s.", decl$name, decl$domain$many), fixed = TRUE)
  }
})

test_that("long fills with single parameters answer a time limit at once", {
  skip_on_valgrind()
  skip_if(nzchar(Sys.getenv("VEMO_SANITIZED")), "timing under the sanitizers says nothing")
  # In a child process, each call under a 0.3 s limit; it prints how late it
  # stopped. A check of the parameters that went over every draw before the
  # first interrupt check kept these calls going for seconds; the allowance
  # is wide, as a correct fill stops within one chunk.
  out <- run_script(c(
    "suppressPackageStartupMessages(library(vemo))",
    "g <- mt19937(1)",
    "calls <- list(quote(mt_randrange(g, 0, 10, size = 1e9)), quote(mt_triangular(g, 5e8, 0, 1, 0.3)),",
    "              quote(mt_binomial(g, 1e9, 1e6, 0.5)))",
    "for (call in calls) {",
    "  start <- proc.time()[[3]]",
    "  setTimeLimit(elapsed = 0.3, transient = TRUE)",
    "  stopped <- tryCatch({ eval(call); FALSE }, error = function(e) grepl('time limit', conditionMessage(e)))",
    "  setTimeLimit()",
    "  cat(stopped, proc.time()[[3]] - start - 0.3, '\\n')",
    "  gc()",
    "}"
  ), stdout = TRUE, timeout = 60)
  result <- utils::read.table(text = out, col.names = c("stopped", "late"))
  expect_true(all(result$stopped))
  expect_true(all(result$late < 0.25), label = paste(result$late, collapse = " "))
})

test_that("the negative binomial follows one documented bound in R and in the routine", {
  # Within the bound, though size is far beyond 1e13.
  x <- pcg64_negative_binomial(pcg64(1), 3, size = 2e13, prob = 0.9999999)
  expect_length(x, 3L)
  expect_identical(ffi("ffi_pcg64_negative_binomial", pcg64(1), 3L, 2e13, 0.9999999),
                   pcg64_negative_binomial(pcg64(1), 3, size = 2e13, prob = 0.9999999))
  # Just beyond it, for both: (1 - p) / p * (size + 10 sqrt(size)) > 1e13.
  over <- list(size = 1e13, prob = 0.5)
  expect_error(do.call(pcg64_negative_binomial, c(list(pcg64(1), 1), over)), "at most 1e13",
               class = "vemo_error_argument")
  expect_error(ffi("ffi_pcg64_negative_binomial", pcg_handle(), 1L, over$size, over$prob),
               "`size` and `prob` must keep (1 - prob) / prob * (size + 10 * sqrt(size)) at most 1e13.",
               fixed = TRUE)
  # A prob of 1 keeps any size within it.
  expect_identical(pcg64_negative_binomial(pcg64(1), 2, 1e300, 1), c(0L, 0L))
})
