/*
 * Copies settings in two directions between the settings records and the stores that windows use
 * during a run. The two functions mirror each other field by field, so a setting added to one
 * needs its counterpart in the other, or it is either not applied or not saved.
 */
#include "main/SettingsGlobals.h"

#include "graphs/common/core/TOutputSettings.h"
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
    // A reference to the shared store, so each assignment below takes effect there directly.
    graphs::TOutputSettings& o = graphs::OutputSettings();
    o.GraphResolution = s.resolutionScale;
    o.GraphSizeUnit = s.widthHeightUnits;
    o.PublicationDPI = s.calculatorDpi;
    o.PrintPagePercent = s.printScale;
    o.PrintTopMarginPercent = s.topMarginScale;
    o.PrintLeftMarginPercent = s.leftMarginScale;
    o.JpegQuality = sh.jpegQuality;
    o.TiffCompression = sh.tiffCompression;
    // The values from the records are replaced by their checked form as the last step, once all
    // the fields are in.
    o = o.checked();
}

// Overwrites only the fields named here and leaves the rest of both records as they were, so the
// caller passes the records it is about to write.
void collect(app::ProgramSettings& s, app::SharedSettings& sh) {
    s.places = app::windowPlaces();
    s.animatedGif = graphs::AnimatedGifOptions();
    s.suppressFlexMsg = graphs::SuppressFlexibilityQuery();
    sh.deleteFilters = app::DeleteFilterOptions();
    sh.graphs = graphs::GraphSharedSettings();
    sh.envelopeCurves = graphs::EnvelopeCurvesOptions();
    const graphs::TOutputSettings& o = graphs::OutputSettings();
    s.resolutionScale = o.GraphResolution;
    // The unit is narrowed to the 16-bit type that is assigned to the record.
    s.widthHeightUnits = static_cast<std::int16_t>(o.GraphSizeUnit);
    s.calculatorDpi = o.PublicationDPI;
    s.printScale = o.PrintPagePercent;
    s.topMarginScale = o.PrintTopMarginPercent;
    s.leftMarginScale = o.PrintLeftMarginPercent;
    sh.jpegQuality = o.JpegQuality;
    sh.tiffCompression = o.TiffCompression;
}

} // namespace SettingsGlobals
