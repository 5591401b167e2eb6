// Orders, the two-way ordered table and SAMCLASS.TXT.
#include "divisplit7/TwoWayTable.h"

#include "divisplit7/GroupCode.h"

#include "calc/FieldFormat.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace divisplit {

namespace fmt = calc::fmt;

namespace {

// Samples per printed block of the two-way table: 250 samples make three blocks of 100, 100 and 50
// columns.
constexpr std::int32_t BlockWidth = 100;

// Packs five entries to a line. A bar follows an entry unless it is the fifth, so 7 items give one
// full line and a second line of two entries that ends in a bar.
void writeOrder(calc::TextFile& out, const std::vector<std::int32_t>& order,
                const std::vector<std::int32_t>* number, const std::vector<std::string>& names) {
    std::string line;
    for (std::size_t p = 0; p < order.size(); ++p) {
        const std::size_t item = static_cast<std::size_t>(order[p]);
        // The number is looked up by item, not by position in the order, so an item keeps its
        // number wherever it stands. With no list the 0-based index is shown plus one.
        const std::int32_t shown = number ? (*number)[item] : static_cast<std::int32_t>(item) + 1;
        line += fmt::I(shown, 8) + " " + fmt::A(names[item], 12);
        if ((p + 1) % 5 == 0) {
            out.writeLine(line);
            line.clear();
        } else {
            line += "|";
        }
    }
    if (!line.empty())
        out.writeLine(line);
}

} // namespace

// Doubles each group number until it lies between top/2 and top - 1, which puts groups of
// different depth on one scale, then sorts on the result. With maxLevel 2, top is 16 and groups 4,
// 5 and 3 become 8, 10 and 12, so the shallower group 3 follows 4 and 5.
std::vector<std::int32_t> ORDERITEMS(const std::vector<std::int32_t>& group, std::int32_t maxLevel) {
    // The shift is done in 64 bits and stays in range for maxLevel up to 60.
    const std::int64_t top = std::int64_t{1} << (maxLevel + 2);
    std::vector<std::pair<std::int64_t, std::int32_t>> keys(group.size());
    for (std::size_t i = 0; i < group.size(); ++i) {
        std::int64_t q = group[i];
        // Zero does not grow by doubling and would loop for ever. Items with a group of zero or
        // less get key 0 and come first.
        if (q > 0)
            while (2 * q < top)
                q *= 2;
        keys[i] = {q > 0 ? q : 0, static_cast<std::int32_t>(i)};
    }
    // Pairs compare by key and then by index, so items with equal keys stay in input order.
    std::sort(keys.begin(), keys.end());
    std::vector<std::int32_t> order(group.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        order[i] = keys[i].second;
    return order;
}

// Orders both sides on their own, then turns the species order round if that is needed to make
// high levels run from the top left to the bottom right of the table. The totals gathered on the
// way are what tableOrder() ranks by.
Orders orderAndWrite(const TableInput& in, calc::TextFile& out) {
    Orders o;
    o.samples = ORDERITEMS(*in.sampleGroup, in.maxLevel);
    o.species = ORDERITEMS(*in.speciesGroup, in.maxLevel);
    const std::size_t n = o.samples.size(), s = o.species.size();
    // These invert the two orders: they are indexed by item and hold its 1-based place.
    std::vector<double> samplePos(n), speciesPos(s);
    for (std::size_t p = 0; p < n; ++p)
        samplePos[static_cast<std::size_t>(o.samples[p])] = static_cast<double>(p + 1);
    for (std::size_t p = 0; p < s; ++p)
        speciesPos[static_cast<std::size_t>(o.species[p])] = static_cast<double>(p + 1);
    // Weighted covariance of the positions over the occurrences.
    double c = 0.0, a = 0.0, b = 0.0, d = 0.0;
    o.totalLevels.assign(s, 0);
    const ItemLists& pairs = *in.pairs;
    for (std::int32_t i = 0; i < pairs.items(); ++i) {
        const double p = samplePos[static_cast<std::size_t>(i)];
        // Entries of sample i run from start[i] up to but not including start[i + 1]; pairLevel is
        // parallel to entries and shares the index e.
        for (std::int64_t e = pairs.start[static_cast<std::size_t>(i)];
             e < pairs.start[static_cast<std::size_t>(i) + 1]; ++e) {
            const std::size_t species = static_cast<std::size_t>(pairs.entries[static_cast<std::size_t>(e)]);
            const double level = (*in.pairLevel)[static_cast<std::size_t>(e)];
            const double r = speciesPos[species];
            c += level;
            a += level * p;
            b += level * r;
            d += level * r * p;
            o.totalLevels[species] += (*in.pairLevel)[static_cast<std::size_t>(e)];
        }
    }
    // d - ab/c is the covariance times the total weight c. Two occurrences of level 1 at places
    // (1, 2) and (2, 1) give c = 2, a = b = 3, d = 4, hence -0.5 and a reversal. Testing c first
    // avoids dividing by zero; no occurrences or a zero covariance also reverse.
    if (!(c > 0.0 && d - a * b / c > 0.0)) {
        std::reverse(o.species.begin(), o.species.end());
        o.reversed = true;
    }
    out.writeLine("");
    out.writeLine("");
    out.writeLine("");
    out.writeLine("ORDER OF SPECIES INCLUDING RARER ONES");
    writeOrder(out, o.species, in.speciesColumn, *in.speciesNames);
    out.writeLine("");
    out.writeLine("ORDER OF SAMPLES");
    writeOrder(out, o.samples, nullptr, *in.sampleNames);
    return o;
}

// Selects by total level but lists in display order, the species left out following in that same
// order. With order 3, 0, 2, 1, totals 5, 9, 5, 1 and maxSpecies 2, species 1 and 0 are chosen and
// the result is 0, 1, 3, 2.
std::vector<std::int32_t> tableOrder(const Orders& orders, std::int32_t maxSpecies,
                                     std::int32_t& tableCount) {
    const std::size_t s = orders.species.size();
    std::vector<std::int32_t> byTotal(s);
    std::iota(byTotal.begin(), byTotal.end(), 0);
    std::sort(byTotal.begin(), byTotal.end(), [&](std::int32_t l, std::int32_t r) {
        const std::int64_t tl = orders.totalLevels[static_cast<std::size_t>(l)];
        const std::int64_t tr = orders.totalLevels[static_cast<std::size_t>(r)];
        // Equal totals go to the lower index, so the choice at the cut does not depend on how
        // std::sort treats ties.
        return tl != tr ? tl > tr : l < r;
    });
    tableCount = static_cast<std::int32_t>(
        std::min<std::size_t>(s, static_cast<std::size_t>(std::max(0, maxSpecies))));
    std::vector<char> inTable(s, 0);
    for (std::int32_t k = 0; k < tableCount; ++k)
        inTable[static_cast<std::size_t>(byTotal[static_cast<std::size_t>(k)])] = 1;
    std::vector<std::int32_t> order;
    order.reserve(s);
    for (std::int32_t sp : orders.species)
        if (inTable[static_cast<std::size_t>(sp)])
            order.push_back(sp);
    for (std::int32_t sp : orders.species)
        if (!inTable[static_cast<std::size_t>(sp)])
            order.push_back(sp);
    return order;
}

void writeTwoWayTable(const TableInput& in, const Orders& orders, const std::vector<std::int32_t>& table,
                      std::int32_t tableCount, calc::TextFile& out, calc::TextFile& samclass) {
    const std::int32_t n = static_cast<std::int32_t>(orders.samples.size());
    const std::int32_t levels = in.maxLevel;
    const std::size_t s = orders.species.size();
    // Highest level of each table species in the samples of one block,
    // column by column (a sample's pairs are read in table order).
    std::vector<std::int32_t> row(s, -1);
    // Inverse of the table order; species beyond tableCount keep -1 and are skipped when the cells
    // are filled.
    for (std::int32_t k = 0; k < tableCount; ++k)
        row[static_cast<std::size_t>(table[static_cast<std::size_t>(k)])] = k;
    std::vector<std::string> sampleCode(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i)
        sampleCode[static_cast<std::size_t>(i)] = groupCode((*in.sampleGroup)[static_cast<std::size_t>(i)]);

    for (std::int32_t first = 0; first < n; first += BlockWidth) {
        const std::int32_t last = std::min(n, first + BlockWidth);
        const std::size_t width = static_cast<std::size_t>(last - first);
        out.writeLine("");
        out.writeLine("");
        out.writeLine("");
        out.writeLine("TWO-WAY ORDERED TABLE");
        // Sample numbers are printed downwards, one digit to a line. Number 105 gives blank,
        // blank, 1, 0, 5: the comparison with power blanks leading zeros but keeps inner ones.
        for (std::int32_t power = 10000; power >= 1; power /= 10) {
            std::string line(24, ' ');
            for (std::int32_t p = first; p < last; ++p) {
                const std::int32_t number = orders.samples[static_cast<std::size_t>(p)] + 1;
                line += number >= power ? static_cast<char>('0' + (number / power) % 10) : ' ';
            }
            out.writeLine(line);
        }
        out.writeLine("");
        // A dash stands for a species that has no entry in the sample.
        std::vector<std::string> cells(static_cast<std::size_t>(tableCount), std::string(width, '-'));
        for (std::int32_t p = first; p < last; ++p) {
            const std::int32_t sample = orders.samples[static_cast<std::size_t>(p)];
            const ItemLists& pairs = *in.pairs;
            for (std::int64_t e = pairs.start[static_cast<std::size_t>(sample)];
                 e < pairs.start[static_cast<std::size_t>(sample) + 1]; ++e) {
                const std::int32_t r =
                    row[static_cast<std::size_t>(pairs.entries[static_cast<std::size_t>(e)])];
                // The level becomes one character, so it has to lie in 0 to 9 for the cell to show
                // a digit.
                if (r >= 0)
                    cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(p - first)] =
                        static_cast<char>('0' + (*in.pairLevel)[static_cast<std::size_t>(e)]);
            }
        }
        for (std::int32_t k = 0; k < tableCount; ++k) {
            const std::size_t sp = static_cast<std::size_t>(table[static_cast<std::size_t>(k)]);
            const std::string code = groupCode((*in.speciesGroup)[sp]);
            // Number, name and gaps take 8 + 2 + 12 + 2 = 24 characters, the same as the blank
            // margin of the lines above and below, which keeps the columns aligned.
            out.writeLine(fmt::I((*in.speciesColumn)[sp], 8) + fmt::X(2) +
                          fmt::A((*in.speciesNames)[sp], 12) + fmt::X(2) +
                          cells[static_cast<std::size_t>(k)] + fmt::X(2) +
                          code.substr(1, static_cast<std::size_t>(levels)));
        }
        out.writeLine("");
        // Sample codes are printed downwards as well, one level to a line, starting at character 1
        // as the species codes do.
        for (std::int32_t j = 1; j <= levels; ++j) {
            std::string line(24, ' ');
            for (std::int32_t p = first; p < last; ++p)
                line += sampleCode[static_cast<std::size_t>(orders.samples[static_cast<std::size_t>(p)])]
                                  [static_cast<std::size_t>(j)];
            out.writeLine(line);
        }
        // Writing the samples of this block only, inside the block loop, puts each sample into the
        // class file once and in table order.
        for (std::int32_t p = first; p < last; ++p) {
            const std::size_t sample = static_cast<std::size_t>(orders.samples[static_cast<std::size_t>(p)]);
            samclass.writeLine(fmt::I(static_cast<long long>(sample) + 1, 8) + fmt::X(2) +
                               fmt::A((*in.sampleNames)[sample], 12) + fmt::X(2) +
                               sampleCode[sample].substr(1));
        }
    }
}

} // namespace divisplit
