# The matrix of bench_detrendord7 (2000 x 300, the same generator, so the
# share of non-zero cells printed here equals the benchmark's "nonzero"
# counter), and decorana() of R's vegan timed on it seven times: processor
# time of the R process and elapsed time, in seconds, then R's memory use.
# Run: Rscript bench/detrendord7/decorana.R (vegan installed).
suppressMessages(library(vegan))
Rows <- 2000; Cols <- 300
st <- 2024
M <- 4294967296
u <- function() { st <<- (st * 1664525 + 1013904223) %% M; floor(st / 256) / 16777216 }
g1 <- numeric(Rows); g2 <- numeric(Rows)
for (i in 1:Rows) { g1[i] <- 8 * u(); g2[i] <- 3 * u() }
x <- matrix(0, Rows, Cols)
for (j in 1:Cols) {
  u1 <- -1 + 10 * u(); u2 <- 3 * u()
  for (i in 1:Rows) {
    d1 <- g1[i] - u1; d2 <- g2[i] - u2
    m <- 50 * exp(-0.5 * (d1*d1 + d2*d2))
    v <- m * u() * 2
    x[i, j] <- if (v < 0.5) 0 else floor(v)
  }
}
for (i in 1:Rows) { k <- ((i - 1) %% Cols) + 1; x[i, k] <- x[i, k] + 1 }
cat("nonzero", mean(x != 0), "\n")
t <- replicate(7, system.time(decorana(x))["elapsed"]); tu <- replicate(7, system.time(decorana(x))["user.self"]); cat("decorana user s:", sort(tu), "\n")
cat("decorana elapsed s:", sort(t), "\n")
gc(reset=TRUE); d <- decorana(x); print(gc())
