// marginsum7: summaries of a matrix, chosen by item 11.
//
// 1, row and column summary of the main matrix (rows, columns or both by
// item 12): for each row and column its count of non-zero values, mean
// (total over the number of values), standard deviation (divisor number of
// values - 1), total, minimum and maximum; for rows also richness S (the
// number of positive values), Shannon's H = -sum p ln p (natural
// logarithm, p = value / row total), evenness H / ln S and Simpson's
// 1 - sum p^2 (Magurran 2004, Measuring Biological Diversity, ch. 4-5),
// given only when the matrix has no negative value; for the whole matrix
// the percentage of zero cells, the coefficients of variation (100 s.d. /
// mean, divisor n - 1) of the row and the column totals, Whittaker's (1960,
// Ecol. Monogr. 30: 279-338) beta diversity gamma / mean alpha - 1 with
// gamma the number of columns holding a positive value and alpha the
// richness of a row, and the empty (all-zero) rows and columns by name.
// Categorical columns are left out. With item 224 the same is given for
// each group of the categorical variable named by item 76 in the second
// matrix, the groups named by their value labels.
// 2, outlier analysis of the rows or the columns (item 13) of the main
// matrix: each item's average distance to all others by the measure of
// item 15, expressed in standard deviations (divisor n - 1) from the mean
// of those averages; items more than item 16 standard deviations above the
// mean are listed as outliers (the profile's outlier search, after McCune &
// Grace 2002, Analysis of Ecological Communities, ch. 7). Item 14 asks for
// a text frequency distribution of the scores in classes of 0.5, the list
// of outliers, the ranked list, or all three.
// 3, categorical counts of matrix T (item 175: 1 main, 2 second, 3 traits):
// for every categorical column the count and percentage of each category by
// its value label; with item 224 (not for the traits matrix) cross-tabulated
// against the groups of the second matrix's variable of item 76.
// A breakdown asked for while no second matrix is open gives the summary
// without it and one line saying so.
//
// Reads:  TAVREL7.OPT (items 1, 11-16, 76, 175, 224, 311-314), WORK.QEL,
//         WORK2.QEL (breakdown, categorical counts of the second matrix),
//         WORK3.QEL (categorical counts of the traits matrix).
// Writes: RESULT.TXT; TAVREL.ERR on failure; TMPERR.TXT, TEMPECHO.TXT,
//         READTMP.LOG and the value-label files through the shared readers.
// Errors: 1791-1795 gauge; -8 (file 16) RESULT.TXT; 11, 15 options; 60
//         (file 6) item 11 outside 1..3; 1, -7 and the reader's codes (file
//         1, 2 or 33); 9 storage; 311 no quantitative column (summary); 313
//         categorical columns and 238 fewer than 3 items (outliers); the
//         distance routines' codes; 52 second matrix with another row count,
//         318 grouping variable not found, 320 grouping variable not
//         categorical (breakdown); 50 cancel.
#include "calc/EntryFrame.h"

#include "marginsum7/MarginSumRun.h"

TAVREL_CALC_ENTRY(MARGINSUM7) {
    marginsum::runMarginSum();
}
