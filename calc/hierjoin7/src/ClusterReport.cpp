/*
 * Turns the state after a fusion into lines of the result file, as one line or as a list of the
 * new group's members, and prints the table of squared distances. The cycle report does more than
 * print: its walk along the chain also counts how deep the items lie and leaves the member names
 * in chain order for the caller. It therefore has to run after the merge, once per cycle and at
 * every report level. Numbers in exponent form go through one helper, so that the fields line up.
 */
#include "hierjoin7/ClusterReport.h"

#include "calc/FieldFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hierjoin {

namespace fmt = calc::fmt;

// 12.345 with w 10 and decimals 4 comes from fmt::E as 0.12345E+02; the digits 12345 and the
// exponent 2 become 1.2345E+01, exactly ten characters. The minus sign of a negative value would
// make eleven, so that field is filled with stars.
std::string scaledExponent(double value, int w, int decimals) {
    if (!std::isfinite(value))
        return std::string(static_cast<std::size_t>(w), '*');
    // The classic 0.ddd form rounded to decimals + 1 significant digits,
    // shifted by one place: the same digits and rounding as every E field.
    const std::string e = fmt::E(value, decimals + 8, decimals + 1);
    const std::size_t point = e.find('.');
    const std::size_t letter = e.find('E');
    if (point == std::string::npos || letter == std::string::npos)
        return std::string(static_cast<std::size_t>(w), '*');
    const std::string digits = e.substr(point + 1, letter - point - 1);
    int exponent = std::atoi(e.c_str() + letter + 1);
    // Zero has no leading digit to move in front of the point, so it keeps its exponent, and a
    // minus sign is dropped.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (!zero)
        exponent -= 1;
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    std::string text =
        std::string(value < 0 && !zero ? "-" : "") + digits.substr(0, 1) + "." + digits.substr(1) + buf;
    if (static_cast<int>(text.size()) > w)
        return std::string(static_cast<std::size_t>(w), '*');
    return fmt::Right(text, w);
}

void CLUSTERCYCLE(calc::TextFile& out, const CycleReportInput& in, ClusterState& s,
                  std::vector<std::string>& workNames, const std::vector<std::string>& itemNames) {
    bool ok = true;
    const auto line = [&](const std::string& text) {
        if (ok)
            ok = out.writeLine(text);
    };
    if (in.level == 3) {
        line("");
        line(std::string(13, '-') + " C L U S T E R   C Y C L E" + fmt::I(in.t, 7) + " " +
             std::string(13, '-'));
        line("");
        line(" Combined group" + fmt::I(in.j, 7) + " into group" + fmt::I(in.i, 7) + " at level " +
             scaledExponent(in.objective, 10, 4));
        line(" leaving the following groups:");
        line("        No.in");
        line("  Group   Group   " + fmt::A(in.entityName, 12) + " in group");
        line("");
    } else if (in.level == 2) {
        if (in.t == 1) {
            line("");
            line("Cluster");
            line(" cycle   Groups");
        }
        std::string text = fmt::I(in.t, 7) + fmt::I(s.n - in.t, 8) + " Combined group" + fmt::I(in.j, 7) +
                           " into group" + fmt::I(in.i, 7) + " at level ";
        // The objective is read as a share of tss here: with tss 200 and objective 50, 75 percent
        // remain. A zero tss would divide by zero and takes the other branch.
        if (in.euclideanWard && in.tss != 0.0) {
            const float tss = static_cast<float>(in.tss);
            float p = static_cast<float>(100.0f * (tss - in.objective) / tss);
            // Rounding in single precision can leave a tiny remainder, even below zero, when all
            // of tss is used up; it is shown as 0.
            if (std::fabs(p) < 0.0001f)
                p = 0.0f;
            text += fmt::G(in.objective, 14, 4) + fmt::F(p, 10, 4) + " % info remaining";
        } else {
            text += scaledExponent(in.objective, 10, 4);
        }
        line(text);
    }
    // The walk over the new group: depth counters and names in chain order.
    workNames.clear();
    // k is 1-based while itemNames starts at 0; a negative chain entry marks the last member.
    std::int32_t k = in.i;
    for (;;) {
        s.depth[static_cast<std::size_t>(k)] += 1;
        workNames.push_back(itemNames[static_cast<std::size_t>(k - 1)]);
        const std::int32_t next = s.chain[static_cast<std::size_t>(k)];
        if (next < 0)
            break;
        k = next;
    }
    if (in.level == 3) {
        line(fmt::I(in.i, 7) + fmt::I(s.sizes[static_cast<std::size_t>(in.i)], 8));
        std::string names;
        std::size_t onLine = 0;
        for (const std::string& nm : workNames) {
            names += ' ';
            names += fmt::A(nm, 12);
            if (++onLine == 9) {
                line(std::string(18, ' ') + names);
                names.clear();
                onLine = 0;
            }
        }
        if (onLine > 0)
            line(std::string(18, ' ') + names);
        else
            line(""); // a full last line of nine is followed by an empty one
    }
}

void LISTDISTANCES(calc::TextFile& out, const ClusterState& s, const std::vector<std::string>& itemNames) {
    bool ok = out.writeLine("") && out.writeLine("") && out.writeLine("") &&
              out.writeLine(std::string(23, ' ') + "D I S T A N C E   S Q U A R E D") && out.writeLine("");
    for (std::int32_t i = 1; ok && i <= s.n; ++i) {
        ok = out.writeLine(fmt::I(i, 8) + " " + fmt::A(itemNames[static_cast<std::size_t>(i - 1)], 12));
        std::string text;
        for (std::int32_t j = 1; ok && j <= s.n; ++j) {
            text += "    " + scaledExponent(s.d(i, j), 9, 3);
            // Ten values to a line; one test for both conditions writes a single line, not two,
            // when n is a multiple of ten.
            if (j % 10 == 0 || j == s.n) {
                ok = out.writeLine(text);
                text.clear();
            }
        }
    }
}

} // namespace hierjoin
