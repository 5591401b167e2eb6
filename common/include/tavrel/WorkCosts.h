// What the parts of a long run cost, for their shares of the one progress
// bar: a part's share is its expected time over the expected time of the
// whole run, so the bar moves at an even pace and the time left the window
// judges from it holds. The program uses them to share the bar among the
// libraries one command runs one after the other, and each library to
// share its own part among its phases: one set of figures for both.
//
// The figures are nanoseconds of one core of a desktop machine for one
// step of each kind of work; only their ratios matter. A part that runs on
// several threads divides its work by their number.
#pragma once

#include <algorithm>

namespace tavrel::workcost {

// One number formatted and written to a comma-separated file.
constexpr double CsvWriteCell = 570.0;
// One number formatted and written on a line of its own to a scratch text
// file, a block of lines at a time (the scaling's ranked dissimilarities).
constexpr double ValueLineWrite = 60.0;
// One byte of new storage first written (its page mapped and cleared), in
// the large pages the big vectors of a run are given (small pages cost
// about six times as much).
constexpr double NewStorageByte = 0.5;
// One number read from a comma-separated file.
constexpr double CsvReadCell = 250.0;
// One number of a matrix file read.
constexpr double MatrixReadCell = 50.0;
// One column's term in the distance between two rows.
constexpr double DistanceTerm = 4.0;
// One pair of values in one pass of the ranking sort of the scaling on one
// thread (the sort weighs its passes and threads against this itself).
constexpr double RankPairPass = 9.0;
// One pair of rows in one iteration of the scaling, for one axis.
constexpr double ScalingPairIteration = 2.4;
// One pair of rows in one sweep of the fuzzy set ordination over the
// similarities (an apparent membership).
constexpr double SimilarityPair = 10.0;

// The fuzzy set ordination's randomizations go to the machine's threads
// only when there is enough of them to pay for starting the threads.
inline int fuzzyThreads(double rows, double variables, double runs, bool test, int available) {
    const double work = 0.5 * rows * rows * runs * variables;
    return !test || work < 2.0e8 ? 1 : std::max(available, 1);
}

// The distance writer with a full comma-separated matrix: the rows read,
// the distances on `threads` threads, then every cell written.
inline double distanceFileWork(double rows, double columns, int threads) {
    return rows * columns * MatrixReadCell +
           0.5 * rows * rows * columns * DistanceTerm / std::max(threads, 1) + rows * rows * CsvWriteCell;
}

// A matrix converted to a comma-separated file.
inline double conversionWork(double rows, double columns) {
    return rows * columns * (MatrixReadCell + CsvWriteCell);
}

// The fuzzy set ordination of `rows` units: reading the full distance
// matrix, each of `variables` variables with its `runs` randomizations
// (none without the test), and the multidimensional ordination of up to
// `axes` variables, each axis a sweep and a correlation of the distances.
struct FuzzyWork {
    double reading = 0.0, single = 0.0, multidimensional = 0.0;
    double total() const { return reading + single + multidimensional; }
};

inline FuzzyWork fuzzySetOrdinationWork(double rows, double variables, double axes, double runs, bool test,
                                        int available) {
    const double pairs = 0.5 * rows * rows;
    const int threads = fuzzyThreads(rows, variables, runs, test, available);
    FuzzyWork w;
    w.reading = rows * rows * CsvReadCell;
    w.single = variables * (1.0 + (test ? runs / threads : 0.0)) * pairs * SimilarityPair;
    w.multidimensional = axes * 2.0 * pairs * SimilarityPair;
    return w;
}

} // namespace tavrel::workcost
