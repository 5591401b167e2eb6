/*
 * Describes the species-area curves window to the general data-file window commands, which supply
 * all the behaviour; only the texts, the recent list and the window factory are particular to it.
 */
#include "main/commands/SpeciesAreaCommands.h"

#include "base/core/RecentFileList.h"
#include "graphs/plots/TSpeciesCurvesGraphForm.h"
#include "session/core/Session.h"

namespace {

// The concrete window class is named only here; the base class receives it as a
// DataFileGraphWindow.
graphs::DataFileGraphWindow* makeWindow(tavrel::app::Session& session, QWidget* parent) {
    return new graphs::TSpeciesCurvesGraphForm(session.graph(), session.folders(),
                                               session.places().printPreview, parent);
}

const DataFileWindowCommands::Kind kSpeciesArea{"Species Curves History",
                                                2,
                                                tavrel::app::RecentSpeciesAreaCurves,
                                                "Open Species-Area Curves File",
                                                "Species-Area Curves file (*.spa);;All files (*.*)",
                                                makeWindow};

} // namespace

SpeciesAreaCommands::SpeciesAreaCommands(Hosts hosts) : DataFileWindowCommands(hosts, kSpeciesArea) {}
