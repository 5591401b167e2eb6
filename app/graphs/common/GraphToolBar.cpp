/*
 * Builds the panel, buttons, separators and combo settings of a graph window's tool bar. A panel
 * carries a ToolBarFlowLayout, and later calls reach that layout through the panel itself. Widgets
 * get Qt parents, which own and delete them, so callers hold plain pointers.
 */
#include "graphs/common/GraphToolBar.h"

#include "graphs/common/ToolBarFlowLayout.h"

#include <QAction>
#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

namespace graphs {

QWidget* MakeToolBarPanel(QWidget* owner) {
    auto* panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("ToolBarPanel"));
    new ToolBarFlowLayout(panel);
    return panel;
}

QWidget* AddToolBarPanel(QWidget* owner, QVBoxLayout* layout, ToolBarFlowLayout*& row) {
    QWidget* panel = MakeToolBarPanel(owner);
    // The cast relies on MakeToolBarPanel giving the panel a ToolBarFlowLayout; another layout
    // type there must be matched here.
    row = static_cast<ToolBarFlowLayout*>(panel->layout());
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

QToolButton* AddActionButton(QWidget* panel, QAction* action) {
    auto* b = new QToolButton(panel);
    // The default action keeps the button's text, tool tip, enabling and tick in step with the
    // action.
    b->setDefaultAction(action);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    panel->layout()->addWidget(b);
    return b;
}

void FitToolBarCombo(QComboBox* combo) {
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Room for ten characters keeps a list that is still empty usable, and the cap of 320 pixels
    // stops a long entry from filling the row.
    combo->setMinimumContentsLength(10);
    combo->setMaximumWidth(320);
}

void AddToolBarSeparator(QWidget* panel) {
    // A panel with another layout, or with none, gets no separator.
    if (auto* row = dynamic_cast<ToolBarFlowLayout*>(panel->layout()))
        row->addSeparator();
}

} // namespace graphs
