/*
 * Prepares a program folder, fake printer dialogs and one data file per slot before a test starts
 * the program, then drives the menu through the form's actions. File dialogs are answered from a
 * queue, so an answer has to be pushed before its command is triggered. Dialogs a command leaves
 * open are closed by a timer that runs inside their own event loop. The print hooks are shared by
 * the whole process and hold the fixture's address, so they are cleared when the test ends.
 */
#include "MainMenuSupport.h"

#include "base/PrintSeam.h"
#include "main/core/MainMenuTable.h"
#include "matrix/core/TChildParams.h"

#include <QApplication>
#include <QDialog>
#include <QPrinter>
#include <QWidget>

#include <fstream>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {} // namespace

void MainMenuFixture::SetUp() {
    MainFormFixture::SetUp();
    platform::systemSeams().printerAvailable = [] { return true; };
    fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so",
                  fs::copy_options::overwrite_existing);
    PrintSeam::PrintDialogRunner() = [this](QPrinter& printer, bool offered, bool& selection) {
        ++printDialogs;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(qs(pdf()));
        // A selection is reported only if the dialog offered one, whatever the test asked for.
        selection = offered && chooseSelection;
        return true;
    };
    PrintSeam::PrintSetupRunner() = [this](QPrinter&) {
        ++printSetups;
        return true;
    };
    // Commands that show their own dialogs with exec(): the watcher closes
    // each as cancelled, so that the walk goes on as a user would.
    watcher = new QTimer;
    watcher->setInterval(10);
    // A modal exec() runs its own event loop, so the timer still fires while the triggering call
    // is blocked. The title is noted before closing, and nested dialogs go one per tick, the
    // active one first.
    QObject::connect(watcher, &QTimer::timeout, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalTitles << modal->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        }
    });
    watcher->start();

    writeMatrix(userFiles() / "Main.qel", 5, 4);
    writeMatrix(userFiles() / "Second.qel", 5, 3);
    writeMatrix(userFiles() / "Traits.qel", 4, 2);
    std::ofstream(userFiles() / "Rows.gph") << "Graph row file\r\nline 2\r\n";
    std::ofstream(userFiles() / "Cols.gph") << "Graph column file\r\nline 2\r\n";
    std::ofstream(userFiles() / "Summary.txt") << "alpha beta\r\ngamma delta\r\nepsilon zeta\r\n";
}

// The watcher and the hooks go before the base class is torn down, as their lambdas use this
// fixture.
void MainMenuFixture::TearDown() {
    watcher->stop();
    delete watcher;
    PrintSeam::PrintDialogRunner() = nullptr;
    PrintSeam::PrintSetupRunner() = nullptr;
    MainFormFixture::TearDown();
}

// The names stand in slot order, so slot must be 0 to 5; 2 gives Traits.qel.
fs::path MainMenuFixture::slotFile(int slot) const {
    static const char* const names[6] = {"Main.qel", "Second.qel", "Traits.qel",
                                         "Rows.gph", "Cols.gph",   "Summary.txt"};
    return userFiles() / names[slot];
}

// The menus are refreshed first so that the enabled state is current. A failed assertion leaves
// only this function, and the calling test runs on.
void MainMenuFixture::trigger(const char* name) {
    QAction* a = form->action(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    form->UpdateMenus();
    ASSERT_TRUE(a->isEnabled()) << name << " is disabled";
    a->trigger();
    settle();
}

int MainMenuFixture::triggerEveryEnabledCommand() {
    int run = 0;
    for (const std::string& name : app::MainMenuCommandNames()) {
        if (name == "Exit")
            continue;
        // A command run earlier may have closed a slot, so all are open again before the next one
        // is judged.
        openAllSlots();
        QAction* a = form->action(QString::fromStdString(name));
        if (!a) {
            ADD_FAILURE() << name << " has no action";
            continue;
        }
        form->UpdateMenus();
        if (!a->isVisible() || !a->isEnabled())
            continue;
        a->trigger();
        settle();
        ++run;
    }
    return run;
}

// The command name is built from the slot's key, as "Open" and "Main" give OpenMain.
void MainMenuFixture::openThroughMenu(int slot, const fs::path& file) {
    fakeUi.fileAnswers.push_back(qs(file));
    trigger((std::string("Open") + app::MenuSlotKeys[slot]).c_str());
}

void MainMenuFixture::openAllSlots() {
    for (int slot = 0; slot < 6; ++slot)
        if (!tavrel::app::Session::current().slotTable().record(slot).window)
            openThroughMenu(slot, slotFile(slot));
}
