// What the commands of the scatterplot window need of the window that shows
// the graph besides opening dialogs: drawing it again, showing the variable
// lists and the tool bar's state, and asking the user. The window implements
// it; a test may stand in.
#pragma once

#include "graphs/common/GraphDialogView.h"
#include "graphs/plots/core/ScatterplotLayout.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace graphs {

// The layout of a graph in a client area: the axis bounds after the tick
// intervals, the plot rectangle (client coordinates) and everything the
// drawing needs.
struct ScatterplotWindowLayout {
    std::array<ScatterAxisRange, 2> axis{}; // across, up
    std::array<float, 2> interval{0, 0};
    std::array<int, 2> decimals{0, 0};
    std::array<int, 2> ticks{0, 0};
    QRect plot;
    std::vector<std::uint8_t> inRange;
    ScatterplotLayoutResult core;
    bool valid = false;
};

// Where point `i` is drawn (client coordinates) with the slots
// `axisSlot` across and up.
inline QPoint scatterPointPixel(const ScatterplotWindowLayout& layout, const std::array<int, 2>& axisSlot,
                                std::size_t i) {
    const ScatterplotLayoutResult& c = layout.core;
    return QPoint(c.left + c.px(c.plotted[static_cast<std::size_t>(axisSlot[0])][i]),
                  c.top + c.py(c.plotted[static_cast<std::size_t>(axisSlot[1])][i]));
}

class ScatterplotView : public GraphDialogView {
  public:
    // Lays the graph out anew (new jitter) and draws it.
    virtual void redraw() = 0;
    // The graph as laid out in the window now.
    virtual ScatterplotWindowLayout currentLayout() const = 0;
    // The tool bar's enabling and hints follow the model.
    virtual void updateButtons() = 0;
    // The two variable lists show the model's lists, and list `axis` (0 x,
    // 1 y) shows item `index`.
    virtual void showVariableLists() = 0;
    virtual void showVariableChoice(int axis, int index) = 0;
    // The Groups menu lists the model's grouping variables (hidden for
    // dominance curves).
    virtual void showGroupVariables() = 0;
    // The tool bar's names of the two lists follow a swap of the axes.
    virtual void showSwapped(bool swapped) = 0;
    // A toggle button of the tool bar, by name.
    virtual void setButtonChecked(const char* name, bool checked) = 0;

    // New variables: axis titles follow them, dragged labels go back.
    virtual void variablesChanged() = 0;
    virtual void freePointLabels() = 0;
    virtual void freeCentroidLabels() = 0;

    // Asks a yes/no question (information icon, Yes the default).
    virtual bool askYesNo(const QString& text) = 0;
    // An error message with OK.
    virtual void showError(const QString& text) = 0;
    // Too many points to label: true when labelling stays on.
    virtual bool keepLabellingTooMany(const QString& kind, int count) = 0;
    // The grouping variable has more categories than can be coded.
    virtual void tooManyCategories(const QString& name) = 0;
};

} // namespace graphs
