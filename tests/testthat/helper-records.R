# The generator record inside serialize()'s output, for tests that damage it
# or rewrite it in an older format.

# The record inside serialize()'s output: it starts with "vemo" and the format
# version, right after the length of its raw vector (2532 bytes for MT19937,
# 60 for PCG64), which tells it from the package's name elsewhere in the stream.
payload_start <- function(bytes) {
  magic <- c(charToRaw("vemo"), as.raw(c(0, 0, 0, 2)))
  record_sizes <- list(as.raw(c(0, 0, 0x09, 0xe4)), as.raw(c(0, 0, 0, 60)))
  hits <- Filter(function(i) {
    i > 4L && identical(bytes[i:(i + 7L)], magic) &&
      list(bytes[(i - 4L):(i - 1L)]) %in% record_sizes
  }, which(bytes == magic[[1L]]))
  hits[[1L]]
}

# serialize()'s output with the record replaced by edit(record).
with_payload <- function(bytes, edit) {
  start <- payload_start(bytes)
  size <- readBin(bytes[(start - 4L):(start - 1L)], "integer", size = 4L, endian = "big")
  record <- edit(bytes[start:(start + size - 1L)])
  c(bytes[seq_len(start - 5L)], writeBin(length(record), raw(), size = 4L, endian = "big"),
    record, bytes[(start + size):length(bytes)])
}

set_bytes <- function(at, values) function(r) replace(r, at, as.raw(values))
u32 <- function(x) as.raw(c(x %/% 2^24, x %/% 2^16 %% 256, x %/% 2^8 %% 256, x %% 256))
flip_byte <- function(at) function(r) replace(r, at, xor(r[[at]], as.raw(0x20)))

# A record as vemo 0.2.0 wrote it: format version 1, no checksum. Such files
# still load, so the field checks are seen on them.
as_version_1 <- function(edit = identity) {
  function(r) edit(replace(r[seq_len(length(r) - 8L)], 5:8, u32(1)))
}
