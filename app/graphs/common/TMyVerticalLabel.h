// A label drawn turned by 90 degrees, reading upwards (vertical axis titles).
#pragma once

#include "graphs/common/TMyLabel.h"

namespace graphs {

class TMyVerticalLabel : public TMyLabel {
  public:
    TMyVerticalLabel() { AutoSize = false; }

    // Width in pixels of the text, measured by the window's layout.
    int TextLength = 0;

    // On screen the text starts at (Left, Top + TextLength); on an output
    // canvas `origin` (the owner box's corner less any side strip) is
    // subtracted first.
    void PaintRotated(QPainter& painter, QPoint origin = QPoint()) const;
    void paint(QPainter& painter, QPoint origin = QPoint()) const override { PaintRotated(painter, origin); }
};

} // namespace graphs
