/*
 * Writes to the result file either the species found in each sample unit or a table of species
 * statistics for each group of units. The run reads the options, the main matrix, the species file
 * and, when asked, the grouping variable, and checks them before it writes a list or table. Column
 * numbers tie the parts together: the same 0-based index picks a species' values, its column name
 * and its species-file entry. Groups are passed on as lists of row numbers, so the whole matrix is
 * handled as one list holding every row. A nonzero code from any step ends the run before the
 * closing line is written.
 */
#include "taxalists7/TaxaListsRun.h"

#include "calc/CompactReader.h"
#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/GaugeShares.h"
#include "calc/FieldFormat.h"
#include "calc/ReportFields.h"
#include "calc/MatrixReader.h"
#include "calc/OptValues.h"
#include "calc/ResultFileRun.h"
#include "calc/RowGroups.h"
#include "calc/SizeCheck.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

using tavrel::options::Item;

namespace taxalists {

namespace {

namespace fmt = calc::fmt;
namespace wf = tavrel::workfiles;

// Returns a string of its own, so the result stays valid after the text it was cut from is gone.
std::string trimmed(std::string_view s) {
    return std::string(fmt::trimLeft(fmt::trimRight(s)));
}

std::string upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // accented letters can give where char is signed.
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A column heading over a general-format number field of 14: its last 4
// columns are blank, so the heading ends where the digits end.
std::string heading(const char* text) {
    return fmt::Right(text, 10) + fmt::X(4);
}

// What a line names a species by, as the options ask.
struct Naming {
    bool numbers = false, codes = false, fullNames = false;
    // Must hold one element per matrix column before of() is called, even when only code names are
    // printed, because of() looks up the entry first. An empty element marks a column without a
    // match.
    std::vector<std::optional<calc::SpeciesEntry>> entries; // per column: its species-file entry

    // The widths and their order must stay the same as in of(), or headings drift from their
    // columns. With numbers and codes chosen, both give 9 + 1 + 12 + 1 = 23 characters.
    std::string head() const {
        std::string h;
        if (numbers)
            h += fmt::Right("Number", 9) + " ";
        if (codes)
            h += fmt::A("Code", 12) + " ";
        if (fullNames)
            h += fmt::A("Full name", 30) + " ";
        return h;
    }
    // The code name is the matrix's own column name, so it prints even for a species missing from
    // the file. Only the number and the full name depend on the entry, and they fall back to a
    // dash and a note.
    std::string of(std::int32_t column, const std::string& columnName) const {
        const auto& e = entries[static_cast<std::size_t>(column)];
        std::string h;
        if (numbers)
            h += (e ? fmt::I(e->code, 9) : fmt::Right("-", 9)) + " ";
        if (codes)
            h += fmt::A(columnName, 12) + " ";
        if (fullNames)
            h += fmt::A(e ? trimmed(e->longName) : std::string("(not in species file)"), 30) + " ";
        return h;
    }
};

// Fills naming.entries and returns 0, or returns a nonzero code that the caller passes on. Columns
// without a match are counted and reported but do not stop the run.
std::int32_t readSpeciesFile(calc::TextFile& out, const std::vector<std::string>& columnNames,
                             Naming& naming) {
    const std::string path = trimmed(calc::OPTVALS().text(Item::SpeciesFile));
    out.writeLine("Species file: " + path);
    calc::TextFile file;
    // An empty path is tested first, so no open is tried with it; it gives the same error as a
    // file that cannot be opened.
    if (path.empty() || !file.open(path, calc::TextFile::Mode::Read))
        return calc::ERRREPORT(1, 4, 0);
    std::vector<std::string> records;
    std::string line;
    while (file.readLine(line))
        records.push_back(line);
    calc::CompactReader reader(out, {});
    if (reader.READSPPFILE(records, 1) != 0)
        return 25;
    // A column is matched to the species whose code name it carries, in
    // either case.
    naming.entries.assign(columnNames.size(), std::nullopt);
    std::int32_t missing = 0;
    for (std::size_t c = 0; c < columnNames.size(); ++c) {
        // Both sides are trimmed and put in upper case, so a column "abgr" finds the entry "ABGR".
        // The key is made once per column, outside the search through the entries.
        const std::string key = upper(trimmed(columnNames[c]));
        for (const calc::SpeciesEntry& e : reader.species())
            if (upper(trimmed(e.shortName)) == key) {
                // The entry is copied because the reader that holds it is local to this function.
                // The break makes the first of several entries with the same code name win.
                naming.entries[c] = e;
                break;
            }
        if (!naming.entries[c])
            ++missing;
    }
    if (missing > 0)
        out.writeLine("Columns whose code name is not in the species file:" + fmt::I(missing, 8));
    return 0;
}

// The list of each of `units` (rows, in file order): its species present.
void writeUnitLists(calc::TextFile& out, const calc::CalcMatrix& m, const std::vector<std::int32_t>& species,
                    const Naming& naming, bool abundances, const std::vector<std::int32_t>& units) {
    for (std::int32_t i : units) {
        // The species are counted in a pass of their own because the count stands on the unit's
        // heading line, above the list.
        std::int32_t present = 0;
        for (std::int32_t c : species)
            present += m.at(i, c) > 0.0f ? 1 : 0;
        out.writeLine("");
        out.writeLine(fmt::A(m.rowNames[static_cast<std::size_t>(i)], 12) + fmt::I(present, 8) + " " +
                      trimmed(m.colEntity));
        // A unit without species still gets its heading line with a count of 0, but no column
        // headings.
        if (present == 0)
            continue;
        out.writeLine("    " + naming.head() + (abundances ? heading("Abundance") : std::string()));
        for (std::int32_t c : species) {
            const float v = m.at(i, c);
            if (v > 0.0f)
                out.writeLine("    " + naming.of(c, m.colNames[static_cast<std::size_t>(c)]) +
                              (abundances ? fmt::G(v, 14, 6) : std::string()));
        }
    }
}

// The statistics of the aggregate table the options chose.
struct AggregateChoice {
    // The order of these four fields matters: the structured bindings elsewhere take them by
    // position, and as all are bool, a swap would compile and mix up the statistics.
    bool averages = false, sd = false, counts = false, percentages = false;
    static AggregateChoice chosen() {
        const calc::OptValues& o = calc::OPTVALS();
        AggregateChoice c;
        c.averages = o.i(Item::SpeciesAggregateAverages) == 2;
        // Tying the deviation to the averages here lets the table and its heading lines test one
        // flag and still agree.
        c.sd = c.averages && o.i(Item::SpeciesAggregateSD) == 2;
        c.counts = o.i(Item::SpeciesAggregateCounts) == 2;
        c.percentages = o.i(Item::SpeciesAggregatePercentages) == 2;
        return c;
    }
};

// The column headings and the cells are built under the same tests in the same order, so a new
// statistic needs both, with equal widths.
void writeAggregate(calc::TextFile& out, const calc::CalcMatrix& m, const std::vector<std::int32_t>& species,
                    const Naming& naming, const std::string& title, const std::vector<std::int32_t>& units) {
    const auto [averages, sd, counts, percentages] = AggregateChoice::chosen();
    out.writeLine("");
    out.writeLine(title + ":" + fmt::I(static_cast<long long>(units.size()), 8) + " units");
    std::string head = "    " + naming.head();
    if (averages)
        head += heading("Average");
    if (sd)
        head += heading("S.D.");
    if (counts)
        head += fmt::Right("Count", 8);
    if (percentages)
        head += fmt::Right("Percent", 10);
    out.writeLine(head);
    std::int32_t present = 0;
    for (std::int32_t c : species) {
        // Values are stored column after column, so species c starts at c * nent. With 10 rows,
        // species 2 starts at element 20.
        const Aggregate a = aggregate(
            m.values.data() + static_cast<std::size_t>(c) * static_cast<std::size_t>(m.nent), units);
        // A species absent from this group is left out of its table and its total, though it may
        // appear in another group's table.
        if (a.count == 0)
            continue;
        ++present;
        std::string line = "    " + naming.of(c, m.colNames[static_cast<std::size_t>(c)]);
        if (averages)
            line += fmt::G(a.mean, 14, 6);
        if (sd)
            line += fmt::G(a.sd, 14, 6);
        if (counts)
            line += fmt::I(a.count, 8);
        if (percentages)
            line += fmt::F(a.percent, 10, 2);
        out.writeLine(line);
    }
    out.writeLine("    Species present:" + fmt::I(present, 8));
}

// The lines that say what the aggregate table holds: only the statistics
// the options chose are named.
std::vector<std::string> aggregateHeading() {
    const auto [averages, sd, counts, percentages] = AggregateChoice::chosen();
    std::string means;
    if (averages)
        means = sd ? "average (divisor units), standard deviation (divisor units - 1)"
                   : "average (divisor units)";
    std::string shares;
    if (counts || percentages)
        shares = std::string(counts && percentages ? "count and percentage"
                             : counts              ? "count"
                                                   : "percentage") +
                 " of the units that hold each species";
    if (means.empty() && shares.empty())
        return {"Aggregate table: the species present"};
    if (means.empty())
        return {"Aggregate table: " + shares};
    if (shares.empty())
        return {"Aggregate table: " + means};
    return {"Aggregate table: " + means + ",", shares};
}

std::int32_t speciesLists(calc::TextFile& out) {
    const calc::OptValues& o = calc::OPTVALS();
    Naming naming;
    naming.numbers = o.i(Item::SpeciesNumbers) == 2;
    naming.codes = o.i(Item::SpeciesNames) == 2;
    naming.fullNames = o.i(Item::SpeciesFullNames) == 2;
    // Checked before the matrix is read, so a run that could name no species fails at once.
    if (!naming.numbers && !naming.codes && !naming.fullNames)
        return calc::ERRREPORT(306, 0, 0);
    // The reading and the groups' lists on one bar, by their work: reading
    // a value takes about three times as long as listing it. Only the lists
    // of groups show steps of their own.
    const bool groupSteps = o.i(Item::SpeciesListsAggregate) == 2 && o.i(Item::SpeciesBreakDown) == 2;
    calc::GaugeShares bar({3.0, groupSteps ? 1.0 : 0.0});
    bar.enter(0);
    if (calc::updateCancelled("Reading main matrix..."))
        return 50;
    calc::CalcMatrix m;
    if (std::int32_t st = calc::READMATRIX(wf::WorkMatrix, 1, 1, 1, 1, 1, m))
        return st;
    bar.enter(1);
    const bool aggregateUnits = o.i(Item::SpeciesListsAggregate) == 2;
    std::vector<std::int32_t> species(static_cast<std::size_t>(m.natt));
    std::iota(species.begin(), species.end(), 0);
    std::int32_t categorical = 0;
    calc::COUNTCVARS(m.types, static_cast<std::int32_t>(m.types.size()), categorical);
    // Category codes are not amounts, so testing them for being above 0 or averaging them would
    // mean nothing.
    if (categorical > 0)
        return calc::ERRREPORT(313, 0, 0);
    bool anyPresent = false;
    for (std::int32_t c : species)
        for (std::int32_t i = 0; i < m.nent; ++i) {
            const float v = m.at(i, c);
            if (v < 0.0f)
                return calc::ERRREPORT(236, 0, 0);
            anyPresent = anyPresent || v > 0.0f;
        }

    if (calc::updateCancelled("Reading species file..."))
        return 50;
    if (std::int32_t st = readSpeciesFile(out, m.colNames, naming))
        return st;
    // Tested after the species file is read, so a fault in that file is reported ahead of an empty
    // matrix.
    if (!anyPresent)
        return calc::ERRREPORT(305, 0, 0);

    calc::RowGroups groups;
    // Stays Absent when no breakdown is asked for, which sends the code below down the
    // whole-matrix path.
    calc::Breakdown found = calc::Breakdown::Absent;
    // The breakdown's variable always comes from the second matrix, whatever
    // an earlier group test left in item 75: the command offers no other.
    if (o.i(Item::SpeciesBreakDown) == 2) {
        if (std::int32_t st =
                calc::READBREAKDOWN(out, m.nent, o.text(Item::MRPPVarName), false, found, groups))
            return st;
    }
    const std::string groupsLine = found == calc::Breakdown::Found
                                       ? "Groups by " + trimmed(groups.variable) + ":" +
                                             fmt::I(static_cast<long long>(groups.groups()), 8)
                                       : std::string();
    // Holds groups by reference and reads its labels and codes by group number, so call it only
    // after a breakdown was found.
    auto groupTitle = [&groups](std::size_t g) {
        return "Group " + groups.labels[g] + " (" + trimmed(groups.variable) + " =" +
               fmt::IReport(groups.codes[g], 6) + ")";
    };

    if (!aggregateUnits) {
        if (calc::updateCancelled("Writing species lists..."))
            return 50;
        const bool abundances = o.i(Item::SpeciesAbundanceValues) == 2;
        out.writeLine("");
        out.writeLine("Species lists of " + trimmed(m.rowEntity) + ":" + fmt::I(m.nent, 8) + " units");
        if (found != calc::Breakdown::Found) {
            std::vector<std::int32_t> all(static_cast<std::size_t>(m.nent));
            std::iota(all.begin(), all.end(), 0);
            writeUnitLists(out, m, species, naming, abundances, all);
            return 0;
        }
        // Broken down: each group's heading, then the lists of its units.
        out.writeLine(groupsLine);
        for (std::size_t g = 0; g < groups.groups(); ++g) {
            out.writeLine("");
            out.writeLine(groupTitle(g) + ":" + fmt::I(static_cast<long long>(groups.members[g].size()), 8) +
                          " units");
            writeUnitLists(out, m, species, naming, abundances, groups.members[g]);
        }
        return 0;
    }

    out.writeLine("");
    for (const std::string& line : aggregateHeading())
        out.writeLine(line);
    if (found != calc::Breakdown::Found) {
        std::vector<std::int32_t> all(static_cast<std::size_t>(m.nent));
        std::iota(all.begin(), all.end(), 0);
        writeAggregate(out, m, species, naming, "All " + trimmed(m.rowEntity), all);
        return 0;
    }
    out.writeLine(groupsLine);
    // Declared outside the loop so that its value carries over from one group to the next.
    std::int32_t lastShown = -1;
    for (std::size_t g = 0; g < groups.groups(); ++g) {
        // The test comes before a group's table is written, so a cancel falls between tables and
        // never inside one. Steps count from 1, hence g + 1.
        if (calc::gaugeStepCancelled(0, static_cast<std::int32_t>(groups.groups()),
                                     static_cast<std::int32_t>(g + 1), lastShown))
            return calc::CANCELCHECK(1);
        writeAggregate(out, m, species, naming, groupTitle(g), groups.members[g]);
    }
    return 0;
}

} // namespace

// Values 0, 2 and 4 give mean 6 / 3 = 2, squared deviations 4 + 0 + 4 = 8, sd = sqrt(8 / 2) = 2,
// count 2 and percent 66.67. An empty list of units would divide by zero.
Aggregate aggregate(const float* column, const std::vector<std::int32_t>& units) {
    Aggregate a;
    const double n = static_cast<double>(units.size());
    double total = 0.0;
    for (std::int32_t i : units) {
        total += column[i];
        a.count += column[i] > 0.0f ? 1 : 0;
    }
    a.mean = total / n;
    double ss = 0.0;
    // The deviations need the finished mean, hence a second pass. Sums are kept in double although
    // the values are float, which limits rounding error over many units.
    for (std::int32_t i : units)
        ss += (column[i] - a.mean) * (column[i] - a.mean);
    // One unit would make the divisor 0, so its deviation is set to 0 instead.
    a.sd = units.size() > 1 ? std::sqrt(ss / (n - 1.0)) : 0.0;
    a.percent = 100.0 * a.count / n;
    return a;
}

void runTaxaLists() {
    calc::runWithResultFile(
        std::string(33, '*') + " Species Lists " + std::string(33, '*'), [](calc::TextFile& out) {
            const std::string title = trimmed(calc::OPTVALS().text(Item::Description));
            if (!title.empty()) {
                out.writeLine("");
                out.writeLine(title);
            }
            // A nonzero code leaves out the closing line, so its presence shows that the run
            // reached its end.
            if (speciesLists(out) != 0)
                return;
            out.writeLine("");
            out.writeLine(std::string(26, '*') + " Species lists finished " + std::string(26, '*'));
        });
}

} // namespace taxalists
