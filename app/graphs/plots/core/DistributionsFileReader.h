// The distributions file (.gr; Distrib.gr as freqcurves7 writes it): a
// binary table of R rows by C columns of IEEE singles, column 0 the x
// values, every further column one curve at those x values. The header
// names the version ("v.11": names 13 bytes wide, "v.10": 9), the kind 4,
// the title, R, C, the missing-value marker, the value-axis title and a
// 51-byte settings block; the column names, one type byte per column and
// the rows (a name, then C singles) follow.
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace graphs {

inline constexpr int MaxDistributionSeries = 32; // series, legend and colour tables hold 32
inline constexpr int DistributionsHeaderBytes = 131;
inline constexpr int DistributionsSettingsBytes = 51;

struct DistributionsHeader {
    int NameWidth = 0; // W: 13 for version 11 files, 9 for version 10
    std::string Title;
    std::int32_t RowCount = 0;
    std::int32_t ColumnCount = 0;
    float MissingValue = 0;
    std::string ValueAxisTitle; // trimmed; "Frequency" for discrete files
    bool Discrete = false;
    std::array<std::uint8_t, DistributionsSettingsBytes> Settings{};
    std::string XVariableName;
    // The listed distributions in column order: name and true column number
    // (1 .. C-1); columns named "MISSING" are left out.
    std::vector<std::pair<std::string, std::int32_t>> Items;

    std::int64_t dataOffset() const { return 182 + NameWidth + std::int64_t(ColumnCount) * (NameWidth + 1); }
    std::int64_t rowBytes() const { return NameWidth + 4 * std::int64_t(ColumnCount); }
    // Settings byte 0 zero: the file opens in the multiple-distributions mode.
    bool opensMultiple() const { return Settings[0] == 0; }
    // The distribution the file asks to show in single mode (an index into
    // Items), or -1 when it names none that exists (0 is not applied).
    int singleIndex() const;
};

enum class DistributionsReadStatus {
    Ok,
    CannotOpen,  // quiet
    ShortHeader, // quiet
    Unsupported, // "<name> is not a supported graph file."
    ShortRead,   // quiet: nothing plotted
};

// Reads and checks the header, the value-axis title, the settings block and
// the column names from a stream of `size` bytes. The counts are checked
// against the size before anything is sized from them.
DistributionsReadStatus readDistributionsHeader(std::istream& in, std::uint64_t size,
                                                DistributionsHeader& header);

// The version area's name width: 13 for "v.11", 9 for "v.10", 0 otherwise
// (the text up to the first NUL within the first 23 bytes).
int distributionsNameWidth(const char* first23);

struct TDistributionPoint {
    std::string Name; // trimmed, at most 12 characters
    float Value[2] = {0, 0};
    bool Missing = false;
    bool InRange = true;
    std::int32_t Series = 0;
};

// Appends the points of one column as series `series`: one per row read;
// a short row ends the column quietly, the rows before it kept.
void readDistributionColumn(std::istream& in, std::uint64_t size, const DistributionsHeader& header,
                            std::int32_t column, std::int32_t series,
                            std::vector<TDistributionPoint>& points);

// The default multiple-distributions selection: every listed item but a
// lognormal curve, at most MaxDistributionSeries of them.
std::vector<int> defaultDistributionSelection(const DistributionsHeader& header);

// Rewrites the settings block of a copy so that it reopens in single mode
// on item `itemIndex`; false when the file cannot be opened or is short.
bool patchDistributionsSettings(const std::string& path, int itemIndex);

} // namespace graphs
