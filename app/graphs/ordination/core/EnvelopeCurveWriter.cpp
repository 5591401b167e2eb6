/*
 * Formats envelope curves as text lines, one per curve position, for a fixed-width or
 * comma-separated file. The row loop first finds the largest number in a row, chooses one notation
 * from it, and then passes the position and each curve's value through the same number formatter,
 * so a row never mixes notations.
 */
#include "graphs/ordination/core/EnvelopeCurveWriter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace graphs {
namespace {

std::string padRight(std::string s, std::size_t width) {
    // Only pads: text already at the width or beyond is returned whole, not cut.
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

} // namespace

std::string EnvelopeCurveWriter::number(float value, bool scientific, char decimalSeparator) {
    char buffer[64];
    if (scientific) {
        std::snprintf(buffer, sizeof buffer, "%.4E", static_cast<double>(value));
        // The exponent with its sign and at least two digits, as "E+00".
        std::string s = buffer;
        const std::size_t e = s.find('E');
        if (e != std::string::npos) {
            const char sign = s[e + 1];
            std::string digits = s.substr(e + 2);
            // Leading zeros go until two digits remain, so an exponent printed as 005 becomes 05,
            // while 00 and 100 stay as they are.
            while (digits.size() > 2 && digits[0] == '0')
                digits.erase(0, 1);
            s = s.substr(0, e + 1) + sign + digits;
        }
        std::replace(s.begin(), s.end(), '.', decimalSeparator);
        return s;
    }
    std::snprintf(buffer, sizeof buffer, "%.4f", static_cast<double>(value));
    std::string s = buffer;
    std::replace(s.begin(), s.end(), '.', decimalSeparator);
    return s;
}

std::vector<std::string> EnvelopeCurveWriter::lines(int axis, const std::vector<std::string>& names,
                                                    const std::vector<EnvelopeCurve>& curves, bool csv,
                                                    char decimalSeparator) {
    std::vector<std::string> out;
    const std::string title = "Axis " + std::to_string(axis);
    std::string header = csv ? title : padRight(title, 13);
    for (const std::string& n : names)
        header += csv ? "," + n : padRight(n, 13);
    out.push_back(header);
    if (curves.empty())
        return out;
    // The first curve sets the row count and supplies the positions, so every other curve must
    // have at least as many points.
    for (std::size_t g = 0; g < curves.front().size(); ++g) {
        float m = -3.4e38f;
        // The position takes part in the maximum: position 0.5 with a value of 0.002 gives m =
        // 0.5, so the value is written 0.0020, not in scientific form.
        m = std::max(m, curves.front()[g].position);
        for (const EnvelopeCurve& c : curves)
            if (c[g].has)
                m = std::max(m, c[g].value);
        const bool scientific = m < 0.01f || m > 1000.0f;
        const std::string x = number(curves.front()[g].position, scientific, decimalSeparator);
        std::string line = csv ? x : padRight(x, 13);
        for (const EnvelopeCurve& c : curves) {
            if (!c[g].has) {
                // A curve without a value here still takes up its field, which keeps later curves
                // under their own names.
                line += csv ? "," : std::string(13, ' ');
                continue;
            }
            const std::string y = number(c[g].value, scientific, decimalSeparator);
            line += csv ? "," + y : padRight(y, 13);
        }
        out.push_back(line);
    }
    return out;
}

} // namespace graphs
