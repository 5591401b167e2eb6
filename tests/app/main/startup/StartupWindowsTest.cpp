// What a start shows after the files are open (the update hand-over or the
// Getting Started window) and the Tools-menu commands on the folders and
// the stored defaults.
#include "options/core/OptionValues.h" // before Qt, whose 'slots' macro it would meet
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/GraphOptionsFile.h"
#include "main/window/TOpenDialogForm.h"
#include "base/core/FileUtils.h"
#include "base/core/MakerWebSite.h"
#include "base/core/IniFile.h"
#include "options/core/OptionsFileWriter.h"

#include <QAction>
#include <QMenu>
#include <QCheckBox>
#include <QPushButton>
#include <QUrl>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// The two parts are joined as they stand, so the slash between site and page has to be in one of
// the two constants.
QUrl webPage(const char* page) {
    return QUrl(QLatin1String(app::MakerWebSite) + QLatin1String(page));
}

} // namespace

using StartupWindowsTest = MainFormFixture;

// The window is modal while start() runs, so its buttons are pressed and checked inside
// modalAnswer, which has to be set before start(). The first start ticks the box; the second shows
// that the choice was kept.
TEST_F(StartupWindowsTest, GettingStartedShowsUntilSwitchedOffAndItsButtonsWork) {
    installHelpPages({"index.html", "data-preparing.html", "main-window.html"});
    modalAnswer = [this](QDialog& d) {
        auto* form = qobject_cast<TOpenDialogForm*>(&d);
        // An ASSERT cannot be used here, because it returns nothing and this lambda has to return
        // a result. The failure is recorded and the null form is left by hand.
        EXPECT_NE(form, nullptr);
        if (!form)
            return 0;
        EXPECT_FALSE(ControlOf<QCheckBox>(*form, "DontShowCheckBox")->isChecked());
        // The help pages are compared as one list further down, so the order of these clicks is
        // part of the test: introduction, data preparation, help.
        ControlOf<QPushButton>(*form, "IntroductionButton")->click();
        ControlOf<QPushButton>(*form, "DataPreparationButton")->click();
        ControlOf<QPushButton>(*form, "HelpButton")->click();
        ControlOf<QPushButton>(*form, "BookletButton")->click();
        // No booklet beside the program: its web page.
        EXPECT_EQ(fakeUi.helpPages,
                  (QList<QUrl>{helpPageUrl("index.html"), helpPageUrl("data-preparing.html"),
                               helpPageUrl("main-window.html")}));
        EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{webPage(app::BookletPage)});
        ControlOf<QCheckBox>(*form, "DontShowCheckBox")->setChecked(true);
        form->reject(); // Escape stores the check box too
        return form->result();
    };
    start();
    EXPECT_EQ(shownModals, QStringList{QStringLiteral("Getting Started")});
    // The file is read only after the program has stopped, so the check sees what a later start
    // would find on disk.
    ASSERT_TRUE(stop());
    app::IniFile ini;
    ASSERT_TRUE(ini.load((work() / "TAVREL7.ini").string()));
    // The fallback is false, so a key that was never written fails the check just as a false one
    // does.
    EXPECT_TRUE(ini.readBool("Tavrel Options", "SuppressOpeningMsg", false));

    // shownModals is not cleared between the two starts: the count of 1 is still the window of the
    // first, and a second window would make it 2.
    start();
    EXPECT_EQ(shownModals.size(), 1) << "switched off";
    stop();
}

// Each case is a whole run of the program: the hand-over files are laid out, the answer is queued,
// and start() reads the one and uses up the other.
TEST_F(StartupWindowsTest, UpdateHandOverIsReadDeletedAndAnswered) {
    struct Case {
        const char* version;
        platform::MsgButton answer;
        platform::MsgKind kind;
        const char* text;
        QString caption;
    };
    // The version in the hand-over decides the outcome: 7.04 is taken as a successful update and
    // 7.03 as a failed one. The failure is an error message with an empty caption, yet it asks a
    // Yes/No question too.
    const Case cases[] = {
        {"7.04", platform::Yes, platform::MsgKind::Confirmation,
         "Update was successful!\r\rDo you want to view update details on the website?",
         QStringLiteral("Confirm")},
        {"7.04", platform::No, platform::MsgKind::Confirmation,
         "Update was successful!\r\rDo you want to view update details on the website?",
         QStringLiteral("Confirm")},
        {"7.03", platform::Yes, platform::MsgKind::Error,
         "Update was unsuccessful\r\rDo you want to try updating manually from the website?", QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.version) + (c.answer == platform::Yes ? " yes" : " no"));
        // The folder and both files have to be there before start(), since the hand-over is read
        // while the program starts.
        fs::create_directories(work());
        const fs::path archive = work() / "tavrel7fixes.zip";
        testsupport::writeFileBytes(archive, "zip");
        // The hand-over has three lines ending in CR LF: the version, the full path of the
        // downloaded archive and a folder. The first case writes 7.04, then the path of
        // tavrel7fixes.zip in the work folder, then /opt/tavrel.
        testsupport::writeFileBytes(work() / "QelUpdate.txt", std::string(c.version) + "\r\n" +
                                                                  archive.string() + "\r\n/opt/tavrel\r\n");
        // The records of the fake desktop outlast a pass of the loop. Without clearing them, the
        // second case would count the first one's message too and find two.
        fakeUi.messages.clear();
        fakeUi.openedUrls.clear();
        shownModals.clear();
        fakeUi.buttonAnswers = {c.answer};
        start();
        // The hand-over and the archive go whatever the version and the answer, so a later start
        // does not ask again.
        EXPECT_FALSE(fs::exists(work() / "QelUpdate.txt"));
        EXPECT_FALSE(fs::exists(archive));
        // The checks below index the first message, so an empty list has to end the test here.
        ASSERT_EQ(fakeUi.messages.size(), 1);
        EXPECT_EQ(fakeUi.messages[0].kind, c.kind);
        EXPECT_EQ(fakeUi.messages[0].text, QString::fromLatin1(c.text));
        EXPECT_EQ(fakeUi.messages[0].caption, c.caption);
        EXPECT_EQ(fakeUi.messages[0].buttons, unsigned(platform::Yes | platform::No));
        // Yes leads to the update page after a success and after a failure alike; No opens
        // nothing.
        if (c.answer == platform::Yes) {
            EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{webPage(app::UpdatePage)});
        } else {
            EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
        }
        EXPECT_TRUE(shownModals.isEmpty()) << "no Getting Started after an update";
        stop();
    }
}

// The counterpart of the archive deleted above: a path outside the work folder is left alone, even
// though the hand-over names it. This hand-over also does without the third line.
TEST_F(StartupWindowsTest, AHandOverNamingAFileElsewhereDeletesOnlyItself) {
    fs::create_directories(work());
    const fs::path precious = userFiles() / "thesis.qel";
    testsupport::writeFileBytes(precious, "years of work");
    testsupport::writeFileBytes(work() / "QelUpdate.txt", "7.04\r\n" + precious.string() + "\r\n");
    fakeUi.buttonAnswers = {platform::No};
    start();
    EXPECT_FALSE(fs::exists(work() / "QelUpdate.txt"));
    // Comparing the bytes rather than asking whether the file exists also catches a file that was
    // emptied or overwritten.
    EXPECT_EQ(testsupport::readFileBytes(precious), "years of work");
    stop();
}

TEST_F(StartupWindowsTest, AnUnreadableHandOverIsReportedAndEndsTheSequence) {
    // create_directories makes the work folder on the way, so nothing else has to prepare it.
    fs::create_directories(work() / "QelUpdate.txt"); // a folder under that name cannot be read
    start();
    ASSERT_EQ(fakeUi.messages.size(), 1);
    EXPECT_EQ(fakeUi.messages[0].text,
              QStringLiteral("File access error ") + qs(work()) + QStringLiteral("/QelUpdate.txt"));
    // A start with no hand-over would go on to Getting Started; after the read error it must not.
    EXPECT_TRUE(shownModals.isEmpty());
    stop();
}

TEST_F(StartupWindowsTest, FolderCommandsOpenTheirFoldersOnTheDesktop) {
    TMainForm& f = start();
    const fs::path chosen = userFiles();
    // The folder dialog takes its answer from this queue, so the answer has to be there before the
    // command is triggered.
    fakeUi.fileAnswers.push_back(qs(chosen));
    f.action(QStringLiteral("SetUserDataFolder"))->trigger();
    EXPECT_EQ(fakeUi.fileCaptions.back(), QStringLiteral("Select Folder"));
    // The chosen folder is stored with a slash at its end, although the dialog's answer has none.
    // Choosing it also moves the last folder, which the next line checks.
    EXPECT_EQ(tavrel::app::Session::current().folders().userDataFolder, chosen.string() + "/");
    EXPECT_EQ(tavrel::app::Session::current().folders().lastFolder, chosen.string() + "/");

    fakeUi.openedUrls.clear();
    for (const char* name :
         {"ViewWorkFolder", "ViewDefaultFolder", "ViewUserDataFolder", "ViewProgramFolder"})
        f.action(QString::fromLatin1(name))->trigger();
    // The order is that of the commands above. The chosen folder stands twice because the default
    // folder and the user data folder are both expected to be it by now. The closing slashes
    // matter, as QUrl treats a path with and without one as different.
    const QList<QUrl> expected = {
        QUrl::fromLocalFile(qs(work()) + "/"), QUrl::fromLocalFile(qs(chosen) + "/"),
        QUrl::fromLocalFile(qs(chosen) + "/"), QUrl::fromLocalFile(qs(root.path() / "prog") + "/")};
    EXPECT_EQ(fakeUi.openedUrls, expected);
    stop();
}

TEST_F(StartupWindowsTest, TheBookletBesideTheProgramIsOpenedWhenItCanBe) {
    // Four bytes are enough: the test never opens the booklet, it only looks at which address is
    // handed to the desktop.
    testsupport::writeFileBytes(root.path() / "prog" / app::BookletFile, "%PDF");
    TMainForm& f = start();
    const QUrl local = QUrl::fromLocalFile(qs(root.path() / "prog" / app::BookletFile));
    fakeUi.openedUrls.clear();
    f.action(QStringLiteral("ViewBooklet"))->trigger();
    EXPECT_EQ(fakeUi.openedUrls, QList<QUrl>{local});

    // Nothing here reads PDF files: the web page instead.
    fakeUi.openedUrls.clear();
    // The fake still records an address it refuses to open, so the list below holds the local file
    // first and the web page after it.
    fakeUi.openDesktopResult = false;
    f.action(QStringLiteral("ViewBooklet"))->trigger();
    EXPECT_EQ(fakeUi.openedUrls, (QList<QUrl>{local, webPage(app::BookletPage)}));
    fakeUi.openDesktopResult = true;
    stop();
}

// With no factory files put beside the program, the two restore commands stay in the menu but are
// greyed, while the import command is hidden altogether. That is why one check asks for visibility
// and the others for being enabled.
TEST_F(StartupWindowsTest, RestoreCommandsNeedTheirFactoryFilesBesideTheProgram) {
    TMainForm& f = start();
    EXPECT_FALSE(f.action(QStringLiteral("RestoreAnalysisDefaults"))->isEnabled());
    EXPECT_FALSE(f.action(QStringLiteral("RestoreGraphsDefaults"))->isEnabled());
    EXPECT_FALSE(f.action(QStringLiteral("Import6Options"))->isVisible());
    stop();
}

// The factory files the build puts in the program folder restore exactly
// the factory values; Cancel restores nothing.
TEST_F(StartupWindowsTest, TheShippedFactoryFilesRestoreTheFactoryValues) {
    const fs::path shipped = TAVREL_PROGRAM_DIR;
    for (const char* name : {"DefaultAnalyses7.opt", "DefaultGraphs7.ini"}) {
        // copy_file throws when its source is missing or its target exists, so a missing build
        // product is reported by name first. The copies go in before start(), ahead of the checks
        // that the commands are enabled.
        ASSERT_TRUE(fs::is_regular_file(shipped / name)) << name << " is made by the build";
        fs::copy_file(shipped / name, root.path() / "prog" / name);
    }
    // Items the program never reads from an options file keep their values,
    // so those start as factory values too.
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    TMainForm& f = start();
    QAction* analyses = f.action(QStringLiteral("RestoreAnalysisDefaults"));
    QAction* graphsItem = f.action(QStringLiteral("RestoreGraphsDefaults"));
    ASSERT_TRUE(analyses->isEnabled());
    ASSERT_TRUE(graphsItem->isEnabled());

    // One value or more is changed in each store that the restore commands have to reset: analysis
    // options, graph options, graph fonts and the toolbar list. The toolbar list is not part of
    // the session.
    auto changeEverything = [] {
        tavrel::app::Session::current().options().PcaOptions.PCAOption = 2;
        tavrel::app::Session::current().options().NmsOptions.NmsDistance = 7;
        // The new value is worked out from the factory one so that it is sure to differ: a factory
        // value of 0 becomes 1, and any other becomes 0.
        tavrel::app::Session::current().graphOptions().TickType =
            graphs::GraphOptionDefaults().TickType == 0 ? 1 : 0;
        tavrel::app::Session::current().graphOptions().Flexibility = "3.3";
        tavrel::app::Session::current().graphFonts()[0].size += 5;
        graphs::CustomToolBarList() = {1, 2};
    };
    changeEverything();
    // One answer for each of the two commands, taken in the order they are triggered.
    fakeUi.buttonAnswers = {platform::Cancel, platform::Cancel};
    analyses->trigger();
    graphsItem->trigger();
    EXPECT_EQ(tavrel::app::Session::current().options().PcaOptions.PCAOption, 2);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().Flexibility, "3.3");
    // Exactly two messages also means that the start itself raised none, so the indexes below
    // belong to the two questions.
    ASSERT_EQ(fakeUi.messages.size(), 2);
    EXPECT_EQ(fakeUi.messages[0].text, QStringLiteral("Restore all analyses defaults?"));
    EXPECT_EQ(fakeUi.messages[1].text, QStringLiteral("Restore all graphs defaults?"));
    EXPECT_EQ(fakeUi.messages[1].buttons, unsigned(platform::Yes | platform::Cancel));

    fakeUi.buttonAnswers = {platform::Yes, platform::Yes};
    analyses->trigger();
    graphsItem->trigger();
    // What the libraries are handed: the options file of the factory values.
    // (Reals read back may differ in form only, "0." for "0".)
    const fs::path restored = root.path() / "restored.opt", factory = root.path() / "factory.opt";
    // Both files are written by the same function with the same decimal point, so a difference in
    // bytes is a difference in values. The graph settings below are compared directly instead.
    ASSERT_TRUE(app::WriteOptionsFile(tavrel::app::Session::current().options(), restored.string(), '.'));
    ASSERT_TRUE(app::WriteOptionsFile(app::OptionValues::factory(), factory.string(), '.'));
    EXPECT_EQ(testsupport::readFileBytes(restored), testsupport::readFileBytes(factory));
    EXPECT_TRUE(tavrel::app::Session::current().graphOptions() == graphs::GraphOptionDefaults());
    EXPECT_TRUE(tavrel::app::Session::current().graphOptionExtras() == graphs::GraphOptionExtraDefaults());
    EXPECT_TRUE(tavrel::app::Session::current().graphFonts() == graphs::GraphFontDefaults());
    EXPECT_EQ(graphs::CustomToolBarList(), graphs::DefaultToolBarList());
    stop();
}

// The new-project command restores the graph defaults whether or not the
// factory file is there: without it the built-in factory values stand,
// silently, as they do for any key the file lacks.
TEST_F(StartupWindowsTest, RestoringGraphsWithoutTheFactoryFileGivesTheFactoryValues) {
    TMainForm& f = start();
    // If the file were there, the test would pass without showing anything about the built-in
    // values.
    ASSERT_FALSE(fs::exists(root.path() / "prog" / "DefaultGraphs7.ini"));
    tavrel::app::Session::current().graphOptions().Flexibility = "3.3";
    tavrel::app::Session::current().graphFonts()[0].size += 5;
    graphs::CustomToolBarList() = {1, 2};
    // Messages from the start are dropped, so that the empty list below speaks for RestoreGraphs()
    // alone.
    fakeUi.messages.clear();
    // Called directly, since the menu command is disabled without the factory file.
    f.RestoreGraphs();
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(tavrel::app::Session::current().graphOptions() == graphs::GraphOptionDefaults());
    EXPECT_TRUE(tavrel::app::Session::current().graphFonts() == graphs::GraphFontDefaults());
    EXPECT_EQ(graphs::CustomToolBarList(), graphs::DefaultToolBarList());
    stop();
}

// Every command of the Ordination and Groups menus is built: without a main
// matrix each stops at its first check or its first window, none is left
// as "not available".
TEST_F(StartupWindowsTest, OrdinationAndGroupsCommandsAllRun) {
    TMainForm& f = start();
    for (const char* menuName : {"OrdinationMenu", "GroupsMenu"}) {
        QMenu* menu = f.findChild<QMenu*>(QString::fromLatin1(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        for (QAction* item : menu->actions()) {
            // Items that need a main matrix are disabled until one is open.
            if (item->isSeparator() || item->menu() || !item->isEnabled())
                continue;
            // Cleared for each item, so that a message or window found afterwards came from this
            // command and not from the one before.
            fakeUi.messages.clear();
            shownModals.clear();
            item->trigger();
            // Either a message or a window counts as a response; only a command that shows neither
            // fails.
            EXPECT_FALSE(fakeUi.messages.isEmpty() && shownModals.isEmpty())
                << item->text().toStdString() << " did nothing";
            for (const testsupport::ShownMessage& m : fakeUi.messages)
                EXPECT_NE(m.text, QStringLiteral("This command is not available in this version."))
                    << item->text().toStdString();
        }
    }
    QStringList ordination;
    for (QAction* item : f.findChild<QMenu*>(QStringLiteral("OrdinationMenu"))->actions())
        ordination << item->text();
    // The texts include the ampersands of their shortcut keys. If both items were missing, indexOf
    // would give -1 for each, and -1 against 0 fails as well.
    EXPECT_EQ(ordination.indexOf(QStringLiteral("&Weighted Averaging (WA)")),
              ordination.indexOf(QStringLiteral("dbRD&A")) + 1);
    stop();
}
