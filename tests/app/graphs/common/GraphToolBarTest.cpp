// The tool-bar pieces the graph windows share: the panel under the menu bar
// with its items in rows, and the named buttons, found by the names the
// windows' tests look for.
#include "graphs/common/GraphToolBar.h"
#include "graphs/common/ToolBarFlowLayout.h"

#include <QHBoxLayout>
#include <QMenuBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

TEST(GraphToolBar, PanelSitsInTheWindowLayoutWithItsRows) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QWidget(&window));
    graphs::ToolBarFlowLayout* row = nullptr;
    QWidget* panel = graphs::AddToolBarPanel(&window, layout, row);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(panel->objectName(), QStringLiteral("ToolBarPanel"));
    EXPECT_EQ(panel->parentWidget(), &window);
    EXPECT_EQ(panel->layout(), row);
    // Added after what the layout held already; its height follows its
    // width.
    EXPECT_EQ(layout->indexOf(panel), 1);
    EXPECT_TRUE(panel->hasHeightForWidth());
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

// Ten buttons of 60 pixels in two groups of five: the bar takes one row of
// 30 pixels where all fit, breaks at the separator where the second group
// does not fit (the separator then shows nowhere), and inside a group only
// where the group is wider than a row. Nothing lies past the right edge.
TEST(GraphToolBar, ItemsWrapIntoRowsAtTheSeparatorFirst) {
    QWidget panel;
    auto* row = new graphs::ToolBarFlowLayout(&panel);
    std::vector<QToolButton*> buttons;
    for (int i = 0; i < 10; ++i) {
        if (i == 5)
            row->addSeparator();
        auto* b = new QToolButton(&panel);
        b->setFixedSize(60, 22);
        row->addWidget(b);
        buttons.push_back(b);
    }
    struct Case {
        int width, rows;
        int firstOfRowTwo; // -1: one row
    };
    // Margins 4 + 4, 2 between items, a separator 5 wide.
    const Case cases[] = {{700, 1, -1}, {620, 2, 5}, {400, 2, 5}, {300, 4, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(row->heightForWidth(c.width), 30 * c.rows);
        EXPECT_EQ(row->rowsAt(c.width), c.rows);
        panel.resize(c.width, row->heightForWidth(c.width));
        row->setGeometry(panel.rect());
        int rowTwo = -1;
        for (int i = 0; i < 10; ++i) {
            const QRect r = buttons[static_cast<std::size_t>(i)]->geometry();
            EXPECT_LE(r.right(), c.width - 1) << i;
            EXPECT_EQ(r.top() % 30, 4) << i; // centred in its row
            if (rowTwo < 0 && r.top() >= 30)
                rowTwo = i;
        }
        EXPECT_EQ(rowTwo, c.firstOfRowTwo);
    }
    // The bar is never wider than its widest item needs.
    EXPECT_EQ(row->minimumSize(), QSize(4 + 60 + 4, 30));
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
