/*
 * Keeps the 3D window's view state and group coding in step over a showing. StartShowing resets
 * the camera and flags, MakeColorList derives category codes from the second matrix, RowCategory
 * reads those codes, and EndShowing drops them again. Codes and row labels live in the shared
 * graph state, while category texts and the camera belong to the model.
 */
#include "graphs/threed/core/Ordination3DModel.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/threed/core/Ordination3DRotation.h"

namespace graphs {

void Ordination3DModel::GetQuadrant() {
    GetOrdination3DQuadrant(Camera.HorizontalAngle, Camera.VerticalAngle, Quadrant, LabelQuadrant);
}

int Ordination3DModel::RowCategory(int row) const {
    const auto& codes = state_.coding.groupCodeList;
    if (!codes || row < 0 || static_cast<size_t>(row) >= codes->size())
        return -1;
    return (*codes)[static_cast<size_t>(row)];
}

std::string Ordination3DModel::MakeColorList() {
    GroupCodingState& g = state_.coding;
    // Clearing comes before the early returns, so without a grouping variable or second matrix no
    // old category texts remain.
    FreeColorCodeList(state_.coding);
    CategoryTexts.clear();
    if (!g.groupVariableList || !SecondMatrixColumnCells)
        return {};
    const GroupVariable& v = (*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)];
    const CategoryCoding coding = codeCategories(SecondMatrixColumnCells(v.column));
    if (coding.tooMany) {
        LegendVisible = false;
        return tooManyCategoriesMessage(v.name);
    }
    g.groupCodeList = coding.codes;
    CategoryTexts = coding.categories;
    GroupVariableName = v.name;
    return {};
}

void Ordination3DModel::LoadRowLabels() {
    std::vector<TGraphRec>& rows = state_.points.sets[0].points;
    const int from = state_.ordination3DOptions.LabelsFrom;
    std::vector<std::string> names, cells;
    if (from == 1 && SecondMatrixRowNames)
        names = SecondMatrixRowNames();
    const GroupCodingState& g = state_.coding;
    if (from == 2 && g.groupVariableList && SecondMatrixColumnCells)
        cells =
            SecondMatrixColumnCells((*g.groupVariableList)[static_cast<size_t>(g.groupVariableIndex)].column);
    const std::vector<std::string> texts =
        rowLabelTexts(from, rows, SecondMatrixRowNames ? &names : nullptr, cells.empty() ? nullptr : &cells);
    // Labels change as a whole or not at all: a text count that differs from the row count leaves
    // the existing ones.
    if (texts.size() == rows.size())
        for (size_t i = 0; i < rows.size(); ++i)
            rows[i].FullLabel = texts[i];
}

void Ordination3DModel::StartShowing() {
    GraphShown = false;
    LegendVisible = false;
    ShadeCountAsked = false;
    AddedToSecond = false;
    // Assigning a fresh camera would also wipe the viewport shift, so it is carried across.
    const int shift = Camera.ViewportShift;
    Camera = TOrdination3DCamera{};
    Camera.ViewportShift = shift;
    VerticalStep = HorizontalStep = 1;
    Dragging = PointHintShown = false;
    // Quadrants follow from the new camera angles, and the previous ones are copied afterwards so
    // that both pairs start equal.
    GetQuadrant();
    PreviousQuadrant = Quadrant;
    PreviousLabelQuadrant = LabelQuadrant;
}

void Ordination3DModel::EndShowing() {
    XContinuousDown = YContinuousDown = false;
    Dragging = false;
    GraphShown = false;
    Activated = false;
    LegendVisible = false;
    FreeColorCodeList(state_.coding);
    CategoryTexts.clear();
    JointPlot.reset();
    JointPlotDown = VectorsDown = GridDown = GridMode = false;
    RowPatternLines.clear();
    PointsTranslated = false;
    // The vector series and the grid flag sit in the shared state, so they would outlast the
    // showing unless cleared here.
    state_.vectorSeries.clearVectorSeries();
    state_.coding.vectors.gridShown = false;
}

} // namespace graphs
