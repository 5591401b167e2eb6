// Group coding shared by every graph window: a categorical column of the
// second matrix whose rows match the plotted points one to one. Its distinct
// texts, sorted byte-wise, are the categories 0..31; each has a colour, a
// symbol and a legend entry, and may be hidden.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/TGraphOptions.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace graphs {

constexpr int kMaxCategories = 32;

struct GraphState;

struct GroupVariable {
    std::string name; // column name
    int column = 0;   // index among the data columns
};

struct GroupCentroid {
    float x = 0, y = 0, z = 0; // sums while collecting, then means
    std::int32_t count = 0;
    std::string name;
};

// State the successional vectors and grids set and group coding reads.
struct VectorCodingFlags {
    int vectorMethod = 0; // 1: manual
    bool vectorsTranslated = false;
    bool gridShown = false;
};

struct GroupCodingState {
    std::optional<std::vector<GroupVariable>> groupVariableList;
    int groupVariableIndex = 0;
    std::string groupVariableName;
    std::optional<std::vector<std::int32_t>> groupCodeList; // category of each point
    std::array<std::int32_t, kMaxCategories> categoryOrder = TGraphOptions::identityOrder();
    std::optional<std::vector<std::int32_t>> hiddenCategoryList;
    std::optional<std::vector<std::int32_t>> hiddenHullList;
    std::optional<std::vector<std::int32_t>> selectedObservationList;
    std::array<GroupCentroid, kMaxCategories> groupCentroidTable{};
    std::optional<std::vector<std::int32_t>> speciesFrequencies;
    int speciesFrequencyThreshold = 0;
    VectorCodingFlags vectors;
};

// The categories of a grouping column: distinct cell texts sorted byte-wise,
// and the category number of every row. `tooMany` when a 33rd distinct text
// turns up (nothing is coded then).
struct CategoryCoding {
    bool tooMany = false;
    std::vector<std::string> categories;
    std::vector<std::int32_t> codes;
};
CategoryCoding codeCategories(const std::vector<std::string>& cells);

// "Maximum displayable categories is 32. ..." for a column name.
std::string tooManyCategoriesMessage(const std::string& columnName);

// Builds groupCodeList from the grouping column's cells; false (list freed)
// when there are too many categories.
bool makeGroupCodeList(GroupCodingState& coding, const std::vector<std::string>& cells);

// Builds groupCentroidTable from the column's cells and the plotted
// coordinates of the row points; false when there are too many categories.
bool collectGroupCategories(GroupCodingState& coding, const std::vector<std::string>& cells,
                            const std::vector<std::array<float, 3>>& coordinates, int& count);

// Adds the categorical columns of the second matrix when it is open and has
// as many rows as the graph has row points. The list is not cleared first.
void makeGroupVariableList(GroupCodingState& coding, bool secondOpen, std::int32_t secondRows,
                           std::int32_t graphRows, const std::vector<std::string>& columnNames,
                           const std::vector<std::string>& columnTypes);

// Counts, per column, the rows whose value is above 0.
void countSpeciesFrequencies(GroupCodingState& coding, const std::vector<std::vector<float>>& rows,
                             int columns);
// Row point count times the percent / 100, halves to even.
int speciesFrequencyThreshold(std::int32_t rowPoints, std::int32_t percent);

bool IsRowCategoryHidden(const GroupCodingState& coding, int point);
bool IsCategoryHidden(const GroupCodingState& coding, int category);
bool IsConvexHullHidden(const GroupCodingState& coding, int category);

// The colours and symbols of the coding below follow the state's graph
// options, shading settings and shade table.
TColor GetPointGroupColor(const GraphState& state, int point, bool bw);
TColor GetRowGroupColor(const GraphState& state, int category, bool bw);
TColor GetColumnGroupColor(const GraphState& state, int k, bool bw);
// Colour of hill-top variable k on screen under a one-colour shading
// choice that may differ from the stored one (a dialog's preview).
TColor ColumnGroupColorFor(const GraphState& state, int k, bool oneColourShading);
TColor GetPointColor(const GraphState& state, int point, bool bw);
TColor GetCategoryColor(const GraphState& state, int index, bool bw);
int GetPointSymbol(const GraphState& state, int point);

// Manual successional vectors shown translated: the categories of the rows
// that end a vector (`vectorEnds`, one per row), each once in row order,
// become the selected observations; the others leave the legend. Without
// group codes, or with no row ending a vector, nothing is selected.
void SelectVectorEndCategories(GroupCodingState& coding, const std::vector<bool>& vectorEnds);

void FreeSpeciesFrequencies(GroupCodingState& coding);
void FreeHiddenCategories(GroupCodingState& coding);
void FreeHiddenHulls(GroupCodingState& coding);
void FreeSelectedObservations(GroupCodingState& coding);
void FreeColorCodeList(GroupCodingState& coding);
void FreeGroupVariableList(GroupCodingState& coding);

} // namespace graphs
