// The tool bar pieces the graph windows build alike: the panel under the
// menu bar (30 pixels high, its buttons in a row) and a named tool button
// with its text and hint.
#pragma once

#include <QString>

class QHBoxLayout;
class QMenuBar;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace graphs {

// A panel added to `layout` under the menu bar; `row` receives its layout.
QWidget* AddToolBarPanel(QWidget* owner, QVBoxLayout* layout, QHBoxLayout*& row);

// The frame of a window with a tool-bar panel: a vertical layout without
// margins or spacing, the menu bar on top and the panel under it.
struct ToolBarWindowFrame {
    QVBoxLayout* layout = nullptr;
    QMenuBar* menuBar = nullptr;
    QWidget* toolBar = nullptr;
    QHBoxLayout* row = nullptr;
};
ToolBarWindowFrame AddMenuBarAndToolBarPanel(QWidget* window);
// A button named `name` (its object name); `hint` is its tool tip.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                            bool checkable = false);

} // namespace graphs
