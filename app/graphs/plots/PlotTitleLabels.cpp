/*
 * Keeps a plot's three movable titles, registered with the drag controller from construction to
 * destruction. The window calls Place at each layout; two marks on a label carry the user's
 * changes from one layout to the next, Tag for edited text and Moved for position. ForgetMoves
 * clears both, and DrawOnOutput paints the same labels onto another painter.
 */
#include "graphs/plots/PlotTitleLabels.h"

#include "graphs/common/LabelDragController.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TMyVerticalLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QWidget>

namespace graphs {

std::unique_ptr<PlotTitleLabels> PlotTitleLabels::OnSurface(QWidget* host, GraphDrawState& drawState,
                                                            TLegendPlot* legend,
                                                            std::function<bool()> legendActive) {
    // The titles are made once the surface is registered; the edit hook
    // finds them through `made`.
    auto made = std::make_shared<const PlotTitleLabels*>(nullptr);
    LabelDragController::HostOptions options;
    options.drawState = &drawState;
    options.labelEdited = [made, host](TMyLabel* label) {
        // The hook is registered before the titles exist, so until the pointer is filled in below
        // an edit only repaints.
        if (*made)
            (*made)->MarkEdited(label);
        host->update();
    };
    LabelDragController::instance().registerHost(host, options);
    LabelDragController::LegendRegistration registration;
    registration.legend = legend;
    registration.companions = [] { return std::vector<TMyLabel*>(); };
    registration.active = std::move(legendActive);
    LabelDragController::instance().addLegend(host, std::move(registration));
    auto titles = std::make_unique<PlotTitleLabels>(host);
    *made = titles.get();
    return titles;
}

PlotTitleLabels::PlotTitleLabels(QWidget* host)
    : host_(host), title_(std::make_unique<TMyLabel>()), across_(std::make_unique<TMyLabel>()),
      up_(std::make_unique<TMyVerticalLabel>()) {
    title_->Name = QStringLiteral("TitleLabel");
    across_->Name = QStringLiteral("XAxisLabel");
    up_->Name = QStringLiteral("YAxisLabel");
    // The cast gives the list one element type, as the vertical label has a different class.
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())})
        LabelDragController::instance().addLabel(host_, l);
}

PlotTitleLabels::~PlotTitleLabels() {
    // Labels leave the controller here, before the members that own them are destroyed.
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())})
        LabelDragController::instance().removeLabel(host_, l);
}

TMyLabel& PlotTitleLabels::Label(Which which) const {
    return which == Title ? *title_ : which == Across ? *across_ : *up_;
}

void PlotTitleLabels::Place(Which which, const QString& text, const QFont& font, const QColor& colour,
                            QPoint laid, bool shown, const QRect& client) const {
    TMyLabel& label = Label(which);
    label.Visible = shown;
    if (!shown)
        return;
    label.FontColor = colour;
    label.setFont(font);
    // Text the user edited is kept; only an unedited label follows the plot.
    if (!label.Tag)
        label.setText(text);
    if (which == Up) {
        const QFontMetrics fm(font);
        // Upright text swaps its dimensions: the advance plus 3 becomes the height, so 97 gives
        // 100. It measures label.text(), which may be the user's wording.
        up_->TextLength = fm.horizontalAdvance(label.text()) + 3;
        up_->Width = fm.height();
        up_->Height = up_->TextLength;
    }
    // A label dragged to a place no longer wholly inside the area, as after shrinking the window,
    // returns to its laid-out position.
    if (label.Moved && !client.contains(label.bounds()))
        label.Moved = false;
    if (!label.Moved) {
        label.Left = laid.x();
        label.Top = laid.y();
    }
}

void PlotTitleLabels::HideAll() const {
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())})
        l->Visible = false;
}

void PlotTitleLabels::ForgetMoves() const {
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())}) {
        l->Moved = false;
        l->Tag = 0;
    }
}

void PlotTitleLabels::MarkEdited(TMyLabel* label) const {
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())})
        if (l == label)
            l->Tag = 1;
}

void PlotTitleLabels::DrawOnOutput(QPainter& painter, const QColor& colour) const {
    for (TMyLabel* l : {title_.get(), across_.get(), static_cast<TMyLabel*>(up_.get())}) {
        if (!l->Visible)
            continue;
        // The output colour is lent for one painting and then put back, so the screen keeps its
        // own.
        const QColor own = l->FontColor;
        l->FontColor = colour;
        l->paint(painter);
        l->FontColor = own;
    }
}

} // namespace graphs
