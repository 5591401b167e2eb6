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
#include "options/TNMSSetupForm.h"
#include "options/TPCASetupForm.h"
#include "options/RadioGroup.h"
#include "base/DialogControls.h"
#include "graphs/common/core/PictureTypes.h"
#include "main/window/TOpenDialogForm.h"

#include <QAction>
#include <QApplication>
#include <QHelpContentModel>
#include <QHelpEngine>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWindow>
#include "session/core/Session.h"

#include <fstream>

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

// The help page `page` as the help window shows it, reached from Help >
// Contents.
QString pageText(const char* page) {
    help::HelpWindow* window = help::HelpWindow::current();
    if (!window)
        return {};
    const QUrl url = help::HelpService::helpUrl(help::Contents).resolved(QUrl(QString::fromLatin1(page)));
    EXPECT_TRUE(window->open(url)) << page;
    return window->browser().toPlainText().simplified();
}

// The help says what the program does, where the two were seen to differ:
// the NMS tie handling a fresh start runs, the Save Graph command of the
// two-dimensional graph, PDF among the picture types the save dialog offers,
// the stress-by-iteration graph gone after a restart, Beals Smoothing as an
// entry of Modify Data itself, the generated row names and the questions
// of File > Close > Project.
TEST_F(HelpFromMainWindowTest, TheHelpSaysWhatTheProgramDoes) {
    installHelpCollection();
    fakeUi.realHelpWindow = true;
    TMainForm& f = start();
    triggerMenu(f, "Contents");
    ASSERT_NE(help::HelpWindow::current(), nullptr);

    // A fresh start's NMS set-up, from Ordination > NMS.
    const fs::path mainFile = writeMatrix(userFiles() / "Plots.qel", 8, 6);
    fakeUi.fileAnswers.push_back(QString::fromStdString(mainFile.string()));
    triggerMenu(f, "OpenMain");
    QString freshTies;
    modalAnswer = [&](QDialog& d) {
        if (qobject_cast<TNMSSetupForm*>(&d)) {
            auto* ties = ControlOf<RadioGroup>(d, "NMSTieHandlingRadioGroup");
            freshTies = ties->button(ties->index())->text();
        }
        d.reject();
        return d.result();
    };
    triggerMenu(f, "NMS");
    modalAnswer = nullptr;
    ASSERT_EQ(freshTies, QStringLiteral("Do not penalize (Kruskal's primary approach)"));
    const QString nms = pageText("nms.html");
    const qsizetype fresh = nms.indexOf(QStringLiteral("fresh start"));
    const qsizetype chosen = nms.indexOf(freshTies);
    const qsizetype other =
        nms.indexOf(QStringLiteral("Penalize unequal ordination distance (Kruskal's secondary"));
    EXPECT_TRUE(chosen >= 0 && other > fresh && fresh > chosen) << nms.toStdString();
    EXPECT_FALSE(nms.contains(QStringLiteral("secondary approach) (default)")));

    // After a start no stress-by-iteration graph is at hand.
    f.UpdateMenus();
    EXPECT_FALSE(f.action(QStringLiteral("NMSStressChart"))->isEnabled());
    EXPECT_TRUE(
        pageText("graph-nms-plots.html")
            .contains(QStringLiteral("after Tavrel has been started again the command is greyed out")));
    EXPECT_TRUE(nms.contains(QStringLiteral("with the real data, until Tavrel ends")));

    // Beals Smoothing is an entry of Modify Data, not of a relativization menu.
    QAction* beals = f.action(QStringLiteral("BealsSmoothing"));
    ASSERT_NE(beals, nullptr);
    bool inModifyData = false;
    for (QObject* o : beals->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(o))
            inModifyData = inModifyData || menu->objectName() == QStringLiteral("ModifyMenu");
    EXPECT_TRUE(inModifyData);
    const QString relativizations = pageText("relativizations.html");
    EXPECT_FALSE(relativizations.contains(QStringLiteral("The same menu holds")));
    EXPECT_TRUE(relativizations.contains(QStringLiteral("it is an entry of Modify Data itself")));

    // Every picture type the save dialogs offer is described.
    const QString output = pageText("graph-output.html");
    for (int type = 1; type <= graphs::kPictureTypeCount; ++type)
        EXPECT_TRUE(output.contains(QString::fromStdString(graphs::PictureTypes::filterText(type))))
            << graphs::PictureTypes::filterText(type);
    EXPECT_TRUE(output.contains(QStringLiteral("the ordered matrix and the distributions plot, Save Graph is "
                                               "greyed out until a picture has been saved there")));

    // The generated names as the import makes them, beside the dialog's example.
    const QString importing = pageText("data-importing.html");
    EXPECT_TRUE(importing.contains(QStringLiteral("Plot00000001")));
    EXPECT_TRUE(importing.contains(QStringLiteral("\"Plot0001\" shows only the pattern")));

    // Close Project's "Save project?" has no Cancel.
    const QString projects = pageText("projects.html");
    EXPECT_FALSE(projects.contains(QStringLiteral("Cancel at any of these questions")));
    EXPECT_TRUE(projects.contains(QStringLiteral("(\"Save project?\", with Yes and No only)")));
    stop();
}

// The web entries of the Help menu and the booklet of the Tools menu and of
// Getting Started, on a desktop whose opener finds no browser (it ends with
// an error): each says that the page could not be opened and names it.
// Where the opener starts one, nothing is said.
TEST_F(HelpFromMainWindowTest, WebEntriesSayWhenNoBrowserCanBeStarted) {
    const fs::path bin = root.path() / "bin";
    fs::create_directories(bin);
    const fs::path opener = bin / "xdg-open";
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QByteArray(bin.c_str()) + ':' + path);
    struct RestorePath {
        QByteArray path;
        ~RestorePath() { qputenv("PATH", path); }
    } restore{path};
    const auto writeOpener = [&](int exitCode) {
        std::ofstream(opener) << "#!/bin/sh\nexit " << exitCode << "\n";
        fs::permissions(opener, fs::perms::owner_all);
    };
    fakeUi.realDesktop = true;
    modalAnswer = [this](QDialog& d) {
        if (qobject_cast<TOpenDialogForm*>(&d))
            ControlOf<QPushButton>(d, "BookletButton")->click();
        d.reject();
        return d.result();
    };
    writeOpener(3); // xdg-open's "a required tool could not be found"
    TMainForm& f = start();
    ASSERT_TRUE(shownModals.contains(QStringLiteral("Getting Started")));
    const auto toldOf = [&](const QUrl& url) {
        for (const testsupport::ShownMessage& m : fakeUi.messages)
            if (m.text.startsWith(QStringLiteral("The address could not be opened in the web browser")) &&
                m.text.contains(url.toString()))
                return true;
        return false;
    };
    ASSERT_FALSE(fakeUi.openedUrls.isEmpty());
    EXPECT_TRUE(toldOf(fakeUi.openedUrls.back())) << fakeUi.lastMessage().toStdString();
    for (const char* entry :
         {"DiscussionGroup", "WorkshopTraining", "StepByStepBook", "TavrelWebsite", "ViewBooklet"}) {
        fakeUi.messages.clear();
        fakeUi.openedUrls.clear();
        triggerMenu(f, entry);
        ASSERT_FALSE(fakeUi.openedUrls.isEmpty()) << entry;
        EXPECT_TRUE(toldOf(fakeUi.openedUrls.back())) << entry << ": " << fakeUi.lastMessage().toStdString();
    }
    writeOpener(0);
    fakeUi.messages.clear();
    triggerMenu(f, "DiscussionGroup");
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    stop();
}

} // namespace
