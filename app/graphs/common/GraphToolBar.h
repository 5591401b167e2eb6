// The tool bar pieces the graph windows build alike: the panel under the
// menu bar (30 pixels high, its buttons in a row) and a named tool button
// with its text and hint.
#pragma once

#include <QString>

class QHBoxLayout;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace graphs {

// A panel added to `layout` under the menu bar; `row` receives its layout.
QWidget* AddToolBarPanel(QWidget* owner, QVBoxLayout* layout, QHBoxLayout*& row);
// A button named `name` (its object name); `hint` is its tool tip.
QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                            bool checkable = false);

} // namespace graphs
