/*
 * Turns, measures and draws a contour label at an angle. Turning changes Angle and then refits the
 * box, and painting uses the resulting shifts, so a new text or angle needs fitAngle before the
 * next paint.
 */
#include "graphs/common/TMyContourLabel.h"

#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/PlotPrimitives.h"

#include <QFontMetrics>
#include <QPainter>

namespace graphs {

void TMyContourLabel::turn(int step, int dx, int dy, const QFont& measureFont) {
    Angle = turnContourAngle(Angle, step, dx, dy);
    fitAngle(measureFont);
}

// Measures the unrotated text, then takes from contourLabelBox the size of the turned box and the
// place inside it where the text starts.
void TMyContourLabel::fitAngle(const QFont& measureFont) {
    const QFontMetrics fm(measureFont);
    const int w = fm.horizontalAdvance(text());
    const int h = fm.height();
    TextLength = w;
    const ContourLabelBox box = contourLabelBox(Angle, w, h);
    XShift = box.xShift;
    YShift = box.yShift;
    Width = box.width;
    Height = box.height;
}

void TMyContourLabel::PaintAngled(QPainter& painter, QPoint origin, bool highlighted,
                                  QColor foreground) const {
    if (text().isEmpty())
        return;
    const QFontMetrics fm(Font);
    const QColor colour = foreground.isValid() ? foreground : FontColor;
    painter.save();
    painter.translate(Left - XShift - origin.x(), Top + YShift - origin.y());
    // Qt turns clockwise for positive degrees while Angle counts tenths counter-clockwise, hence
    // the sign and the division: 900 becomes -90 and the text runs upwards.
    painter.rotate(-Angle / 10.0);
    painter.setFont(Font);
    if (highlighted)
        painter.fillRect(QRect(0, 0, fm.horizontalAdvance(text()), fm.height()),
                         QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue()));
    painter.setPen(colour);
    painter.drawText(QPoint(0, fm.ascent()), text());
    painter.restore();
}

void TMyContourLabel::paint(QPainter& painter, QPoint origin) const {
    const GraphDrawState& s = drawState_;
    PaintAngled(painter, origin, !s.drawingToOutput && (s.labelDragging || s.contourLabelTurning));
}

} // namespace graphs
