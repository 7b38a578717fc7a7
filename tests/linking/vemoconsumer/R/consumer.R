# Thin wrappers: `g` is NULL for the C++ code's own engine, seeded as
# `seeding` says ("default", "words", "bytes", "uint32"), or a generator
# object from vemo to draw from.

consumer_api_version <- function() .Call(C_consumer_api_version)

consumer_mt_program <- function(g, ops, a, b, seeding = "default", seed = 0) {
  .Call(C_consumer_mt_program, g, seeding, seed, ops, as.double(a), as.double(b))
}

consumer_mt_shuffle <- function(g, n, seeding = "default", seed = 0) {
  .Call(C_consumer_mt_shuffle, g, seeding, seed, n)
}

consumer_mt_doubles <- function(g, n) .Call(C_consumer_mt_doubles, g, n)

consumer_mt_record_ok <- function(g) .Call(C_consumer_mt_record_ok, g)

consumer_pcg64_program <- function(g, ops, a, b, seed = 42, spawn_key = double()) {
  .Call(C_consumer_pcg64_program, g, as.double(seed), as.double(spawn_key), ops, as.double(a),
        as.double(b))
}

consumer_pcg64_doubles <- function(g, n) .Call(C_consumer_pcg64_doubles, g, n)

consumer_pcg64_record_ok <- function(g) .Call(C_consumer_pcg64_record_ok, g)

consumer_std_shuffle <- function(n, seed) .Call(C_consumer_std_shuffle, n, seed)

consumer_record_or_null <- function(g, kind) .Call(C_consumer_record_or_null, g, kind)

consumer_api_at_least <- function(required) .Call(C_consumer_api_at_least, required)

# Rcpp functions taking a numeric vector, as their RcppExports wrappers would.
consumer_rcpp_first <- function(g, x) .Call(C_consumer_rcpp_first, g, x)

consumer_rcpp_second <- function(g, x) .Call(C_consumer_rcpp_second, g, x)

consumer_mt_jump_only <- function(jumps) .Call(C_consumer_mt_jump_only, jumps)
