// The texts of the one-time hints the main window shows after a run, one
// entry a line. The ordination hint depends on whether the run left a graph
// column file besides the row file (DCA, RA and CCA do): it then speaks of
// two files. It ends by saying that the graph window opens blank until a
// plot kind is chosen in its Graph menu.
#pragma once

#include <string>
#include <vector>

namespace tavrel::app {

std::vector<std::string> OrdGraphMsgLines(bool columnFile);
std::vector<std::string> DendGraphMsgLines();
std::vector<std::string> SpecGraphMsgLines();
std::vector<std::string> StressGraphMsgLines();

// The single line of the matching-names warning when it is shown from the
// preferences rather than after opening a matrix.
std::string OpeningMatchingNamesLine();

} // namespace tavrel::app
