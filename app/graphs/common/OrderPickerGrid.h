// The pop-up grid of 16 by 2 cells from which the order dialogs pick a
// symbol or a colour; the selected cell is taken as PopUpPicker describes,
// and the arrow keys move the selection.
#pragma once

#include "graphs/common/PopUpPicker.h"
#include "graphs/common/core/ColorTables.h"

#include <QWidget>
#include <functional>

namespace graphs {

class OrderPickerGrid : public PopUpPicker<QWidget> {
    Q_OBJECT
  public:
    enum class Mode { Colors, Symbols };
    static constexpr int kCell = 22;

    explicit OrderPickerGrid(QWidget* parent = nullptr);

    void setMode(Mode mode) { mode_ = mode; }
    // Cell colours (colour mode) or the symbol colours of each row's
    // position and the ground colour (symbol mode).
    std::function<TColor(int cell)> cellColor;
    TColor ground = 0xFFFFFF;
    bool whiteGround = true; // selection frame black on a white ground

    int currentCell() const { return current_; }
    void setCurrentCell(int cell);

    // Opens beside `anchor` (a rectangle in the parent's coordinates), to
    // its left when `toLeft`.
    void popUp(const QRect& anchor, bool toLeft, int cell);

  protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void otherKeyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    int pickedValue() const override { return current_; }

  private:
    Mode mode_ = Mode::Colors;
    int current_ = 0;
};

} // namespace graphs
