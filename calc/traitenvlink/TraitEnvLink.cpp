// traitenvlink: the fourth-corner problem, linking the traits of species
// to the environment of sample units through the species' abundances.
//
// L is the main matrix (sample units by species), R the second matrix
// (sample units by environmental variables) and Q the traits matrix
// (species by traits). For every trait x environment pair the fourth-
// corner statistic (Legendre, Galzin and Harmelin-Vivien 1997, Ecology 78:
// 547-562; Dray and Legendre 2008, Ecology 89: 3400-3412) is computed on
// the table inflated by the abundances: Pearson's r for two quantitative
// variables, the correlation ratio eta^2 for a categorical and a
// quantitative one, Pearson's chi-squared for two categorical ones. Each
// is tested by permutations of L under the model chosen (Row = model 2,
// Column = model 4, Within Columns = model 1, Within Rows = model 3,
// Lottery = model 5, Combined = model 6, the larger p of models 2 and 4
// run from the same seed: ter Braak, Cormont and Dray 2012, Ecology 93:
// 1525-1526); p = (1 + runs at least as extreme) / (1 + runs), two-sided
// for r. The p-values are adjusted over all pairs by Bonferroni, Holm
// (1979) or Benjamini and Hochberg (1995). RLQ analysis (Doledec et al.
// 1996, Environ. Ecol. Stat. 3: 143-166) gives sample-unit and species
// scores on its first three axes for the graph. The permutations of each
// batch of runs are drawn in run order on the calling thread and the
// statistics computed on worker threads: the same files for any number of
// threads. RLQ codes mixed variables as Hill and Smith (1976, Taxon 25:
// 249-255) do: quantitative ones centred and scaled with the weights,
// categorical ones as indicator columns centred by their weighted
// frequencies and weighted by them (ade4's dudi.hillsmith).
//
// Reads:  TAVREL7.OPT (item 1, and 311-314 for the report), Traitenvlink.opt
//         (lines 4 random source, 6 seed, 8 runs, 10 model, 12 p
//         adjustment), WORK.CSV, WORK2.CSV, WORK3.CSV (never the WORK*.QEL
//         files, which may be stale).
// Writes: RESULT.TXT, GRAPHROW.GPH (sample units), GRAPHCOL.GPH (species),
//         each graph file under a temporary name renamed when complete;
//         TAVREL.ERR on failure.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; 11, 15 options; 1 (file 1, 2 or
//         33) a work file missing; 3 (file 19 or 33) its contents, 9
//         storage; 5 fewer than 2 units or species; 99 (file 2 or 33) rows
//         that do not match; 313 categorical columns in the main matrix;
//         236 negative abundances; 63 an empty main matrix; 30
//         eigenanalysis; 50 cancel; -6, 13 (file 13) a graph file.
#include "calc/EntryFrame.h"

#include "traitenvlink/TraitEnvLinkRun.h"

TAVREL_CALC_ENTRY(TRAITENVLINK) {
    traitenvlink::runTraitEnvLink();
}
