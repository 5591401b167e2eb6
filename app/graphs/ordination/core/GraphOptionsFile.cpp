/*
 * Loads and saves the graph's options, fonts and tool bar list as sections of an ini file.
 * visitSection and visitRecord name the keys, and the visitor passed in decides the direction:
 * GraphSectionReader fills the fields, GraphSectionWriter stores them. ReadGraphOptions resets the
 * options to factory values, reads both sections and then rebuilds the shade table;
 * WriteGraphOptions puts out the same two sections. Options and fonts live in the GraphState
 * handed in, but the tool bar list is one static list behind CustomToolBarList, shared by all
 * callers in the process.
 */
#include "graphs/ordination/core/GraphOptionsFile.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphSectionIo.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/ShadeTable.h"
#include "base/core/IniFile.h"

#include <string>
#include <utility>

namespace graphs {

using tavrel::app::IniFile;

namespace {

// One visitor over the record's keys in record order, so that reading and
// writing cannot drift apart.
template <class R, class V> void visitRecord(R& o, const V& v) {
    // The key strings tie a field to files already saved: after a key is renamed, those files no
    // longer match it and the field comes up with its factory value. A new option needs one line
    // here to be both read and written.
    v.text("Flexibility", o.Flexibility); // held as text, without separator change
    v.realText("EnvelopeStdDev", o.EnvelopeStdDev);
    v.int16("Envelope Sparse Data Type", o.EnvelopeSparseDataType);
    v.realText("Envelope Min To Plot", o.EnvelopeMinToPlot);
    // Where a call ends in two numbers, they are the lowest and highest value given to the visitor
    // for that key. A new choice in such a list needs its kLast constant raised as well.
    v.int16("Frame Type", o.FrameType, 0, kLastFrameType);
    v.int16("Tick Type", o.TickType, 0, kLastTickType);
    v.boolean("Label Points Row", o.LabelPointsRow);
    v.boolean("Label Points Col", o.LabelPointsCol);
    v.boolean("Plot Points Row", o.PlotPointsRow);
    v.boolean("Plot Points Col", o.PlotPointsCol);
    v.symbol("Symbols Row", o.SymbolsRow);
    v.symbol("Symbols Col", o.SymbolsCol);
    v.int32("Color Symbols Row", o.ColorSymbolsRow, 0, kLastColorIndex);
    v.int32("Color Symbols Col", o.ColorSymbolsCol, 0, kLastColorIndex);
    v.int32("Quantitative Min Symbol Size", o.QuantitativeMinSymbolSize);
    v.int32("Quantitative Max Symbol Size", o.QuantitativeMaxSymbolSize);
    v.int32("Overlay Symbol Size", o.OverlaySymbolSize);
    v.symbol("Group Centroids Symbol", o.GroupCentroidsSymbol);
    v.boolean("Group Centroids", o.GroupCentroids);
    v.boolean("Group Centroid Labels", o.GroupCentroidLabels);
    // The helpers called from this function take the same record and visitor, so their keys fall
    // at this point in the order, whichever direction is running.
    visitTitleAndTickFlags(o, v);
    v.boolean("Overlay Tick Marks", o.OverlayTickMarks);
    v.boolean("Show Quantitative", o.ShowQuantitative);
    v.boolean("Envelope", o.Envelope);
    v.boolean("Regression", o.Regression);
    visitMonochromeFlags(o, v);
    v.boolean("Toggle Overlay Buttons", o.ToggleOverlayButtons);
    v.boolean("Min ToolBar", o.MinToolBar);
    visitToolBarHintsGifFlags(o, v);
    v.boolean("Color Code", o.ColorCode);
    v.boolean("Symbol Code", o.SymbolCode);
    visitLegendFlags(o, v);
    // Four arrays of 32 entries give 128 keys, numbered from 0. The space at the end of each name
    // is part of the key, as in "Legend Symbol Order 0". The arrays are held by pointer, so the
    // loop fills the record itself on reading and also accepts a const record on writing; all four
    // must have the same type for the braced list to compile.
    for (auto [key, order] : {std::pair{"Legend Symbol Order ", &o.LegendSymbolOrder},
                              std::pair{"Legend Color Order ", &o.LegendColorOrder},
                              std::pair{"Legend One Color Order ", &o.LegendOneColorOrder},
                              std::pair{"Legend Hill Tops Order ", &o.LegendHillTopsOrder}})
        for (int i = 0; i < 32; ++i)
            v.int32(std::string(key) + std::to_string(i), (*order)[i], 0, kCategoryCount - 1);
    v.boolean("Color Code Vectors", o.ColorCodeVectors);
    v.boolean("Successional Arrowheads", o.SuccessionalArrowheads);
    v.boolean("Joint Plot Arrowheads", o.JointPlotArrowheads);
    v.boolean("Column Lines Arrowheads", o.ColumnLinesArrowheads);
    v.int16("Successional Weight Arrowheads", o.SuccessionalWeightArrowheads, 0, kLastLineWeight);
    v.int16("Joint Plot Weight Arrowheads", o.JointPlotWeightArrowheads, 0, kLastLineWeight);
    v.int16("Column Lines Weight Arrowheads", o.ColumnLinesWeightArrowheads, 0, kLastLineWeight);
    v.boolean("Joint Plot Center Cross", o.JointPlotCenterCross);
    v.boolean("Joint Plot Labels", o.JointPlotLabels);
    visitFrameTickLegendWeights(o, v);
    v.int16("Weight Regression Lines", o.WeightRegressionLines, 0, kLastLineWeight);
    v.int16("Weight Envelope Lines", o.WeightEnvelopeLines, 0, kLastLineWeight);
    v.int16("Weight Vectors", o.WeightVectors, 0, kLastLineWeight);
    v.int16("Weight Grids", o.WeightGrids, 0, kLastLineWeight);
    v.int16("Weight Joint Plots", o.WeightJointPlots, 0, kLastLineWeight);
    v.int16("Weight Column Lines", o.WeightColumnLines, 0, kLastLineWeight);
    v.int16("Weight Weak", o.WeightWeak, 0, kLastLineWeight);
    v.int16("Weight Strong", o.WeightStrong, 0, kLastLineWeight);
    v.int16("Weight Convex Hulls", o.WeightConvexHulls, 0, kLastLineWeight);
    v.int16("Weight Contour Lines", o.WeightContourLines, 0, kLastLineWeight);
    v.int32("Jittering Percent", o.JitteringPercent);
    v.int32("Color Regression Lines", o.ColorRegressionLines, 0, kLastColorIndex);
    v.int32("Color Envelope Lines", o.ColorEnvelopeLines, 0, kLastColorIndex);
    v.int32("Color Vectors", o.ColorVectors, 0, kLastColorIndex);
    v.int32("Color Grids", o.ColorGrids, 0, kLastColorIndex);
    v.int32("Color Joint Plots", o.ColorJointPlots, 0, kLastColorIndex);
    v.int32("Color Column Lines", o.ColorColumnLines, 0, kLastColorIndex);
    v.int16("Graph Color", o.GraphColor, 0, kLastBackground);
    v.int16("Labels From", o.LabelsFrom, 0, kLastLabelsFrom);
    v.boolean("Quadrant Labeling", o.QuadrantLabeling);
    v.boolean("Show Weak Plexus", o.ShowWeakPlexus);
    v.boolean("Show Strong Plexus", o.ShowStrongPlexus);
    // The two plexus colours go through int16, while the other colour keys go through int32; their
    // range is the same as that of the indexed colours above.
    v.int16("Weak Color", o.WeakColor, 0, kLastColorIndex);
    v.int16("Strong Color", o.StrongColor, 0, kLastColorIndex);
    v.realText("Weak Association", o.WeakAssociation);
    v.realText("Strong Association", o.StrongAssociation);
    v.int16("Plexus Filter", o.PlexusFilter);
    v.boolean("Show Contour Legend", o.ShowContourLegend);
    v.boolean("Show Contour Frame", o.ShowContourFrame);
    v.int16("Contour Legend", o.ContourLegend);
    v.int16("Contour Method", o.ContourMethod);
    v.int16("Contour Interval Type", o.ContourIntervalType);
    v.realText("Contour Starting Point", o.ContourStartingPoint);
    v.realText("Contour Interval", o.ContourInterval);
    v.int32("Contour Intervals", o.ContourIntervals);
    v.boolean("Contour Labels", o.ContourLabels);
    v.int32("Contour Lines Interval", o.ContourLinesInterval);
    v.int32("Contour Digits", o.ContourDigits);
    v.boolean("Contour Line Font Same", o.ContourLineFontSame);
    // The contour colours carry no range here, unlike the hill and hull border colours further
    // down, which are limited to 0 .. kLastColorIndex.
    v.int32("Contour Color", o.ContourColor);
    v.int32("Contour Label Color", o.ContourLabelColor);
    v.int16("Contour Label Orientation", o.ContourLabelOrientation);
    v.int16("Contour Label Location", o.ContourLabelLocation);
    v.boolean("Contour Recurrent Labels", o.ContourRecurrentLabels);
    v.int32("Contour Recurrent Spacing", o.ContourRecurrentSpacing);
    v.realText("Contour Flexibility", o.ContourFlexibility);
    v.int16("Contour Flexibility Type", o.ContourFlexibilityType);
    v.realText("Contour Std Dev", o.ContourStdDev);
    v.int16("Contour Sparse Data Type", o.ContourSparseDataType);
    v.realText("Contour Min To Plot", o.ContourMinToPlot);
    v.boolean("Contour Gray Scale", o.ContourGrayScale);
    v.boolean("Contour Reverse", o.ContourReverse);
    v.int32("Contour Starting Color", o.ContourStartingColor);
    v.int32("Contour Ending Color", o.ContourEndingColor);
    v.int32("Contour Luminance", o.ContourLuminance);
    v.int32("Contour Starting Shade", o.ContourStartingShade);
    v.int32("Contour Ending Shade", o.ContourEndingShade);
    v.boolean("Calc Contour R2", o.CalcContourR2);
    v.boolean("Contour Include R2", o.ContourIncludeR2);
    v.boolean("Contour Include xR2", o.ContourIncludeXR2);
    v.int32("Hill Transparency", o.HillTransparency);
    v.int32("Hill Percent", o.HillPercent);
    v.int16("Hill Border Weight", o.HillBorderWeight, 0, kLastLineWeight);
    v.int32("Hill Border Color", o.HillBorderColor, 0, kLastColorIndex);
    v.boolean("Hill Borders", o.HillBorders);
    v.realText("Hill Flexibility", o.HillFlexibility);
    v.int16("Hill Flexibility Type", o.HillFlexibilityType);
    v.boolean("Hill Show Legend", o.HillShowLegend);
    v.boolean("Hill Show Legend Frame", o.HillShowLegendFrame);
    v.boolean("Legends Side By Side", o.LegendsSideBySide);
    v.realText("Hill StdDev", o.HillStdDev);
    v.boolean("Convex Hulls Filled", o.ConvexHullsFilled);
    v.int32("Hull Transparency", o.HullTransparency);
    v.int16("Hull Border Weight", o.HullBorderWeight, 0, kLastLineWeight);
    v.boolean("Hull Borders", o.HullBorders);
    v.int32("Hull Border Color", o.HullBorderColor, 0, kLastColorIndex);
}

// The whole section in reading order: two keys outside the record, the
// record, four more keys, the fonts, then the gray-scale keys.
template <class R, class X, class F, class V> void visitSection(R& o, X& x, F& fonts, const V& v) {
    // These values belong to the extras, not the options record, yet share its section. R, X and F
    // are deduced from the arguments, so the same body takes plain objects for reading and const
    // ones for writing.
    v.int32("Species Frequency", x.SpeciesFrequency);
    v.int32("Variance Distance", x.VarianceDistance);
    visitRecord(o, v);
    v.int32("One Axis", x.OneAxis);
    v.int16("Axis Scaling", x.AxisScaling);
    v.realText("Variable Cutoff", x.VariableCutoff);
    v.int32("Vector Scale", x.VectorScale);
    // Names and fonts are matched by index, so both arrays must hold kGraphFontCount entries in
    // the same order.
    v.fonts(graphFontNames().data(), fonts.data(), kGraphFontCount);
    // The five numeric gray-scale values from here on are the ones ReadGraphOptions hands to
    // FillShadeTable. Their limits are written out: shades run from 0 to 255, and their number
    // from 2 to 32.
    v.int32("Gray Scale Index", x.GrayScaleIndex, 0, 3);
    v.int32("Gray Scale Order", x.GrayScaleOrder, 0, 1);
    v.int32("Starting Shade", x.StartingShade, 0, 255);
    v.int32("Ending Shade", x.EndingShade, 0, 255);
    v.int32("Shades", x.Shades, 2, 32);
    v.boolean("Shades For Lines", x.ShadesForLines);
}

} // namespace

const std::vector<int>& FullToolBarList() {
    // Each number from 1 to 24 appears once, in ascending order; 0 is the only one that repeats,
    // standing between runs. readToolBarSection accepts this same span of 0 to 24, so a higher
    // number added here needs that check widened.
    static const std::vector<int> list{1, 0,  2, 3,  4, 5,  6, 7,  0, 8,  9,  10, 11, 12, 0,  13, 14,
                                       0, 15, 0, 16, 0, 17, 0, 18, 0, 19, 20, 21, 22, 0,  23, 0,  24};
    return list;
}

const std::vector<int>& DefaultToolBarList() {
    // Keeps the order of the full list but leaves out 1, 7, 11, 12 and 19 to 22.
    static const std::vector<int> list{2, 3,  4, 5,  6, 0,  8, 9,  10, 0,  13, 14,
                                       0, 15, 0, 16, 0, 17, 0, 18, 0,  23, 0,  24};
    return list;
}

std::vector<int>& CustomToolBarList() {
    // Starts as a copy of the default list on the first call. The result is a modifiable
    // reference, so an assignment through it changes what each later caller sees and what the next
    // save writes.
    static std::vector<int> list = DefaultToolBarList();
    return list;
}

void readGraphOptionsSection(const IniFile& ini, TGraphOptions& options, TGraphOptionExtras& extras,
                             GraphFontArray& fonts) {
    // Every key is read with its factory value as default: a key the file
    // lacks is a factory value, not what the run held before.
    const std::int32_t unstored = options.UnstoredField;
    // The assignment replaces the whole record, including UnstoredField, which has no key to bring
    // it back; its value is therefore saved before and restored after. The reset must also come
    // before visitSection, which works on the values then in the fields.
    options = GraphOptionDefaults();
    options.UnstoredField = unstored;
    extras = GraphOptionExtraDefaults();
    fonts = GraphFontDefaults();
    visitSection(options, extras, fonts, GraphSectionReader(ini, kGraphOptionsSection));
}

void writeGraphOptionsSection(IniFile& ini, const TGraphOptions& options, const TGraphOptionExtras& extras,
                              const GraphFontArray& fonts) {
    // The arguments are const, so the shared visitor functions are compiled here for const records
    // and a write cannot alter the options.
    visitSection(options, extras, fonts, GraphSectionWriter(ini, kGraphOptionsSection));
}

std::vector<int> readToolBarSection(const IniFile& ini) {
    std::vector<int> items;
    // The key names are not interpreted: items follow the order in which keys() lists them, and
    // repeated values are kept.
    for (const std::string& key : ini.keys(kToolBarSection)) {
        // The default of -1 lies outside the accepted range, so it is dropped by the same test as
        // a bad number. Values 2, 30, 5 give the list 2, 5.
        const std::int64_t v = ini.readInteger(kToolBarSection, key, -1);
        if (v >= 0 && v <= 24)
            items.push_back(static_cast<int>(v));
    }
    // A section that is absent, or holds no usable number, gives the default list, so callers
    // never receive an empty one.
    return items.empty() ? DefaultToolBarList() : items;
}

void writeToolBarSection(IniFile& ini, const std::vector<int>& items) {
    // Without the erase, a shorter list would leave old keys behind: saving 20 items over 24 would
    // keep keys 20 to 23, and the next read would append them.
    ini.eraseSection(kToolBarSection);
    for (size_t i = 0; i < items.size(); ++i)
        ini.writeInteger(kToolBarSection, std::to_string(i), items[i]);
}

bool ReadGraphOptions(GraphState& state, const std::string& path) {
    const bool ok = readOptionFile(path, [&state](const IniFile& ini) {
        readGraphOptionsSection(ini, state.graphOptions, state.graphOptionExtras, state.graphFonts);
        // Assigns through the reference, so the shared list changes for every GraphState, not just
        // the one being read.
        CustomToolBarList() = readToolBarSection(ini);
    });
    const TGraphOptionExtras& x = state.graphOptionExtras;
    // Runs after the read so that it sees the new extras, and outside the callback, so the table
    // is rebuilt from the current extras even when the result is false. Mind the argument order:
    // the table sits between the starting shade and the count, and the ending shade comes last.
    FillShadeTable(x.GrayScaleIndex, x.GrayScaleOrder, x.StartingShade, state.colorTables.shade, x.Shades,
                   x.EndingShade);
    return ok;
}

bool WriteGraphOptions(const GraphState& state, const std::string& path, std::string* reason) {
    // The tool bar section comes from the shared list and not from `state`, so saving any state
    // stores the list as it stands at that moment. The outcome and `reason` are left to
    // writeOptionFile.
    return writeOptionFile(
        path,
        [&state](IniFile& ini) {
            writeGraphOptionsSection(ini, state.graphOptions, state.graphOptionExtras, state.graphFonts);
            writeToolBarSection(ini, CustomToolBarList());
        },
        reason);
}

} // namespace graphs
