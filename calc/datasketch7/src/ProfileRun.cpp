/*
 * Profiles one or two matrices and writes the report. The entry function opens the result files
 * and hands them to a run object, which reads the options, then takes each matrix through header,
 * body, row statistics and column statistics. Results gather in one record per matrix, while
 * footnote flags and the largest outlier count are shared by both. The summary, outlier table and
 * closing text are written from that state afterwards, so they must follow the calculations.
 * Status codes travel upwards: 0 goes on and a positive code ends the run.
 */
#include "datasketch7/ProfileRun.h"

#include "calc/OutlierSearch.h"
#include "datasketch7/ProfileOptionsReader.h"
#include "datasketch7/TotalStats.h"

#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/SizeCheck.h"
#include "calc/StatusSteps.h"
#include "calc/TextFile.h"

#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace datasketch {

using calc::CHECKMEASURE;
using calc::COUNTEMPTYROWS;
using calc::FINDOUTLIERS;
using calc::MEANDIST;
using calc::measureShortName;
using calc::OutlierEntry;

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

// Stands for a statistic that could not be calculated. It is handed to TOTALSTATS and later
// compared with ==, so the same constant must be used in both places. It also fits the record's
// narrowest fields for it: 99999.0 takes 7 of 8 characters.
constexpr float Missing = 99999.0f;
constexpr float CutOff = 2.0f;
// Limits the entries kept per list, not the number found; the counts can be higher, and the
// outlier table then says so.
constexpr std::int32_t MaxOutliers = 40;
constexpr const char* Profile1File = "PROFILE1.TMP";
constexpr const char* Profile2File = "PROFILE2.TMP";
constexpr const char* OutliersFile = "OUTLIERS.TMP";

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}
std::string dashes(int k) {
    return std::string(static_cast<std::size_t>(k), '-');
}
std::string stars(int k) {
    return std::string(static_cast<std::size_t>(k), '*');
}

// Everything the report and the profile record say about one matrix.
struct MatrixProfile {
    // The defaults are what gets printed when a step is skipped, so they matter as much as the
    // calculated values. Path, measures and community flag are set in execute, sizes and labels in
    // openAndSize, and the rest in profileMatrix.
    std::string path = std::string(240, ' ');
    std::int32_t rows = 0, columns = 0;
    std::string rowLabel = std::string(12, ' '), colLabel = std::string(12, ' ');
    std::int32_t categorical = 0;
    // The community flag begins as the advisor's answer but is withdrawn when the data rule out
    // half changes. Reports must therefore read it only after profileMatrix has finished.
    bool allCategorical = false, dropped = false, community = false, cvShown = true;
    // chosenMeasure keeps the advisor's answer, measure is the one used in the outlier searches,
    // and halfChangeMeasure is the one behind the average distance of community data.
    std::int32_t chosenMeasure = 1, measure = 1, halfChangeMeasure = 1;
    float percentZeros = 0.0f, beta = 0.0f, averageNonzero = 0.0f, averageDistance = Missing,
          halfChanges = 0.0f, range = 0.0f, lowestNonzero = Missing, highestValue = Missing;
    float skRowAv = Missing, skRowMax = Missing, skRowMin = Missing;
    float skColAv = Missing, skColMax = Missing, skColMin = Missing;
    // The two SD defaults are copied into the result before TOTALSTATS runs, because it leaves
    // that field alone when the mean total is not positive. 9999 then shows that no SD was
    // obtained.
    float cvRows = Missing, cvCols = Missing, sdRows = 9999.0f, sdCols = 9999.0f;
    float dbi = 0.0f, dbiLog = 0.0f, dbZeros = 0.0f;
    std::vector<OutlierEntry> rowOutliers, colOutliers;
    std::int32_t rowCount = 0, colCount = 0;

    // Chooses the number form for lowest and highest value together. A lowest value of 0.0004
    // would print as 0.000 with three decimals, and a highest value of 12345678 needs 13
    // characters with four decimals where the field has 12, so both cases switch to exponents.
    bool exponentForm() const {
        return highestValue > 999999.0f || (lowestNonzero > -0.001f && lowestNonzero < 0.001f);
    }
};

// The two-line profile record of a matrix.
std::vector<std::string> profileRecord(const MatrixProfile& m) {
    std::string path = trimmed(m.path);
    // The path is aligned to the right, with blanks in front, and a longer one is cut at its end,
    // so the first record line is 240 characters wide.
    std::string line1 = path.size() >= 240 ? path.substr(0, 240) : std::string(240 - path.size(), ' ') + path;
    // The order of these fields is the order of the names in profilesHeader after FileName; a
    // field added or moved here has to be added or moved there too.
    std::string line2 = " " + fmt::F(m.percentZeros, 5, 1) + " " + fmt::F(m.beta, 5, 1) +
                        fmt::G(m.averageDistance, 15, 5) + " " + fmt::F(m.halfChanges, 5, 1) + " " +
                        fmt::F(m.range, 5, 1) + " " + fmt::E(m.lowestNonzero, 12, 4) + " " +
                        fmt::E(m.highestValue, 12, 4) + fmt::I(m.rows, 7) + " " + fmt::A(m.rowLabel, 12) +
                        fmt::I(m.columns, 7) + " " + fmt::A(m.colLabel, 12) + fmt::F(m.skRowAv, 8, 1) +
                        fmt::F(m.skColAv, 8, 1) + fmt::F(m.skRowMax, 8, 1) + fmt::F(m.skColMax, 8, 1) +
                        fmt::F(m.skRowMin, 8, 1) + fmt::F(m.skColMin, 8, 1) + fmt::F(m.cvRows, 8, 1) +
                        fmt::F(m.cvCols, 8, 1);
    return {line1, line2};
}

// Builds the heading line of PROFILES.TXT. It is written only when that file is created, so a
// changed layout does not reach the heading of a file that already exists.
std::string profilesHeader() {
    std::string h = "FileName" + std::string(5, ' ') + "Zeros";
    for (const char* t : {"BetaD", "AverageDistance", "HalfC", "Range", "MinNonZeroVa", "MaximumValue",
                          "NumRow", "NameRows    ", "NumCol", "NameCols    ", "SkRowAv", "SkColAv", "SkRoMax",
                          "SkCoMax", "SkRoMin", "SkCoMin", "CV-Rows", "CV-Cols"})
        h += std::string(" ") + t;
    return h;
}

// Carries one run from options to closing line. It borrows both open files from the caller, which
// must keep them alive. Footnotes and the outlier maximum only accumulate and are not reset, so an
// object serves for one call of execute.
class ProfileRun {
  public:
    ProfileRun(calc::TextFile& out, calc::TextFile& profiles) : out_(out), profiles_(profiles) {}
    std::int32_t execute();

  private:
    // Shows the phase and passes on the status; a nonzero result means the calling step must
    // return it at once.
    static std::int32_t cancelled(std::string_view phase) { return calc::updateStatus(phase); }
    std::int32_t profileMatrix(int which, std::FILE* f);
    std::int32_t openAndSize(int which, std::FILE*& f);
    void writeRecord(const MatrixProfile& m, const char* copyFile);
    void writeTwoMatrixSummary();
    void writeOneMatrixSummary();
    std::int32_t writeOutlierTable(bool twoMatrices);
    void writeClosing(bool skipToEnd);
    void writeFootnotes();
    void footnote(int k) { footnotes_[static_cast<std::size_t>(k)] = true; }

    calc::TextFile& out_;
    calc::TextFile& profiles_;
    ProfileOptions options_;
    std::array<MatrixProfile, 2> m_;
    // The index is the printed footnote number, 1 to 17, and slot 0 stays unused. Flags rather
    // than a list make a note appear once even when several steps ask for it.
    std::array<bool, 18> footnotes_{};
    // The length of the longest outlier list over rows and columns of the matrices profiled, which
    // sets the number of lines in the table.
    std::int32_t maxCount_ = 0;
};

// Reads the header of an open matrix file into the profile. On success the file stays open for
// profileMatrix to read the body; on a header failure or too few rows it is closed and f is set to
// null, so the caller has nothing to release.
std::int32_t ProfileRun::openAndSize(int which, std::FILE*& f) {
    MatrixProfile& m = m_[static_cast<std::size_t>(which)];
    const std::int32_t fileCode = which + 1;
    if (std::int32_t st = cancelled(which == 0 ? "Reading main matrix..." : "Reading second matrix..."))
        return st;
    std::string name(12, ' ');
    std::int32_t status = 0, row = 0;
    if (calc::READ1(f, m.rows, m.columns, m.rowLabel, m.colLabel, status, row, name) != 0) {
        std::fclose(f);
        f = nullptr;
        return calc::ERRREPORT(status, fileCode, row, name);
    }
    // Distances among rows need at least one pair. Only the main matrix is refused here; a second
    // matrix with a single row goes on, and its half changes are dropped later.
    if (which == 0 && m.rows < 2) {
        std::fclose(f);
        f = nullptr;
        return calc::ERRREPORT(5, 1, 0);
    }
    return 0;
}

// Fills one profile from the body of a file whose header has been read. It takes over f, which the
// caller must not use afterwards. The row part comes before the column part because it may
// withdraw the community flag and settles the value range. An early return leaves the profile half
// filled, and execute then stops before printing it.
std::int32_t ProfileRun::profileMatrix(int which, std::FILE* f) {
    MatrixProfile& m = m_[static_cast<std::size_t>(which)];
    const std::int32_t fileCode = which + 1;
    // Added to the first number of a pair: footnote(10 + odd) sets 10 for the main matrix and 11
    // for the second.
    const int odd = which; // footnotes come in pairs: main, then second
    // No square distance matrix is ever held (row sums only), so the data
    // block and the per-item sums of rows and of columns are what must fit.
    if (calc::SIZECHECK(m.rows, m.columns, 1) != 0 || calc::SIZECHECK(m.rows, 0, 5) != 0 ||
        calc::SIZECHECK(m.columns, 0, 5) != 0) {
        std::fclose(f);
        return 9;
    }
    calc::CalcMatrix full;
    // The sizes from the header must be in place before the body is read into this matrix.
    full.nent = m.rows;
    full.natt = m.columns;
    if (std::int32_t st = calc::readMatrixBody(f, fileCode, full))
        return st;
    const std::int32_t n = m.rows, p = m.columns;
    calc::COUNTCVARS(full.types, p, m.categorical);
    m.allCategorical = m.categorical == p;

    // Quantitative columns only, for the summaries (and for the distances
    // unless a Gower measure can use the categorical columns).
    calc::CalcMatrix quant;
    // Two views of the data: summary feeds the totals and inUse feeds the distances among rows.
    // Both start at the full matrix and move to the reduced copy separately, so they differ when
    // categorical columns are kept for distances only.
    const calc::CalcMatrix* summary = &full;
    const calc::CalcMatrix* inUse = &full;
    bool summaryWithoutC = false;
    if (m.categorical > 0 && !m.allCategorical) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine(which == 0 ? "CATEGORICAL VARIABLES ARE PRESENT in main matrix"
                                  : "CATEGORICAL VARIABLES ARE PRESENT in second matrix");
        out_.writeLine(fmt::I(m.categorical, 7) +
                       " categorical variables excluded from quantitative summaries:");
        for (std::int32_t j = 0; j < p; ++j)
            if (full.types[static_cast<std::size_t>(j)] == 'C')
                out_.writeLine(fmt::X(8) + fmt::A(full.colNames[static_cast<std::size_t>(j)], 12));
        // DROPCVARS
        quant.nent = n;
        quant.natt = p - m.categorical;
        quant.rowNames = full.rowNames;
        quant.rowEntity = full.rowEntity;
        quant.colEntity = full.colEntity;
        try {
            // Reserves the whole block at once, so that running out of memory is met here and
            // reported as code 9, and the column copies below need no reallocation.
            quant.values.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(quant.natt));
        } catch (const std::bad_alloc&) {
            return calc::ERRREPORT(9, 0, 0);
        }
        for (std::int32_t j = 0; j < p; ++j) {
            if (full.types[static_cast<std::size_t>(j)] == 'C')
                continue;
            // Values lie column by column, so column j is one run of n values starting at j * n;
            // with 4 rows, column 2 takes positions 8 to 11. Names and types are appended in the
            // same pass to keep all three lists in step.
            const auto first = full.values.begin() + static_cast<std::ptrdiff_t>(j) * n;
            quant.values.insert(quant.values.end(), first, first + n);
            quant.colNames.push_back(full.colNames[static_cast<std::size_t>(j)]);
            quant.types += 'Q';
        }
        summary = &quant;
        summaryWithoutC = true;
        // From here the profile counts only quantitative columns: 10 columns with 3 categorical
        // ones are reported as 7. The local p keeps the full count.
        m.columns = quant.natt;
        // Measures 10 and 11 can use categorical columns, so for them the distances stay on the
        // full matrix and no removal footnote for outliers is due.
        if (m.chosenMeasure != 10 && m.chosenMeasure != 11) {
            m.dropped = true;
            inUse = &quant;
        }
    }

    // Rows.
    // The summaries, the outlier searches and the indices of this matrix on
    // one bar, by their work: an outlier search and the mean distance sweep
    // all pairs of rows (or of columns), a summary takes each value once.
    const double cells = static_cast<double>(n) * p;
    // The position in this list is the number given to bar.enter: 0 row summary, 1 row outliers, 2
    // mean distance, 3 dust bunny indices, 4 column summary, 5 column outliers. With 100 rows and
    // 10 columns there are 1000 cells, so the row search weighs 50000 and the column search 5000.
    // A new step needs its share at the matching position.
    calc::GaugeShares bar({cells, cells * n / 2.0, m.community ? cells * n / 2.0 : 0.0,
                           which == 0 ? 2.0 * cells : 0.0, cells, cells * p / 2.0});
    bar.enter(0);
    if (std::int32_t st = cancelled("Summarizing rows..."))
        return st;
    if (m.allCategorical) {
        footnote(12 + odd);
    } else {
        TotalStatsResult r;
        // Seeds the SD with its default, since TOTALSTATS keeps the incoming value when the mean
        // total is 0 or less.
        r.sdOfTotals = m.sdRows;
        if (std::int32_t st = TOTALSTATS(summary->values.data(), n, summary->natt, Missing, r))
            return st;
        m.percentZeros = r.percentZeros;
        m.beta = r.betaDiversity;
        m.averageNonzero = r.averageNonzero;
        m.skRowAv = r.averageSkewness;
        m.skRowMax = r.highestSkewness;
        m.skRowMin = r.lowestSkewness;
        m.cvRows = r.cvOfTotals;
        m.sdRows = r.sdOfTotals;
        m.highestValue = r.highestValue;
        m.lowestNonzero = r.lowestNonzero;
        if (summaryWithoutC)
            footnote(10 + odd);
        // A lowest value at or below zero rules out the range on a log scale and hides the CVs.
        // With measure 1, 2, 3 or 7 the run ends with code 185; with other measures it continues
        // and the footnote explains the gap.
        if (m.lowestNonzero <= 0.0f) {
            footnote(1 + odd);
            m.cvShown = false;
            m.range = 0.0f;
            if (m.measure == 1 || m.measure == 2 || m.measure == 3 || m.measure == 7)
                return calc::ERRREPORT(185, fileCode, 0);
        } else if (m.highestValue > 0.0f) {
            // Orders of magnitude between the extremes: a highest value of 1000 and a lowest of
            // 0.1 give 3 - (-1) = 4.
            m.range = std::fabs(std::log10(m.highestValue) - std::log10(m.lowestNonzero));
        } else {
            // No nonzero cell at all: nothing spans any orders of magnitude.
            m.range = 0.0f;
        }
        if (m.cvRows == Missing)
            footnote(3);
    }

    if (std::int32_t st = cancelled("Outlier analysis of rows..."))
        return st;
    if (m.community) {
        // Half changes need a proportional measure, so a choice from 1 to 3 is kept and any other
        // becomes 1; a choice of 5 gives 1, a choice of 2 stays 2.
        m.halfChangeMeasure = m.chosenMeasure >= 1 && m.chosenMeasure <= 3 ? m.chosenMeasure : 1;
        // Strictly below zero here, unlike the test for the range above, so a lowest value of
        // exactly 0 does not withdraw the community flag.
        if (!m.allCategorical && m.lowestNonzero < 0.0f) {
            footnote(4 + odd);
            m.community = false;
        }
    }
    // The check looks at the same columns that the distances will use, and it comes before the
    // search that depends on the measure.
    CHECKMEASURE(out_, inUse->values.data(), n, inUse->natt, m.measure, which + 1);
    // With nothing but categorical columns only measures 10 and 11 can give distances. Otherwise
    // the search, half changes and dust bunny indices are all skipped and the average distance
    // stays at 99999.
    if (m.allCategorical && m.chosenMeasure != 10 && m.chosenMeasure != 11) {
        footnote(14 + odd);
    } else {
        bar.enter(1);
        if (std::int32_t st = FINDOUTLIERS(inUse->values.data(), n, inUse->natt, inUse->rowNames,
                                           inUse->colNames, inUse->types, CutOff, m.measure, MaxOutliers,
                                           m.rowOutliers, m.rowCount, m.averageDistance))
            return st;
        if (m.dropped)
            footnote(6 + odd);

        // Half changes.
        if (m.community) {
            bool twoEmpty = false;
            // When both measures agree, the outlier search has already produced the average
            // distance needed, so the second sweep over all pairs of rows is saved.
            if (m.halfChangeMeasure != m.measure) {
                // A proportional distance between two empty rows would be 0 / 0, so two of them
                // are enough to give up. Clearing the flag also makes the report name the outlier
                // measure, which is the one the average distance then belongs to.
                if (COUNTEMPTYROWS(inUse->values.data(), n, inUse->natt) >= 2) {
                    out_.writeLine("");
                    out_.writeLine(which == 0
                                       ? "Two or more rows are empty in main matrix, so cannot calculate"
                                       : "Two or more rows are empty in 2nd matrix, so cannot calculate");
                    out_.writeLine("   distance-based beta diversity.");
                    m.community = false;
                    twoEmpty = true;
                } else if (n < 2) {
                    // A single row has no pair to average over; this concerns the second matrix,
                    // as the main one was refused earlier.
                    m.community = false;
                } else {
                    // The run goes on without half changes when this fails,
                    // so its error report must not outlive the run: the
                    // report explains what is missing.
                    bar.enter(2);
                    // Remembers whether an error report was there beforehand, so that only one
                    // left by the failed distance is deleted and an earlier one survives.
                    const bool hadError = std::filesystem::exists("TAVREL.ERR");
                    // A separate variable keeps the average from the outlier search intact if
                    // MEANDIST fails.
                    float d = m.averageDistance;
                    if (MEANDIST(inUse->values.data(), n, inUse->natt, inUse->colNames, inUse->types,
                                 m.halfChangeMeasure, d) != 0) {
                        // Cancelling also makes MEANDIST return nonzero but must end the run, so
                        // it is told apart before the failure is treated as harmless.
                        if (calc::cancelFlag() == 1)
                            return 50;
                        if (!hadError) {
                            std::error_code ec;
                            std::filesystem::remove("TAVREL.ERR", ec);
                        }
                        out_.writeLine("");
                        out_.writeLine(" Could not calculate beta diversity based on proportionate distance");
                        out_.writeLine(
                            which == 0
                                ? "    measure for main matrix, probably because of multiple empty rows."
                                : "    measure for 2nd matrix, probably because of multiple empty rows.");
                        m.community = false;
                    } else {
                        // The average now belongs to halfChangeMeasure, which is why the summaries
                        // print that measure's name for community data.
                        m.averageDistance = d;
                    }
                }
            }
            if (!twoEmpty) {
                // Half changes take the distance as a proportion, so they come before the scaling
                // to percent: 0.75 gives log10(0.25) / log10(0.5) = 2 half changes, and is then
                // stored as 75. Swapping the two lines would make every distance above 0.01 give 0
                // half changes.
                m.halfChanges = halfChanges(m.averageDistance);
                m.averageDistance *= 100.0f;
                bar.enter(3);
                // Only the main matrix gets these indices, in line with its share on the bar,
                // which is 0 for the second.
                if (which == 0) {
                    if (std::int32_t st =
                            DBINDICES(n, inUse->natt, inUse->values.data(), m.dbi, m.dbiLog, m.dbZeros))
                        return st;
                }
            }
        }
    }

    // Columns.
    if (m.allCategorical) {
        footnote(16 + odd);
    } else {
        const std::int32_t q = summary->natt;
        std::vector<float> t;
        try {
            // A transposed copy lets the routines written for rows treat columns as items. It
            // needs as much memory again as the summary data, hence the separate check for
            // failure.
            t.resize(static_cast<std::size_t>(q) * static_cast<std::size_t>(n));
        } catch (const std::bad_alloc&) {
            return calc::ERRREPORT(9, fileCode, 0);
        }
        // Value i of column j moves from i + j * n to j + i * q. With 4 rows and 3 columns, row 2
        // of column 1 goes from position 6 to position 7.
        for (std::int32_t j = 0; j < q; ++j)
            for (std::int32_t i = 0; i < n; ++i)
                t[static_cast<std::size_t>(j) + static_cast<std::size_t>(i) * q] =
                    summary->values[static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n];
        bar.enter(4);
        if (std::int32_t st = cancelled("Summarizing columns..."))
            return st;
        TotalStatsResult r;
        r.sdOfTotals = m.sdCols;
        if (std::int32_t st = TOTALSTATS(t.data(), q, n, Missing, r))
            return st;
        // Only skewness, CV and SD are taken from this pass; zeros, beta diversity and extremes
        // come from the row pass and must not be overwritten.
        m.skColAv = r.averageSkewness;
        m.skColMax = r.highestSkewness;
        m.skColMin = r.lowestSkewness;
        m.cvCols = r.cvOfTotals;
        m.sdCols = r.sdOfTotals;
        if (summaryWithoutC)
            footnote(10 + odd);
        if (m.cvCols == Missing)
            footnote(3);

        if (std::int32_t st = cancelled("Outlier analysis of columns..."))
            return st;
        // One categorical column is enough to skip this search, even though the summary above ran
        // on the reduced copy. Below, therefore, summary is the full matrix.
        if (m.categorical > 0) {
            footnote(8 + odd);
        } else {
            bar.enter(5);
            // In the transposed data the rows act as variables, so there is one type letter per
            // row, all quantitative. For the same reason the column names are passed as item names
            // and the row names as variable names.
            std::string types(static_cast<std::size_t>(n), 'Q');
            CHECKMEASURE(out_, t.data(), q, n, m.measure, which + 1);
            // The average distance among columns is not part of the profile.
            float columnAverage = 0.0f;
            if (std::int32_t st =
                    FINDOUTLIERS(t.data(), q, n, summary->colNames, summary->rowNames, types, CutOff,
                                 m.measure, MaxOutliers, m.colOutliers, m.colCount, columnAverage))
                return st;
        }
    }
    // Keeps the maximum from the first matrix when the second is profiled, since one table serves
    // both.
    maxCount_ = std::max({maxCount_, m.rowCount, m.colCount});
    return 0;
}

// Appends the record to PROFILES.TXT, which grows from run to run, and rewrites a small file with
// the same two lines. If that copy cannot be opened, it is skipped and the run continues.
void ProfileRun::writeRecord(const MatrixProfile& m, const char* copyFile) {
    const auto record = profileRecord(m);
    for (const std::string& line : record)
        profiles_.writeLine(line);
    calc::TextFile copy;
    if (copy.open(copyFile, calc::TextFile::Mode::Write))
        for (const std::string& line : record)
            copy.writeLine(line);
}

// Runs the steps in their required order: options, heading, main matrix, second matrix if present,
// summary, outlier table and closing. Before the options are read nothing goes into the report, so
// an options failure leaves no heading.
std::int32_t ProfileRun::execute() {
    std::int32_t ierr = 0, fc = 0, row = 0;
    READPROFOPTS(ierr, fc, row, options_);
    if (ierr != 0)
        return calc::ERRREPORT(ierr, fc, row);
    calc::OPTVALS().setVersionText(options_.version);
    const auto& adv = options_.advisorInts;
    // An answer of 2 marks community data; item 1 speaks for the main matrix and item 3 for the
    // second. Items 52 and 53 give their distance measures in the same order.
    m_[0].community = adv[1] == 2;
    m_[1].community = adv[3] == 2;
    m_[0].chosenMeasure = m_[0].measure = adv[52];
    m_[1].chosenMeasure = m_[1].measure = adv[53];
    m_[0].path = options_.mainPath;
    m_[1].path = options_.secondPath;
    // Both lists get their full 40 blank entries before any search; the separate counts tell how
    // many of them are real.
    for (MatrixProfile& m : m_) {
        m.rowOutliers.assign(MaxOutliers, OutlierEntry{});
        m.colOutliers.assign(MaxOutliers, OutlierEntry{});
    }

    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(stars(30) + " Data Set Profile " + stars(30));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(options_.description);

    std::FILE* f = std::fopen(wf::WorkMatrix, "rb");
    if (!f)
        return calc::ERRREPORT(1, 1, 0);
    // The main matrix and the second one, when there is one, on one bar,
    // each by its work: the searches for outliers among its rows and among
    // its columns sweep all pairs of them.
    const auto profileWork = [](const char* path) {
        // Estimates the work from the header alone, through its own file handle, so the position
        // in the already open main file is not disturbed. A matrix of 100 rows and 20 columns
        // gives 2000 * 126 = 252000. A missing or unreadable file gives 0 and so takes no share of
        // the bar.
        double work = 0.0;
        if (std::FILE* header = std::fopen(path, "rb")) {
            std::int32_t rows = 0, columns = 0, status = 0, row = 0;
            std::string rowEntity, colEntity, name;
            if (calc::READ1(header, rows, columns, rowEntity, colEntity, status, row, name) == 0)
                work = static_cast<double>(rows) * columns * (rows + columns + 6.0);
            std::fclose(header);
        }
        return work;
    };
    calc::GaugeShares bar({profileWork(wf::WorkMatrix), profileWork(wf::WorkMatrix2)});
    bar.enter(0);
    if (std::int32_t st = openAndSize(0, f))
        return st;
    if (std::int32_t st = profileMatrix(0, f))
        return st;
    // The main record is written before the second matrix is opened, so it stays in PROFILES.TXT
    // even if the second one fails.
    writeRecord(m_[0], Profile1File);
    std::error_code ec;
    // Removes the copy of an earlier run, so that the file does not suggest a second matrix when
    // this run has none. The error code keeps a missing file from throwing.
    std::filesystem::remove(Profile2File, ec);

    // A second matrix is optional: failing to open it selects the shorter summary and is no error.
    std::FILE* f2 = std::fopen(wf::WorkMatrix2, "rb");
    const bool two = f2 != nullptr;
    if (two) {
        if (std::int32_t st = openAndSize(1, f2))
            return st;
        bar.enter(1);
        if (std::int32_t st = profileMatrix(1, f2))
            return st;
        writeRecord(m_[1], Profile2File);
        writeTwoMatrixSummary();
    } else {
        writeOneMatrixSummary();
    }
    const std::int32_t st = writeOutlierTable(two);
    // A positive code ends the run without a closing. A negative one means that only the table was
    // lost, so the report still gets its last line.
    if (st > 0)
        return st;
    writeClosing(st < 0);
    return 0;
}

// Prints both profiles side by side, and must run after both are complete. It ends with the
// heading of the outlier table, so writeOutlierTable has to follow directly.
void ProfileRun::writeTwoMatrixSummary() {
    const MatrixProfile &a = m_[0], &b = m_[1];
    // Names the measure that the stored average distance belongs to: the proportional one for data
    // still treated as community, otherwise the outlier measure.
    const auto shownMeasure = [](const MatrixProfile& m) {
        return fmt::A(measureShortName(m.community ? m.halfChangeMeasure : m.measure), 10);
    };
    // The form is chosen per matrix, so one matrix may show exponents beside plain decimals of the
    // other, while its own lowest and highest value match.
    const auto lowHigh = [](const MatrixProfile& m, float v) {
        return m.exponentForm() ? fmt::E(v, 12, 4) : fmt::F(v, 12, 4);
    };
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Main matrix:   " + trimmed(a.path));
    out_.writeLine("Second matrix: " + trimmed(b.path));
    out_.writeLine(dashes(105));
    out_.writeLine("                                Main matrix                               Second Matrix");
    out_.writeLine(dashes(105));
    out_.writeLine("% zeros                             " + fmt::F(a.percentZeros, 5, 1) + fmt::X(37) +
                   fmt::F(b.percentZeros, 5, 1));
    out_.writeLine("Average distance -   " + shownMeasure(a) + " " + fmt::G(a.averageDistance, 15, 5) +
                   fmt::X(18) + shownMeasure(b) + " " + fmt::G(b.averageDistance, 15, 5));
    // These lines appear when at least one matrix is still community data, with dashes for the
    // other; when neither is, the block is left out.
    if (a.community && b.community) {
        out_.writeLine(dashes(105));
        out_.writeLine("Beta diversity,Whittaker`s          " + fmt::F(a.beta, 5, 1) + fmt::X(31) +
                       fmt::F(b.beta, 5, 1));
        out_.writeLine("Beta diversity,ave.1/2 changes      " + fmt::F(a.halfChanges, 5, 1) + fmt::X(31) +
                       fmt::F(b.halfChanges, 5, 1));
        out_.writeLine("Average num. species (nonzero)   " + fmt::F(a.averageNonzero, 8, 1) + fmt::X(28) +
                       fmt::F(b.averageNonzero, 8, 1));
    } else if (a.community) {
        out_.writeLine(dashes(105));
        out_.writeLine("Beta diversity,Whittaker`s          " + fmt::F(a.beta, 5, 1) + fmt::X(37) + "  ---");
        out_.writeLine("Beta diversity,ave.1/2 changes      " + fmt::F(a.halfChanges, 5, 1) + fmt::X(37) +
                       "  ---");
        out_.writeLine("Average num. species (nonzero)   " + fmt::F(a.averageNonzero, 8, 1) + fmt::X(37) +
                       "  ---");
    } else if (b.community) {
        out_.writeLine(dashes(105));
        out_.writeLine("Beta diversity,Whittaker`s            ---" + fmt::X(37) + fmt::F(b.beta, 5, 1));
        out_.writeLine("Beta diversity,ave.1/2 changes        ---" + fmt::X(37) +
                       fmt::F(b.halfChanges, 5, 1));
        out_.writeLine("Average num. species (nonzero)        ---" + fmt::X(34) +
                       fmt::F(b.averageNonzero, 8, 1));
    }
    // A matrix of only categorical columns keeps 99999 as its lowest value and so passes this test
    // as positive, which is why allCategorical is asked separately in the cases below.
    const bool aNeg = a.lowestNonzero <= 0.0f, bNeg = b.lowestNonzero <= 0.0f;
    if (!(aNeg && bNeg)) {
        const std::string head = "Range(orders magnitude base10)      ";
        if (a.allCategorical && b.allCategorical)
            out_.writeLine("Range(orders magnitude base10)       --- " + fmt::X(37) + "  --- ");
        else if (a.allCategorical || aNeg)
            out_.writeLine("Range(orders magnitude base10)       --- " + fmt::X(37) + fmt::F(b.range, 5, 1));
        else if (b.allCategorical || bNeg)
            out_.writeLine(head + fmt::F(a.range, 5, 1) + fmt::X(37) + "  --- ");
        else
            out_.writeLine(head + fmt::F(a.range, 5, 1) + fmt::X(37) + fmt::F(b.range, 5, 1));
    }
    // Dashes are used only when both matrices lack quantitative columns. If just one does, its
    // fields print 99999.0000, a value the footnotes explain.
    if (a.allCategorical && b.allCategorical) {
        out_.writeLine("Lowest nonzero value           ------------" + fmt::X(29) + "------------");
        out_.writeLine("Highest value                  ------------" + fmt::X(29) + "------------");
    } else {
        out_.writeLine("Lowest nonzero value           " + lowHigh(a, a.lowestNonzero) + fmt::X(29) +
                       lowHigh(b, b.lowestNonzero));
        out_.writeLine("Highest value                  " + lowHigh(a, a.highestValue) + fmt::X(29) +
                       lowHigh(b, b.highestValue));
    }
    out_.writeLine(dashes(105));
    out_.writeLine(
        "                     Rows                 Columns               Rows                 Columns");
    out_.writeLine("Contents:     " + fmt::I(a.rows, 8) + " " + fmt::A(a.rowLabel, 12) +
                   fmt::I(a.columns, 8) + " " + fmt::A(a.colLabel, 12) + fmt::I(b.rows, 8) + " " +
                   fmt::A(b.rowLabel, 12) + fmt::I(b.columns, 8) + " " + fmt::A(b.colLabel, 12));
    out_.writeLine("Skewness");
    // The order is rows then columns of the main matrix, then rows and columns of the second,
    // matching the heading above.
    const auto four = [&](const char* head, float v1, float v2, float v3, float v4) {
        out_.writeLine(std::string(head) + fmt::X(6) + fmt::FS(v1, 15, 1) + fmt::X(6) + fmt::FS(v2, 15, 1) +
                       fmt::X(6) + fmt::FS(v3, 15, 1) + fmt::X(6) + fmt::FS(v4, 15, 1));
    };
    four("   Average", a.skRowAv, a.skColAv, b.skRowAv, b.skColAv);
    four("   Maximum", a.skRowMax, a.skColMax, b.skRowMax, b.skColMax);
    four("   Minimum", a.skRowMin, a.skColMin, b.skRowMin, b.skColMin);
    out_.writeLine("SD of totals   " + fmt::X(6) + fmt::G(a.sdRows, 15, 4) + fmt::X(6) +
                   fmt::G(a.sdCols, 15, 4) + fmt::X(6) + fmt::G(b.sdRows, 15, 4) + fmt::X(6) +
                   fmt::G(b.sdCols, 15, 4));
    // 21 characters wide, as much as the gap of 6 and the number field of 15 that it replaces, so
    // the columns after it stay aligned.
    const std::string none = fmt::X(18) + "---";
    if (a.cvShown && b.cvShown)
        out_.writeLine("CV of totals, %" + fmt::X(7) + fmt::F(a.cvRows, 10, 2) + fmt::X(6) +
                       fmt::F(a.cvCols, 15, 2) + fmt::X(6) + fmt::F(b.cvRows, 15, 2) + fmt::X(6) +
                       fmt::F(b.cvCols, 15, 2));
    else if (a.cvShown)
        out_.writeLine("CV of totals, %" + fmt::X(7) + fmt::F(a.cvRows, 10, 2) + fmt::X(6) +
                       fmt::F(a.cvCols, 15, 2) + none + none);
    else if (b.cvShown)
        out_.writeLine("CV of totals, %" + fmt::X(13) + "---" + none + fmt::X(6) + fmt::F(b.cvRows, 15, 2) +
                       fmt::X(6) + fmt::F(b.cvCols, 15, 2));
    else
        out_.writeLine("CV of totals, %" + fmt::X(13) + "---" + none + none + none);
    out_.writeLine(dashes(105));
    out_.writeLine("Potential Outliers");
    out_.writeLine("   Distance measure:" + fmt::X(13) + fmt::A(measureShortName(a.measure), 10) +
                   fmt::X(36) + fmt::A(measureShortName(b.measure), 10));
    // Each heading part is 7 + 14 = 21 characters, the width of one entry in the outlier table;
    // changing one requires changing the other.
    std::string heading = "                           ";
    for (int k = 0; k < 4; ++k)
        heading += "SD-Item" + std::string(14, ' ');
    out_.writeLine(heading);
}

// The single-column counterpart of the two-matrix summary, 62 characters wide. It too ends with
// the outlier heading and relies on the table being written next.
void ProfileRun::writeOneMatrixSummary() {
    const MatrixProfile& a = m_[0];
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Main matrix: " + trimmed(a.path));
    out_.writeLine(dashes(62));
    out_.writeLine("                                  Main matrix");
    out_.writeLine(dashes(62));
    out_.writeLine("% zeros                             " + fmt::F(a.percentZeros, 5, 1));
    out_.writeLine("Average distance - " +
                   fmt::A(measureShortName(a.community ? a.halfChangeMeasure : a.measure), 10) + fmt::X(7) +
                   fmt::FE(a.averageDistance, 9, 5, 0));
    if (a.community) {
        out_.writeLine("Beta diversity,Whittaker`s          " + fmt::F(a.beta, 5, 1));
        out_.writeLine("Beta diversity,ave.1/2 changes      " + fmt::F(a.halfChanges, 5, 1));
        out_.writeLine("Average num. species (nonzero)      " + fmt::F(a.averageNonzero, 5, 1));
    }
    if (a.allCategorical)
        out_.writeLine("Range(orders magnitude base10)       --- ");
    else
        out_.writeLine("Range(orders magnitude base10)      " + fmt::F(a.range, 5, 1));
    if (a.allCategorical) {
        out_.writeLine("Lowest nonzero value           ------------");
        out_.writeLine("Highest value                  ------------");
    } else if (a.exponentForm()) {
        out_.writeLine("Lowest nonzero value           " + fmt::E(a.lowestNonzero, 12, 4));
        out_.writeLine("Highest value                  " + fmt::E(a.highestValue, 12, 4));
    } else {
        out_.writeLine("Lowest nonzero value           " + fmt::F(a.lowestNonzero, 12, 3));
        out_.writeLine("Highest value                  " + fmt::F(a.highestValue, 12, 3));
    }
    out_.writeLine(dashes(62));
    out_.writeLine("                            Rows                 Columns");
    out_.writeLine("Contents:           " + fmt::I(a.rows, 8) + " " + fmt::A(a.rowLabel, 12) +
                   fmt::I(a.columns, 8) + " " + fmt::A(a.colLabel, 12));
    out_.writeLine("Skewness");
    const auto two = [&](const char* head, float v1, float v2) {
        out_.writeLine(std::string(head) + fmt::X(6) + fmt::FS(v1, 15, 1) + fmt::X(6) + fmt::FS(v2, 15, 1));
    };
    two("   Average", a.skRowAv, a.skColAv);
    two("   Maximum", a.skRowMax, a.skColMax);
    two("   Minimum", a.skRowMin, a.skColMin);
    out_.writeLine("SD of totals   " + fmt::X(6) + fmt::G(a.sdRows, 15, 4) + fmt::X(6) +
                   fmt::G(a.sdCols, 15, 4));
    // Hidden when the lowest value is not positive. A CV that failed for another reason still
    // prints, as 99999.00, with footnote 3.
    if (a.cvShown)
        out_.writeLine("CV of totals, %  " + fmt::F(a.cvRows, 15, 2) + fmt::X(6) + fmt::F(a.cvCols, 15, 2));
    else
        out_.writeLine("CV of totals, %  " + fmt::X(12) + "---" + fmt::X(6) + fmt::X(12) + "---");
    out_.writeLine(dashes(62));
    out_.writeLine("Potential Outliers");
    out_.writeLine("   Distance measure:" + fmt::X(16) + fmt::A(measureShortName(a.measure), 10));
    out_.writeLine("                           SD-Item              SD-Item");
}

// Returns 0, a reported error code, or -1 when the table could not be read
// back (reported; the report then goes straight to its last line).
std::int32_t ProfileRun::writeOutlierTable(bool twoMatrices) {
    // The longest list decides the number of lines; shorter lists are filled up with blanks. With
    // no outliers at all, the temporary file is not touched.
    const std::int32_t count = maxCount_;
    if (count < 1) {
        out_.writeLine(" None found.");
    } else {
        calc::TextFile tmp;
        if (!tmp.open(OutliersFile, calc::TextFile::Mode::Write))
            return calc::ERRREPORT(10, 0, 0);
        // Counts can exceed what was kept: 57 outliers found still give 40 lines, and the note
        // after the table states both numbers.
        const std::int32_t lines = std::min(count, MaxOutliers);
        // Pairs each list with its count, in the left-to-right order of the heading printed by the
        // summary.
        std::vector<std::pair<const std::vector<OutlierEntry>*, std::int32_t>> lists = {
            {&m_[0].rowOutliers, m_[0].rowCount}, {&m_[0].colOutliers, m_[0].colCount}};
        if (twoMatrices) {
            lists.push_back({&m_[1].rowOutliers, m_[1].rowCount});
            lists.push_back({&m_[1].colOutliers, m_[1].colCount});
        }
        for (std::int32_t j = 0; j < lines; ++j) {
            std::string line(24, ' ');
            for (const auto& [list, found] : lists) {
                // The list has 40 entries whatever was found, so the count must be checked to keep
                // blank entries out, and the size to stay within the list when more were found
                // than kept. With counts of 3 and 1, the second line has an entry on the left and
                // 21 blanks beside it.
                if (j < found && static_cast<std::size_t>(j) < list->size()) {
                    const OutlierEntry& e = (*list)[static_cast<std::size_t>(j)];
                    line += fmt::F(e.z, 5, 1) + "-" + fmt::A(e.name, 12) + "   ";
                } else {
                    line += std::string(21, ' ');
                }
            }
            tmp.writeLine(line);
        }
        // Closed before it is opened again for reading, so that the lines written are all in the
        // file.
        tmp.close();
        calc::TextFile back;
        std::string line;
        if (!back.open(OutliersFile, calc::TextFile::Mode::Read)) {
            calc::ERRREPORT(7, 3, 0);
            return -1;
        }
        while (back.readLine(line)) {
            // Pads the line without cutting it: 24 blanks and four entries of 21 make 108
            // characters at most.
            line.resize(120, ' ');
            out_.writeLine(line);
        }
    }
    out_.writeLine(dashes(twoMatrices ? 105 : 62));
    if (count > MaxOutliers) {
        out_.writeLine(" " + std::to_string(count) + " outliers detected is more than the maximum of ");
        out_.writeLine(" " + std::to_string(MaxOutliers) + " outliers retained.");
    }
    return 0;
}

void ProfileRun::writeFootnotes() {
    // The position in this table is the footnote number, so its order and its 18 entries must
    // match the flags. Entry 0 is empty and has no first line to print, which is why the loop
    // below starts at 1.
    static const std::array<std::vector<const char*>, 18> kText = {{
        {},
        {"1. Negative numbers in main matrix are incompatible",
         "with calculation of CVs (coefficients of variation)."},
        {"2. Negative numbers in second matrix are incompatible",
         "with calculation of CVs (coefficients of variation)."},
        {"3. Warning: one or more CVs (coefficients of variation)",
         "could not be calculated; replaced with missing value"},
        {"4. Negative numbers were present in the main matrix, so",
         "proportional distance could not be used for outlier",
         "analysis or calculation of average half changes."},
        {"5. Negative numbers were present in the 2nd matrix, so",
         "proportional distance could not be used for outlier",
         "analysis or calculation of average half changes."},
        {"6. Outlier analysis was performed on rows in main matrix after removal of C variables",
         "because categorical variables are not compatible with the selected distance ", "measure."},
        {"7. Outlier analysis was performed on rows in 2nd matrix after removal of C variables",
         "because categorical variables are not compatible with the selected distance", "measure."},
        {"8. No outlier analysis was performed for columns in main matrix",
         "because categorical variables were present."},
        {"9. No outlier analysis was performed for columns in 2nd matrix",
         "because categorical variables were present."},
        {"10. Row and column quantitative summary of main matrix was performed after removal",
         "of categorical variables."},
        {"11. Row and column quantitative summary of 2nd matrix was performed after removal",
         "of categorical variables."},
        {"12. Row and column quantitative summary of main matrix not possible because ",
         "only categorical variables are present."},
        {"13. Row and column quantitative summary of second matrix not possible because ",
         "only categorical variables are present."},
        {"14. Outlier analysis of rows of main matrix not possible because ",
         "only categorical variables are present."},
        {"15. Outlier analysis of rows of second matrix not possible because ",
         "only categorical variables are present."},
        {"16. Outlier analysis of columns of main matrix not possible because ",
         "only categorical variables are present."},
        {"17. Outlier analysis of columns of second matrix not possible because ",
         "only categorical variables are present."},
    }};
    out_.writeLine("");
    out_.writeLine("SELECTED FOOTNOTES:");
    out_.writeLine(fmt::X(5) + "If fields are filled with asterisks or 99999., then they could not be");
    out_.writeLine(fmt::X(10) + "calculated -- incompatible with the data.");
    for (std::size_t k = 1; k < kText.size(); ++k) {
        if (!footnotes_[k])
            continue;
        const auto& lines = kText[k];
        out_.writeLine(fmt::X(5) + lines[0]);
        for (std::size_t l = 1; l < lines.size(); ++l)
            out_.writeLine(fmt::X(10) + lines[l]);
        // The value is printed from the constant, so the note stays right if the constant is
        // changed.
        if (k == 3)
            out_.writeLine(fmt::X(10) + "indicator:" + fmt::F(Missing, 10, 2));
    }
}

// Writes the indices and footnotes, then the completion line. With skipToEnd only that last line
// is written, after an outlier table that could not be read back.
void ProfileRun::writeClosing(bool skipToEnd) {
    if (!skipToEnd) {
        const MatrixProfile& a = m_[0];
        // The flag is tested as profileMatrix left it, so a main matrix that lost its community
        // status gets no indices here.
        if (a.community) {
            out_.writeLine("");
            out_.writeLine("DUST BUNNY INDICES");
            out_.writeLine("Measure departure toward dustbunny distribution from multivariate normal. See:");
            out_.writeLine(
                "McCune, B. and H. T. Root. 2015. Origin of the dust bunny distribution in ecological");
            out_.writeLine("   community data. Plant Ecology 216: 645-656.");
            out_.writeLine("Empty rows and columns are excluded from calculations.");
            out_.writeLine(
                fmt::F(a.dbi, 8, 3) +
                " = DBI, dust bunny index based directly on data in main matrix. (O = multivariate "
                "normal, 1 = strongest dust bunny)");
            out_.writeLine(fmt::F(a.dbiLog, 8, 3) +
                           " = DBIlog, dust bunny index based  on log10(x) in main matrix. (O = multivariate "
                           "lognormal, 1 = strongest dust bunny)");
            out_.writeLine(fmt::F(a.dbZeros, 8, 3) + " = Percent zeros");
        }
        writeFootnotes();
    }
    out_.writeLine("");
    out_.writeLine(stars(30) + " Profile completed " + stars(30));
}

} // namespace

// Frames the run: binds the gauge, begins the run, opens the files, executes and stamps the end.
// If the gauge cannot be bound it returns before BEGINRUN, so COMMONEXIT is not called either;
// later paths all reach it.
void runDataSketch() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    {
        // The block makes both file objects go out of scope before COMMONEXIT is called.
        calc::TextFile out;
        if (calc::OPENRESULT(out) != 0) {
            calc::COMMONEXIT();
            return;
        }
        calc::TextFile profiles;
        // Must be asked before opening, because opening for append creates the file and the
        // heading would then never be written.
        const bool existed = std::filesystem::exists(wf::ProfilesFile);
        if (!profiles.open(wf::ProfilesFile, calc::TextFile::Mode::Append)) {
            calc::ERRREPORT(10, 0, 0);
        } else {
            if (!existed)
                profiles.writeLine(profilesHeader());
            ProfileRun run(out, profiles);
            // The status is not needed here: the end stamp is written after success and failure
            // alike.
            run.execute();
        }
        std::int16_t mo, dd, hh, mi, ss;
        calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    }
    calc::COMMONEXIT();
}

} // namespace datasketch
