/*
 * A round dial widget that turns mouse angles and keys into a whole-number position within a
 * range. Update() is where a value is clamped, converted to a pointer angle, shown in the optional
 * label and reported through OnChange. The mouse handlers convert a point to a position with
 * PositionAt(), and the label can temporarily show the value under the mouse while position_ stays
 * unchanged. A spring-loaded knob goes back to 0 when it is released or loses the focus.
 */
#include "graphs/threed/TKnob.h"

#include "graphs/threed/core/KnobGeometry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace graphs {

TKnob::TKnob(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // This promises Qt that paintEvent() covers every pixel, which its opening fillRect() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    lineColor_ = palette().color(QPalette::Active, QPalette::Highlight);
    resize(40, 40);
    setMinimumSize(24, 24);
    // Without tracking, moves would arrive only while a button is held and the label could not
    // preview values.
    setMouseTracking(true);
}

void TKnob::Update(int value, int min, int max) {
    min_ = min;
    max_ = max;
    // The inner max keeps the bounds in order, as std::clamp requires: with min 0 and max -5 the
    // position becomes 0.
    position_ = std::clamp(value, min_, std::max(min_, max_));
    pointerAngle_ = KnobPointerAngle(position_, min_, degreesPerUnit_);
    update();
    ShowInLabel(position_);
    // Called last, so the handler sees the new position, angle and label.
    if (OnChange)
        OnChange(*this);
}

void TKnob::SetSpringLoaded(bool value) {
    springLoaded_ = value;
    if (value)
        SetPosition(0);
}

void TKnob::SetLineColor(const QColor& colour) {
    // The face is painted in the button colour, so a pointer of that colour would be invisible;
    // such a request is ignored.
    if (colour == palette().color(QPalette::Button) || colour == lineColor_)
        return;
    lineColor_ = colour;
    update();
}

void TKnob::SetCaption(const QString& caption) {
    caption_ = caption;
    ShowInLabel(position_);
}

void TKnob::SetPositionLabel(QLabel* label) {
    // Without this, destroying a label used earlier would clear the pointer to its successor.
    if (labelGone_)
        disconnect(labelGone_);
    label_ = label;
    if (label_) {
        // The label is not owned; the pointer is cleared when the label is destroyed, so later
        // updates skip it.
        labelGone_ = connect(label_, &QObject::destroyed, this, [this] { label_ = nullptr; });
        ShowInLabel(position_);
    }
}

void TKnob::ShowInLabel(int value) {
    if (label_)
        label_->setText(QString::number(value) + QLatin1Char(' ') + caption_);
}

int TKnob::PositionAt(QPoint at) const {
    return KnobPositionOfAngle(KnobMouseAngle(at.x(), at.y(), width(), height()), min_, degreesPerUnit_);
}

void TKnob::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const double r = side_ / 2.0, dx = p.x() - width() / 2.0, dy = p.y() - height() / 2.0;
    // Only presses inside the circle count. With side 40, (30, 30) gives 200 against 400 and
    // starts a drag, while the corner (1, 1) gives 722 and goes to the base class.
    if (event->button() == Qt::LeftButton && dx * dx + dy * dy <= r * r) {
        setFocus(Qt::MouseFocusReason);
        dragging_ = true;
        mouseAngle_ = KnobMouseAngle(p.x(), p.y(), width(), height());
        SetPosition(PositionAt(p));
        return;
    }
    QWidget::mousePressEvent(event);
}

void TKnob::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    mouseAngle_ = KnobMouseAngle(p.x(), p.y(), width(), height());
    const int at = PositionAt(p);
    // Moves within the same unit are dropped, so OnChange is not repeated for an unchanged value.
    if (dragging_ && at != position_)
        SetPosition(at);
    // The label previews the value under the mouse.
    ShowInLabel(at);
    QWidget::mouseMoveEvent(event);
}

void TKnob::mouseReleaseEvent(QMouseEvent* event) {
    if (dragging_) {
        if (springLoaded_)
            SetPosition(0);
        else {
            const int at = PositionAt(event->position().toPoint());
            if (at != position_)
                SetPosition(at);
        }
        dragging_ = false;
    }
    QWidget::mouseReleaseEvent(event);
}

void TKnob::leaveEvent(QEvent* event) {
    // Replaces the preview with the real position once the mouse is gone.
    ShowInLabel(position_);
    QWidget::leaveEvent(event);
}

void TKnob::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
        SetPosition(position_ + PageSize);
        break;
    case Qt::Key_PageDown:
        SetPosition(position_ - PageSize);
        break;
    case Qt::Key_End:
        SetPosition(max_);
        break;
    case Qt::Key_Home:
        SetPosition(min_);
        break;
    case Qt::Key_Left:
    case Qt::Key_Down:
        SetPosition(position_ - 1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Right:
        SetPosition(position_ + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void TKnob::focusInEvent(QFocusEvent* event) {
    update();
    QWidget::focusInEvent(event);
}

void TKnob::focusOutEvent(QFocusEvent* event) {
    // Losing the focus ends a drag, so later moves no longer turn the knob even if its release
    // never arrives.
    dragging_ = false;
    if (springLoaded_)
        SetPosition(0);
    update();
    QWidget::focusOutEvent(event);
}

void TKnob::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int side = KnobSide(side_, width(), height());
    // Stored before resize(), which can call this handler again; that pass then starts from the
    // new side.
    side_ = side;
    if (width() != side || height() != side)
        resize(side, side);
}

void TKnob::showEvent(QShowEvent* event) {
    // The label is a separate widget, so its visibility and enabled state have to be passed on by
    // hand.
    if (label_)
        label_->show();
    QWidget::showEvent(event);
}

void TKnob::hideEvent(QHideEvent* event) {
    if (label_)
        label_->hide();
    QWidget::hideEvent(event);
}

void TKnob::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && label_)
        label_->setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

void TKnob::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    const int s = side_;
    // Face, then the rim lit from the upper left.
    p.setPen(pal.color(QPalette::Button));
    p.setBrush(pal.color(QPalette::Button));
    p.drawEllipse(QRect(2, 2, s - 4, s - 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(pal.color(QPalette::Light), 2));
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock: 45 to 225
    // degrees is the upper left half, and the dark arc covers the rest.
    p.drawArc(QRect(2, 2, s - 4, s - 4), 45 * 16, 180 * 16);
    p.setPen(QPen(pal.color(QPalette::Dark), 2));
    p.drawArc(QRect(2, 2, s - 4, s - 4), 225 * 16, 180 * 16);
    // Outline: black when usable, and a black arc while it has the focus.
    const QColor shadow = pal.color(QPalette::Dark);
    p.setPen(QPen(isEnabled() ? QColor(Qt::black) : shadow, 1));
    p.drawEllipse(QRect(0, 0, s - 1, s - 1));
    p.setPen(QPen(hasFocus() ? QColor(Qt::black) : shadow, 1));
    p.drawArc(QRect(1, 1, s - 3, s - 3), 0, 360 * 16);
    // The pointer, with its highlight one pixel down and right.
    const int r = s / 2;
    const double t = pointerAngle_ * 3.14159265358979323846 / 180.0;
    // The sine is subtracted because y grows downwards. With side 40 and an angle of 90, the
    // pointer runs from (20, 11) to (20, 5).
    const QPoint inner(r + static_cast<int>(std::lround((r - 11) * std::cos(t))),
                       r - static_cast<int>(std::lround((r - 11) * std::sin(t))));
    const QPoint outer(r + static_cast<int>(std::lround((r - 5) * std::cos(t))),
                       r - static_cast<int>(std::lround((r - 5) * std::sin(t))));
    p.setPen(QPen(pal.color(QPalette::Light), 1));
    p.drawLine(inner + QPoint(1, 1), outer + QPoint(1, 1));
    p.setPen(QPen(lineColor_, 1));
    p.drawLine(inner, outer);
}

} // namespace graphs
