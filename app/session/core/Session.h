// The program's state with one owner: the slot records and the slot being
// acted on, the matrix error lists of the slots, the option values, the
// program settings and window places, the folders, and the points of the
// graph files with their group coding.
//
// main() creates one session for the run; a test creates its own. A session
// is the current one from its construction to its destruction, and the one
// it replaced is current again afterwards, so sessions nest like scopes. The
// accessors of the modules (optionValues(), ChildParams(), appFolders(), ...)
// answer with the current session's state; code that runs before any
// session exists (the window-free unit tests) gets the process's own one.
#pragma once

#include "base/core/ChildFonts.h"
#include "base/core/FileUtils.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "options/core/TEnvelopeCurvesOptions.h"
#include "options/core/TAnimatedGifOptions.h"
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
    graphs::GraphPoints& points() { return points_; }
    graphs::GroupCodingState& coding() { return coding_; }

    // The graph settings and the other state of the windows and dialogs.
    graphs::TGraphOptions& graphOptions() { return graphOptions_; }
    graphs::TGraphOptionExtras& graphOptionExtras() { return graphOptionExtras_; }
    graphs::GraphFontArray& graphFonts() { return graphFonts_; }
    graphs::TBoxplotOptions& boxplotOptions() { return boxplotOptions_; }
    graphs::BoxplotFontArray& boxplotFonts() { return boxplotFonts_; }
    graphs::TDendrogramOptions& dendrogramOptions() { return dendrogramOptions_; }
    std::int32_t& dendrogramPrintingPages() { return dendrogramPrintingPages_; }
    graphs::DendrogramFontArray& dendrogramFonts() { return dendrogramFonts_; }
    graphs::TDistributionsPlotOptions& distributionsPlotOptions() { return distributionsPlotOptions_; }
    graphs::DistributionsPlotFontArray& distributionsPlotFonts() { return distributionsPlotFonts_; }
    graphs::TOrdination3DOptions& ordination3DOptions() { return ordination3DOptions_; }
    graphs::Ordination3DFontArray& ordination3DFonts() { return ordination3DFonts_; }
    graphs::TScatterMatrixOptions& scatterMatrixOptions() { return scatterMatrixOptions_; }
    graphs::ScatterMatrixFontArray& scatterMatrixFonts() { return scatterMatrixFonts_; }
    graphs::TScatterplotOptions& scatterplotOptions() { return scatterplotOptions_; }
    graphs::ScatterplotFontArray& scatterplotFonts() { return scatterplotFonts_; }
    graphs::TSpeciesCurvesOptions& speciesCurvesOptions() { return speciesCurvesOptions_; }
    graphs::SpeciesCurvesFontArray& speciesCurvesFonts() { return speciesCurvesFonts_; }
    graphs::TStressOptions& stressOptions() { return stressOptions_; }
    graphs::StressFontArray& stressFonts() { return stressFonts_; }
    graphs::TGraphSharedSettings& graphSharedSettings() { return graphSharedSettings_; }
    graphs::TOutputSettings& outputSettings() { return outputSettings_; }
    graphs::VectorSeriesState& vectorSeries() { return vectorSeries_; }
    graphs::GraphDrawState& graphDrawState() { return graphDrawState_; }
    graphs::ColorTables& colorTables() { return colorTables_; }
    graphs::TEnvelopeCurvesOptions& envelopeCurvesOptions() { return envelopeCurvesOptions_; }
    graphs::TAnimatedGifOptions& animatedGifOptions() { return animatedGifOptions_; }
    graphs::TScatterMatrixRecord& scatterMatrixRecord() { return scatterMatrixRecord_; }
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
    graphs::GraphPoints points_;
    graphs::GroupCodingState coding_;
    graphs::TGraphOptions graphOptions_;
    graphs::TGraphOptionExtras graphOptionExtras_;
    graphs::GraphFontArray graphFonts_{graphs::GraphFontDefaults()};
    graphs::TBoxplotOptions boxplotOptions_;
    graphs::BoxplotFontArray boxplotFonts_{graphs::BoxplotFontDefaults()};
    graphs::TDendrogramOptions dendrogramOptions_;
    std::int32_t dendrogramPrintingPages_{graphs::kDendrogramPrintingPagesDefault};
    graphs::DendrogramFontArray dendrogramFonts_{graphs::DendrogramFontDefaults()};
    graphs::TDistributionsPlotOptions distributionsPlotOptions_;
    graphs::DistributionsPlotFontArray distributionsPlotFonts_{graphs::DistributionsPlotFontDefaults()};
    graphs::TOrdination3DOptions ordination3DOptions_;
    graphs::Ordination3DFontArray ordination3DFonts_{graphs::Ordination3DFontDefaults()};
    graphs::TScatterMatrixOptions scatterMatrixOptions_;
    graphs::ScatterMatrixFontArray scatterMatrixFonts_{graphs::ScatterMatrixFontDefaults()};
    graphs::TScatterplotOptions scatterplotOptions_;
    graphs::ScatterplotFontArray scatterplotFonts_{graphs::ScatterplotFontDefaults()};
    graphs::TSpeciesCurvesOptions speciesCurvesOptions_;
    graphs::SpeciesCurvesFontArray speciesCurvesFonts_{graphs::SpeciesCurvesFontDefaults()};
    graphs::TStressOptions stressOptions_;
    graphs::StressFontArray stressFonts_{graphs::StressFontDefaults()};
    graphs::TGraphSharedSettings graphSharedSettings_;
    graphs::TOutputSettings outputSettings_;
    graphs::VectorSeriesState vectorSeries_;
    graphs::GraphDrawState graphDrawState_;
    graphs::ColorTables colorTables_{graphs::ColorTables::factory()};
    graphs::TEnvelopeCurvesOptions envelopeCurvesOptions_;
    graphs::TAnimatedGifOptions animatedGifOptions_;
    graphs::TScatterMatrixRecord scatterMatrixRecord_;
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
