# The parameters of the distributions, declared once. A domain is data (its
# bounds, each open or closed, and whether values are whole), and every check
# of a parameter and every message refusing one is made from it here, so that
# two functions refusing the same mistake say the same words.
#
# Parameters are recycled along the draws as base R's r* functions recycle
# theirs: draw i takes element ((i - 1) mod length) + 1. Only the elements the
# first n draws use are read, so a compact sequence of 10^9 elements passed for
# 5 draws costs 5 reads, and the routine gets those elements as doubles.
#
# This file is collated before the files that declare parameters at their
# top level (declarations are made when the package is built).

# A domain of finite numbers: from `from` (or above `above`) up to `to` (or
# below `below`), whole numbers when `whole`. `labels` may name a bound that
# reads better as a formula, as c(high = "2^53 - 1").
domain <- function(from = -Inf, to = Inf, above = NULL, below = NULL, whole = FALSE,
                   labels = character()) {
  d <- list(low = if (is.null(above)) from else above, high = if (is.null(below)) to else below,
            low_open = !is.null(above), high_open = !is.null(below), whole = whole)
  d$many <- domain_phrase(d, labels)
  d$one <- paste("a", sub("numbers", "number", d$many, fixed = TRUE))
  d
}

domain_phrase <- function(d, labels) {
  bound <- function(side) {
    if (is.na(labels[side])) format_number(d[[side]], exact = TRUE) else labels[[side]]
  }
  side <- function(open, value, unbounded) {
    if (open) "open" else if (value == unbounded) "none" else "closed"
  }
  key <- paste(side(d$low_open, d$low, -Inf), side(d$high_open, d$high, Inf))
  kind <- if (d$whole) "whole numbers" else if (!grepl("none", key)) "numbers" else "finite numbers"
  template <- domain_templates[[key]]
  template <- sub("{low}", bound("low"), template, fixed = TRUE)
  trimws(paste(kind, sub("{high}", bound("high"), template, fixed = TRUE)))
}

# The phrase for each kind of lower and upper bound (none, closed or open).
domain_templates <- c(
  "none none" = "", "closed none" = "from {low}", "open none" = "above {low}",
  "none closed" = "up to {high}", "none open" = "below {high}",
  "closed closed" = "from {low} to {high}", "open closed" = "above {low} and at most {high}",
  "closed open" = "at least {low} and below {high}", "open open" = "above {low} and below {high}"
)

# Whether each element of x lies in the domain (NA and NaN never do).
in_domain <- function(x, d) {
  ok <- is.finite(x) & (if (d$low_open) x > d$low else x >= d$low) &
    (if (d$high_open) x < d$high else x <= d$high)
  if (d$whole) ok <- ok & x == trunc(x)
  ok
}

# The parameters of one distribution: each argument names a parameter and
# gives its domain, or a declaration made by defaulted() or nullable().
# A declaration is a list of the name, the domain and the two flags.
params <- function(...) {
  decls <- list(...)
  for (name in names(decls)) {
    d <- decls[[name]]
    if (is.null(d$domain)) d <- list(domain = d, defaulted = FALSE, nullable = FALSE)
    decls[[name]] <- c(list(name = name), d)
  }
  decls
}

# A parameter with a default in the function's formals: left out, it is that
# default, unchecked.
defaulted <- function(domain) list(domain = domain, defaulted = TRUE, nullable = FALSE)

# A parameter that may be NULL (a mode that is then midway, say): NULL is
# passed on as it is.
nullable <- function(domain) list(domain = domain, defaulted = FALSE, nullable = TRUE)

# A recycled parameter as the first n draws read it, or a classed error that
# names it and the user's call (the caller of the function that calls this).
# Returns the elements those draws use, as doubles (x itself when it is
# already that), for a single .Call.
check_param <- function(x, decl, n, call = sys.call(-1L)) {
  if (missing(x)) return(if (decl$defaulted) x else abort_missing(decl$name, call))
  # The usual case, a single double in the domain, settled in one test (the
  # type is settled first, with & as each part is cheap and safe).
  single <- is.double(x) & length(x) == 1L & !is.object(x)
  if (single && in_domain(x, decl$domain)) return(x)
  if (is.null(x) && decl$nullable) return(NULL)
  check_param_elements(x, decl, n, call)
}

check_param_elements <- function(x, decl, n, call) {
  d <- decl$domain
  if (length(x) == 1L && !(is_plain_numeric(x) && in_domain(x, d))) {
    abort_param(decl$name, d$one, describe_near(x, d), call)
  }
  if (!is_plain_numeric(x) || length(x) == 0L) {
    abort_param(decl$name, sprintf("a numeric vector of %s", d$many), describe(x), call)
  }
  used <- min(length(x), max(draws_of(n), 1))
  if (used < length(x)) x <- x[seq_len(used)]  # read in part, however long x is
  check_elements(x, decl, call)
  if (is.double(x) && is.null(attributes(x))) x else as.double(x)
}

# Names the first element of x outside the domain.
check_elements <- function(x, decl, call) {
  ok <- in_domain(x, decl$domain)
  if (!all(ok)) {
    first <- which(!ok)[[1L]]
    abort_argument(sprintf("`%s` must hold %s; element %s is %s.", decl$name, decl$domain$many,
                           format(first, scientific = FALSE),
                           describe_near(x[[first]], decl$domain)), call)
  }
}

# A parameter that is not recycled but read whole, as a vector of category
# probabilities or a matrix: a non-empty numeric vector (with `length`
# elements, when given) each in the domain. Returned as doubles, keeping
# attributes such as dim and names.
check_values <- function(x, decl, length = NULL, call = sys.call(-1L)) {
  if (missing(x)) abort_missing(decl$name, call)
  d <- decl$domain
  size <- if (is.null(length)) "" else sprintf(" of length %s", format(length, scientific = FALSE))
  if (!is_plain_numeric(x) || length(x) == 0L || (!is.null(length) && length(x) != length)) {
    abort_param(decl$name, sprintf("a numeric vector%s of %s", size, d$many), describe(x), call)
  }
  check_elements(x, decl, call)
  if (!is.double(x)) storage.mode(x) <- "double"
  x
}

abort_param <- function(name, expected, shown, call) {
  abort_argument(sprintf("`%s` must be %s, not %s.", name, expected, shown), call)
}

# Two parameters of which at most one may be given (a rate or a scale): a
# list of both, each checked as check_param() checks it, or NULL when not
# given. `decls` declares the two, in the order of the arguments.
check_either <- function(a, b, decls, n, call = sys.call(-1L)) {
  out <- list(NULL, NULL)
  names(out) <- names(decls)
  if (!missing(a) && !missing(b)) {
    abort_argument(sprintf("Give `%s` or `%s`, not both.", names(decls)[[1L]], names(decls)[[2L]]),
                   call)
  }
  if (!missing(a)) out[1L] <- list(check_param(a, decls[[1L]], n, call))
  if (!missing(b)) out[2L] <- list(check_param(b, decls[[2L]], n, call))
  out
}

# The values the first n draws take of each recycled parameter, up to where
# their combinations repeat (the least common multiple of the lengths), as
# vectors of that common length for a check that relates parameters (a mode
# between a minimum and a maximum, say). NULL parameters stay NULL.
recycled_draws <- function(n, ...) {
  values <- list(...)
  span <- recycled_span(draws_of(n), lengths(values)[!vapply(values, is.null, TRUE)])
  lapply(values, function(x) if (is.null(x)) NULL else rep_len(x, span))
}

# How many draws a check of recycled parameters must look at: the pattern of
# their combinations repeats with the least common multiple of the lengths, and
# only `count` draws are made (at least one is checked).
recycled_span <- function(count, lengths) {
  count <- max(count, 1)
  span <- 1
  for (len in lengths) {
    a <- span
    b <- len
    while (b > 0) {
      r <- a %% b
      a <- b
      b <- r
    }
    span <- span / a * len
    if (span >= count) return(count)
  }
  span
}

# Refuses the first draw whose parameters fail a joint test: `bad` is a
# logical vector over the draws of recycled_draws(), `message` a sprintf()
# format whose first slot is the draw's number, and `values` the recycled
# vectors whose elements at that draw fill the other slots, described.
abort_draw <- function(bad, message, values, call) {
  i <- which(bad)[[1L]]
  shown <- lapply(values, function(v) describe(v[[i]]))
  abort_argument(do.call(sprintf, c(list(message, format(i, scientific = FALSE)), shown)), call)
}

# A count of draws for the recycling checks: n as given when it is one,
# otherwise 0 (the routine then reports the count itself).
draws_of <- function(n) {
  if (is_number(n) && n >= 0 && n <= .Machine$integer.max) n else 0
}

# A number as R prints it, with 15 significant digits, and an exponent
# without its "+" or leading zeros ("1e13", "2.5e-7"). `exact` asks for
# 17 digits where 15 would not read back as the same number (for bounds).
format_number <- function(x, digits = 15L, exact = FALSE) {
  text <- format(x, digits = digits)
  if (exact && is.finite(x) && as.numeric(text) != x) text <- format(x, digits = 17L)
  sub("e([-]?)[+]?0*([0-9])", "e\\1\\2", text)
}

# A refused value described next to a domain's bounds: with more digits when
# 15 would print it as a bound it differs from (0.99999999999999989 near 1).
describe_near <- function(x, d) {
  if (!is_plain_numeric(x) || length(x) != 1L || !is.finite(x)) return(describe(x))
  text <- format_number(x)
  bounds <- c(d$low, d$high)
  close <- bounds[is.finite(bounds) & bounds != x]
  if (any(text == vapply(close, format_number, ""))) text <- format_number(x, digits = 17L)
  text
}

# The domains most parameters have.
domain_finite <- domain()
domain_from_0 <- domain(from = 0)
domain_above_0 <- domain(above = 0)
domain_probability <- domain(from = 0, to = 1)

# The ends of a range, 0 and 1 by default.
ends_params <- params(min = defaulted(domain_finite), max = defaulted(domain_finite))
