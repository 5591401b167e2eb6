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
#include <utility>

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
    // A 32-bit value cut to its low 32 bits, as the settings file's own
    // records read theirs; kept when the cut value lies outside lo..hi.
    void wrappedInt32(std::string_view key, std::int32_t& field, std::int64_t lo = INT32_MIN,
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
    void wrappedInt32(std::string_view key, std::int32_t field, std::int64_t = 0, std::int64_t = 0) const;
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

// Groups of fields that several preference records share with the same
// factory values; a record derives from the groups it has, so its windows
// keep reading `options.PrintBW` and so on.
struct MonochromeFlags {
    bool PrintBW = false;
    bool SaveBW = false;
    bool CopyBW = false;
    bool GrayScale = false;
    friend bool operator==(const MonochromeFlags&, const MonochromeFlags&) = default;
};

struct ToolBarHintsGifFlags {
    bool HideToolBar = false;
    bool ShowHints = true;
    bool TransparentGif = true;
    friend bool operator==(const ToolBarHintsGifFlags&, const ToolBarHintsGifFlags&) = default;
};

struct LegendFlags {
    bool ShowLegend = true;
    bool ShowLegendFrame = true;
    bool TransparentLegends = false;
    friend bool operator==(const LegendFlags&, const LegendFlags&) = default;
};

struct FrameTickLegendWeights {
    std::int16_t WeightFrame = 2;
    std::int16_t WeightTicks = 2;
    std::int16_t WeightLegendFrame = 1;
    friend bool operator==(const FrameTickLegendWeights&, const FrameTickLegendWeights&) = default;
};

struct JitteringPercents {
    std::int32_t XJitteringPercent = 5;
    std::int32_t YJitteringPercent = 5;
    friend bool operator==(const JitteringPercents&, const JitteringPercents&) = default;
};

// Runs of keys that several window kinds store under the same names, in
// the same order. Each is walked by the kind's own visitor at its place in
// the section, so the keys keep their order in the file.
template <class R, class V> void visitTickFlags(R& o, const V& v) {
    v.boolean("Tick Marks", o.TickMarks);
    v.boolean("Tick Labels", o.TickLabels);
    v.boolean("Label Every Other Tick", o.LabelEveryOtherTick);
}

template <class R, class V> void visitTitleAndTickFlags(R& o, const V& v) {
    v.boolean("Graph Title", o.GraphTitle);
    v.boolean("Axis Titles", o.AxisTitles);
    visitTickFlags(o, v);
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

template <class R, class V> void visitJitteringPercents(R& o, const V& v) {
    v.int32("X Jittering Percent", o.XJitteringPercent);
    v.int32("Y Jittering Percent", o.YJitteringPercent);
}

// The run from "Graph Title" to "Weight Legend Frame" that the box plot and
// the scatterplot store alike.
template <class R, class V> void visitTitleToLegendWeights(R& o, const V& v) {
    visitTitleAndTickFlags(o, v);
    visitMonochromeFlags(o, v);
    visitToolBarHintsGifFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    visitFrameTickLegendWeights(o, v);
}

// The one description of a graph preference record R: a specialization
// next to the record gives
//   section    the name of its section;
//   fontNames  the names of its fonts in file order (each font is stored
//              as the keys "<name> Name", "<name> Size" and "<name> Style");
//   fontSizes  the factory sizes of the fonts (every factory font is a
//              plain "Arial");
//   describe(o, v)  every key of the record in file order: its name, the
//              field and, for table indexes, the range it must lie in;
// and optionally keepUnstored(from, to) for fields no file stores, which a
// read leaves as they were. The record's member initializers are its
// factory values. Reading, writing, the factory values and the option files
// of the record all follow this one description.
template <class R> struct GraphRecord;

template <class R> using FontsOf = std::array<TGraphFont, GraphRecord<R>::fontNames.size()>;
template <class R> inline constexpr int kFontCount = static_cast<int>(GraphRecord<R>::fontNames.size());

template <class R> const R& recordDefaults() {
    static const R factory;
    return factory;
}

template <class R> const FontsOf<R>& fontDefaults() {
    static const FontsOf<R> fonts = arialFonts(GraphRecord<R>::fontSizes);
    return fonts;
}

// The record and fonts from their section: both start from their factory
// values, then the keys and the fonts follow in file order.
template <class R> void readSection(const tavrel::app::IniFile& ini, R& options, FontsOf<R>& fonts) {
    using D = GraphRecord<R>;
    if constexpr (requires(const R& from, R& to) { D::keepUnstored(from, to); }) {
        R factory = recordDefaults<R>();
        D::keepUnstored(options, factory);
        options = std::move(factory);
    } else {
        options = recordDefaults<R>();
    }
    fonts = fontDefaults<R>();
    const GraphSectionReader r(ini, D::section);
    D::describe(options, r);
    r.fonts(D::fontNames.data(), fonts.data(), static_cast<int>(fonts.size()));
}

// The same keys and fonts written back, in the same order.
template <class R> void writeSection(tavrel::app::IniFile& ini, const R& options, const FontsOf<R>& fonts) {
    using D = GraphRecord<R>;
    const GraphSectionWriter w(ini, D::section);
    D::describe(options, w);
    w.fonts(D::fontNames.data(), fonts.data(), static_cast<int>(fonts.size()));
}

// An option file read into the current settings: an unreadable file reads
// as an empty one, so `read` still sets factory values; false then.
bool readOptionFile(const std::string& path, const std::function<void(const tavrel::app::IniFile&)>& read);
// The current settings written into an option file, keeping its other
// sections; false when the file cannot be read or saved, and `reason`, when
// given, then says why in the system's words. The file is replaced whole
// or not at all.
bool writeOptionFile(const std::string& path, const std::function<void(tavrel::app::IniFile&)>& write,
                     std::string* reason = nullptr);

// A record without fonts (GraphRecord<R> gives only `section` and
// `describe`) from its section, starting from its factory values, and back.
template <class R> void readKeys(const tavrel::app::IniFile& ini, R& options) {
    options = recordDefaults<R>();
    GraphRecord<R>::describe(options, GraphSectionReader(ini, GraphRecord<R>::section));
}

template <class R> void writeKeys(tavrel::app::IniFile& ini, const R& options) {
    GraphRecord<R>::describe(options, GraphSectionWriter(ini, GraphRecord<R>::section));
}

// The record and fonts from and to an option file of their window kind;
// false when the file cannot be read or written.
template <class R> bool readRecordFile(const std::string& path, R& options, FontsOf<R>& fonts) {
    return readOptionFile(path, [&](const tavrel::app::IniFile& ini) { readSection(ini, options, fonts); });
}

template <class R>
bool writeRecordFile(const std::string& path, const R& options, const FontsOf<R>& fonts,
                     std::string* reason = nullptr) {
    return writeOptionFile(
        path, [&](tavrel::app::IniFile& ini) { writeSection(ini, options, fonts); }, reason);
}

} // namespace graphs
