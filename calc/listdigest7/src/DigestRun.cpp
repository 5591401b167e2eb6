/*
 * Turns a compact-format data file and its species file into either a matrix work file (summary
 * type 1) or a printed report (type 2). runListDigest sets default options, reads the user's,
 * opens the result file and a log, and hands both to DigestRun, whose execute() does the work in
 * one fixed order. The data are read twice: a first pass counts sample units and species, a second
 * fills column-by-column matrices of exactly that size. Everything later depends on the fields
 * these passes leave behind. The verification and list outputs instead rewind the reader and go
 * through the data once more, entry by entry. A nonzero status from a step ends the run early.
 */
#include "listdigest7/DigestRun.h"

#include "calc/DataRange.h"
#include "calc/CompactReader.h"
#include "listdigest7/SummaryTables.h"

#include "calc/EntryFrame.h"
#include "calc/GaugeShares.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/OptionsReader.h"
#include "calc/SheetWriter.h"
#include "calc/SizeCheck.h"
#include "calc/TextFile.h"

#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

using tavrel::options::Item;

namespace listdigest {

using calc::CompactReader;
using calc::SpeciesEntry;

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

// Opened in Write mode by runListDigest, relative to the working directory, once the result file
// is open.
constexpr const char* DebugLog = "DebugSummary.txt";

std::string fieldTrimmed(const std::string& s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

// All records of a text file (LF or CR LF); false when it cannot be opened.
bool readAllLines(const std::string& path, std::vector<std::string>& lines) {
    calc::TextFile f;
    if (!f.open(path, calc::TextFile::Mode::Read))
        return false;
    // Lines are appended to what the caller passes in, so the vector should arrive empty.
    std::string line;
    while (f.readLine(line))
        lines.push_back(line);
    return true;
}

// State of a single run. execute() copies the options into the fields, fills the matrices and then
// calls the other methods, which mostly read what is already there; none of them can be used
// before both passes are done. The two text files are held by reference, stay owned by the caller
// and must outlive the object.
class DigestRun {
  public:
    DigestRun(calc::TextFile& out, calc::TextFile& log) : out_(out), log_(log) {}
    std::int32_t execute();

  private:
    // Starts a phase: logs its name, shows it through calc::UPDATE, and turns the cancel flag that
    // comes back into a status. Callers return at once on a nonzero result, so each phase boundary
    // is also a point where the user can stop the run.
    std::int32_t cancelled(std::string_view phase) {
        log_.writeLine(" " + std::string(phase));
        std::int32_t cancel = 0;
        calc::UPDATE(phase, cancel);
        return calc::CANCELCHECK(cancel);
    }
    // All passes read through this one call, so they apply the same data type, units and cutoff
    // and see the same sample units. oneLine_ must be set from detectOneLine() before the first
    // use.
    void readSample(CompactReader& r) { r.READCOMPACT(dataType_, units_, exclude_, cutoff_, oneLine_); }
    void errorCountLine(const CompactReader& r) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine(fmt::I(r.nerr(), 9) + " errors occurred while reading data.");
    }
    // Data errors stop the run with the error file, so that the program
    // never takes a run whose data were not read cleanly for a success.
    std::int32_t dataErrors() { return calc::ERRREPORT(25, 5, 0); }
    std::int32_t writeImport(const std::vector<float>& matrix, std::int32_t rows,
                             const std::vector<std::string>& rowNames);
    std::vector<std::int32_t> breakGroups() const;
    std::vector<std::int32_t> groupMembers(std::int32_t g) const;
    std::vector<float> memberRows(const std::vector<float>& data,
                                  const std::vector<std::int32_t>& members) const;
    std::int32_t statistics();
    std::int32_t standTables();
    std::int32_t verification(CompactReader& r);
    std::int32_t listFormat(CompactReader& r);

    calc::TextFile& out_;
    calc::TextFile& log_;
    // dataType_ 1 means individual trees, 2 means a value for each species, and anything else is
    // listed by species code without a value. exclude_ is the option less 1, so 1 switches the
    // size cutoff on. treeMain_ 2 makes an import of tree data use tree counts instead of basal
    // areas.
    std::int32_t summaryType_ = 1, dataType_ = 2, units_ = 1, exclude_ = 0, treeMain_ = 1, matrixOption_ = 1;
    bool aggregate_ = false, split_ = false, oneLine_ = false;
    float cutoff_ = 0.0f, quadratSize_ = 0.04f;
    std::string title_, rowEntity_, colEntity_;

    // Per sample unit (file order): its name, its break group (0 before the
    // first break line) and its row of the sample matrices.
    std::int32_t samples_ = 0, columns_ = 0;
    // groupNames_ is indexed by break group number, with entry 0 for the units before the first
    // break line; sampleNames_ and sampleGroup_ are indexed by sample unit.
    std::vector<std::string> sampleNames_, groupNames_;
    std::vector<std::int32_t> sampleGroup_;
    // Sample s of column k sits at s + k * samples_. counts_ is allocated for data type 1 only and
    // stays empty otherwise.
    std::vector<float> values_, counts_; // samples x columns, column by column
    // Columns are numbered in order of first appearance in the data. colCodes_[k] is the species
    // code of column k, colSpecies_[k] its 1-based place in the species file, and order_ lists the
    // column numbers sorted by that place. With colSpecies_ = {7, 2, 5}, order_ is {1, 2, 0}.
    std::vector<std::int32_t> colCodes_, colSpecies_, order_;
    std::vector<std::string> colNames_, colLongNames_;
    // Aggregated rows: one per break group.
    std::int32_t rows_ = 0;
    std::vector<std::string> rowNames_;
    // rowOfSample_[s] is the matrix row that sample s belongs to, and rowSize_[r] the number of
    // samples in row r, which is the divisor of the group means. Without aggregation they are
    // simply s and 1.
    std::vector<std::int32_t> rowOfSample_, rowSize_;
    // The reader's break group number at the end of the first pass; 0 makes aggregation
    // impossible.
    std::int32_t groups_ = 0;
};

// Returns 0 on success, otherwise the status of the step that stopped the run. The order matters:
// options, species file, counting pass, filling pass, rows, column order, and only then output,
// since each step uses fields set by the one before.
std::int32_t DigestRun::execute() {
    calc::OptValues& o = calc::OPTVALS();
    summaryType_ = o.i(Item::SummaryType);
    if (summaryType_ != 1 && summaryType_ != 2)
        return calc::ERRREPORT(60, 0, 0);
    // An import has its own set of options. Copying them over the compact-data ones lets the rest
    // of the run read a single set, whichever kind of run it is. This changes the shared option
    // store, not just this object.
    if (summaryType_ == 1) {
        o.setI(Item::CompactDataType, o.i(Item::ImportDataType));
        o.setI(Item::CompactAggregate, o.i(Item::ImportAggregate));
        o.setI(Item::SpeciesList41, o.i(Item::SpeciesList50));
        o.setText(Item::CompactRowName, o.text(Item::ImportRowName));
        o.setText(Item::CompactColName, o.text(Item::ImportColName));
    }
    dataType_ = o.i(Item::CompactDataType);
    // These switches are stored as 1 for no and 2 for yes, hence the subtraction. A stored 0, the
    // default set in runListDigest, gives -1 and also counts as no.
    aggregate_ = o.i(Item::CompactAggregate) - 1 == 1;
    split_ = o.i(Item::Breakpoints) - 1 == 1;
    exclude_ = o.i(Item::ExcludeTrees) - 1;
    units_ = o.i(Item::TreeDataUnits);
    cutoff_ = o.r(Item::TreeCutOff);
    quadratSize_ = o.r(Item::QuadratSize);
    treeMain_ = o.i(Item::TreeDataMain);
    matrixOption_ = o.i(Item::MatrixOption);
    title_ = o.text(Item::Description);
    rowEntity_ = o.text(Item::CompactRowName);
    colEntity_ = o.text(Item::CompactColName);

    log_.writeLine(" " + std::to_string(summaryType_) + " =SUMTYPE");
    log_.writeLine(" " + std::to_string(dataType_) + " =DTYPE " + std::to_string(aggregate_) + " =IAGG " +
                   std::to_string(split_) + " =ISPLIT");
    log_.writeLine(" " + std::to_string(o.i(Item::Statistical)) + " =ISTATS " +
                   std::to_string(o.i(Item::Verification)) + " =IVERIF " +
                   std::to_string(o.i(Item::TreeList)) + " =ILIST");
    if (dataType_ == 1) {
        log_.writeLine(" " + std::to_string(exclude_) + " =ICUT " + std::to_string(cutoff_) + " =DCUT " +
                       std::to_string(quadratSize_) + " =QSIZE");
        log_.writeLine(" " + std::to_string(units_) + " =UNITS " + std::to_string(treeMain_) + " =ICOUNT");
    }

    for (int k = 0; k < 3; ++k)
        out_.writeLine("");
    out_.writeLine(std::string(25, '*') + " Output from program SUMMARY " + std::string(25, '*'));
    std::int16_t mo, dd, hh, mi, ss;
    calc::DATESTAMP(out_, 1, mo, dd, hh, mi, ss);
    out_.writeLine("");
    out_.writeLine(fmt::A(title_, 80));
    out_.writeLine("");
    out_.writeLine("Compact format data file: ");
    out_.writeLine(fieldTrimmed(o.text(Item::ImportName)));
    out_.writeLine("Species file:    ");
    out_.writeLine(fieldTrimmed(o.text(Item::SpeciesFile)));
    out_.writeLine("");

    // Both files are read whole before anything is interpreted, which is what allows the reader to
    // rewind cheaply. The second argument of ERRREPORT tells the two apart: 5 for the data file, 4
    // for the species file.
    std::vector<std::string> dataLines, speciesLines;
    if (!readAllLines(fieldTrimmed(o.text(Item::ImportName)), dataLines))
        return calc::ERRREPORT(1, 5, 0);
    if (!readAllLines(fieldTrimmed(o.text(Item::SpeciesFile)), speciesLines))
        return calc::ERRREPORT(1, 4, 0);
    // The lines are moved into the reader, so dataLines must not be used after this. The layout is
    // detected here because readSample passes it on with every read.
    CompactReader reader(out_, std::move(dataLines));
    oneLine_ = reader.detectOneLine();
    if (oneLine_) {
        out_.writeLine("");
        out_.writeLine("Detected one-line compact format.");
    }
    if (std::int32_t st = cancelled("Reading species file..."))
        return st;
    // The first pass already looks codes up with FINDSPECIES, so the species list has to be in
    // place before it starts.
    if (reader.READSPPFILE(speciesLines, o.i(Item::SpeciesList41)) != 0)
        return 25;

    // First pass: the size of the matrix and the species that occur.
    if (std::int32_t st = cancelled("Reading data, part 1..."))
        return st;
    reader.rewind();
    std::vector<std::int32_t> used;
    // openedAt is the break group number for which the latest row was opened; it is used only when
    // aggregating.
    std::int32_t rows = 0, openedAt = 0;
    bool first = true;
    for (;;) {
        // Tested before each read, so the run stops at the first sample unit that begins with 101
        // or more errors. One unit can therefore push the count well past 100 before it is
        // noticed.
        if (reader.nerr() > 100) {
            out_.writeLine("");
            out_.writeLine("");
            out_.writeLine("Over 100 errors were detected while reading data.");
            out_.writeLine("Data processing stopped.");
            return dataErrors();
        }
        readSample(reader);
        // The end of the data shows only after a read has been tried. Testing here keeps that
        // last, empty read from being counted as a sample unit.
        if (!reader.moreData())
            break;
        if (aggregate_) {
            // A row opens with the first unit and again whenever the group number rises. Units in
            // groups 0, 0, 1, 1, 3 give three rows: a group without units gets none, and units
            // before the first break line form a row of their own.
            if (first || reader.ngroup() > openedAt) {
                ++rows;
                openedAt = reader.ngroup();
            }
        } else {
            ++rows;
        }
        first = false;
        ++samples_;
        for (std::int32_t i = 0; i < reader.nv(); ++i) {
            const std::int32_t code = reader.codes()[static_cast<std::size_t>(i)];
            // Codes already known are skipped. A code that FINDSPECIES does not find is never
            // added to used, so it takes no matrix column and is looked up again at its next
            // occurrence.
            if (std::find(used.begin(), used.end(), code) != used.end())
                continue;
            if (reader.FINDSPECIES(code) != 0)
                used.push_back(code);
        }
    }
    groups_ = reader.ngroup();
    out_.writeLine("");
    if (aggregate_ && summaryType_ == 2)
        out_.writeLine("Matrix size:" + fmt::I(rows, 8) + " groups of " + rowEntity_ + " (rows)");
    else
        out_.writeLine("Matrix size:" + fmt::I(rows, 8) + " " + fieldTrimmed(rowEntity_) + " (rows)");
    out_.writeLine(fmt::X(12) + fmt::I(static_cast<long long>(used.size()), 8) + " " +
                   fieldTrimmed(colEntity_) + " (columns)");
    // Group means need at least one break group. The matrix size has been printed by now, so the
    // report still shows what was read.
    if (aggregate_ && groups_ == 0)
        return calc::ERRREPORT(90, 0, 0);
    // Errors found while counting end the run here, before any matrix is allocated or the data are
    // read again.
    if (reader.nerr() != 0) {
        errorCountLine(reader);
        return dataErrors();
    }

    // Second pass: the sample matrices, columns in order of appearance.
    if (std::int32_t st = cancelled("Reading data, part 2..."))
        return st;
    // Only the number of species is kept. The second pass rebuilds the list in colCodes_, meeting
    // the codes in the same order.
    columns_ = static_cast<std::int32_t>(used.size());
    used.clear();
    if (calc::SIZECHECK(samples_, columns_, 1) != 0)
        return 9;
    // Widened before multiplying: 100000 samples by 50000 columns is 5000000000 cells, more than a
    // 32-bit integer can hold.
    const std::size_t cells = static_cast<std::size_t>(samples_) * static_cast<std::size_t>(columns_);
    try {
        // The zero fill is part of the result, not just tidiness: a species that a unit does not
        // mention must read as 0, and the entries below are added to what the cell holds.
        values_.assign(cells, 0.0f);
        if (dataType_ == 1)
            counts_.assign(cells, 0.0f);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }
    // The reading and what follows it on one bar, by their work for each
    // value: reading it, writing it to the matrix file, or taking it into
    // the summaries of rows and of columns.
    const double after = summaryType_ == 1 ? 4.0 : o.i(Item::Statistical) == 2 ? 2.0 : 0.0;
    // An import weighs reading against writing as 3 to 4, and a statistics run weighs reading
    // against summarizing as 3 to 2. With neither, the second share is 0 and reading has the bar
    // to itself.
    calc::GaugeShares bar({3.0, after});
    bar.enter(0);
    // Back to the start of the data for the second pass; without this the first read would already
    // be past the end.
    reader.rewind();
    std::int32_t sample = 0, lastShown = -1, lastGroup = 0;
    for (;;) {
        readSample(reader);
        if (!reader.moreData())
            break;
        if (sample >= samples_)
            break; // the file changed under us; the first pass set the size
        // Log entry for each rise of the group number. lastGroup starts at 0, so units before the
        // first break line log nothing.
        if (reader.ngroup() > lastGroup) {
            log_.writeLine(" hit new break group " + reader.groupName() + " " +
                           std::to_string(reader.ngroup()) + " =A");
            lastGroup = reader.ngroup();
        }
        sampleNames_.push_back(reader.sampleName());
        sampleGroup_.push_back(reader.ngroup());
        // Grows the name list just far enough for this group number. Numbers that were passed
        // over, having no sample unit, keep a name of 12 blanks, so indexing by group number stays
        // valid.
        if (static_cast<std::int32_t>(groupNames_.size()) <= reader.ngroup())
            groupNames_.resize(static_cast<std::size_t>(reader.ngroup()) + 1, std::string(12, ' '));
        groupNames_[static_cast<std::size_t>(reader.ngroup())] = reader.groupName();
        for (std::int32_t i = 0; i < reader.nv(); ++i) {
            const std::int32_t code = reader.codes()[static_cast<std::size_t>(i)];
            const auto it = std::find(colCodes_.begin(), colCodes_.end(), code);
            // For a code not seen before, the distance equals the number of columns assigned so
            // far, which makes col the next free column. The check against columns_ then keeps
            // colCodes_ from outgrowing the matrix.
            std::int32_t col = static_cast<std::int32_t>(it - colCodes_.begin());
            if (it == colCodes_.end()) {
                if (col >= columns_)
                    continue; // not in the species file: counted in the first pass
                colCodes_.push_back(code);
                colSpecies_.push_back(reader.FINDSPECIES(code));
            }
            // Column-by-column position: with 4 samples, sample 1 of column 2 is cell 1 + 2 * 4 =
            // 9.
            const std::size_t at = static_cast<std::size_t>(sample) +
                                   static_cast<std::size_t>(col) * static_cast<std::size_t>(samples_);
            // A nonzero cell means this unit has already given the species, so the test must come
            // before the addition. Tree data are exempt because each tree is an entry of its own,
            // and so are aggregated data, where repeats are summed.
            if (dataType_ != 1 && !aggregate_ && values_[at] != 0.0f) {
                out_.writeLine("");
                out_.writeLine("Error: more than one occurrence of a species in a sample unit not allowed "
                               "for this datatype.");
                out_.writeLine("");
                reader.ERRCONTEXT();
                out_.writeLine("    Species code:" + fmt::I(code, 9));
            }
            // For tree data this sums basal area while counts_ tallies the trees: two trees of one
            // species with 3.0 and 4.5 leave 7.5 in values_ and 2 in counts_.
            values_[at] += reader.values()[static_cast<std::size_t>(i)];
            if (dataType_ == 1)
                counts_[at] += 1.0f;
        }
        ++sample;
        // lastShown carries the gauge's state from one step to the next. On a cancel,
        // CANCELCHECK(1) supplies the status to return.
        if (calc::gaugeStepCancelled(0, samples_, sample, lastShown))
            return calc::CANCELCHECK(1);
    }
    samples_ = sample;
    bar.enter(1);
    log_.writeLine(" " + std::to_string(reader.moreData()) + " =FLAG (zero at end of file)");
    log_.writeLine(" " + std::to_string(aggregate_) + " =IAGG");
    log_.writeLine(" Real read completed.");

    // Rows: sample units, or break groups when aggregating (a group row
    // holds the mean per sample unit of its group).
    if (aggregate_) {
        // Rows follow the same rule as in the first pass, so their number agrees with the matrix
        // size already printed. Groups 0, 0, 1 give rowOfSample_ {0, 0, 1} and rowSize_ {2, 1}.
        // The test for s == 0 guarantees that rowSize_ has an entry before back() is used.
        std::int32_t opened = -1;
        for (std::int32_t s = 0; s < samples_; ++s) {
            if (s == 0 || sampleGroup_[static_cast<std::size_t>(s)] > opened) {
                opened = sampleGroup_[static_cast<std::size_t>(s)];
                rowNames_.push_back(groupNames_[static_cast<std::size_t>(opened)]);
                rowSize_.push_back(0);
            }
            rowOfSample_.push_back(static_cast<std::int32_t>(rowNames_.size()) - 1);
            ++rowSize_.back();
        }
        log_.writeLine(" Averaging within break groups");
    } else {
        for (std::int32_t s = 0; s < samples_; ++s) {
            rowNames_.push_back(sampleNames_[static_cast<std::size_t>(s)]);
            rowOfSample_.push_back(s);
            rowSize_.push_back(1);
        }
    }
    rows_ = static_cast<std::int32_t>(rowNames_.size());
    log_.writeLine(" " + std::to_string(rows_) + " =NENT " + std::to_string(columns_) + " =NSP");
    // Errors raised in the second pass stop the run here, before any result is computed from the
    // matrices.
    if (reader.nerr() != 0) {
        errorCountLine(reader);
        return dataErrors();
    }

    // Columns in the order of the species file.
    for (std::size_t sp = 1; sp <= reader.species().size(); ++sp)
        for (std::int32_t k = 0; k < columns_; ++k)
            if (colSpecies_[static_cast<std::size_t>(k)] == static_cast<std::int32_t>(sp))
                order_.push_back(k);
    // Names are stored by column number, in order of appearance, so anything printed in
    // species-file order has to go through order_. Places in the species file start at 1, hence
    // the -1; a place of 0 would have no entry here.
    for (std::int32_t k = 0; k < columns_; ++k) {
        const SpeciesEntry& e =
            reader.species()[static_cast<std::size_t>(colSpecies_[static_cast<std::size_t>(k)] - 1)];
        colNames_.push_back(e.shortName);
        colLongNames_.push_back(e.longName);
    }
    // The stand tables sum the trees' basal areas (squares of the sizes
    // given) in single precision, per hectare of the quadrat size when one
    // is given: every such sum must stay within the single range.
    std::string refusal;
    // The limit allows for a sum over all cells. A quadrat size below 1 lowers it further, because
    // dividing by the size enlarges the result: at 0.04 hectares, sums grow 25 times, so only 0.04
    // of the limit is allowed. Sizes of 1 or more do not enlarge the sums and leave it unchanged.
    if (dataType_ == 1 &&
        calc::firstLargeValue(
            values_.data(), samples_, columns_, sampleNames_, colNames_, std::string(), 1,
            calc::largestSummedValue(static_cast<std::int64_t>(samples_) * columns_) *
                (quadratSize_ > 0.0f ? std::min(1.0, static_cast<double>(quadratSize_)) : 1.0),
            refusal))
        return calc::ERRREPORT(calc::ReadRefusal, 0, 0, refusal);

    // The matrix of rows (aggregated when asked).
    const std::vector<float>& source =
        dataType_ == 1 && treeMain_ == 2 && summaryType_ == 1 ? counts_ : values_;
    // Filled only when aggregating. Otherwise the sample matrices are used directly, which saves a
    // copy of the whole data.
    std::vector<float> matrix;
    if (aggregate_) {
        // Sums each group's units into its row, then divides by the number of units. Units without
        // the species count as zeros: 2, 0 and 4 in one group give 6 / 3 = 2. The divisor is at
        // least 1, since a row exists only because a unit opened it.
        matrix.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), 0.0f);
        for (std::int32_t k = 0; k < columns_; ++k)
            for (std::int32_t s = 0; s < samples_; ++s)
                matrix[static_cast<std::size_t>(rowOfSample_[static_cast<std::size_t>(s)]) +
                       static_cast<std::size_t>(k) * rows_] +=
                    source[static_cast<std::size_t>(s) + static_cast<std::size_t>(k) * samples_];
        for (std::int32_t k = 0; k < columns_; ++k)
            for (std::int32_t r = 0; r < rows_; ++r)
                matrix[static_cast<std::size_t>(r) + static_cast<std::size_t>(k) * rows_] /=
                    static_cast<float>(rowSize_[static_cast<std::size_t>(r)]);
    }

    // An import ends here with its matrix file; the report sections below belong to type 2 alone.
    if (summaryType_ == 1) {
        if (std::int32_t st = cancelled("Writing new temporary work file."))
            return st;
        return writeImport(aggregate_ ? matrix : source, rows_, rowNames_);
    }

    if (o.i(Item::Statistical) == 2) {
        if (std::int32_t st = cancelled("Summarizing rows and columns..."))
            return st;
        // The group rows are already built, so the tables are made from them in a single block,
        // and a request to split is answered with a notice.
        if (aggregate_) {
            if (split_) {
                out_.writeLine("");
                out_.writeLine("");
                out_.writeLine("   Your request to split output by breakpoints contradicts");
                out_.writeLine("your request to aggregate data on entry.  Request to split");
                out_.writeLine("output is therefore ignored.  To obtain a separate summary");
                out_.writeLine("for each break group, turn off the aggregation option then");
                out_.writeLine("rerun SUMMARY.");
            }
            if (std::int32_t st = ROWCOLSTATS(out_, matrix, rows_, columns_, rowEntity_, colEntity_,
                                              rowNames_, true, order_, colNames_, false))
                return st;
        } else if (std::int32_t st = statistics()) {
            return st;
        }
    }
    // Tree data get their stand tables regardless of the statistics option.
    if (dataType_ == 1) {
        if (std::int32_t st = cancelled("Summarizing individual-tree data..."))
            return st;
        if (std::int32_t st = standTables())
            return st;
    }
    // This output and the next one reread the file because the matrices no longer hold single
    // entries: trees of one species in a unit have been summed there.
    if (o.i(Item::Verification) == 2) {
        if (std::int32_t st = cancelled("Writing list for office or field verification..."))
            return st;
        if (std::int32_t st = verification(reader))
            return st;
    }
    if (o.i(Item::TreeList) == 2) {
        if (std::int32_t st = cancelled("Writing data in machine-readable list..."))
            return st;
        if (std::int32_t st = listFormat(reader))
            return st;
    }
    out_.writeLine("");
    out_.writeLine(std::string(25, '*') + " End of Data Summarization " + std::string(25, '*'));
    return 0;
}

// Puts the columns into species-file order and writes them to the temporary matrix file of the
// chosen slot. The matrix must be column by column with `rows` values in each column, and order_
// must already be filled.
std::int32_t DigestRun::writeImport(const std::vector<float>& matrix, std::int32_t rows,
                                    const std::vector<std::string>& rowNames) {
    // Columns in species-file order.
    std::vector<float> ordered(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::int32_t k = order_[i];
        // Copies one whole column at a time. With 10 rows, moving column 3 to the front copies
        // elements 30 to 39 into 0 to 9.
        std::copy_n(matrix.begin() + static_cast<std::ptrdiff_t>(k) * rows, rows,
                    ordered.begin() + static_cast<std::ptrdiff_t>(i) * rows);
        names.push_back(colNames_[static_cast<std::size_t>(k)]);
    }
    // The slot's own temporary matrix: a traits import must not land in the
    // second matrix's file.
    const std::string file = matrixOption_ == 3   ? wf::TempMatrix3
                             : matrixOption_ == 2 ? wf::TempMatrix2
                                                  : wf::TempMatrix;
    // Mode "wb" discards the previous contents of the slot's file.
    std::FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return calc::ERRREPORT(10, 11, 0);
    out_.writeLine("");
    out_.write("Importing to spreadsheet... ");
    // WRITESHEET is given copies, so the run's own names stay as they are whatever it does with
    // its arguments.
    std::vector<std::string> rn = rowNames;
    std::string re = rowEntity_, ce = colEntity_;
    // The string of 'Q' holds one letter for each column, so its length has to follow columns_. On
    // failure the line begun by "Importing to spreadsheet... " is ended before returning.
    if (std::int32_t st =
            calc::WRITESHEET(f, rows, columns_, ordered.data(), rn, names,
                             std::string(static_cast<std::size_t>(columns_), 'Q'), re, ce, 0, 1, 1)) {
        out_.writeLine("");
        return st;
    }
    out_.writeLine(" Done.");
    return 0;
}

// One entry per run of consecutive sample units in the same break group,
// or the single entry -1 (all units) when the list is not split.
std::vector<std::int32_t> DigestRun::breakGroups() const {
    // Groups 0, 0, 1, 1, 3 yield {0, 1, 3}, so numbers without units never produce an empty block.
    // The -1 used when not splitting is what groupMembers takes as "every unit"; it must not be
    // used as an index into groupNames_.
    std::vector<std::int32_t> blockGroups;
    if (split_) {
        for (std::int32_t s = 0; s < samples_; ++s)
            if (blockGroups.empty() || blockGroups.back() != sampleGroup_[static_cast<std::size_t>(s)])
                blockGroups.push_back(sampleGroup_[static_cast<std::size_t>(s)]);
    } else {
        blockGroups.push_back(-1);
    }
    return blockGroups;
}

// The sample units of break group g (every one for g < 0), in file order.
std::vector<std::int32_t> DigestRun::groupMembers(std::int32_t g) const {
    std::vector<std::int32_t> members;
    for (std::int32_t s = 0; s < samples_; ++s)
        if (g < 0 || sampleGroup_[static_cast<std::size_t>(s)] == g)
            members.push_back(s);
    return members;
}

// A matrix of all sample units (column by column) cut down to the rows of
// `members`, still column by column.
std::vector<float> DigestRun::memberRows(const std::vector<float>& data,
                                         const std::vector<std::int32_t>& members) const {
    // The stride changes from samples_ in the source to n in the result. For members {2, 5}, rows
    // 0 and 1 of the block come from source rows 2 and 5, and column 1 starts at element 2.
    const std::size_t n = members.size();
    std::vector<float> block(n * static_cast<std::size_t>(columns_));
    for (std::size_t i = 0; i < n; ++i)
        for (std::int32_t k = 0; k < columns_; ++k)
            block[i + static_cast<std::size_t>(k) * n] =
                data[static_cast<std::size_t>(members[i]) + static_cast<std::size_t>(k) * samples_];
    return block;
}

// Runs ROWCOLSTATS on values_ once per block, which for tree data means on basal areas. Every
// block keeps all columns; split_ is passed on so that the species count can leave out those
// absent from the block.
std::int32_t DigestRun::statistics() {
    // One block for all sample units, or one per break group.
    const std::vector<std::int32_t> blockGroups = breakGroups();
    // The blocks on one bar, each by its number of sample units.
    std::vector<double> work;
    for (std::int32_t g : blockGroups)
        work.push_back(static_cast<double>(groupMembers(g).size()));
    calc::GaugeShares bar(std::move(work));
    std::size_t block = 0;
    for (std::int32_t g : blockGroups) {
        // Here block is still the counter. The matrix declared further down hides that name for
        // the rest of the body, so the counter has to be advanced now.
        bar.enter(block++);
        const std::vector<std::int32_t> members = groupMembers(g);
        const std::int32_t n = static_cast<std::int32_t>(members.size());
        const std::vector<float> block = memberRows(values_, members);
        std::vector<std::string> names;
        for (std::int32_t s : members)
            names.push_back(sampleNames_[static_cast<std::size_t>(s)]);
        // A heading is needed only to tell several groups apart. Testing split_ also keeps g from
        // being -1 when it is used as an index.
        if (split_ && groups_ > 1) {
            out_.writeLine("");
            out_.writeLine("");
            out_.writeLine("Subgroup: " + groupNames_[static_cast<std::size_t>(g)]);
        }
        if (std::int32_t st = ROWCOLSTATS(out_, block, n, columns_, rowEntity_, colEntity_, names, false,
                                          order_, colNames_, split_))
            return st;
    }
    return 0;
}

// Builds the stand tables from single quadrats even when aggregation was asked for, since
// frequencies and variances need the individual quadrats; the note tells the user so.
std::int32_t DigestRun::standTables() {
    if (aggregate_ && groups_ > 1) {
        out_.writeLine("");
        out_.writeLine("");
        out_.writeLine("Note: Request for aggregated summary tables cannot");
        out_.writeLine("be applied to stand summary tables for individual tree data.");
    }
    log_.writeLine(" " + std::to_string(groups_) + " =NBREAK " + std::to_string(split_) + " =ISPLIT");
    const std::vector<std::int32_t> blockGroups = breakGroups();
    // Diagnostic log: where each break group starts, then every quadrat's
    // tree counts and basal areas as the summaries will use them.
    std::string starts = " LOCBREAK:";
    // Positions are written counting from 1, so groups 0, 0, 1, 1 log as 1 and 3. The test for s
    // == 0 comes first and keeps s - 1 from going below zero.
    for (std::int32_t s = 0; s < samples_; ++s)
        if (s == 0 ||
            sampleGroup_[static_cast<std::size_t>(s)] != sampleGroup_[static_cast<std::size_t>(s - 1)])
            starts += " " + std::to_string(s + 1);
    log_.writeLine(starts);
    log_.writeLine(" Tree summaries continue.");
    // Writes one quadrat's row, breaking after perLine values and after the last column. With 60
    // columns and 25 to a line that makes lines of 25, 25 and 10, and an exact multiple leaves no
    // blank line behind.
    auto logRows = [this](std::int32_t s, const std::vector<float>& data, int perLine, bool counts) {
        log_.writeLine(" Entity " + std::to_string(s + 1));
        std::string line;
        for (std::int32_t k = 0; k < columns_; ++k) {
            const float v = data[static_cast<std::size_t>(s) + static_cast<std::size_t>(k) * samples_];
            line += counts ? fmt::I(static_cast<long long>(v), 3) : fmt::FS(v, 5, 1);
            if ((k + 1) % perLine == 0 || k + 1 == columns_) {
                log_.writeLine(line);
                line.clear();
            }
        }
    };
    for (std::int32_t s = 0; s < samples_; ++s) {
        logRows(s, counts_, 25, true);
        logRows(s, values_, 20, false);
    }
    // One set of tables per block, with basal areas and tree counts cut to the same members so
    // that their rows match. An unsplit run has g = -1 and passes a blank group name instead of
    // indexing with it.
    for (std::int32_t g : blockGroups) {
        const std::vector<std::int32_t> members = groupMembers(g);
        const std::int32_t n = static_cast<std::int32_t>(members.size());
        const std::vector<float> ba = memberRows(values_, members);
        const std::vector<float> trees = memberRows(counts_, members);
        STANDTABLES(out_, ba, trees, n, columns_, order_, colLongNames_, quadratSize_, exclude_ == 1, cutoff_,
                    split_, g < 0 ? std::string(12, ' ') : groupNames_[static_cast<std::size_t>(g)], title_);
    }
    return 0;
}

// Writes a checklist with one section per sample unit, straight from the reader so that every
// entry gets its own line and can be compared with the field sheets. It needs the species list for
// the names.
std::int32_t DigestRun::verification(CompactReader& r) {
    for (int k = 0; k < 3; ++k)
        out_.writeLine("");
    out_.writeLine(fmt::A(title_, 80));
    static const char* const kHeading[3] = {
        "      BA(sq.dm)   DBH(cm)   Code     Species                      Code Name",
        "       Value     Code    Species                      Code Name",
        "                 Code    Species                      Code Name"};
    long long pairs = 0;
    r.rewind();
    for (;;) {
        readSample(r);
        if (!r.moreData())
            break;
        bool any = false;
        // A unit whose listed values are all zero is reported just like one that lists nothing,
        // because zero entries are not printed.
        for (std::int32_t i = 0; i < r.nv(); ++i)
            any = any || r.values()[static_cast<std::size_t>(i)] != 0.0f;
        pairs += r.nv();
        out_.writeLine("");
        if (!any) {
            out_.writeLine(std::string(80, '_'));
            out_.writeLine(fmt::X(48) + " Sample unit: " + r.sampleName());
            out_.writeLine("");
            out_.writeLine("");
            out_.writeLine(fmt::X(20) + "No " + fieldTrimmed(colEntity_) +
                           " encountered in this sample unit.");
            continue;
        }
        out_.writeLine(std::string(80, '_'));
        // Group number 0 means that no break line has come yet, so there is no group to name.
        if (r.ngroup() > 0)
            out_.writeLine(fmt::X(48) + "Group: " + r.groupName());
        out_.writeLine(fmt::X(48) + "Sample unit: " + r.sampleName());
        out_.writeLine("");
        // The clamp keeps the heading index within 0 to 2 for any data type value.
        out_.writeLine(kHeading[std::clamp(dataType_, 1, 3) - 1]);
        out_.writeLine("");
        for (std::int32_t i = 0; i < r.nv(); ++i) {
            const float v = r.values()[static_cast<std::size_t>(i)];
            if (v == 0.0f)
                continue;
            const std::int32_t code = r.codes()[static_cast<std::size_t>(i)];
            const std::int32_t sp = r.FINDSPECIES(code);
            // FINDSPECIES gives a 1-based place, and 0 when the code is unknown; the default entry
            // then stands in, so the list is not read in front of its first element.
            const SpeciesEntry e = sp > 0 ? r.species()[static_cast<std::size_t>(sp - 1)] : SpeciesEntry{};
            if (dataType_ == 1) {
                // Recovers the diameter from the basal area of a circle: sqrt(v / pi) is the
                // radius in decimetres, doubled for the diameter and times 10 for centimetres. A
                // basal area of 3.1415927 sq. dm gives a radius of 1 dm and a diameter of 20.0 cm.
                const double dbh = std::sqrt(v / 3.1415927) * 2.0 * 10.0;
                out_.writeLine(" " + fmt::F(v, 11, 1) + fmt::F(dbh, 11, 1) + fmt::I(code, 8) + fmt::X(5) +
                               e.longName + " " + e.shortName);
            } else if (dataType_ == 2) {
                out_.writeLine(" " + fmt::F(v, 11, 2) + fmt::I(code, 8) + fmt::X(4) + e.longName + " " +
                               e.shortName);
            } else {
                out_.writeLine(fmt::X(12) + fmt::I(code, 8) + fmt::X(4) + e.longName + " " + e.shortName);
            }
        }
    }
    out_.writeLine("");
    out_.writeLine(std::string(76, '_'));
    out_.writeLine("");
    out_.writeLine("");
    out_.writeLine(" Total number of species occurrences in data =" + fmt::I(pairs, 8));
    return 0;
}

// Writes one line per nonzero entry for other programs to read. Like verification(), it rewinds
// the reader and works from the entries rather than from the summed matrices.
std::int32_t DigestRun::listFormat(CompactReader& r) {
    for (int k = 0; k < 3; ++k)
        out_.writeLine("");
    out_.writeLine("------------------- Data in list format -------------------");
    out_.writeLine(fmt::A(title_, 80));
    // With fewer than two groups a group column would tell nothing apart, so both the column and
    // its heading are dropped.
    const bool withGroups = groups_ >= 2;
    static const char* const kWith[3] = {" Group      Sample           Seq      Sp      DBH",
                                         " Group      Sample           Seq      Sp   Abundance",
                                         " Group      Sample           Seq      Sp"};
    static const char* const kWithout[3] = {" Sample         Seq      Sp      DBH",
                                            " Sample         Seq      Sp   Abundance",
                                            " Sample         Seq      Sp"};
    const int t = std::clamp(dataType_, 1, 3) - 1;
    out_.writeLine(withGroups ? kWith[t] : kWithout[t]);
    r.rewind();
    for (;;) {
        readSample(r);
        if (!r.moreData())
            break;
        for (std::int32_t i = 0; i < r.nv(); ++i) {
            const float v = r.values()[static_cast<std::size_t>(i)];
            if (v == 0.0f)
                continue;
            std::string l = withGroups ? r.groupName() + " " : std::string();
            // The sequence number is the entry's place within its sample unit and also counts the
            // zeros that are skipped: values 5, 0, 2 are listed with numbers 1 and 3.
            l += r.sampleName() + fmt::I(i + 1, 8) + fmt::I(r.codes()[static_cast<std::size_t>(i)], 8);
            // Tree entries are converted to a diameter in centimetres, as in verification(); types
            // other than 1 and 2 end the line after the species code.
            if (dataType_ == 1)
                l += fmt::F(std::sqrt(v / 3.1415927) * 2.0 * 10.0, 12, 2);
            else if (dataType_ == 2)
                l += fmt::F(v, 12, 3);
            out_.writeLine(l);
        }
    }
    out_.writeLine("--------------- End of Data in List Format ---------------");
    return 0;
}

} // namespace

// Entry point of the program's work. Once BINDGAUGE has succeeded and BEGINRUN has been called,
// every path ends in COMMONEXIT, including those where the options or the result file fail.
void runListDigest() {
    if (calc::BINDGAUGE() != 0)
        return;
    calc::BEGINRUN(calc::ErrTableVersion::Full);
    calc::OptValues& o = calc::OPTVALS();
    // Set before READOPTS, so an option it does not touch keeps the value given here. By default
    // the run is an import; in a report, statistics are on and the verification and tree lists
    // off.
    o.setI(Item::SummaryType, 1);
    o.setI(Item::CompactDataType, 2);
    o.setI(Item::CompactAggregate, 0);
    o.setI(Item::Statistical, 2);
    o.setI(Item::Verification, 1);
    o.setI(Item::TreeList, 1);
    o.setI(Item::Breakpoints, 0);
    o.setI(Item::TreeDataUnits, 1);
    o.setR(Item::QuadratSize, 0.04f);
    o.setI(Item::ExcludeTrees, 0);
    o.setI(Item::TreeDataMain, 1);
    std::int32_t st = 0, fc = 0, row = 0;
    if (calc::READOPTS(st, fc, row) != 0) {
        calc::ERRREPORT(st, fc, row);
        calc::COMMONEXIT();
        return;
    }
    {
        // The inner block destroys both text files before COMMONEXIT is called.
        calc::TextFile out, log;
        if (calc::OPENRESULT(out) == 0) {
            log.open(DebugLog, calc::TextFile::Mode::Write);
            DigestRun run(out, log);
            // The closing date stamp is written whether the run finished or stopped early.
            run.execute();
            std::int16_t mo, dd, hh, mi, ss;
            calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
        }
    }
    calc::COMMONEXIT();
}

} // namespace listdigest
