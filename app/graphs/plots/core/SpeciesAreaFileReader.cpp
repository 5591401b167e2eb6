/*
 * Turns the text of a species-area file into rows of means and bands, along with the smallest and
 * largest value of each, which later scale the axes. The path reader loads the bytes and hands
 * them to the parser, which checks the header, then takes fixed-width fields line by line and
 * stops at the first bad one. Each result carries a status and, for a bad data value, a file line
 * that the message function turns into text. Rows already read stay in the data after a failure.
 */
#include "graphs/plots/core/SpeciesAreaFileReader.h"

#include "graphs/plots/core/PlotFileText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace graphs {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

void widen(float v, float& lo, float& hi) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
}

} // namespace

// The scan checks the whole syntax before from_chars runs, because from_chars alone would also
// take "inf" and "nan" and would stop quietly at trailing text. "5." and ".5" pass, "." and "1e"
// fail. On failure `value` is left untouched.
bool parseSpeciesAreaReal(std::string_view text, float& value) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    if (digits == 0)
        return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t expDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i)
            ++expDigits;
        if (expDigits == 0)
            return false;
    }
    if (i != text.size())
        return false;
    // from_chars ignores the locale, so "." is the decimal point even where
    // the program runs with a comma locale. It takes no leading "+".
    std::string_view number = text.substr(start);
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double d = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
    // The limit lies just under the largest float, so the cast below cannot overflow to infinity.
    if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d) ||
        std::fabs(d) > 3.4e38)
        return false;
    value = static_cast<float>(d);
    return true;
}

SpeciesAreaReadResult readSpeciesArea(std::string_view bytes, SpeciesAreaData& data,
                                      const std::function<bool()>& aborted) {
    data = SpeciesAreaData{};
    PlotFileLines lines(bytes);
    std::string_view line;
    const auto invalid = [](std::int32_t lineNumber = 0) {
        return SpeciesAreaReadResult{SpeciesAreaReadStatus::Invalid, lineNumber};
    };
    // A missing header line is treated as an empty one: it fails the signature test here, while a
    // missing title simply gives an empty title.
    if (!lines.next(line))
        line = {};
    if (line != "Spparea")
        return invalid();
    if (!lines.next(line))
        line = {};
    {
        const std::size_t a = line.find_first_not_of(" \t");
        const std::size_t b = line.find_last_not_of(" \t");
        data.Title = a == std::string_view::npos ? std::string() : std::string(line.substr(a, b - a + 1));
    }
    if (!lines.next(line))
        line = {};
    std::int64_t count = 0;
    // A negative count would make every later index meaningless.
    if (!parsePlotFileCount(plotFileField(line, 0, 12), count, false) || count < 0)
        return invalid();
    const std::int64_t n = count;
    // Starts as if every row had a species s.d.; N = 0 gives -1, no band row, and the loop does
    // not run.
    data.LastBandRow = static_cast<std::int32_t>(std::min<std::int64_t>(n - 1, INT32_MAX));
    for (std::int64_t i = 0; i < n; ++i) {
        if (i % 50 == 0 && aborted && aborted())
            return {SpeciesAreaReadStatus::Aborted, 0};
        if (!lines.next(line))
            break; // fewer data lines than announced: the rows present count
        if (line.empty())
            continue; // uses up one of the N rows
        // The first row decides for the whole file: four fields of 16 characters need 64, so a
        // shorter line means there are no distance columns.
        if (i == 0 && line.size() < 64)
            data.NoDistanceCurve = true;
        const std::int32_t lineNumber = static_cast<std::int32_t>(std::min<std::int64_t>(i + 4, INT32_MAX));
        TSpeciesAreaRow row;
        if (!parseSpeciesAreaReal(plotFileField(line, 0, 16), row.SpeciesMean))
            return invalid(lineNumber);
        widen(row.SpeciesMean, data.SpeciesMeanMinimum, data.SpeciesMeanMaximum);
        const bool last = i == n - 1;
        // The species s.d. fills characters 16 to 31. In the last row a short line or a blank at
        // 31 means that it is absent; in earlier rows it must parse or the file is invalid.
        if (!last || (line.size() > 31 && line[31] != ' ')) {
            float sd = 0;
            if (!parseSpeciesAreaReal(plotFileField(line, 16, 16), sd))
                return invalid(lineNumber);
            // The band is two standard deviations either side of the mean: a mean of 20 with s.d.
            // 1.5 gives 17 to 23.
            row.SpeciesUpper = row.SpeciesMean + 2 * sd;
            row.SpeciesLower = row.SpeciesMean - 2 * sd;
            row.HasSpeciesBand = true;
            widen(row.SpeciesLower, data.SpeciesBandMinimum, data.SpeciesBandMaximum);
            widen(row.SpeciesUpper, data.SpeciesBandMinimum, data.SpeciesBandMaximum);
        } else {
            // Reached only for the last row, so with N = 10 the value goes from 9 to 8.
            --data.LastBandRow;
        }
        if (!data.NoDistanceCurve) {
            if (!parseSpeciesAreaReal(plotFileField(line, 32, 16), row.DistanceMean))
                return invalid(lineNumber);
            widen(row.DistanceMean, data.DistanceMeanMinimum, data.DistanceMeanMaximum);
            // Here the length of the last line decides whether the s.d. is expected; without it
            // HasDistanceBand stays false and the band's minimum and maximum are not touched.
            if (!last || line.size() > 48) {
                float sd = 0;
                if (!parseSpeciesAreaReal(plotFileField(line, 48, 16), sd))
                    return invalid(lineNumber);
                row.DistanceUpper = row.DistanceMean + 2 * sd;
                row.DistanceLower = row.DistanceMean - 2 * sd;
                row.HasDistanceBand = true;
                widen(row.DistanceLower, data.DistanceBandMinimum, data.DistanceBandMaximum);
                widen(row.DistanceUpper, data.DistanceBandMinimum, data.DistanceBandMaximum);
            }
        }
        data.Rows.push_back(row);
    }
    return {};
}

SpeciesAreaReadResult readSpeciesAreaFile(const std::string& path, SpeciesAreaData& data,
                                          const std::function<bool()>& aborted) {
    // Binary mode passes the bytes on without any translation of line ends or character codes.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // Clears what an earlier read left, as readSpeciesArea does on its own path.
        data = SpeciesAreaData{};
        return {SpeciesAreaReadStatus::CannotOpen, 0};
    }
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return readSpeciesArea(bytes, data, aborted);
}

std::string speciesAreaReadMessage(const std::string& path, const SpeciesAreaReadResult& result) {
    switch (result.status) {
    case SpeciesAreaReadStatus::CannotOpen:
        return "Could not access " + path;
    case SpeciesAreaReadStatus::Invalid: {
        std::string text = path + " invalid species-area curves file.";
        if (result.errorLine > 0)
            text += " Error in line " + std::to_string(result.errorLine);
        return text;
    }
    default:
        return {};
    }
}

} // namespace graphs
