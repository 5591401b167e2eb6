#include "graphs/common/GraphToolBar.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace graphs {

QWidget* AddToolBarPanel(QWidget* owner, QVBoxLayout* layout, QHBoxLayout*& row) {
    auto* panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("ToolBarPanel"));
    panel->setFixedHeight(30);
    row = new QHBoxLayout(panel);
    row->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(panel);
    return panel;
}

ToolBarWindowFrame AddMenuBarAndToolBarPanel(QWidget* window) {
    ToolBarWindowFrame f;
    f.layout = new QVBoxLayout(window);
    f.layout->setContentsMargins(0, 0, 0, 0);
    f.layout->setSpacing(0);
    f.menuBar = new QMenuBar(window);
    f.layout->setMenuBar(f.menuBar);
    f.toolBar = AddToolBarPanel(window, f.layout, f.row);
    return f;
}

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& text, const QString& hint,
                            bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(hint);
    b->setCheckable(checkable);
    return b;
}

} // namespace graphs
