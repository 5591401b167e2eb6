#include "main/SettingsGlobals.h"

#include "graphs/ordination/TFlexQueryForm.h"

namespace app = tavrel::app;

namespace SettingsGlobals {

void publish(const app::ProgramSettings& s, const app::SharedSettings& sh) {
    app::windowPlaces() = s.places;
    graphs::AnimatedGifOptions() = s.animatedGif;
    graphs::SuppressFlexibilityQuery() = s.suppressFlexMsg;
    app::DeleteFilterOptions() = sh.deleteFilters;
    graphs::GraphSharedSettings() = sh.graphs;
    graphs::EnvelopeCurvesOptions() = sh.envelopeCurves;
}

void collect(app::ProgramSettings& s, app::SharedSettings& sh) {
    s.places = app::windowPlaces();
    s.animatedGif = graphs::AnimatedGifOptions();
    s.suppressFlexMsg = graphs::SuppressFlexibilityQuery();
    sh.deleteFilters = app::DeleteFilterOptions();
    sh.graphs = graphs::GraphSharedSettings();
    sh.envelopeCurves = graphs::EnvelopeCurvesOptions();
}

} // namespace SettingsGlobals
