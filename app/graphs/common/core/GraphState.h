// The state of the graph windows: the points of the graph file on show with
// their group coding, the settings and fonts of every graph kind, the shared
// graph settings, the output settings, and the drawing state the windows and
// their dialogs share. One of these belongs to the program's session; each
// graph window is given the one it draws with and hands it on to the dialogs
// and painters it builds, so a window built on its own state (a test's) draws
// with that state and changes only it.
#pragma once

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/common/core/TDistributionsPlotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/common/core/TScatterMatrixOptions.h"
#include "graphs/common/core/TScatterplotOptions.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "options/core/TAnimatedGifOptions.h"
#include "options/core/TEnvelopeCurvesOptions.h"
#include "options/core/TGraphSharedSettings.h"

#include <cstdint>
#include <string>

namespace graphs {

struct GraphState {
    GraphPoints points;
    GroupCodingState coding;
    TGraphOptions graphOptions;
    TGraphOptionExtras graphOptionExtras;
    GraphFontArray graphFonts{GraphFontDefaults()};
    TBoxplotOptions boxplotOptions;
    FontsOf<TBoxplotOptions> boxplotFonts{fontDefaults<TBoxplotOptions>()};
    TDendrogramOptions dendrogramOptions;
    std::int32_t dendrogramPrintingPages{kDendrogramPrintingPagesDefault};
    FontsOf<TDendrogramOptions> dendrogramFonts{fontDefaults<TDendrogramOptions>()};
    TDistributionsPlotOptions distributionsPlotOptions;
    FontsOf<TDistributionsPlotOptions> distributionsPlotFonts{fontDefaults<TDistributionsPlotOptions>()};
    TOrdination3DOptions ordination3DOptions;
    FontsOf<TOrdination3DOptions> ordination3DFonts{fontDefaults<TOrdination3DOptions>()};
    TScatterMatrixOptions scatterMatrixOptions;
    FontsOf<TScatterMatrixOptions> scatterMatrixFonts{fontDefaults<TScatterMatrixOptions>()};
    TScatterplotOptions scatterplotOptions;
    FontsOf<TScatterplotOptions> scatterplotFonts{fontDefaults<TScatterplotOptions>()};
    TSpeciesCurvesOptions speciesCurvesOptions;
    FontsOf<TSpeciesCurvesOptions> speciesCurvesFonts{fontDefaults<TSpeciesCurvesOptions>()};
    TStressOptions stressOptions;
    FontsOf<TStressOptions> stressFonts{fontDefaults<TStressOptions>()};
    TGraphSharedSettings graphSharedSettings;
    TOutputSettings outputSettings;
    VectorSeriesState vectorSeries;
    GraphDrawState graphDrawState;
    ColorTables colorTables{ColorTables::factory()};
    TEnvelopeCurvesOptions envelopeCurvesOptions;
    TAnimatedGifOptions animatedGifOptions;
    TScatterMatrixRecord scatterMatrixRecord;
};

// One window kind's preferences in the state (its record and its fonts)
// from and to an option file, as plain functions a window kind can name;
// false when the file cannot be read or written.
template <auto Options, auto Fonts> bool readStatePreferences(GraphState& state, const std::string& path) {
    return readRecordFile(path, state.*Options, state.*Fonts);
}
template <auto Options, auto Fonts>
bool writeStatePreferences(const GraphState& state, const std::string& path, std::string* reason = nullptr) {
    return writeRecordFile(path, state.*Options, state.*Fonts, reason);
}

} // namespace graphs
