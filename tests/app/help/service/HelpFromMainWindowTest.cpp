// Help as a user reaches it in the running program: Help > Contents, and
// F1 in the PCA set-up dialog opened from Ordination > PCA, on a desktop with
// no web browser. The PCA topic opens in the program's own help window, from
// the help collection the build compiled; its search finds a word of another
// page, and a web link the desktop cannot open is told, address named.
// Help asked for from a modal set-up dialog comes in front and takes input
// while the dialog stays open, and the help window goes with the program.
#include "HelpWindowSteps.h"

#include "help/HelpService.h"
#include "help/HelpWindow.h"
#include "matrix/core/TChildParams.h"
#include "options/TDecoranaSetupForm.h"
#include "options/TPCASetupForm.h"

#include <QAction>
#include <QApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include "session/core/Session.h"

namespace {

namespace fs = std::filesystem;
namespace app = tavrel::app;

class HelpFromMainWindowTest : public HelpWindowFixture {
  protected:
    // Opens a main matrix, then Ordination > PCA, pressing F1 in its set-up.
    void pressF1InPcaSetup(TMainForm& f) {
        const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 6, 4);
        fakeUi.fileAnswers.push_back(QString::fromStdString(mainFile.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
            << fakeUi.lastMessage().toStdString();
        modalAnswer = [&](QDialog& d) {
            if (qobject_cast<TPCASetupForm*>(&d)) {
                d.show();
                QApplication::setActiveWindow(&d);
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                QTest::keyClick(&d, Qt::Key_F1);
            }
            d.reject();
            return d.result();
        };
        f.action(QStringLiteral("PCA"))->trigger();
        ASSERT_TRUE(shownModals.contains(QStringLiteral("Principal Components Analysis Setup")));
    }
};

// A click as the window system delivers it: a window blocked by a modal
// dialog never gets it (QTest's widget overloads would bypass the block).
void clickThroughWindow(QWidget& window, QWidget& target, QPoint at = QPoint(8, 8)) {
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, target.mapTo(&window, at));
}

void typeThroughWindow(QWidget& window, const char* text) {
    for (const char* c = text; *c; ++c)
        QTest::keyClick(window.windowHandle(), *c);
}

// In the help window shown over the modal set-up dialog: the page scrolls
// under the keyboard, and a search typed into the Search tab finds a page.
void useHelpWindowBesideDialog(QDialog& setup) {
    help::HelpWindow* window = help::HelpWindow::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    EXPECT_EQ(QApplication::activeWindow(), window);
    // The dialog stays open and modal behind it.
    EXPECT_TRUE(setup.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), &setup);
    EXPECT_TRUE(window->currentPage().path().endsWith(QStringLiteral("/dca.html")));

    // Scrolling: a click into the page, then Page Down.
    QScrollBar* bar = window->browser().verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the page must be longer than the view";
    EXPECT_EQ(bar->value(), 0);
    clickThroughWindow(*window, *window->browser().viewport());
    QTest::keyClick(window->windowHandle(), Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0) << "the page did not scroll";

    // Searching: the Search tab clicked, a word typed, Enter.
    QTabBar* tabs = window->sideTabs().tabBar();
    clickThroughWindow(*window, *tabs, tabs->tabRect(2).center());
    EXPECT_EQ(window->sideTabs().currentIndex(), 2);
    QLineEdit* query = nullptr;
    for (QLineEdit* edit : window->engine().searchEngine()->queryWidget()->findChildren<QLineEdit*>())
        if (!query && edit->isVisible())
            query = edit;
    ASSERT_NE(query, nullptr);
    clickThroughWindow(*window, *query);
    typeThroughWindow(*window, "bray");
    EXPECT_EQ(query->text(), QStringLiteral("bray"));
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->searchResults().isEmpty(); }, 60000));
    bool found = false;
    for (const QUrl& url : window->searchResults())
        found = found || url.path().endsWith(QStringLiteral("/bray-curtis.html"));
    EXPECT_TRUE(found);
    EXPECT_TRUE(setup.isVisible());
}

TEST_F(HelpFromMainWindowTest, HelpFromAModalSetupDialogTakesInputWhileTheDialogStaysOpen) {
    installHelpCollection();
    fakeUi.realHelpWindow = true;
    TMainForm& f = start();
    bool used = false;
    ASSERT_TRUE(pressF1InDcaSetup(f, [&](QDialog& d) {
        useHelpWindowBesideDialog(d);
        used = true;
    }));
    EXPECT_TRUE(used);
    EXPECT_EQ(fakeUi.helpPages, QList<QUrl>{help::HelpService::helpUrl(help::Dca)});
    stop();
}

// File > Exit ends the program with the help window open: the help window
// closes with the main window, so the last window is gone and the process
// ends.
TEST_F(HelpFromMainWindowTest, ExitClosesTheHelpWindowToo) {
    installHelpCollection();
    fakeUi.realHelpWindow = true;
    TMainForm& f = start();
    f.action(QStringLiteral("Contents"))->trigger();
    help::HelpWindow* window = help::HelpWindow::current();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    f.action(QStringLiteral("Exit"))->trigger();
    settle();
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(window->isVisible());
    // No window is left open that would keep the program running.
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            open << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->windowTitle();
    EXPECT_TRUE(open.isEmpty()) << open.join(QStringLiteral(", ")).toStdString();
}

TEST_F(HelpFromMainWindowTest, ContentsOpensTheContentsPage) {
    TMainForm& f = start();
    fakeUi.helpPages.clear();
    f.action(QStringLiteral("Contents"))->trigger();
    EXPECT_EQ(fakeUi.helpPages, QList<QUrl>{help::HelpService::helpUrl(help::Contents)});
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
    stop();
}

TEST_F(HelpFromMainWindowTest, F1InThePcaSetupOpensThePcaTopicInTheHelpWindow) {
    installHelpCollection();
    fakeUi.realHelpWindow = true;
    fakeUi.openDesktopResult = false; // no web browser on this desktop
    TMainForm& f = start();
    fakeUi.helpPages.clear();
    fakeUi.messages.clear();
    pressF1InPcaSetup(f);
    EXPECT_EQ(fakeUi.helpPages, QList<QUrl>{help::HelpService::helpUrl(help::Pca)});
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty()) << "no browser was needed";

    help::HelpWindow* window = help::HelpWindow::current();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->currentPage().path().endsWith(QStringLiteral("/pca.html")))
        << window->currentPage().toString().toStdString();
    EXPECT_TRUE(window->browser().toPlainText().contains(QStringLiteral("Principal components analysis")));
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Principal Components Analysis")));

    // Contents and index come from the collection.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->engine().contentModel()->rowCount() > 0; }, 20000));

    // Back and forward between the pages seen.
    ASSERT_TRUE(window->open(help::HelpService::helpUrl(help::Contents)));
    window->browser().backward();
    EXPECT_TRUE(window->currentPage().path().endsWith(QStringLiteral("/pca.html")));
    window->browser().forward();
    EXPECT_TRUE(window->currentPage().path().endsWith(QStringLiteral("/index.html")));

    // The full-text search finds a word written on another page.
    window->search(QStringLiteral("S\u00f8rensen"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->searchResults().isEmpty(); }, 60000));
    bool distances = false;
    for (const QUrl& url : window->searchResults())
        distances = distances || url.path().endsWith(QStringLiteral("/distance-measures.html"));
    EXPECT_TRUE(distances);

    // A web link goes to the browser; with none, the address is told.
    fakeUi.messages.clear();
    emit window->browser().anchorClicked(QUrl(QStringLiteral("https://www.example.org/book.htm")));
    EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://www.example.org/book.htm"))});
    ASSERT_EQ(fakeUi.messages.size(), 1);
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("https://www.example.org/book.htm")));
    stop();
}

TEST_F(HelpFromMainWindowTest, F1WithoutTheHelpCollectionSaysSo) {
    fakeUi.realHelpWindow = true;
    TMainForm& f = start();
    fakeUi.messages.clear();
    pressF1InPcaSetup(f);
    bool told = false;
    for (const testsupport::ShownMessage& m : fakeUi.messages)
        told = told ||
               (m.text.startsWith(QStringLiteral("The help page could not be opened in the help window")) &&
                m.text.contains(QStringLiteral("pca.html")) && m.text.contains(QStringLiteral("tavrel.qhc")));
    EXPECT_TRUE(told) << fakeUi.lastMessage().toStdString();
    stop();
}

} // namespace
