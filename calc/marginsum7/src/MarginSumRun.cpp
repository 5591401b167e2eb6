/*
 * Runs one of three reports picked by an option: row and column statistics, a search for outlying
 * items, or counts of categories. runMarginSum opens the result file through a shared wrapper and
 * hands the open file to the chosen routine. Each routine replaces option values outside their
 * range by defaults, reads its matrix, writes its tables as it goes and returns 0 or an error
 * code. The first and third can repeat or cross-tabulate their figures by groups of a second
 * matrix's variable. A non-zero code, cancelling included, ends the run without the closing line.
 */
#include "marginsum7/MarginSumRun.h"

#include "calc/DataRange.h"
#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/GaugeShares.h"
#include "calc/FieldFormat.h"
#include "calc/ReportFields.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OutlierSearch.h"
#include "calc/ResultFileRun.h"
#include "calc/RowGroups.h"
#include "calc/SizeCheck.h"
#include "marginsum7/MarginStats.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>

using tavrel::options::Item;

namespace marginsum {

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

bool isCategorical(char type) {
    return type == 'C' || type == 'c';
}

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// A number in a table column of width w: general format, "-" for a value
// that is not defined.
std::string num(double v, int w = 14) {
    // The dash sits in the first w - 4 columns, followed by 4 blanks, so that it ends under the
    // last digit of the numbers above and below it.
    if (std::isnan(v))
        return fmt::Right("-", w - 4) + fmt::X(4);
    return fmt::G(v, w, 6);
}

// A column heading over num(): the general format leaves its last 4
// columns blank, so the heading ends where the digits end.
std::string heading(const char* text, int w = 14) {
    return fmt::Right(text, w - 4) + fmt::X(4);
}

// Writes the title with the number of items, then their names. The items are 0-based indices into
// names, so a caller must pass indices of the whole matrix and not positions within a subset. An
// empty list gives the title line with a count of 0.
void writeNameList(calc::TextFile& out, const std::string& title, const std::vector<std::int32_t>& items,
                   const std::vector<std::string>& names) {
    out.writeLine(title + fmt::I(static_cast<long long>(items.size()), 8));
    std::string line;
    for (std::int32_t i : items) {
        line += "  " + fmt::A(names[static_cast<std::size_t>(i)], 12);
        // A name takes 14 characters with its two leading blanks. Five names make 70, which is not
        // above the limit, so a line is written after the sixth, at 84.
        if (line.size() > 70) {
            out.writeLine(line);
            line.clear();
        }
    }
    if (!line.empty())
        out.writeLine(line);
}

// ---- Row and column summary ---------------------------------------------------

void writeSummary(calc::TextFile& out, const calc::CalcMatrix& m, const Summary& s,
                  const std::vector<std::int32_t>& rowSet, const std::vector<std::int32_t>& colSet,
                  std::int32_t rowCol) {
    // Entry k of s.rows belongs to rowSet[k] and entry c of s.columns to colSet[c]. The sets must
    // therefore be the ones summarize was called with, in the same order, or figures appear beside
    // the wrong names.
    const MatrixStats& ms = s.matrix;
    // 1 gives the rows, 2 the columns and 3 both; the whole-matrix block below is written for each
    // of them.
    if (rowCol == 1 || rowCol == 3) {
        out.writeLine("");
        out.writeLine("Rows (" + trimmed(m.rowEntity) + ")");
        std::string head = fmt::A("Name", 12) + "  Non-zero" + heading("Mean") + heading("S.D.") +
                           heading("Total") + heading("Minimum") + heading("Maximum");
        // The same flag governs the heading here and the four extra fields of the lines below; the
        // two must change together to keep the columns aligned.
        if (ms.diversity)
            head += " Richness" + heading("Shannon H") + heading("Evenness") + heading("Simpson");
        out.writeLine(head);
        for (std::size_t k = 0; k < rowSet.size(); ++k) {
            const LineStats& r = s.rows[k];
            std::string line = fmt::A(m.rowNames[static_cast<std::size_t>(rowSet[k])], 12) +
                               fmt::I(r.nonZero, 10) + num(r.mean) + num(r.sd) + num(r.total) + num(r.min) +
                               num(r.max);
            if (ms.diversity)
                line += fmt::I(r.richness, 9) + num(r.shannon) + num(r.evenness) + num(r.simpson);
            out.writeLine(line);
        }
        if (!ms.diversity)
            out.writeLine("Richness and diversity are not given: the matrix has negative values.");
    }
    // The column table has no diversity fields, although summarize also counts the positive values
    // of a column in its richness.
    if (rowCol == 2 || rowCol == 3) {
        out.writeLine("");
        out.writeLine("Columns (" + trimmed(m.colEntity) + ")");
        out.writeLine(fmt::A("Name", 12) + "  Non-zero" + heading("Mean") + heading("S.D.") +
                      heading("Total") + heading("Minimum") + heading("Maximum"));
        for (std::size_t c = 0; c < colSet.size(); ++c) {
            const LineStats& r = s.columns[c];
            out.writeLine(fmt::A(m.colNames[static_cast<std::size_t>(colSet[c])], 12) +
                          fmt::I(r.nonZero, 10) + num(r.mean) + num(r.sd) + num(r.total) + num(r.min) +
                          num(r.max));
        }
    }
    out.writeLine("");
    out.writeLine("Whole matrix");
    out.writeLine("  Rows                                       " +
                  fmt::I(static_cast<long long>(rowSet.size()), 12));
    out.writeLine("  Columns                                    " +
                  fmt::I(static_cast<long long>(colSet.size()), 12));
    out.writeLine("  Cells                                      " + fmt::I(ms.cells, 12));
    out.writeLine("  Empty cells (percent)                      " + fmt::F(ms.emptyPercent, 12, 2));
    out.writeLine("  CV of row totals (percent)                 " + num(ms.cvRowTotals, 12));
    out.writeLine("  CV of column totals (percent)              " + num(ms.cvColumnTotals, 12));
    // Gamma, alpha and beta rest on counts of positive values and are left out as soon as the
    // summarized subset holds a negative one.
    if (ms.diversity) {
        out.writeLine("  Gamma diversity (columns present)          " + fmt::I(ms.gamma, 12));
        out.writeLine("  Mean richness of rows (alpha)              " + num(ms.meanAlpha, 12));
        out.writeLine("  Whittaker's beta diversity (gamma/alpha-1) " + num(ms.beta, 12));
    }
    // The empty rows and columns are stored as matrix indices, so the names are looked up directly
    // and not through rowSet or colSet.
    writeNameList(out, "  Empty rows   ", ms.emptyRows, m.rowNames);
    writeNameList(out, "  Empty columns", ms.emptyColumns, m.colNames);
}

std::int32_t rowColumnSummary(calc::TextFile& out) {
    const calc::OptValues& o = calc::OPTVALS();
    std::int32_t rowCol = o.i(Item::RowColOption);
    // An option outside 1..3 is taken as a request for both tables.
    if (rowCol < 1 || rowCol > 3)
        rowCol = 3;
    // The reading and the groups' summaries on one bar, by their work:
    // reading a value takes about three times as long as summing it, and
    // the groups together sum every value once. The summary of all rows
    // shows no steps of its own.
    calc::GaugeShares bar({3.0, 0.0, o.i(Item::SummaryBreakDown) == 2 ? 1.0 : 0.0});
    bar.enter(0);
    if (calc::updateCancelled("Reading main matrix..."))
        return 50;
    calc::CalcMatrix m;
    if (std::int32_t st = calc::READMATRIX(wf::WorkMatrix, 1, 1, 1, 1, 0, m))
        return st;
    bar.enter(1);
    // Rows are taken whole, as 0 to nent - 1. colSet collects the matrix positions of the
    // non-categorical columns: with types Q, C, Q it becomes 0, 2.
    std::vector<std::int32_t> rowSet(static_cast<std::size_t>(m.nent)), colSet;
    std::iota(rowSet.begin(), rowSet.end(), 0);
    for (std::int32_t c = 0; c < m.natt; ++c)
        if (!isCategorical(m.types[static_cast<std::size_t>(c)]))
            colSet.push_back(c);
    out.writeLine("");
    out.writeLine("Row and column summary of " + trimmed(m.rowEntity) + " x " + trimmed(m.colEntity) + ":" +
                  fmt::I(m.nent, 8) + " rows," + fmt::I(static_cast<long long>(colSet.size()), 8) +
                  " columns");
    // The difference is the number of categorical columns: 10 columns with 7 kept reports 3.
    if (colSet.size() < static_cast<std::size_t>(m.natt))
        out.writeLine("Categorical columns left out of the summary:" +
                      fmt::I(m.natt - static_cast<std::int32_t>(colSet.size()), 8));
    // summarize requires a non-empty column set. The check follows the two messages above, so the
    // report already tells how many columns were dropped when the run stops here.
    if (colSet.empty())
        return calc::ERRREPORT(311, 0, 0);

    calc::RowGroups groups;
    // This stays Absent unless a breakdown is asked for and read. A return of 0 from READBREAKDOWN
    // does not by itself mean that groups exist, so the code further down tests for Found.
    calc::Breakdown found = calc::Breakdown::Absent;
    if (o.i(Item::SummaryBreakDown) == 2) {
        if (calc::updateCancelled("Reading grouping variable..."))
            return 50;
        if (std::int32_t st =
                calc::READBREAKDOWN(out, m.nent, o.text(Item::MRPPVarName), true, found, groups))
            return st;
    }
    if (calc::updateCancelled("Summarizing rows and columns..."))
        return 50;
    // The summary of all rows is written before the groups, whether or not a breakdown follows.
    writeSummary(out, m, summarize(m.values.data(), m.nent, rowSet, colSet), rowSet, colSet, rowCol);

    if (found == calc::Breakdown::Found) {
        out.writeLine("");
        out.writeLine("");
        out.writeLine("Broken down by " + trimmed(groups.variable) + " of the second matrix:" +
                      fmt::I(static_cast<long long>(groups.groups()), 8) + " groups");
        bar.enter(2);
        // The variable lives outside the loop because gaugeStepCancelled takes it again at each
        // group; declaring it inside would reset it every time.
        std::int32_t lastShown = -1;
        for (std::size_t g = 0; g < groups.groups(); ++g) {
            // Steps are counted from 1, so the last group reaches the full number of groups.
            if (calc::gaugeStepCancelled(0, static_cast<std::int32_t>(groups.groups()),
                                         static_cast<std::int32_t>(g + 1), lastShown))
                return calc::CANCELCHECK(1);
            const std::vector<std::int32_t>& members = groups.members[g];
            out.writeLine("");
            out.writeLine(std::string(60, '-'));
            out.writeLine("Group " + groups.labels[g] + " (" + trimmed(groups.variable) + " =" +
                          fmt::IReport(groups.codes[g], 6) +
                          "):" + fmt::I(static_cast<long long>(members.size()), 8) + " rows");
            // Each group is summarized as a matrix of its own, with the same columns. Gamma, empty
            // columns and the sign test therefore refer to the group alone: a column can be empty
            // here though it has values elsewhere, and a group without negative values gets the
            // diversity fields even when the whole matrix does not.
            writeSummary(out, m, summarize(m.values.data(), m.nent, members, colSet), members, colSet,
                         rowCol);
        }
    }
    return 0;
}

// ---- Outlier analysis -----------------------------------------------------------

std::int32_t outlierAnalysis(calc::TextFile& out) {
    const calc::OptValues& o = calc::OPTVALS();
    // The value 5 selects the columns; any other value selects the rows.
    const bool columns = o.i(Item::OutliersOption) == 5;
    std::int32_t output = o.i(Item::Outlier);
    // 1 is the frequency distribution, 2 the list of outliers, 3 the ranked list and 4 all three.
    // Other values fall back to 1.
    if (output < 1 || output > 4)
        output = 1;
    std::int32_t measure = o.i(Item::OutlierDistance);
    // Keeping the measure within 1..11 also bounds the index measure - 1 into the table of names
    // below.
    if (measure < 1 || measure > 11)
        measure = 4;
    double cutoff = o.r(Item::Cutoff);
    // Written as a negated comparison so that a NaN is replaced by 2 as well, along with zero and
    // negative values. The cutoff is thus positive from here on.
    if (!(cutoff > 0.0))
        cutoff = 2.0;
    // The reading and the distances on one bar, by their work for each
    // value: about three steps to read it, then half a step for each other
    // item it is compared with. The header gives the number of items.
    std::int32_t itemCount = 0;
    // This first look at the file serves the progress bar alone. If it cannot be opened or its
    // header read, itemCount stays 0, the distances get no share of the bar, and the run goes on
    // to the full reading. With 200 items the shares are 3 and 100.
    if (std::FILE* f = std::fopen(wf::WorkMatrix, "rb")) {
        std::int32_t rows = 0, cols = 0, status = 0, row = 0;
        std::string rowEntity, colEntity, name;
        if (calc::READ1(f, rows, cols, rowEntity, colEntity, status, row, name) == 0)
            itemCount = columns ? cols : rows;
        std::fclose(f);
    }
    calc::GaugeShares bar({3.0, itemCount / 2.0});
    bar.enter(0);
    if (calc::updateCancelled("Reading main matrix..."))
        return 50;
    // Columns are the rows of the transposed matrix.
    calc::CalcMatrix m;
    // From here on the items are the rows of m in both cases: nent counts them and rowNames names
    // them, even when the columns of the file are being analysed. natt is the number of values for
    // each item.
    if (std::int32_t st = calc::READMATRIX(wf::WorkMatrix, 1, columns ? 0 : 1, 1, 1, 0, m))
        return st;
    bar.enter(1);
    std::int32_t categorical = 0;
    calc::COUNTCVARS(m.types, static_cast<std::int32_t>(m.types.size()), categorical);
    // A single categorical column stops the analysis; unlike the row and column summary, this one
    // does not leave such columns out.
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0);
    // With two items both averages would be the one distance between them, so neither could stand
    // out from the other.
    if (m.nent < 3)
        return calc::ERRREPORT(238, 0, 0);
    // After transposing, the items still carry the column entity's name from m.colEntity, so the
    // choice follows the option.
    const std::string items = trimmed(columns ? m.colEntity : m.rowEntity);
    // The check above has ruled out categorical columns, so one Q for each of the natt values
    // describes the data in either orientation.
    const std::string types(static_cast<std::size_t>(m.natt), 'Q');
    out.writeLine("");
    out.writeLine("Outlier analysis of " + items + (columns ? " (columns)" : " (rows)") + ":" +
                  fmt::I(m.nent, 8) + " items");
    calc::CHECKMEASURE(out, m.values.data(), m.nent, m.natt, measure, 1);
    out.writeLine("Distance measure: " + trimmed(calc::DISTMEASURES[measure - 1]));
    out.writeLine("Cutoff:" + fmt::F(cutoff, 10, 3) + " standard deviations above the mean average distance");

    calc::AverageDistances d;
    if (std::int32_t st =
            calc::AVERAGEDISTANCES(m.values.data(), m.nent, m.natt, m.colNames, types, measure, d))
        return st;
    // Scores stay in matrix order, so z[i], d.average[i] and m.rowNames[i] all refer to item i.
    const std::vector<double> z = outlierScores(d.average, d.mean, d.sd);
    out.writeLine("");
    out.writeLine("Each item's average distance to all others, in standard deviations (divisor n - 1)");
    out.writeLine("from the mean of those averages:");
    out.writeLine("  Mean of the average distances      " + num(d.mean));
    out.writeLine("  Standard deviation                 " + num(d.sd));
    // With a zero deviation the scores are all 0 and cannot exceed the positive cutoff, so the
    // tables below hold no outlier.
    if (d.sd == 0.0)
        out.writeLine("  All average distances are equal: no item stands out.");

    std::vector<std::int32_t> order(static_cast<std::size_t>(m.nent));
    std::iota(order.begin(), order.end(), 0);
    // Largest average first. The stable sort leaves items with equal averages in matrix order,
    // which keeps the ranking the same from run to run.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t a, std::int32_t b) {
        return d.average[static_cast<std::size_t>(a)] > d.average[static_cast<std::size_t>(b)];
    });
    std::vector<std::int32_t> outliers;
    // Walking the sorted order makes the list of outliers ranked too. The comparison is strict:
    // with a cutoff of 2, a score of exactly 2 is not an outlier. Items far below the mean do not
    // count either.
    for (std::int32_t i : order)
        if (z[static_cast<std::size_t>(i)] > cutoff)
            outliers.push_back(i);
    // Shared by the outlier list and the ranked list; its widths 12, 15 and 12 match the headings
    // written above both.
    const auto itemLine = [&](std::int32_t i) {
        return fmt::A(m.rowNames[static_cast<std::size_t>(i)], 12) +
               num(d.average[static_cast<std::size_t>(i)], 15) +
               fmt::F(z[static_cast<std::size_t>(i)], 12, 3);
    };
    if (calc::updateCancelled("Writing results..."))
        return 50;
    if (output == 2 || output == 4) {
        out.writeLine("");
        out.writeLine("Outliers (more than" + fmt::F(cutoff, 8, 3) +
                      " s.d. above the mean):" + fmt::I(static_cast<long long>(outliers.size()), 8));
        if (!outliers.empty())
            out.writeLine(fmt::A("Name", 12) + heading("Avg. dist.", 15) + fmt::Right("s.d. units", 12));
        for (std::int32_t i : outliers)
            out.writeLine(itemLine(i));
    }
    if (output == 3 || output == 4) {
        out.writeLine("");
        out.writeLine("Ranked by average distance (* beyond the cutoff)");
        out.writeLine("  Rank  " + fmt::A("Name", 12) + heading("Avg. dist.", 15) +
                      fmt::Right("s.d. units", 12));
        std::int32_t rank = 0;
        // The asterisk uses the same strict test as the outlier list, so the marked items are the
        // ones counted there. Ranks run on through ties: two equal averages get, say, 3 and 4.
        for (std::int32_t i : order)
            out.writeLine(fmt::I(++rank, 6) + "  " + itemLine(i) +
                          (z[static_cast<std::size_t>(i)] > cutoff ? " *" : ""));
    }
    if (output == 1 || output == 4) {
        out.writeLine("");
        out.writeLine("Frequency distribution of average distances in s.d. units");
        out.writeLine("       From        To     Count");
        for (const std::string& line : frequencyLines(z))
            out.writeLine(line);
        out.writeLine("Items beyond the cutoff:" + fmt::I(static_cast<long long>(outliers.size()), 8));
    }
    return 0;
}

// ---- Categorical counts ----------------------------------------------------------

std::int32_t categoricalCounts(calc::TextFile& out) {
    const calc::OptValues& o = calc::OPTVALS();
    std::int32_t which = o.i(Item::MatrixOption);
    // An option outside 1..3 selects the main matrix. The value less 1 then indexes the three
    // arrays below, whose entries must stay in the same order.
    if (which < 1 || which > 3)
        which = 1;
    const char* const files[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};
    const std::int32_t fileCodes[3] = {1, 2, 33};
    const char* const slotNames[3] = {"Main", "Second", "Traits"};
    if (which > 1)
        calc::MATNAMES(out, which);
    if (calc::updateCancelled("Reading matrix..."))
        return 50;
    calc::CalcMatrix m;
    if (std::int32_t st = calc::READMATRIX(files[which - 1], fileCodes[which - 1], 1, 1, 1, 1, m))
        return st;
    out.writeLine("");
    out.writeLine("Categorical counts of the " + std::string(slotNames[which - 1]) +
                  " matrix:" + fmt::I(m.nent, 8) + " " + trimmed(m.rowEntity));

    // For the traits matrix the breakdown is skipped even when asked for, so found stays Absent
    // and groups stays empty.
    calc::RowGroups groups;
    calc::Breakdown found = calc::Breakdown::Absent;
    if (o.i(Item::SummaryBreakDown) == 2 && which != 3) {
        if (std::int32_t st =
                calc::READBREAKDOWN(out, m.nent, o.text(Item::MRPPVarName), true, found, groups))
            return st;
    }
    if (found == calc::Breakdown::Found)
        out.writeLine("Broken down by " + trimmed(groups.variable) + " of the second matrix");
    bool any = false;
    for (std::int32_t c = 0; c < m.natt; ++c) {
        if (!isCategorical(m.types[static_cast<std::size_t>(c)]))
            continue;
        any = true;
        if (calc::updateCancelled("Counting categories..."))
            return 50;
        // The variable is treated as a grouping of the rows: each category is a group, and the
        // size of its member list is its count.
        const calc::RowGroups cat = calc::groupRows(m, c, 1);
        out.writeLine("");
        out.writeLine("Variable: " + trimmed(cat.variable));
        // The codes' column is as wide as its widest code needs.
        const int codeWidth = fmt::IReportColumnWidth(cat.codes, 8);
        std::string head = "  " + fmt::A("Category", 20) + fmt::Right("Code", codeWidth) +
                           fmt::Right("Count", 9) + fmt::Right("Percent", 10);
        // Labels are cut to 10 characters in a field of 11, which leaves at least one blank
        // between neighbouring headings.
        if (found == calc::Breakdown::Found)
            for (const std::string& label : groups.labels)
                head += fmt::Right(label.substr(0, 10), 11);
        out.writeLine(head);
        // Without a breakdown g is 0, columnTotals is empty and the loop over it after the table
        // adds nothing to the total line.
        const std::size_t g = groups.groups();
        std::vector<std::int64_t> columnTotals(g, 0);
        for (std::size_t k = 0; k < cat.groups(); ++k) {
            const std::vector<std::int32_t>& rows = cat.members[k];
            // The percentage is taken of all rows of the matrix: 5 rows out of 40 give 12.50.
            std::string line = "  " + fmt::A(cat.labels[k], 20) + fmt::I(cat.codes[k], codeWidth) +
                               fmt::I(static_cast<long long>(rows.size()), 9) +
                               fmt::F(100.0 * static_cast<double>(rows.size()) / m.nent, 10, 2);
            if (found == calc::Breakdown::Found) {
                std::vector<std::int64_t> cells(g, 0);
                // Cross-tabulation matches the two matrices by row number. rowGroup must hold a
                // value from 0 to g - 1 for each row, since it indexes cells directly.
                for (std::int32_t r : rows)
                    ++cells[static_cast<std::size_t>(groups.rowGroup[static_cast<std::size_t>(r)])];
                for (std::size_t j = 0; j < g; ++j) {
                    line += fmt::I(cells[j], 11);
                    columnTotals[j] += cells[j];
                }
            }
            out.writeLine(line);
        }
        // The total line prints nent and 100 as fixed figures and does not add up the lines above;
        // the group totals that follow are summed.
        std::string total =
            "  " + fmt::A("Total", 20) + fmt::X(codeWidth) + fmt::I(m.nent, 9) + fmt::F(100.0, 10, 2);
        for (std::int64_t t : columnTotals)
            total += fmt::I(t, 11);
        out.writeLine(total);
    }
    if (!any) {
        out.writeLine("");
        out.writeLine("The matrix has no categorical variable.");
    }
    return 0;
}

} // namespace

// An average of 0.9 with mean 0.6 and sd 0.15 scores 2. The test sd > 0 also leaves the scores at
// 0 when sd is NaN.
std::vector<double> outlierScores(const std::vector<float>& averages, double mean, double sd) {
    std::vector<double> z(averages.size(), 0.0);
    if (sd > 0.0)
        for (std::size_t i = 0; i < averages.size(); ++i)
            z[i] = (static_cast<double>(averages[i]) - mean) / sd;
    return z;
}

std::vector<std::string> frequencyLines(const std::vector<double>& scores) {
    std::vector<std::string> lines;
    if (scores.empty())
        return lines;
    const auto [lo, hi] = std::minmax_element(scores.begin(), scores.end());
    // Doubling a score and taking the floor numbers its half-unit class. The floor matters below
    // zero: -0.3 becomes -0.6 and then class -1, from -0.5 to 0, where plain truncation would put
    // it in class 0. Scores -0.7 and 1.2 give first = -2 and last = 2, five classes from -1.00 up
    // to 1.50.
    const long long first = static_cast<long long>(std::floor(*lo * 2.0));
    const long long last = static_cast<long long>(std::floor(*hi * 2.0));
    std::vector<std::int64_t> counts(static_cast<std::size_t>(last - first + 1), 0);
    // The index repeats the formula used for first and last, so it stays within 0 and last -
    // first. Classes between the extremes that hold no score keep a count of 0 and still get a
    // line.
    for (double z : scores)
        ++counts[static_cast<std::size_t>(static_cast<long long>(std::floor(z * 2.0)) - first)];
    const std::int64_t most = *std::max_element(counts.begin(), counts.end());
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const double from = static_cast<double>(first + static_cast<long long>(k)) / 2.0;
        // Up to a largest count of 50, one asterisk stands for one item. Above that, bars are
        // scaled to 50 and rounded up, so a non-empty class shows at least one: with most = 120, a
        // count of 1 gives (50 + 119) / 120 = 1, 120 gives 50 and 0 gives 0.
        const std::int64_t bar = most > 50 ? (counts[k] * 50 + most - 1) / most : counts[k];
        lines.push_back(fmt::F(from, 11, 2) + fmt::F(from + 0.5, 10, 2) + fmt::I(counts[k], 10) + "  " +
                        std::string(static_cast<std::size_t>(bar), '*'));
    }
    return lines;
}

// The wrapper receives the title line and a function that writes the body into the open file. The
// function returns nothing, so a failure shows in the report by the absence of the closing line.
void runMarginSum() {
    calc::runWithResultFile(
        std::string(36, '*') + " Summary " + std::string(36, '*'), [](calc::TextFile& out) {
            const calc::OptValues& o = calc::OPTVALS();
            const std::string title = trimmed(o.text(Item::Description));
            if (!title.empty()) {
                out.writeLine("");
                out.writeLine(title);
            }
            std::int32_t st = 0;
            // The outliers' distances and the groups' standard deviations
            // square the data in single precision.
            calc::setSquaresOfData(
                o.i(Item::RowColOutliersOption) == 2 ||
                (o.i(Item::RowColOutliersOption) == 1 && o.i(Item::SummaryBreakDown) == 2));
            // The squares setting above is made on every run, to false as well as to true, and
            // before a matrix is read by one of these routines.
            switch (o.i(Item::RowColOutliersOption)) {
            case 1:
                st = rowColumnSummary(out);
                break;
            case 2:
                st = outlierAnalysis(out);
                break;
            case 3:
                st = categoricalCounts(out);
                break;
            default:
                st = calc::ERRREPORT(60, 6, tavrel::options::itemNumber(Item::RowColOutliersOption));
            }
            // Tables already written stay in the file when a later step fails or is cancelled.
            if (st != 0)
                return;
            out.writeLine("");
            out.writeLine(std::string(28, '*') + " Summary finished " + std::string(28, '*'));
        });
}

} // namespace marginsum
