// The nine graph preference sections together: the settings file, projects
// and the factory file DefaultGraphs7.ini hold all of them, and each graph
// window's option files hold one. This is the one place that reads and
// writes every graph section; the windows call the section of their kind.
#pragma once

#include <array>
#include <string>

namespace tavrel::app {
class IniFile;
}

namespace graphs {

struct GraphState;

// The kinds of option file, in the order of their extensions .op1 to .op9.
enum class GraphOptionFileKind {
    Scatterplot = 1,
    Ordination2D,
    Ordination3D,
    Dendrogram,
    SpeciesCurves,
    Stress,
    ScatterMatrix,
    DistributionsPlot,
    Boxplot
};

struct GraphOptionFileType {
    GraphOptionFileKind kind;
    const char* section;   // the section the file holds
    const char* extension; // without the dot
    const char* filter;    // the file dialog's filter, "text|pattern"
};

const std::array<GraphOptionFileType, 9>& graphOptionFileTypes();
const GraphOptionFileType& graphOptionFileType(GraphOptionFileKind kind);
// The name under which a new option file is offered: "Graph7." + extension.
std::string newGraphOptionFileName(GraphOptionFileKind kind);

// Every section of the document into the state's records and fonts, in the
// fixed order (ordination graph with its toolbar, 3D, scatterplot matrix,
// scatterplot, distributions, dendrogram, species-area, scree plot, box
// plot); a missing section gives its factory values. The shade table is
// refilled from the gray-scale settings.
void readAllGraphSections(GraphState& state, const tavrel::app::IniFile& ini);
// Every section from the state's records, in the same order; other
// sections of the document stay as they are.
void writeAllGraphSections(const GraphState& state, tavrel::app::IniFile& ini);
// Reads every section of a file; a missing or unreadable file gives the
// factory values of every section (false when it could not be read).
bool ReadAllGraphOptions(GraphState& state, const std::string& path);
// Sets every record and font array of the state, and the toolbar, to factory values.
void ResetAllGraphOptions(GraphState& state);

} // namespace graphs
