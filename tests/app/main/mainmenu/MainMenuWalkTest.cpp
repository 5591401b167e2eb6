// Every command of the main menu, triggered in the running program as a
// user would, answers: a dialog or window, a message (the not-available
// text included), a help page, a web page, a file dialog, a change of the
// windows or of the menu itself. None does nothing.
#include "MainMenuSupport.h"
#include "TempDir.h"
#include "base/DialogControls.h"

#include "main/batch/BatchCommands.h"
#include "main/project/SlotPanel.h"
#include "main/batch/TAbortForm.h"
#include "main/commands/TOperationForm.h"
#include "main/project/TTextForm.h"
#include "base/core/FileUtils.h"
#include "main/core/MainMenuTable.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include <QApplication>
#include <QTcpServer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

#include <map>
#include <set>
#include "session/core/Session.h"

namespace app = tavrel::app;

namespace {

// What the user can see of the program, before and after a command.
struct Snapshot {
    int messages = 0, urls = 0, files = 0, inputs = 0, modals = 0, beeps = 0, setups = 0, prints = 0;
    // Which matrix windows take typing (editing mode).
    QString clipboard, title, actionText, selection, editable;
    QStringList panels, captions;
    bool checked = false;
    std::vector<QRect> windows;
    // The defaulted comparison covers each member, so a field added here counts as a visible
    // answer at once. A command is silent only if all of them stay equal.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

using MainMenuWalkTest = MainMenuFixture;

TEST_F(MainMenuWalkTest, EveryCommandAnswers) {
    // The update check asks a local port that refuses, never the maker's
    // server: its error box is its answer.
    QString refused;
    {
        // Port 0 lets the system choose a free port. The server closes at the end of this block,
        // so the address kept in refused has nobody listening when the program calls it.
        QTcpServer gone;
        gone.listen(QHostAddress::LocalHost, 0);
        refused = QStringLiteral("http://127.0.0.1:%1/").arg(gone.serverPort());
    }
    std::filesystem::create_directories(work());
    // The settings file has to be in place before start(), so that the program finds this address
    // when it reads its settings.
    testsupport::writeFileBytes(work() / "TAVREL7.ini",
                                "[Software Update]\r\nAddress=" + refused.toStdString() + "\r\n");
    TMainForm& f = start();
    f.resize(1000, 700);
    openAllSlots();
    for (int slot = 0; slot < 6; ++slot)
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr)
            << "slot " << slot << " did not open";

    // Takes the action as well, because a command may answer only by changing its own text or
    // check mark. Counters are compared as totals, so nothing may clear the fake's lists between
    // the two snapshots of a command.
    auto snapshot = [&](QAction* a) {
        Snapshot s;
        s.messages = static_cast<int>(fakeUi.messages.size());
        s.urls = static_cast<int>(fakeUi.openedUrls.size() + fakeUi.helpPages.size());
        s.files = static_cast<int>(fakeUi.fileCaptions.size());
        s.inputs = static_cast<int>(fakeUi.inputPrompts.size());
        // Modal windows reach the test by two ways, the watcher and the base fixture's own list,
        // and either one counts.
        s.modals = static_cast<int>(modalTitles.size() + shownModals.size());
        s.beeps = fakeUi.beeps;
        s.setups = printSetups;
        s.prints = printDialogs;
        for (int k = 0; k < 6; ++k)
            s.panels << f.panel(k)->text();
        s.clipboard = fakeUi.clipboard;
        for (int k = app::MainSlot; k <= app::TraitsSlot; ++k)
            if (auto* matrix = dynamic_cast<app::TMatrixForm*>(
                    tavrel::app::Session::current().slotTable().record(k).window)) {
                QAbstractItemModel* grid = matrix->StringGrid1()->model();
                // The first cell's flags stand for the whole grid. With only the main matrix in
                // editing mode the text is "E--".
                s.editable += (grid->flags(grid->index(0, 0)) & Qt::ItemIsEditable) ? QLatin1Char('E')
                                                                                    : QLatin1Char('-');
            }
        s.title = f.windowTitle();
        s.actionText = a->text();
        s.checked = a->isChecked();
        for (QMdiSubWindow* w : f.mdiArea()->subWindowList()) {
            // A hidden window is stored as an empty rectangle, so hiding or showing one counts as
            // a change even when its geometry stays the same.
            s.windows.push_back(w->isVisible() ? w->geometry() : QRect());
            s.captions << w->windowTitle();
        }
        // What the current window has selected.
        if (QMdiSubWindow* current = f.mdiArea()->currentSubWindow()) {
            // A text window gives the selected text of its focused half, a matrix window the
            // number of selected cells. Moving a matrix selection without changing its size is
            // therefore not seen here.
            if (auto* text = qobject_cast<TTextForm*>(current->widget()))
                s.selection = text->half(text->focusedHalf())->textCursor().selectedText();
            else if (auto* matrix = qobject_cast<app::TMatrixForm*>(current->widget()))
                s.selection =
                    QString::number(matrix->StringGrid1()->selectionModel()->selectedIndexes().size());
        }
        return s;
    };

    // Commands that this state leaves disabled, with the reason.
    const std::map<std::string, const char*> disabledHere = {
        {"CloseProject", "no project"},
        {"SaveProject", "no project"},
        {"SaveMain", "not editing"},
        {"SaveSecond", "not editing"},
        {"SaveTraits", "not editing"},
        {"SaveResult", "result text unchanged"},
        {"SaveAsResultTxt", "no fresh RESULT.TXT"},
        {"AppendResults", "no fresh RESULT.TXT"},
        {"PrintResultTxt", "no fresh RESULT.TXT"},
        {"EndEditingMain", "not editing"},
        {"EndEditingSecond", "not editing"},
        {"EndEditingTraits", "not editing"},
        {"RepairMain", "no matrix errors"},
        {"RepairSecond", "no matrix errors"},
        {"RepairTraits", "no matrix errors"},
        {"Copy", "fewer than two cells selected"},
        {"ClusterDendrogram", "no dendrogram file"},
        {"TwoWayDendrogram", "no two-way dendrogram file"},
        {"SpeciesAreaCurves", "no species-area file"},
        {"NMSScreePlot", "no stress file"},
        {"NMSStressChart", "no stress chart"},
        {"RemoveModule", "no add-in modules"},
        {"RestoreAnalysisDefaults", "no factory options file in the program folder"},
        {"RestoreGraphsDefaults", "no factory graphs file in the program folder"},
        {"DuplicatesTraitsRows", "fewer than two row names"},
    };

    // Failures are gathered by name and reported after the loop, so one run shows all the commands
    // concerned instead of stopping at the first.
    QStringList silent, unexpectedlyDisabled;
    std::set<std::string> walked;
    for (const std::string& name : app::MainMenuCommandNames()) {
        if (name == "Exit")
            continue; // last, below
        // The command before may have closed or replaced a window, and each command is to be
        // judged with all six slots open.
        openAllSlots();
        QAction* a = f.action(QString::fromStdString(name));
        ASSERT_NE(a, nullptr) << name;
        f.UpdateMenus();
        if (!a->isVisible()) {
            // Shown only when the previous version's options were found.
            EXPECT_EQ(name, "Import6Options");
            continue;
        }
        if (!a->isEnabled()) {
            // The table only excuses a command for being disabled. If a listed command turns out
            // to be enabled, it is run and has to answer like the others.
            if (!disabledHere.count(name))
                unexpectedlyDisabled << QString::fromStdString(name);
            continue;
        }
        walked.insert(name);
        // A known text is set first, so that copying the same content as an earlier command still
        // shows as a change.
        fakeUi.clipboard = QStringLiteral("(before)");
        // Taken after the slots are reopened, the menus refreshed and the clipboard set, so that
        // none of these is mistaken for the command's answer.
        const Snapshot before = snapshot(a);
        a->trigger();
        settle();
        if (name == "RecordBatchCommand") {
            // Arming a recording shows only the abort strip; the strip's
            // Abort disarms it so that the walk goes on running commands.
            TAbortForm* strip = f.batchCommands().abortWindow();
            if (!strip || !f.runner().state().BatchRecording) {
                silent << QString::fromStdString(name);
            } else {
                // Emits the button's pressed signal directly, without a mouse event. Recording has
                // to end here, because the commands that follow are meant to run.
                ControlOf<QPushButton>(*strip, "AbortButton")->pressed();
                settle();
                EXPECT_FALSE(f.runner().state().BatchRecording);
            }
            // The strip and the recording flag were the proof for this command, so the comparison
            // of snapshots is skipped.
            continue;
        }
        if (snapshot(a) == before)
            silent << QString::fromStdString(name);
    }
    EXPECT_TRUE(silent.isEmpty()) << "commands that did nothing: " << silent.join(", ").toStdString();
    EXPECT_TRUE(unexpectedlyDisabled.isEmpty())
        << "disabled with every slot open: " << unexpectedlyDisabled.join(", ").toStdString();
    // Guards against an empty success: if most commands were disabled or hidden, the silent list
    // would be empty too.
    EXPECT_GT(walked.size(), 200u);

    // E&xit closes the program.
    openAllSlots();
    // Exit comes last because it closes the window that the rest of the walk depends on.
    trigger("Exit");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(MainMenuWalkTest, CommandsNotBuiltSayTheyAreNotAvailable) {
    TMainForm& f = start();
    openAllSlots();
    for (const char* name : {"TransformationsMain"}) {
        QAction* a = f.action(QString::fromLatin1(name));
        // An action that carries a menu only opens a submenu, so there is no message to expect
        // from it.
        if (!a || a->menu())
            continue; // a submenu, not a command
        fakeUi.messages.clear();
        trigger(name);
        EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("This command is not available in this version."))
            << name;
    }
}

TEST_F(MainMenuWalkTest, HelpLinksOpenTheirPagesAndContentsAsksForHelp) {
    // The help pages are put in place before the program starts, so they are there when the
    // commands look for them.
    installHelpPages({"index.html", "faq.html", "whats-new.html"});
    start();
    for (const char* name : {"DiscussionGroup", "WorkshopTraining", "StepByStepBook", "TavrelWebsite"}) {
        // Cleared for each command, so a size of 1 means that this command opened exactly one
        // address.
        fakeUi.openedUrls.clear();
        trigger(name);
        ASSERT_EQ(fakeUi.openedUrls.size(), 1) << name;
        EXPECT_EQ(fakeUi.openedUrls.front().scheme(), QStringLiteral("https")) << name;
    }
    fakeUi.openedUrls.clear();
    trigger("Contents");
    trigger("FAQ");
    // The three help commands run before any check, so the comparison below also fixes the order
    // of the pages.
    trigger("WhatsNew");
    // The questions and the version's news have pages of their own, shown
    // in the help window: help needs no web browser.
    EXPECT_EQ(fakeUi.helpPages, (QList<QUrl>{helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                             helpPageUrl("whats-new.html")}));
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty()) << "help needs no web browser";
    // A failed desktop open is reported, never silent.
    fakeUi.openDesktopResult = false;
    // Without this an earlier message could be taken for the report of the failed open.
    fakeUi.messages.clear();
    trigger("TavrelWebsite");
    EXPECT_TRUE(
        fakeUi.lastMessage().startsWith(QStringLiteral("The address could not be opened in the web browser")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("https://"))) << "the address is named";
}

TEST_F(MainMenuWalkTest, ExitShowsSavingFilesWhileTheSettingsAreWritten) {
    // Watches for the operation window and notes whether the settings file
    // was already written when it appeared.
    class Spy : public QObject {
      public:
        QStringList shown;
        std::filesystem::path settings;
        // Starts as true so that the check below fails if the operation window never appears; only
        // a Show event can turn it to false.
        bool settingsExistedAtShow = true;
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Installed on the application, the filter sees the events of all its objects, so the
            // cast picks out the operation window. The message is read at the moment of showing,
            // before the window can be gone.
            if (event->type() == QEvent::Show)
                if (auto* op = dynamic_cast<TOperationForm*>(watched)) {
                    shown << op->message();
                    settingsExistedAtShow = std::filesystem::exists(settings);
                }
            // False lets each event go on to its receiver; true would swallow it and change how
            // the program closes.
            return false;
        }
    } spy;
    spy.settings = work() / "TAVREL7.ini";
    qApp->installEventFilter(&spy);
    TMainForm& f = start();
    // The file is removed once the program runs, so that its presence later can only come from the
    // exit.
    std::filesystem::remove(spy.settings);
    trigger("Exit");
    // The filter is taken off before the checks, so that no later window adds to what was noted.
    qApp->removeEventFilter(&spy);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(spy.shown, QStringList{QStringLiteral("Saving Files")});
    // Together with the next check this fixes the order: the window appears first, then the
    // settings file is written.
    EXPECT_FALSE(spy.settingsExistedAtShow);
    EXPECT_TRUE(std::filesystem::exists(spy.settings));
    // The operation window must also be gone again once the exit is done.
    EXPECT_EQ(OperationForm(), nullptr);
}

TEST_F(MainMenuWalkTest, FolderCommandsOpenTheFolderOrSayWhyNot) {
    start();
    trigger("ViewProgramFolder");
    ASSERT_EQ(fakeUi.openedUrls.size(), 1);
    // The folder is handed over with a slash at its end, so the expected text needs one too.
    EXPECT_EQ(fakeUi.openedUrls.front().toLocalFile(),
              QString::fromStdString((root.path() / "prog").string()) + "/");
    // From here on each attempt to open something on the desktop fails, which brings out the
    // message for a folder that could not be opened.
    fakeUi.openDesktopResult = false;
    trigger("ViewWorkFolder");
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not open ")))
        << fakeUi.lastMessage().toStdString();
    // A default folder that is gone is reported, not opened.
    tavrel::app::Session::current().folders().lastFolder = (root.path() / "gone").string();
    // The message for the work folder is cleared, so the next check sees only the answer about the
    // missing folder.
    fakeUi.messages.clear();
    trigger("ViewDefaultFolder");
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral(" does not exist.")))
        << fakeUi.lastMessage().toStdString();
}
