// The graph support's messages to the user: the graph-file readers' error
// boxes, the row-count check and the tick-interval warning, all through the
// program's Ui services.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace tavrel::app {
class MatrixSingles;
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct GraphPoints;
struct GraphState;
struct GroupCodingState;

// Reads the row graph file and, when `columnPath` is not empty, the column
// file into graphPoints(), showing any error. False on any failure (also
// without a message for an abort or a file without points); the state is
// then cleared and the window should close.
bool ReadGraphFiles(GraphState& state, const QString& rowPath, const QString& columnPath);

bool GetGraphFileDimensions(const QString& path, int& points, int& axes);

// True when the graph's declared row count equals the slot's rows; else the
// error box and false.
bool CheckGraphRowCount(const GraphPoints& points, const QString& slotName, int slotRows);

// The matrix of `slot` read for a graph's overlay, joint plot or
// statistics. A matrix whose file was moved or deleted after it was opened
// is not used: the error box says so, and false. The graph itself, which
// does not need the matrix, stays open.
bool LoadSlotMatrix(tavrel::app::MatrixSingles& singles, tavrel::app::SlotTable& table, int slot);

// Information box: at most 32 categories can be shown, and which column
// has more.
void TooManyCategoriesMsg(const QString& columnName);

// Codes `coding`'s points by the grouping column's cells (Windows-1252 texts, one
// per point). A 33rd distinct value shows the message and codes nothing.
bool MakeColorCodeList(GroupCodingState& coding, const std::vector<std::string>& cells,
                       const QString& columnName);

// Builds `coding`'s category centroids of the grouping column; false after the
// too-many-categories message.
bool CollectGroupCategories(GroupCodingState& coding, const std::vector<std::string>& cells,
                            const std::vector<std::array<float, 3>>& coordinates, const QString& columnName,
                            int& count);

// Gives every row point that has a label its text from the source chosen
// by "Labels From" (see rowLabelTexts); nothing changes when that source
// cannot be used.
void LoadRowLabels(GraphPoints& points, int labelsFrom, const std::vector<std::string>* secondRowNames,
                   const std::vector<std::string>* groupCells);

// An error reporter for CalcTickIntervals: shows the text in an error box.
std::function<void(const std::string&)> errorBoxReporter();

} // namespace graphs
