/*
 * Carries out the successional vectors and grid buttons: a click asks for the settings in dialogs,
 * creates a new drawing surface, installs the layers that draw the lines and requests a new
 * layout. The layers read the shared state each time they paint, so they show its present values.
 * For vectors, the axes are recomputed and the points translated before the layers are installed.
 * The busy flag blocks both buttons while a click is being handled, and a cancelled dialog goes
 * through one common way back that clears the flag.
 */
#include "graphs/ordination/VectorCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/PlotDrawing.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/SuccessionalVectorFiles.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/JointPlotCommands.h"
#include "graphs/ordination/LabelCommands.h"
#include "graphs/ordination/RowPatternDialog.h"
#include "graphs/ordination/TSuccessionalVectorsForm.h"
#include "graphs/ordination/TVectorLinesForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/ordination/core/VectorTranslation.h"
#include "base/Messages.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>

namespace graphs {
namespace {

// The row points are the first set, which must exist. The vector file commands receive this count.
int rowCount(const GraphState& state) {
    return static_cast<int>(state.points.sets[0].points.size());
}

// A polyline through the rows of `line` in order; hidden rows break it.
// Each segment takes its end point's colour; with arrow heads the last
// segment of the line gets one.
void drawLine(const GraphState& state, GdiCanvas& canvas, const ScatterLayoutResult& L,
              const std::vector<TGraphRec>& rows, const std::vector<std::int32_t>& line, int axisX, int axisY,
              int shift, bool bw, int weight, bool arrows) {
    const TGraphOptions& o = state.graphOptions;
    bool started = false;
    QPoint last, before;
    int drawn = 0;
    std::int32_t lastRow = -1, beforeRow = -1;
    for (std::int32_t r : line) {
        // A number outside the rows is passed over without breaking the line, so its neighbours
        // are joined directly.
        if (r < 0 || r >= static_cast<std::int32_t>(rows.size()))
            continue;
        if (IsRowCategoryHidden(state.coding, r)) {
            // The next visible row starts a new piece. For rows 0, 1, 2, 3, 4 with row 2 hidden,
            // the segments 0-1 and 3-4 are drawn and nothing spans the gap.
            started = false;
            continue;
        }
        const TGraphRec& p = rows[static_cast<std::size_t>(r)];
        const QPoint at(L.px(p.Coordinates[static_cast<std::size_t>(axisX)]) + shift,
                        L.py(p.Coordinates[static_cast<std::size_t>(axisY)]));
        if (started) {
            canvas.setPen(GetPointColor(state, r, bw), weight);
            canvas.moveTo(last.x(), last.y());
            canvas.lineTo(at.x(), at.y());
            ++drawn;
            before = last;
            beforeRow = lastRow;
        }
        last = at;
        lastRow = r;
        started = true;
    }
    if (arrows && drawn > 0 && beforeRow >= 0) {
        ArrowHeadPoints()[0] = before;
        const bool right =
            rows[static_cast<std::size_t>(lastRow)].Coordinates[static_cast<std::size_t>(axisX)] >=
            rows[static_cast<std::size_t>(beforeRow)].Coordinates[static_cast<std::size_t>(axisX)];
        DrawArrowHead(canvas, last, static_cast<unsigned>(o.SuccessionalWeightArrowheads), right);
    }
}

// Translated-vector mode: every step runs from the centre to its point.
void drawFromCentre(const GraphState& state, GdiCanvas& canvas, const ScatterLayoutResult& L,
                    const std::vector<TGraphRec>& rows, int axisX, int axisY, int shift, bool bw,
                    int weight) {
    const TGraphOptions& o = state.graphOptions;
    // The centre gets the same horizontal shift as the points, so a shifted copy keeps the
    // direction and length of its vectors.
    const QPoint centre(L.centrePixelX + shift, L.centrePixelY);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TGraphRec& p = rows[i];
        // Only rows marked as the end of a vector get a line; hidden groups are left out.
        if (!p.VectorEnd || IsRowCategoryHidden(state.coding, static_cast<int>(i)))
            continue;
        const QPoint at(L.px(p.Coordinates[static_cast<std::size_t>(axisX)]) + shift,
                        L.py(p.Coordinates[static_cast<std::size_t>(axisY)]));
        canvas.setPen(GetPointColor(state, static_cast<int>(i), bw), weight);
        canvas.moveTo(centre.x(), centre.y());
        canvas.lineTo(at.x(), at.y());
        if (o.SuccessionalArrowheads) {
            // The tail has to be in slot 0 before the call, since only the tip is passed as an
            // argument. A vertical vector counts as pointing right.
            ArrowHeadPoints()[0] = centre;
            DrawArrowHead(canvas, at, static_cast<unsigned>(o.SuccessionalWeightArrowheads),
                          at.x() >= centre.x());
        }
    }
}

} // namespace

bool VectorCommands::Translated() const {
    return state_.coding.vectors.vectorsTranslated;
}

// Works on the shared row points themselves, so the axes have to be recomputed before the call, as
// VectorsSpeedButtonClick does; otherwise a second call would start from points already
// translated.
void VectorCommands::ApplyTranslation() {
    VectorSeriesState& v = state_.vectorSeries;
    bool& translated = state_.coding.vectors.vectorsTranslated;
    // Cleared before the tests, so that an early return leaves the flag false and the layers draw
    // ordinary lines.
    translated = false;
    const bool grid = state_.coding.vectors.gridShown;
    // Translation needs a chosen kind, a graph in the two-axes mode and vectors on show. A row
    // pattern counts only while it is not a grid.
    if (state_.graphSharedSettings.VectorTranslation == TranslationNone || model_.Axes.mode() != TwoAxes ||
        !(v.manualShown || (v.rowPatternShown && !grid)))
        return;
    auto& rows = state_.points.sets[0].points;
    std::array<bool, 3> chosen{};
    if (state_.points.axisCount > 2 && state_.graphSharedSettings.TranslateAllAxes)
        chosen = {true, true, true};
    else {
        // Axis numbers start at 1 and the array at 0: horizontal axis 1 and vertical axis 3 give
        // true, false, true.
        chosen[static_cast<std::size_t>(model_.Axes.horizontalAxis() - 1)] = true;
        chosen[static_cast<std::size_t>(model_.Axes.verticalAxis() - 1)] = true;
    }
    const bool unit = state_.graphSharedSettings.VectorTranslation == TranslationToUnitLength;
    // Manual series take precedence when both kinds are marked as shown. For a row pattern the
    // series are worked out from the row count and block size, and the grouping is tested as a bit
    // because a grid sets both bits.
    if (v.manualShown)
        VectorTranslation::translateSeries(rows, v.series, chosen, unit);
    else
        VectorTranslation::translateRowPattern(rows,
                                               RowPattern::series(static_cast<int>(rows.size()),
                                                                  v.rowGroupSize,
                                                                  (v.rowGrouping & GroupedByTime) != 0),
                                               chosen, unit);
    translated = true;
}

// Has to follow createSurface, since without a surface nothing is installed. The hooks keep
// pointers to this object and to the surface, so a new surface needs its own call.
void VectorCommands::InstallLayers() {
    if (!view_.surface())
        return;
    TScatterPlot* s = view_.surface();
    s->Hooks.successionalVectors = [this, s](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw,
                                             int shift) {
        const VectorSeriesState& v = state_.vectorSeries;
        const TGraphOptions& o = state_.graphOptions;
        // Manual vectors stay away under a grid, in any other axis mode, and when neither row
        // points nor row labels are plotted.
        if (!v.manualShown || state_.coding.vectors.gridShown || s->AxisMode != 0 ||
            !(o.PlotPointsRow || o.LabelPointsRow))
            return;
        const auto& rows = state_.points.sets[0].points;
        // Once translated, the steps no longer join up from point to point, so they are drawn from
        // the centre instead of along the series.
        if (state_.coding.vectors.vectorsTranslated) {
            drawFromCentre(state_, canvas, L, rows, s->AxisX, s->AxisY, shift, bw, o.WeightVectors);
            return;
        }
        for (const auto& series : v.series)
            drawLine(state_, canvas, L, rows, series, s->AxisX, s->AxisY, shift, bw, o.WeightVectors,
                     o.SuccessionalArrowheads);
    };
    s->Hooks.vectorAndGrid = [this, s](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
        const VectorSeriesState& v = state_.vectorSeries;
        // A block size of zero or less cannot divide the rows, so nothing is drawn until one has
        // been chosen.
        if (!v.rowPatternShown || v.rowGroupSize <= 0)
            return;
        const TGraphOptions& o = state_.graphOptions;
        const bool grid = state_.coding.vectors.gridShown;
        const auto& rows = state_.points.sets[0].points;
        if (!grid && state_.coding.vectors.vectorsTranslated) {
            drawFromCentre(state_, canvas, L, rows, s->AxisX, s->AxisY, shift, bw, o.WeightVectors);
            return;
        }
        const int n = static_cast<int>(rows.size());
        // Grid and row pattern share this layer and differ in how the rows are split into lines,
        // in the line weight, and in the arrow heads, which a grid never gets.
        const auto lines = grid ? RowPattern::gridLines(n, v.rowGroupSize)
                                : RowPattern::series(n, v.rowGroupSize, (v.rowGrouping & GroupedByTime) != 0);
        for (const auto& line : lines)
            drawLine(state_, canvas, L, rows, line, s->AxisX, s->AxisY, shift, bw,
                     grid ? o.WeightGrids : o.WeightVectors, !grid && o.SuccessionalArrowheads);
    };
}

bool VectorCommands::SelectObservations() {
    // Manual vectors may follow rows that do not split evenly; a grid may not.
    const bool grid = state_.coding.vectors.gridShown;
    // The grid flag decides how the question is put, so callers must set or clear it beforehand.
    return AskRowPattern(state_, grid, grid, view_.dialogParent());
}

// Common way out when a dialog is cancelled or yields no series. The axes are recomputed so the
// points no longer carry a translation, which is why the translated flag can be cleared. Resetting
// the busy flag is essential: both button handlers return at once while it is set.
void VectorCommands::leave() {
    VectorSeriesState& v = state_.vectorSeries;
    v.manualShown = false;
    v.rowPatternShown = false;
    model_.Axes.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
    state_.coding.vectors.vectorsTranslated = false;
    view_.allButtonsUp();
    view_.updateButtons();
    model_.BusyFlag = false;
    view_.relayout();
    view_.repaintGraph();
}

void VectorCommands::VectorsSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    VectorSeriesState& v = state_.vectorSeries;
    // The button has already changed state when this runs, so up means the user has just switched
    // the vectors off.
    if (!view_.buttonDown(TbSuccessionalVectors)) {
        v.manualShown = false;
        v.rowPatternShown = false;
        // The question is put only when the points are translated now. No drops the stored
        // translation and recomputes the axes; any other answer keeps the translated points,
        // though the vectors themselves disappear.
        if (Translated() &&
            platform::ui().messageBox(platform::MsgKind::Confirmation,
                                      QStringLiteral("Leave the points translated?"), QString(),
                                      platform::Yes | platform::No) == platform::No) {
            state_.graphSharedSettings.VectorTranslation = TranslationNone;
            model_.Axes.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
            state_.coding.vectors.vectorsTranslated = false;
        }
        view_.updateButtons();
        view_.relayout();
        view_.repaintGraph();
        return;
    }
    // Stays set while the dialogs are open, so a further click on either button does nothing; each
    // path from here ends by clearing it.
    model_.BusyFlag = true;
    view_.freeGraphs();
    for (int item : {TbOverlayMain, TbOverlaySecond, TbJointPlot, TbGrid})
        view_.setButtonDown(item, false);
    jointPlot_.FreeJointPlotList();
    TSuccessionalVectorsForm method(state_, view_.dialogParent());
    if (method.exec() != QDialog::Accepted) {
        leave();
        return;
    }
    // Method 1 opens the dialog for series put together by hand; other values ask for a regular
    // row pattern.
    if (state_.coding.vectors.vectorMethod == 1) {
        QStringList names;
        // The names keep the order of the row points, so a position in the dialog's list is also a
        // row index.
        for (const TGraphRec& p : state_.points.sets[0].points)
            names << platform::fromFileText(p.Name);
        TVectorLinesForm manual(
            state_, names, [this] { OpenSuccessionalVectors(); }, [this] { SaveSuccessionalVectorsAs(); },
            view_.dialogParent());
        // OK without a series left to draw is treated like Cancel.
        if (manual.exec() != QDialog::Accepted || !v.hasVectorSeries()) {
            leave();
            return;
        }
        state_.coding.vectors.gridShown = false;
        v.manualShown = true;
        v.rowPatternShown = false;
    } else {
        // Cleared before the question, because SelectObservations reads it; a flag left from an
        // earlier grid would ask for a grid instead.
        state_.coding.vectors.gridShown = false;
        if (!SelectObservations()) {
            leave();
            return;
        }
        v.rowPatternShown = true;
        v.manualShown = false;
    }
    view_.createSurface(4);
    view_.surface()->Visible = true;
    view_.setButtonDown(TbScatterplot, true);
    view_.setButtonDown(TbSuccessionalVectors, true);
    // The dialogs may have set the scaling to 0, so the coordinates are recomputed with it before
    // they are translated.
    model_.Axes.recompute(state_.points, state_.graphOptionExtras.AxisScaling);
    ApplyTranslation();
    // Translated manual vectors keep the groups of their end points in the legend.
    {
        const auto& rows = state_.points.sets[0].points;
        std::vector<bool> ends(rows.size());
        // One flag per row, in row order, read after ApplyTranslation has done its work on the
        // points.
        for (std::size_t i = 0; i < rows.size(); ++i)
            ends[i] = rows[i].VectorEnd;
        SelectVectorEndCategories(state_.coding, ends);
    }
    InstallLayers();
    labels_.SetFonts();
    model_.BusyFlag = false;
    view_.updateButtons();
    view_.relayout();
}

void VectorCommands::GridSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    VectorSeriesState& v = state_.vectorSeries;
    // Switching the grid off needs no question about translation, and the block size is kept for
    // the next use.
    if (!view_.buttonDown(TbGrid)) {
        v.rowPatternShown = false;
        view_.relayout();
        view_.repaintGraph();
        return;
    }
    model_.BusyFlag = true;
    view_.freeGraphs();
    for (int item : {TbOverlayMain, TbOverlaySecond, TbJointPlot, TbSuccessionalVectors})
        view_.setButtonDown(item, false);
    jointPlot_.FreeJointPlotList();
    // Set before the question so that it asks for a grid.
    state_.coding.vectors.gridShown = true;
    if (!SelectObservations()) {
        leave();
        return;
    }
    // A grid belongs to both groupings, so both bits are set.
    v.rowGrouping = GroupedBySampleUnit | GroupedByTime;
    state_.graphSharedSettings.RowGrouping = 1; // the vectors dialog then preselects "Time"
    v.rowPatternShown = true;
    v.manualShown = false;
    view_.createSurface(5);
    view_.surface()->Visible = true;
    view_.setButtonDown(TbScatterplot, true);
    view_.setButtonDown(TbGrid, true);
    InstallLayers();
    labels_.SetFonts();
    model_.BusyFlag = false;
    view_.updateButtons();
    view_.relayout();
}

void VectorCommands::SaveSuccessionalVectorsAs() {
    // The graphs:: prefix is needed: inside the class the plain name finds this member, which
    // hides the function of the same name. The same holds for the open command below.
    graphs::SaveSuccessionalVectorsAs(state_.vectorSeries, rowCount(state_), parts_.folders);
}

void VectorCommands::OpenSuccessionalVectors() {
    graphs::OpenSuccessionalVectors(state_.vectorSeries, rowCount(state_), parts_.folders);
}

// False means the graph must stay open, and then nothing has been changed. The question appears
// only for series that exist and were modified; otherwise they are cleared without asking.
bool VectorCommands::CloseQuery() {
    VectorSeriesState& v = state_.vectorSeries;
    if (v.modified && v.hasVectorSeries()) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation,
            QStringLiteral("Do you wish to save modified manual successional vectors?"), QString(),
            platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            return false;
        if (answer == platform::Yes)
            SaveSuccessionalVectorsAs();
    }
    v.clearVectorSeries();
    v.rowPatternShown = false;
    return true;
}

} // namespace graphs
