// The tool-bar pieces the graph windows share: the panel under the menu bar
// and the named buttons, found by the names the windows' tests look for.
#include "graphs/common/GraphToolBar.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(GraphToolBar, PanelSitsInTheWindowLayoutWithItsRow) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QWidget(&window));
    QHBoxLayout* row = nullptr;
    QWidget* panel = graphs::AddToolBarPanel(&window, layout, row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("ToolBarPanel"));
    EXPECT_EQ(panel->parentWidget(), &window);
    EXPECT_EQ(panel->minimumHeight(), 30);
    EXPECT_EQ(panel->maximumHeight(), 30);
    EXPECT_EQ(panel->layout(), row);
    // Added after what the layout held already.
    EXPECT_EQ(layout->indexOf(panel), 1);
    const QMargins m = row->contentsMargins();
    EXPECT_EQ(m, QMargins(6, 2, 6, 2));
}

TEST(GraphToolBar, WindowFrameHasTheMenuBarOnTopAndThePanelUnderIt) {
    QWidget window;
    const graphs::ToolBarWindowFrame f = graphs::AddMenuBarAndToolBarPanel(&window);
    ASSERT_NE(f.layout, nullptr);
    EXPECT_EQ(window.layout(), f.layout);
    EXPECT_EQ(f.layout->menuBar(), f.menuBar);
    EXPECT_EQ(f.layout->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(f.layout->spacing(), 0);
    EXPECT_EQ(f.layout->indexOf(f.toolBar), 0);
    EXPECT_EQ(f.toolBar->objectName(), QStringLiteral("ToolBarPanel"));
    EXPECT_EQ(f.toolBar->layout(), f.row);
}

TEST(GraphToolBar, ButtonsCarryTheirNameTextHintAndToggling) {
    QWidget parent;
    struct Case {
        const char* name;
        const char* text;
        const char* hint;
        bool checkable;
    };
    const Case cases[] = {{"SwitchGroupsSpeedButton", "Switch", "Switch grouping variables", true},
                          {"OutlierCutoffButton", "", "Outlier cutoff", false}};
    for (const Case& c : cases) {
        QToolButton* b = graphs::MakeToolButton(&parent, c.name, QString::fromLatin1(c.text),
                                                QString::fromLatin1(c.hint), c.checkable);
        EXPECT_EQ(b->parentWidget(), &parent);
        EXPECT_EQ(parent.findChild<QToolButton*>(QString::fromLatin1(c.name)), b);
        EXPECT_EQ(b->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.hint));
        EXPECT_EQ(b->isCheckable(), c.checkable);
    }
}
