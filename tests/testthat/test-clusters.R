# The patterns the help pages show for parallel work: one stream per task,
# made before the tasks are handed out, gives the same results on any number
# of workers, with any chunking, as a serial lapply() over the same streams.

# Fresh copies of the same streams each time: drawing changes a generator.
pcg64_streams <- function() pcg64_spawn(pcg64(20261215), 6)
mt_streams <- function() lapply(0:5, function(i) mt_jump(mt19937(7), i))

pcg64_task <- function(g) c(vemo::pcg64_random(g, 3), vemo::pcg64_integers(g, 0, 100, 3))
mt_task <- function(g) c(vemo::mt_random(g, 3), vemo::mt_randn(g, 2))

cases <- list(
  list(name = "PCG64 children", streams = pcg64_streams, task = pcg64_task),
  list(name = "MT19937 jumps", streams = mt_streams, task = mt_task)
)

test_that("streams give the same results serially and on a PSOCK cluster, however chunked", {
  with_worker_libs({
    cl <- parallel::makeCluster(2L)
    on.exit(parallel::stopCluster(cl), add = TRUE)
    for (case in cases) {
      serial <- lapply(case$streams(), case$task)
      expect_identical(parallel::parLapply(cl, case$streams(), case$task), serial, label = case$name)
      expect_identical(parallel::parLapply(cl, case$streams(), case$task, chunk.size = 1L), serial,
                       label = case$name)
      expect_identical(parallel::clusterApplyLB(cl, case$streams(), case$task), serial,
                       label = case$name)
    }
  })
})

test_that("streams give the same results with forked workers", {
  skip_on_os("windows")
  for (case in cases) {
    serial <- lapply(case$streams(), case$task)
    for (cores in 1:2) {
      expect_identical(parallel::mclapply(case$streams(), case$task, mc.cores = cores), serial,
                       label = case$name)
    }
  }
})

test_that("streams give the same results with future_lapply() on two sessions", {
  skip_if_not_installed("future.apply")
  with_worker_libs({
    old_plan <- future::plan(future::multisession, workers = 2L)
    on.exit(future::plan(old_plan), add = TRUE)
    for (case in cases) {
      serial <- lapply(case$streams(), case$task)
      expect_identical(future.apply::future_lapply(case$streams(), case$task), serial,
                       label = case$name)
    }
  })
})
