# Streams and their state: saving generators, advancing, jumping, spawning,
# and seeding from bytes (SHA-512 of 100 MB, next to the system's sha512sum
# reading the same bytes from a file in the page cache).
title <- "Streams: round trips, advance, jumps, spawning and seeding from bytes"

sha_bytes <- 1e8

setup <- function(env) {
  env$gs <- mt_get_state(env$g)
  env$d6 <- as.double(1:6)
  # A 128-bit distance: the jump constant, as words (least significant first)
  # for the routine, and as a number and a string for the R API.
  env$d128 <- c(0x5CEDC835, 0xF39CC060, 0x7F4A7C15, 0x9E3779B9)
  env$d128_number <- 2^127 + 2^90
  env$d128_string <- "0x9E3779B97F4A7C15F39CC0605CEDC835"
  chunk <- as.raw(sample.int(256L, 1e6, replace = TRUE) - 1L)
  env$bytes <- rep_len(chunk, sha_bytes)
  env$sha512sum <- Sys.which("sha512sum")
  env$bytes_file <- tempfile()
  writeBin(env$bytes, env$bytes_file)
}

rows <- list(
  # A generator's round trip writes and rebuilds its record (src/host/anchor.cpp).
  list(label = "unserialize(serialize(g))  [MT19937]", expr = "unserialize(serialize(g, NULL))",
       peer = "unserialize(serialize(gs, NULL))", goal = 2),
  list(label = "unserialize(serialize(mt_get_state(g)))", expr = "unserialize(serialize(gs, NULL))"),
  list(label = "unserialize(serialize(pg))  [PCG64]", expr = "unserialize(serialize(pg, NULL))",
       peer = "unserialize(serialize(d6, NULL))", goal = 2),
  list(label = "unserialize(serialize(double(6)))", expr = "unserialize(serialize(d6, NULL))"),
  list(label = ".Call ffi_pcg64_advance(p, 128-bit)", expr = ".Call(ffi_pcg64_advance, p, d128)",
       peer = 1e-6, goal = 1),
  list(label = "pcg64_advance(pg, 2^127 + 2^90)", expr = "pcg64_advance(pg, d128_number)",
       peer = "runif(1)", goal = 3),
  list(label = "pcg64_advance(pg, 128-bit string)", expr = "pcg64_advance(pg, d128_string)"),
  list(label = "pcg64_jump(pg)", expr = "pcg64_jump(pg)"),
  list(label = "mt_jump(g)", expr = "mt_jump(g)", peer = 3e-3, goal = 1),
  list(label = "pcg64_spawn(pg, 1000)", expr = "pcg64_spawn(pg, 1000)", peer = 5e-3, goal = 1),
  list(label = "ffi_mt_seed_bytes(h, bytes)", expr = ".Call(ffi_mt_seed_bytes, h, bytes)",
       peer = "system2(sha512sum, bytes_file, stdout = FALSE)", goal = 1.5, per = sha_bytes,
       unit = "byte"),
  list(label = "sha512sum FILE (system)", expr = "system2(sha512sum, bytes_file, stdout = FALSE)",
       per = sha_bytes, unit = "byte")
)
