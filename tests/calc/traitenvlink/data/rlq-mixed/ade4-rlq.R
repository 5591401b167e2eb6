# RLQ of the three work matrices of this folder (WORK.CSV: L, plots by
# species; WORK2.CSV: R, plots by variables, Soil categorical; WORK3.CSV: Q,
# species by traits, Form categorical) by ade4, with R and Q coded as
# Hill and Smith (1976) code mixed variables. Run in this folder with
#   Rscript ade4-rlq.R
# (R 4.2.2, ade4 1.7-22). Its output, the reference figures of the tests:
#   eigenvalues 0.4319703844136 0.0081959751657 0.0002428055645
#   lR axis 1   1.7223367773  0.6656376725 -2.0868367315  1.1613189663
#              -0.3427272630 -0.7478964712
#   lR axis 2   0.11781948072 -0.09949883896 -0.84150726355 -0.45934991132
#              -0.26837409035  1.20407332846
#   lQ axis 1   0.7954418014 -2.2058372069  1.4839952789 -1.3286109686
#               1.1672884714
#   lQ axis 2  -0.9094650296 -0.3517307995 -0.5396433263  0.1782978324
#               1.5695384598
# Run on the work files that Traits > Fourth Corner Analysis writes for
# the example data (Community, Environment, Traits), it gives the
# eigenvalues 1.216186904989 0.05219924354803 0.01038226339812.
library(ade4)
table <- function(file) {
  types <- strsplit(readLines(file, n = 3)[3], ",")[[1]][-1]
  x <- read.csv(file, skip = 3, row.names = 1, check.names = FALSE)
  for (k in which(types == "C")) x[[k]] <- factor(x[[k]])
  x
}
L <- table("WORK.CSV")
R <- table("WORK2.CSV")
Q <- table("WORK3.CSV")
coa <- dudi.coa(L, scannf = FALSE, nf = 2)
dR <- dudi.hillsmith(R, row.w = coa$lw, scannf = FALSE, nf = 2)
dQ <- dudi.hillsmith(Q, row.w = coa$cw, scannf = FALSE, nf = 2)
r <- rlq(dR, coa, dQ, scannf = FALSE, nf = 2)
print(r$eig, digits = 13)
print(r$lR, digits = 10)
print(r$lQ, digits = 10)
