# Placeholder: replaced when MT reseeding is built.
mt_seed <- function(g, seed) stop("not implemented yet")
