# Two generators whose streams are fixed bit for bit by their algorithms.
library(vemo)

g <- mt19937()
print(g)
cat("MT19937, default key, three uniform doubles:\n")
print(mt_random(g, 3), digits = 17)
cat("... then a 70-bit integer as 32-bit pieces, least significant first:\n")
print(mt_getrandbits_words(g, 70))

big <- mt_random(mt19937(), 1e6)
cat(sprintf("One million doubles: mean %.6f, range [%.6f, %.6f)\n", mean(big), min(big), max(big)))
