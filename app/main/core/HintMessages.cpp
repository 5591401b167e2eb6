/*
 * Supplies fixed message texts, of which only the ordination hint varies. The hints are broken by
 * hand, and their sentences run on from one entry to the next, so a changed word may call for new
 * breaks in the entries after it.
 */
#include "main/core/HintMessages.h"

namespace tavrel::app {

std::vector<std::string> OrdGraphMsgLines(bool columnFile) {
    std::vector<std::string> lines;
    // Without a column file the first three entries read "After inspecting this ordination graph",
    // "file, select Graph in the menu above" and "to graph the results."
    lines.push_back(std::string("After inspecting ") + (columnFile ? "these" : "this") + " ordination graph");
    lines.push_back(std::string("file") + (columnFile ? "s" : "") + ", select Graph in the menu above");
    // The words "DCA, RA, and CCA" begin a sentence that the entries added under the next test
    // finish, so the two must change together.
    lines.push_back(std::string("to graph the results.") + (columnFile ? "  DCA, RA, and CCA" : ""));
    if (columnFile) {
        lines.emplace_back("create two graph files.  You can graph");
        lines.emplace_back("each individually or both simultaneously.");
    }
    // New users took the empty graph window for a failure: say that a plot
    // kind has to be chosen first.
    lines.emplace_back("");
    lines.emplace_back("The graph window opens blank: choose what to plot");
    lines.emplace_back("in its Graph menu, for example Simple Scatterplot.");
    return lines;
}

std::vector<std::string> DendGraphMsgLines() {
    return {"After inspecting this cluster analysis", "result file, select Graph in the menu",
            "above to graph the dendrogram."};
}

std::vector<std::string> SpecGraphMsgLines() {
    return {"After inspecting this species-area analysis", "result file, select Graph in the menu",
            "above to graph the species-area curves."};
}

std::vector<std::string> StressGraphMsgLines() {
    return {"After inspecting this NMS analysis", "result file, select Graph in the menu",
            "above to graph the NMS Scree Plot."};
}

std::string OpeningMatchingNamesLine() {
    // Adjacent literals join into one string, so this text holds no line break.
    return "This message is displayed as a warning when the row names of the main and second matrix do not "
           "match in order or spelling.  Some analyses will not work properly if they do not match.";
}

} // namespace tavrel::app
