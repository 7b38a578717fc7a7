# Distributions: one row per draw, next to base R's peer where it has one,
# for example
#   list(label = "mt_normal(g, n)", expr = "mt_normal(g, n)", peer = "rnorm(n)",
#        goal = 0.8, per = 1e6)
title <- "Distributions (time per element)"

rows <- list()
