// detrendord7: detrended correspondence analysis (DCA) and reciprocal
// averaging (RA) of the main matrix, samples by species.
//
// RA (item 36 = 2) is correspondence analysis (Hill 1973, J. Ecol. 61:
// 237-249): its first four axes and their exact eigenvalues come from the
// eigenanalysis of the cross-products of the standardized residual matrix
// (Greenacre 1984, ch. 4), each eigenvalue taken again in double precision
// as the Rayleigh quotient of its eigenvector; species scores have weighted
// mean 0 and variance 1, sample scores are their weighted averages.
// DCA (item 36 = 1) computes what Hill's DECORANA computes (Hill 1979,
// DECORANA, Cornell Ecology Programs; Hill & Gauch 1980, Vegetatio 42:
// 47-58), step by step:
//  1. Downweighting (item 97): a species whose effective number of
//     occurrences N2 = (sum y)^2 / sum y^2 (Hill 1973, Ecology 54: 427-432)
//     is below a fifth of the largest N2 is weighted by N2 over that fifth.
//  2. Each axis is the fixed point of reciprocal averaging (species scores
//     the weighted averages of sample scores, sample scores those of
//     species scores), the sample scores of every cycle detrended against
//     the earlier axes, centred and standardized; the eigenvalue is the
//     factor by which one cycle shrinks them at convergence, as Hill's
//     program reports it. Axis 1, not detrended, is the first RA axis.
//  3. Detrending against an earlier axis: its range is cut into item 100
//     (14-50) equal segments; the weighted mean of each block of three
//     segments, then the running average of three block means (beyond an
//     end, the mean of the end segment alone), is taken from every sample
//     of the segment. Axis 3 is detrended against axes 1, 2, 1; axis 4
//     against 1, 2, 3, 2, 1. Against an axis that sets apart three or
//     more groups of samples sharing no species, each group loses its own
//     mean. An eigenvalue below 1e-12 (rounding) is 0, its axis 0 long.
//     Where the samples fall apart into such groups, the report says so
//     before the axes, with the groups and their samples.
//  4. Orientation: the species score farthest from the centroid positive.
//     The axis is put in SD units: sample scores the weighted averages of
//     species scores, the weighted mean within-sample variance 1. Where
//     the eigenvalue is above 0.999 or that variance is below 1e-12 of the
//     variance of the sample scores (samples in groups that share no
//     species or only a trace of one: one score, or all but one, a group),
//     the axis has no SD unit and is not rescaled: its scores are
//     centred, the species score farthest from the centroid 1, as the
//     program leaves them; the report marks it.
//  5. Rescaling (item 98), Hill & Gauch's method as the program does it.
//     v(i) is sample i's within-sample variance of species scores about
//     its score (0 exactly where its species share one score, to a
//     ten-millionth of the range of the species scores), and
//     e(i) = 1 - sum of its squared shares (1 - 1/N2, at least 1e-4). On a
//     grid of k equal segments of the sample scores' range, every sample
//     counting once, the sums of v and of e per segment are smoothed apart
//     (passes of 1-2-1 running averages, ends 3:1, until three passes found
//     no zero segment beyond the first two) and divided: q(s). V is the
//     mean of q over a grid of 20: the squared SD unit, and L = range /
//     sqrt(V) the length in it. An axis with L below item 99 is only
//     divided by sqrt(V). Otherwise, four times: k = 5 L + 1 (cut to a
//     whole number, within 10 and 45); every segment s is stretched to
//     width / sqrt(q(s) + V / (5 L)), species scores moved with it (beyond
//     the samples' range with the end segments), sample scores recomputed
//     as their weighted averages, V and L taken again. Finally the axis is
//     divided by sqrt(V).
//  6. The lowest sample score becomes 0; the length is the highest score.
// Sound behaviour where the program has faults that Oksanen & Minchin
// (1997, J. Veg. Sci. 8: 447-454) describe: the trial vector does not depend
// on the order of the data, and the cycles run to a strict tolerance (1e-9,
// at most 9999 cycles, or until two leading eigenvalues prove to agree to
// a millionth; the report says when an axis did not converge)
// rather than stopping early, so axes 2-4 may differ from the program's
// where its cycles stopped short; this shows most in rescaled short axes,
// whose lengths move in the fourth digit, sometimes the third, with the
// order of the data in the program, and a sample within that shortfall of
// a segment boundary of an earlier axis may be detrended in the other
// segment by the program. A group of samples at one score (samples that
// share no species with those around them on the axis) keeps, where the
// program's cycles stopped short, a trace of within-sample variance there,
// and the rescaling of that axis takes it as variance (two blocks of
// three samples, axis 2: 2.4906 SD there, 2.4909 here); where its cycles
// reach the fixed point, the program's figures are these. The program
// caps the detrending segments at 46; here up to 50 are used. Otherwise
// all four axes, with and without rescaling and downweighting, are the
// program's wherever its cycles reached the fixed point. The cycles run
// over the non-zero entries, the matrix held once by samples and once by
// species, with restarted Krylov (Arnoldi) steps to reach the fixed point
// in few cycles; on a large matrix the machine's cores share every pass
// over the entries, each core a fixed run of samples or species, so the
// figures are the same for any number of cores. The analysis runs while
// the condensed copy is written.
// Other departures: the axes of RA are computed exactly rather than by
// iteration from a trial vector; names in the condensed copy are
// cut to 8 characters and made unique with a trailing number where the cut
// joins two (no name check runs first). The randomization test (items
// 257-260) shuffles every column independently, recomputes the eigenvalues
// and gives p = (1 + runs at least as large) / (1 + runs) per axis; the
// passes run on worker threads from one block of the generator's values in
// pass order, so the files are the same for any number of threads.
//
// Reads:  TAVREL7.OPT (items 1, 31, 33, 35, 36, 97-101, 257-260), WORK.QEL.
// Writes: RESULT.TXT, GRAPHROW.GPH (sample scores), GRAPHCOL.GPH (species
//         scores), the condensed copy named by item 33 (DECO.FIL) when
//         items 31 and 35 ask for an export in the condensed format,
//         TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT and READTMP.LOG
//         through the shared readers.
// Errors: 1791-1795 gauge; 10 RESULT.TXT; the reader's codes (file 1) for
//         WORK.QEL; 5 fewer than 2 rows or columns; 9 storage; 127
//         categorical columns; 74 a negative value; 76 an empty column; 77
//         an empty row; 70 the condensed copy cannot be opened, -6 or 113
//         not written, -7 not closed; 30 eigenanalysis; 50 cancel; 13 and
//         -6 graph files.
#include "calc/EntryFrame.h"

#include "detrendord7/DetrendRun.h"

TAVREL_CALC_ENTRY(DETRENDORD7) {
    detrendord::runDetrend();
}
