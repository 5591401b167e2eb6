/*
 * Copies option values field by field between the settings records and the stores used during the
 * run, one function for each direction. The two mirror each other: a field added to one needs its
 * counterpart in the other, or its value either never reaches the run or is not carried back. All
 * the stores except the flexibility switch are reached through the session passed in.
 */
#include "main/project/SettingsGlobals.h"

#include "graphs/common/core/TOutputSettings.h"
#include "graphs/ordination/TFlexQueryForm.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

namespace SettingsGlobals {

void publish(app::Session& session, const app::ProgramSettings& s, const app::SharedSettings& sh) {
    session.places() = s.places;
    session.animatedGifOptions() = s.animatedGif;
    graphs::SuppressFlexibilityQuery() = s.suppressFlexMsg;
    session.deleteFilterOptions() = sh.deleteFilters;
    session.graphSharedSettings() = sh.graphs;
    session.envelopeCurvesOptions() = sh.envelopeCurves;
    graphs::TOutputSettings& o = session.outputSettings();
    o.GraphResolution = s.resolutionScale;
    o.GraphSizeUnit = s.widthHeightUnits;
    o.PublicationDPI = s.calculatorDpi;
    o.PrintPagePercent = s.printScale;
    o.PrintTopMarginPercent = s.topMarginScale;
    o.PrintLeftMarginPercent = s.leftMarginScale;
    o.JpegQuality = sh.jpegQuality;
    o.TiffCompression = sh.tiffCompression;
    // Comes after all eight assignments, so that the check sees the complete set. Its result
    // overwrites the session's settings through the reference, and collect later takes those
    // values, not the ones first read.
    o = o.checked();
}

void collect(app::Session& session, app::ProgramSettings& s, app::SharedSettings& sh) {
    s.places = session.places();
    s.animatedGif = session.animatedGifOptions();
    s.suppressFlexMsg = graphs::SuppressFlexibilityQuery();
    sh.deleteFilters = session.deleteFilterOptions();
    sh.graphs = session.graphSharedSettings();
    sh.envelopeCurves = session.envelopeCurvesOptions();
    const graphs::TOutputSettings& o = session.outputSettings();
    s.resolutionScale = o.GraphResolution;
    s.widthHeightUnits = static_cast<std::int16_t>(o.GraphSizeUnit);
    s.calculatorDpi = o.PublicationDPI;
    s.printScale = o.PrintPagePercent;
    s.topMarginScale = o.PrintTopMarginPercent;
    s.leftMarginScale = o.PrintLeftMarginPercent;
    sh.jpegQuality = o.JpegQuality;
    sh.tiffCompression = o.TiffCompression;
}

} // namespace SettingsGlobals
