// Every file dialog of the main window has a default extension: a save
// dialog adds it to a name typed without one, and an open dialog finds the
// file with it when the name as typed names none. Each row below types a
// bare name into the real dialog its File menu command shows.
#include "MainFormFixture.h"
#include "RealFileDialog.h"

#include "main/batch/TBatchForm.h"
#include "main/core/BatchSetFile.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "session/core/Session.h"
#include "tavrel/WorkFiles.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class DefaultExtension : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // A message box of Qt's own dialog ("File not found", an overwrite
        // question) is noted and closed, so that a refused name fails the
        // row instead of waiting for a click.
        boxes.setInterval(20);
        QObject::connect(&boxes, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                qtMessages << box->text();
                box->reject();
            }
        });
        boxes.start();
        modalAnswer = [this](QDialog& dialog) {
            shownModals << dialog.windowTitle();
            if (auto* batch = qobject_cast<TBatchForm*>(&dialog))
                batchWindows << batch->windowTitle();
            dialog.reject();
            return dialog.result();
        };
        writeMatrix(userFiles() / "Main.qel", 5, 4);
        writeMatrix(userFiles() / "Second.qel", 5, 3);
        testsupport::writeFileBytes(userFiles() / "Rows.gph", "Graph row file\r\nline 2\r\n");
    }
    void TearDown() override {
        boxes.stop();
        MainFormFixture::TearDown();
    }

    // Runs the File menu's `command` with `typed` typed into its dialog.
    void typeInto(const char* command, const QString& typed) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        form->UpdateMenus();
        ASSERT_TRUE(item->isEnabled()) << command;
        testsupport::RealFileDialog dialog(fakeUi, typed);
        item->trigger();
        settle();
        EXPECT_TRUE(dialog.shown) << command;
    }

    app::TChildParams& slot(int k) { return tavrel::app::Session::current().slotTable().record(k); }

    QTimer boxes;
    QStringList qtMessages;
    QStringList batchWindows;
};

TEST_F(DefaultExtension, BareNamesTypedIntoEachDialogTakeItsExtension) {
    start();
    const fs::path batchSet = fs::path(form->batchFolder().toStdString()) / "loopset.7set";
    const struct Row {
        const char* command;
        const char* typed;
        std::function<void()> prepare;
        std::function<void()> check;
    } rows[] = {
        // Save dialogs: a matrix, a graph file (whose dialog also offers all
        // files) and a project get their filter's extension. The data folder
        // the second matrix comes from is where the next dialogs start.
        {"SaveAsSecond", "EnvClust",
         [&] {
             fakeUi.fileAnswers.push_back(qs(userFiles() / "Second.qel"));
             form->action(QStringLiteral("OpenSecond"))->trigger();
             settle();
         },
         [&] {
             EXPECT_TRUE(fs::exists(userFiles() / "EnvClust.qel"));
             EXPECT_EQ(fs::path(slot(app::SecondSlot).path), userFiles() / "EnvClust.qel");
         }},
        // Open dialogs: the matrix and the batch set are found with their
        // extension.
        {"OpenMain", "Main", [] {},
         [&] { EXPECT_EQ(fs::path(slot(app::MainSlot).path), userFiles() / "Main.qel"); }},
        {"OpenBatchSet", "loopset",
         [&] {
             fs::create_directories(batchSet.parent_path());
             app::BatchSet set;
             set.rows.push_back({});
             set.rows.back().command = "Pca";
             ASSERT_TRUE(app::WriteBatchSetFile(batchSet.string(), set));
         },
         [&] {
             EXPECT_EQ(fs::path(form->sharedSettings().batchSetFile), batchSet);
             EXPECT_EQ(batchWindows.size(), 1);
         }},
        {"SaveAsGraphRow", "pcarow",
         [&] {
             fakeUi.fileAnswers.push_back(qs(userFiles() / "Rows.gph"));
             form->action(QStringLiteral("OpenGraphRow"))->trigger();
             settle();
         },
         [&] {
             EXPECT_EQ(testsupport::readFileBytes(userFiles() / "pcarow.gph"),
                       "Graph row file\r\nline 2\r\n");
         }},
        {"SaveAsProject", "fieldwork", [] {},
         [&] { EXPECT_TRUE(fs::exists(userFiles() / "fieldwork.7prj")); }},
        // The append dialog: F4 adds RESULT.TXT to the named results file.
        {"AppendResults", "app1",
         [&] {
             testsupport::writeFileBytes(work() / tavrel::workfiles::ResultFile, "Tavrel\r\nreport\r\n");
             form->slotGuard().OpenResultFile();
             settle();
         },
         [&] { EXPECT_EQ(testsupport::readFileBytes(userFiles() / "app1.txt"), "Tavrel\r\nreport\r\n"); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        row.prepare();
        typeInto(row.command, QString::fromLatin1(row.typed));
        row.check();
        EXPECT_FALSE(fs::exists(userFiles() / row.typed));
        EXPECT_TRUE(qtMessages.isEmpty()) << qtMessages.join(QStringLiteral(" | ")).toStdString();
        qtMessages.clear();
    }
    stop();
}

} // namespace
