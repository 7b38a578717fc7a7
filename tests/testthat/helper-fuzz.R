# What every registered routine takes and returns, for the tests that call all
# of them generically (test-fuzz.R, test-gctorture.R). A routine added to the
# table in src/host/init.cpp must be described here, or those tests fail.

registered_routines <- function() {
  routines <- getDLLRegisteredRoutines(getLoadedDLLs()[["vemo"]])$.Call
  lapply(routines, function(r) list(name = r$name, symbol = r, arity = r$numParameters))
}

# A count as the routines read it (R's integer coercion of the first element);
# NA when the call could not have succeeded with it.
coerced_count <- function(x) {
  if (!is.atomic(x) || length(x) < 1L || is.raw(x)) return(NA_integer_)
  suppressWarnings(as.integer(x[[1L]]))
}

# Result checks: `args` are the arguments after the handle.
returns_handle <- function(value, args) typeof(value) == "externalptr"
returns_null <- function(value, args) is.null(value)
returns_scalar <- function(value, args) is.double(value) && length(value) == 1L
returns_doubles <- function(count_arg) {
  function(value, args) {
    is.double(value) && is.null(attributes(value)) &&
      identical(length(value), coerced_count(args[[count_arg]]))
  }
}
returns_integers <- function(count_arg) {
  function(value, args) {
    is.integer(value) && is.null(attributes(value)) &&
      identical(length(value), coerced_count(args[[count_arg]]))
  }
}
returns_hex128 <- function(value, args) {
  is.character(value) && length(value) == 1L && grepl("^0x[0-9a-f]{32}$", value)
}
# Sample positions: integer up to R's integer range, double beyond.
returns_positions <- function(count_arg) {
  function(value, args) {
    (is.integer(value) || is.double(value)) && is.null(attributes(value)) &&
      identical(length(value), coerced_count(args[[count_arg]]))
  }
}
returns_raw <- function(count_arg) {
  function(value, args) {
    is.raw(value) && is.null(attributes(value)) && identical(length(value), coerced_count(args[[count_arg]]))
  }
}
# A matrix of counts, one column per draw, with as many rows as the
# probabilities at args[[prob_arg]].
returns_count_matrix <- function(count_arg, prob_arg) {
  function(value, args) {
    is.integer(value) && identical(names(attributes(value)), "dim") &&
      identical(dim(value), c(length(args[[prob_arg]]), coerced_count(args[[count_arg]])))
  }
}
# A double matrix of `count_arg` rows, one column per element of args[[alpha_arg]].
returns_double_rows <- function(count_arg, alpha_arg) {
  function(value, args) {
    is.double(value) && identical(names(attributes(value)), "dim") &&
      identical(dim(value), c(coerced_count(args[[count_arg]]), length(args[[alpha_arg]])))
  }
}
# A square double matrix of sigma's size, or the code of a refusal.
returns_factor <- function(value, args) {
  (is.integer(value) && length(value) == 1L && value %in% 1:3) ||
    (is.double(value) && identical(dim(value), rep(as.integer(sqrt(length(args[[1L]]))), 2L)))
}
# A copy of x with its elements moved: same type, length and attributes.
returns_permuted <- function(value, args) {
  identical(typeof(value), typeof(args[[1L]])) && identical(attributes(value), attributes(args[[1L]])) &&
    length(value) == length(args[[1L]])
}
# An n x length(colors) integer matrix.
returns_mvhypergeometric <- function(value, args) {
  is.integer(value) && identical(names(attributes(value)), "dim") &&
    identical(dim(value), c(coerced_count(args[[1L]]), length(args[[2L]])))
}
returns_words <- function(value, args) {
  is.double(value) && is.null(attributes(value)) &&
    identical(length(value), (coerced_count(args[[1L]]) + 31L) %/% 32L)
}
returns_state <- function(value, args) {
  is.list(value) && length(value) == 4L && is.null(names(value)) &&
    is.double(value[[1L]]) && length(value[[1L]]) == 624L &&
    all(value[[1L]] >= 0 & value[[1L]] <= 4294967295 & value[[1L]] == trunc(value[[1L]])) &&
    is.integer(value[[2L]]) && length(value[[2L]]) == 1L &&
    is.logical(value[[3L]]) && length(value[[3L]]) == 1L && !is.na(value[[3L]]) &&
    is.double(value[[4L]]) && length(value[[4L]]) == 1L
}

# A list of `count_arg` copies of the prototype, each with its own handle
# (holding its seed material) and anchor.
returns_spawned <- function(count_arg) {
  function(value, args) {
    is.list(value) && identical(length(value), coerced_count(args[[count_arg]])) &&
      all(vapply(value, function(child) {
        typeof(child[[1L]]) == "externalptr" && returns_anchor(child[[2L]]) &&
          identical(length(child), length(args[[2L]]))
      }, logical(1)))
  }
}
# A result made of generator objects (spawned children).
is_generator_list <- function(x) {
  is.list(x) && length(x) > 0L &&
    all(vapply(x, function(child) is.list(child) && typeof(child[[1L]]) == "externalptr", NA))
}
returns_status <- function(value, args) is.integer(value) && length(value) == 1L && value %in% 0:2
returns_seed_material <- function(value, args) {
  is.null(value) || (is.list(value) && length(value) == 3L && is.double(value[[1L]]) &&
                       length(value[[1L]]) >= 1L && is.double(value[[2L]]) && is.double(value[[3L]]))
}
returns_decimal_words <- function(value, args) {
  is.double(value) && length(value) >= 1L && all(value >= 0 & value < 2^32 & value == trunc(value))
}
returns_anchor <- function(value, args) is.integer(value) && length(value) == 0L
returns_flag <- function(value, args) is.logical(value) && length(value) == 1L && !is.na(value)
returns_base_kind <- function(value, args) is.null(value) || value %in% c("pcg64", "mt19937")
returns_paths <- function(value, args) {
  is.logical(value) && identical(names(value), c("avx512", "avx2", "mt-lanes")) && !anyNA(value)
}
returns_pcg64_state <- function(value, args) {
  is_words <- function(x) is.double(x) && length(x) == 4L && all(x >= 0 & x < 2^32 & x == trunc(x))
  is.list(value) && length(value) == 4L && is.null(names(value)) &&
    is_words(value[[1L]]) && is_words(value[[2L]]) && value[[2L]][[4L]] %% 2 == 1 &&
    is.logical(value[[3L]]) && length(value[[3L]]) == 1L && !is.na(value[[3L]]) &&
    is.double(value[[4L]]) && length(value[[4L]]) == 1L
}

# 624 arbitrary but fixed state words (no all-zero state: MT would then emit
# zeros forever and the polar method would never accept a pair).
mt_words <- function() (seq_len(624) * 2654435761) %% 2^32

# kind: the handle the routine takes ("mt", "pcg64"), or "none" for a
# constructor. Routines that draw or change a state also take the generator
# object in its place. valid: argument lists after the handle that must succeed; they
# take the paths that allocate (coercions, scratch memory, long keys).
routine_table <- list(
  ffi_mt_new = list(kind = "none", returns = returns_handle, valid = list(list())),
  ffi_mt_seed_words = list(kind = "mt", returns = returns_null, valid = list(
    list(c(1, 2, 3)), list(5:1), list(seq_len(2000)), list(double()), list(c(-1, 2^40, NaN))
  )),
  ffi_mt_seed_bytes = list(kind = "mt", returns = returns_null, valid = list(
    list(charToRaw("abc")), list(raw()), list(raw(5)), list(as.raw(0:255))
  )),
  ffi_mt_seed_bytes_digest = list(kind = "mt", returns = function(value, args) {
    is.raw(value) && length(value) == 64L && is.null(attributes(value))
  }, valid = list(list(charToRaw("abc")), list(raw()), list(as.raw(0:255)))),
  ffi_mt_random = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L), list(0L), list(700)
  )),
  ffi_mt_uint32 = list(kind = "mt", returns = returns_scalar, valid = list(list())),
  ffi_mt_getrandbits_words = list(kind = "mt", returns = returns_words, valid = list(
    list(70L), list(0L), list(1L)
  )),
  ffi_mt_randbelow = list(kind = "mt", returns = returns_scalar, valid = list(
    list(10), list(2^32), list(2^53), list(1.5)
  )),
  ffi_mt_shuffle_perm = list(kind = "mt", returns = returns_integers(1L), valid = list(
    list(10L), list(0L), list(1L), list(300)
  )),
  ffi_mt_gauss = list(kind = "mt", returns = returns_scalar, valid = list(
    list(0, 1), list(3.5, 2L), list(0.3, 1.7)
  )),
  ffi_mt_getstate = list(kind = "mt", returns = returns_state, valid = list(list())),
  ffi_mt_setstate = list(kind = "mt", returns = returns_null, valid = list(
    list(mt_words(), 5L, TRUE, -0.25), list(mt_words(), 624, FALSE, 0)
  )),
  ffi_mt_seed_uint32 = list(kind = "mt", returns = returns_null, valid = list(
    list(42), list(-1), list(2^40)
  )),
  ffi_mt_np_randn = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(7L, 0.3, 1.7), list(0L, 0, 1), list(3, 0L, 1L)
  )),
  ffi_mt_np_randint = list(kind = "mt", returns = returns_integers(3L), valid = list(
    list(0L, 10L, 5L), list(-3, 3, 6), list(5L, 6L, 4L), list(-2147483647L, 2147483647L, 20L)
  )),
  ffi_pcg64_new = list(kind = "none", returns = returns_handle, valid = list(list())),
  ffi_pcg64_seed = list(kind = "pcg64", returns = returns_null, valid = list(
    list(0), list(42L), list(-1), list(2^40)
  )),
  ffi_pcg64_random = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(3L), list(0L), list(50)
  )),
  ffi_pcg64_integers = list(kind = "pcg64", returns = returns_integers(3L), valid = list(
    list(0L, 10L, 5L), list(-5, 5, 9), list(0L, 1610612736L, 13L),
    list(-2000000000L, 2000000000L, 13L), list(7L, 8L, 3L)
  )),
  ffi_mt_copy = list(kind = "mt", returns = returns_handle, valid = list(list())),
  ffi_mt_anchor = list(kind = "mt", returns = returns_anchor, valid = list(list())),
  ffi_pcg64_getstate = list(kind = "pcg64", returns = returns_pcg64_state, valid = list(list())),
  ffi_pcg64_setstate = list(kind = "pcg64", returns = returns_null, valid = list(
    list(c(1, 2, 3, 4), c(0, 0, 0, 1), TRUE, 7), list(rep(4294967295, 4), c(5, 6, 7, 9), FALSE, 0)
  )),
  ffi_pcg64_copy = list(kind = "pcg64", returns = returns_handle, valid = list(list())),
  ffi_pcg64_anchor = list(kind = "pcg64", returns = returns_anchor, valid = list(list())),
  ffi_pcg64_seed_words = list(kind = "pcg64", returns = returns_null, valid = list(
    list(c(1, 2, 3), double()), list(42, 0), list(c(0, 256), c(4294967295, 7)),
    list(as.double(seq_len(2000)), as.double(seq_len(300)))
  )),
  ffi_pcg64_advance = list(kind = "pcg64", returns = returns_null, valid = list(
    list(5), list(-1L), list(2^100), list(c(1, 2, 3, 4294967295))
  )),
  ffi_pcg64_jump = list(kind = "pcg64", returns = returns_null, valid = list(
    list(1), list(-3), list(c(0, 0, 0, 1))
  )),
  ffi_pcg64_entropy = list(kind = "none", returns = returns_hex128, valid = list(list())),
  ffi_mt_jump = list(kind = "mt", returns = returns_null, valid = list(
    list(1), list(0L), list(2L)
  )),
  ffi_mt_uniform = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, -1, 1), list(700, 0.3, 1.7)
  )),
  ffi_mt_exponential = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1), list(0L, 2), list(700, 0.5)
  )),
  ffi_mt_randbelow_vector = list(kind = "mt", returns = returns_doubles(2L), valid = list(
    list(10, 5L), list(1, 3L), list(2^53, 2L)
  )),
  ffi_mt_sample_int = list(kind = "mt", returns = returns_positions(2L), valid = list(
    list(10, 10L), list(1e9, 50L), list(2^40, 3L), list(0, 0L), list(300, 100L)
  )),
  ffi_mt_sample_replace = list(kind = "mt", returns = returns_positions(2L), valid = list(
    list(10, 5L), list(2^40, 3L), list(1, 2L)
  )),
  ffi_mt_sample_weighted = list(kind = "mt", returns = returns_positions(2L), valid = list(
    list(c(1, 0, 2), 5L), list(1, 3L), list(as.double(1:700), 50L)
  )),
  ffi_mt_randint_wide = list(kind = "mt", returns = returns_doubles(3L), valid = list(
    list(0, 2^40, 5L), list(-2^53, 2^53, 3L), list(2^40, 2^40 + 1, 2L), list(-5, 3e9, 4L)
  )),
  ffi_pcg64_uniform = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 2, 3), list(50, -1.5, 2.5)
  )),
  ffi_pcg64_uint32 = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L), list(0L), list(3)
  )),
  ffi_pcg64_shuffle_perm = list(kind = "pcg64", returns = returns_integers(1L), valid = list(
    list(10L), list(0L), list(1L), list(300)
  )),
  ffi_pcg64_integers_wide = list(kind = "pcg64", returns = returns_doubles(3L), valid = list(
    list(0, 2^40, 5L), list(0, 2^32, 3L), list(-5, 3e9, 4L), list(-2^53, 2^53, 3L)
  )),
  ffi_mt_uint32_vector = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L), list(0L), list(700)
  )),
  ffi_pcg64_spawn = list(kind = "pcg64", returns = returns_spawned(1L), valid = list(
    list(3L, list(handle = NULL, anchor = NULL)), list(0L, list(handle = NULL, anchor = NULL, x = 1))
  )),
  ffi_generator_status = list(kind = "none", returns = returns_status, valid = list(
    list(mt19937()), list(pcg64()), list(NULL), list(list(1, 2))
  )),
  ffi_pcg64_seed_material = list(kind = "pcg64", returns = returns_seed_material, valid = list(list())),
  ffi_pcg64_set_seed_material = list(kind = "pcg64", returns = returns_null, valid = list(
    list(NULL), list(list(c(1, 2), double(), 0)), list(list(7, c(4294967295, 0), 2^32))
  )),
  ffi_decimal_words = list(kind = "none", returns = returns_decimal_words, valid = list(
    list("0"), list("4294967296"), list(strrep("9", 400))
  )),
  ffi_pcg64_uniform_recycled = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, c(1, 2), 3), list(70, c(-1.5, 0), c(2.5, 1, 7))
  )),
  ffi_pcg64_normal = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 2, 3), list(70, c(0, 10), c(1, 0, 2))
  )),
  ffi_pcg64_lognormal = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(0, 1), 0.5)
  )),
  ffi_pcg64_exponential = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, NULL, NULL), list(3L, 2, NULL), list(70, NULL, c(0.5, 3))
  )),
  ffi_pcg64_gamma = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0.5, NULL, NULL), list(70, c(0, 2, 5), 2, NULL), list(3L, 1e-300, NULL, 3),
    list(4L, 1e300, NULL, NULL)
  )),
  ffi_pcg64_beta = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 2, 3), list(70, c(0.5, 1e-200), c(0.5, 1e-200, 4)), list(3L, 1e-5, 1e-5)
  )),
  ffi_pcg64_chisq = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 4), list(70, c(0.5, 5e-324))
  )),
  # Integers while the counts fit them, doubles beyond.
  ffi_pcg64_poisson = list(kind = "pcg64", returns = returns_positions(1L), valid = list(
    list(5L, 4), list(70, c(0, 1000, 1e10)), list(3L, 1e13)
  )),
  # The variates take recycled parameter vectors of doubles.
  ffi_mt_normal = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, c(1, 2), 3), list(700, c(0, 10, -5), c(1, 0))
  )),
  ffi_mt_lognormal = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 0), list(50, c(0, 2), c(0.5, 1, 2))
  )),
  ffi_mt_gamma = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 2.5, 1), list(0L, 1, 2), list(50, c(0.5, 1, 5), c(1, 3))
  )),
  ffi_mt_beta = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 2, 3), list(0L, 1, 1), list(50, c(0.001, 2), c(0.5, 4, 1))
  )),
  ffi_mt_vonmises = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1, 4), list(0L, 0, 0), list(50, c(-2, 6), c(0, 0.5, 50))
  )),
  ffi_mt_triangular = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1, NULL), list(0L, 0, 10, 2), list(50, c(0, -1), c(1, -2, 5), c(0.5, -1, 1)),
    list(3L, 2, 2, 2)
  )),
  ffi_mt_pareto = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 2), list(0L, 1), list(50, c(0.5, 3))
  )),
  ffi_mt_weibull = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1.5, 2), list(0L, 1, 1), list(50, c(0.5, 3), c(1, 2, 0.1))
  )),
  ffi_mt_binomial = list(kind = "mt", returns = returns_integers(1L), valid = list(
    list(5L, 100, 0.3), list(0L, 10, 0.5), list(50, c(0, 1, 20, 1e6), c(0.2, 0.9, 0, 1)),
    list(4L, 2147483647, 0.25)
  )),
  ffi_mt_randrange = list(kind = "mt", returns = returns_positions(4L), valid = list(
    list(10, NULL, 1, 5L), list(0, 100, 7, 0L), list(c(10, -5), c(0, 5), c(-2, 1), 50),
    list(-2^53, 2^53, 1, 3L)
  )),
  ffi_mt_randbytes = list(kind = "mt", returns = returns_raw(1L), valid = list(
    list(7L), list(0L), list(1000)
  )),
  ffi_mt_uniform_recycled = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, -1, 1), list(700, c(0.3, 5), c(1.7, 10, -1))
  )),
  ffi_mt_exponential_recycled = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1), list(0L, 2), list(700, c(0.5, 3, 1))
  )),
  ffi_mt_randn_recycled = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(7L, 0.3, 1.7), list(0L, 0, 1), list(50, c(0, 100), c(1, 0, 3))
  )),
  ffi_pcg64_binomial = list(kind = "pcg64", returns = returns_integers(1L), valid = list(
    list(5L, 10, 0.3), list(0L, 0, 0), list(40, c(0, 20, 1000, 2147483647), c(0.3, 1, 0.6))
  )),
  ffi_pcg64_hypergeometric = list(kind = "pcg64", returns = returns_integers(1L), valid = list(
    list(5L, 50, 50, 20), list(0L, 0, 0, 0), list(9, c(5, 999999999), c(20, 3), c(3, 1e9))
  )),
  ffi_pcg64_multinomial = list(kind = "pcg64", returns = returns_count_matrix(1L, 3L), valid = list(
    list(5L, 10, c(0.2, 0.3, 0.5)), list(0L, 3, 1), list(4, 2147483647, c(0.5, 0.5))
  )),
  ffi_pcg64_logseries = list(kind = "pcg64", returns = returns_positions(1L), valid = list(
    list(5L, 0.5), list(0L, 0), list(7, c(0, 0.999999))
  )),
  ffi_mt_binomial_btpe = list(kind = "mt", returns = returns_integers(1L), valid = list(
    list(5L, 10, 0.3), list(0L, 0, 0), list(40, c(0, 20, 1000, 2147483647), c(0.3, 1, 0.6))
  )),
  ffi_pcg64_geometric = list(kind = "pcg64", returns = returns_positions(1L), valid = list(
    list(5L, 0.5), list(0L, 1), list(6, c(1e-300, 0.01, 1))
  )),
  ffi_pcg64_negative_binomial = list(kind = "pcg64", returns = returns_positions(1L), valid = list(
    list(5L, 3, 0.5), list(0L, 1, 1), list(6, c(0.5, 100, 1e6), c(1, 0.01, 0.5))
  )),
  ffi_mt_poisson = list(kind = "mt", returns = returns_positions(1L), valid = list(
    list(5L, 4), list(0L, 0), list(6, c(0, 1000, 1e13))
  )),
  # The legacy family's continuous draws.
  ffi_mt_np_exponential = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1), list(0L, 2), list(50, c(1, 1e300))
  )),
  ffi_mt_np_gamma = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 2.5, 1), list(0L, 0.5, 2), list(50, c(0, 0.3, 1, 5), c(1, 3))
  )),
  ffi_mt_np_beta = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 2, 3), list(0L, 0.5, 0.5), list(50, c(1e-300, 0.4, 5), c(2.1e-307, 0.7))
  )),
  ffi_mt_np_chisq = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 3, NULL), list(0L, 1, 0), list(50, c(0.5, 3), c(0, 2, 2e13))
  )),
  ffi_mt_np_f = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 3, 7, NULL), list(0L, 1, 1, 0), list(50, c(0.1, 3), c(7, 1e299), c(0, 2, 2e13))
  )),
  ffi_mt_np_t = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 5), list(0L, 1), list(50, c(0.1, 3, 1e300))
  )),
  ffi_mt_np_cauchy = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 2), list(50, c(0, -1), c(1, 1e-300))
  )),
  ffi_mt_np_lognormal = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 0), list(50, c(0, 700), c(1, 0, 2))
  )),
  ffi_mt_np_pareto = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 3), list(0L, 1), list(50, c(1e-300, 3))
  )),
  ffi_mt_np_weibull = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1.5, 1), list(0L, 0, 2), list(50, c(0, 1e-300, 2), c(1, 3))
  )),
  ffi_mt_np_power = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 3), list(0L, 1), list(50, c(1e-300, 3))
  )),
  ffi_mt_np_laplace = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 2), list(50, c(0, -1), c(1, 1e300))
  )),
  ffi_mt_np_gumbel = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 2), list(50, c(0, -1), c(1, 1e300))
  )),
  ffi_mt_np_logistic = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(0L, 1, 2), list(50, c(0, -1), c(1, 1e300))
  )),
  ffi_mt_np_rayleigh = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 1), list(0L, 2), list(50, c(1, 1e300))
  )),
  ffi_mt_np_wald = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 3, 2), list(0L, 1, 1), list(50, c(1e-150, 1e5, 3), c(1, 1e150))
  )),
  ffi_mt_np_triangular = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1, 0.3), list(0L, -1, 1, 1), list(50, c(0, -1e150), c(1, 0), c(0, 0))
  )),
  ffi_mt_np_vonmises = list(kind = "mt", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 4), list(0L, 1, 0), list(50, c(-1e300, 2), c(0, 1e-9, 1e-6, 1e15))
  )),
  ffi_mt_np_dirichlet = list(kind = "mt", returns = returns_double_rows(1L, 2L), valid = list(
    list(5L, c(1, 2, 3)), list(0L, 0.5), list(50, c(1e-300, 2.1e-307, 1e-3))
  )),
  # Base R's generator: a hand-over waits for R to set the generator up, and
  # the settling that comes next in the table ends the wait.
  ffi_base_rng_hand_over = list(kind = "none", returns = returns_null, valid = list(
    list("pcg64", NULL), list("mt19937", mt19937(3)), list("pcg64", pcg64(3))
  )),
  ffi_base_rng_settle = list(kind = "none", returns = returns_flag, valid = list(list())),
  ffi_base_rng_kind = list(kind = "none", returns = returns_base_kind, valid = list(list())),
  ffi_base_rng_state = list(kind = "none", returns = returns_handle, valid = list(list())),
  # Valid calls leave the paths as the library loaded them.
  ffi_simd_paths = list(kind = "none", returns = returns_paths, valid = list(
    list(NULL), list(character()), list("")
  )),
  ffi_mt_np_permutation = list(kind = "mt", returns = returns_integers(1L), valid = list(
    list(10), list(0), list(1L), list(300)
  )),
  ffi_mt_np_sample_without = list(kind = "mt", returns = returns_integers(2L), valid = list(
    list(10, 3L), list(0, 0L), list(300, 300)
  )),
  ffi_mt_np_sample_replace = list(kind = "mt", returns = returns_positions(2L), valid = list(
    list(10, 5L), list(1, 3), list(0, 0L), list(2^53, 4), list(2^32 + 1, 3)
  )),
  ffi_mt_np_sample_weighted = list(kind = "mt", returns = returns_positions(2L), valid = list(
    list(c(0, 0.5, 0.5, 0), 5L), list(1, 3), list(seq_len(300) / 45150, 0L)
  )),
  ffi_mt_np_sample_weighted_without = list(kind = "mt", returns = returns_integers(2L), valid = list(
    list(c(0, 0.5, 0.5, 0), 2L), list(1, 1), list(c(0.3, 0.7), 0L)
  )),
  ffi_mt_np_bytes = list(kind = "mt", returns = returns_raw(1L), valid = list(
    list(0), list(9), list(3000L)
  )),
  ffi_mt_np_geometric = list(kind = "mt", returns = returns_positions(1L), valid = list(
    list(5L, 0.5), list(0L, 1), list(6, c(1e-16, 0.01, 1))
  )),
  ffi_mt_np_negative_binomial = list(kind = "mt", returns = returns_positions(1L), valid = list(
    list(5L, 3, 0.5), list(0L, 1, 1), list(6, c(0.5, 100, 1e6), c(1, 0.01, 0.5))
  )),
  ffi_mt_np_hypergeometric = list(kind = "mt", returns = returns_integers(1L), valid = list(
    list(5L, 50, 50, 20), list(0L, 0, 0, 0), list(6, c(2147483647, 3), c(0, 2147483647), c(11, 1, 0))
  )),
  ffi_mt_np_logseries = list(kind = "mt", returns = returns_positions(1L), valid = list(
    list(5L, 0.5), list(0L, 0), list(7, c(0, 0.999999))
  )),
  ffi_mt_np_zipf = list(kind = "mt", returns = returns_positions(1L), valid = list(
    list(5L, 2.5), list(0L, 1.5), list(6, c(1.01, 1025, 1 + 2^-19))
  )),
  ffi_mt_np_multinomial = list(kind = "mt", returns = returns_count_matrix(1L, 3L), valid = list(
    list(5L, 10, c(0.2, 0.3, 0.5)), list(0L, 3, 1), list(4, 2147483647, c(0.5, 0.5))
  )),
  # The multivariate normal's factor (or the code of a refusal), its draws,
  # and the other PCG64 continuous laws.
  ffi_pcg64_mvnorm_factor = list(kind = "none", returns = returns_factor, valid = list(
    list(diag(3), 1L), list(matrix(c(2, 1, 1, 2), 2), 2L), list(matrix(1, 2, 2), 3L), list(4, 1L)
  )),
  ffi_pcg64_mvnorm = list(kind = "pcg64", returns = returns_double_rows(1L, 2L), valid = list(
    list(5L, c(0, 1), diag(2)), list(0L, 1, matrix(2)), list(70, c(1, 2, 3), diag(3))
  )),
  ffi_pcg64_t = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 3), list(0L, 0.1), list(70, c(0.5, 30))
  )),
  ffi_pcg64_f = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 3, 4, NULL), list(0L, 1, 1, 2), list(70, c(0.5, 30), 2, c(0, 1e13, 3))
  )),
  ffi_pcg64_cauchy = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(-1, 0), c(1, 2, 3))
  )),
  ffi_pcg64_wald = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 1, 2), list(70, c(1e-150, 1e5), c(1, 1e150))
  )),
  ffi_pcg64_vonmises = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(-10, 3), c(0, 1e-6, 5, 1e7))
  )),
  ffi_pcg64_pareto = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 2), list(70, c(1e-3, 50))
  )),
  ffi_pcg64_weibull = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 1.5, 1), list(70, c(0.5, 3), c(1, 2, 0.1))
  )),
  ffi_pcg64_power = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 2), list(70, c(0.01, 50))
  )),
  ffi_pcg64_rayleigh = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 1), list(70, c(0, 3))
  )),
  ffi_pcg64_laplace = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(-1, 0), c(1, 0, 3))
  )),
  ffi_pcg64_gumbel = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(-1, 0), c(1, 0, 3))
  )),
  ffi_pcg64_logistic = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1), list(70, c(-1, 0), c(1, 0, 3))
  )),
  ffi_pcg64_triangular = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 0, 1, 0.5), list(70, c(-1, 0), c(1, 2, 3), c(1, 0))
  )),
  ffi_pcg64_dirichlet = list(kind = "pcg64", returns = returns_double_rows(1L, 2L), valid = list(
    list(5L, c(1, 2, 3)), list(0L, 0.05), list(7, 0.05), list(70, c(0.01, 0.02))
  )),
  ffi_pcg64_noncentral_chisq = list(kind = "pcg64", returns = returns_doubles(1L), valid = list(
    list(5L, 3, 2), list(0L, 1, 0), list(70, c(0.5, 5e-324, 4), c(0, 2e13, 1e-320, 7))
  )),
  ffi_pcg64_sample_replace = list(kind = "pcg64", returns = returns_positions(2L), valid = list(
    list(10, 5L), list(1, 3L), list(2^40, 3L), list(0, 0L)
  )),
  ffi_pcg64_sample_int = list(kind = "pcg64", returns = returns_positions(2L), valid = list(
    list(10, 10L, TRUE), list(1e9, 50L, FALSE), list(20000, 5000L, TRUE), list(2^40, 3L, TRUE), list(0, 0L, TRUE)
  )),
  ffi_pcg64_sample_weighted = list(kind = "pcg64", returns = returns_integers(2L), valid = list(
    list(c(0.2, 0, 0.8), 5L, TRUE), list(c(0.5, 0.25, 0.25), 3L, FALSE), list(rep(1e-3, 1000), 50L, TRUE)
  )),
  ffi_pcg64_permuted = list(kind = "pcg64", returns = returns_permuted, valid = list(
    list(matrix(1:6, 2), 1L), list(matrix(letters[1:6], 3), 2L), list(matrix(as.list(1:4), 2), 0L),
    list(c(1.5, 2.5, 3.5), 0L)
  )),
  ffi_pcg64_bytes = list(kind = "pcg64", returns = returns_raw(1L), valid = list(
    list(7L), list(0L), list(1000)
  )),
  ffi_pcg64_zipf = list(kind = "pcg64", returns = returns_positions(1L), valid = list(
    list(5L, 2), list(0L, 1.5), list(6, c(1.1, 3, 2000))
  )),
  ffi_pcg64_mvhypergeometric = list(kind = "pcg64", returns = returns_mvhypergeometric, valid = list(
    list(3L, c(5, 3, 2), 4, 1L), list(2L, c(0, 30, 30), 20, 2L), list(0L, double(), 0, 1L), list(4, 7, 7, 2L)
  )),
  ffi_compensated_sum = list(kind = "none", returns = returns_scalar, valid = list(
    list(c(0.5, 0.25, 0.25)), list(double()), list(1), list(as.double(1:1000))
  )),
  # Integer when both ends are R's integers, double beyond.
  ffi_pcg64_integers_closed = list(kind = "pcg64", returns = returns_positions(3L), valid = list(
    list(0, 9, 5L), list(7, 7, 3L), list(-2147483647, 2147483647, 4L), list(0, 2^32 - 1, 3L),
    list(-2^53, 2^53, 3L), list(2^40, 2^40, 2L)
  ))
)


handle_messages <- list(
  mt = c(not_handle = "`ptr` must be a `vemo_mt` external pointer.",
         finalized = "`vemo_mt` pointer has been finalized."),
  pcg64 = c(not_handle = "Expected PCG64 external pointer.",
            finalized = "PCG64 state pointer is NULL.")
)

new_handle <- function(kind) {
  .Call(if (kind == "mt") "ffi_mt_new" else "ffi_pcg64_new", PACKAGE = "vemo")
}

# Calls a routine with a list of arguments that may hold language objects,
# which must be passed as they are, not evaluated.
call_routine <- function(symbol, args) {
  tryCatch(
    list(ok = TRUE, value = suppressWarnings(do.call(.Call, c(list(symbol), args), quote = TRUE))),
    error = function(e) list(ok = FALSE, message = conditionMessage(e))
  )
}

# Draws that reveal a generator's whole state, the pending normal and the
# spare half-word included. Errors are part of the answer.
probe <- function(h, kind) {
  calls <- if (kind == "mt") {
    list(list("ffi_mt_getstate"), list("ffi_mt_gauss", 0, 1), list("ffi_mt_random", 2L))
  } else {
    list(list("ffi_pcg64_integers", 0L, 1000L, 1L), list("ffi_pcg64_random", 2L))
  }
  lapply(calls, function(cl) call_routine(cl[[1L]], c(list(h), cl[-1L], PACKAGE = "vemo")))
}
