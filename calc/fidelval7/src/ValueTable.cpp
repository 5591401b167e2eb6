// Value tables of the indicator species report.
#include "fidelval7/ValueTable.h"

#include "calc/FieldFormat.h"
#include "calc/ReportFields.h"
#include "calc/TextFile.h"
#include "fidelval7/IndicatorValues.h"

#include <cmath>

namespace fidelval {

namespace fmt = calc::fmt;

namespace {

// Halves round away from zero, so 2.5 prints as 3.
long long nearest(double x) {
    return static_cast<long long>(std::round(x));
}

// Widths of one value table's columns. A numeric group's column is as wide
// as its identifier needs, and the MaxGrp column as wide as the widest
// identifier needs; the headings to the left of the group columns move
// with the MaxGrp column. A categorical grouping keeps its widths.
struct Columns {
    std::vector<int> group;
    int maxGroup = 7;
    int moved = 0; // maxGroup - 7
};

// The width chosen here is a minimum for numeric groups, which widen with their identifiers. The
// categorical 11 is the one blank plus ten label characters that writeHeadings puts out per group.
Columns columnsOf(const GroupList& groups, std::int32_t method) {
    const bool cat = groups.categorical;
    const int width = cat ? 11 : (method == 1 ? 5 : 7);
    Columns c;
    c.group.reserve(static_cast<std::size_t>(groups.count()));
    for (std::int32_t id : groups.identifiers)
        c.group.push_back(cat ? width : fmt::IReportWidth(id, width));
    c.maxGroup = MaxGroupWidth(groups, 7);
    c.moved = c.maxGroup - 7;
    return c;
}

// Builds the three per-group lines in step, using the widths that INDVALUES uses for its rows. The
// indents differ only to make the captions end together: in method 1, 28 + 9, 26 + 11 and 21 + 16
// all come to 37, the width of a row's fields before its first group value (8 + 1 + 12 + 5 + 4 +
// 7). A wider MaxGrp column adds m to each, so a change to a row field must be matched here.
void writeHeadings(calc::TextFile& out, const GroupList& groups, const Columns& c, std::int32_t method) {
    const std::int32_t k = groups.count();
    const bool cat = groups.categorical;
    // Method 2 categorical headings are shifted two columns right of the
    // numeric ones so that they line up with the F11.3 values.
    const std::string shift = cat && method == 2 ? "  " : "";
    std::string seq, ids, sizes;
    for (std::int32_t g = 0; g < k; ++g) {
        const int width = c.group[static_cast<std::size_t>(g)];
        seq += fmt::I(g + 1, width);
        if (cat)
            ids += fmt::X(1) + fmt::A(groups.labels[static_cast<std::size_t>(g)], 10);
        else
            ids += fmt::I(groups.identifiers[static_cast<std::size_t>(g)], width);
        sizes += fmt::I(groups.sizes[static_cast<std::size_t>(g)], width);
    }
    const int m = c.moved;
    if (method == 1) {
        if (cat)
            out.writeLine("NOTE: Group identifiers use first 10 characters of categorical variables");
        out.writeLine(fmt::X(32 + m) + "Group");
        out.writeLine(fmt::X(28 + m) + "Sequence:" + seq);
        out.writeLine(fmt::X(26 + m) + "Identifier:" + ids);
        out.writeLine(fmt::X(21 + m) + "Number of items:" + sizes);
        out.writeLine(fmt::X(12) + "Column     Avg Max" + fmt::Right("MaxGrp", c.maxGroup));
    } else {
        out.writeLine(fmt::X(34 + m) + "Group");
        out.writeLine(fmt::X(26 + m) + "Sequence:" + shift + seq);
        out.writeLine(fmt::X(24 + m) + "Identifier:" + shift + ids);
        out.writeLine(fmt::X(19 + m) + "Number of items:" + shift + sizes);
        out.writeLine(fmt::X(11) + "Column       MaxPhi" + fmt::Right("MaxGrp", c.maxGroup));
    }
}

} // namespace

// Categorical groupings return w unchanged, which makes moved 0 and leaves their headings in
// place.
int MaxGroupWidth(const GroupList& groups, int w) {
    return groups.categorical ? w : fmt::IReportColumnWidth(groups.identifiers, w);
}

// Numeric groups print their identifier; categorical ones print the label of the first entry with
// that identifier, or blanks if none matches. The result can be wider than asked: at width 7,
// "Wet" is padded to 7 characters, but "Grassland" becomes a blank plus 9, so the group values
// after it move right by 3.
std::string GroupField(const GroupList& groups, std::int32_t identifier, int width) {
    if (!groups.categorical)
        return fmt::IReport(identifier, width);
    std::string name;
    for (std::size_t g = 0; g < groups.identifiers.size() && g < groups.labels.size(); ++g)
        if (groups.identifiers[g] == identifier) {
            name = groups.labels[g];
            break;
        }
    // The cut comes before the trim, so leading blanks use up part of the ten characters.
    name = name.substr(0, 10);
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') + 1 - first);
    const auto w = static_cast<std::size_t>(width);
    return name.size() < w ? std::string(w - name.size(), ' ') + name : " " + name;
}

// Prints the headings, one line per unflagged column and a closing averages line. v holds k values
// for every column, flagged ones included, so row j is found by its original number. flags must
// not be null, and k must be at least 1 because the best group's identifier is always looked up.
// Columns print numbered from 1.
void INDVALUES(calc::TextFile& out, const GroupList& groups, std::int32_t p,
               const std::vector<std::string>& colNames, const float* v, float* maxima,
               std::int32_t* maxGroupIds, std::int32_t record, const std::int8_t* flags,
               std::int32_t method) {
    const std::int32_t k = groups.count();
    const bool cat = groups.categorical;
    const Columns c = columnsOf(groups, method);
    writeHeadings(out, groups, c, method);
    std::vector<double> groupTotals(static_cast<std::size_t>(k), 0.0);
    double sumOfMaxima = 0.0;
    std::int32_t analysed = 0;
    for (std::int32_t j = 0; j < p; ++j) {
        if (flags[j] != 0)
            continue;
        ++analysed;
        const float* row = v + static_cast<std::size_t>(j) * static_cast<std::size_t>(k);
        std::int32_t best = 0;
        const float m = columnMaximum(row, k, best);
        // columnMaximum returns a 0-based position, while the table and maxGroupIds need the
        // group's own identifier.
        const std::int32_t bestId = groups.identifiers[static_cast<std::size_t>(best)];
        sumOfMaxima += m;
        double rowTotal = 0.0;
        for (std::int32_t g = 0; g < k; ++g) {
            // Totals add the unrounded values, so in method 1 the averages line can differ from
            // the mean of the whole numbers printed above it.
            groupTotals[static_cast<std::size_t>(g)] += row[g];
            rowTotal += row[g];
        }
        std::string line = fmt::I(j + 1, 8) + " " + fmt::A(colNames[static_cast<std::size_t>(j)], 12);
        if (method == 1) {
            line += fmt::I(nearest(rowTotal / k), 5) + fmt::I(nearest(m), 4) +
                    GroupField(groups, bestId, c.maxGroup);
            for (std::int32_t g = 0; g < k; ++g)
                line += fmt::I(nearest(row[g]), c.group[static_cast<std::size_t>(g)]);
        } else {
            line += fmt::F(m, 9, 3) + GroupField(groups, bestId, c.maxGroup);
            for (std::int32_t g = 0; g < k; ++g)
                line += fmt::F(row[g], c.group[static_cast<std::size_t>(g)], 3);
        }
        out.writeLine(line);
        // Other values of record leave both arrays untouched, as do flagged columns, whose entries
        // keep what the caller put there.
        if (record == 1) {
            maxima[j] = m;
            maxGroupIds[j] = bestId;
        }
    }
    const double a = analysed > 0 ? analysed : 1.0; // no rows: averages of nothing print as 0
    double averageOfAverages = 0.0;
    for (double t : groupTotals)
        averageOfAverages += t / a;
    // Each group's average over the analysed columns counts equally. Totals of 60 and 20 over 4
    // columns give 15 and 5, so the overall average is 10.
    averageOfAverages /= k;
    std::string line = fmt::X(9) + "Averages";
    if (method == 1) {
        line += fmt::X(cat ? 5 : 4) + fmt::I(nearest(averageOfAverages), 4) +
                fmt::I(nearest(sumOfMaxima / a), 4) + fmt::X(c.maxGroup);
        for (std::int32_t g = 0; g < k; ++g)
            line += fmt::I(nearest(groupTotals[static_cast<std::size_t>(g)] / a),
                           c.group[static_cast<std::size_t>(g)]);
    } else {
        // The blanks stand in for the MaxGrp field, since an average has no group of its own; they
        // also keep the group averages under their columns (9 + 8 + 4 + 9 is 30, as is 8 + 1 + 12
        // + 9 in a row).
        line += fmt::X(4) + fmt::F(sumOfMaxima / a, 9, 3) + fmt::X(c.maxGroup);
        for (std::int32_t g = 0; g < k; ++g)
            line +=
                fmt::F(groupTotals[static_cast<std::size_t>(g)] / a, c.group[static_cast<std::size_t>(g)], 3);
    }
    out.writeLine(line);
}

} // namespace fidelval
