// A thin drawing layer over QPainter with the edge rules the graph layouts
// were designed for: rectangles and ellipse boxes exclude their right and
// bottom edges, a line leaves out its last pixel, text is placed by its
// top-left corner and turned by an escapement in tenths of a degree, and
// font sizes are converted at one reference DPI so a picture reproduces the
// screen layout. At unit scale (the screen and bitmaps) thin lines and the
// small shapes are set pixel by pixel, so a shape sets the same pixels on
// every device; scaled output canvases get the vector forms.
#pragma once

#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GdiRaster.h"
#include "graphs/common/core/TGraphOptions.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPoint>
#include <QSize>
#include <vector>

namespace graphs {

constexpr int kReferenceDpi = 96;

QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

// Pixel size of a point size at the reference DPI.
int fontPixelSize(int pointSize);
// A graph font of the settings as a QFont sized at the reference DPI.
QFont makeGraphFont(const TGraphFont& font);
// The other way: a font chosen in a font dialog into a stored graph font
// (name as file text, style bits; the size only when the font has one in
// points).
void takeGraphFont(TGraphFont& stored, const QFont& chosen);

class GdiCanvas {
  public:
    explicit GdiCanvas(QPainter& painter);

    QPainter& painter() { return p_; }

    void setPen(TColor color, int width = 1, Qt::PenStyle style = Qt::SolidLine);
    void setPenStyle(Qt::PenStyle style);
    TColor penColor() const { return penColor_; }
    int penWidth() const { return penWidth_; }
    Qt::PenStyle penStyle() const { return penStyle_; }
    void setBrushClear() { brushSolid_ = false; }
    // Setting a brush colour makes the brush solid.
    void setBrushColor(TColor color);
    bool brushSolid() const { return brushSolid_; }
    TColor brushColor() const { return brushColor_; }

    void moveTo(int x, int y) { pos_ = QPoint(x, y); }
    // Draws from the pen position to (x, y) without the last pixel.
    void lineTo(int x, int y);
    QPoint penPos() const { return pos_; }
    void setPixel(int x, int y, TColor color);

    // Outline in the pen, inside in the brush; right and bottom exclusive.
    void rectangle(int left, int top, int right, int bottom);
    void fillRect(int left, int top, int right, int bottom, TColor color);
    void ellipse(int left, int top, int right, int bottom);
    void polygon(const std::vector<Pixel>& corners);

    void setFont(const QFont& font) { font_ = font; }
    const QFont& font() const { return font_; }
    void setTextColor(TColor color) { textColor_ = color; }
    // Opaque text has its box filled with `color` first.
    void setTextBackground(bool opaque, TColor color = 0xFFFFFF);
    // Text whose top-left corner is (x, y).
    void textOut(int x, int y, const QString& text);
    // Text turned counter-clockwise by `escapement` tenths of a degree about
    // its top-left corner (x, y).
    void textOutAngled(int x, int y, const QString& text, int escapement);

    // The isotropic mapping: logical units of `windowExtent` map onto
    // `viewportExtent` device units with equal scales on both axes, the
    // smaller scale winning; logical (0, 0) lands on `viewportOrigin`.
    // Returns the viewport extent granted.
    QSize setIsotropicMapping(QSize windowExtent, QSize viewportExtent, QPoint viewportOrigin);

    // True when the painter maps logical units one to one onto whole
    // device pixels.
    bool unitScale() const;

  private:
    bool pixelExact() const { return unitScale() && penWidth_ <= 1 && penStyle_ == Qt::SolidLine; }
    QPen qpen() const;
    void plot(const std::vector<Pixel>& pixels, TColor color);

    QPainter& p_;
    TColor penColor_ = 0;
    int penWidth_ = 1;
    Qt::PenStyle penStyle_ = Qt::SolidLine;
    bool brushSolid_ = false;
    TColor brushColor_ = 0xFFFFFF;
    QPoint pos_;
    QFont font_;
    TColor textColor_ = 0;
    bool textOpaque_ = false;
    TColor textBackground_ = 0xFFFFFF;
};

} // namespace graphs
