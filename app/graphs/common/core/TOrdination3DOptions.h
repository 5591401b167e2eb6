// Preferences of the 3D ordination graph (section "Ordination 3D Options",
// option files .op3) with its eight fonts.
#pragma once

#include "graphs/common/core/GraphSectionIo.h"

#include <array>
#include <cstdint>
#include <string>

namespace graphs {

// Holds the factory preferences of the 3D ordination graph as member initialisers and lists, for
// generic record code, which key text belongs to which member. The GraphRecord specialisation ties
// the section name, font names, font sizes and the describe walk to the record type, so code that
// has only the type can reach them. A visitor given to describe receives the key, the member
// itself and, for many numbers, the lowest and highest value. A new preference therefore needs
// both a member with a default and a line in describe.
struct TOrdination3DOptions {
    bool LabelPointsRow = false, LabelPointsCol = false;
    bool PlotPointsRow = true, PlotPointsCol = true;
    bool PlotSticksRow = false, PlotSticksCol = false;
    std::int32_t ColorSymbolsRow = 4, ColorSymbolsCol = 4;
    bool GraphTitle = true, AxisTitles = true, TickMarks = true, TickLabels = true,
         LabelEveryOtherTick = true;
    // Declared directly here rather than inherited from MonochromeFlags. describe still hands the
    // whole record to visitMonochromeFlags, which has to reach them by name, so the names matter
    // beyond this struct.
    bool PrintBW = false, SaveBW = false, CopyBW = false, GrayScale = false;
    bool ColorCode = true, ShowLegend = true, ShowLegendFrame = true;
    bool TransparentLegends = false;
    bool ShowHints = true, TransparentGif = true;
    std::int16_t WeightSymbols = 1, WeightFrame = 1, WeightLegendFrame = 1, WeightVectors = 1,
                 WeightGrids = 1;
    std::int16_t WeightJointPlots = 2;
    std::int16_t WeightColumnLines = 1, WeightStickLines = 1, TickType = 1;
    std::int16_t ColorFrame = 31;
    std::int16_t ColorGrids = 4, ColorVectors = 4;
    std::int16_t ColorJointPlots = 0;
    std::int16_t ColorColumnLines = 4;
    // ThreeDColor is described with kLastBackground as its top value, not kLastColorIndex as the
    // other colours are, so the two kinds of index are not interchangeable.
    std::int16_t ThreeDColor = 0, LabelsFrom = 0;
    bool BaseLine = true, ZAxis = true, CubeFrame = true, Backdrop = true;
    std::int32_t RotationDelay = 2;
    bool ContinuousLabeling = false;
    bool LabelOneAxisSide = true, AdjustableLabels = true;
    bool ThreeDLabels = false;
    bool ThreeDDials = true;
    std::int16_t SymbolRow = 1;
    std::int16_t SymbolCol = 4;
    std::int32_t SymbolRowSize = 5, SymbolColSize = 5;
    bool ColorCodeVectors = false;
    std::int16_t SuccessionalArrowSymbol = 0, JointPlotArrowSymbol = 0, ColumnLinesArrowSymbol = 0;
    std::int32_t SuccessionalArrowSize = 5, JointPlotArrowSize = 5, ColumnLinesArrowSize = 5;
    bool SuccessionalArrowheads = true;
    bool JointPlotArrowheads = false, ColumnLinesArrowheads = false;
    bool JointPlotCenterCross = true, JointPlotLabels = true;
    // Compares member by member, so a field added above counts in equality without further work,
    // even before describe has a line for it.
    friend bool operator==(const TOrdination3DOptions&, const TOrdination3DOptions&) = default;
};

inline constexpr const char* kOrdination3DSection = "Ordination 3D Options";

// Has to be visible before anything uses GraphRecord with this type, because a specialisation
// declared after the first implicit instantiation is ill-formed.
template <> struct GraphRecord<TOrdination3DOptions> {
    static constexpr const char* section = kOrdination3DSection;
    static constexpr std::array<const char*, 8> fontNames = {
        "Graph Title",       "Row Labels",  "Column Labels", "Axis Titles",
        "Joint Plot Labels", "Tick Labels", "Legend Labels", "Text Labels"};
    // Matched to fontNames by position: Graph Title gets 18, and Axis Titles at index 3 gets 16. A
    // new name needs a size at the same index; with both counts raised and a size forgotten at the
    // end, the array is silently filled up with 0.
    static constexpr std::array<std::int32_t, 8> fontSizes = {18, 8, 8, 16, 12, 12, 14, 16};
    // R is deduced, so one list can serve a const record as well as a mutable one. A member
    // without a line here or in a helper called from here never reaches the visitor.
    template <class R, class V> static void describe(R& o, const V& v) {
        v.boolean("Label Points Row", o.LabelPointsRow);
        v.boolean("Label Points Col", o.LabelPointsCol);
        v.boolean("Plot Points Row", o.PlotPointsRow);
        v.boolean("Plot Points Col", o.PlotPointsCol);
        v.boolean("Plot Sticks Row", o.PlotSticksRow);
        v.boolean("Plot Sticks Col", o.PlotSticksCol);
        v.int32("Color Symbols Row", o.ColorSymbolsRow, 0, kLastColorIndex);
        v.int32("Color Symbols Col", o.ColorSymbolsCol, 0, kLastColorIndex);
        visitTitleAndTickFlags(o, v);
        visitMonochromeFlags(o, v);
        v.boolean("Color Code", o.ColorCode);
        visitLegendFlags(o, v);
        v.boolean("Show Hints", o.ShowHints);
        v.boolean("Transparent Gif", o.TransparentGif);
        v.int16("Weight Symbols", o.WeightSymbols, 0, kLastLineWeight);
        v.int16("Weight Frame", o.WeightFrame, 0, kLastLineWeight);
        v.int16("Weight Legend Frame", o.WeightLegendFrame, 0, kLastLineWeight);
        v.int16("Weight Vectors", o.WeightVectors, 0, kLastLineWeight);
        v.int16("Weight Grids", o.WeightGrids, 0, kLastLineWeight);
        v.int16("Weight Joint Plots", o.WeightJointPlots, 0, kLastLineWeight);
        v.int16("Weight Column Lines", o.WeightColumnLines, 0, kLastLineWeight);
        v.int16("Weight Stick Lines", o.WeightStickLines, 0, kLastLineWeight);
        v.int16("Tick Type", o.TickType, 0, kLastTickType);
        v.int16("Color Frame", o.ColorFrame, 0, kLastColorIndex);
        v.int16("Color Grids", o.ColorGrids, 0, kLastColorIndex);
        v.int16("Color Vectors", o.ColorVectors, 0, kLastColorIndex);
        v.int16("Color Joint Plots", o.ColorJointPlots, 0, kLastColorIndex);
        v.int16("Color Column Lines", o.ColorColumnLines, 0, kLastColorIndex);
        v.int16("ThreeD Color", o.ThreeDColor, 0, kLastBackground);
        v.int16("Labels From", o.LabelsFrom, 0, kLastLabelsFrom);
        v.boolean("Base Line", o.BaseLine);
        v.boolean("Z Axis", o.ZAxis);
        v.boolean("Cube Frame", o.CubeFrame);
        v.boolean("Backdrop", o.Backdrop);
        // No bounds go with the delay, nor with the symbol sizes and arrow settings further down,
        // so this list sets no limits for them.
        v.int32("Rotation Delay", o.RotationDelay);
        v.boolean("Continuous Labeling", o.ContinuousLabeling);
        v.boolean("Label One Axis Side", o.LabelOneAxisSide);
        v.boolean("Adjustable Labels", o.AdjustableLabels);
        v.boolean("ThreeD Labels", o.ThreeDLabels);
        // The key text is not always the member name spaced out: here it starts with 3D, while the
        // line above writes ThreeD.
        v.boolean("3D Dials", o.ThreeDDials);
        // The 3D graph keeps its symbol shapes and sizes apart.
        v.int16("Symbol Row", o.SymbolRow, 0, 31);
        v.int16("Symbol Col", o.SymbolCol, 0, 31);
        v.int32("Symbol Row Size", o.SymbolRowSize);
        v.int32("Symbol Col Size", o.SymbolColSize);
        v.boolean("Color Code Vectors", o.ColorCodeVectors);
        v.int16("Successional Arrow Symbol", o.SuccessionalArrowSymbol);
        v.int16("Joint Plot Arrow Symbol", o.JointPlotArrowSymbol);
        v.int16("Column Lines Arrow Symbol", o.ColumnLinesArrowSymbol);
        v.int32("Successional Arrow Size", o.SuccessionalArrowSize);
        v.int32("Joint Plot Arrow Size", o.JointPlotArrowSize);
        v.int32("Column Lines Arrow Size", o.ColumnLinesArrowSize);
        v.boolean("Successional Arrowheads", o.SuccessionalArrowheads);
        v.boolean("Joint Plot Arrowheads", o.JointPlotArrowheads);
        v.boolean("Column Lines Arrowheads", o.ColumnLinesArrowheads);
        v.boolean("Joint Plot Center Cross", o.JointPlotCenterCross);
        v.boolean("Joint Plot Labels", o.JointPlotLabels);
    }
};

} // namespace graphs
