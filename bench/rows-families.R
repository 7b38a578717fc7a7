# Rows for generator families: spawning, saving generators, streams and long
# seeds. Each expression is evaluated with `g <- mt19937()`, `pg <- pcg64()`
# and `n <- 1e6` in scope; `goal` bounds the time ratio to the peer.
rows <- list(
  # Spawning: 1000 children in one call, against its 5 ms goal (a peer that
  # takes 5 ms: `Sys.sleep(0.005)`).
  list(label = "pcg64_spawn(pg, 1000)", expr = "pcg64_spawn(pg, 1000)",
       peer = "Sys.sleep(0.005)", goal = 1),
  # A generator's round trip through serialize() against that of its state
  # (MT19937) or of six doubles (PCG64): the record, its checksum and the
  # seed material cost at most twice as much.
  list(label = "unserialize(serialize(g))  [MT19937]", expr = "unserialize(serialize(g, NULL))",
       peer = "unserialize(serialize(mt_get_state(g), NULL))", goal = 2),
  list(label = "unserialize(serialize(pg))  [PCG64]", expr = "unserialize(serialize(pg, NULL))",
       peer = "unserialize(serialize(double(6), NULL))", goal = 2),
  # A child of a large family costs what any generator costs.
  list(label = "serialize a child of 10^5  [PCG64]",
       expr = "serialize(vemo_bench_child, NULL)", peer = "serialize(pg, NULL)", goal = 1.5),
  # 100 MT19937 streams in 100 jumps; the quadratic idiom took 5,050.
  list(label = "mt_streams(g, 100)", expr = "mt_streams(g, 100)", peer = NULL, goal = NULL),
  # Long seeds: 10^6 numbers and a 20,000-digit decimal string, each against
  # half a second.
  list(label = "pcg64(seq_len(n) + 0)", expr = "pcg64(seq_len(n) + 0)",
       peer = "Sys.sleep(0.5)", goal = 1),
  list(label = "pcg64(20,000 decimal digits)", expr = "pcg64(strrep(\"9\", 20000))",
       peer = "Sys.sleep(0.5)", goal = 1)
)
# Made once, outside the timing.
vemo_bench_child <- vemo::pcg64_spawn(vemo::pcg64(), 1e5)[[70000]]
