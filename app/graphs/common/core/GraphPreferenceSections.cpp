/*
 * Ties the graph sections of a preference document to the fields of GraphState, and lists the
 * option file type of each graph kind. Reading and writing go through one pair of functions that
 * pass each section's options and fonts to its own reader or writer. Loading a file and resetting
 * both end in the same read, the reset with an empty document.
 */
#include "graphs/common/core/GraphPreferenceSections.h"

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/ShadeTable.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "base/core/IniFile.h"

namespace graphs {

using tavrel::app::IniFile;

// The entries must stay in the order of GraphOptionFileKind, because graphOptionFileType() finds
// them by position. The table is built once, so references to it stay valid.
const std::array<GraphOptionFileType, 9>& graphOptionFileTypes() {
    static const std::array<GraphOptionFileType, 9> types = {{
        {GraphOptionFileKind::Scatterplot, kScatterplotSection, "op1",
         "Scatter Plot option file (*.op1)|*.op1"},
        {GraphOptionFileKind::Ordination2D, kGraphOptionsSection, "op2",
         "Graph 2D option file (*.op2)|*.op2"},
        {GraphOptionFileKind::Ordination3D, kOrdination3DSection, "op3",
         "Graph 3D option file (*.op3)|*.op3"},
        {GraphOptionFileKind::Dendrogram, kDendrogramSection, "op4", "Dendrogram option file (*.op4)|*.op4"},
        {GraphOptionFileKind::SpeciesCurves, kSpeciesCurvesSection, "op5",
         "Species-Area Curves option file (*.op5)|*.op5"},
        {GraphOptionFileKind::Stress, kStressSection, "op6", "NMS Scree Plot option file (*.op6)|*.op6"},
        {GraphOptionFileKind::ScatterMatrix, kScatterMatrixSection, "op7",
         "Scatter Plot Matrix option file (*.op7)|*.op7"},
        {GraphOptionFileKind::DistributionsPlot, kDistributionsPlotSection, "op8",
         "Distributions option file (*.op8)|*.op8"},
        {GraphOptionFileKind::Boxplot, kBoxplotSection, "op9", "Boxplot option file (*.op9)|*.op9"},
    }};
    return types;
}

// The kinds count from 1 and the array from 0: Dendrogram is 4 and gives entry 3, "op4". A value
// outside the enumeration would index past the table.
const GraphOptionFileType& graphOptionFileType(GraphOptionFileKind kind) {
    return graphOptionFileTypes()[static_cast<int>(kind) - 1];
}

std::string newGraphOptionFileName(GraphOptionFileKind kind) {
    return std::string("Graph7.") + graphOptionFileType(kind).extension;
}

// Overwrites the options and fonts in g, and also the toolbar list, which is held outside g and so
// changes whichever state is passed.
void readAllGraphSections(GraphState& g, const IniFile& ini) {
    readGraphOptionsSection(ini, g.graphOptions, g.graphOptionExtras, g.graphFonts);
    CustomToolBarList() = readToolBarSection(ini);
    // A reference to the extras just read. The shade table is worked out from them, so this has to
    // come after readGraphOptionsSection().
    const TGraphOptionExtras& x = g.graphOptionExtras;
    FillShadeTable(x.GrayScaleIndex, x.GrayScaleOrder, x.StartingShade, g.colorTables.shade, x.Shades,
                   x.EndingShade);
    readSection(ini, g.ordination3DOptions, g.ordination3DFonts);
    readSection(ini, g.scatterMatrixOptions, g.scatterMatrixFonts);
    readSection(ini, g.scatterplotOptions, g.scatterplotFonts);
    readSection(ini, g.distributionsPlotOptions, g.distributionsPlotFonts);
    readDendrogramSection(ini, g.dendrogramOptions, g.dendrogramFonts, g.dendrogramPrintingPages);
    readSection(ini, g.speciesCurvesOptions, g.speciesCurvesFonts);
    readSection(ini, g.stressOptions, g.stressFonts);
    readSection(ini, g.boxplotOptions, g.boxplotFonts);
}

// Must cover the same sections as readAllGraphSections(), or a setting would be lost between
// saving and loading. The shade table is not written, since reading rebuilds it.
void writeAllGraphSections(const GraphState& g, IniFile& ini) {
    writeGraphOptionsSection(ini, g.graphOptions, g.graphOptionExtras, g.graphFonts);
    writeToolBarSection(ini, CustomToolBarList());
    writeSection(ini, g.ordination3DOptions, g.ordination3DFonts);
    writeSection(ini, g.scatterMatrixOptions, g.scatterMatrixFonts);
    writeSection(ini, g.scatterplotOptions, g.scatterplotFonts);
    writeSection(ini, g.distributionsPlotOptions, g.distributionsPlotFonts);
    writeDendrogramSection(ini, g.dendrogramOptions, g.dendrogramFonts, g.dendrogramPrintingPages);
    writeSection(ini, g.speciesCurvesOptions, g.speciesCurvesFonts);
    writeSection(ini, g.stressOptions, g.stressFonts);
    writeSection(ini, g.boxplotOptions, g.boxplotFonts);
}

// The sections are read even when loading fails, so g is changed in either case and only the
// result tells the caller about the failure.
bool ReadAllGraphOptions(GraphState& g, const std::string& path) {
    IniFile ini;
    const bool ok = ini.load(path);
    readAllGraphSections(g, ini);
    return ok;
}

// An empty document has no keys, so every section reader falls back to its factory values.
void ResetAllGraphOptions(GraphState& g) {
    readAllGraphSections(g, IniFile());
}

} // namespace graphs
