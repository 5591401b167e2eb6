#include "graphs/ordination/ConvexHullCommands.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/GdiCanvas.h"
#include "graphs/common/TConvexHullsForm.h"
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "graphs/common/THideConvexHullsForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TScatterPlot.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

namespace graphs {

void ConvexHullCommands::InstallLayer() {
    if (!w_.ScatterPlot)
        return;
    w_.ScatterPlot->Hooks.convexHulls = [this](GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw,
                                               int shift) { draw(canvas, L, bw, shift); };
}

void ConvexHullCommands::ComputeHulls() {
    hulls_ = {};
    const auto& codes = w_.State().coding.groupCodeList;
    if (!w_.ScatterPlot || !codes)
        return;
    const auto& points = w_.State().points.sets[0].points;
    std::vector<float> x(points.size()), y(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        x[i] = points[i].Coordinates[static_cast<std::size_t>(w_.ScatterPlot->AxisX)];
        y[i] = points[i].Coordinates[static_cast<std::size_t>(w_.ScatterPlot->AxisY)];
    }
    hulls_ = computeGroupHulls(*codes, x.data(), y.data(), points.size());
}

void ConvexHullCommands::draw(GdiCanvas& canvas, const ScatterLayoutResult& L, bool bw, int shift) {
    TScatterPlot* s = w_.ScatterPlot.get();
    if (!s || !w_.ButtonDown(TbConvexHulls) || !w_.State().coding.groupCodeList || !s->CodingPossible)
        return;
    ComputeHulls();
    const TGraphOptions& o = w_.State().graphOptions;
    const auto& points = w_.State().points.sets[0].points;
    const auto ax = static_cast<std::size_t>(s->AxisX), ay = static_cast<std::size_t>(s->AxisY);
    const int weight = std::max<int>(1, o.WeightConvexHulls);
    const TColor contrast =
        bw ? TColor(0) : foregroundColor(w_.State().colorTables, checkedBackground(o.GraphColor));
    QPainter& painter = canvas.painter();
    for (int c = 0; c < 32; ++c) {
        const auto& hull = hulls_.hulls[static_cast<std::size_t>(c)];
        if (IsCategoryHidden(w_.State().coding, c) || IsConvexHullHidden(w_.State().coding, c) ||
            !hullDrawable(hull))
            continue;
        QPolygon polygon;
        for (std::size_t k = 0; k + 1 < hull.size(); ++k) {
            const TGraphRec& p = points[static_cast<std::size_t>(hull[k])];
            polygon << QPoint(L.px(p.Coordinates[ax]) + shift, L.py(p.Coordinates[ay]));
        }
        const QColor colour = toQColor(GetRowGroupColor(w_.State(), c, bw));
        painter.save();
        if (o.ConvexHullsFilled) {
            // Blended over what lies beneath: opacity 255 - transparency.
            QColor fill = colour;
            fill.setAlpha(255 - std::clamp(o.HullTransparency, 0, 255));
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawPolygon(polygon);
            if (o.HullBorders) {
                painter.setPen(QPen(o.HullBorderColor == 1 ? toQColor(contrast) : colour, weight));
                painter.setBrush(Qt::NoBrush);
                painter.drawPolygon(polygon);
            }
        } else {
            painter.setPen(QPen(colour, weight));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolygon(polygon);
        }
        painter.restore();
    }
}

void ConvexHullCommands::ConvexHullsSpeedButtonClick() {
    if (w_.Model().BusyFlag)
        return;
    if (!w_.State().graphOptions.ToggleOverlayButtons)
        w_.SetButtonDown(TbConvexHulls, true);
    if (w_.ButtonDown(TbConvexHulls)) {
        const int background = checkedBackground(w_.State().graphOptions.GraphColor);
        TConvexHullsForm form(w_.State(), &w_, backgroundColor(w_.State().colorTables, background, false),
                              foregroundColor(w_.State().colorTables, background));
        TConvexHullsForm::Owner owner;
        owner.preferences = [this] {
            w_.Model().PreferencesTabIndex = 0;
            w_.PreferencesClick();
        };
        owner.categoryNames = &w_.Model().Categories.names();
        form.setOwner(std::move(owner));
        if (form.exec() != QDialog::Accepted) {
            w_.SetButtonDown(TbConvexHulls, false);
            w_.FormResize();
            return;
        }
    }
    if (!w_.ScatterPlot || !w_.ScatterPlot->Visible) {
        w_.SetButtonDown(TbScatterplot, true);
        w_.ScatterplotClick();
    } else {
        InstallLayer();
        w_.FormResize();
    }
}

void ConvexHullCommands::HideConvexHullsClick() {
    if (w_.Model().BusyFlag || !w_.ScatterPlot)
        return;
    THideConvexHullsForm form(w_.State().coding, &w_);
    const auto& order = w_.State().coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<std::size_t>(position)];
        if (c >= 0 && c < w_.Model().Categories.count())
            form.addCategory(w_.categoryText(c), c);
    }
    if (form.exec() != QDialog::Accepted)
        return;
    w_.FormResize();
}

void ConvexHullCommands::ConvexHullIsIntersectionClick() {
    TScatterPlot* s = w_.ScatterPlot.get();
    const auto& codes = w_.State().coding.groupCodeList;
    if (w_.Model().BusyFlag || !s || !codes || !w_.ButtonDown(TbConvexHulls))
        return;
    ComputeHulls();
    const auto& points = w_.State().points.sets[0].points;
    std::vector<std::int32_t> groups;
    HullMembershipNames names;
    const auto& order = w_.State().coding.categoryOrder;
    for (int position = 0; position < kMaxCategories; ++position) {
        const int c = order[static_cast<std::size_t>(position)];
        if (c >= 0 && c < w_.Model().Categories.count()) {
            groups.push_back(c);
            names.groupNames.push_back(platform::toFileText(w_.categoryText(c)));
        }
    }
    names.rowEntity = w_.Parts().table.record(tavrel::app::MainSlot).rowEntity;
    names.groupVariable = w_.State().coding.groupVariableName;
    for (std::size_t i = 0; i < points.size(); ++i) {
        names.rowNames.push_back(points[i].Name);
        names.rowGroupNames.push_back(i < codes->size() ? platform::toFileText(w_.categoryText((*codes)[i]))
                                                        : std::string());
    }
    HullMembershipTable table = buildHullMembership(
        *codes, groups, hulls_,
        [s](std::int32_t row) {
            const QPoint p = s->pixelOf(0, row);
            return Pixel{p.x(), p.y()};
        },
        points.size());
    TConvexHullsIntersectionForm form(std::move(table), std::move(names), w_.Folders(), &w_);
    form.exec();
}

} // namespace graphs
