# Calls a registered routine by name, as a script outside the package would.
ffi <- function(name, ...) .Call(name, ..., PACKAGE = "vemo")

mt_handle <- function(seed_key = NULL) {
  h <- ffi("ffi_mt_new")
  if (!is.null(seed_key)) ffi("ffi_mt_seed_words", h, seed_key)
  h
}

pcg_handle <- function() ffi("ffi_pcg64_new")

# A handle as it comes back from saveRDS()/readRDS(): same tag, null address.
cleared <- function(h) unserialize(serialize(h, NULL))

# The IEEE bits of doubles, so a last-bit drift reads clearly in a failure.
hex_bits <- function(x) {
  vapply(x, function(v) paste(rev(as.character(writeBin(v, raw(), endian = "little"))), collapse = ""),
         character(1))
}

# Under valgrind, long double has double precision, so R's parser reads some
# 17-digit literals as the neighbouring double, and its emulation of libm's
# instructions can change the last bit of log and sin: the tests that compare
# such answers exactly are skipped there (the plain run checks them; valgrind
# checks memory use).
skip_on_valgrind <- function() {
  if (nzchar(Sys.getenv("VEMO_VALGRIND"))) skip("valgrind computes long double in double precision")
}
