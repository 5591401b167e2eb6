/*
 * Shows one note at a time as a tool-tip window beside an entry box. showAt removes the old note,
 * builds the new one, records it in the pointer behind current() and then finds its place, which
 * depends on the note's finished size. While the note is current it filters the events of the
 * whole application, and so notices clicks, scrolling and changes of the box or its window. It
 * ends through hideTip or, when the timer fires, by closing itself.
 */
#include "base/BoxTip.h"

#include "base/core/TipPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>
#include <QToolTip>

#include <vector>

namespace {

constexpr int ShownMs = 5000;

using tavrel::app::TipRect;

TipRect tipRect(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

TipRect globalRect(const QWidget* w) {
    return tipRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

// The controls of `box`'s window a note must not cover: every shown one
// that a user can click or type into, but `box` itself.
std::vector<TipRect> otherControls(const QWidget* box) {
    std::vector<TipRect> controls;
    for (const QWidget* w : box->window()->findChildren<QWidget*>()) {
        if (w == box || w->isWindow() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus)
            continue;
        // The box's own children and the widgets that contain it overlap it by nature, so they
        // can't count as places to keep clear.
        if (box->isAncestorOf(w) || w->isAncestorOf(box))
            continue;
        controls.push_back(globalRect(w));
    }
    return controls;
}

} // namespace

QPointer<BoxTip>& BoxTip::current() {
    static QPointer<BoxTip> tip;
    return tip;
}

BoxTip::BoxTip(QWidget* box, const QString& text)
    : QLabel(text, box->window(),
             Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                 Qt::WindowDoesNotAcceptFocus),
      box_(box) {
    setObjectName(QStringLiteral("BoxTip"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setAutoFillBackground(true);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setMargin(3);
    // showAt reads width() and height() before the note is shown, so the size must be settled
    // here, after font, frame and margin.
    adjustSize();
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &QWidget::close);
    // Every event passes here first: a press anywhere, and the box's and
    // its window's own changes.
    qApp->installEventFilter(this);
}

void BoxTip::showAt(QWidget* box, const QString& text) {
    hideTip();
    if (!box)
        return;
    auto* tip = new BoxTip(box, text);
    current() = tip;
    const QWidget* window = box->window();
    // Without any screen, a rectangle of the note's own size at the origin stands in for the
    // screen's area.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const TipRect place = tavrel::app::PlaceTipBeside(
        globalRect(box), tip->width(), tip->height(), otherControls(box), tipRect(window->frameGeometry()),
        tipRect(screen ? screen->geometry() : QRect(QPoint(0, 0), tip->size())));
    tip->setGeometry(place.left, place.top, place.width, place.height);
    tip->show();
    tip->timer_.start(ShownMs);
}

QString BoxTip::shownText() {
    const BoxTip* tip = current();
    // A note closed by its timer is hidden at once but deleted later, so the pointer may still be
    // set; the visibility test covers that gap.
    return tip && tip->isVisible() ? tip->text() : QString();
}

QRect BoxTip::shownGeometry() {
    const BoxTip* tip = current();
    return tip && tip->isVisible() ? tip->geometry() : QRect();
}

void BoxTip::hideTip() {
    if (BoxTip* tip = current()) {
        // Clearing the pointer and removing the filter first keeps the events sent by hide() from
        // being handled as those of a current note. Deletion is deferred because the call may come
        // from this note's own eventFilter.
        current() = nullptr;
        qApp->removeEventFilter(tip);
        tip->hide();
        tip->deleteLater();
    }
}

bool BoxTip::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        // The press goes on to the control under it: the note only goes.
        if (current() == this)
            hideTip();
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowDeactivate:
        // The box can be destroyed before the note, so box_ is tested before its window is asked
        // for.
        if (current() == this && box_ && (watched == box_ || watched == box_->window()))
            hideTip();
        break;
    default:
        break;
    }
    return false;
}
