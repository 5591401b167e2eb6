/*
 * Reads the binary distributions table in two stages and can rewrite its settings block in place.
 * readDistributionsHeader must succeed first, because readDistributionColumn works out its offsets
 * from the name width and column count found there. Each column read appends points to the
 * caller's vector, so several curves can share one vector and are told apart by their series
 * number. Selections and the single-mode setting are indexes into Items, whereas reading a column
 * needs the true column number stored beside the name.
 */
#include "graphs/plots/core/DistributionsFileReader.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace graphs {

namespace {

// Text up to the first NUL within its field, trimmed of blanks.
std::string fieldText(const char* p, std::size_t width) {
    // The field need not end in a NUL, so the width bounds the scan. Two blanks, "Ab", a blank and
    // a NUL give n = 5, then a = 2 and n = 4, hence "Ab". A field of blanks gives an empty string,
    // since a stops at n.
    std::size_t n = 0;
    while (n < width && p[n] != '\0')
        ++n;
    std::size_t a = 0;
    while (a < n && p[a] == ' ')
        ++a;
    while (n > a && p[n - 1] == ' ')
        --n;
    return std::string(p + a, n - a);
}

bool readExactly(std::istream& in, char* to, std::int64_t n) {
    // A short read also leaves the stream in a failed state, which has to be cleared before the
    // stream is used again.
    in.read(to, static_cast<std::streamsize>(n));
    return in.gcount() == n;
}

std::int32_t int32At(const char* p) {
    // Bytes are joined from the highest down, so the result doesn't depend on the machine's byte
    // order: 2C 01 00 00 gives 300. The unsigned cast keeps bytes of 80 hex and above from being
    // sign-extended over the others.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    std::int32_t r;
    std::memcpy(&r, &v, 4);
    return r;
}

float singleAt(const char* p) {
    // Same little-endian assembly as int32At, with the bits then copied into a float: 00 00 80 3F
    // becomes 3F800000 hex, which is 1.0.
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

int distributionsNameWidth(const char* first23) {
    const std::string version(first23, strnlen(first23, 23));
    if (version.find("v.11") != std::string::npos)
        return 13;
    if (version.find("v.10") != std::string::npos)
        return 9;
    return 0;
}

int DistributionsHeader::singleIndex() const {
    // The index is a signed 16-bit number, low byte first. Bytes 2 and 0 give item 2 if at least
    // three items exist; FF FF gives -1 and is refused like 0 or an index past the end.
    const int index = static_cast<std::int16_t>(Settings[29] | (Settings[30] << 8));
    return index > 0 && index < static_cast<int>(Items.size()) ? index : -1;
}

DistributionsReadStatus readDistributionsHeader(std::istream& in, std::uint64_t size,
                                                DistributionsHeader& h) {
    // Resetting first keeps values of an earlier file from surviving a failed read. After a status
    // other than Ok the header may be only partly filled.
    h = DistributionsHeader{};
    char head[DistributionsHeaderBytes];
    if (size < DistributionsHeaderBytes || !readExactly(in, head, DistributionsHeaderBytes))
        return DistributionsReadStatus::ShortHeader;
    h.NameWidth = distributionsNameWidth(head);
    // Refusing width 0 here also protects the division by w further down.
    if (h.NameWidth == 0 || head[36] != 4)
        return DistributionsReadStatus::Unsupported;
    const int w = h.NameWidth;
    h.Title = fieldText(head + 38, 81);
    h.RowCount = int32At(head + 119);
    h.ColumnCount = int32At(head + 123);
    h.MissingValue = singleAt(head + 127);
    // 13 bytes are enough because w can only be 9 or 13 at this point.
    char title[13];
    if (!readExactly(in, title, w))
        return DistributionsReadStatus::ShortRead;
    h.ValueAxisTitle = fieldText(title, static_cast<std::size_t>(w));
    // Older writers mark discrete distributions "Freq."; freqcurves7 writes
    // "Frequency" (and "Density" for continuous ones).
    h.Discrete = h.ValueAxisTitle == "Freq." || h.ValueAxisTitle == "Frequency";
    if (h.Discrete)
        h.ValueAxisTitle = "Frequency";
    if (!readExactly(in, reinterpret_cast<char*>(h.Settings.data()), DistributionsSettingsBytes))
        return DistributionsReadStatus::ShortRead;
    // The counts come from the file: the names and the rows they promise
    // must fit in it before anything is sized from them.
    const std::int64_t c = h.ColumnCount, r = h.RowCount;
    // For version 11 this is 131 + 13 + 51 = 195, so a file of 1000 bytes can hold at most 805 /
    // 13 = 61 names. Dividing the size, instead of multiplying the count, keeps a huge count out
    // of the arithmetic. The row count is only tested for its sign here; readDistributionColumn
    // limits it to the file's size.
    const std::int64_t afterSettings = DistributionsHeaderBytes + w + DistributionsSettingsBytes;
    if (c < 1 || r < 0 || c > (static_cast<std::int64_t>(size) - afterSettings) / w)
        return DistributionsReadStatus::ShortRead;
    std::vector<char> names(static_cast<std::size_t>(c * w));
    if (!readExactly(in, names.data(), c * w))
        return DistributionsReadStatus::ShortRead;
    h.XVariableName = fieldText(names.data(), static_cast<std::size_t>(w));
    // Column 0 holds the x values, so the list starts at 1. Skipped names still use up a number:
    // x, Obs, MISSING, Norm gives Obs with column 1 and Norm with column 3.
    for (std::int64_t k = 1; k < c; ++k) {
        std::string name = fieldText(names.data() + k * w, static_cast<std::size_t>(w));
        if (name == "MISSING")
            continue;
        h.Items.emplace_back(std::move(name), static_cast<std::int32_t>(k));
    }
    return DistributionsReadStatus::Ok;
}

void readDistributionColumn(std::istream& in, std::uint64_t size, const DistributionsHeader& h,
                            std::int32_t column, std::int32_t series,
                            std::vector<TDistributionPoint>& points) {
    if (column < 0 || column >= h.ColumnCount || h.NameWidth <= 0)
        return;
    // With 13-byte names and 4 columns the rows start at 182 + 13 + 4 * 14 = 251 and take 13 + 16
    // = 29 bytes each. A 1000-byte file then holds 749 / 29 = 25 whole rows, even if the header
    // promises 40.
    const std::int64_t start = h.dataOffset(), rowBytes = h.rowBytes();
    if (static_cast<std::int64_t>(size) <= start)
        return;
    // Only the rows the file really holds are read (and reserved for).
    const std::int64_t rows =
        std::min<std::int64_t>(h.RowCount, (static_cast<std::int64_t>(size) - start) / rowBytes);
    // An earlier short read on this stream would otherwise make the seek fail.
    in.clear();
    in.seekg(start);
    if (!in)
        return;
    std::vector<char> row(static_cast<std::size_t>(rowBytes));
    points.reserve(points.size() + static_cast<std::size_t>(std::max<std::int64_t>(rows, 0)));
    const int w = h.NameWidth;
    for (std::int64_t i = 0; i < rows; ++i) {
        if (!readExactly(in, row.data(), rowBytes))
            return;
        TDistributionPoint p;
        p.Name = fieldText(row.data(), static_cast<std::size_t>(w));
        if (p.Name.size() > 12)
            p.Name.resize(12);
        // The singles follow the row name: x is at offset w and column 3 of a version 11 file at
        // 13 + 12 = 25.
        p.Value[0] = singleAt(row.data() + w);
        p.Value[1] = singleAt(row.data() + w + 4 * column);
        // Only exact equality with the marker makes a value missing.
        p.Missing = p.Value[0] == h.MissingValue || p.Value[1] == h.MissingValue;
        p.Series = series;
        points.push_back(std::move(p));
    }
}

std::vector<int> defaultDistributionSelection(const DistributionsHeader& h) {
    std::vector<int> out;
    // The limit counts the chosen items, not those looked at, so a skipped lognormal curve doesn't
    // use up a place. The result holds indexes into Items, not column numbers.
    for (int i = 0;
         i < static_cast<int>(h.Items.size()) && static_cast<int>(out.size()) < MaxDistributionSeries; ++i) {
        const std::string& name = h.Items[static_cast<std::size_t>(i)].first;
        // The lognormal curve is left out by default: it is fitted to shifted
        // data and often dwarfs the others. freqcurves7 names it "Lognormal".
        if (name == "Lognorm" || name == "Lognormal")
            continue;
        out.push_back(i);
    }
    return out;
}

bool patchDistributionsSettings(const std::string& path, int itemIndex) {
    // Opening for both reading and writing neither creates nor truncates the file, so the bytes
    // outside the block stay as they are.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!f)
        return false;
    char head[DistributionsHeaderBytes];
    if (!readExactly(f, head, DistributionsHeaderBytes))
        return false;
    const int w = distributionsNameWidth(head) == 13 ? 13 : 9;
    char skip[13];
    std::array<char, DistributionsSettingsBytes> block{};
    if (!readExactly(f, skip, w) || !readExactly(f, block.data(), DistributionsSettingsBytes))
        return false;
    // A nonzero first byte makes opensMultiple false when the file is read again.
    block[0] = 1;
    // Stored the way singleIndex reads it, low byte first: item 300 is 012C hex, written as 2C and
    // then 01.
    const auto index = static_cast<std::uint16_t>(static_cast<std::int16_t>(itemIndex));
    block[29] = static_cast<char>(index & 0xFF);
    block[30] = static_cast<char>(index >> 8);
    // Seeking puts the block back where it was read, and a file stream needs a seek between
    // reading and writing.
    f.seekp(DistributionsHeaderBytes + w);
    f.write(block.data(), DistributionsSettingsBytes);
    // Flushing before the test lets a failure to write the buffered bytes show up in the result.
    return static_cast<bool>(f.flush());
}

} // namespace graphs
