/*
 * Draws a label's text a quarter turn anticlockwise: the painter's origin moves to the text's
 * lower end and turns there before an ordinary drawText.
 */
#include "graphs/common/TMyVerticalLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace graphs {

void TMyVerticalLabel::PaintRotated(QPainter& painter, QPoint origin) const {
    if (text().isEmpty())
        return;
    const QFontMetrics fm(Font);
    painter.save();
    painter.translate(Left - origin.x(), Top + TextLength - origin.y());
    painter.rotate(-90.0);
    painter.setFont(Font);
    painter.setPen(FontColor);
    painter.drawText(QPoint(0, fm.ascent()), text());
    painter.restore();
}

} // namespace graphs
