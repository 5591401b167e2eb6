#include "graphs/ordination/core/GraphOptionsFile.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/ShadeTable.h"
#include "options/core/IniFile.h"

#include <string>

namespace graphs {

using tavrel::app::IniFile;

namespace {

// One visitor over every stored field, so that reading and writing cannot
// drift apart.
template <class V> void visitFields(TGraphOptions& o, TGraphOptionExtras& x, V&& v) {
    v("Flexibility", o.Flexibility);
    v("EnvelopeStdDev", o.EnvelopeStdDev);
    v("Envelope Sparse Data Type", o.EnvelopeSparseDataType);
    v("Envelope Min To Plot", o.EnvelopeMinToPlot);
    v("Frame Type", o.FrameType);
    v("Tick Type", o.TickType);
    v("Tick Marks", o.TickMarks);
    v("Tick Labels", o.TickLabels);
    v("Label Every Other Tick", o.LabelEveryOtherTick);
    v("Overlay Tick Marks", o.OverlayTickMarks);
    v("Label Points Row", o.LabelPointsRow);
    v("Label Points Col", o.LabelPointsCol);
    v("Plot Points Row", o.PlotPointsRow);
    v("Plot Points Col", o.PlotPointsCol);
    v("Quadrant Labeling", o.QuadrantLabeling);
    v("Labels From", o.LabelsFrom);
    v("Symbols Row", o.SymbolsRow);
    v("Symbols Col", o.SymbolsCol);
    v("Color Symbols Row", o.ColorSymbolsRow);
    v("Color Symbols Col", o.ColorSymbolsCol);
    v("Quantitative Min Symbol Size", o.QuantitativeMinSymbolSize);
    v("Quantitative Max Symbol Size", o.QuantitativeMaxSymbolSize);
    v("Overlay Symbol Size", o.OverlaySymbolSize);
    v("Group Centroids Symbol", o.GroupCentroidsSymbol);
    v("Group Centroids", o.GroupCentroids);
    v("Group Centroid Labels", o.GroupCentroidLabels);
    v("Graph Title", o.GraphTitle);
    v("Axis Titles", o.AxisTitles);
    v("Show Quantitative", o.ShowQuantitative);
    v("Envelope", o.Envelope);
    v("Regression", o.Regression);
    v("Print BW", o.PrintBW);
    v("Save BW", o.SaveBW);
    v("Copy BW", o.CopyBW);
    v("Gray Scale", o.GrayScale);
    v("Hide ToolBar", o.HideToolBar);
    v("Min ToolBar", o.MinToolBar);
    v("Show Hints", o.ShowHints);
    v("Transparent Gif", o.TransparentGif);
    v("Toggle Overlay Buttons", o.ToggleOverlayButtons);
    v("Color Code", o.ColorCode);
    v("Symbol Code", o.SymbolCode);
    v("Show Legend", o.ShowLegend);
    v("Show Legend Frame", o.ShowLegendFrame);
    v("Transparent Legends", o.TransparentLegends);
    v("Legends Side By Side", o.LegendsSideBySide);
    v("Legend Symbol Order", o.LegendSymbolOrder);
    v("Legend Color Order", o.LegendColorOrder);
    v("Legend One Color Order", o.LegendOneColorOrder);
    v("Legend Hill Tops Order", o.LegendHillTopsOrder);
    v("Color Code Vectors", o.ColorCodeVectors);
    v("Successional Arrowheads", o.SuccessionalArrowheads);
    v("Joint Plot Arrowheads", o.JointPlotArrowheads);
    v("Column Lines Arrowheads", o.ColumnLinesArrowheads);
    v("Joint Plot Center Cross", o.JointPlotCenterCross);
    v("Joint Plot Labels", o.JointPlotLabels);
    v("Successional Weight Arrowheads", o.SuccessionalWeightArrowheads);
    v("Joint Plot Weight Arrowheads", o.JointPlotWeightArrowheads);
    v("Column Lines Weight Arrowheads", o.ColumnLinesWeightArrowheads);
    v("Weight Frame", o.WeightFrame);
    v("Weight Ticks", o.WeightTicks);
    v("Weight Legend Frame", o.WeightLegendFrame);
    v("Weight Regression Lines", o.WeightRegressionLines);
    v("Weight Envelope Lines", o.WeightEnvelopeLines);
    v("Weight Vectors", o.WeightVectors);
    v("Weight Grids", o.WeightGrids);
    v("Weight Joint Plots", o.WeightJointPlots);
    v("Weight Column Lines", o.WeightColumnLines);
    v("Weight Convex Hulls", o.WeightConvexHulls);
    v("Weight Weak", o.WeightWeak);
    v("Weight Strong", o.WeightStrong);
    v("Weight Contour Lines", o.WeightContourLines);
    v("Jittering Percent", o.JitteringPercent);
    v("Color Regression Lines", o.ColorRegressionLines);
    v("Color Envelope Lines", o.ColorEnvelopeLines);
    v("Color Vectors", o.ColorVectors);
    v("Color Grids", o.ColorGrids);
    v("Color Joint Plots", o.ColorJointPlots);
    v("Color Column Lines", o.ColorColumnLines);
    v("Graph Color", o.GraphColor);
    v("Show Weak Plexus", o.ShowWeakPlexus);
    v("Show Strong Plexus", o.ShowStrongPlexus);
    v("Weak Color", o.WeakColor);
    v("Strong Color", o.StrongColor);
    v("Weak Association", o.WeakAssociation);
    v("Strong Association", o.StrongAssociation);
    v("Plexus Filter", o.PlexusFilter);
    v("Show Contour Legend", o.ShowContourLegend);
    v("Show Contour Frame", o.ShowContourFrame);
    v("Contour Legend", o.ContourLegend);
    v("Contour Method", o.ContourMethod);
    v("Contour Interval Type", o.ContourIntervalType);
    v("Contour Starting Point", o.ContourStartingPoint);
    v("Contour Interval", o.ContourInterval);
    v("Contour Intervals", o.ContourIntervals);
    v("Contour Labels", o.ContourLabels);
    v("Contour Lines Interval", o.ContourLinesInterval);
    v("Contour Digits", o.ContourDigits);
    v("Contour Line Font Same", o.ContourLineFontSame);
    v("Contour Color", o.ContourColor);
    v("Contour Label Color", o.ContourLabelColor);
    v("Contour Label Orientation", o.ContourLabelOrientation);
    v("Contour Label Location", o.ContourLabelLocation);
    v("Contour Recurrent Labels", o.ContourRecurrentLabels);
    v("Contour Recurrent Spacing", o.ContourRecurrentSpacing);
    v("Contour Flexibility", o.ContourFlexibility);
    v("Contour Flexibility Type", o.ContourFlexibilityType);
    v("Contour Std Dev", o.ContourStdDev);
    v("Contour Sparse Data Type", o.ContourSparseDataType);
    v("Contour Min To Plot", o.ContourMinToPlot);
    v("Contour Gray Scale", o.ContourGrayScale);
    v("Contour Reverse", o.ContourReverse);
    v("Contour Starting Color", o.ContourStartingColor);
    v("Contour Ending Color", o.ContourEndingColor);
    v("Contour Luminance", o.ContourLuminance);
    v("Contour Starting Shade", o.ContourStartingShade);
    v("Contour Ending Shade", o.ContourEndingShade);
    v("Calc Contour R2", o.CalcContourR2);
    v("Contour Include R2", o.ContourIncludeR2);
    v("Contour Include xR2", o.ContourIncludeXR2);
    v("Hill Transparency", o.HillTransparency);
    v("Hill Percent", o.HillPercent);
    v("Hill Border Weight", o.HillBorderWeight);
    v("Hill Border Color", o.HillBorderColor);
    v("Hill Borders", o.HillBorders);
    v("Hill Flexibility", o.HillFlexibility);
    v("Hill Flexibility Type", o.HillFlexibilityType);
    v("Hill Show Legend", o.HillShowLegend);
    v("Hill Show Legend Frame", o.HillShowLegendFrame);
    v("Hill StdDev", o.HillStdDev);
    v("Convex Hulls Filled", o.ConvexHullsFilled);
    v("Hull Transparency", o.HullTransparency);
    v("Hull Border Weight", o.HullBorderWeight);
    v("Hull Borders", o.HullBorders);
    v("Hull Border Color", o.HullBorderColor);
    v("Species Frequency", x.SpeciesFrequency);
    v("Variance Distance", x.VarianceDistance);
    v("One Axis", x.OneAxis);
    v("Axis Scaling", x.AxisScaling);
    v("Variable Cutoff", x.VariableCutoff);
    v("Vector Scale", x.VectorScale);
    v("Gray Scale Index", x.GrayScaleIndex);
    v("Gray Scale Order", x.GrayScaleOrder);
    v("Starting Shade", x.StartingShade);
    v("Ending Shade", x.EndingShade);
    v("Shades", x.Shades);
    v("Shades For Lines", x.ShadesForLines);
}

struct Reader {
    const IniFile& ini;
    void operator()(const char* key, bool& f) const { f = ini.readBool(kGraphOptionsSection, key, f); }
    void operator()(const char* key, std::int16_t& f) const {
        const std::int64_t v = ini.readInteger(kGraphOptionsSection, key, f);
        if (v >= INT16_MIN && v <= INT16_MAX)
            f = static_cast<std::int16_t>(v);
    }
    void operator()(const char* key, std::int32_t& f) const {
        const std::int64_t v = ini.readInteger(kGraphOptionsSection, key, f);
        if (v >= INT32_MIN && v <= INT32_MAX)
            f = static_cast<std::int32_t>(v);
    }
    void operator()(const char* key, std::string& f) const {
        f = ini.readString(kGraphOptionsSection, key, f);
    }
    void operator()(const char* key, OrderArray& f) const {
        for (int i = 0; i < 32; ++i)
            (*this)((std::string(key) + ' ' + std::to_string(i)).c_str(), f[i]);
    }
};

struct Writer {
    IniFile& ini;
    void operator()(const char* key, const bool& f) const { ini.writeBool(kGraphOptionsSection, key, f); }
    void operator()(const char* key, const std::int16_t& f) const {
        ini.writeInteger(kGraphOptionsSection, key, f);
    }
    void operator()(const char* key, const std::int32_t& f) const {
        ini.writeInteger(kGraphOptionsSection, key, f);
    }
    void operator()(const char* key, const std::string& f) const {
        ini.writeString(kGraphOptionsSection, key, f);
    }
    void operator()(const char* key, const OrderArray& f) const {
        for (int i = 0; i < 32; ++i)
            (*this)((std::string(key) + ' ' + std::to_string(i)).c_str(), f[i]);
    }
};

} // namespace

const std::vector<int>& FullToolBarList() {
    static const std::vector<int> list{1, 0,  2, 3,  4, 5,  6, 7,  0, 8,  9,  10, 11, 12, 0,  13, 14,
                                       0, 15, 0, 16, 0, 17, 0, 18, 0, 19, 20, 21, 22, 0,  23, 0,  24};
    return list;
}

const std::vector<int>& DefaultToolBarList() {
    static const std::vector<int> list{2, 3,  4, 5,  6, 0,  8, 9,  10, 0,  13, 14,
                                       0, 15, 0, 16, 0, 17, 0, 18, 0,  23, 0,  24};
    return list;
}

std::vector<int>& CustomToolBarList() {
    static std::vector<int> list = DefaultToolBarList();
    return list;
}

void readGraphOptionsSection(const IniFile& ini, TGraphOptions& options, TGraphOptionExtras& extras,
                             GraphFontArray& fonts) {
    visitFields(options, extras, Reader{ini});
    for (int i = 0; i < kGraphFontCount; ++i) {
        const std::string base = graphFontNames()[i];
        TGraphFont& f = fonts[i];
        f.name = ini.readString(kGraphOptionsSection, base + " Name", f.name);
        const std::int64_t size = ini.readInteger(kGraphOptionsSection, base + " Size", f.size);
        if (size > 0 && size <= 1000)
            f.size = static_cast<std::int32_t>(size);
        const std::int64_t style = ini.readInteger(kGraphOptionsSection, base + " Style", f.style);
        if (style >= 0 && style <= 15)
            f.style = static_cast<std::uint8_t>(style);
    }
    checkGraphOptionRanges(options, extras);
}

void writeGraphOptionsSection(IniFile& ini, const TGraphOptions& options, const TGraphOptionExtras& extras,
                              const GraphFontArray& fonts) {
    // The visitor takes mutable references; writing only reads them.
    visitFields(const_cast<TGraphOptions&>(options), const_cast<TGraphOptionExtras&>(extras), Writer{ini});
    for (int i = 0; i < kGraphFontCount; ++i) {
        const std::string base = graphFontNames()[i];
        ini.writeString(kGraphOptionsSection, base + " Name", fonts[i].name);
        ini.writeInteger(kGraphOptionsSection, base + " Size", fonts[i].size);
        ini.writeInteger(kGraphOptionsSection, base + " Style", fonts[i].style);
    }
}

std::vector<int> readToolBarSection(const IniFile& ini) {
    std::vector<int> items;
    for (const std::string& key : ini.keys(kToolBarSection)) {
        const std::int64_t v = ini.readInteger(kToolBarSection, key, -1);
        if (v >= 0 && v <= 24)
            items.push_back(static_cast<int>(v));
    }
    return items.empty() ? DefaultToolBarList() : items;
}

void writeToolBarSection(IniFile& ini, const std::vector<int>& items) {
    ini.eraseSection(kToolBarSection);
    for (size_t i = 0; i < items.size(); ++i)
        ini.writeInteger(kToolBarSection, std::to_string(i), items[i]);
}

bool ReadGraphOptions(const std::string& path) {
    IniFile ini;
    if (!ini.load(path))
        return false;
    readGraphOptionsSection(ini, GraphOptions(), GraphOptionExtras(), GraphFonts());
    CustomToolBarList() = readToolBarSection(ini);
    const TGraphOptionExtras& x = GraphOptionExtras();
    FillShadeTable(x.GrayScaleIndex, x.GrayScaleOrder, x.StartingShade, colorTables().shade, x.Shades,
                   x.EndingShade);
    return true;
}

bool WriteGraphOptions(const std::string& path) {
    IniFile ini;
    if (!ini.load(path))
        return false;
    writeGraphOptionsSection(ini, GraphOptions(), GraphOptionExtras(), GraphFonts());
    writeToolBarSection(ini, CustomToolBarList());
    return ini.save(path);
}

} // namespace graphs
