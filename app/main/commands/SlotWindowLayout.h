// The arrangement of the slot windows in the main window's client area: the
// matrix windows side by side (the traits window beside them when open), the
// graph and result text windows below, and the Window menu's tile, cascade
// and bring-to-front commands.
#pragma once

class QMdiArea;

namespace tavrel::app {
struct SlotTable;
}

class SlotWindowLayout {
  public:
    SlotWindowLayout(QMdiArea* mdi, tavrel::app::SlotTable& table) : mdi_(mdi), table_(table) {}

    // The matrix windows in their default places.
    void ArrangeMatrices();
    // Every slot window in its default place.
    void ArrangeClick();
    // The slot windows raised, the main matrix on top.
    void ToFront();
    void Tile1Click();
    void Cascade1Click();

  private:
    QMdiArea* mdi_;
    tavrel::app::SlotTable& table_;
};
