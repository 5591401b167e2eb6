// Sample lists, cut levels and pseudospecies.
#include "divisplit7/PseudoSpecies.h"

#include "calc/EntryFrame.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"

#include <cmath>
#include <optional>

namespace divisplit {

namespace fmt = calc::fmt;

std::int64_t thousandths(float value) {
    // Saturate: a huge abundance (or cut level) beyond the integer range
    // would otherwise convert to a wrapped, negative count and drop the
    // occurrence from every level.
    constexpr float Limit = 9.0e18f;
    const float scaled = value * 1000.0f + 0.5f;
    if (scaled >= Limit)
        return static_cast<std::int64_t>(Limit);
    if (scaled <= -Limit)
        return -static_cast<std::int64_t>(Limit);
    return static_cast<std::int64_t>(std::trunc(scaled));
}

std::int32_t chooseCutLevels(std::int32_t option, const float (&userLevels)[MaxCutLevels], CutLevels& cuts) {
    cuts.levels.clear();
    cuts.thousandths.clear();
    switch (option) {
    case 1:
        cuts.levels = {0.0f, 2.0f, 5.0f, 10.0f, 20.0f};
        break;
    case 2:
        cuts.levels = {0.0f, 0.02f, 0.05f, 0.1f, 0.2f};
        break;
    case 3:
        cuts.levels = {0.0f};
        break;
    case 4:
        cuts.levels.push_back(userLevels[0]);
        for (int k = 1; k < MaxCutLevels && userLevels[k] > 0.0f; ++k)
            cuts.levels.push_back(userLevels[k]);
        break;
    default:
        break;
    }
    for (float level : cuts.levels)
        cuts.thousandths.push_back(thousandths(level));
    if (option == 4)
        for (std::size_t k = 1; k < cuts.levels.size(); ++k)
            if (cuts.levels[k - 1] > cuts.levels[k])
                return 80;
    return 0;
}

void writeCutLevels(calc::TextFile& out, const CutLevels& cuts) {
    out.writeLine("");
    out.writeLine("Cut levels:");
    std::string line = " ";
    const std::size_t count = cuts.levels.size();
    for (std::size_t k = 0; k < count; ++k) {
        line += fmt::F(cuts.levels[k], 12, 4);
        if (k == 4) {
            out.writeLine(line);
            line = " ";
        }
    }
    // Fewer than five: the first line; five or more: the second line, which
    // holds only its blank when there are exactly five.
    out.writeLine(line);
}

std::int32_t READTWINDATA(std::int32_t n, std::int32_t m, const std::vector<float>& values,
                          RawSampleLists& raw) {
    raw.columns.clear();
    raw.abund.clear();
    std::int32_t shown = -1;
    const std::size_t rows = static_cast<std::size_t>(n);
    for (std::int32_t j = 0; j < n; ++j) {
        if (calc::gaugeStepCancelled(1, n, j + 1, shown))
            return calc::CANCELCHECK(1);
        const std::size_t before = raw.columns.entries.size();
        for (std::int32_t k = 0; k < m; ++k) {
            const float v = values[static_cast<std::size_t>(j) + static_cast<std::size_t>(k) * rows];
            if (v > 0.0f) {
                raw.columns.entries.push_back(k);
                raw.abund.push_back(thousandths(v));
            }
        }
        if (raw.columns.entries.size() == before)
            return 77;
        raw.columns.endItem();
    }
    raw.usedLength = 2 * static_cast<std::int64_t>(raw.columns.entries.size()) + n;
    return 0;
}

std::int32_t MAKEPSEUDO(RawSampleLists& raw, std::int32_t m, const CutLevels& cuts,
                        const std::vector<std::string>& columnNames, PseudoSpeciesTable& table) {
    const std::int32_t n = raw.columns.items();
    const std::int32_t levels = static_cast<std::int32_t>(cuts.thousandths.size());

    // Highest level each occurrence reaches (the levels never decrease), and
    // the highest over the samples for each column.
    std::vector<std::int8_t> reached(raw.columns.entries.size(), 0);
    std::vector<std::int8_t> columnMax(static_cast<std::size_t>(m), 0);
    // The three sweeps on one bar: the counts and the expansion go over
    // every occurrence, the numbering over the columns of each level.
    std::optional<calc::GaugePart> sweep;
    sweep.emplace(0.0, 0.45);
    std::int32_t shown = -1;
    for (std::int32_t j = 0; j < n; ++j) {
        if (calc::gaugeStepCancelled(1, n, j + 1, shown))
            return calc::CANCELCHECK(1);
        for (std::int64_t e = raw.columns.start[static_cast<std::size_t>(j)];
             e < raw.columns.start[static_cast<std::size_t>(j) + 1]; ++e) {
            const std::int64_t a = raw.abund[static_cast<std::size_t>(e)];
            std::int8_t c = 0;
            while (c < levels && a >= cuts.thousandths[static_cast<std::size_t>(c)])
                ++c;
            reached[static_cast<std::size_t>(e)] = c;
            std::int8_t& top =
                columnMax[static_cast<std::size_t>(raw.columns.entries[static_cast<std::size_t>(e)])];
            if (c > top)
                top = c;
        }
    }

    // Expansion: each occurrence becomes the pseudospecies of levels 1..c,
    // level 1 first, in the column order of the raw list. Entries hold the
    // slot (level - 1) x m + column until the numbering below is known; the
    // run's data-array limit keeps 9 m far inside the integer range.
    table.lists.clear();
    std::int64_t total = 0;
    for (std::int8_t c : reached)
        total += c;
    table.lists.entries.reserve(static_cast<std::size_t>(total));
    table.lists.start.reserve(static_cast<std::size_t>(n) + 1);
    sweep.reset();
    sweep.emplace(0.45, 0.9);
    shown = -1;
    for (std::int32_t j = 0; j < n; ++j) {
        if (calc::gaugeStepCancelled(1, n, j + 1, shown))
            return calc::CANCELCHECK(1);
        for (std::int64_t e = raw.columns.start[static_cast<std::size_t>(j)];
             e < raw.columns.start[static_cast<std::size_t>(j) + 1]; ++e) {
            const std::int32_t k = raw.columns.entries[static_cast<std::size_t>(e)];
            for (std::int32_t level = 1; level <= reached[static_cast<std::size_t>(e)]; ++level)
                table.lists.entries.push_back((level - 1) * m + k);
        }
        table.lists.endItem();
    }

    // Numbering: level by level, the columns reaching the level in column
    // order. number[(level - 1) * m + column].
    std::vector<std::int32_t> number(static_cast<std::size_t>(levels) * static_cast<std::size_t>(m), -1);
    std::vector<std::int32_t> speciesOfColumn(static_cast<std::size_t>(m), -1);
    table.speciesColumn.clear();
    table.speciesName.clear();
    table.speciesOf.clear();
    table.levelOf.clear();
    std::int32_t running = 0;
    sweep.reset();
    sweep.emplace(0.9, 1.0);
    shown = -1;
    for (std::int32_t level = 1; level <= levels; ++level) {
        if (calc::gaugeStepCancelled(1, levels, level, shown))
            return calc::CANCELCHECK(1);
        for (std::int32_t k = 0; k < m; ++k) {
            if (columnMax[static_cast<std::size_t>(k)] < level)
                continue;
            if (level == 1) {
                speciesOfColumn[static_cast<std::size_t>(k)] =
                    static_cast<std::int32_t>(table.speciesColumn.size());
                table.speciesColumn.push_back(k + 1);
                table.speciesName.push_back(fmt::A(columnNames[static_cast<std::size_t>(k)], 12));
            }
            number[static_cast<std::size_t>(level - 1) * static_cast<std::size_t>(m) +
                   static_cast<std::size_t>(k)] = running++;
            table.speciesOf.push_back(speciesOfColumn[static_cast<std::size_t>(k)]);
            table.levelOf.push_back(level);
        }
        if (level == 1)
            table.speciesCount = running;
    }
    if (levels == 0)
        table.speciesCount = 0;
    table.pseudoCount = running;
    for (std::int32_t& entry : table.lists.entries)
        entry = number[static_cast<std::size_t>(entry)];
    table.usedLength = static_cast<std::int64_t>(table.lists.entries.size()) + n;
    raw = RawSampleLists{};
    return 0;
}

void writePseudoSpeciesCounts(calc::TextFile& out, const PseudoSpeciesTable& table) {
    out.writeLine("");
    out.writeLine("Length of data array after defining pseudospecies:" + fmt::I(table.usedLength, 12));
    out.writeLine("Total number of species and pseudospecies:" + fmt::I(table.pseudoCount, 12));
    out.writeLine("Number of species:" + fmt::I(table.speciesCount, 8));
    out.writeLine("      (excluding pseudospecies and ones with no occurrences)");
}

} // namespace divisplit
