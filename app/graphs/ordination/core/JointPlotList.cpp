/*
 * Builds the vector records by one of two routes, readBiplotTips or fromColumns, each of which
 * first empties the list. Once the correlations are filled in, applyCutoff derives the signed
 * components and the shown flag, which anyShown and fittedVectorLength then read, so it must run
 * before them and again after a change of axes or cutoff. The two cutoff text functions at the end
 * stand apart and convert between typed text and number.
 */
#include "graphs/ordination/core/JointPlotList.h"

#include "base/core/BiplotTip.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace graphs {
namespace {

// Cuts before trimming, so leading blanks count towards the 12 bytes: three blanks and twelve
// letters leave nine letters.
std::string trimmed12(const std::string& s) {
    const std::string t = s.substr(0, std::min<std::size_t>(12, s.size()));
    const auto b = t.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    return t.substr(b, t.find_last_not_of(' ') - b + 1);
}

} // namespace

bool JointPlotList::readBiplotTips(const std::vector<std::string>& lines, int columnPoints,
                                   const std::vector<std::string>& columnNames,
                                   const std::vector<std::string>& columnTypes, BiplotTipMismatch& mismatch) {
    records.clear();
    biplot = true;
    std::size_t nextColumn = 0;
    // The 2 stands for the title and the count line; a negative point count is taken as 0. With 5
    // column points the first tip is looked for at index 7.
    const std::size_t skip = static_cast<std::size_t>(std::max(0, columnPoints)) + 2;
    for (std::size_t k = skip; k < lines.size(); ++k) {
        if (lines[k].find_first_not_of(' ') == std::string::npos)
            continue;
        BiplotTip tip;
        if (!BiplotTip::parse(lines[k], tip))
            break;
        // A column beyond the end of columnTypes ends the skipping and so counts as quantitative.
        while (nextColumn < columnNames.size() && nextColumn < columnTypes.size() &&
               columnTypes[nextColumn] == "C")
            ++nextColumn;
        const bool have = nextColumn < columnNames.size();
        const std::string expected = have ? trimmed12(columnNames[nextColumn]) : std::string();
        // Tips already taken are dropped as well, so a failed read leaves no partial list, though
        // biplot stays true.
        if (!have || expected != trimmed12(tip.name)) {
            mismatch.expected = expected;
            mismatch.found = tip.name;
            records.clear();
            return false;
        }
        JointPlotRecord rec;
        rec.name = expected;
        rec.column = static_cast<std::int32_t>(nextColumn);
        rec.storedTip = tip.values;
        rec.plottedTip = tip.values;
        records.push_back(std::move(rec));
        ++nextColumn;
    }
    return true;
}

void JointPlotList::fromColumns(const std::vector<std::string>& columnNames,
                                const std::vector<std::string>& columnTypes) {
    records.clear();
    biplot = false;
    for (std::size_t c = 0; c < columnNames.size(); ++c) {
        if (c < columnTypes.size() && columnTypes[c] == "C")
            continue;
        JointPlotRecord rec;
        rec.name = trimmed12(columnNames[c]);
        rec.column = static_cast<std::int32_t>(c);
        records.push_back(std::move(rec));
    }
}

float JointPlotList::applyCutoff(float cutoff, int axisX, int axisY) {
    float longest = 0.0f;
    for (JointPlotRecord& rec : records) {
        const float rx = rec.r[static_cast<std::size_t>(axisX)];
        const float ry = rec.r[static_cast<std::size_t>(axisY)];
        // Multiplying by the absolute value squares r but keeps its direction: r of 0.6 and -0.5
        // give 0.36 and -0.25, a length of about 0.438. The axis indexes are not checked and must
        // be 0 to 2.
        rec.signedX = rx * std::fabs(rx);
        rec.signedY = ry * std::fabs(ry);
        const float length = std::sqrt(rec.signedX * rec.signedX + rec.signedY * rec.signedY);
        rec.shown = length >= cutoff;
        longest = std::max(longest, length);
    }
    return longest;
}

bool JointPlotList::anyShown() const {
    for (const JointPlotRecord& rec : records)
        if (rec.shown)
            return true;
    return false;
}

int JointPlotList::vectorEndX(int centreX, float signedX, float v, int vectorScale) {
    // The rounding to whole pixels comes before the percentage: 0.25 x 150 is 37.5, rounded to 38,
    // and at 150 percent the end lies 57 pixels from the centre.
    return centreX + static_cast<int>(std::lround(signedX * v)) * vectorScale / 100;
}

int JointPlotList::vectorEndY(int centreY, float signedY, float v, int vectorScale) {
    // Subtracted because pixel rows grow downwards while a positive component points up.
    return centreY - static_cast<int>(std::lround(signedY * v)) * vectorScale / 100;
}

float JointPlotList::vectorLength(float rangeX, float hScale, float rangeY, float vScale) {
    const float width = rangeX * hScale, height = rangeY * vScale;
    return (width > height ? width : height) / 2.0f;
}

float JointPlotList::fittedVectorLength(float v, int vectorScale, int right, int left, int up,
                                        int down) const {
    // A scale below 1 counts as 1 percent, which keeps the factor positive for the limits computed
    // below.
    const float percent = static_cast<float>(std::max(vectorScale, 1)) / 100.0f;
    auto fits = [&](float length) {
        for (const JointPlotRecord& r : records) {
            if (!r.shown)
                continue;
            const int dx = vectorEndX(0, r.signedX, length, vectorScale);
            const int dy = vectorEndY(0, r.signedY, length, vectorScale);
            if (dx > right || -dx > left || -dy > up || dy > down)
                return false;
        }
        return true;
    };
    if (fits(v))
        return v;
    // The largest length each component allows, then down a pixel at a
    // time where the rounding of the end still crosses the frame.
    float length = v;
    // A component of 0.5 at 200 percent covers 1 pixel per unit of length, so 80 pixels of room
    // allow a length of 80. Negative room counts as 0.
    for (const JointPlotRecord& r : records) {
        if (!r.shown)
            continue;
        const float ax = std::fabs(r.signedX) * percent, ay = std::fabs(r.signedY) * percent;
        if (ax > 0)
            length = std::min(length, static_cast<float>(std::max(r.signedX > 0 ? right : left, 0)) / ax);
        if (ay > 0)
            length = std::min(length, static_cast<float>(std::max(r.signedY > 0 ? up : down, 0)) / ay);
    }
    // Ends at 0 at the latest, where every vector end falls on the centre.
    while (length > 0 && !fits(length))
        length = std::max(0.0f, length - 1.0f);
    return length;
}

bool ParseJointPlotCutoff(const std::string& text, char decimalSeparator, float& value) {
    std::string t;
    for (char ch : text)
        if (ch != ' ')
            t += ch == decimalSeparator ? '.' : ch;
    if (t.empty())
        return false;
    double v = 0;
    const char* last = t.data() + t.size();
    const auto res = std::from_chars(t.data(), last, v);
    // Trailing characters are refused, and the range test is written as a negation so that a
    // parsed NaN fails too. `value` is untouched on failure.
    if (res.ec != std::errc() || res.ptr != last || !(v >= 0.0 && v <= 0.999))
        return false;
    value = static_cast<float>(v);
    return true;
}

std::string FormatJointPlotCutoff(float value, char decimalSeparator) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(value));
    std::string s = buffer;
    // "0.200" becomes ".200", while "1.000" keeps its first digit.
    if (s.size() > 1 && s[0] == '0')
        s.erase(0, 1);
    for (char& ch : s)
        if (ch == '.')
            ch = decimalSeparator;
    return s;
}

} // namespace graphs
