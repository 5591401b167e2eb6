// The widgets of the 2D ordination graph window: the menu bar, the client
// area the graph paints on, the tool bar with its buttons and panels, and
// the statistics text. The window owns the set; the tool bar and the menus
// build their parts into it.
#pragma once

#include "graphs/ordination/OrdinationView.h"

#include <array>
#include <vector>

class QComboBox;
class QFrame;
class QMenuBar;
class QPushButton;
class QTextEdit;
class QToolButton;
class QWidget;

namespace graphs {

struct OrdinationWidgets {
    QMenuBar* MainMenu = nullptr;
    QWidget* ClientArea = nullptr; // the surface, labels and legends paint here
    QWidget* ToolBarPanel = nullptr;
    std::array<QToolButton*, TbItemCount> ToolButtons{};
    QWidget* AxesPanel = nullptr;
    QWidget* ScalingPanel = nullptr;
    QWidget* ReflectionPanel = nullptr;
    QWidget* OverlayPanel = nullptr;
    QWidget* RetractExpandPanel = nullptr;
    QToolButton* RetractButton = nullptr;
    QToolButton* ExpandButton = nullptr;
    QPushButton* CutoffButton = nullptr;
    std::array<QToolButton*, 3> AxisButtons{};
    std::array<QToolButton*, 3> ScalingButtons{};
    std::array<QToolButton*, 2> ReflectButtons{}; // vertically (tag 2), horizontally (tag 1)
    QToolButton* PreviousOverlayButton = nullptr;
    QToolButton* NextOverlayButton = nullptr;
    QComboBox* OverlayVarComboBox = nullptr;
    std::vector<QFrame*> Separators;
    QTextEdit* StatisticsText = nullptr;
    QWidget* StatisticsPanel = nullptr;
    QPushButton* AbortButton = nullptr;
    // The "Graph Screen Size" panel, up while the border is dragged.
    QWidget* ResizePanel = nullptr;
};

} // namespace graphs
