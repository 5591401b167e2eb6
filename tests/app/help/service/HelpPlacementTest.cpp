// Help asked for from a set-up dialog on a 1280 x 800 screen: the help
// window opens beside the dialog, not over it (the dialog steps aside when
// that makes room), and its Index pane is as wide as its widest entry.
// Then the placement rule on its own, case by case.
#include "HelpWindowSteps.h"

#include "help/HelpService.h"
#include "help/HelpWindow.h"
#include "help/core/HelpWindowPlacement.h"
#include "matrix/core/TChildParams.h"
#include "options/TDecoranaSetupForm.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QRect kScreen(0, 0, 1280, 800);

using HelpPlacement = HelpWindowFixture;

} // namespace

TEST_F(HelpPlacement, HelpFromTheDcaSetupOpensBesideItWithTheIndexEntriesWhole) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), kScreen)
        << "run with QT_QPA_PLATFORM=offscreen:configfile=screen-1280x800.json";
    installHelpCollection();
    fakeUi.realHelpWindow = true;
    TMainForm& f = start();
    bool looked = false;
    ASSERT_TRUE(pressF1InDcaSetup(f, [&](QDialog& d) {
        help::HelpWindow* window = help::HelpWindow::current();
        if (window && window->isVisible()) {
            looked = true;
            const QRect helpFrame = window->frameGeometry();
            const QRect dialogFrame = d.frameGeometry();
            EXPECT_FALSE(helpFrame.intersects(dialogFrame))
                << "help " << helpFrame.x() << "," << helpFrame.y() << " " << helpFrame.width() << "x"
                << helpFrame.height() << "; dialog " << dialogFrame.x() << "," << dialogFrame.y() << " "
                << dialogFrame.width() << "x" << dialogFrame.height();
            EXPECT_TRUE(kScreen.contains(helpFrame));
            EXPECT_TRUE(kScreen.contains(dialogFrame));
            // Still a window worth reading.
            EXPECT_GE(helpFrame.width(), 560);
            // The index, once built, shows its widest entry whole.
            QHelpIndexModel* index = window->engine().indexModel();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !index->stringList().isEmpty(); }, 20000));
            QApplication::processEvents();
            QHelpIndexWidget* view = window->engine().indexWidget();
            const QFontMetrics fm(view->font());
            QString widest;
            for (const QString& entry : index->stringList())
                if (fm.horizontalAdvance(entry) > fm.horizontalAdvance(widest))
                    widest = entry;
            EXPECT_GE(view->viewport()->width(), fm.horizontalAdvance(widest)) << widest.toStdString();
            if (const QByteArray shots = qgetenv("TAVREL_HELP_SHOTS"); !shots.isEmpty()) {
                window->sideTabs().setCurrentIndex(1);
                QApplication::processEvents();
                // The screen as it shows under a window system; offscreen,
                // the two windows drawn where they stand.
                QPixmap screen;
                if (QGuiApplication::platformName() == QLatin1String("xcb")) {
                    QTest::qWait(500);
                    screen = QGuiApplication::primaryScreen()->grabWindow(0);
                } else {
                    screen = QPixmap(kScreen.size());
                    screen.fill(QColor(0x3a, 0x6e, 0xa5));
                    QPainter p(&screen);
                    p.drawPixmap(dialogFrame.topLeft(), d.grab());
                    p.drawPixmap(window->geometry().topLeft(), window->grab());
                }
                screen.save(QString::fromLocal8Bit(shots) + QStringLiteral("/help-beside-dialog.png"));
            }
        }
    }));
    EXPECT_TRUE(looked) << fakeUi.lastMessage().toStdString();
    stop();
}

// The rule itself: beside the asker on the roomier side; a dialog steps
// aside when that makes room; without room the help stands at the edge.
TEST(HelpWindowPlacement, BesideTheAskerWhereTheScreenHasRoom) {
    using help::ScreenRect;
    const ScreenRect screen{0, 0, 1280, 800};
    const ScreenRect wanted{0, 0, 980, 640};
    struct Case {
        const char* what;
        ScreenRect asker;
        bool dialog;
        ScreenRect help, askerAfter;
    };
    const Case cases[] = {
        {"a dialog at the left: the help at its right",
         {0, 100, 300, 400},
         true,
         {300, 100, 980, 640},
         {0, 100, 300, 400}},
        {"room for a narrower help at the right",
         {100, 100, 400, 400},
         true,
         {500, 100, 780, 640},
         {100, 100, 400, 400}},
        {"a dialog at the right: the help at its left",
         {900, 50, 380, 300},
         true,
         {0, 50, 900, 640},
         {900, 50, 380, 300}},
        {"a centred dialog steps left", {440, 200, 400, 300}, true, {400, 160, 880, 640}, {0, 200, 400, 300}},
        {"a dialog too wide to step aside: the least help at the edge",
         {100, 100, 1000, 500},
         true,
         {720, 100, 560, 640},
         {100, 100, 1000, 500}},
        {"a window that is no dialog stays: the usual help at the edge",
         {440, 200, 400, 300},
         false,
         {300, 160, 980, 640},
         {440, 200, 400, 300}},
        {"the main window over the whole screen",
         {0, 0, 1280, 800},
         false,
         {300, 0, 980, 640},
         {0, 0, 1280, 800}},
        {"low on the screen: the help kept on it",
         {0, 700, 300, 100},
         true,
         {300, 160, 980, 640},
         {0, 700, 300, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const help::HelpPlacement p = help::PlaceHelpBeside(c.asker, screen, wanted, 560, c.dialog);
        EXPECT_EQ(p.help, c.help) << p.help.x << "," << p.help.y << " " << p.help.width << "x"
                                  << p.help.height;
        EXPECT_EQ(p.asker, c.askerAfter) << p.asker.x;
    }
}
