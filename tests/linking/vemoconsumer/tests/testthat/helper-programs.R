# Programs of single draws, run once through the C++ code and once through
# vemo's R functions; the two must agree value for value.

program <- function(steps, times) steps[rep(seq_len(nrow(steps)), times), ]

# Every scalar MT19937 draw, with bounds that take one output, two outputs
# and none, and the normal cache handed both ways between the two methods.
# Forty passes cross several block regenerations.
mt_program <- program(data.frame(
  op = c("random", "uint32", "getrandbits", "getrandbits", "getrandbits", "getrandbits",
         "randbelow", "randbelow", "randbelow", "randbelow", "randbelow", "randint", "randint",
         "randint", "randint", "gauss", "randn", "randn", "gauss", "gauss", "uniform", "uniform",
         "exponential", "exponential"),
  a = c(0, 0, 1, 32, 33, 53, 10, 1, 2, 2^32, 2^53, 0, -3, 5, -2147483647, 0, 0, 0.3, 3.5, 0.3,
        -2.5, 10, 1, 0.3),
  b = c(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 3, 6, 2147483647, 1, 1, 1.7, 2, 1.7, 7.25, -1e300,
        0, 0)
), 40)

r_mt_draw <- function(g, op, a, b) {
  switch(op,
    random = mt_random(g),
    uint32 = mt_uint32(g),
    getrandbits = mt_getrandbits(g, a),
    randbelow = mt_randbelow(g, a),
    randint = as.double(mt_randint(g, a, b)),
    gauss = mt_gauss(g, a, b),
    randn = mt_randn(g, 1, a, b),
    uniform = mt_uniform(g, 1, a, b),
    exponential = mt_exponential(g, 1, a),
    jump = {
      mt_jump(g, a)
      0
    }
  )
}

# Lemire draws that need redraws, a range above 2^31 and a range of one
# value, next to doubles that leave the pending half-word alone, and moves
# that discard it.
pcg64_program <- program(data.frame(
  op = c("random", "integers", "integers", "integers", "integers", "integers", "random", "uniform",
         "advance", "integers", "jump", "random"),
  a = c(0, 0, -5, 0, -2000000000, 7, 0, -2.5, 12345, 0, 2, 0),
  b = c(0, 10, 5, 1610612736, 2000000000, 8, 0, 7.25, 0, 10, 0, 0)
), 30)

r_pcg64_draw <- function(g, op, a, b) {
  switch(op,
    random = pcg64_random(g),
    integers = as.double(pcg64_integers(g, a, b)),
    uniform = pcg64_uniform(g, 1, a, b),
    advance = {
      pcg64_advance(g, a)
      0
    },
    jump = {
      pcg64_jump(g, a)
      0
    }
  )
}

# Jumps of 2^128 outputs between draws, from the position `skip` whole
# outputs leave (inside the block, at its last word, at its end), with a
# cached normal dropped by one jump and a jump by zero.
mt_jump_program <- function(skip) {
  data.frame(
    op = c(rep("uint32", skip), "jump", "random", "randn", "jump", "gauss", "jump", "uint32",
           "jump", "randbelow", "randn"),
    a = c(rep(0, skip), 1, 0, 0, 2, 0, 0, 0, 1, 1000, 0),
    b = c(rep(0, skip), 0, 0, 1, 0, 1, 0, 0, 0, 0, 1)
  )
}

run_in_r <- function(g, steps, draw) {
  vapply(seq_len(nrow(steps)), function(i) draw(g, steps$op[[i]], steps$a[[i]], steps$b[[i]]), 0)
}

# Each MT19937 seeding as the C++ engine takes it and as R does it.
mt_seedings <- list(
  default = list("default", 0, function(g) g),
  reference_key = list("words", c(0x123, 0x234, 0x345, 0x456),
                       function(g) mt_seed_words(g, c(0x123, 0x234, 0x345, 0x456))),
  key_longer_than_state = list("words", as.double(1:700), function(g) mt_seed_words(g, 1:700)),
  top_word = list("words", 4294967295, function(g) mt_seed_words(g, 4294967295)),
  empty_key = list("words", double(), function(g) mt_seed_words(g, double())),
  whole_number = list("words", c(0, 256), function(g) mt_seed(g, 2^40)),
  initializer_list = list("ten", 0, function(g) mt_seed(g, 10)),
  bytes = list("bytes", charToRaw("abc"), function(g) mt_seed(g, charToRaw("abc"))),
  no_bytes = list("bytes", raw(), function(g) mt_seed(g, raw())),
  zero_bytes = list("bytes", raw(5), function(g) mt_seed(g, raw(5))),
  bytes_past_a_block = list("bytes", as.raw(rep(0:255, 2)[1:300]),
                            function(g) mt_seed(g, as.raw(rep(0:255, 2)[1:300]))),
  string = list("bytes", charToRaw(enc2utf8("gr\u00fc\u00dfe")), function(g) mt_seed(g, "gr\u00fc\u00dfe")),
  uint32_reference = list("uint32", 5489, function(g) mt_seed_uint32(g, 5489)),
  uint32_top = list("uint32", 4294967295, function(g) mt_seed_uint32(g, 4294967295))
)

seeded_mt <- function(seeding) seeding[[3]](mt19937())

# A finalized handle, as saveRDS() and readRDS() leave one.
dead_handle <- function(g) unserialize(serialize(.subset2(g, 1L), NULL))
