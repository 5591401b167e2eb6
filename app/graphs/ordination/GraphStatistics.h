// The statistics of the ordination graph window: correlations of a
// matrix's variables with the axes, and the percent of variance in the
// distance matrix. Each writes its report into the window's statistics
// text and, when it completes, over RESULT.TXT, which the main window then
// shows. The arithmetic lives in the window-free core.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <QString>

namespace tavrel::app {
struct TChildParams;
}

namespace graphs {

struct GraphResultHost;
class PlexusCommands;

class GraphStatistics : private OrdinationCommandBase {
  public:
    // The result file, its title and the gauge come from the main window
    // through `host`.
    GraphStatistics(const OrdinationCommandParts& p, PlexusCommands& plexus, const GraphResultHost& host)
        : OrdinationCommandBase(p), plexus_(plexus), host_(host) {}

    // "Correlations with main/second matrix" (slot 0 or 1).
    void CorrelationsButtonClick(int slot);
    // "% of variance in distance matrix".
    void PercentVarianceSpeedButtonClick();
    // "Main matrix plexus values": the association of every species pair.
    void PlexusValuesClick();

    // True (after writing "User aborted") when the user asked to stop.
    bool Aborted();
    // The notes of every statistics output.
    void AddHeader();
    void AddRotations();
    void AddFooter();

    // True to stop: `record` (of slot `slot`) is a square matrix whose row
    // names are its column names and the user does not go on.
    static bool RefuseDistanceMatrix(const tavrel::app::TChildParams& record, int slot);

  private:
    void add(const std::string& line);
    void showText();
    bool saveResult();
    void finish();
    // The footer, then the report saved (or kept for saving) and the end beep.
    void completeReport();
    // The window back from a statistics run: buttons, the text shown, not busy.
    void leaveReport();
    PlexusCommands& plexus_;
    const GraphResultHost& host_;
};

} // namespace graphs
