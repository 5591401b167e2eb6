/*
 * Paints the ordination graph's window area and passes mouse input on to the form. Painting goes
 * from the background through the clipped plot to the screen items and labels. Mouse positions
 * arrive in window coordinates and are shifted to surface pixels before the form sees them.
 */
#include "graphs/ordination/OrdinationClientArea.h"

#include "graphs/common/core/GraphState.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/ordination/TGraphMainForm.h"

#include <QMouseEvent>
#include <QPainter>

namespace graphs {

GraphClientArea::GraphClientArea(TGraphMainForm* form) : QWidget(form), form_(form) {
    setMouseTracking(false);
}

void GraphClientArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(),
               toQColor(backgroundColor(form_->State().colorTables,
                                        checkedBackground(form_->State().graphOptions.GraphColor), false)));
    // While output is drawn or the model is busy, just the background is painted.
    if (form_->State().graphDrawState.drawingToOutput || form_->Model().BusyFlag)
        return;
    TScatterPlot* s = form_->Surface();
    if (!s || !s->Visible)
        return;
    p.save();
    p.translate(s->Layout.left, s->Layout.top);
    p.setClipRect(0, 0, s->Layout.width, s->Layout.height);
    s->PaintAndDraw(p, false);
    // Undoes the shift and clip, since the items below are placed in window coordinates and may
    // lie outside the plot.
    p.restore();
    s->PaintScreenItems(p, false, QPoint());
    LabelDragController::instance().paintLabels(this, p);
}

void GraphClientArea::mousePressEvent(QMouseEvent* e) {
    // A press on a text label must not also reach the points beneath it.
    if (form_->Labels().TextLabelAt(e->pos()))
        return;
    if (TScatterPlot* s = surfaceAt(e->pos()))
        form_->PaintBoxMouseDown(e->button(), e->pos().x() - s->Layout.left, e->pos().y() - s->Layout.top);
    else if (form_->Widgets().ToolBarPanel)
        form_->Widgets().ToolBarPanel->setFocus();
}

void GraphClientArea::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton)
        if (TMyLabel* label = form_->Labels().TextLabelAt(e->pos())) {
            form_->Labels().TextLabelMouseUp(label, e->globalPosition().toPoint());
            return;
        }
    if (TScatterPlot* s = surfaceAt(e->pos())) {
        form_->PaintBoxMouseUp(e->button(), e->pos().x() - s->Layout.left, e->pos().y() - s->Layout.top);
        // Keyboard shortcuts keep working after a click on the graph.
        if (form_->Widgets().ToolBarPanel)
            form_->Widgets().ToolBarPanel->setFocus();
    }
}

void GraphClientArea::resizeEvent(QResizeEvent*) {
    form_->FormResize();
}

// Null when there is no visible surface under the point.
TScatterPlot* GraphClientArea::surfaceAt(QPoint p) const {
    TScatterPlot* s = form_->Surface();
    return s && s->Visible && s->bounds().contains(p) ? s : nullptr;
}

} // namespace graphs
