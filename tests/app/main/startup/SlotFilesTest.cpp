// Opening, appending, dropping and closing with the main window.
#include "MainFormFixture.h"

#include "QelBuilder.h"

#include "base/core/FileUtils.h"
#include "main/window/ReopenMenus.h"
#include "main/project/TModifiedForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "tavrel/WorkFiles.h"

#include <QAction>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include "session/core/Session.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {
// The window's unsaved-file question, answered by the test through the
// window's modal seam and counted; other windows are closed as cancelled.
struct ModifiedQuestion {
    // Handed back unchanged as the dialog's result. The tests set it between two closes to change
    // the reply.
    int answer = 2; // Cancel
    // Counts TModifiedForm dialogs alone. Another dialog is rejected before the increment, so a
    // count of 0 does not prove that no dialog appeared.
    int asked = 0;
    // The returned function captures this object by pointer, so a later change of answer takes
    // effect without installing it again. In return, this object must outlive every call of that
    // function.
    std::function<int(QDialog&)> answerer() {
        return [this](QDialog& dialog) {
            // The question is recognised by the dialog's type. Anything else is rejected and its
            // own result returned, so an unexpected dialog cannot block the test and is not
            // answered with a value meant for the question.
            if (!qobject_cast<TModifiedForm*>(&dialog)) {
                dialog.reject();
                return dialog.result();
            }
            ++asked;
            return answer;
        };
    }
};
} // namespace

// Extends the main window fixture with one helper that fills the three matrix slots without going
// through a file dialog.
class SlotFilesTest : public MainFormFixture {
  protected:
    // A written matrix of `rows` x `columns` opened in each of the main,
    // second and traits slots.
    void openThreeMatrices(TMainForm& f, int rows, int columns) {
        for (int slot = 0; slot < 3; ++slot) {
            // OpenAMatrix receives only the slot number, so the path has to be in the slot's
            // record before the call. The file names follow the slot: M0.qel, M1.qel and M2.qel.
            tavrel::app::Session::current().slotTable().record(slot).path =
                writeMatrix(userFiles() / ("M" + std::to_string(slot) + ".qel"), rows, columns).string();
            f.OpenAMatrix(slot);
            // A failed ASSERT leaves only this helper, not the test that called it. Callers
            // therefore wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a slot
            // that has no window.
            ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr)
                << fakeUi.lastMessage().toStdString();
        }
    }
};

TEST_F(SlotFilesTest, DroppingTwoFilesOpensNothing) {
    const fs::path a = writeMatrix(userFiles() / "A.qel", 2, 2);
    const fs::path b = writeMatrix(userFiles() / "B.qel", 2, 2);
    TMainForm& f = start();
    // Both files are well-formed matrices, so their number is the only ground for refusing the
    // drop. Nothing is opened, not even the first of the two.
    f.slotFiles().HandleDroppedFiles(app::MainSlot, {qs(a), qs(b)});
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Drop only one file at a time"));
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    // One file is opened into the panel's slot and joins its history.
    f.slotFiles().HandleDroppedFiles(app::SecondSlot, {qs(b)});
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    // The newest file stands at the front of the history, stored as its full path.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).history.front(),
              b.string());
    stop();
}

TEST_F(SlotFilesTest, AReadOnlyMatrixIsRefused) {
    const fs::path file = writeMatrix(userFiles() / "Locked.qel", 3, 3);
    // fs::permissions replaces the whole mode by default, so naming just the three read bits takes
    // away every write permission.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    TMainForm& f = start();
    // The answer is queued before the click because the file dialog is asked for, and answered,
    // while OpenAMatrixClick runs.
    fakeUi.fileAnswers.push_back(qs(file));
    f.slotFiles().OpenAMatrixClick(app::MainSlot);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("is marked as read-only")))
        << fakeUi.lastMessage().toStdString();
    // A refused file must leave no trace in an empty slot: no window, no file name and a Close
    // action that stays disabled.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName, "");
    EXPECT_FALSE(f.action(QStringLiteral("CloseMain"))->isEnabled());
    stop();
}

TEST_F(SlotFilesTest, AFileThatIsNoMatrixIsNotOpened) {
    const fs::path file = userFiles() / "notes.qel";
    testsupport::writeFileBytes(file, "plain text, no header");
    TMainForm& f = start();
    // Answers the import question with No. Without the import the slot has to stay empty.
    fakeUi.buttonAnswers.push_back(platform::No);
    fakeUi.fileAnswers.push_back(qs(file));
    f.slotFiles().OpenAMatrixClick(app::MainSlot);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // The question names the file without its folder, and it must be the last message: answering
    // No brings no further one.
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("notes.qel not recognized as a Qel file.\r\rDo you want to import this file?"));
    stop();
}

// One opening reports every header problem: the missing row entity and a
// row count that the file's rows do not bear out.
TEST_F(SlotFilesTest, HeaderCheckReportsEveryFault) {
    testsupport::QelBuilder b;
    // The header declares 5 rows and 2 columns. The empty third argument is the row entity, which
    // the first error quotes as "" and the second reports as the bad cell B1.
    b.header(5, 2, "", "species");
    b.label(1, 2, "Q").label(2, 2, "Q").label(1, 3, "ACRU").label(2, 3, "BEPA");
    // Three data rows follow, P1 to P3 in rows 4 to 6, each with two numbers. The actual count is
    // therefore 3 against the declared 5, while the 2 columns agree with the header.
    b.label(0, 4, "P1").number(1, 4, 1).number(2, 4, 2);
    b.label(0, 5, "P2").number(1, 5, 3).number(2, 5, 4);
    b.label(0, 6, "P3").number(1, 6, 5).number(2, 6, 6).eof();
    const fs::path file = userFiles() / "NoEntity.qel";
    testsupport::writeFileBytes(file, b.bytes);
    TMainForm& f = start();
    // Drops whatever was said during the start, so that the list holds only messages from this
    // opening.
    fakeUi.messages.clear();
    fakeUi.fileAnswers.push_back(qs(file));
    f.slotFiles().OpenAMatrixClick(app::MainSlot);
    const QString ending = QStringLiteral("\r\rThis error must be resolved before running any analysis.");
    // Only messages of the Error kind are collected, so a message of another kind does not upset
    // the count. The order is kept, because the row count error is expected before the one for
    // cell B1.
    QStringList errors;
    for (const auto& m : fakeUi.messages)
        if (m.kind == platform::MsgKind::Error)
            errors << m.text;
    ASSERT_EQ(errors.size(), 2) << errors.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(errors[0],
              QStringLiteral("\"5\" rows of \"\" doesn't match\ractual number of rows = 3.") + ending);
    EXPECT_EQ(errors[1], QStringLiteral("Bad entry in cell B1.\r\rExpecting label") + ending);
    // The record takes the number of rows found in the file, 3, and not the 5 that the header
    // claims.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows, 3);
    stop();
}

TEST_F(SlotFilesTest, AppendAddsExactlyTheBytesOfResultTxt) {
    ModifiedQuestion question;
    // The seam is in place before the window exists, so an unsaved-file question would be counted
    // from the very start.
    modalAnswer = question.answerer();
    auto* f = new TMainForm(session);
    // The fixture's form takes ownership here. The raw pointer f stays usable until stop() or
    // another reset ends the window.
    form.reset(f);
    f->show();
    settle();
    // Bytes that a text round trip could change: CR LF, a lone LF, cp1252.
    const std::string report = "Tavrel 7.04\r\nPCA\r\n\xe9t\xe9 cover\nend\r\n";
    testsupport::writeFileBytes(work() / tavrel::workfiles::ResultFile, report);
    const fs::path named = userFiles() / "MyResults.txt";
    // The target already has content, so the test can tell appending from overwriting.
    const std::string earlier = "earlier results\r\n";
    testsupport::writeFileBytes(named, earlier);

    f->slotGuard().OpenResultFile();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window, nullptr);
    // A result just opened from the work folder counts as unsaved, although its bytes are on disk
    // there. This is what enables the append button and would bring up the question on closing.
    EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).modified);
    EXPECT_TRUE(qobject_cast<QPushButton*>(f->findChild<QPushButton*>(QStringLiteral("AppendResultsBtn")))
                    ->isEnabled());

    fakeUi.fileAnswers.push_back(qs(named));
    // AppendResult takes the target from the queued file answer. True means that the report was
    // added.
    ASSERT_TRUE(f->AppendResult(app::ResultSlot)) << fakeUi.lastMessage().toStdString();
    // The comparison is on raw bytes: the old content comes first and the report follows directly,
    // with no separator and no changed line ending or character.
    EXPECT_EQ(testsupport::readFileBytes(named), earlier + report);
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).modified);
    // The slot now goes by the name of the file appended to, and no longer counts as modified.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::ResultSlot).fileName, "MyResults.txt");
    EXPECT_EQ(question.asked, 0);
    // Nothing unsaved any more: closing asks nothing.
    EXPECT_TRUE(stop());
    EXPECT_EQ(question.asked, 0);
}

TEST_F(SlotFilesTest, ClosingWithAnUnsavedResultAsksAndCancelKeepsRunning) {
    ModifiedQuestion question;
    modalAnswer = question.answerer();
    auto* f = new TMainForm(session);
    form.reset(f);
    f->show();
    settle();
    testsupport::writeFileBytes(work() / tavrel::workfiles::ResultFile, "report\r\n");
    f->slotGuard().OpenResultFile();
    ASSERT_TRUE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).modified);

    question.answer = 2; // Cancel
    // QWidget::close returns false when the window refuses the close event, which is how Cancel
    // shows here.
    EXPECT_FALSE(f->close());
    settle();
    EXPECT_EQ(question.asked, 1);
    EXPECT_TRUE(f->isVisible());
    // Cancel must also spare the result window, so the answer has to be known before any slot is
    // closed.
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window, nullptr);
    EXPECT_FALSE(fs::exists(work() / "TAVREL7.ini")); // nothing was written

    // The installed function reads answer when it is called, so this assignment alone changes the
    // reply for the second close.
    question.answer = 7; // Discard
    EXPECT_TRUE(f->close());
    settle();
    // The count runs over both attempts: one question for the cancelled close and one for this
    // close, which goes through and writes the settings.
    EXPECT_EQ(question.asked, 2);
    EXPECT_TRUE(fs::exists(work() / "TAVREL7.ini"));
}

TEST_F(SlotFilesTest, ClosingTheTraitsMatrixLeavesMainAndSecondInHalves) {
    TMainForm& f = start();
    ASSERT_NO_FATAL_FAILURE(openThreeMatrices(f, 3, 3));
    // This action depends on the main and the traits matrix together. It is checked here first, so
    // that finding it disabled later can be put down to the closing.
    EXPECT_TRUE(f.action(QStringLiteral("UnmatchedMainTraits"))->isEnabled());
    f.CloseAClick(app::TraitsSlot);
    settle();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).fileName, "");
    EXPECT_FALSE(f.action(QStringLiteral("UnmatchedMainTraits"))->isEnabled());
    // The main matrix is still open, so its own Close action must survive the update that disables
    // the traits actions.
    EXPECT_TRUE(f.action(QStringLiteral("CloseMain"))->isEnabled());
    stop();
}

// The traits window closed from the File menu while its cells still wait
// to be drawn (the user has just scrolled it): the other matrix windows are
// arranged at once, which lets pending drawing happen, and the closing
// window, its file already closed, draws nothing rather than report that
// it "could not access" a file that is there.
TEST_F(SlotFilesTest, ClosingTheTraitsMatrixWhileItsCellsWaitToBeDrawnSaysNothing) {
    TMainForm& f = start();
    f.resize(1000, 800);
    // With 40 rows and 30 columns the cell scrolled to below starts outside the visible part of
    // the grid, so the scrolling really leaves cells to be drawn.
    ASSERT_NO_FATAL_FAILURE(openThreeMatrices(f, 40, 30));
    settle();
    auto* traits = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window);
    ASSERT_NE(traits, nullptr);
    QTableView* grid = traits->StringGrid1();
    // No settle() may stand between this scroll and the trigger below. It would let the cells be
    // drawn while the file is still open, and the case under test would never arise.
    grid->scrollTo(grid->model()->index(30, 20));
    // Cleared just before the close, so the check for an empty list covers the closing and the
    // drawing it sets off.
    fakeUi.messages.clear();
    f.action(QStringLiteral("CloseTraits"))->trigger();
    settle();
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    EXPECT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();
    // The others are drawn from their files as before.
    auto* second = dynamic_cast<app::TMatrixForm*>(
        tavrel::app::Session::current().slotTable().record(app::SecondSlot).window);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->DisplayText(5, 2), QStringLiteral("11"));
    stop();
}

TEST_F(SlotFilesTest, RemovingAReopenEntryRenumbersTheRest) {
    TMainForm& f = start();
    // Kept as a reference, so the sizes checked below are those of the live history after each
    // RemoveFromHistory call.
    std::vector<std::string>& history =
        tavrel::app::Session::current().slotTable().record(app::SecondSlot).history;
    for (const char* name : {"One.qel", "Two.qel", "Three.qel"})
        history.push_back(writeMatrix(userFiles() / name, 2, 2).string());
    // The history was filled directly, past the code that opens files, so the menu has to be
    // rebuilt by hand to show the three entries.
    f.UpdateReopenMenu();
    QMenu* menu = f.reopenMenu(3); // position 3: the second matrix
    ASSERT_EQ(menu->actions().size(), 3);

    fakeUi.buttonAnswers.push_back(platform::Cancel);
    // The first argument is the menu position, the second a zero-based index into the history, so
    // 1 means Two.qel. Cancel must leave all three entries.
    f.reopen().RemoveFromHistory(3, 1);
    EXPECT_EQ(history.size(), 3u);

    fakeUi.buttonAnswers.push_back(platform::Ok);
    f.reopen().RemoveFromHistory(3, 1);
    // The question is checked by its start and end, because the full path in the middle depends on
    // the test's folder.
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Remove\r\r")));
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral("Two.qel\r\rfrom the reopen menu history?")));
    ASSERT_EQ(history.size(), 2u);
    // Removing index 1 from One, Two, Three leaves One, Three, so Three.qel moves from index 2 to
    // index 1.
    EXPECT_EQ(fs::path(history[1]).filename(), "Three.qel");
    ASSERT_EQ(menu->actions().size(), 2);
    // Menu labels count from 1 while actions count from 0, so the action at index 1 carries the
    // number 2. Three.qel had the number 3 before the removal.
    EXPECT_TRUE(menu->actions()[1]->text().startsWith(QStringLiteral("&2 ")));
    EXPECT_TRUE(menu->actions()[1]->text().endsWith(QStringLiteral("Three.qel")));
    stop();
}

TEST_F(SlotFilesTest, SavingAFreshResultAsAFileMakesItTheResultFile) {
    TMainForm& f = start();
    const std::string report = "Tavrel 7.04\r\nreport\r\n";
    testsupport::writeFileBytes(work() / tavrel::workfiles::ResultFile, report);
    f.slotGuard().OpenResultFile();
    // Saving the report under a name is offered as soon as the fresh result is open. The ASSERT
    // stops the test if it is not.
    ASSERT_TRUE(f.action(QStringLiteral("SaveAsResultTxt"))->isEnabled());
    const fs::path chosen = userFiles() / "Saved.txt";
    fakeUi.fileAnswers.push_back(qs(chosen));
    f.slotFiles().SaveAsClick(6);
    // The saved copy must equal the report byte for byte, CR LF included.
    EXPECT_EQ(testsupport::readFileBytes(chosen), report);
    const app::TChildParams& r = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    EXPECT_EQ(r.fileName, "Saved.txt");
    EXPECT_FALSE(r.modified);
    // Once the result has a file of its own, appending is no longer offered, and the save action
    // for a named result takes over.
    EXPECT_FALSE(f.action(QStringLiteral("AppendResults"))->isEnabled());
    EXPECT_TRUE(f.action(QStringLiteral("SaveAsResult"))->isEnabled());
    EXPECT_EQ(r.history.front(), chosen.string());
    // The result is no longer modified, so closing the window must succeed.
    EXPECT_TRUE(stop());
}

TEST_F(SlotFilesTest, AMatrixOpenedAgainInItsWindowStillFillsIt) {
    const fs::path file = writeMatrix(userFiles() / "Plots.qel", 5, 3);
    TMainForm& f = start();
    // Round 0 opens the file into an empty slot. Round 1 opens the same file while the slot still
    // has its window, which is the case the test is named for.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        fakeUi.fileAnswers.push_back(qs(file));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        auto* matrix = dynamic_cast<QWidget*>(
            tavrel::app::Session::current().slotTable().record(app::SecondSlot).window);
        ASSERT_NE(matrix, nullptr);
        // A widget shown in an MDI area has its QMdiSubWindow as parent, and its position is
        // relative to that parent.
        auto* sub = qobject_cast<QMdiSubWindow*>(matrix->parentWidget());
        ASSERT_NE(sub, nullptr);
        const QRect content = sub->contentsRect();
        EXPECT_LE(matrix->x(), content.left() + 2);
        // The vertical allowance is larger than the horizontal one because the title bar lies
        // above the matrix inside the subwindow.
        EXPECT_LE(matrix->y(), content.top() + 40);
        // At most 4 pixels may be missing: with a content width of 400 the matrix must be at least
        // 396 wide.
        EXPECT_GE(matrix->width(), content.width() - 4);
    }
    stop();
}

// Main.qel open in a saved project and edited; C.qel is marked read-only.
// Opening C.qel as the main matrix from File > Open (Discard answered at the
// edited matrix), from File > Reopen, by dropping it on the Main panel and
// handed over by a second start is refused with the read-only message, told
// once, and the slot, its window with the typed cell and the project stay as
// they were, every file byte for byte.
TEST_F(SlotFilesTest, ARefusedOpenLeavesTheSlotItsWindowAndTheProject) {
    TMainForm& f = start();
    app::SlotTable& table = tavrel::app::Session::current().slotTable();
    const fs::path main = writeMatrix(userFiles() / "Main.qel", 4, 3);
    const fs::path locked = writeMatrix(userFiles() / "C.qel", 4, 3);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const fs::path project = userFiles() / "study.7prj";
    const auto trigger = [&](const char* name) { triggerMenu(f, name); };
    // The answers are used in order: OpenMain takes Main.qel and SaveAsProject takes the project
    // file.
    fakeUi.fileAnswers = {qs(main), qs(project)};
    trigger("OpenMain");
    trigger("SaveAsProject");
    // The matrix is put into edit mode before setData is called. The editing flag is checked again
    // after each refused open.
    trigger("EditMatrixMain");
    auto* window = dynamic_cast<app::TMatrixForm*>(table.record(app::MainSlot).window);
    ASSERT_NE(window, nullptr);
    QAbstractItemModel* grid = window->StringGrid1()->model();
    ASSERT_TRUE(grid->setData(grid->index(5, 1), QStringLiteral("42.5")));
    // Typing into a cell changes the matrix but not the project, so a modified project later on
    // could only come from a refused open.
    ASSERT_FALSE(f.projectModified());
    // These copies are taken after the edit and before the first attempt. The typed 42.5 lives in
    // the window alone, so an unwanted save would show as a difference in Main.qel.
    const std::string mainBytes = testsupport::readFileBytes(main);
    const std::string lockedBytes = testsupport::readFileBytes(locked);
    const std::string projectBytes = testsupport::readFileBytes(project);
    ModifiedQuestion question;
    question.answer = 7; // Discard
    modalAnswer = question.answerer();
    // Puts C.qel into the main history without opening it, which gives the Reopen menu an entry
    // for the second way.
    table.record(app::MainSlot).history.push_back(locked.string());
    f.UpdateReopenMenu();

    const QString refusal = QFileInfo(qs(locked)).absoluteFilePath() +
                            QStringLiteral("\ris marked as read-only.\rYou must unmark C.qel as read-only "
                                           "before continuing.");
    // The four ways run one after another on the same window and project, so each also relies on
    // the one before having changed nothing.
    const std::function<void()> ways[] = {
        [&] {
            // Assigning replaces the whole queue, so no answer left from the setup can be picked
            // up.
            fakeUi.fileAnswers = {qs(locked)};
            trigger("OpenMain");
        },
        [&] {
            QMenu* reopen = f.reopenMenu(2); // the main matrix
            ASSERT_NE(reopen, nullptr);
            QAction* entry = nullptr;
            // Entries are matched by their ending, since the number in front depends on the
            // position in the history.
            for (QAction* a : reopen->actions())
                if (a->text().endsWith(QStringLiteral("C.qel")))
                    entry = a;
            ASSERT_NE(entry, nullptr);
            entry->trigger();
            settle();
        },
        [&] {
            f.slotFiles().HandleDroppedFiles(app::MainSlot, {qs(locked)});
            settle();
        },
        [&] {
            // Handed over by a second start of the program.
            f.OpenHandedFiles({qs(locked)});
            settle();
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        SCOPED_TRACE(way);
        // The messages are cleared for each way, so the check for exactly one message holds for
        // that way alone.
        fakeUi.messages.clear();
        ways[way]();
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(fakeUi.messages.front().text, refusal);
        // Said once: the refusal is not told again in a list of the files
        // that were not opened.
        EXPECT_EQ(fakeUi.messages.size(), 1) << fakeUi.lastMessage().toStdString();
        const app::TChildParams& r = table.record(app::MainSlot);
        // Comparing the pointers proves that the very same window is still there. A window closed
        // and opened again from Main.qel would have lost the typed cell.
        EXPECT_EQ(r.window, window) << "the matrix that was open is gone";
        EXPECT_EQ(r.path, main.string());
        EXPECT_EQ(r.fileName, "Main.qel");
        EXPECT_TRUE(r.editing);
        EXPECT_TRUE(window->Modified()) << "the typed cell was dropped";
        EXPECT_EQ(window->StringGrid1()->model()->index(5, 1).data().toString(), QStringLiteral("42.5"));
        EXPECT_FALSE(f.projectModified());
        EXPECT_TRUE(testsupport::readFileBytes(main) == mainBytes);
        EXPECT_TRUE(testsupport::readFileBytes(locked) == lockedBytes);
        EXPECT_TRUE(testsupport::readFileBytes(project) == projectBytes);
    }
    // The count runs over all four ways: File > Open adds 1 and the other three add 0, so the
    // edited matrix is not asked about before those are refused.
    EXPECT_EQ(question.asked, 1) << "only File > Open asks before its dialog";
    stop();
}
