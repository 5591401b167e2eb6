#include "graphs/common/core/TDendrogramOptions.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "base/core/IniFile.h"

namespace graphs {

namespace {

template <class R, class V> void visitFields(R& o, const V& v) {
    v.boolean("Cluster Title", o.ClusterTitle);
    v.boolean("Axis Titles", o.AxisTitles);
    v.boolean("Distance Scale", o.DistanceScale);
    v.boolean("Information Scale", o.InformationScale);
    visitMonochromeFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    v.boolean("Show Hints", o.ShowHints);
    v.boolean("Transparent Gif", o.TransparentGif);
    v.int16("Legend Orientation", o.LegendOrientation);
    v.int16("Scale Line", o.ScaleLine, 0, kLastLineWeight);
    v.int16("Weight Ticks", o.WeightTicks, 0, kLastLineWeight);
    v.int16("Tree Lines", o.TreeLines, 0, kLastLineWeight);
    v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
    v.int16("Weight Matrix Element", o.WeightMatrixElement, 0, kLastLineWeight);
    v.int16("Weight Boxes", o.WeightBoxes, 0, kLastLineWeight);
    v.int32("Symbol Size", o.SymbolSize);
    v.boolean("Font Size Controlled", o.FontSizeControlled);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int32("Line Spacing", o.LineSpacing);
    v.int32("Dendrogram Length Rows", o.DendrogramLengthRows);
    v.int32("Dendrogram Length Cols", o.DendrogramLengthCols);
    v.int32("Matrix Coding", o.MatrixCoding);
    v.int32("Matrix Coding Value", o.MatrixCodingValue);
    v.int32("Matrix Coding Numeric", o.MatrixCodingNumeric);
    v.int16("Matrix Coding Color", o.MatrixCodingColor, 0, kLastColorIndex);
    v.int32("Presence Color", o.PresenceColor, 0, kLastColorIndex);
    v.int16("Matrix Element Symbol", o.MatrixElementSymbol);
    v.boolean("Row Labels", o.RowLabels);
    v.boolean("Show Matrix Coding Legend", o.ShowMatrixCodingLegend);
    v.boolean("Distance Scale Two Way", o.DistanceScaleTwoWay);
    v.boolean("Information Scale Two Way", o.InformationScaleTwoWay);
    v.int32("Box Draw Color", o.BoxDrawColor);
}

} // namespace

const std::array<const char*, kDendrogramFontCount>& dendrogramFontNames() {
    static const std::array<const char*, kDendrogramFontCount> names = {
        "Cluster Title", "Axis Titles", "Row Labels", "Tick Labels", "Legend Labels", "Text Labels"};
    return names;
}

const TDendrogramOptions& DendrogramOptionDefaults() {
    static const TDendrogramOptions factory;
    return factory;
}

const DendrogramFontArray& DendrogramFontDefaults() {
    static const DendrogramFontArray fonts = arialFonts<kDendrogramFontCount>({18, 18, 10, 12, 10, 16});
    return fonts;
}

void readDendrogramSection(const tavrel::app::IniFile& ini, TDendrogramOptions& options,
                           DendrogramFontArray& fonts, std::int32_t& pages) {
    readRecordSection(ini, kDendrogramSection, options, DendrogramOptionDefaults(), fonts,
                      DendrogramFontDefaults(), dendrogramFontNames(), [&pages](auto& o, const auto& r) {
                          visitFields(o, r);
                          pages = kDendrogramPrintingPagesDefault;
                          r.int32("Printing Pages", pages, 1, 999);
                      });
}

void writeDendrogramSection(tavrel::app::IniFile& ini, const TDendrogramOptions& options,
                            const DendrogramFontArray& fonts, std::int32_t pages) {
    writeRecordSection(ini, kDendrogramSection, options, fonts, dendrogramFontNames(),
                       [pages](const auto& o, const auto& w) {
                           visitFields(o, w);
                           w.int32("Printing Pages", pages);
                       });
}

bool ReadDendrogramOptions(GraphState& state, const std::string& path) {
    return readOptionFile(path, [&state](const tavrel::app::IniFile& ini) {
        readDendrogramSection(ini, state.dendrogramOptions, state.dendrogramFonts,
                              state.dendrogramPrintingPages);
    });
}

bool WriteDendrogramOptions(const GraphState& state, const std::string& path) {
    return writeOptionFile(path, [&state](tavrel::app::IniFile& ini) {
        writeDendrogramSection(ini, state.dendrogramOptions, state.dendrogramFonts,
                               state.dendrogramPrintingPages);
    });
}

} // namespace graphs
