# Two generators whose streams are fixed bit for bit by their algorithms.
library(vemo)

show <- function(label, x) cat(sprintf("%-44s %s\n", label, paste(format(x, digits = 17), collapse = " ")))

g <- mt19937()
print(g)
show("MT19937, default key: doubles", mt_random(g, 3))
show("  then a 70-bit integer as 32-bit pieces", mt_getrandbits_words(g, 70))
show("MT19937, classic seed 5489: first word", mt_uint32(mt_seed_uint32(mt19937(), 5489)))
show("MT19937, seed \"abc\" (via SHA-512): double", mt_random(mt19937("abc")))
show("  bounded integers below 10", mt_randbelow(mt19937(), 10))
show("  a permutation of 1..10", mt_permutation(mt19937(), 10))
show("  normal deviates (polar method)", mt_randn(mt19937(), 3))

g <- mt19937(42)
saved <- mt_get_state(g)
first <- mt_random(g, 5)
mt_set_state(g, saved)
show("state restored, same five doubles again", identical(mt_random(g, 5), first))

p <- pcg64()
print(p)
show("PCG64, seed 42: doubles", pcg64_random(p, 3))
show("  integers in [0, 10)", pcg64_integers(pcg64(), 0, 10, 5))
show("  normal deviates (ziggurat)", pcg64_normal(pcg64(), 3))
show("  Poisson counts, mean 4", pcg64_poisson(pcg64(), 5, lambda = 4))
show("MT19937: gamma deviates, shape 2.5", mt_gamma(mt19937(), 3, shape = 2.5))
show("  binomial counts, size 100, prob 0.3", mt_binomial(mt19937(), 5, size = 100, prob = 0.3))

big <- mt_random(mt19937(), 1e6)
cat(sprintf("One million MT19937 doubles: mean %.6f, range [%.6f, %.6f)\n", mean(big), min(big), max(big)))
