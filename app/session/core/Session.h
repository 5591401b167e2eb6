// The program's state with one owner: the slot records and the slot being
// acted on, the matrix error lists of the slots, the option values, the
// program settings and window places, the folders, and the points of the
// graph files with their group coding.
//
// main() creates one session for the run; a test creates its own. A session
// is the current one from its construction to its destruction, and the one
// it replaced is current again afterwards, so sessions nest like scopes.
// Windows, dialogs and commands are given the parts they use; current()
// answers code that holds none, and code that runs before any session
// exists (the window-free unit tests) gets the process's own one.
#pragma once

#include "base/core/ChildFonts.h"
#include "base/core/FileUtils.h"
#include "graphs/common/core/GraphState.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "matrix/core/TDeleteFilterOptions.h"
#include "options/core/AdvisorOptionsFile.h"
#include "options/core/GroupingSelection.h"
#include "options/core/OptionValues.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "options/core/SettingsRecords.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tavrel::app {

class Session {
  public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The session in force.
    static Session& current();

    SlotTable& slotTable() { return slots_; }
    std::array<TChildParams, SlotCount>& slotRecords() { return slots_.records; }
    TChildParams*& currentSlot() { return slots_.current; }
    std::array<std::vector<TMatrixError>, SlotCount>& matrixErrors() { return slots_.errors; }
    TMatrixError& firstMatrixError() { return slots_.firstError; }
    std::array<std::uint64_t, SlotCount>& unlistedMatrixErrors() { return slots_.unlistedErrors; }
    OptionValues& options() { return options_; }
    ProgramOptions& settings() { return settings_; }
    WindowPlaces& places() { return places_; }
    AppFolders& folders() { return folders_; }
    graphs::GraphPoints& points() { return graph_.points; }
    graphs::GroupCodingState& coding() { return graph_.coding; }
    graphs::GraphState& graph() { return graph_; }

    // The graph settings and the other state of the windows and dialogs.
    graphs::TGraphOptions& graphOptions() { return graph_.graphOptions; }
    graphs::TGraphOptionExtras& graphOptionExtras() { return graph_.graphOptionExtras; }
    graphs::GraphFontArray& graphFonts() { return graph_.graphFonts; }
    graphs::TBoxplotOptions& boxplotOptions() { return graph_.boxplotOptions; }
    graphs::FontsOf<graphs::TBoxplotOptions>& boxplotFonts() { return graph_.boxplotFonts; }
    graphs::TDendrogramOptions& dendrogramOptions() { return graph_.dendrogramOptions; }
    std::int32_t& dendrogramPrintingPages() { return graph_.dendrogramPrintingPages; }
    graphs::FontsOf<graphs::TDendrogramOptions>& dendrogramFonts() { return graph_.dendrogramFonts; }
    graphs::TDistributionsPlotOptions& distributionsPlotOptions() { return graph_.distributionsPlotOptions; }
    graphs::FontsOf<graphs::TDistributionsPlotOptions>& distributionsPlotFonts() {
        return graph_.distributionsPlotFonts;
    }
    graphs::TOrdination3DOptions& ordination3DOptions() { return graph_.ordination3DOptions; }
    graphs::FontsOf<graphs::TOrdination3DOptions>& ordination3DFonts() { return graph_.ordination3DFonts; }
    graphs::TScatterMatrixOptions& scatterMatrixOptions() { return graph_.scatterMatrixOptions; }
    graphs::FontsOf<graphs::TScatterMatrixOptions>& scatterMatrixFonts() { return graph_.scatterMatrixFonts; }
    graphs::TScatterplotOptions& scatterplotOptions() { return graph_.scatterplotOptions; }
    graphs::FontsOf<graphs::TScatterplotOptions>& scatterplotFonts() { return graph_.scatterplotFonts; }
    graphs::TSpeciesCurvesOptions& speciesCurvesOptions() { return graph_.speciesCurvesOptions; }
    graphs::FontsOf<graphs::TSpeciesCurvesOptions>& speciesCurvesFonts() { return graph_.speciesCurvesFonts; }
    graphs::TStressOptions& stressOptions() { return graph_.stressOptions; }
    graphs::FontsOf<graphs::TStressOptions>& stressFonts() { return graph_.stressFonts; }
    graphs::TGraphSharedSettings& graphSharedSettings() { return graph_.graphSharedSettings; }
    graphs::TOutputSettings& outputSettings() { return graph_.outputSettings; }
    graphs::VectorSeriesState& vectorSeries() { return graph_.vectorSeries; }
    graphs::GraphDrawState& graphDrawState() { return graph_.graphDrawState; }
    graphs::ColorTables& colorTables() { return graph_.colorTables; }
    graphs::TEnvelopeCurvesOptions& envelopeCurvesOptions() { return graph_.envelopeCurvesOptions; }
    graphs::TAnimatedGifOptions& animatedGifOptions() { return graph_.animatedGifOptions; }
    graphs::TScatterMatrixRecord& scatterMatrixRecord() { return graph_.scatterMatrixRecord; }
    MatrixSingles& theMatrixSingles() { return theMatrixSingles_; }
    ColumnRange& columnMinMaxResult() { return columnMinMaxResult_; }
    PlottedPointSource& columnMinMaxPoints() { return columnMinMaxPoints_; }
    CellNumberFormatting& cellNumberFormat() { return cellNumberFormat_; }
    TDeleteFilterOptions& deleteFilterOptions() { return deleteFilterOptions_; }
    GroupingSelection& groupingSelection() { return groupingSelection_; }
    AdvisorOptions& advisorOptions() { return advisorOptions_; }
    TraitEnvLinkSettings& traitEnvLinkSettings() { return traitEnvLinkSettings_; }
    SetGradientSettings& setGradientSettings() { return setGradientSettings_; }
    TChildFontSet& childFonts() { return childFonts_; }

  private:
    Session* replaced_;
    SlotTable slots_;
    OptionValues options_;
    ProgramOptions settings_;
    WindowPlaces places_;
    AppFolders folders_;
    graphs::GraphState graph_;
    MatrixSingles theMatrixSingles_;
    ColumnRange columnMinMaxResult_;
    PlottedPointSource columnMinMaxPoints_;
    CellNumberFormatting cellNumberFormat_;
    TDeleteFilterOptions deleteFilterOptions_;
    GroupingSelection groupingSelection_;
    AdvisorOptions advisorOptions_;
    TraitEnvLinkSettings traitEnvLinkSettings_;
    SetGradientSettings setGradientSettings_;
    TChildFontSet childFonts_;
};

} // namespace tavrel::app
