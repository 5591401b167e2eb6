// The "Graph Screen Size" panel: the sizes it shows for a graph, and that it
// comes up during a drag of the window border and goes away when the drag
// has settled, telling the window to draw its points again.
#include "graphs/common/GraphSizePanel.h"

#include "graphs/common/core/TOutputSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

TEST(GraphSizePanel, TextsGiveScreenAndSavedSizes) {
    // 480 × 240 pixels on a 96 PPI screen: 5 × 2.5 inches; 200 % doubles it.
    const QStringList t = graphs::GraphSizePanel::Texts(QSize(480, 240), 200, 96);
    ASSERT_EQ(t.size(), 7);
    EXPECT_EQ(t[0], QStringLiteral("5.00 x 2.50 inches"));
    EXPECT_EQ(t[1], QStringLiteral("12.70 x 6.35 cm")); // 5 / 0.3937 = 12.70
    EXPECT_EQ(t[2], QStringLiteral("480 x 240 pixels"));
    EXPECT_EQ(t[3], QStringLiteral("Resolution: 200% 192 PPI"));
    EXPECT_EQ(t[4], QStringLiteral("10.00 x 5.00 inches"));
    EXPECT_EQ(t[6], QStringLiteral("960 x 480 pixels"));
}

TEST(GraphSizePanel, ShowsWhileResizingAndHidesWhenSettled) {
    QWidget window;
    window.resize(600, 400);
    window.show();
    const graphs::TOutputSettings settings;
    graphs::GraphSizePanel panel(settings, &window);
    panel.SetSettleTime(20);
    int done = 0;
    QObject::connect(&panel, &graphs::GraphSizePanel::finished, [&] { ++done; });
    panel.Resizing(QSize(300, 200));
    EXPECT_TRUE(panel.Dragging());
    EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("ResizingLabel2"))->text(),
              QStringLiteral("300 x 200 pixels"));
    // It sits in the lower right corner of the window.
    EXPECT_GT(panel.x(), window.width() / 2);
    EXPECT_GT(panel.y(), window.height() / 2);
    QElapsedTimer clock;
    clock.start();
    while (done == 0 && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_FALSE(panel.Dragging());
    EXPECT_EQ(done, 1);
}

TEST(GraphSizePanel, SavedSizesFollowTheResolutionOfTheSettingsGiven) {
    QWidget window;
    window.resize(600, 400);
    graphs::TOutputSettings settings;
    settings.GraphResolution = 200;
    graphs::GraphSizePanel panel(settings, &window);
    panel.Resizing(QSize(300, 200));
    const auto saved = [&] { return panel.findChild<QLabel*>(QStringLiteral("ResizingLabel6"))->text(); };
    EXPECT_EQ(saved(), QStringLiteral("600 x 400 pixels"));
    // The panel reads the settings at every resize, so a later change shows.
    settings.GraphResolution = 300;
    panel.Resizing(QSize(300, 200));
    EXPECT_EQ(saved(), QStringLiteral("900 x 600 pixels"));
    panel.Finish();
}
