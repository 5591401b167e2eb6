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

long long nearest(double x) {
    return static_cast<long long>(std::round(x));
}

void writeHeadings(calc::TextFile& out, const GroupList& groups, std::int32_t method) {
    const std::int32_t k = groups.count();
    const bool cat = groups.categorical;
    const int width = cat ? 11 : (method == 1 ? 5 : 7);
    // Method 2 categorical headings are shifted two columns right of the
    // numeric ones so that they line up with the F11.3 values.
    const std::string shift = cat && method == 2 ? "  " : "";
    std::string seq, ids, sizes;
    for (std::int32_t g = 0; g < k; ++g) {
        seq += fmt::I(g + 1, width);
        if (cat)
            ids += fmt::X(1) + fmt::A(groups.labels[static_cast<std::size_t>(g)], 10);
        else
            ids += fmt::IReport(groups.identifiers[static_cast<std::size_t>(g)], width);
        sizes += fmt::I(groups.sizes[static_cast<std::size_t>(g)], width);
    }
    if (method == 1) {
        if (cat)
            out.writeLine("NOTE: Group identifiers use first 10 characters of categorical variables");
        out.writeLine(fmt::X(32) + "Group");
        out.writeLine(fmt::X(28) + "Sequence:" + seq);
        out.writeLine(fmt::X(26) + "Identifier:" + ids);
        out.writeLine(fmt::X(21) + "Number of items:" + sizes);
        out.writeLine(fmt::X(12) + "Column     Avg Max MaxGrp");
    } else {
        out.writeLine(fmt::X(34) + "Group");
        out.writeLine(fmt::X(26) + "Sequence:" + shift + seq);
        out.writeLine(fmt::X(24) + "Identifier:" + shift + ids);
        out.writeLine(fmt::X(19) + "Number of items:" + shift + sizes);
        out.writeLine(fmt::X(11) + "Column       MaxPhi MaxGrp");
    }
}

} // namespace

std::string GroupField(const GroupList& groups, std::int32_t identifier, int width) {
    if (!groups.categorical)
        return fmt::IReport(identifier, width);
    std::string name;
    for (std::size_t g = 0; g < groups.identifiers.size() && g < groups.labels.size(); ++g)
        if (groups.identifiers[g] == identifier) {
            name = groups.labels[g];
            break;
        }
    name = name.substr(0, 10);
    const std::size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string()
                                      : name.substr(first, name.find_last_not_of(' ') + 1 - first);
    const auto w = static_cast<std::size_t>(width);
    return name.size() < w ? std::string(w - name.size(), ' ') + name : " " + name;
}

void INDVALUES(calc::TextFile& out, const GroupList& groups, std::int32_t p,
               const std::vector<std::string>& colNames, const float* v, float* maxima,
               std::int32_t* maxGroupIds, std::int32_t record, const std::int8_t* flags,
               std::int32_t method) {
    const std::int32_t k = groups.count();
    const bool cat = groups.categorical;
    writeHeadings(out, groups, method);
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
        const std::int32_t bestId = groups.identifiers[static_cast<std::size_t>(best)];
        sumOfMaxima += m;
        double rowTotal = 0.0;
        for (std::int32_t g = 0; g < k; ++g) {
            groupTotals[static_cast<std::size_t>(g)] += row[g];
            rowTotal += row[g];
        }
        std::string line = fmt::I(j + 1, 8) + " " + fmt::A(colNames[static_cast<std::size_t>(j)], 12);
        if (method == 1) {
            line += fmt::I(nearest(rowTotal / k), 5) + fmt::I(nearest(m), 4) + GroupField(groups, bestId, 7);
            for (std::int32_t g = 0; g < k; ++g)
                line += fmt::I(nearest(row[g]), cat ? 11 : 5);
        } else {
            line += fmt::F(m, 9, 3) + GroupField(groups, bestId, 7);
            for (std::int32_t g = 0; g < k; ++g)
                line += fmt::F(row[g], cat ? 11 : 7, 3);
        }
        out.writeLine(line);
        if (record == 1) {
            maxima[j] = m;
            maxGroupIds[j] = bestId;
        }
    }
    const double a = analysed > 0 ? analysed : 1.0; // no rows: averages of nothing print as 0
    double averageOfAverages = 0.0;
    for (double t : groupTotals)
        averageOfAverages += t / a;
    averageOfAverages /= k;
    std::string line = fmt::X(9) + "Averages";
    if (method == 1) {
        line += fmt::X(cat ? 5 : 4) + fmt::I(nearest(averageOfAverages), 4) +
                fmt::I(nearest(sumOfMaxima / a), 4) + fmt::X(7);
        for (double t : groupTotals)
            line += fmt::I(nearest(t / a), cat ? 11 : 5);
    } else {
        line += fmt::X(4) + fmt::F(sumOfMaxima / a, 9, 3) + fmt::X(7);
        for (double t : groupTotals)
            line += fmt::F(t / a, cat ? 11 : 7, 3);
    }
    out.writeLine(line);
}

} // namespace fidelval
