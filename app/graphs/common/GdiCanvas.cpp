/*
 * Draws lines, shapes and text through a QPainter from a current pen, brush, font and position
 * kept in the canvas. Where pixelExact() holds, outlines are turned into lists of pixels that
 * plot() paints as unit squares; elsewhere the painter draws the shape itself. Drawing calls save
 * and restore the painter, so their settings do not leak into the caller's; setIsotropicMapping
 * alone changes the painter lastingly. Right and bottom edges are exclusive throughout.
 */
#include "graphs/common/GdiCanvas.h"

#include "platform/TextCodec.h"

#include <QFontMetrics>
#include <QLineF>
#include <QPaintEngine>
#include <QPolygon>
#include <QRect>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace graphs {

namespace {

// The SVG generator writes none of the painter's clipping into its file:
// there a line is cut to the clip's rectangle before it is drawn, so the
// picture ends where the screen ends.
bool cutsLinesItself(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    return engine && engine->type() == QPaintEngine::SVG && p.hasClipping();
}

// Cuts the line from `a` to `b` to the rectangle `r` (Liang and Barsky
// 1984); false when no part of it lies inside.
bool cutToRect(const QRectF& r, QPointF& a, QPointF& b) {
    // Points on the line are a + t * (b - a) with t from 0 to 1; each side of the rectangle
    // narrows the range t0 to t1. A line from (0,5) to (20,5) cut to x 5 to 15 and y 0 to 10 keeps
    // t from 0.25 to 0.75, so it runs from (5,5) to (15,5).
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    double t0 = 0.0, t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int k = 0; k < 4; ++k) {
        // The line runs parallel to this side: it is either wholly outside or not limited by it,
        // and the division below must be skipped.
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the line enters across this side and raises the start; a positive one
        // means it leaves and lowers the end.
        if (p[k] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    // Both ends are computed from the original start, which the next line overwrites.
    const QPointF from = a;
    a = QPointF(from.x() + t0 * dx, from.y() + t0 * dy);
    b = QPointF(from.x() + t1 * dx, from.y() + t1 * dy);
    return true;
}

} // namespace

// Red sits in the lowest byte, then green, then blue: 0x0000FF is pure red. Bits above the lowest
// 24 are ignored.
QColor toQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor fromQColor(const QColor& c) {
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

// A point is 1/72 inch, so at 96 dots per inch 9 points would give 12 pixels. The sign of the size
// is dropped.
int fontPixelSize(int pointSize) {
    return static_cast<int>(std::lround(std::abs(pointSize) * static_cast<double>(kReferenceDpi) / 72.0));
}

QFont makeGraphFont(const TGraphFont& f) {
    QFont font(platform::fromFileText(f.name));
    // Qt rejects a pixel size of 0, hence the minimum of 1.
    font.setPixelSize(std::max(1, fontPixelSize(f.size)));
    font.setBold(f.style & 1);
    font.setItalic(f.style & 2);
    font.setUnderline(f.style & 4);
    font.setStrikeOut(f.style & 8);
    return font;
}

void takeGraphFont(TGraphFont& stored, const QFont& chosen) {
    stored.name = platform::toFileText(chosen.family());
    // Qt reports -1 for a font sized in pixels, as makeGraphFont makes them; the stored size then
    // stays.
    if (chosen.pointSize() > 0)
        stored.size = chosen.pointSize();
    stored.style = static_cast<std::uint8_t>((chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) |
                                             (chosen.underline() ? 4 : 0) | (chosen.strikeOut() ? 8 : 0));
}

// The painter is kept by reference and must outlive the canvas.
GdiCanvas::GdiCanvas(QPainter& painter) : p_(painter), font_(painter.font()) {}

void GdiCanvas::setPen(TColor color, int width, Qt::PenStyle style) {
    penColor_ = color;
    penWidth_ = std::max(0, width);
    penStyle_ = style;
}

void GdiCanvas::setPenStyle(Qt::PenStyle style) {
    penStyle_ = style;
}

void GdiCanvas::setBrushColor(TColor color) {
    brushColor_ = color;
    brushSolid_ = true;
}

// Otherwise true only when logical units land on whole device pixels: no scaling or rotation, and
// a shift without a fraction.
bool GdiCanvas::unitScale() const {
    // SVG and PDF (pictures and prints for publication) have no device
    // pixels: there shapes and text stay vector shapes and text, never
    // pixel runs or copies of a drawn bitmap.
    if (const QPaintEngine* engine = p_.paintEngine())
        if (engine->type() == QPaintEngine::SVG || engine->type() == QPaintEngine::Pdf)
            return false;
    const QTransform t = p_.combinedTransform();
    if (t.type() > QTransform::TxTranslate)
        return false;
    return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

QPen GdiCanvas::qpen() const {
    QPen pen(toQColor(penColor_));
    // Width 0 is drawn as 1, because Qt would take 0 for a cosmetic pen that ignores the
    // transform.
    pen.setWidth(std::max(1, penWidth_));
    pen.setStyle(penStyle_);
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

void GdiCanvas::plot(const std::vector<Pixel>& pixels, TColor color) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(Qt::NoPen);
    p_.setBrush(toQColor(color));
    // One call for the whole shape: symbols are drawn by the thousand.
    std::vector<QRect> rects;
    rects.reserve(pixels.size());
    for (const Pixel& px : pixels)
        rects.emplace_back(px.x, px.y, 1, 1);
    p_.drawRects(rects.data(), static_cast<int>(rects.size()));
    p_.restore();
}

// The position moves even when the pen draws nothing, so the next line starts from the right
// point.
void GdiCanvas::lineTo(int x, int y) {
    const QPoint from = pos_;
    pos_ = QPoint(x, y);
    if (penStyle_ == Qt::NoPen)
        return;
    if (pixelExact()) {
        std::vector<Pixel> px;
        appendLinePixels(from.x(), from.y(), x, y, false, px);
        plot(px, penColor_);
        return;
    }
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setPen(qpen());
    // The clip's bounding rectangle is in logical coordinates, as the end points are, so the two
    // can be compared directly.
    if (cutsLinesItself(p_)) {
        QPointF a(from), b(pos_);
        if (cutToRect(p_.clipBoundingRect(), a, b))
            p_.drawLine(QLineF(a, b));
    } else {
        p_.drawLine(from, pos_);
    }
    p_.restore();
}

void GdiCanvas::setPixel(int x, int y, TColor color) {
    plot({Pixel{x, y}}, color);
}

void GdiCanvas::fillRect(int left, int top, int right, int bottom, TColor color) {
    if (right <= left || bottom <= top)
        return;
    p_.save();
    p_.setPen(Qt::NoPen);
    p_.setBrush(toQColor(color));
    p_.drawRect(left, top, right - left, bottom - top);
    p_.restore();
}

void GdiCanvas::rectangle(int left, int top, int right, int bottom) {
    if (right <= left || bottom <= top)
        return;
    // The fill covers the full rectangle and goes first, so the outline is painted over its edge.
    if (brushSolid_)
        fillRect(left, top, right, bottom, brushColor_);
    if (penStyle_ == Qt::NoPen)
        return;
    if (pixelExact()) {
        std::vector<Pixel> px;
        // right - 1 and bottom - 1 are the last pixels inside. The corners are listed twice, which
        // does no harm with an opaque colour.
        for (int xx = left; xx < right; ++xx) {
            px.push_back({xx, top});
            px.push_back({xx, bottom - 1});
        }
        for (int yy = top; yy < bottom; ++yy) {
            px.push_back({left, yy});
            px.push_back({right - 1, yy});
        }
        plot(px, penColor_);
        return;
    }
    p_.save();
    p_.setPen(qpen());
    p_.setBrush(Qt::NoBrush);
    // Half a pixel inward centres a one pixel pen on the edge pixels: for left 10 and right 20 the
    // outline runs from 10.5 to 19.5 and covers 10 to 20.
    p_.drawRect(QRectF(left + 0.5, top + 0.5, right - left - 1, bottom - top - 1));
    p_.restore();
}

void GdiCanvas::ellipse(int left, int top, int right, int bottom) {
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0)
        return;
    // Only a circle of odd diameter has a centre pixel: width 7 gives radius 3 around left + 3.
    if (pixelExact() && w == h && w % 2 == 1) {
        const int r = (w - 1) / 2;
        std::vector<Pixel> px;
        if (brushSolid_) {
            appendCirclePixels(left + r, top + r, r, true, px);
            plot(px, brushColor_);
            px.clear();
        }
        appendCirclePixels(left + r, top + r, r, false, px);
        plot(px, penColor_);
        return;
    }
    p_.save();
    p_.setPen(penStyle_ == Qt::NoPen ? QPen(Qt::NoPen) : qpen());
    p_.setBrush(brushSolid_ ? QBrush(toQColor(brushColor_)) : QBrush(Qt::NoBrush));
    p_.drawEllipse(QRectF(left + 0.5, top + 0.5, w - 1, h - 1));
    p_.restore();
}

void GdiCanvas::polygon(const std::vector<Pixel>& corners) {
    if (corners.empty())
        return;
    if (pixelExact()) {
        std::vector<Pixel> px;
        if (brushSolid_) {
            appendConvexPolygonPixels(corners, true, px);
            plot(px, brushColor_);
            px.clear();
        }
        appendConvexPolygonPixels(corners, false, px);
        plot(px, penColor_);
        return;
    }
    QPolygon poly;
    for (const Pixel& c : corners)
        poly << QPoint(c.x, c.y);
    p_.save();
    p_.setPen(penStyle_ == Qt::NoPen ? QPen(Qt::NoPen) : qpen());
    p_.setBrush(brushSolid_ ? QBrush(toQColor(brushColor_)) : QBrush(Qt::NoBrush));
    p_.drawPolygon(poly, Qt::WindingFill);
    p_.restore();
}

void GdiCanvas::setTextBackground(bool opaque, TColor color) {
    textOpaque_ = opaque;
    textBackground_ = color;
}

void GdiCanvas::textOut(int x, int y, const QString& text) {
    textOutAngled(x, y, text, 0);
}

// (x, y) is the top left corner of the text and the point it turns about. The angle is in tenths
// of a degree counterclockwise, while Qt turns clockwise, hence the sign: 900 makes the text read
// upwards.
void GdiCanvas::textOutAngled(int x, int y, const QString& text, int escapement) {
    const QFontMetrics fm(font_);
    p_.save();
    p_.translate(x, y);
    if (escapement != 0)
        p_.rotate(-escapement / 10.0);
    p_.setFont(font_);
    if (textOpaque_)
        p_.fillRect(QRect(0, 0, fm.horizontalAdvance(text), fm.height()), toQColor(textBackground_));
    p_.setPen(toQColor(textColor_));
    // Qt places text by its baseline, so the ascent moves it down from the top edge.
    p_.drawText(QPoint(0, fm.ascent()), text);
    p_.restore();
}

// Maps the window extent into the viewport at one scale for both axes and returns the size it
// takes there. A zero window extent changes nothing and returns the viewport extent.
QSize GdiCanvas::setIsotropicMapping(QSize windowExtent, QSize viewportExtent, QPoint viewportOrigin) {
    if (windowExtent.width() == 0 || windowExtent.height() == 0)
        return viewportExtent;
    const double sx = static_cast<double>(viewportExtent.width()) / windowExtent.width();
    const double sy = static_cast<double>(viewportExtent.height()) / windowExtent.height();
    // The smaller scale lets both axes fit: 200 x 100 into 400 x 100 gives 2 and 1, so 1 is used
    // and 200 x 100 returned. The signs are kept per axis, so an axis can still be flipped.
    const double s = std::min(std::abs(sx), std::abs(sy));
    const double fx = sx < 0 ? -s : s;
    const double fy = sy < 0 ? -s : s;
    QTransform t;
    t.translate(viewportOrigin.x(), viewportOrigin.y());
    t.scale(fx, fy);
    // Combined with the painter's present transform, so repeated calls add up unless the caller
    // restores it.
    p_.setWorldTransform(t, true);
    return QSize(static_cast<int>(std::lround(windowExtent.width() * fx)),
                 static_cast<int>(std::lround(windowExtent.height() * fy)));
}

} // namespace graphs
