// A matrix file replaced on disk by another program while its window shows
// it: before a run uses the slot, the program says so and offers to reload
// it. Yes reloads it and the run reads what the window then shows; No keeps
// the window and runs nothing, so that no run ever reads a matrix the
// window does not show.
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class FileOnDisk : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"marginsum7.so"});
        // Set-up and title dialogs are taken as they are; earlier results
        // are let go.
        modalAnswer = [](QDialog& dialog) {
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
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
};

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

} // namespace
