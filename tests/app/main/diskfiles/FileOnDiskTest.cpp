// A matrix file replaced on disk by another program while its window shows
// it: before a run uses the slot, the program says so and offers to reload
// it. Yes reloads it and the run reads what the window then shows; No keeps
// the window and runs nothing, so that no run ever reads a matrix the
// window does not show.
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "DiscardEditsAnswer.h"

#include "main/project/TModifiedForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QPushButton>
#include <QTableView>

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Answers to the unsaved-file question.
constexpr int Save = 1;
constexpr int Discard = 7;

class FileOnDisk : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"marginsum7.so"});
        // Set-up and title dialogs are taken as they are; earlier results
        // are let go.
        modalAnswer = testsupport::discardEditsAcceptTheRest;
    }
    void summary() {
        QAction* item = form->action(QStringLiteral("RowColumnSummary"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        settle();
    }
    const app::TChildParams& main() const {
        return app::Session::current().slotTable().record(app::MainSlot);
    }
    std::string result() const {
        return fs::exists(work() / "RESULT.TXT") ? testsupport::readFileBytes(work() / "RESULT.TXT") : "";
    }
    static app::TChildParams& record(int slot) { return app::Session::current().slotTable().record(slot); }
    static app::TMatrixForm* matrixWindow(int slot) {
        return dynamic_cast<app::TMatrixForm*>(record(slot).window);
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(record(slot).window, nullptr) << fakeUi.lastMessage().toStdString();
    }
    // Edit > Edit Matrix for the slot, then `text` typed into grid cell
    // (row, column).
    void edit(int slot, int row, int column, const char* text) {
        triggerMenu(*form, slot == app::MainSlot ? "EditMatrixMain" : "EditMatrixSecond");
        ASSERT_TRUE(record(slot).editing);
        QAbstractItemModel* grid = matrixWindow(slot)->StringGrid1()->model();
        ASSERT_TRUE(grid->setData(grid->index(row, column), QString::fromLatin1(text)));
    }
    // Every unsaved-file question is answered in turn from `unsavedAnswers`
    // (Discard when none is left) and counted; other dialogs are accepted.
    void answerUnsaved() {
        modalAnswer = [this](QDialog& dialog) {
            if (qobject_cast<TModifiedForm*>(&dialog)) {
                ++unsavedAsked;
                int answer = Discard;
                if (!unsavedAnswers.empty()) {
                    answer = unsavedAnswers.front();
                    unsavedAnswers.pop_front();
                }
                dialog.done(answer);
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    bool askedAboutAChange() const {
        for (const auto& m : fakeUi.messages)
            if (m.text.contains(QStringLiteral("changed on disk")))
                return true;
        return false;
    }
    // Another program writes `bytes` over the file's own (same file, same
    // inode), as a copy over it does.
    static void overwriteInPlace(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    }

    int unsavedAsked = 0;
    std::deque<int> unsavedAnswers;
};

// The shape of a matrix file and the number in one of its grid cells, as a
// later start reads them.
struct FileCells {
    std::int64_t rows = 0, columns = 0;
    bool corrupt = true;
};

FileCells shapeOf(const fs::path& file) {
    const app::QelScanResult scan = app::QelScanner::scanFile(file);
    return {scan.rowCount, scan.columnCount, scan.corrupt || !scan.errors.empty()};
}

double numberAt(const fs::path& file, int row, int column) {
    const app::QelScanResult scan = app::QelScanner::scanFile(file);
    app::MatrixCellReader reader;
    EXPECT_TRUE(reader.open(file.string()));
    reader.buildIndex(scan.rowOffsets, scan.dataEnd);
    app::MatrixCellRecord cell;
    EXPECT_TRUE(reader.readCell(row, static_cast<std::uint32_t>(column), cell));
    EXPECT_EQ(cell.kind, app::MatrixCellRecord::Kind::Number);
    return cell.number;
}

TEST_F(FileOnDisk, AReplacedFileIsReloadedOrNotAnalysed) {
    struct Case {
        const char* name;
        platform::MsgButton answer;
        bool inPlace;      // the other program rewrites the file rather than replacing it
        int rows, columns; // the window's matrix afterwards
        bool run;
    };
    const Case cases[] = {
        {"Yes: reloaded, then analysed", platform::Yes, false, 16, 3, true},
        {"No: the window kept, nothing analysed", platform::No, false, 30, 16, false},
        {"rewritten in place, Yes", platform::Yes, true, 16, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeMatrix(userFiles() / "S1Main.qel", 30, 16);
        start();
        form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(main().window, nullptr);
        ASSERT_EQ(main().dataRows, 30);
        fs::remove(work() / "RESULT.TXT");

        // Another program puts a 16 x 3 table in its place, or writes it
        // over the file's own bytes.
        if (c.inPlace) {
            const std::string bytes =
                testsupport::readFileBytes(writeMatrix(userFiles() / "other.qel", 16, 3));
            std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        } else {
            writeMatrix(file, 16, 3);
        }
        fakeUi.messages.clear();
        fakeUi.buttonAnswers.push_back(c.answer);
        summary();
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(
            fakeUi.messages.front().text,
            QString::fromStdString(file.string()) +
                QStringLiteral(
                    "\r\rhas been changed on disk by another program since it was opened or saved here. "
                    "The Main matrix window shows the matrix as it was; an analysis would read the file "
                    "as it is now.\r\rReload it?\r\rYes reloads the file, so that the window shows what "
                    "will be analysed. No keeps the window as it is and does not run the command."));
        ASSERT_NE(main().window, nullptr);
        EXPECT_EQ(main().dataRows, c.rows);
        EXPECT_EQ(main().dataColumns, c.columns);
        const std::string report = result();
        if (c.run) {
            EXPECT_NE(report.find("R16"), std::string::npos) << report;
            EXPECT_EQ(report.find("R17"), std::string::npos) << report;
        } else {
            EXPECT_EQ(report, "");
        }

        // Once reloaded, or the user told, the next run asks no more when
        // the file is as the window read it.
        if (c.run) {
            fakeUi.messages.clear();
            summary();
            for (const auto& m : fakeUi.messages)
                EXPECT_FALSE(m.text.contains(QStringLiteral("changed on disk"))) << m.text.toStdString();
        }
        ASSERT_TRUE(stop());
    }
}

// The program's own saves are no change by another program: after File >
// Save As > Main Matrix the window shows the copy, and a run asks nothing.
TEST_F(FileOnDisk, TheProgramsOwnSaveAsIsNoChange) {
    const fs::path file = writeMatrix(userFiles() / "S1Main.qel", 30, 16);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(file.string()));
    settle();
    ASSERT_NE(main().window, nullptr);
    const fs::path copy = userFiles() / "S1Copy.qel";
    fakeUi.fileAnswers.push_back(QString::fromStdString(copy.string()));
    form->action(QStringLiteral("SaveAsMain"))->trigger();
    settle();
    ASSERT_EQ(main().path, copy.string());
    fakeUi.messages.clear();
    summary();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("changed on disk"))) << m.text.toStdString();
    EXPECT_NE(result().find("R30"), std::string::npos);
    ASSERT_TRUE(stop());
}

// A file only touched by another program, or written again with the same
// bytes (in place or as a new file under its name), holds what the window
// shows: a run asks nothing and reads it.
TEST_F(FileOnDisk, AFileWithTheSameBytesIsNoChange) {
    struct Case {
        const char* name;
        bool newFile; // written as another file put in its place
    };
    for (const Case c : {Case{"touched", false}, Case{"the same bytes as a new file", true}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeMatrix(userFiles() / "Touched.qel", 30, 16);
        const std::string bytes = testsupport::readFileBytes(file);
        start();
        open(app::MainSlot, file);
        fs::remove(work() / "RESULT.TXT");
        if (c.newFile) {
            testsupport::writeFileBytes(userFiles() / "again.qel", bytes);
            fs::rename(userFiles() / "again.qel", file);
        }
        fs::last_write_time(file, fs::last_write_time(file) + std::chrono::hours(1));
        fakeUi.messages.clear();
        summary();
        EXPECT_FALSE(askedAboutAChange()) << fakeUi.lastMessage().toStdString();
        EXPECT_NE(result().find("R30"), std::string::npos) << "the run did not read the file";
        EXPECT_TRUE(testsupport::readFileBytes(file) == bytes);
        ASSERT_TRUE(stop());
    }
}

// A run refused at "Reload it?" has taken none of its answers: the Discard
// given for the earlier report before it does not carry over, and the next
// run asks about the report again before it replaces it.
TEST_F(FileOnDisk, ARefusedRunTakesNoAnswer) {
    const fs::path file = writeMatrix(userFiles() / "Refused.qel", 30, 16);
    start();
    open(app::MainSlot, file);
    answerUnsaved();
    summary();
    ASSERT_NE(record(app::ResultSlot).window, nullptr);
    ASSERT_TRUE(record(app::ResultSlot).modified);
    const std::string report = result();
    ASSERT_NE(report.find("R30"), std::string::npos);

    writeMatrix(file, 16, 3);
    const std::string replaced = testsupport::readFileBytes(file);
    unsavedAsked = 0;
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    summary();
    EXPECT_EQ(unsavedAsked, 1);
    EXPECT_TRUE(askedAboutAChange());
    EXPECT_TRUE(result() == report) << "the refused run replaced the report";
    ASSERT_NE(record(app::ResultSlot).window, nullptr);
    EXPECT_TRUE(record(app::ResultSlot).modified) << "the refused run let the report go";
    EXPECT_EQ(record(app::MainSlot).dataRows, 30);
    EXPECT_TRUE(testsupport::readFileBytes(file) == replaced);

    // The next run asks about the report again, then about the file.
    unsavedAsked = 0;
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes};
    summary();
    EXPECT_EQ(unsavedAsked, 1) << "the report was replaced without a question";
    EXPECT_TRUE(askedAboutAChange());
    EXPECT_NE(result().find("R16"), std::string::npos);
    EXPECT_EQ(result().find("R17"), std::string::npos);
    ASSERT_TRUE(stop());
}

// An edited matrix whose file another program overwrote (a copy over it)
// before File > Save > Main Matrix, or before the "edited ... Save file
// now?" question of a run is answered Save onto the same file: the save
// asks first. No writes nothing (the other program's file stays byte for
// byte) and the window keeps its typed cell; Yes writes exactly what the
// window holds, whole: the file it read with the typed cell, as a save
// without the other program writes it.
TEST_F(FileOnDisk, ASaveWritesTheWindowWholeAndAsksOverAChangedFile) {
    struct Case {
        const char* name;
        bool throughARun;
        platform::MsgButton answer;
    };
    const Case cases[] = {
        {"Save, No", false, platform::No},
        {"Save, Yes", false, platform::Yes},
        {"a run's question, Save onto the file, Yes", true, platform::Yes},
        {"a run's question, Save onto the file, No", true, platform::No},
    };
    // What the window holds: the file as read with 55 typed in, saved once
    // with no other program about.
    start();
    const fs::path reference = writeMatrix(userFiles() / "Reference.qel", 4, 4);
    open(app::MainSlot, reference);
    edit(app::MainSlot, 5, 2, "55");
    triggerMenu(*form, "SaveMain");
    const std::string windowBytes = testsupport::readFileBytes(reference);
    ASSERT_DOUBLE_EQ(numberAt(reference, 5, 2), 55.0);
    ASSERT_TRUE(stop());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeMatrix(userFiles() / "X.qel", 4, 4);
        const std::string other = testsupport::readFileBytes(writeMatrix(userFiles() / "Other.qel", 30, 16));
        start();
        fs::remove(work() / "RESULT.TXT");
        open(app::MainSlot, file);
        edit(app::MainSlot, 5, 2, "55");
        overwriteInPlace(file, other);
        fakeUi.messages.clear();
        fakeUi.buttonAnswers = {c.answer};
        if (c.throughARun) {
            answerUnsaved();
            unsavedAsked = 0;
            unsavedAnswers = {Save};
            fakeUi.fileAnswers = {QString::fromStdString(file.string())};
            summary();
            EXPECT_EQ(unsavedAsked, 1);
        } else {
            triggerMenu(*form, "SaveMain");
        }
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(
            fakeUi.messages.front().text,
            QString::fromStdString(file.string()) +
                QStringLiteral("\r\rhas been changed on disk since it was opened or saved here. Saving "
                               "writes the Main matrix as its window shows it, and what was written into "
                               "the file since is lost.\r\rOverwrite it?"));
        ASSERT_NE(matrixWindow(app::MainSlot), nullptr);
        if (c.answer == platform::No) {
            EXPECT_TRUE(testsupport::readFileBytes(file) == other) << "the other program's file was written";
            EXPECT_TRUE(record(app::MainSlot).editing);
            EXPECT_TRUE(matrixWindow(app::MainSlot)->HasEdits()) << "the typed cell was lost";
            if (c.throughARun) {
                EXPECT_EQ(result(), "") << "the run went ahead";
            }
        } else {
            EXPECT_TRUE(testsupport::readFileBytes(file) == windowBytes) << "not what the window holds";
            const FileCells shape = shapeOf(file);
            EXPECT_EQ(shape.rows, 4 + 4);
            EXPECT_EQ(shape.columns, 4 + 1);
            EXPECT_FALSE(shape.corrupt);
        }
        ASSERT_TRUE(stop());
    }
}

// "Save" at a run's "... edited.  Changes will be lost." question, onto the
// edited file, then No at the changed-on-disk question: nothing is written
// and the run does not go ahead, and the program says so and why, rather
// than leaving the user to think the command ran.
TEST_F(FileOnDisk, ARunStoppedAtItsSaveSaysItDidNotRun) {
    const fs::path file = writeMatrix(userFiles() / "X.qel", 4, 4);
    const std::string other = testsupport::readFileBytes(writeMatrix(userFiles() / "Other.qel", 30, 16));
    start();
    fs::remove(work() / "RESULT.TXT");
    open(app::MainSlot, file);
    edit(app::MainSlot, 5, 2, "55");
    overwriteInPlace(file, other);
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    answerUnsaved();
    unsavedAnswers = {Save};
    fakeUi.fileAnswers = {QString::fromStdString(file.string())};
    summary();
    EXPECT_EQ(unsavedAsked, 1);
    ASSERT_EQ(fakeUi.messages.size(), 2);
    EXPECT_TRUE(fakeUi.messages[0].text.endsWith(QStringLiteral("Overwrite it?")));
    EXPECT_EQ(
        fakeUi.messages[1].text,
        QStringLiteral("X.qel was not saved, and its window keeps its changes.\r\rThe command did not run."));
    EXPECT_EQ(result(), "") << "the run went ahead";
    EXPECT_TRUE(testsupport::readFileBytes(file) == other);
    EXPECT_TRUE(record(app::MainSlot).editing);
    ASSERT_NE(matrixWindow(app::MainSlot), nullptr);
    EXPECT_TRUE(matrixWindow(app::MainSlot)->HasEdits());
}

// One file open as both the main and the second matrix. Edited and saved in
// turn, each save keeps the other's: the second window reads the file as
// the main one saved it. Edited at the same time, the second save asks
// before it writes over the first; No leaves the first save's file as it
// is. A saved edit is never overwritten without a word.
TEST_F(FileOnDisk, OneFileInTwoSlotsNeverLosesASavedEdit) {
    struct Case {
        const char* name;
        bool bothEditedFirst;
        platform::MsgButton answer; // to a question before the second save
    };
    for (const Case& c : {Case{"edited and saved in turn", false, platform::No},
                          Case{"both edited, then saved", true, platform::No}}) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeMatrix(userFiles() / "Dup.qel", 4, 3);
        start();
        open(app::MainSlot, file);
        open(app::SecondSlot, file);
        edit(app::MainSlot, 4, 1, "11");
        if (c.bothEditedFirst)
            edit(app::SecondSlot, 6, 2, "22");
        fakeUi.messages.clear();
        triggerMenu(*form, "SaveMain");
        EXPECT_FALSE(askedAboutAChange());
        const std::string mainSaved = testsupport::readFileBytes(file);
        ASSERT_DOUBLE_EQ(numberAt(file, 4, 1), 11.0);
        if (!c.bothEditedFirst)
            edit(app::SecondSlot, 6, 2, "22");
        fakeUi.buttonAnswers = {c.answer};
        triggerMenu(*form, "SaveSecond");
        if (c.bothEditedFirst) {
            EXPECT_TRUE(askedAboutAChange()) << "the main matrix's save was overwritten without a word";
            EXPECT_TRUE(testsupport::readFileBytes(file) == mainSaved);
            EXPECT_TRUE(record(app::SecondSlot).editing);
        } else {
            EXPECT_FALSE(askedAboutAChange());
            EXPECT_DOUBLE_EQ(numberAt(file, 4, 1), 11.0) << "the main matrix's saved edit is gone";
            EXPECT_DOUBLE_EQ(numberAt(file, 6, 2), 22.0);
            EXPECT_FALSE(shapeOf(file).corrupt);
        }
        ASSERT_NE(record(app::MainSlot).window, nullptr);
        ASSERT_NE(record(app::SecondSlot).window, nullptr);
        ASSERT_TRUE(stop());
    }
}

} // namespace
