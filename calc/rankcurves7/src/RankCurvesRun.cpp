/*
 * Takes the matrix from the work file through checks, column summaries and ranks to a printed
 * table and two data files. The stages run in one fixed order inside dominance, where a nonzero
 * status ends the run at once and keeps the closing line out of the report. The figures sit in one
 * array of s species by nine fields, stored field after field: the report prints them in double
 * precision, and the files get a single-precision copy made once the ranks are in.
 */
#include "rankcurves7/RankCurvesRun.h"

#include "calc/CsvWriter.h"
#include "calc/GaugeShares.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/ResultFileRun.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "rankcurves7/DominanceTable.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace rankcurves {
namespace {

namespace fmt = calc::fmt;

// Closes the C files of a run on every path, keeping them.
struct OpenFiles {
    // A null pointer means not open. Code that closes one of these itself must set it back to
    // null, or the destructor would close it a second time.
    std::FILE* work = nullptr;
    std::FILE* csv = nullptr;
    std::FILE* sheet = nullptr;
    ~OpenFiles() {
        for (std::FILE* f : {work, csv, sheet})
            if (f)
                std::fclose(f);
    }
};

// The number as the table formats it, without the padding, for the blank-separated fallback line
// in writeTable.
std::string freeItem(double v) {
    return std::string(fmt::trimLeft(fmt::trimRight(fmt::G(v, 15, 6))));
}

void writeTable(calc::TextFile& out, const std::string& colEntity, const std::vector<std::string>& names,
                const std::vector<double>& table, std::int32_t s) {
    out.writeLine("");
    out.writeLine("");
    std::string heading = fmt::A(colEntity, 12);
    heading += " RankAbun   Log(SumAbund)       Sum     RankFreq   Freq";
    heading += "      Mean         S.Dev.           CV%         V/M";
    out.writeLine(heading);
    // Field c of species j lies at j + c * s: with s = 4, the Sum (field 2) of the second species
    // (j = 1) is element 9. The cell accessor in dominance uses the same layout, and the two must
    // change together.
    const auto at = [&](std::int32_t j, int c) {
        return table[static_cast<std::size_t>(j) + static_cast<std::size_t>(c) * static_cast<std::size_t>(s)];
    };
    for (std::int32_t j = 0; j < s; ++j) {
        const std::string& name = names[static_cast<std::size_t>(j)];
        std::string line = fmt::A(name, 12);
        // Ranks and frequencies are whole numbers stored as doubles, so the cast drops nothing.
        line += fmt::I(static_cast<long long>(at(j, RankAbund)), 9);
        line += fmt::G(at(j, LogSum), 15, 6);
        line += fmt::G(at(j, Sum), 15, 6);
        line += fmt::I(static_cast<long long>(at(j, RankFreq)), 9);
        line += fmt::I(static_cast<long long>(at(j, Freq)), 7);
        line += fmt::G(at(j, Mean), 15, 6);
        line += fmt::G(at(j, SDev), 15, 6);
        line += fmt::F(at(j, CVPercent), 12, 4);
        line += fmt::F(at(j, VMRatio), 12, 4);
        // When the formatted line is refused, the same nine figures are tried again without column
        // widths, between two marker lines, and the loop goes on with the next species.
        if (!out.writeLine(line)) {
            out.writeLine(" FIRST WRITE FAILED");
            std::string items;
            const auto add = [&items](const std::string& text) {
                items += ' ';
                items += text;
            };
            add(name);
            add(std::to_string(static_cast<long long>(at(j, RankAbund))));
            for (int c : {LogSum, Sum})
                add(freeItem(at(j, c)));
            add(std::to_string(static_cast<long long>(at(j, RankFreq))));
            add(std::to_string(static_cast<long long>(at(j, Freq))));
            for (int c : {Mean, SDev, CVPercent, VMRatio})
                add(freeItem(at(j, c)));
            out.writeLine(items);
            out.writeLine(" 2ND WRITE FAILED");
        }
    }
}

// Returns 0 when everything was written, otherwise the code that stopped the run. Early returns
// need no cleanup because the caller's OpenFiles closes whatever is still open.
std::int32_t dominance(calc::TextFile& out, OpenFiles& files) {
    using namespace tavrel::workfiles;
    std::string& name = calc::errorName();
    files.work = std::fopen(WorkMatrix, "rb");
    if (!files.work)
        return calc::ERRREPORT(1, 1, 0, name);
    if (calc::updateCancelled("Reading main matrix..."))
        return 50;

    calc::CalcMatrix m;
    std::int32_t status = 0, row = 0;
    calc::READ1(files.work, m.nent, m.natt, m.rowEntity, m.colEntity, status, row, name);
    if (status != 0)
        return calc::ERRREPORT(status, 1, row, name);
    // These limits come before any storage is sized. At least two rows also keep the divisor n - 1
    // in summarizeColumn above zero.
    if (m.natt < 3)
        return calc::ERRREPORT(251, 0, 0, name);
    if (m.nent < 2)
        return calc::ERRREPORT(5, 0, 0, name);
    if (calc::SIZECHECK(m.nent, m.natt, 1) != 0)
        return 9;
    const std::int32_t n = m.nent, s = m.natt;
    std::vector<float> table;
    // Both the table and the matrix storage that READ2 fills are covered, so running out of memory
    // in either is reported as code 9.
    try {
        table.assign(static_cast<std::size_t>(s) * ColumnCount, 0.0f);
        calc::READ2(files.work, n, s, m.values, m.rowNames, m.colNames, m.types, 1, 0, status, row, 1, 1,
                    name);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0, name);
    }
    if (status == 312)
        return status; // reported by the reader
    if (status != 0)
        return calc::ERRREPORT(status, 1, row, name);
    // The pointer is cleared before the result is tested, so that a failed close is not repeated
    // by the destructor.
    const bool closed = std::fclose(files.work) == 0;
    files.work = nullptr;
    if (!closed)
        return calc::ERRREPORT(-7, 1, 0, name);

    std::int32_t categorical = 0;
    calc::COUNTCVARS(m.types, s, categorical);
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0, name);

    if (calc::updateCancelled("Summarizing columns..."))
        return 50;
    // The first fault in column order decides as the summaries would meet
    // it; when it is an empty column, every empty column is named.
    {
        std::vector<std::int32_t> empty;
        bool negativeFirst = false;
        for (std::int32_t j = 0; j < s; ++j) {
            const float* column = m.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n);
            // A negative value is looked for only while no empty column has been found. With
            // column 2 all zero and column 4 negative, column 2 decides and code 76 is reported;
            // with the two swapped, the scan stops at the negative one.
            if (empty.empty() && std::any_of(column, column + n, [](float v) { return v < 0.0f; })) {
                negativeFirst = true;
                break;
            }
            // The list holds column numbers counted from 1.
            if (std::all_of(column, column + n, [](float v) { return v == 0.0f; }))
                empty.push_back(j + 1);
        }
        // When a negative value came first, nothing is reported here; the summary loop below meets
        // the same column and reports 236.
        if (!negativeFirst && !empty.empty())
            return calc::EMPTYREPORT(76, empty, &m.colNames);
    }
    // The report prints the figures as computed; the files take them in
    // single precision.
    std::vector<double> figures(table.size(), 0.0);
    const auto cell = [&](std::int32_t j, int c) -> double& {
        return figures[static_cast<std::size_t>(j) +
                       static_cast<std::size_t>(c) * static_cast<std::size_t>(s)];
    };
    // The summaries and the two files on one bar, by their work: a column
    // of n values summarized, a line of nine fields written.
    calc::GaugeShares bar({static_cast<double>(n) * s, 9.0 * s, 9.0 * s});
    // The shares are n * s for the summaries and 9 * s for each file, so at 18 rows the summaries
    // weigh as much as both files together.
    bar.enter(0);
    std::int32_t lastShown = -1;
    for (std::int32_t j = 0; j < s; ++j) {
        calc::GAUGESTEP(1, s, j + 1, lastShown, calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            return 50;
        const ColumnSummary c =
            summarizeColumn(m.values.data() + static_cast<std::size_t>(j) * static_cast<std::size_t>(n), n);
        // This test must precede the one for a zero sum: a summary cut short by a negative value
        // also has sum 0 and would be reported as an empty column.
        if (c.firstNegative >= 0)
            return calc::ERRREPORT(236, 0, 0, name);
        // Keeps log10 away from 0, where it would give minus infinity. A total of 100 gives LogSum
        // 2, and totals below 1 give negative values.
        if (c.sum == 0.0)
            return calc::ERRREPORT(76, 0, 0, name);
        cell(j, LogSum) = std::log10(c.sum);
        cell(j, Sum) = c.sum;
        cell(j, Freq) = c.freq;
        cell(j, Mean) = c.mean;
        cell(j, SDev) = c.sd;
        cell(j, CVPercent) = c.cv;
        cell(j, VMRatio) = c.vm;
    }

    if (calc::updateCancelled("Calculating ranks..."))
        return 50;
    const auto step = [] { return calc::updateCancelled("Calculating ranks..."); };
    // Each pair names the field that supplies the keys and the field that receives the ranks.
    for (const auto& [from, to] : {std::pair{Sum, RankAbund}, std::pair{Freq, RankFreq}}) {
        std::vector<float> keys(static_cast<std::size_t>(s));
        // Keys are compared in single precision, so totals that differ only beyond it count as
        // equal and are ordered by the sort, still with distinct ranks.
        for (std::int32_t j = 0; j < s; ++j)
            keys[static_cast<std::size_t>(j)] = static_cast<float>(cell(j, from));
        std::vector<std::int32_t> rank;
        // The step callback runs twice for each key, after the sort and after the ranks are
        // filled, and a cancel at either point ends the run.
        if (!descendingRanks(keys, rank, step))
            return 50;
        for (std::int32_t j = 0; j < s; ++j)
            cell(j, to) = rank[static_cast<std::size_t>(j)];
    }
    // Must follow the ranking, since the two rank fields are still 0 until then and the files
    // would receive those zeros.
    for (std::size_t k = 0; k < table.size(); ++k)
        table[k] = static_cast<float>(figures[k]);

    // The last cancel test made here before output starts. Opening the two data files below
    // empties them, so a cancel up to this point leaves those of an earlier run as they were.
    if (calc::updateCancelled("Writing results..."))
        return 50;
    writeTable(out, m.colEntity, m.colNames, figures, s);
    out.writeLine(std::string(123, '-'));
    out.writeLine("");
    out.writeLine("");
    out.writeLine("Writing spreadsheet containing species abundances to Domin.CSV.");
    out.writeLine("If you wish to use this spreadsheet for purposes other than");
    out.writeLine("Tavrel`s dominance curves, rename the file before running dominance");
    out.writeLine("curves again. Select Tools | View Application Folder to find this file.");

    files.csv = std::fopen(DominanceCsv, "wb");
    if (!files.csv)
        return calc::ERRREPORT(-8, 56, 0);
    files.sheet = std::fopen(DominanceMatrix, "wb");
    if (!files.sheet)
        return calc::ERRREPORT(10, 44, 0);

    // The output matrix is turned round: the species, columns of the input, become its rows, and
    // the nine figures become its columns, all of type Q. The names and the entity label move over
    // accordingly.
    std::vector<std::string> rowNames = m.colNames;
    std::vector<std::string> colNames = dominanceColumnNames();
    const std::string types(ColumnCount, 'Q');
    std::string rowEntity = m.colEntity, colEntity = calc::errName("Params");
    // The CSV writer grows its line as it goes, so no species count can make
    // the buffer too small for the nine fields of a line.
    std::string line;
    const std::int32_t lineLength = 0;
    bar.enter(1);
    if (const std::int32_t st = calc::WRITECSV(files.csv, s, ColumnCount, rowEntity, colEntity, line,
                                               lineLength, table.data(), rowNames, colNames, types, 1, 1);
        st != 0)
        return st;
    bar.enter(2);
    if (const std::int32_t st = calc::WRITESHEET(files.sheet, s, ColumnCount, table.data(), rowNames,
                                                 colNames, types, rowEntity, colEntity, 0, 1, 1);
        st != 0)
        return st;
    return 0;
}

} // namespace

void runRankCurves() {
    calc::runWithResultFile(
        std::string(37, '*') + " Dominance Curves " + std::string(37, '*'), [](calc::TextFile& out) {
            // Declared inside the callback so that the data files are closed when it ends, whether
            // dominance succeeded or stopped early.
            OpenFiles files;
            if (dominance(out, files) != 0)
                return;
            out.writeLine("");
            out.writeLine(std::string(25, '*') + "Dominance calculations finished " + std::string(25, '*'));
        });
}

} // namespace rankcurves
