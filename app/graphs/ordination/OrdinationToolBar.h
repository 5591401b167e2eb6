// The tool bar of the 2D ordination graph window: its buttons and panels
// (built into the window's widget set, where the window and tests reach
// them), their order from the user's list, the button groups that
// exclude each other, and the enabling that follows the command table.
#pragma once

#include "graphs/ordination/OrdinationCommandBase.h"

#include <vector>

class CommandActions;
class QWidget;

namespace graphs {

class AxisCommands;
class JointPlotCommands;
class OverlayListCommands;
struct GraphResultHost;
struct OrdinationWidgets;

class OrdinationToolBar : private OrdinationCommandBase {
  public:
    // Builds its buttons and panels into `ui`; each button runs its command
    // from `commands`, the axis, scaling and reflection buttons, the overlay
    // list and the cutoff button their command groups'. A customized bar
    // changes the project (`host`).
    OrdinationToolBar(const OrdinationCommandParts& p, OrdinationWidgets& ui, CommandActions& commands,
                      const GraphResultHost& host, AxisCommands& axes, OverlayListCommands& overlayList,
                      JointPlotCommands& jointPlot)
        : OrdinationCommandBase(p), ui_(ui), commands_(commands), host_(host), axes_(axes),
          overlayList_(overlayList), jointPlot_(jointPlot) {}

    // Creates the buttons and panels (hidden until assembled).
    void build();
    // Height of the bar: 0 while the preferences hide it; one row of 30
    // pixels for each row its items take at the window's width.
    int barHeight() const;
    // Stretches the bar over the window's width, shown or hidden, and lays
    // its items out in as many rows as the width needs.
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
    // Lays the assembled items out from the left in rows of `width`
    // pixels, a row breaking at a separator where the group after it would
    // not fit (inside a group only when it is wider than a row); moves them
    // when `apply`. Returns the number of rows.
    int flow(int width, bool apply) const;

    OrdinationWidgets& ui_;
    CommandActions& commands_;
    const GraphResultHost& host_;
    AxisCommands& axes_;
    OverlayListCommands& overlayList_;
    JointPlotCommands& jointPlot_;
    // The assembled items in order; a separator is one of the window's
    // separator bevels.
    std::vector<QWidget*> order_;
};

} // namespace graphs
