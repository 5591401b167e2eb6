// Help asked for from a set-up dialog on a 1280 x 800 screen: the help
// window opens beside the dialog, not over it (the dialog steps aside when
// that makes room), and its Index pane is as wide as its widest entry.
#include "HelpWindowSteps.h"

#include "help/HelpService.h"
#include "help/HelpWindow.h"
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
