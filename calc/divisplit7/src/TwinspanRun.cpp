// The run frame of the two-way indicator species analysis.
#include "divisplit7/TwinspanRun.h"

#include "divisplit7/DivisiveClassifier.h"
#include "divisplit7/PseudoSpecies.h"
#include "divisplit7/SpeciesAttributes.h"
#include "divisplit7/TwoWayTable.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace divisplit {

namespace fmt = calc::fmt;

namespace {

// Levels beyond 12 would make group codes and the terminal offset
// outgrow what the table and SAMCLASS.TXT show.
constexpr std::int32_t MaxDivisionLevel = 12;

// One analysis from the work matrix to the two-way table. The output files are held by reference;
// the caller opens them and writes the closing date line.
class Run {
  public:
    Run(calc::TextFile& out, calc::TextFile& samclass)
        : out_(out), samclass_(samclass), opt_(calc::OPTVALS()) {}
    std::int32_t execute();

  private:
    // Shows the phase text, then turns a pending cancel into a status. Callers must return at once
    // on a non-zero value.
    std::int32_t update(const char* text) {
        calc::UPDATE(text, calc::cancelFlag());
        return calc::CANCELCHECK(calc::cancelFlag());
    }
    std::int32_t readMatrix();

    calc::TextFile& out_;
    calc::TextFile& samclass_;
    calc::OptValues& opt_;
    std::int32_t n_ = 0, m_ = 0;
    // Stored by column: the value of sample i and species k is at i + k * n_. The cells are
    // released once the sample lists are built, so later phases must work from the lists.
    std::vector<float> values_;
    std::vector<std::string> rowNames_, colNames_;
    std::string types_;
};

// Loads names, types and values from the work matrix. After the file is opened each exit closes it
// first, and a new early return has to do the same.
std::int32_t Run::readMatrix() {
    if (const std::int32_t st = update("Reading main matrix..."); st != 0)
        return st;
    std::FILE* f = std::fopen(tavrel::workfiles::WorkMatrix, "rb");
    if (!f)
        return calc::ERRREPORT(1, 1, 0);
    std::int32_t status = 0, row = 0;
    std::string rowEntity, colEntity, errName = calc::errName();
    if (calc::READ1(f, n_, m_, rowEntity, colEntity, status, row, errName) != 0) {
        std::fclose(f);
        return calc::ERRREPORT(status, 1, row, errName);
    }
    // A division needs at least two samples and two species.
    if (n_ < 2 || m_ < 2) {
        std::fclose(f);
        return calc::ERRREPORT(5, 1, 0);
    }
    out_.writeLine("");
    out_.writeLine(fmt::A(opt_.text(Item::Description), 80));
    // Tested on the header's counts, before READ2 loads the cells.
    if (calc::SIZECHECK(n_, m_, 1) != 0) {
        std::fclose(f);
        return 9;
    }
    if (const std::int32_t st = update("Reading data matrix..."); st != 0) {
        std::fclose(f);
        return st;
    }
    if (calc::READ2(f, n_, m_, values_, rowNames_, colNames_, types_, 1, 0, status, row, 1, 0, errName) !=
        0) {
        std::fclose(f);
        // Status 312 is passed on without a report from here; other failures are reported with
        // their row.
        return status == 312 ? status : calc::ERRREPORT(status, 1, row, errName);
    }
    if (std::fclose(f) != 0)
        return calc::ERRREPORT(-7, 1, 0);
    std::int32_t categorical = 0;
    calc::COUNTCVARS(types_, m_, categorical);
    // Abundances are compared with cut levels, so a single categorical column refuses the matrix.
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0);
    return 0;
}

// Runs the phases in a fixed order, each using the results of the one before, and returns at the
// first non-zero status. Zero divisions or zero table species end the run early through ERRREPORT
// with code 0.
std::int32_t Run::execute() {
    const std::int32_t minGroupSize = opt_.i(Item::GroupSize);
    const std::int32_t maxLevel = opt_.i(Item::Divisions);
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    calc::MATNAMES(out_, 0);
    calc::MATNAMES(out_, 1);
    // The phases on one bar by their work, once the data items are
    // counted: the sample lists sweep the matrix, the pseudospecies their
    // items three times, and each classification, level by level, some
    // hundred reciprocal-averaging steps over every item.
    calc::GaugePart whole(0.0, 1.0);
    calc::GaugeStages share;
    // An empty stage: the bar cannot be shared out before the non-zero items are counted.
    share(0.0, 0.0);
    if (const std::int32_t st = readMatrix(); st != 0)
        return st;

    if (const std::int32_t st = update("Counting data items..."); st != 0)
        return st;
    std::int64_t nonZero = 0;
    for (std::int32_t i = 0; i < n_; ++i)
        for (std::int32_t k = 0; k < m_; ++k) {
            const float v = values_[static_cast<std::size_t>(i) +
                                    static_cast<std::size_t>(k) * static_cast<std::size_t>(n_)];
            // Negative values are refused outright, because READTWINDATA would silently drop them
            // as absences.
            if (v < 0.0f)
                return calc::ERRREPORT(74, 0, 0);
            if (v != 0.0f)
                ++nonZero;
        }
    // The sizes of the classic data array: M bounds the samples, species and
    // pseudospecies; L holds the lists with room for the species phase.
    const std::int64_t matrixSpace = std::max<std::int64_t>(10 * static_cast<std::int64_t>(m_), n_);
    // Example: 50 samples, 40 species and 600 non-zero items give a matrixSpace of 400 and a
    // length of 2 * (6100 + 400) = 13000. The species phase later gets half of it, 6500, as its
    // limit.
    const std::int64_t length = 2 * ((nonZero + 10) * 10 + matrixSpace);
    // The sum is held in 64 bits and bounded here, before the cast to 32 bits below.
    if (length >= calc::MaxCells + 1)
        return calc::ERRREPORT(9, 0, 0);
    if (calc::SIZECHECK(static_cast<std::int32_t>(length), 1, 5) != 0)
        return 9;

    // The species are classified by the final groups of samples they
    // occur in: their items are fewer than the samples' pseudospecies.
    const double items = static_cast<double>(nonZero) + n_;
    // maxLevel is checked against its range only further down, so it is clamped here to keep the
    // shift below within bounds.
    const std::int32_t levels = std::clamp(maxLevel, 1, MaxDivisionLevel);
    const double speciesItems = std::min(items, 5.0 * m_ * static_cast<double>(std::int64_t{1} << levels));
    const double steps = 200.0 * levels;
    // These estimates steer only the progress bar. For the 50 by 40 example with 600 items and six
    // levels, the total is 2000 + 1950 + 1200 * 1300 = 1563950, so the lists and pseudospecies end
    // at about 0.0025 and the samples at about 0.50.
    const double total = static_cast<double>(n_) * m_ + 3.0 * items + steps * (items + speciesItems);
    const double listsEnd = static_cast<double>(n_) * m_ / total, pseudoEnd = listsEnd + 3.0 * items / total,
                 samplesEnd = pseudoEnd + steps * items / total;
    share(0.0, listsEnd);
    if (const std::int32_t st = update("Reading data..."); st != 0)
        return st;
    RawSampleLists raw;
    if (const std::int32_t st = READTWINDATA(n_, m_, values_, raw); st != 0) {
        if (st != 77)
            return st;
        // Every sample without a species is named, not only the first.
        std::vector<std::int32_t> empty;
        // READTWINDATA stops at its first empty sample, so the matrix is gone through again;
        // values_ must therefore still be in place at this point.
        for (std::int32_t i = 0; i < n_; ++i) {
            bool any = false;
            for (std::int32_t k = 0; k < m_ && !any; ++k)
                any = values_[static_cast<std::size_t>(i) +
                              static_cast<std::size_t>(k) * static_cast<std::size_t>(n_)] > 0.0f;
            if (!any)
                empty.push_back(i + 1);
        }
        return empty.empty() ? calc::ERRREPORT(77, 0, 0) : calc::EMPTYREPORT(77, empty, &rowNames_);
    }
    // The lists hold everything the later phases use.
    std::vector<float>().swap(values_);
    out_.writeLine(fmt::I(n_, 14) + " = Number of sample units");
    out_.writeLine(fmt::I(m_, 14) + " = Number of species");
    out_.writeLine(fmt::I(raw.usedLength, 14) + " = Length of raw data array, number of non-zero items");

    // The user's cut levels are wanted and one could not be read: the run
    // names the item and what it holds rather than divide on other levels.
    if (opt_.i(Item::TwinSpanCutLevel) == 4 && !opt_.unreadableCutLevel().empty())
        return calc::ERRREPORT(15, 6, tavrel::options::itemNumber(Item::NineUserCutLevels),
                               opt_.unreadableCutLevel());
    float user[MaxCutLevels];
    // Filled whatever the option, but chooseCutLevels reads them only for option 4.
    for (int k = 0; k < MaxCutLevels; ++k)
        user[k] = opt_.cutLevel(k);
    CutLevels cuts;
    // Fails only when the user's own levels decrease. MAKEPSEUDO stops at the first level an
    // abundance misses and so depends on ascending order.
    if (chooseCutLevels(opt_.i(Item::TwinSpanCutLevel), user, cuts) != 0)
        return calc::ERRREPORT(80, 0, 0);
    writeCutLevels(out_, cuts);

    const std::int32_t maxIndicators = opt_.i(Item::Indicators);
    const std::int32_t maxSpecies = opt_.i(Item::Species);
    // The limits are tested after the cut levels are written, and the option list follows only
    // once the four values have passed.
    if (minGroupSize < 0 || minGroupSize > 100)
        return calc::ERRREPORT(81, 0, 0);
    if (maxIndicators < 0 || maxIndicators > 15)
        return calc::ERRREPORT(82, 0, 0);
    if (maxSpecies < 0 || maxSpecies > 9999)
        return calc::ERRREPORT(83, 0, 0);
    if (maxLevel < 0 || maxLevel > MaxDivisionLevel)
        return calc::ERRREPORT(84, 0, 0);
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("Options:");
    out_.writeLine(fmt::I(minGroupSize, 8) + " = Minimum group size for division");
    out_.writeLine(fmt::I(maxIndicators, 8) + " = Maximum number of indicators per division");
    out_.writeLine(fmt::I(maxSpecies, 8) + " = Maximum number of species in final table");
    out_.writeLine(fmt::I(maxLevel, 8) + " = Maximum level of divisions");

    if (const std::int32_t st = update("Generating pseudospecies..."); st != 0)
        return st;
    PseudoSpeciesTable table;
    share(listsEnd, pseudoEnd);
    // MAKEPSEUDO empties raw when it succeeds, so nothing after this call may read it.
    if (const std::int32_t st = MAKEPSEUDO(raw, m_, cuts, colNames_, table); st != 0)
        return st;
    writePseudoSpeciesCounts(out_, table);

    // Below the minimum size even the undivided set of samples could not be split.
    if (n_ < minGroupSize)
        return calc::ERRREPORT(87, 0, 0);
    // With no divisions wanted the run ends here, with the pseudospecies counts as its last
    // result.
    if (maxLevel == 0)
        return calc::ERRREPORT(0, 0, 0);

    if (const std::int32_t st = update("Classifying samples..."); st != 0)
        return st;
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(fmt::X(25) + "CLASSIFICATION OF SAMPLES");
    // Every cut level weighs 1 and may serve as an indicator.
    std::vector<double> sampleWeight(static_cast<std::size_t>(n_), 1.0);
    std::vector<double> pseudoWeight(static_cast<std::size_t>(table.pseudoCount), 1.0 + 0.00001);
    std::vector<std::int32_t> sampleGroup;
    {
        // In this pass the samples are the items and the pseudospecies their attributes.
        ClassifierInput in;
        in.mode = ClassifyMode::Samples;
        in.lists = &table.lists;
        in.itemWeight = sampleWeight;
        in.attributeWeight = pseudoWeight;
        in.speciesOf = table.speciesOf;
        in.levelOf = table.levelOf;
        in.speciesCount = table.speciesCount;
        in.itemNames = &rowNames_;
        in.speciesNames = &table.speciesName;
        in.maxIndicators = maxIndicators;
        in.minGroupSize = minGroupSize;
        in.maxLevel = maxLevel;
        share(pseudoEnd, samplesEnd);
        if (const std::int32_t st = DIVIDEGROUP(in, out_, sampleGroup); st != 0)
            return st;
    }

    SpeciesData species;
    // Turns the sample groups into attributes of the species and is the last reader of
    // table.lists, which is emptied right after. The table's names and columns stay in use.
    if (const std::int32_t st = prepareSpeciesData(table, pseudoWeight, sampleWeight, matrixSpace, length / 2,
                                                   sampleGroup, species, out_);
        st != 0)
        return st;
    table.lists = ItemLists{};
    if (const std::int32_t st = update("Classifying species..."); st != 0)
        return st;
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(fmt::X(25) + "CLASSIFICATION OF SPECIES");
    std::vector<std::int32_t> speciesGroup;
    {
        // The second pass swaps the roles: species are the items, and their fidelity to the sample
        // groups supplies the attributes. It can start only when sampleGroup is final.
        ClassifierInput in;
        in.mode = ClassifyMode::Species;
        in.lists = &species.attributes;
        in.itemWeight = species.speciesWeight;
        in.attributeWeight = species.attributeWeight;
        const std::size_t attributes = species.attributeWeight.size();
        // Fidelity attributes have no cut levels, so each one stands as its own species at level
        // 1.
        in.speciesOf.resize(attributes);
        for (std::size_t k = 0; k < attributes; ++k)
            in.speciesOf[k] = static_cast<std::int32_t>(k);
        in.levelOf.assign(attributes, 1);
        in.speciesCount = static_cast<std::int32_t>(attributes);
        in.itemNames = &table.speciesName;
        in.speciesNames = &table.speciesName;
        // The user's indicator maximum applies to the sample divisions only.
        in.maxIndicators = 0;
        in.minGroupSize = minGroupSize;
        in.maxLevel = maxLevel;
        share(samplesEnd, 1.0);
        if (const std::int32_t st = DIVIDEGROUP(in, out_, speciesGroup); st != 0)
            return st;
    }

    // Holds pointers to local objects of this method, which must stay unchanged until the two-way
    // table is written.
    TableInput tin;
    tin.pairs = &species.pairs;
    tin.pairLevel = &species.pairLevel;
    tin.sampleGroup = &sampleGroup;
    tin.speciesGroup = &speciesGroup;
    tin.sampleNames = &rowNames_;
    tin.speciesNames = &table.speciesName;
    tin.speciesColumn = &table.speciesColumn;
    tin.maxLevel = maxLevel;
    if (const std::int32_t st = update("Writing results."); st != 0)
        return st;
    const Orders orders = orderAndWrite(tin, out_);
    // The orders are already written by now; a maximum of zero skips the table. Nothing goes to
    // samclass_ either, since only writeTwoWayTable receives it.
    if (maxSpecies == 0)
        return calc::ERRREPORT(0, 0, 0);
    std::int32_t tableCount = 0;
    const std::vector<std::int32_t> tableSpecies = tableOrder(orders, maxSpecies, tableCount);
    writeTwoWayTable(tin, orders, tableSpecies, tableCount, out_, samclass_);
    out_.writeLine(fmt::X(18) + std::string(10, '*') + " TWINSPAN completed " + std::string(10, '*'));
    return 0;
}

} // namespace

// Prepares the files and options, runs the analysis and closes the run. Once BEGINRUN has been
// called, each return path goes through COMMONEXIT; only a failed BINDGAUGE leaves without it.
void runTwinspan() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    {
        // The block ends the lifetime of both files before the final COMMONEXIT.
        calc::TextFile out;
        if (!out.open(tavrel::workfiles::ResultFile, calc::TextFile::Mode::Write)) {
            calc::ERRREPORT(-8, 16, 0);
            calc::COMMONEXIT();
            return;
        }
        std::int16_t mo, dd, hh, mi, ss;
        calc::TextFile samclass;
        if (!samclass.open(tavrel::workfiles::SampleClassFile, calc::TextFile::Mode::Write)) {
            // RESULT.TXT is open: it still gets its closing date line.
            calc::ERRREPORT(-8, 15, 0);
            calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
            out.close();
            calc::COMMONEXIT();
            return;
        }
        out.writeLine("");
        out.writeLine("");
        out.writeLine("************* Two-way Indicator Species Analysis (TWINSPAN) *************");
        calc::UPDATE("Initializing Twinspan...", calc::cancelFlag());
        bool failed = calc::CANCELCHECK(calc::cancelFlag()) != 0;
        if (!failed) {
            calc::OptValues& opt = calc::OPTVALS();
            // Defaults go in before READOPTS; set afterwards, they would replace what it stored.
            // Cut level option 1 stands for the levels 0, 2, 5, 10 and 20.
            opt.setI(Item::TwinSpanCutLevel, 1);
            opt.setI(Item::GroupSize, 5);
            opt.setI(Item::Indicators, 5);
            opt.setI(Item::Species, 200);
            opt.setI(Item::Divisions, 6);
            std::int32_t st = 0, fc = 0, row = 0;
            if (calc::READOPTS(st, fc, row) != 0) {
                calc::ERRREPORT(st, fc, row);
                failed = true;
            }
        }
        if (!failed) {
            try {
                Run run(out, samclass);
                // The status is not needed here: the closing date line and COMMONEXIT follow
                // whether the analysis finished, failed or was cancelled.
                run.execute();
            } catch (const std::bad_alloc&) {
                // Running out of memory is reported under the same number as a matrix that exceeds
                // the size limits.
                calc::ERRREPORT(9, 0, 0);
            }
        }
        calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
    }
    calc::COMMONEXIT();
}

} // namespace divisplit
