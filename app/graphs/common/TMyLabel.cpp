/*
 * Holds a text label's content, size and per-axis-pair offsets, and draws it as horizontal text.
 * With AutoSize on, setText and setFont refit the box; assigning Font directly does not, so
 * fitToText must follow.
 */
#include "graphs/common/TMyLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace graphs {

void TMyLabel::setText(const QString& text) {
    text_ = text;
    if (AutoSize)
        fitToText();
}

void TMyLabel::setFont(const QFont& font) {
    Font = font;
    if (AutoSize)
        fitToText();
}

int TMyLabel::textWidth() const {
    return QFontMetrics(Font).horizontalAdvance(text_);
}

void TMyLabel::fitToText() {
    const QFontMetrics fm(Font);
    Width = fm.horizontalAdvance(text_);
    Height = fm.height();
}

QPoint& TMyLabel::Offsets(int axisPair) {
    // Pairs 1 to 3 map to slots 0 to 2; the clamp sends 0 to the first slot and 7 to the last.
    return offsets_[static_cast<std::size_t>(std::clamp(axisPair, 1, 3) - 1)];
}

const QPoint& TMyLabel::Offsets(int axisPair) const {
    return offsets_[static_cast<std::size_t>(std::clamp(axisPair, 1, 3) - 1)];
}

void TMyLabel::paint(QPainter& painter, QPoint origin) const {
    if (text_.isEmpty())
        return;
    const QFontMetrics fm(Font);
    painter.save();
    painter.setFont(Font);
    painter.setPen(FontColor);
    // Qt places text by its baseline, so the ascent is added to make Top the upper edge.
    painter.drawText(QPoint(Left - origin.x(), Top - origin.y() + fm.ascent()), text_);
    painter.restore();
}

} // namespace graphs
