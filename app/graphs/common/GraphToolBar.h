// The tool bar pieces the graph windows build alike: the panel under the
// menu bar (its items in rows of 30 pixels, as many as the window's width
// needs), a named tool button with its text and hint, a button that shows
// and runs an action, and the separator between groups of buttons.
#pragma once

#include <QString>

class QAction;
class QComboBox;
class QMenuBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace graphs {

class ToolBarFlowLayout;

// A tool-bar panel of `owner`; its layout (a ToolBarFlowLayout) places what
// is added to it.
QWidget* MakeToolBarPanel(QWidget* owner);
// A panel added to `layout` under the menu bar; `row` receives its layout.
QWidget* AddToolBarPanel(QWidget* owner, QVBoxLayout* layout, ToolBarFlowLayout*& row);

// The frame of a window with a tool-bar panel: a vertical layout without
// margins or spacing, the menu bar on top and the panel under it.
struct ToolBarWindowFrame {
    QVBoxLayout* layout = nullptr;
    QMenuBar* menuBar = nullptr;
    QWidget* toolBar = nullptr;
    ToolBarFlowLayout* row = nullptr;
};
ToolBarWindowFrame AddMenuBarAndToolBarPanel(QWidget* window);
// A button named `name` (its object name); `hint` is its tool tip.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                            bool checkable = false);
// A button on the tool-bar `panel` that shows `action` (its text, hint,
// enabling and tick) and triggers it; like every tool-bar button it takes
// no keyboard focus.
QToolButton* AddActionButton(QWidget* panel, QAction* action);
// A separator on the tool-bar `panel` after what it holds.
void AddToolBarSeparator(QWidget* panel);
// A variable list on a tool bar: as wide as its longest entry within
// bounds, growing with the entries put in it after it first showed (the
// bar's rows follow it).
void FitToolBarCombo(QComboBox* combo);

} // namespace graphs
