// Reading and writing one graph preference section of an INI file. Every
// section walks its record with one visitor, so reading and writing keep the
// same keys in the same order. The reader expects the record and the fonts
// to hold their factory values when it starts: a key that is missing, or
// holds something that is not a number, or a table index out of range,
// leaves the factory value in place.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

// The decimal separator of real texts held in memory (the user's locale).
// Files always hold '.'. The program sets it once at start-up.
char& GraphDecimalSeparator();

// Bounds of the fixed tables that option values index.
inline constexpr int kLastColorIndex = 31;
inline constexpr int kLastBackground = 3;
inline constexpr int kLastLineWeight = 10;
inline constexpr int kLastLineStyle = 4;
inline constexpr int kLastFrameType = 2;
inline constexpr int kLastTickType = 2;
inline constexpr int kLastLabelsFrom = 2;

class GraphSectionReader {
  public:
    GraphSectionReader(const tavrel::app::IniFile& ini, std::string_view section,
                       char decimal = GraphDecimalSeparator());

    void boolean(std::string_view key, bool& field) const;
    // 16-bit values are cut to their low 16 bits, as the record holds them.
    void int16(std::string_view key, std::int16_t& field, int lo = INT16_MIN, int hi = INT16_MAX) const;
    void int32(std::string_view key, std::int32_t& field, std::int64_t lo = INT32_MIN,
               std::int64_t hi = INT32_MAX) const;
    // A symbol code: below 1024 with a size (value mod 32) of at most 17.
    void symbol(std::string_view key, std::int16_t& field) const;
    void symbol(std::string_view key, std::int32_t& field) const;
    void text(std::string_view key, std::string& field) const;
    // A number held with the locale's separator and stored with '.'.
    void realText(std::string_view key, std::string& field) const;
    // As realText, cut to 8 characters.
    void shortRealText(std::string_view key, std::string& field) const;
    void fonts(const char* const* names, TGraphFont* fonts, int count) const;

  private:
    const tavrel::app::IniFile& ini_;
    std::string section_;
    char decimal_;
};

class GraphSectionWriter {
  public:
    GraphSectionWriter(tavrel::app::IniFile& ini, std::string_view section,
                       char decimal = GraphDecimalSeparator());

    void boolean(std::string_view key, bool field) const;
    void int16(std::string_view key, std::int16_t field, int = 0, int = 0) const;
    void int32(std::string_view key, std::int32_t field, std::int64_t = 0, std::int64_t = 0) const;
    void symbol(std::string_view key, std::int32_t field) const;
    void text(std::string_view key, const std::string& field) const;
    void realText(std::string_view key, const std::string& field) const;
    void shortRealText(std::string_view key, const std::string& field) const;
    void fonts(const char* const* names, const TGraphFont* fonts, int count) const;

  private:
    tavrel::app::IniFile& ini_;
    std::string section_;
    char decimal_;
};

// Factory fonts of a window kind: every font "Arial" with the given sizes
// and plain style.
template <std::size_t N> std::array<TGraphFont, N> arialFonts(const std::array<std::int32_t, N>& sizes) {
    std::array<TGraphFont, N> a;
    for (std::size_t i = 0; i < N; ++i)
        a[i] = TGraphFont{"Arial", sizes[i], 0};
    return a;
}

// Runs of keys that several window kinds store under the same names, in
// the same order. Each is walked by the kind's own visitor at its place in
// the section, so the keys keep their order in the file.
template <class R, class V> void visitTitleAndTickFlags(R& o, const V& v) {
    v.boolean("Graph Title", o.GraphTitle);
    v.boolean("Axis Titles", o.AxisTitles);
    v.boolean("Tick Marks", o.TickMarks);
    v.boolean("Tick Labels", o.TickLabels);
    v.boolean("Label Every Other Tick", o.LabelEveryOtherTick);
}

template <class R, class V> void visitMonochromeFlags(R& o, const V& v) {
    v.boolean("Print BW", o.PrintBW);
    v.boolean("Save BW", o.SaveBW);
    v.boolean("Copy BW", o.CopyBW);
    v.boolean("Gray Scale", o.GrayScale);
}

template <class R, class V> void visitToolBarHintsGifFlags(R& o, const V& v) {
    v.boolean("Hide ToolBar", o.HideToolBar);
    v.boolean("Show Hints", o.ShowHints);
    v.boolean("Transparent Gif", o.TransparentGif);
}

template <class R, class V> void visitLegendFlags(R& o, const V& v) {
    v.boolean("Show Legend", o.ShowLegend);
    v.boolean("Show Legend Frame", o.ShowLegendFrame);
    v.boolean("Transparent Legends", o.TransparentLegends);
}

template <class R, class V> void visitFrameTickLegendWeights(R& o, const V& v) {
    v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
    v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
}

// One window kind's record and fonts, read from a section: both start from
// their factory values, then `visit(options, reader)` walks the keys and the
// fonts follow last.
template <class Record, std::size_t N, class Visit>
void readRecordSection(const tavrel::app::IniFile& ini, std::string_view section, Record& options,
                       const Record& defaults, std::array<TGraphFont, N>& fonts,
                       const std::array<TGraphFont, N>& fontDefaults, const std::array<const char*, N>& names,
                       const Visit& visit) {
    options = defaults;
    fonts = fontDefaults;
    const GraphSectionReader r(ini, section);
    visit(options, r);
    r.fonts(names.data(), fonts.data(), static_cast<int>(N));
}

// The same keys and fonts written back, in the same order.
template <class Record, std::size_t N, class Visit>
void writeRecordSection(tavrel::app::IniFile& ini, std::string_view section, const Record& options,
                        const std::array<TGraphFont, N>& fonts, const std::array<const char*, N>& names,
                        const Visit& visit) {
    const GraphSectionWriter w(ini, section);
    visit(options, w);
    w.fonts(names.data(), fonts.data(), static_cast<int>(N));
}

// An option file read into the current settings: an unreadable file reads
// as an empty one, so `read` still sets factory values; false then.
bool readOptionFile(const std::string& path, const std::function<void(const tavrel::app::IniFile&)>& read);
// The current settings written into an option file, keeping its other
// sections; false when the file cannot be read or saved.
bool writeOptionFile(const std::string& path, const std::function<void(tavrel::app::IniFile&)>& write);

} // namespace graphs
