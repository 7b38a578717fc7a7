library(testthat)
library(vemoconsumer)

test_check("vemoconsumer")
