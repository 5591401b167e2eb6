/*
 * Runs the distributions program from options to output file. runFreqCurves sets the defaults,
 * reads the options and calls FREQDIST, which reads the matrix, copies out one column, computes
 * its statistics and passes a FreqRunContext to the discrete or the continuous path. The path
 * leaves its table, grid and curve names in that context, and FREQDIST then writes them to the
 * distributions file. Readable results go to one shared text file along the way, and failures
 * travel back as nonzero codes.
 */
#include "freqcurves7/FreqDistRun.h"

#include "FreqRunContext.h"
#include "calc/DataRange.h"
#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SizeCheck.h"
#include "freqcurves7/DistribFileWriter.h"
#include "freqcurves7/KernelDensity.h"
#include "tavrel/WorkFiles.h"

#include <cstdio>
#include <new>

using tavrel::options::Item;

namespace freqcurves {
namespace {

namespace fmt = calc::fmt;

// Options items of the run.

constexpr std::int32_t MaxCurveSteps = 999;

// READ1 on a freshly opened matrix file; the status, or 0.
std::int32_t readDimensions(std::FILE* f, calc::CalcMatrix& m, std::int32_t& row) {
    std::int32_t status = 0;
    calc::READ1(f, m.nent, m.natt, m.rowEntity, m.colEntity, status, row, calc::errorName());
    return status;
}

// Stops at the shorter of length and the text itself, so a short type string is not overrun.
void UPCASESTR(std::string& text, std::int32_t length) {
    for (std::int32_t i = 0; i < length && i < static_cast<std::int32_t>(text.size()); ++i)
        calc::UPCASE(text[static_cast<std::size_t>(i)]);
}

// Opens the file twice. The first pass reads only the dimensions, so that size and memory can be
// checked before the long read; the second reads them again to bring the file to where READ2
// starts. Returns 0 or a status.
std::int32_t readMatrix(calc::TextFile& out, const char* fileName, std::int32_t fileCode,
                        calc::CalcMatrix& m) {
    std::string& name = calc::errorName();
    std::int32_t row = 0;
    std::FILE* f = std::fopen(fileName, "rb");
    if (!f)
        return calc::ERRREPORT(1, fileCode, 0, name);
    std::int32_t status = readDimensions(f, m, row);
    // Closed before the status is looked at, so none of the returns that follow leaves the file
    // open. A read error takes precedence over a close error.
    const bool closed = std::fclose(f) == 0;
    if (status != 0)
        return calc::ERRREPORT(status, fileCode, row, name);
    if (!closed)
        return calc::ERRREPORT(-7, fileCode, 0, name);
    if (m.nent < 2)
        return calc::ERRREPORT(5, 0, 0, name);
    if (calc::SIZECHECK(m.nent, m.natt, 1) != 0)
        return 9;

    // Reserving now lets a memory shortage show before the reading begins. The factors are widened
    // before multiplying: 50000 rows by 50000 columns is 2.5 billion, more than 32 signed bits
    // hold.
    try {
        m.values.reserve(static_cast<std::size_t>(m.nent) * static_cast<std::size_t>(m.natt));
        m.rowNames.reserve(static_cast<std::size_t>(m.nent));
        m.colNames.reserve(static_cast<std::size_t>(m.natt));
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, fileCode, 0, name);
    }

    calc::UPDATE("Reading matrix...", calc::cancelFlag());
    if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
        return 50;

    f = std::fopen(fileName, "rb");
    if (!f)
        return calc::ERRREPORT(1, fileCode, 0, name);
    status = readDimensions(f, m, row);
    if (status != 0) {
        std::fclose(f);
        return calc::ERRREPORT(status, fileCode, row, name);
    }
    out.writeLine("");
    out.writeLine("DATA SET");
    out.writeLine(fmt::X(7) + fmt::I(m.nent, 8) + fmt::X(1) + fmt::A(m.rowEntity, 12) + " (rows)");
    out.writeLine(fmt::X(7) + fmt::I(m.natt, 8) + fmt::X(1) + fmt::A(m.colEntity, 12) + " (columns)");
    try {
        calc::READ2(f, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, 1, 1, status, row, 1, 1,
                    name);
    } catch (const std::bad_alloc&) {
        // The FILE pointer has no owner that would close it when an exception is thrown, so it is
        // closed by hand here.
        std::fclose(f);
        return calc::ERRREPORT(9, fileCode, 0, name);
    }
    const bool closedAgain = std::fclose(f) == 0;
    if (status == 50)
        return calc::ERRREPORT(50, 0, 0);
    if (status == 312)
        return status; // reported by the reader
    if (status != 0)
        return calc::ERRREPORT(status, fileCode, row, name);
    if (!closedAgain)
        return calc::ERRREPORT(-7, fileCode, 0, name);
    return 0;
}

// Expects the statistics as VARSTATS left them; the variance is derived by squaring the standard
// deviation.
void writeStatistics(calc::TextFile& out, const VarStatsResult& s, float range) {
    out.writeLine("");
    out.writeLine("Basic descriptive statistics");
    writeValueLine(out, s.mean, " = mean");
    writeValueLine(out, s.sd * s.sd, " = variance");
    writeValueLine(out, s.sd, " = standard deviation");
    writeValueLine(out, s.skewness, " = skewness");
    writeValueLine(out, s.median, " = median");
    writeValueLine(out, s.minimum, " = minimum");
    writeValueLine(out, s.smallestPositive, " = smallest positive value");
    writeValueLine(out, s.maximum, " = maximum");
    writeValueLine(out, range, " = range");
}

} // namespace

void writeValueLine(calc::TextFile& out, float value, const std::string& text) {
    out.writeLine(fmt::G(value, 12, 4) + text);
}

void writeFreeLine(calc::TextFile& out, const std::string& text) {
    out.writeLine(" " + text);
}

// Trims the padding on both sides so that a number can stand inside a sentence.
std::string freeNumber(double value) {
    return std::string(fmt::trimLeft(fmt::trimRight(fmt::G(value, 15, 6))));
}

void writeTableHeading(calc::TextFile& out, const std::string& varName, bool discrete,
                       const std::vector<std::string>& names) {
    out.writeLine("");
    out.writeLine("");
    out.writeLine("DISTRIBUTIONS for variable: " + fmt::A(varName, 12));
    out.writeLine(discrete ? "Values are observed or expected counts from various models."
                           : "Values are density estimates from various models.");
    out.writeLine(fmt::G(MissingValue, 15, 6) + " = not enough data or incompatible data.");
    out.writeLine("");
    out.writeLine(std::string(21, ' ') + "Distribution type");
    // The first 7 characters match the index and gap in writeTableRow (3 + 4). Each curve name
    // then takes 4 + 12 = 16 columns, the same as a blank and a 15-wide number there, so the two
    // must be changed together.
    std::string header = "Step   " + fmt::A(varName, 12);
    for (const std::string& name : names)
        header += fmt::X(4) + fmt::A(name, 12);
    out.writeLine(header);
}

void writeTableRow(calc::TextFile& out, std::int32_t index, float x, const float* values,
                   std::int32_t count) {
    std::string line = fmt::I(index, 3) + fmt::X(4) + fmt::G(x, 15, 6);
    for (std::int32_t c = 0; c < count; ++c) {
        line += ' ';
        line += fmt::G(values[c], 15, 6);
    }
    // A failed row is noted in the results and the run goes on; the caller gets no status.
    if (!out.writeLine(line))
        writeFreeLine(out, "Error writing line of results into results file.");
}

// Returns 0 only after the distributions file has been written and closed. The step count and the
// lognormal settings are checked and printed for continuous runs only.
std::int32_t FREQDIST(calc::TextFile& out, std::int32_t matrixChoice, std::int32_t steps,
                      const std::string& varName, const std::string& title, bool discrete, bool userConstant,
                      float constant, float fixedPercent) {
    if (const std::int32_t bound = calc::BINDGAUGE(); bound != 0)
        return bound;

    out.writeLine("");
    out.writeLine("Options selected:");
    out.writeLine(fmt::I(matrixChoice, 12) + " = matrix");
    out.writeLine(fmt::A(varName, 12) + " = variable selected");
    if (discrete) {
        writeFreeLine(out, "   Discrete = distribution type");
    } else {
        out.writeLine(fmt::I(steps, 12) + " = number of curve steps");
        out.writeLine("");
        // Tighter than the limit in runFreqCurves: 1500 steps pass there and are stopped here,
        // while a discrete run with the same setting goes ahead.
        if (steps > MaxCurveSteps) {
            out.writeLine("");
            out.writeLine("");
            out.writeLine("Error, too many curve steps:");
            // Reported as a failure, so that the program does not plot a
            // distributions file left from an earlier run.
            return calc::ERRREPORT(3, 7, 0);
        }
        writeFreeLine(out, " Continuous = distribution type");
        if (!userConstant) {
            writeFreeLine(out, "       Auto = constant for lognormal distribution");
        } else {
            writeFreeLine(out, "     Manual = constant for lognormal distribution");
            out.writeLine(fmt::G(constant, 12, 4) + " = constant selected by user for lognormal");
        }
    }

    const char* fileName = nullptr;
    std::int32_t fileCode = 0;
    // The file code goes with the name into the error reports, so the two must be set as a pair.
    switch (matrixChoice) {
    case 1:
        fileName = tavrel::workfiles::WorkMatrix;
        fileCode = 1;
        break;
    case 2:
        fileName = tavrel::workfiles::WorkMatrix2;
        fileCode = 2;
        break;
    case 3:
        fileName = tavrel::workfiles::WorkMatrix3;
        fileCode = 33;
        break;
    default:
        return calc::ERRREPORT(996, 0, 0);
    }

    // The reading and the curves on one bar, by their work: about three
    // steps to read each value of the matrix, then the path's own.
    std::int32_t rows = 0, columns = 0;
    // A first look at the dimensions, needed only to divide the progress bar. Failure is passed
    // over and leaves zeros, because readMatrix opens the same file again and reports the trouble.
    if (std::FILE* f = std::fopen(fileName, "rb")) {
        calc::CalcMatrix header;
        std::int32_t row = 0;
        if (readDimensions(f, header, row) == 0) {
            rows = header.nent;
            columns = header.natt;
        }
        std::fclose(f);
    }
    // Stays at zero for a discrete run, which gives the whole bar to the reading.
    double pathWork[2] = {0.0, 0.0};
    if (!discrete)
        continuousWork(rows, steps, pathWork);
    // A matrix of 1000 rows and 20 columns weighs 3 x 1000 x 20 = 60000. Starting with 3.0 keeps
    // the product in double, clear of integer overflow.
    calc::GaugeShares bar({3.0 * rows * columns, pathWork[0] + pathWork[1]});
    bar.enter(0);
    calc::CalcMatrix m;
    if (const std::int32_t st = readMatrix(out, fileName, fileCode, m); st != 0)
        return st;
    bar.enter(1);

    // Must come before the type test below, which compares with a capital C only.
    UPCASESTR(m.types, m.natt);
    std::int32_t column = -1;
    // The first column with this name is taken. The comparison is exact, so blanks and case count.
    for (std::int32_t j = 0; j < m.natt; ++j)
        if (m.colNames[static_cast<std::size_t>(j)] == varName) {
            column = j;
            break;
        }
    if (column < 0) {
        writeFreeLine(out, "Error: selected variable " + std::string(fmt::trimRight(varName)) +
                               " not found in matrix.");
        return calc::ERRREPORT(193, 0, 0, calc::errName(varName));
    }
    // From here on, reports that pass errorName() carry the name of the selected column.
    calc::errorName() = calc::errName(m.colNames[static_cast<std::size_t>(column)]);
    if (m.types[static_cast<std::size_t>(column)] == 'C')
        return calc::ERRREPORT(314, 0, 0, calc::errorName());

    std::vector<float> x;
    try {
        // The matrix is stored column by column, so column 2 (counting from 0) of a 50-row matrix
        // occupies elements 100 to 149.
        const auto first = m.values.begin() + static_cast<std::ptrdiff_t>(column) * m.nent;
        x.assign(first, first + m.nent);
        // Only one column is analysed: the rest of the matrix is not needed.
        std::vector<float>().swap(m.values);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, fileCode, 0, calc::errorName());
    }

    FreqRunContext run(out);
    run.n = m.nent;
    // Has to run before the path, which takes its minimum, maximum, mean and standard deviation
    // from run.stats.
    if (const std::int32_t st = VARSTATS(x.data(), run.n, run.stats, &out); st != 0)
        return st;
    // The context only borrows the data: x must outlive run and must not be resized while the path
    // works.
    run.x = x.data();
    run.range = run.stats.maximum - run.stats.minimum;
    writeStatistics(out, run.stats, run.range);
    run.varName = calc::errName(varName);
    run.steps = steps;
    run.userConstant = userConstant;
    run.constant = constant;
    run.fixedPercent = fixedPercent;

    // The lead can be written at once, but the header needs the row count and curve names that the
    // path produces, so it waits until the path has succeeded.
    DistribFileWriter file;
    if (!file.open(tavrel::workfiles::DistributionsFile))
        return calc::ERRREPORT(-8, 13, 0);
    if (!file.writeLead())
        return calc::ERRREPORT(-6, 13, 0);

    std::int32_t status = 0;
    try {
        status = discrete ? discretePath(run) : continuousPath(run);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }
    if (status != 0)
        return status;

    // The variable's name goes first because each row starts with its x value. A discrete run thus
    // has five names for four curves.
    std::vector<std::string> names;
    names.reserve(run.curveNames.size() + 1);
    names.push_back(run.varName);
    names.insert(names.end(), run.curveNames.begin(), run.curveNames.end());
    if (!file.writeHeader(title, run.rows, discrete, names))
        return calc::ERRREPORT(-6, 13, 0);
    // The table is stored row by row, so row i starts at i times the number of curves. Row numbers
    // in the file start at 1.
    for (std::int32_t i = 0; i < run.rows; ++i) {
        const float* values =
            run.table.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(run.curves);
        if (!file.writeRow(i + 1, run.gridX[static_cast<std::size_t>(i)], values, run.curves))
            return calc::ERRREPORT(-6, 13, 0);
    }
    // Closed explicitly, since a write error may not show until the buffer is flushed.
    if (!file.close())
        return calc::ERRREPORT(-6, 13, 0);
    return 0;
}

// Whole run from BEGINRUN to COMMONEXIT. Both ways out pass through COMMONEXIT, including the
// early one.
void runFreqCurves() {
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    // It sums squares and products of its data.
    calc::setSquaresOfData(true);
    // The defaults have to be stored before READOPTS is called; set afterwards, they would replace
    // the options just read.
    calc::OptValues& o = calc::OPTVALS();
    o.setText(Item::Description, "");
    o.setI(Item::MatrixOption, 1);
    o.setText(Item::DistributionVariable, "");
    o.setI(Item::DistributionType, 1);
    o.setI(Item::LognormalMethod, 1);
    o.setR(Item::LognormalConstant, 1.0f);
    o.setI(Item::CurveSteps, 100);
    o.setR(Item::FixedPercent, 15.0f);

    calc::TextFile out;
    std::int16_t mo = 0, dd = 0, hh = 0, mi = 0, ss = 0;
    // Without a results file there is nowhere to print, so the run ends before the options are
    // read.
    if (!out.open(tavrel::workfiles::ResultFile, calc::TextFile::Mode::Write)) {
        calc::ERRREPORT(-8, 16, 0);
        calc::COMMONEXIT();
        return;
    }
    out.writeLine("");
    out.writeLine(std::string(31, '*') + " Distributions " + std::string(31, '*'));

    std::int32_t st = 0, fc = 0, row = 0;
    if (calc::READOPTS(st, fc, row) != 0) {
        calc::ERRREPORT(st, fc, row);
    } else {
        // The same time variables are passed again to the closing stamp, so they are declared
        // outside this branch.
        calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
        calc::MATNAMES(out, 0);
        calc::MATNAMES(out, o.i(Item::MatrixOption));
        // The options count from 1: type 2 gives flag 1 and a discrete run, and the default of 1 a
        // continuous one. For the lognormal method, 1 means automatic and other values mean the
        // user's constant.
        const std::int32_t typeFlag = o.i(Item::DistributionType) - 1;
        const std::int32_t constantFlag = o.i(Item::LognormalMethod) - 1;
        const std::int32_t steps = o.i(Item::CurveSteps);
        // Applies to discrete runs too, although they do not use the step count.
        if (steps < 2 || steps > 1000000) {
            calc::ERRREPORT(3, 7, 0);
        } else {
            out.writeLine("");
            out.writeLine("");
            out.writeLine(fmt::A(o.text(Item::Description), 80));
            const std::int32_t status =
                FREQDIST(out, o.i(Item::MatrixOption), steps, o.text(Item::DistributionVariable),
                         o.text(Item::Description), typeFlag == 1, constantFlag != 0,
                         o.r(Item::LognormalConstant), o.r(Item::FixedPercent));
            // The completion line appears only on success, so its absence in the results marks a
            // run that stopped early.
            if (status == 0) {
                out.writeLine("");
                out.writeLine(std::string(29, '*') + " Distributions completed " + std::string(29, '*'));
            }
        }
    }
    // Reached after success and after errors alike, as long as the results file was opened.
    calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    out.close();
    calc::COMMONEXIT();
}

} // namespace freqcurves
