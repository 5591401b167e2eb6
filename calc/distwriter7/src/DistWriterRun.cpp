/*
 * Turns the stored options into one run that reads a matrix, fills a single packed triangle of
 * distances or correlations, and writes it to a spreadsheet file, the result file or both. The
 * entry point hands the shared options runner two functions, one for the defaults and one for the
 * work, and both use the same option values. The order of steps matters: the report is opened
 * first, trait weights need the matrix's column names, and the outputs need the finished triangle.
 * A step that fails ends the run, and a report already open is still closed.
 */
#include "distwriter7/DistWriterRun.h"

#include "distwriter7/DistanceOutput.h"
#include "distwriter7/DistanceTriangle.h"
#include "distwriter7/TraitWeights.h"

#include "calc/DataRange.h"
#include "calc/GaugeShares.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/ResultFileRun.h"
#include "calc/TextFile.h"
#include "calc/WorkerPool.h"
#include "tavrel/WorkCosts.h"
#include "tavrel/WorkFiles.h"

#include <cctype>
#include <memory>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace distwriter {

namespace {

namespace fmt = calc::fmt;

// Indexed by the same slot number as DistanceItems, so the two lists must keep the same order.
const char* const SlotNames[] = {"Main", "Second", "Traits"};
// Each matrix keeps its own choice of measure, so switching the matrix also switches the option
// that is read.
const Item DistanceItems[] = {Item::Main185, Item::Second305, Item::Traits306};

std::string trimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// A choice item held 1..count in the file, as 0..count-1; anything else 0.
int choice(Item item, int count) {
    // A stored 2 with a count of 3 gives 1, while 0 or 4 gives 0, so the first choice is the
    // fallback. The result always lies in 0..count-1, which lets callers cast it to an enum or use
    // it as an index.
    const std::int32_t v = calc::OPTVALS().i(item);
    return v >= 1 && v <= count ? v - 1 : 0;
}

bool hasCategorical(const calc::CalcMatrix& m) {
    for (char t : m.types)
        if (t == 'C' || t == 'c')
            return true;
    return false;
}

bool isQelFile(const std::string& path) {
    if (path.size() < 4)
        return false;
    // The length test above keeps size() - 4 from wrapping around. Letter case is ignored, and the
    // cast to unsigned char is needed because tolower is undefined for negative values.
    std::string ext = path.substr(path.size() - 4);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".qel";
}

// The order must follow OutputForm::Format, and that of PairTexts OutputForm::Pairs, because the
// enum values index these texts.
const char* const FormatTexts[] = {"full matrix", "list by row numbers (row, column, value)",
                                   "list by row names (row, column, value)"};
const char* const PairTexts[] = {"all values below the diagonal", "only subdiagonal values",
                                 "every other subdiagonal value (paired samples)"};

void setDefaults(calc::OptValues& o) {
    o.setI(Item::MatrixOption, 1);
    for (const Item item : DistanceItems)
        o.setI(item, 1);
}

void writeMatrix() {
    const calc::OptValues& o = calc::OPTVALS();
    const int k = calc::matrixSlot(o.i(Item::MatrixOption));
    const int writeTo = choice(Item::WriteTo, 3); // 0 result file, 1 spreadsheet, 2 both
    const bool toResult = writeTo != 1;
    const bool toSheet = writeTo != 0;
    const bool correlation = choice(Item::DistanceCorrelation, 2) == 1;
    // Read without the shift that choice makes, because distanceTriangle takes the measure by its
    // 1-based code.
    const std::int32_t code = o.i(DistanceItems[k]);
    const std::string sheetPath = trimmed(o.text(Item::WriteSpreadsheetFile));
    // The extension .qel gives a matrix file whatever type was chosen. An unset or invalid type
    // falls back to choice 0 and gives one too.
    const bool qel = choice(Item::SpreadsheetFileType, 3) == 0 || isQelFile(sheetPath);
    const bool report = o.i(Item::Suppress) != 1;
    OutputForm form;
    form.format = static_cast<OutputForm::Format>(choice(Item::DistanceMatrixFormat, 3));
    form.pairs = static_cast<OutputForm::Pairs>(choice(Item::List, 3));
    form.header = choice(Item::IncludeTavrelHeader, 2) == 1;
    form.correlation = correlation;
    // A request for correlation overrides the measure code, so a stored code of 10 or 11 has no
    // effect then.
    const bool gower = !correlation && (code == 10 || code == 11);
    // Correlations and the measures of squared differences (Euclidean,
    // relative Euclidean, correlation, chi-squared, squared Euclidean,
    // Morisita-Horn) square the data.
    calc::setSquaresOfData(correlation || (code >= 4 && code <= 9));
    // Weights are considered only for the traits matrix, slot 2. They are used only if the measure
    // is also a Gower one; otherwise the report says they were not used.
    const bool weighted = k == 2 && choice(Item::Weight, 2) == 1;

    // Stays null when the report is suppressed, so every write below tests it first. It is
    // declared outside the try block so that the report can still be closed after an exception.
    std::unique_ptr<calc::TextFile> out;
    // Once the report is open its closing date is written whatever ends the
    // run, storage exhaustion included.
    const auto finish = [&] {
        if (out)
            calc::closeReport(*out);
    };
    try {
        if (report) {
            out = std::make_unique<calc::TextFile>();
            const char* title = correlation ? "Write Correlation Matrix" : "Write Distance Matrix";
            if (!calc::openReport(*out, title, {k + 1})) {
                // A report that did not open is dropped and the function returns directly, leaving
                // nothing to close.
                out.reset();
                return;
            }
            out->writeLine("");
        }
        if (toSheet && sheetPath.empty()) {
            calc::ERRREPORT(-8, 44, 0);
            return finish();
        }
        calc::UPDATE("Reading matrix", calc::cancelFlag());
        calc::CalcMatrix m;
        if (calc::readSlotMatrix(k, m) != 0)
            return finish();
        if (hasCategorical(m) && !gower) {
            calc::ERRREPORT(correlation ? 313 : 321, 0, 0);
            return finish();
        }
        std::vector<double> weights;
        const bool useWeights = weighted && gower;
        // Must follow the reading of the matrix, since the names in the file are matched with its
        // column names and the weights come back in column order.
        if (useWeights && READTRAITWEIGHTS(trimmed(o.text(Item::Trait)), m.colNames, weights) != 0)
            return finish();

        // The distances and the file on one bar, by their expected time:
        // a term for each column of each pair, shared out among the
        // threads, then each value of the file formatted and written (a
        // full matrix holds each pair twice; a matrix file holds them as
        // binary numbers, at about a tenth of the cost).
        const double n = m.nent, pairs = 0.5 * n * n;
        // These are estimates for the progress bar only: 100 rows give 5000 pairs and 10000 cells
        // for a full matrix. Working in doubles keeps large row counts from overflowing an
        // integer.
        const double cells = form.format == OutputForm::Full ? 2.0 * pairs : pairs;
        calc::GaugeShares bar(
            {pairs * m.natt * tavrel::workcost::DistanceTerm / calc::WorkerPool::defaultThreads(),
             toSheet ? cells * tavrel::workcost::CsvWriteCell / (qel ? 10.0 : 1.0) : 0.0});
        bar.enter(0);
        calc::UPDATE(correlation ? "Calculating correlations" : "Calculating distances", calc::cancelFlag());
        if (calc::CANCELCHECK(calc::cancelFlag()) != 0)
            return finish();
        std::vector<float> triangle;
        std::string measure;
        // This call may change the values in m, so the steps after it should rely only on its
        // names and sizes.
        if (distanceTriangle(m, code, correlation, useWeights ? &weights : nullptr, triangle, measure) != 0)
            return finish();

        if (out) {
            out->writeLine(std::string(correlation ? "Correlations" : "Distances") +
                           " between the rows of the " + SlotNames[k] + " matrix");
            out->writeLine("Rows (" + trimmed(m.rowEntity) + "):" + fmt::I(m.nent, 10));
            out->writeLine("Columns (" + trimmed(m.colEntity) + "):" + fmt::I(m.natt, 10));
            out->writeLine((correlation ? "Coefficient: " : "Distance measure: ") + trimmed(measure));
            if (useWeights) {
                out->writeLine("Trait weights from " + trimmed(o.text(Item::Trait)) + ":");
                for (std::size_t c = 0; c < weights.size(); ++c)
                    out->writeLine("   " + fmt::A(m.colNames[c], 12) + fmt::F(weights[c], 14, 6));
            } else if (weighted) {
                out->writeLine("Trait weights apply to the Gower measures only; not used.");
            }
            out->writeLine("");
        }
        if (toSheet) {
            bar.enter(1);
            calc::UPDATE("Writing " + sheetPath, calc::cancelFlag());
            const std::int32_t written =
                qel ? writeQelFile(sheetPath, m, triangle, form) : writeCsvFile(sheetPath, m, triangle, form);
            // Messages show the Filename option when it is set and the path actually written
            // otherwise.
            std::string shown = trimmed(o.text(Item::Filename));
            if (shown.empty())
                shown = sheetPath;
            // A failed spreadsheet also ends the run before the listing below, even when both
            // outputs were asked for.
            if (written != 0) {
                if (out)
                    out->writeLine("Could not write " + shown + "; an older file of that name is unchanged.");
                return finish();
            }
            if (out) {
                if (qel)
                    out->writeLine("Full matrix written to " + shown);
                else
                    out->writeLine(
                        std::string(form.format == OutputForm::Full ? "Full matrix"
                                                                    : FormatTexts[form.format]) +
                        (form.format == OutputForm::Full ? "" : std::string(", ") + PairTexts[form.pairs]) +
                        (form.header ? ", with header rows," : ",") + " written to " + shown);
                out->writeLine("");
            }
        }
        if (out && toResult) {
            out->writeLine(
                std::string(correlation ? "Correlation matrix, " : "Distance matrix, ") +
                FormatTexts[form.format] +
                (form.format == OutputForm::Full ? "" : std::string(", ") + PairTexts[form.pairs]) + ":");
            out->writeLine("");
            writeReportMatrix(*out, m, triangle, form);
        }
    } catch (const std::bad_alloc&) {
        // Control goes on to the closing step after this, so running out of storage still leaves a
        // closed report.
        calc::ERRREPORT(9, 0, 0);
    }
    finish();
}

} // namespace

void runDistWriter() {
    calc::runWithOptions(setDefaults, writeMatrix);
}

} // namespace distwriter
