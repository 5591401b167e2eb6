/*
 * Keeps a graph's title, two legends, further labels and free text labels on the heat map's
 * viewport, with the shared drag controller handling them under that widget. Their stored
 * positions are viewport coordinates, while the placing calls and box queries speak in drawing
 * coordinates, so the scroll position is added or subtracted at each crossing. The view's scroll
 * callback shifts everything to stay over the same spot of the drawing. Laying out respects an
 * item's Moved flag until the flag is cleared or the place no longer fits the drawing.
 */
#include "graphs/dendrogram/HeatMapMovables.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "graphs/dendrogram/HeatMapView.h"

#include <QFont>
#include <QPainter>

namespace graphs {

namespace {
// A dragged place counts while the whole box still lies in the drawing.
bool inside(const QRect& box, QSize drawing) {
    // Left plus width is the first pixel past the box, so touching the edge still counts: in a
    // drawing 100 wide, a box 10 wide passes at left 90 and fails at 91.
    return box.left() >= 0 && box.top() >= 0 && box.left() + box.width() <= drawing.width() &&
           box.top() + box.height() <= drawing.height();
}
} // namespace

HeatMapMovables::HeatMapMovables(HeatMapView* view, GraphDrawState& drawState)
    : view_(view), title_(std::make_unique<TMyLabel>()), groupLegend_(std::make_unique<TLegendPlot>()),
      codingLegend_(std::make_unique<TLegendPlot>()) {
    QWidget* surface = view_->viewport();
    title_->Name = QStringLiteral("TitleLabel");
    LabelDragController::HostOptions host;
    host.drawState = &drawState;
    host.labelEdited = [this](TMyLabel* label) {
        if (LabelEdited)
            LabelEdited(label);
        view_->viewport()->update();
    };
    LabelDragController::instance().registerHost(surface, host);
    // The controller turns tracking off; the windows mark nodes and draw
    // outlines as the pointer moves.
    surface->setMouseTracking(true);
    LabelDragController::instance().addLabel(surface, title_.get());
    for (TLegendPlot* legend : {groupLegend_.get(), codingLegend_.get()}) {
        LabelDragController::LegendRegistration reg;
        reg.legend = legend;
        // Active is looked up at each call, so it can be set after construction; while unset, the
        // legends count as draggable.
        reg.active = [this] { return !Active || Active(); };
        LabelDragController::instance().addLegend(surface, reg);
    }
    textLabels_ = std::make_unique<TextLabelSet>(surface);
    textLabels_->Changed = [this] {
        if (TextLabelsChanged)
            TextLabelsChanged();
    };
    view_->PaintOverlay = [surface](QPainter& p) { LabelDragController::instance().paintLabels(surface, p); };
    // The deltas are new scroll less old, so the items go the other way: scrolling down by 30
    // lifts them by 30, and position plus scroll stays the same.
    view_->Scrolled = [this](int dx, int dy) {
        title_->moveBy(-dx, -dy);
        for (TMyLabel* l : extra_)
            l->moveBy(-dx, -dy);
        groupLegend_->moveBy(-dx, -dy);
        codingLegend_->moveBy(-dx, -dy);
        textLabels_->MoveAll(-dx, -dy);
    };
}

// The view and the labels in extra_ are not owned but are used here, so both must still exist.
// Labels go before the host they are registered under.
HeatMapMovables::~HeatMapMovables() {
    textLabels_->Clear();
    for (TMyLabel* l : extra_)
        LabelDragController::instance().removeLabel(view_->viewport(), l);
    LabelDragController::instance().unregisterHost(view_->viewport());
}

QPoint HeatMapMovables::scroll() const {
    return view_->scroll();
}

void HeatMapMovables::AddLabel(TMyLabel* label) {
    extra_.push_back(label);
    LabelDragController::instance().addLabel(view_->viewport(), label);
}

void HeatMapMovables::PlaceLabel(TMyLabel& label, QPoint place, QSize drawing) {
    const QPoint s = scroll();
    // A dragged label is tested in drawing coordinates. If it fails, the flag is cleared and the
    // label falls through to the laid-out place: x 200 at scroll 50 is stored as 150.
    if (label.Moved && !inside(label.bounds().translated(s), drawing))
        label.Moved = false;
    if (!label.Moved) {
        label.Left = place.x() - s.x();
        label.Top = place.y() - s.y();
    }
}

void HeatMapMovables::PlaceLegend(TLegendPlot& legend, const QRect& box, QSize drawing) {
    // Hiding returns before Moved or the position is touched, so a dragged place outlasts a spell
    // of being hidden.
    legend.Visible = !box.isEmpty();
    if (!legend.Visible)
        return;
    const QPoint s = scroll();
    // The new size goes in first because the test below uses bounds(), which has to describe the
    // box about to be shown.
    legend.Width = box.width();
    legend.Height = box.height();
    if (legend.Moved && !inside(legend.bounds().translated(s), drawing))
        legend.Moved = false;
    if (!legend.Moved) {
        legend.Left = box.left() - s.x();
        legend.Top = box.top() - s.y();
    }
}

// Only the flags change here; the items jump back at the next PlaceLabel or PlaceLegend. Free text
// labels have no laid-out place and are left alone.
void HeatMapMovables::ForgetMoves() {
    title_->Moved = false;
    for (TMyLabel* l : extra_)
        l->Moved = false;
    groupLegend_->Moved = false;
    codingLegend_->Moved = false;
}

void HeatMapMovables::SetTextLabelFonts(const QFont& font, const QColor& colour, int background) {
    // The first call only records the background, as background_ starts at -1: calls with 0, 0 and
    // 1 recolour on the third alone.
    const bool recolour = background_ >= 0 && background != background_;
    background_ = background;
    for (const auto& label : textLabels_->Labels()) {
        label->setFont(font);
        if (recolour)
            label->FontColor = colour;
    }
    view_->viewport()->update();
}

QRect HeatMapMovables::DrawingBox(const TLegendPlot& legend) const {
    return legend.bounds().translated(scroll());
}

QPoint HeatMapMovables::TitleTopLeft() const {
    return QPoint(title_->Left, title_->Top) + scroll();
}

// The point and the stored bounds are both in viewport coordinates, so no scroll is added. Hidden
// titles, labels and legends do not count.
bool HeatMapMovables::At(QPoint v) const {
    for (const TMyLabel* l : extra_)
        if (l->Visible && l->bounds().contains(v))
            return true;
    return (title_->Visible && title_->bounds().contains(v)) ||
           (groupLegend_->Visible && groupLegend_->bounds().contains(v)) ||
           (codingLegend_->Visible && codingLegend_->bounds().contains(v)) || textLabels_->At(v) != nullptr;
}

bool HeatMapMovables::PopupAt(QPoint v) {
    TMyLabel* label = textLabels_->At(v);
    if (!label)
        return false;
    textLabels_->Popup(label, view_->viewport()->mapToGlobal(v));
    return true;
}

void HeatMapMovables::DrawOnOutput(QPainter& p, bool blackAndWhite, const QColor& foreground) const {
    // Passing the negated scroll undoes the viewport offset in the stored positions, so the output
    // does not depend on how far the view is scrolled. The legends are not painted here.
    const QPoint s = scroll();
    // The title and the axis titles keep the foreground colour in black
    // and white too.
    if (title_->Visible)
        title_->paint(p, -s);
    for (const TMyLabel* l : extra_)
        if (l->Visible)
            l->paint(p, -s);
    textLabels_->DrawOnOutput(p, blackAndWhite, foreground, -s);
}

} // namespace graphs
