/*
 * Runs a species-area analysis from the stored options and work matrix to a printed table and a
 * curve file. runAccumCurves hands the result file to accumulate, which checks the options, reads
 * and screens the matrix, resamples the units and writes both outputs. Each check ends the run
 * with a non-zero status, and then the closing lines are not printed. speciesAreaLines builds the
 * curve file from the same AccumulationResult as the table, through the same number formats, so
 * the two show the same figures.
 */
#include "accumcurves7/AccumCurvesRun.h"

#include "calc/Distances.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/ResultFileRun.h"
#include "calc/SizeCheck.h"
#include "tavrel/WorkFiles.h"

#include <chrono>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace accumcurves {
namespace {

namespace fmt = calc::fmt;

// Option items of the run.

struct FileCloser {
    // Null means there is nothing to close; accumulate sets it back to null after closing the file
    // itself.
    std::FILE* f = nullptr;
    ~FileCloser() {
        if (f)
            std::fclose(f);
    }
};

std::string field(double v) {
    // F16.6 has no trailing blanks, which the window's reader requires.
    return fmt::F(v, 16, 6);
}

// The distance columns: distances between profiles of the data's singles
// hold a single's seven digits, in one form down each column.
struct DistanceForms {
    fmt::ColumnForm mean, sd;
    explicit DistanceForms(const accumcurves::AccumulationResult& r)
        : mean(r.distanceMean.data(), r.distanceMean.size(), 16, 6, 7),
          sd(r.distanceSd.data(), r.distanceSd.size(), 16, 6, 7) {}
};

// Returns 0 once the table and the curve file are written, otherwise a status that stops the
// caller. The option checks come first because they cost nothing, and the matrix checks come
// before the resampling, which relies on them.
std::int32_t accumulate(calc::TextFile& out) {
    using namespace tavrel::workfiles;
    std::string& name = calc::errorName();
    const calc::OptValues& opt = calc::OPTVALS();
    // An option value other than 1 selects the bootstrap, so this choice needs no range check.
    const Resampling method =
        opt.i(Item::ResamplingMethod) == 1 ? Resampling::WithoutReplacement : Resampling::WithReplacement;
    std::int32_t replicates = opt.i(Item::Replicates);
    // Two is the least that gives a standard deviation, since the squared deviations are divided
    // by replicates - 1.
    if (replicates < 2 || replicates > 1000)
        return calc::ERRREPORT(60, 6, tavrel::options::itemNumber(Item::Replicates), name);
    const bool withDistance = opt.i(Item::IncludeDistanceCurves) == 2;
    const std::int32_t measure = opt.i(Item::SpeciesAreaDistance);
    // The measure is checked only when distances are wanted. The same bounds keep the later lookup
    // at measure - 1 within names for codes 1 to 11.
    if (withDistance && (measure < 1 || measure > 11))
        return calc::ERRREPORT(60, 6, tavrel::options::itemNumber(Item::SpeciesAreaDistance), name);

    FileCloser work;
    work.f = std::fopen(WorkMatrix, "rb");
    if (!work.f)
        return calc::ERRREPORT(1, 1, 0, name);
    if (calc::updateCancelled("Reading main matrix..."))
        return 50;
    calc::CalcMatrix m;
    std::int32_t status = 0, row = 0;
    calc::READ1(work.f, m.nent, m.natt, m.rowEntity, m.colEntity, status, row, name);
    if (status != 0)
        return calc::ERRREPORT(status, 1, row, name);
    if (m.nent < 2 || m.natt < 1)
        return calc::ERRREPORT(5, 0, 0, name);
    // The larger factor goes with the distance curves, for which the engine keeps a second, dense
    // copy of the matrix in double precision.
    if (calc::SIZECHECK(m.nent, m.natt, withDistance ? 3 : 1) != 0)
        return 9;
    calc::READ2(work.f, m.nent, m.natt, m.values, m.rowNames, m.colNames, m.types, 1, 0, status, row, 1, 1,
                name);
    if (status == 312)
        return status; // reported by the reader
    if (status != 0)
        return calc::ERRREPORT(status, 1, row, name);
    // The matrix is in memory now, so the file is released before the long computation; the null
    // keeps the destructor from closing it twice.
    std::fclose(work.f);
    work.f = nullptr;

    const std::int32_t n = m.nent, s = m.natt;
    std::int32_t categorical = 0;
    calc::COUNTCVARS(m.types, s, categorical);
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0, name);
    // A negative value has no meaning as an abundance; an empty unit adds no
    // species and would leave a distance profile without a total.
    std::vector<std::int32_t> unitCount(static_cast<std::size_t>(n), 0);
    for (std::int32_t j = 0; j < s; ++j)
        for (std::int32_t i = 0; i < n; ++i) {
            // Values lie column by column, so unit i of species j is at j * n + i: with 4 units,
            // unit 1 of species 2 (both from 0) is element 9.
            const float v = m.values[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
                                     static_cast<std::size_t>(i)];
            if (v < 0.0f)
                return calc::ERRREPORT(236, 0, 0, name);
            if (v > 0.0f)
                ++unitCount[static_cast<std::size_t>(i)];
        }
    // Units are collected by their number from 1, so that one report can name all the empty ones.
    std::vector<std::int32_t> emptyUnits;
    for (std::int32_t i = 0; i < n; ++i)
        if (unitCount[static_cast<std::size_t>(i)] == 0)
            emptyUnits.push_back(i + 1);
    if (!emptyUnits.empty())
        return calc::EMPTYREPORT(77, emptyUnits, &m.rowNames);

    // The engine keeps the pointer, not a copy, so m.values must stay alive and unresized until
    // the last use of the engine.
    const SpeciesAccumulation engine(m.values.data(), n, s);
    std::optional<ProfileDistance> distance;
    // Means and ranges are handed over for every measure, though only chi-squared and the Gower
    // forms read them.
    if (withDistance)
        distance.emplace(measure, engine.columnMeans(), engine.columnRanges());
    if (calc::updateCancelled("Computing species-area curves..."))
        return 50;
    std::int32_t lastShown = -1;
    // Called after each replicate; returning false makes the engine stop before it fills the
    // result.
    const auto progress = [&](std::int32_t done) {
        calc::GAUGESTEP(1, replicates, done, lastShown, calc::cancelFlag());
        return calc::CANCELCHECK(calc::cancelFlag()) == 0;
    };
    // The seed comes from the clock, so repeated runs on the same data draw different subsamples
    // and their averages can differ slightly.
    const auto seed =
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    AccumulationResult result;
    // The engine returns false only when progress asked it to stop, hence the same status as the
    // other cancellations.
    if (!engine.run(method, replicates, distance, seed, result, progress))
        return 50;

    out.writeLine("");
    out.writeLine(fmt::I(n, 8) + " sample units");
    out.writeLine(fmt::I(s, 8) + " species");
    out.writeLine(fmt::I(replicates, 8) + (method == Resampling::WithoutReplacement
                                               ? " replicates, subsampling without replacement"
                                               : " replicates, subsampling with replacement (bootstrap)"));
    if (withDistance)
        out.writeLine("Distance measure: " + std::string(fmt::trimRight(calc::DISTMEASURES[measure - 1])));
    out.writeLine(fmt::I(engine.observedRichness(), 8) + " species observed in all units");
    out.writeLine(fmt::F(engine.meanUnitRichness(), 12, 3) + " species per unit on average");
    out.writeLine("");
    out.writeLine(withDistance ? "  Subplots    Mean species     S.D. species   Mean distance   S.D. distance"
                               : "  Subplots    Mean species     S.D. species");
    // Each form looks at its whole column, so both must be built before the first row is written.
    const DistanceForms forms(result);
    // Element k of the result belongs to a subsample of k + 1 units, so the first column runs from
    // 1 to n.
    for (std::int32_t k = 0; k < n; ++k) {
        const auto at = static_cast<std::size_t>(k);
        std::string line = fmt::I(k + 1, 10) + field(result.speciesMean[at]) + field(result.speciesSd[at]);
        if (withDistance)
            line += forms.mean(result.distanceMean[at]) + forms.sd(result.distanceSd[at]);
        out.writeLine(line);
    }

    std::string title = std::string(fmt::trimRight(opt.text(Item::Main312)));
    // Keeps what follows the last slash of either kind: "data\plots.wk1" becomes "plots.wk1". A
    // text that ends in a slash becomes empty and gets the plain title below.
    const std::size_t slash = title.find_last_of("/\\");
    if (slash != std::string::npos)
        title.erase(0, slash + 1);
    title = title.empty() ? "Species-Area Curve" : "Species-Area Curve: " + title;
    calc::TextFile spa;
    // The curve file is opened only after the table is complete, so a failure here leaves the
    // table in the result file.
    if (!spa.open(SpeciesAreaFile, calc::TextFile::Mode::Write))
        return calc::ERRREPORT(-8, 0, 0, name);
    for (const std::string& line : speciesAreaLines(title, result))
        if (!spa.writeLine(line))
            return calc::ERRREPORT(-8, 0, 0, name);
    return 0;
}

} // namespace

// Three head lines come first: a keyword, the title cut to 240 characters and the number of rows
// in 12 columns. One row for each subsample size follows, which makes n + 3 lines.
std::vector<std::string> speciesAreaLines(const std::string& title, const AccumulationResult& result) {
    std::vector<std::string> lines;
    const std::size_t n = result.speciesMean.size();
    lines.reserve(n + 3);
    lines.emplace_back("Spparea");
    lines.push_back(title.substr(0, 240));
    lines.push_back(fmt::I(static_cast<long long>(n), 12));
    // Without distances the engine clears these vectors; n > 0 is tested too because two empty
    // vectors would also match in size.
    const bool withDistance = result.distanceMean.size() == n && n > 0;
    const DistanceForms forms(result);
    for (std::size_t k = 0; k < n; ++k) {
        std::string line = field(result.speciesMean[k]) + field(result.speciesSd[k]);
        if (withDistance)
            line += forms.mean(result.distanceMean[k]) + forms.sd(result.distanceSd[k]);
        lines.push_back(std::move(line));
    }
    return lines;
}

void runAccumCurves() {
    calc::runWithResultFile(
        std::string(33, '*') + " Species-Area Curves " + std::string(33, '*'), [](calc::TextFile& out) {
            // Any non-zero status ends here, so the closing lines appear only after a complete
            // run.
            if (accumulate(out) != 0)
                return;
            out.writeLine("");
            out.writeLine("Curves written to " + std::string(tavrel::workfiles::SpeciesAreaFile) + ".");
            out.writeLine(std::string(24, '*') + " Species-area calculations finished " +
                          std::string(24, '*'));
        });
}

} // namespace accumcurves
