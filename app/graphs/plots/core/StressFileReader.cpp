/*
 * Parses the bytes of a stress file line by line into records and two maxima, and words the
 * message for a read that fails. Opening a path is kept apart from parsing: readStressFile loads a
 * bounded block and passes it to readStress, which resets the caller's data before it looks at the
 * first line. The status and line number in the result are what stressReadMessage turns into text.
 */
#include "graphs/plots/core/StressFileReader.h"

#include "graphs/plots/core/PlotFileText.h"
#include "graphs/plots/core/SpeciesAreaFileReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace graphs {

namespace {

// Strips spaces alone; the view returned still points into the caller's text.
std::string_view stressTrimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// A stress is a percentage: a value outside 0..100 is not one the scaling
// library writes, and would make an axis of unbounded ticks.
bool parseStress(std::string_view field, float& v) {
    return parseSpeciesAreaReal(field, v) && v >= 0.0f && v <= 100.0f;
}

} // namespace

StressReadResult readStress(std::string_view bytes, StressData& data, const std::function<bool()>& aborted) {
    data = StressData{};
    StressReadResult r;
    PlotFileLines lines(bytes);
    std::string_view line;
    // Records are dropped on failure, but title, count and maxima keep what was read so far.
    const auto invalid = [&](std::int32_t lineNo) {
        data.Records.clear();
        r.status = StressReadStatus::Invalid;
        r.errorLine = lineNo;
        return r;
    };
    if (!lines.next(line))
        return invalid(0);
    // Must come before the comparison with "Stress", which a line announcing missing scree data
    // would fail as Invalid.
    if (line.find("No") != std::string_view::npos) {
        r.status = StressReadStatus::NoScreeData;
        r.firstLine = std::string(line);
        return r;
    }
    if (line != "Stress")
        return invalid(0);
    if (!lines.next(line))
        return invalid(0);
    if (line == "Both")
        data.Both = true;
    else if (line != "Real")
        return invalid(0);
    if (!lines.next(line))
        return invalid(0);
    data.Title = std::string(stressTrimmed(line));
    std::int64_t n = 0;
    // The bound is checked before n is narrowed to 32 bits and used to reserve memory.
    if (!lines.next(line) || !parsePlotFileCount(plotFileField(line, 0, 12), n, true) || n < 0 ||
        n > MaxStressDimensions)
        return invalid(0);
    data.DimensionCount = static_cast<std::int32_t>(n);
    data.Records.reserve(static_cast<std::size_t>(n));
    for (std::int32_t k = 0; k < data.DimensionCount; ++k) {
        // The default callback is empty and calling it would throw, hence the test of aborted
        // itself.
        if (k % 50 == 0 && aborted && aborted()) {
            data.Records.clear();
            r.status = StressReadStatus::Aborted;
            return r;
        }
        if (!lines.next(line))
            break; // a short file ends the data without complaint
        // With N = 3 and a blank second line, Records holds two entries and the third line's
        // values sit at index 1, so an index is not a dimension number.
        if (line.empty())
            continue; // counts towards N, leaves no record
        TStressRecord rec;
        const std::int32_t lineNo = 5 + k;
        if (!parseStress(plotFileField(line, 0, 9), rec.RealStress))
            return invalid(lineNo);
        data.MaxRealStress = std::max(data.MaxRealStress, rec.RealStress);
        if (data.Both) {
            if (!parseStress(plotFileField(line, 27, 9), rec.RandomMinimum) ||
                !parseStress(plotFileField(line, 36, 9), rec.RandomMean) ||
                !parseStress(plotFileField(line, 45, 9), rec.RandomMaximum))
                return invalid(lineNo);
            data.MaxRandomStress = std::max(data.MaxRandomStress, rec.RandomMaximum);
        }
        data.Records.push_back(rec);
    }
    // Without records both maxima stay at -3.4e38.
    if (!data.Both)
        data.MaxRandomStress = data.MaxRealStress;
    return r;
}

StressReadResult readStressFile(const std::string& path, StressData& data,
                                const std::function<bool()>& aborted) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        data = StressData{};
        StressReadResult r;
        r.status = StressReadStatus::CannotOpen;
        return r;
    }
    // Only the first lines matter; a stress file of N <= 99 lines is small,
    // so a much larger file is read no further than a few kilobytes past it.
    std::string bytes;
    bytes.resize(64 * 1024);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the block ends the read early; gcount gives the bytes that arrived, and
    // the zero padding goes.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return readStress(bytes, data, aborted);
}

std::string stressReadMessage(const std::string& path, const StressReadResult& result) {
    switch (result.status) {
    case StressReadStatus::CannotOpen:
        return "Could not access " + path;
    case StressReadStatus::NoScreeData:
        return result.firstLine;
    case StressReadStatus::Invalid: {
        std::string m = path + " invalid stress file.";
        if (result.errorLine > 0)
            m += " Error in line " + std::to_string(result.errorLine);
        return m;
    }
    default:
        return {};
    }
}

} // namespace graphs
