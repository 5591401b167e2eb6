// A movable text label of a graph window. Labels are light objects that
// their window paints over its drawing, not widgets of their own; the drag
// controller moves them, turns contour labels and edits them in place.
#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>
#include <array>

class QPainter;

namespace graphs {

class TLegendPlot;

class TMyLabel {
  public:
    TMyLabel() = default;
    virtual ~TMyLabel() = default;
    TMyLabel(const TMyLabel&) = delete;
    TMyLabel& operator=(const TMyLabel&) = delete;

    QString Name; // identifies the label to its window (e.g. "TitleLabel")
    QFont Font;
    QColor FontColor = Qt::black;
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Visible = false;
    bool AutoSize = true;
    int Tag = 0;
    // The legend the label belongs to; a press on it drags the whole legend.
    TLegendPlot* OwnerBox = nullptr;
    bool Moved = false;

    QString text() const { return text_; }
    // Sets the text; an auto-sized label takes the size of its text.
    void setText(const QString& text);
    void setFont(const QFont& font);

    QRect bounds() const { return QRect(Left, Top, Width, Height); }
    void moveBy(int dx, int dy) {
        Left += dx;
        Top += dy;
    }

    // How far the user dragged the label from its laid-out place, one entry
    // per axis pair 1..3 (the three-dimensional graph uses entry 1).
    QPoint& Offsets(int axisPair);
    const QPoint& Offsets(int axisPair) const;

    // Paints the label on its window (`origin` is subtracted from its
    // position, for output canvases whose origin is the owner box).
    virtual void paint(QPainter& painter, QPoint origin = QPoint()) const;

    // Width of the text in pixels.
    int textWidth() const;

  protected:
    virtual void fitToText();

  private:
    QString text_;
    std::array<QPoint, 3> offsets_{};
};

// The label class of the three-dimensional graph: drags add to offset 1.
class TMy3DLabel : public TMyLabel {};

} // namespace graphs
