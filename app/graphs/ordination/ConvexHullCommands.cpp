/*
 * Draws a hull around the points of each visible group, lets the user choose which hulls to hide,
 * and opens a window on the membership of rows in hulls. The hulls come from the scores of point
 * set 0 on the two axes now plotted, and hulls_ keeps them as indices into that set. The drawing
 * layer and the membership window both recompute them first, so neither depends on the other
 * having run. The layer draws once InstallLayer has hooked it to the surface, and the three click
 * commands return at once while the model is busy.
 */
#include "graphs/ordination/ConvexHullCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/GraphSessionParts.h"
#include "graphs/ordination/OrdinationView.h"
#include "graphs/ordination/TScatterPlot.h"
#include "graphs/ordination/core/OrdinationModel.h"
#include "graphs/ordination/GroupingCommands.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

namespace graphs {

// The hook captures this object, so the object must outlive the surface's use of the hook. A
// second call simply replaces the hook.
void ConvexHullCommands::InstallLayer() {
    if (!view_.surface())
        return;
    view_.surface()->Hooks.convexHulls = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw,
                                                int shift) { draw(canvas, L, bw, shift); };
}

// Clears hulls_ before the checks, so without a surface or a grouping the old hulls do not linger
// and readers find an empty result.
void ConvexHullCommands::ComputeHulls() {
    hulls_ = {};
    const auto& codes = state_.coding.groupCodeList;
    if (!view_.surface() || !codes)
        return;
    const auto& points = state_.points.sets[0].points;
    std::vector<float> x(points.size()), y(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        x[i] = points[i].Coordinates[static_cast<std::size_t>(view_.surface()->AxisX)];
        y[i] = points[i].Coordinates[static_cast<std::size_t>(view_.surface()->AxisY)];
    }
    hulls_ = computeGroupHulls(*codes, x.data(), y.data(), points.size());
}

// Runs inside each drawing of the surface and works the hulls out afresh, so a change of axes,
// scores or groups shows without any separate update.
void ConvexHullCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    TScatterPlot* s = view_.surface();
    if (!s || !view_.buttonDown(TbConvexHulls) || !state_.coding.groupCodeList || !s->CodingPossible)
        return;
    ComputeHulls();
    const TGraphOptions& o = state_.graphOptions;
    const auto& points = state_.points.sets[0].points;
    const auto ax = static_cast<std::size_t>(s->AxisX), ay = static_cast<std::size_t>(s->AxisY);
    const TColor contrast =
        bw ? TColor(0) : foregroundColor(state_.colorTables, checkedBackground(o.GraphColor));
    QPainter& painter = canvas.painter();
    for (int c = 0; c < 32; ++c) {
        const auto& hull = hulls_.hulls[static_cast<std::size_t>(c)];
        if (IsCategoryHidden(state_.coding, c) || IsConvexHullHidden(state_.coding, c) || !hullDrawable(hull))
            continue;
        // The last entry of the hull list is left out: a list of five indices gives four corners,
        // and the polygon closes itself. The shift moves the hull sideways only.
        QPolygon polygon;
        for (std::size_t k = 0; k + 1 < hull.size(); ++k) {
            const TGraphRec& p = points[static_cast<std::size_t>(hull[k])];
            polygon << QPoint(L.px(p.Coordinates[ax]) + shift, L.py(p.Coordinates[ay]));
        }
        const QColor colour = toQColor(GetRowGroupColor(state_, c, bw));
        DrawConvexHull(painter, polygon, colour, toQColor(contrast), o);
    }
}

// With ToggleOverlayButtons off a click forces the button down, so the dialog opens each time.
// With it on, the state the click left decides: down opens the dialog, up goes straight on to
// showWithLayer. Cancelling the dialog releases the button and lays the graph out without hulls.
void ConvexHullCommands::ConvexHullsSpeedButtonClick() {
    if (model_.BusyFlag)
        return;
    if (!state_.graphOptions.ToggleOverlayButtons)
        view_.setButtonDown(TbConvexHulls, true);
    if (view_.buttonDown(TbConvexHulls)) {
        const int background = checkedBackground(state_.graphOptions.GraphColor);
        TConvexHullsForm form(state_, view_.dialogParent(),
                              backgroundColor(state_.colorTables, background, false),
                              foregroundColor(state_.colorTables, background));
        TConvexHullsForm::Owner owner;
        owner.preferences = [this] { openPreferencesAt(0); };
        owner.categoryNames = &model_.Categories.names();
        form.setOwner(std::move(owner));
        if (form.exec() != QDialog::Accepted) {
            view_.setButtonDown(TbConvexHulls, false);
            view_.relayout();
            return;
        }
    }
    showWithLayer([this] { InstallLayer(); });
}

void ConvexHullCommands::HideConvexHullsClick() {
    if (model_.BusyFlag || !view_.surface())
        return;
    THideConvexHullsForm form(state_.coding, view_.dialogParent());
    const auto& order = state_.coding.categoryOrder;
    // Lists the categories in their set order, not by code. An entry outside the current category
    // count is an unused place and is skipped.
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<std::size_t>(position)];
        if (c >= 0 && c < model_.Categories.count())
            form.addCategory(grouping_.categoryText(c), c);
    }
    if (form.exec() != QDialog::Accepted)
        return;
    view_.relayout();
}

void ConvexHullCommands::ConvexHullIsIntersectionClick() {
    TScatterPlot* s = view_.surface();
    const auto& codes = state_.coding.groupCodeList;
    if (model_.BusyFlag || !s || !codes || !view_.buttonDown(TbConvexHulls))
        return;
    ComputeHulls();
    const auto& points = state_.points.sets[0].points;
    std::vector<std::int32_t> groups;
    HullMembershipNames names;
    const auto& order = state_.coding.categoryOrder;
    // groups and names.groupNames grow together, so the same position in both means the same
    // group.
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<std::size_t>(position)];
        if (c >= 0 && c < model_.Categories.count()) {
            groups.push_back(c);
            names.groupNames.push_back(platform::toFileText(grouping_.categoryText(c)));
        }
    }
    names.rowEntity = parts_.table.record(tavrel::app::MainSlot).rowEntity;
    names.groupVariable = state_.coding.groupVariableName;
    // One name and one group name for each point keep both lists in step with the rows; a row
    // beyond the end of the codes gets an empty group name.
    for (std::size_t i = 0; i < points.size(); ++i) {
        names.rowNames.push_back(points[i].Name);
        names.rowGroupNames.push_back(
            i < codes->size() ? platform::toFileText(grouping_.categoryText((*codes)[i])) : std::string());
    }
    HullMembershipTable table = buildHullMembership(
        *codes, groups, hulls_,
        [s](std::int32_t row) {
            const QPoint p = s->pixelOf(0, row);
            return Pixel{p.x(), p.y()};
        },
        points.size());
    TConvexHullsIntersectionForm form(std::move(table), std::move(names), parts_.folders,
                                      view_.dialogParent());
    form.exec();
}

} // namespace graphs
