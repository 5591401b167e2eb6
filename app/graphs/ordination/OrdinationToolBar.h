// The tool bar of the 2D ordination graph window: its buttons and panels
// (built into the window's public controls, where the commands and tests
// reach them), their order from the user's list, the button groups that
// exclude each other, and the enabling that follows the command table.
#pragma once

class QWidget;

namespace graphs {

class TGraphMainForm;

class OrdinationToolBar {
  public:
    explicit OrdinationToolBar(TGraphMainForm& form) : form_(form) {}

    // Creates the buttons and panels (hidden until assembled).
    void build();
    // Height of the bar: 0 while the preferences hide it.
    int barHeight() const;
    // Stretches the bar over the window's width, shown or hidden.
    void place();
    // Shows the items of the full or the customized list, in order.
    void assemble();
    bool down(int item) const;
    // Presses or releases a button; pressing releases its group's others.
    void setDown(int item, bool down);
    void allUp();
    // "Customize Toolbar": the list dialog, then the bar rebuilt.
    void customize();
    void turnOffCustomTicks();
    // Every button follows its command's rule and tick.
    void update();
    void setRotateHint();
    void setFlipButtons();
    void click(int item);
    void setPlexusHintAndState();

  private:
    TGraphMainForm& form_;
};

} // namespace graphs
