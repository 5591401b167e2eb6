/*
 * An event filter shared by all registered widgets turns their mouse, key and focus events into
 * label moves, legend moves, contour label turns and in-place edits. Each event is resolved
 * through hosts_ to a Host record; a press arms at most one target, each move applies the distance
 * since lastPoint_, and the release disarms it. The drag fields exist once for all hosts, with
 * dragHost_ telling whose they are, while the flags in a host's GraphDrawState belong to that
 * host's graph. A host must be registered before its labels and legends, because additions for an
 * unknown host are dropped.
 */
#include "graphs/common/LabelDragController.h"

#include "graphs/common/TLegendPlot.h"
#include "graphs/common/TMyContourLabel.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/GraphDrawState.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QWidget>
#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace graphs {

LabelDragController& LabelDragController::instance() {
    // Created at first use and never deleted, so windows destroyed late during shutdown still find
    // it.
    static LabelDragController* controller = new LabelDragController;
    return *controller;
}

GraphDrawState& LabelDragController::drawState(Host& host) {
    assert(host.options.drawState);
    return *host.options.drawState;
}

void LabelDragController::registerHost(QWidget* host, HostOptions options) {
    assert(options.drawState);
    // Registering the same widget again replaces its options but keeps the labels and legends
    // already added.
    Host& h = hosts_[host];
    h.options = std::move(options);
    host->installEventFilter(this);
    // Without tracking, move events arrive only while a button is held, which is all that dragging
    // and turning need.
    host->setMouseTracking(false);
    // The widget is being torn down when this runs, so its pointer serves only for comparison and
    // as the map key.
    connect(host, &QObject::destroyed, this, [this, host] {
        if (dragHost_ == host) {
            dragHost_ = nullptr;
            armedLabel_ = nullptr;
            armedLegend_ = nullptr;
            turning_ = nullptr;
        }
        hosts_.erase(host);
    });
}

void LabelDragController::unregisterHost(QWidget* host) {
    auto it = hosts_.find(host);
    if (it == hosts_.end())
        return;
    host->removeEventFilter(this);
    // The box remains a child of the host widget; only its events stop coming here.
    if (it->second.edit)
        it->second.edit->removeEventFilter(this);
    if (dragHost_ == host) {
        dragHost_ = nullptr;
        armedLabel_ = nullptr;
        armedLegend_ = nullptr;
        turning_ = nullptr;
    }
    hosts_.erase(it);
}

// The label is kept as a plain pointer and not owned, so its owner must call removeLabel before
// deleting it. A new label goes to the end of the vector, on top of the others.
void LabelDragController::addLabel(QWidget* host, TMyLabel* label) {
    auto it = hosts_.find(host);
    if (it != hosts_.end() && label)
        it->second.labels.push_back(label);
}

void LabelDragController::removeLabel(QWidget* host, TMyLabel* label) {
    auto it = hosts_.find(host);
    if (it == hosts_.end())
        return;
    auto& v = it->second.labels;
    v.erase(std::remove(v.begin(), v.end(), label), v.end());
    // These pointers are shared by all hosts and outlast a single event, so each one naming the
    // label is cleared here; otherwise the next mouse move could use a deleted label.
    if (armedLabel_ == label)
        armedLabel_ = nullptr;
    if (turning_ == label)
        turning_ = nullptr;
    if (it->second.edited == label) {
        // Cleared before the box is hidden: hiding can take the focus from the box and so reach
        // endEdit, which must not write text into the label being removed.
        it->second.edited = nullptr;
        if (it->second.edit)
            it->second.edit->hide();
        drawState(it->second).labelEditing = false;
    }
}

void LabelDragController::addLegend(QWidget* host, LegendRegistration legend) {
    auto it = hosts_.find(host);
    if (it != hosts_.end() && legend.legend)
        it->second.legends.push_back(std::move(legend));
}

void LabelDragController::removeLegend(QWidget* host, TLegendPlot* legend) {
    auto it = hosts_.find(host);
    if (it == hosts_.end())
        return;
    auto& v = it->second.legends;
    v.erase(
        std::remove_if(v.begin(), v.end(), [&](const LegendRegistration& r) { return r.legend == legend; }),
        v.end());
    // With nothing armed, mouseMove returns early, so a drag under way simply stops.
    if (armedLegend_ == legend)
        armedLegend_ = nullptr;
}

void LabelDragController::paintLabels(QWidget* host, QPainter& painter) const {
    auto it = hosts_.find(host);
    if (it == hosts_.end())
        return;
    for (const TMyLabel* label : it->second.labels)
        if (label->Visible)
            label->paint(painter);
}

QLineEdit* LabelDragController::editBox(QWidget* host) const {
    auto it = hosts_.find(host);
    return it == hosts_.end() ? nullptr : it->second.edit.data();
}

TMyLabel* LabelDragController::editedLabel(QWidget* host) const {
    auto it = hosts_.find(host);
    return it == hosts_.end() ? nullptr : it->second.edited;
}

// Anything but a widget casts to null, which matches no host. Map nodes don't move, so the
// returned pointer stays valid while other hosts are registered.
LabelDragController::Host* LabelDragController::hostOf(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    auto it = hosts_.find(w);
    return it == hosts_.end() ? nullptr : &it->second;
}

TMyLabel* LabelDragController::labelAt(Host& host, QPoint p) const {
    // Searched from the back because the last label is painted on top: where two overlap, the one
    // the user sees is hit.
    for (auto it = host.labels.rbegin(); it != host.labels.rend(); ++it)
        if ((*it)->Visible && (*it)->bounds().contains(p))
            return *it;
    return nullptr;
}

LabelDragController::LegendRegistration* LabelDragController::legendOf(Host& host, TMyLabel* label,
                                                                       QPoint p) {
    for (auto& reg : host.legends) {
        if (reg.active && !reg.active())
            continue;
        // A press on a label counts for the legend only if the label belongs to it; the legend's
        // bounds matter only where no label was hit. An unrelated label lying over a legend can
        // thus be dragged by itself.
        if (label ? label->OwnerBox == reg.legend : reg.legend->bounds().contains(p))
            return &reg;
    }
    return nullptr;
}

std::vector<TMyLabel*> LabelDragController::companionsOf(const LegendRegistration& reg) const {
    std::vector<TMyLabel*> out;
    if (reg.companions)
        out = reg.companions();
    // Null entries are dropped here so that callers can dereference each companion unchecked.
    out.erase(std::remove(out.begin(), out.end(), nullptr), out.end());
    return out;
}

void LabelDragController::bringToFront(Host& host, TMyLabel* label) {
    auto it = std::find(host.labels.begin(), host.labels.end(), label);
    // Moves the label to the end and keeps the order of the rest: B in A, B, C, D gives A, C, D,
    // B.
    if (it != host.labels.end())
        std::rotate(it, it + 1, host.labels.end());
}

bool LabelDragController::eventFilter(QObject* watched, QEvent* event) {
    // Keys and focus of the in-place edit box.
    if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
        QWidget* w = edit->parentWidget();
        Host* host = hostOf(w);
        // Line edits that are not the host's current edit box are left alone.
        if (!host || host->edit != edit)
            return false;
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                endEdit(w, *host);
                // Swallowing the key keeps Enter, and Escape below, from also reaching a dialog
                // around the box and closing it.
                return true;
            }
            if (k->key() == Qt::Key_Escape) {
                cancelEdit(w, *host);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            endEdit(w, *host);
        }
        return false;
    }
    Host* host = hostOf(watched);
    if (!host)
        return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        mousePress(w, *host, static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        mouseMove(w, *host, static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        mouseRelease(w, *host);
        break;
    case QEvent::MouseButtonDblClick:
        doubleClick(w, *host, static_cast<QMouseEvent*>(event));
        break;
    default:
        break;
    }
    // Mouse events are only observed; returning false lets the widget handle them as well.
    return false;
}

void LabelDragController::mousePress(QWidget* w, Host& host, QMouseEvent* e) {
    GraphDrawState& s = drawState(host);
    // A press while a legend edit is pending arms nothing. It only clears the flag, and not even
    // that while the order dialog is open.
    if (s.legendEditPending) {
        if (!s.orderDialogOpen)
            s.legendEditPending = false;
        return;
    }
    if (s.orderDialogOpen)
        return;
    const QPoint p = e->position().toPoint();
    armedLabel_ = nullptr;
    armedLegend_ = nullptr;
    dragStarted_ = false;
    dragHost_ = w;

    TMyLabel* label = labelAt(host, p);
    if (e->button() == Qt::RightButton) {
        auto* contour = dynamic_cast<TMyContourLabel*>(label);
        if (!contour || s.labelEditing)
            return;
        const QRect b = contour->bounds();
        // The pressed half picks the turning direction. In a wide label with left 100 and width
        // 60, a press at x 120 gives 5 and one at 140 gives -5. In a tall or square one the lower
        // half gives 5 while Angle is below 2700 and -5 from there on, and the upper half the
        // reverse.
        if (b.width() > b.height())
            turnStep_ = p.x() < b.left() + b.width() / 2 ? 5 : -5;
        else if (p.y() > b.top() + b.height() / 2)
            turnStep_ = contour->Angle < 2700 ? 5 : -5;
        else
            turnStep_ = contour->Angle < 2700 ? -5 : 5;
        turning_ = contour;
        s.contourLabelTurning = true;
        if (host.options.turningLabel)
            host.options.turningLabel(contour);
        lastPoint_ = p;
        return;
    }
    if (e->button() != Qt::LeftButton || s.labelEditing)
        return;
    lastPoint_ = p;
    pressPoint_ = p;
    // Legends are asked first, so pressing a legend's title or entry drags the whole legend and
    // not that label alone.
    if (LegendRegistration* reg = legendOf(host, label, p)) {
        if (!reg->legend->Visible)
            return;
        armedLegend_ = reg->legend;
        // Raised one after another, the companions end up on top in the order in which they were
        // listed.
        for (TMyLabel* c : companionsOf(*reg))
            bringToFront(host, c);
        return;
    }
    if (label) {
        bringToFront(host, label);
        armedLabel_ = label;
    }
}

void LabelDragController::mouseMove(QWidget* w, Host& host, QMouseEvent* e) {
    GraphDrawState& s = drawState(host);
    const QPoint p = e->position().toPoint();
    // Turning starts with the first movement; the start distance below applies only to left drags.
    if (s.contourLabelTurning && turning_ && dragHost_ == w) {
        const int dx = p.x() - lastPoint_.x(), dy = p.y() - lastPoint_.y();
        if (dx == 0 && dy == 0)
            return;
        const QFont font =
            host.options.contourMeasureFont ? host.options.contourMeasureFont() : turning_->Font;
        turning_->turn(turnStep_, dx, dy, font);
        lastPoint_ = p;
        w->update();
        return;
    }
    if (dragHost_ != w || (!armedLabel_ && !armedLegend_) || !(e->buttons() & Qt::LeftButton))
        return;
    // Until the pointer has gone the start distance the press may still be a click. lastPoint_
    // stays at the press point meanwhile, so nothing is lost: with a distance of 10 and a press at
    // (100, 100), (104, 103) is ignored and (108, 104) moves the label by (8, 4).
    if (!dragStarted_) {
        if ((p - pressPoint_).manhattanLength() < QApplication::startDragDistance())
            return;
        dragStarted_ = true;
    }
    if (!s.labelDragging) {
        s.labelDragging = true;
        lockX_ = lockY_ = false;
        // The axis is chosen once per drag, from its first step: (8, 4) locks y and the drag stays
        // horizontal. Equal distances lock y too.
        if (e->modifiers() & Qt::ControlModifier) {
            if (std::abs(p.y() - lastPoint_.y()) > std::abs(p.x() - lastPoint_.x()))
                lockX_ = true;
            else
                lockY_ = true;
        }
    }
    const int dx = lockX_ ? 0 : p.x() - lastPoint_.x();
    const int dy = lockY_ ? 0 : p.y() - lastPoint_.y();
    // Advances on the locked axis as well, so movement there is discarded and not saved up.
    lastPoint_ = p;

    if (armedLegend_) {
        // Only the legend is remembered from the press, so its registration is looked up and its
        // companions are asked for at each step.
        for (LegendRegistration& reg : host.legends) {
            if (reg.legend != armedLegend_ || !reg.legend->Visible)
                continue;
            reg.legend->moveBy(dx, dy);
            for (TMyLabel* c : companionsOf(reg))
                if (!reg.onlyVisibleCompanions || c->Visible)
                    c->moveBy(dx, dy);
            if (reg.markMoved)
                reg.markMoved();
            else
                reg.legend->Moved = true;
        }
    } else if (dynamic_cast<TMy3DLabel*>(armedLabel_)) {
        // A 3D label keeps its offset under pair 1, whatever pair the host shows, and its Moved
        // flag is left as it is.
        armedLabel_->moveBy(dx, dy);
        armedLabel_->Offsets(1) += QPoint(dx, dy);
    } else {
        // Position and offset take the same step so that they keep agreeing; without a
        // currentAxisPair callback the offset goes to pair 1.
        armedLabel_->moveBy(dx, dy);
        const int pair = host.options.currentAxisPair ? host.options.currentAxisPair() : 1;
        armedLabel_->Offsets(pair) += QPoint(dx, dy);
        armedLabel_->Moved = true;
    }
    w->update();
}

void LabelDragController::mouseRelease(QWidget* w, Host& host) {
    GraphDrawState& s = drawState(host);
    // Read before the flags are cleared, so that a plain click causes no repaint.
    const bool was = s.labelDragging || s.contourLabelTurning;
    s.labelDragging = false;
    s.contourLabelTurning = false;
    armedLabel_ = nullptr;
    armedLegend_ = nullptr;
    turning_ = nullptr;
    dragStarted_ = false;
    if (was)
        w->update();
}

void LabelDragController::doubleClick(QWidget* w, Host& host, QMouseEvent* e) {
    const GraphDrawState& s = drawState(host);
    if (s.labelDragging || s.labelEditing || e->button() != Qt::LeftButton)
        return;
    const QPoint p = e->position().toPoint();
    // Labels come before legends here, so a double click on a legend's entry edits that entry
    // instead of opening the order dialog.
    if (TMyLabel* label = labelAt(host, p)) {
        startEdit(w, host, label);
        return;
    }
    for (LegendRegistration& reg : host.legends)
        if (reg.legend->Visible && reg.legend->bounds().contains(p) && (!reg.active || reg.active())) {
            if (reg.legend->onDoubleClick)
                reg.legend->onDoubleClick();
            return;
        }
}

// While the box is open, Ctrl+C must copy its text; the window's copy actions would otherwise
// claim the key. startEdit takes the shortcut away and endEdit gives it back.
void LabelDragController::setCopyShortcuts(QWidget* w, bool on) {
    QWidget* window = w->window();
    for (QAction* a : window->findChildren<QAction*>()) {
        if (a->objectName() == QLatin1String("Copy2Clipboard") ||
            a->objectName() == QLatin1String("CopyAsMetafile"))
            a->setShortcut(on ? QKeySequence(QStringLiteral("Ctrl+C")) : QKeySequence());
    }
}

void LabelDragController::startEdit(QWidget* w, Host& host, TMyLabel* label) {
    drawState(host).labelEditing = true;
    host.edited = label;
    if (!host.edit) {
        // Made once per host and then reused. It must be a direct child of the host widget,
        // because eventFilter finds the host through the box's parent.
        host.edit = new QLineEdit(w);
        host.edit->installEventFilter(this);
    }
    QLineEdit* edit = host.edit;
    edit->setText(label->text());
    edit->setFont(label->Font);
    int left = label->Left - 2;
    int width = label->textWidth() + 8;
    if (auto* vertical = dynamic_cast<TMyVerticalLabel*>(label)) {
        // If the text is shorter than the label's distance from the left edge, the box ends at the
        // label's right edge: Left 200, Width 15 and TextLength 80 give 135. Otherwise it starts
        // at the label and runs to the right.
        if (vertical->TextLength < label->Left)
            left = label->Left + label->Width - vertical->TextLength;
        width = vertical->TextLength + 8;
    }
    setCopyShortcuts(w, false);
    edit->setGeometry(left, label->Top - 2, width, QFontMetrics(label->Font).height() + 6);
    edit->setCursorPosition(0);
    edit->deselect();
    edit->show();
    edit->setFocus();
}

void LabelDragController::endEdit(QWidget* w, Host& host) {
    // Hiding the box below can send it a FocusOut, which calls this method again; committing_
    // stops that second pass.
    if (committing_ || !host.edit)
        return;
    committing_ = true;
    setCopyShortcuts(w, true);
    GraphDrawState& s = drawState(host);
    if (s.labelEditing && host.edited) {
        host.edited->setText(host.edit->text());
        if (host.options.labelEdited)
            host.options.labelEdited(host.edited);
    }
    host.edit->hide();
    s.labelEditing = false;
    host.edited = nullptr;
    // The window lays its graph out again with the new text.
    QCoreApplication::postEvent(w, new QResizeEvent(w->size(), w->size()));
    w->update();
    committing_ = false;
}

void LabelDragController::cancelEdit(QWidget* w, Host& host) {
    // With the flag and the label cleared first, endEdit skips the commit but still hides the box,
    // restores the shortcuts and requests the layout.
    drawState(host).labelEditing = false;
    host.edited = nullptr;
    endEdit(w, host);
}

} // namespace graphs
