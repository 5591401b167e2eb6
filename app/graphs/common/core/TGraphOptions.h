// Preferences of the two-dimensional ordination graph (section "Graph
// Options"), which also carry the category symbol and colour orders that
// every graph window uses. Plain records: the settings reader fills the
// current copy; the factory copy is what the default buttons restore.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

using OrderArray = std::array<std::int32_t, 32>;

// A plain value record whose initialisers are the factory settings: GraphOptionDefaults returns a
// default-built copy, so changing a value here changes what the default buttons restore.
struct TGraphOptions {
    // Decimal settings are held as text here, so they keep the form in which they were entered.
    // Equality compares that text, and "8.2" differs from "8.20".
    std::string Flexibility = "8.2";
    std::string EnvelopeStdDev = "2.0";
    std::int16_t EnvelopeSparseDataType = 0;
    std::string EnvelopeMinToPlot = "3";
    std::int16_t FrameType = 0; // 0 box, 1 standard XY, 2 centred XY
    std::int16_t TickType = 1;  // 0 in, 1 out, 2 crossed
    bool LabelPointsRow = false, LabelPointsCol = false;
    bool PlotPointsRow = true, PlotPointsCol = true;
    // For example, 3 is shape 0 in size 3, and the 225 of SymbolsCol is shape 7 in size 1.
    std::int16_t SymbolsRow = 3; // shape = value div 32, size = value mod 32
    std::int16_t SymbolsCol = 225;
    std::int32_t ColorSymbolsRow = 4, ColorSymbolsCol = 4;
    std::int32_t QuantitativeMinSymbolSize = 0;
    // 17 is also the largest size isValidSymbolCode accepts, so the factory range of 0 to 17 spans
    // the valid sizes.
    std::int32_t QuantitativeMaxSymbolSize = 17;
    std::int32_t OverlaySymbolSize = 1;
    // 1000 = 31 * 32 + 8, thus shape 31 in size 8.
    std::int32_t GroupCentroidsSymbol = 1000;
    bool GroupCentroids = false, GroupCentroidLabels = false;
    bool GraphTitle = true, AxisTitles = true;
    bool TickMarks = false, TickLabels = false;
    bool LabelEveryOtherTick = true, OverlayTickMarks = true, ShowQuantitative = true, Envelope = true,
         Regression = true;
    bool PrintBW = false, SaveBW = false, CopyBW = false, GrayScale = false, ToggleOverlayButtons = false,
         MinToolBar = false, HideToolBar = false;
    bool ShowHints = true, TransparentGif = true, ColorCode = true;
    bool SymbolCode = false;
    bool ShowLegend = true, ShowLegendFrame = true;
    bool TransparentLegends = false;
    // Each of the four orders starts with entry i holding i and is an array of its own, so
    // rearranging one leaves the others alone.
    OrderArray LegendSymbolOrder = identityOrder();
    OrderArray LegendColorOrder = identityOrder();
    OrderArray LegendOneColorOrder = identityOrder();
    OrderArray LegendHillTopsOrder = identityOrder();
    bool ColorCodeVectors = false;
    bool SuccessionalArrowheads = true;
    bool JointPlotArrowheads = false, ColumnLinesArrowheads = false;
    std::int16_t SuccessionalWeightArrowheads = 0, JointPlotWeightArrowheads = 0,
                 ColumnLinesWeightArrowheads = 0;
    bool JointPlotCenterCross = true, JointPlotLabels = true;
    std::int16_t WeightFrame = 2, WeightTicks = 2;
    std::int16_t WeightLegendFrame = 1;
    std::int16_t WeightRegressionLines = 2, WeightEnvelopeLines = 2, WeightVectors = 2, WeightGrids = 2,
                 WeightJointPlots = 2, WeightColumnLines = 2;
    std::int16_t WeightWeak = 2;
    std::int16_t WeightStrong = 3;
    std::int16_t WeightConvexHulls = 1;
    std::int16_t WeightContourLines = 2;
    std::int32_t JitteringPercent = 5;
    std::int32_t ColorRegressionLines = 0;
    std::int32_t ColorEnvelopeLines = 4, ColorVectors = 4, ColorGrids = 4;
    std::int32_t ColorJointPlots = 0;
    std::int32_t ColorColumnLines = 4;
    std::int16_t GraphColor = 0; // background 0 white, 1 silver, 2 black, 3 navy
    std::int16_t LabelsFrom = 0;
    bool QuadrantLabeling = false;
    // Still takes part in operator==, so two records that agree in each stored key can differ
    // through this member alone.
    std::int32_t UnstoredField = 5; // a record field the section does not store
    bool ShowWeakPlexus = false, ShowStrongPlexus = false;
    std::int16_t WeakColor = 0;
    std::int16_t StrongColor = 4;
    std::string WeakAssociation = "0.3";
    std::string StrongAssociation = "0.5";
    std::int16_t PlexusFilter = 0;
    bool ShowContourLegend = true, ShowContourFrame = true;
    std::int16_t ContourLegend = 2, ContourMethod = 2;
    std::int16_t ContourIntervalType = 0;
    std::string ContourStartingPoint = "0", ContourInterval = "0";
    std::int32_t ContourIntervals = 20;
    bool ContourLabels = true;
    std::int32_t ContourLinesInterval = 1;
    std::int32_t ContourDigits = 2;
    bool ContourLineFontSame = true;
    std::int32_t ContourColor = 0, ContourLabelColor = 0;
    std::int16_t ContourLabelOrientation = 0;
    std::int16_t ContourLabelLocation = 1;
    bool ContourRecurrentLabels = false;
    std::int32_t ContourRecurrentSpacing = 200;
    std::string ContourFlexibility = "8.2";
    std::int16_t ContourFlexibilityType = 0;
    std::string ContourStdDev = "2.0";
    std::int16_t ContourSparseDataType = 0;
    std::string ContourMinToPlot = "3";
    bool ContourGrayScale = false, ContourReverse = false;
    std::int32_t ContourStartingColor = 0;
    std::int32_t ContourEndingColor = 100;
    std::int32_t ContourLuminance = 50;
    std::int32_t ContourStartingShade = 20;
    std::int32_t ContourEndingShade = 78;
    bool CalcContourR2 = true, ContourIncludeR2 = true, ContourIncludeXR2 = true;
    std::int32_t HillTransparency = 143;
    std::int32_t HillPercent = 20;
    std::int16_t HillBorderWeight = 1;
    std::int32_t HillBorderColor = 1;
    bool HillBorders = true;
    // Flexibility, ContourFlexibility and HillFlexibility start with the same text but are
    // separate settings; changing one does not touch the other two.
    std::string HillFlexibility = "8.2";
    std::int16_t HillFlexibilityType = 1;
    bool HillShowLegend = true, HillShowLegendFrame = true;
    bool LegendsSideBySide = false;
    std::string HillStdDev = "0";
    bool ConvexHullsFilled = false;
    std::int32_t HullTransparency = 143;
    std::int16_t HullBorderWeight = 1;
    bool HullBorders = true;
    std::int32_t HullBorderColor = 1;

    // Static, so that the member initialisers above can call it while a record is being built. The
    // bound 32 must follow the length of OrderArray: a longer array would keep zeros at its end,
    // and a shorter one would be written past its end.
    static OrderArray identityOrder() {
        OrderArray a{};
        for (int i = 0; i < 32; ++i)
            a[i] = i;
        return a;
    }
    // Member by member, with the order arrays compared entry by entry; new members are included
    // without further work.
    friend bool operator==(const TGraphOptions&, const TGraphOptions&) = default;
};

// Keys of the section outside the record.
struct TGraphOptionExtras {
    std::int32_t SpeciesFrequency = 0;
    std::int32_t VarianceDistance = 0;
    std::int32_t OneAxis = 1;
    std::int16_t AxisScaling = 1;
    // Text like the decimal settings of the record, here without a leading zero.
    std::string VariableCutoff = ".200";
    std::int32_t VectorScale = 100;
    std::int32_t GrayScaleIndex = 0; // base colour: 0 black, 1 red, 2 green, 3 blue
    std::int32_t GrayScaleOrder = 0; // 0 dark to light, 1 light to dark
    // With the rule given at FillShadeTable, the defaults 50, 200 and 8 shades make steps of 150 /
    // 7, about 21.43: 50, 71, 93, 114, 136, 157, 179, 200. The ramp then repeats, four times in
    // all over the 32 entries.
    std::int32_t StartingShade = 50;
    std::int32_t EndingShade = 200;
    std::int32_t Shades = 8;
    bool ShadesForLines = false;
    friend bool operator==(const TGraphOptionExtras&, const TGraphOptionExtras&) = default;
};

// A default-built font has an empty name and size 0, so it needs filling before use, as
// GraphFontDefaults does for its array.
struct TGraphFont {
    std::string name;
    std::int32_t size = 0;
    // The bits add up: 3 is bold italic, and 5 is bold underlined.
    std::uint8_t style = 0; // bit 0 bold, 1 italic, 2 underline, 3 strike-out
    friend bool operator==(const TGraphFont&, const TGraphFont&) = default;
};

// Must equal the number of names, sizes and GraphFontIndex entries. Raising it alone still
// compiles, but leaves a null name and a size of 0 at the end of the lists.
constexpr int kGraphFontCount = 13;
using GraphFontArray = std::array<TGraphFont, kGraphFontCount>;

// The font names of the ordination graph in settings order ("Graph Title",
// "Row Labels", ... "Group Centroids").
const std::array<const char*, kGraphFontCount>& graphFontNames();
// Positions in GraphFontArray and graphFontNames, from 0 for FontGraphTitle to 12 for
// FontGroupCentroids. The enum is unscoped, so its values index the arrays without a cast. A new
// font has to take the same place here, in the names and in the sizes.
enum GraphFontIndex {
    FontGraphTitle,
    FontRowLabels,
    FontColumnLabels,
    FontAxisTitles,
    FontJointPlot,
    FontTickLabels,
    FontCorrelationsLabels,
    FontLegendLabels,
    FontContourTitle,
    FontScaleLabels,
    FontContourLabels,
    FontTextLabels,
    FontGroupCentroids
};

// These return references to shared constant objects; copy the result into the state to get
// settings that can be edited.
const TGraphOptions& GraphOptionDefaults();
const TGraphOptionExtras& GraphOptionExtraDefaults();
const GraphFontArray& GraphFontDefaults();

// A symbol code is below 1024 with a size (value mod 32) of at most 17.
bool isValidSymbolCode(std::int32_t code);

} // namespace graphs
