// A command that asks about several windows and is cancelled at a later
// one: the answers given before the Cancel (Discard above all) take effect
// only when the command goes through, so every window and file stays as it
// was. File > Close > Project, File > Save As > Project and closing the
// Graph window, each as a user goes through them.
#include "MainFormFixture.h"

#include "base/DialogControls.h"
#include "main/commands/SlotFileCommands.h"
#include "main/project/TExportProjectForm.h"
#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTableView>

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

app::SlotTable& slotTable() {
    return tavrel::app::Session::current().slotTable();
}

app::TMatrixForm* matrixWindow(int slot) {
    return dynamic_cast<app::TMatrixForm*>(slotTable().record(slot).window);
}

class CancelKeepsWindows : public MainFormFixture {
  protected:
    void trigger(TMainForm& f, const char* name) { triggerMenu(f, name); }
    void open(TMainForm& f, const char* command, const fs::path& file) {
        fakeUi.fileAnswers.push_back(qs(file));
        trigger(f, command);
    }
    // Every unsaved-file question is answered in turn from `answers` and its
    // text noted; other dialogs are accepted (the analyses' set-ups).
    void answerQuestions() {
        modalAnswer = [this](QDialog& dialog) {
            if (qobject_cast<TModifiedForm*>(&dialog)) {
                asked << dialog.windowTitle() + QStringLiteral(": ") +
                             ControlOf<QLabel>(dialog, "NotSavedLabel")->text();
                int answer = 2;
                if (!answers.empty()) {
                    answer = answers.front();
                    answers.pop_front();
                }
                dialog.done(answer);
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    // A new 6 x 3 main matrix opened and a PCA run on it, every question
    // answered from `answers`; returns the matrix file.
    fs::path openMatrixAndRunPca(TMainForm& f) {
        const fs::path main = writeMatrix(userFiles() / "m.qel", 6, 3);
        open(f, "OpenMain", main);
        answerQuestions();
        trigger(f, "PCA");
        return main;
    }
    // The bytes of each file, to compare after a command.
    static std::map<fs::path, std::string> bytesOf(std::initializer_list<fs::path> files) {
        std::map<fs::path, std::string> bytes;
        for (const fs::path& file : files)
            bytes[file] = testsupport::readFileBytes(file);
        return bytes;
    }
    static void expectUnchanged(const std::map<fs::path, std::string>& bytes) {
        for (const auto& [file, content] : bytes)
            EXPECT_TRUE(testsupport::readFileBytes(file) == content) << file << " was written";
    }

    QStringList asked;
    std::deque<int> answers;
};

constexpr int Save = 1;
constexpr int Cancel = 2;
constexpr int Discard = 7;

} // namespace

// A project with edited main and second matrices and a results file.
// File > Close > Project, Yes to closing the files, Discard at the main
// matrix and Cancel at the second: the project stays open and every window
// stays, the main matrix with its edits. Discard at both closes the project
// and every file; no file was written either time.
TEST_F(CancelKeepsWindows, CloseProjectCancelledAtALaterWindowClosesNothing) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "Main2.qel", 5, 3);
    const fs::path second = writeMatrix(userFiles() / "Env.qel", 5, 2);
    const fs::path results = userFiles() / "Results.txt";
    testsupport::writeFileBytes(results, "Older results\r\n");
    open(f, "OpenMain", main);
    open(f, "OpenSecond", second);
    open(f, "OpenResult", results);
    const fs::path project = userFiles() / "study.7prj";
    open(f, "SaveAsProject", project);
    ASSERT_TRUE(fs::exists(project));
    const auto before = bytesOf({main, second, results, project});

    for (const char* command : {"EditMatrixMain", "EditMatrixSecond"}) {
        trigger(f, command);
        const int slot = command == std::string("EditMatrixMain") ? app::MainSlot : app::SecondSlot;
        QAbstractItemModel* grid = matrixWindow(slot)->StringGrid1()->model();
        ASSERT_TRUE(grid->setData(grid->index(5, 1), QStringLiteral("42.5")));
    }
    answerQuestions();

    answers = {Discard, Cancel};
    fakeUi.buttonAnswers = {platform::Yes, platform::No};
    trigger(f, "CloseProject");
    EXPECT_EQ(asked.join(QLatin1Char('|')).toStdString(),
              "Main Matrix File Not Saved: Main2.qel edited.  Changes will be lost.|"
              "Second Matrix File Not Saved: Env.qel edited.  Changes will be lost.");
    EXPECT_EQ(f.settings().project, project.string()) << "the project was closed";
    for (int slot : {app::MainSlot, app::SecondSlot}) {
        SCOPED_TRACE(slot);
        ASSERT_NE(matrixWindow(slot), nullptr);
        EXPECT_TRUE(slotTable().record(slot).editing);
        EXPECT_TRUE(matrixWindow(slot)->Modified()) << "the edits were dropped";
    }
    EXPECT_EQ(slotTable().record(app::MainSlot).path, main.string());
    EXPECT_NE(slotTable().record(app::ResultSlot).window, nullptr);
    expectUnchanged(before);

    // Discard at both: the command goes through.
    asked.clear();
    answers = {Discard, Discard};
    fakeUi.buttonAnswers = {platform::Yes, platform::No};
    trigger(f, "CloseProject");
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(f.settings().project.empty());
    for (int slot = 0; slot < app::SlotCount; ++slot)
        EXPECT_EQ(slotTable().record(slot).window, nullptr) << slot;
    expectUnchanged(before);
}

// A project whose main matrix was changed (FMain.qel opened in place of the
// file it names) and then edited. File > Close > Project: Yes to closing the
// files, No at the project's question, Cancel at the edited matrix: nothing
// closes and the project keeps its changes, so the next File > Close >
// Project asks about them again; Yes there saves the project with FMain.qel
// in it. The files are byte for byte what they were until that save.
TEST_F(CancelKeepsWindows, CloseProjectCancelledAfterNoAtTheProjectAsksAboutItAgain) {
    TMainForm& f = start();
    const fs::path first = writeMatrix(userFiles() / "Main.qel", 5, 3);
    const fs::path changed = writeMatrix(userFiles() / "FMain.qel", 5, 3);
    open(f, "OpenMain", first);
    const fs::path project = userFiles() / "study.7prj";
    open(f, "SaveAsProject", project);
    open(f, "OpenMain", changed);
    ASSERT_TRUE(f.projectModified());
    trigger(f, "EditMatrixMain");
    QAbstractItemModel* grid = matrixWindow(app::MainSlot)->StringGrid1()->model();
    ASSERT_TRUE(grid->setData(grid->index(5, 1), QStringLiteral("42.5")));
    const auto before = bytesOf({first, changed, project});
    answerQuestions();
    const QString question = qs(project) + QStringLiteral(" has been modified.\rSave project?");
    const auto asksAboutTheProject = [&] {
        for (const auto& m : fakeUi.messages)
            if (m.text == question)
                return true;
        return false;
    };

    answers = {Cancel};
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes, platform::No};
    trigger(f, "CloseProject");
    EXPECT_TRUE(asksAboutTheProject());
    EXPECT_EQ(asked.size(), 1) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_TRUE(f.projectModified()) << "the cancelled close let the project's changes go";
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Modified"))) << f.windowTitle().toStdString();
    ASSERT_NE(matrixWindow(app::MainSlot), nullptr);
    EXPECT_TRUE(matrixWindow(app::MainSlot)->Modified());
    expectUnchanged(before);

    // Again: the project is asked about, and Yes saves it naming FMain.qel
    // (the edits discarded at the matrix's question) before it closes.
    answers = {Discard};
    asked.clear();
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes, platform::Yes};
    trigger(f, "CloseProject");
    EXPECT_TRUE(asksAboutTheProject()) << "the second close forgot the project's changes";
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_EQ(slotTable().record(app::MainSlot).window, nullptr);
    const std::string saved = testsupport::readFileBytes(project);
    EXPECT_NE(saved.find("FMain.qel"), std::string::npos) << saved;
    EXPECT_TRUE(testsupport::readFileBytes(changed) == before.at(changed));
    EXPECT_TRUE(testsupport::readFileBytes(first) == before.at(first));
}

// After a PCA, File > Save As > Project: Discard at the graph row and graph
// column files, Cancel at the results. Nothing is written, and the graph
// window keeps both files: the PCA graph is not lost.
TEST_F(CancelKeepsWindows, ProjectSaveCancelledAtTheResultsKeepsTheGraph) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path main = openMatrixAndRunPca(f);
    ASSERT_NE(slotTable().record(app::RowSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    const std::string rowFile = slotTable().record(app::RowSlot).path;
    const std::string columnFile = slotTable().record(app::ColumnSlot).path;
    ASSERT_TRUE(QFileInfo(QString::fromStdString(rowFile)).isFile());
    ASSERT_TRUE(QFileInfo(QString::fromStdString(columnFile)).isFile());
    const auto before = bytesOf({main, rowFile, columnFile, work() / "RESULT.TXT"});

    const fs::path project = userFiles() / "pca.7prj";
    answers = {Discard, Discard, Cancel};
    asked.clear();
    open(f, "SaveAsProject", project);
    ASSERT_EQ(asked.size(), 3) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked[2].startsWith(QStringLiteral("Results File Not Saved")));
    EXPECT_FALSE(fs::exists(project));
    auto* graph = dynamic_cast<TTextForm*>(slotTable().record(app::RowSlot).window);
    ASSERT_NE(graph, nullptr) << "the graph window was closed";
    EXPECT_EQ(slotTable().record(app::ColumnSlot).window, graph);
    EXPECT_EQ(slotTable().record(app::RowSlot).path, rowFile);
    EXPECT_EQ(slotTable().record(app::ColumnSlot).path, columnFile);
    EXPECT_FALSE(slotTable().record(app::RowSlot).fileName.empty());
    EXPECT_FALSE(slotTable().record(app::ColumnSlot).fileName.empty());
    EXPECT_TRUE(slotTable().record(app::RowSlot).modified);
    EXPECT_TRUE(slotTable().record(app::ResultSlot).modified);
    f.UpdateMenus();
    EXPECT_TRUE(f.action(QStringLiteral("Graph2D"))->isEnabled());
    expectUnchanged(before);

    // Asked again, each window once more: Save the results, and the graph
    // files let go close their window with the save.
    const fs::path saved = userFiles() / "pca results.txt";
    answers = {Discard, Discard, Save};
    asked.clear();
    fakeUi.fileAnswers = {qs(project), qs(saved)};
    trigger(f, "SaveAsProject");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(fs::exists(project));
    EXPECT_TRUE(fs::exists(saved));
    EXPECT_EQ(slotTable().record(app::RowSlot).window, nullptr);
    EXPECT_EQ(slotTable().record(app::ColumnSlot).window, nullptr);
}

// Closing the Graph window of a PCA: Discard at the graph row file and
// Cancel at the graph column file leave the window open with both files,
// so Graph > Graph Ordination still has the row file to draw. Discard at
// both closes it.
TEST_F(CancelKeepsWindows, GraphWindowCloseCancelledAtTheColumnKeepsTheRowFile) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    openMatrixAndRunPca(f);
    auto* graph = dynamic_cast<TTextForm*>(slotTable().record(app::RowSlot).window);
    ASSERT_NE(graph, nullptr) << fakeUi.lastMessage().toStdString();
    const std::string rowFile = slotTable().record(app::RowSlot).path;
    const std::string rowName = slotTable().record(app::RowSlot).fileName;
    const auto before = bytesOf({rowFile, slotTable().record(app::ColumnSlot).path});
    QWidget* frame = SlotFileCommands::subWindowOf(graph);
    ASSERT_NE(frame, nullptr);

    answers = {Discard, Cancel};
    asked.clear();
    EXPECT_FALSE(frame->close());
    settle();
    ASSERT_EQ(asked.size(), 2) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Graph Row")));
    EXPECT_TRUE(asked[1].startsWith(QStringLiteral("Graph Column")));
    ASSERT_EQ(slotTable().record(app::RowSlot).window, graph);
    EXPECT_EQ(slotTable().record(app::RowSlot).path, rowFile);
    EXPECT_EQ(slotTable().record(app::RowSlot).fileName, rowName);
    EXPECT_TRUE(slotTable().record(app::RowSlot).modified);
    EXPECT_EQ(graph->filePath(0).toStdString(), rowFile);
    expectUnchanged(before);

    // Graph > Graph Ordination > 2D finds the row file (no access error).
    fakeUi.messages.clear();
    modalAnswer = [](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    };
    trigger(f, "Graph2D");
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.startsWith(QStringLiteral("File access error"))) << m.text.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &f && w->isVisible() && !w->inherits("QMenu"))
            w->close();
    settle();

    answerQuestions();
    answers = {Discard, Discard};
    asked.clear();
    frame = SlotFileCommands::subWindowOf(graph);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->close());
    settle();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(slotTable().record(app::RowSlot).window, nullptr);
    EXPECT_EQ(slotTable().record(app::ColumnSlot).window, nullptr);
    EXPECT_TRUE(slotTable().record(app::RowSlot).fileName.empty());
}

// A modified project with unsaved PCA results. File > Export > Project:
// Discard at the graph and results questions, No at the project's. The
// export goes through and closes nothing: every window keeps its work and
// the project stays modified, every file as it was. The answers counted for
// the export alone: File > Open > Project then asks every question again.
TEST_F(CancelKeepsWindows, AnExportsAnswersCountForTheExportAlone) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path first = writeMatrix(userFiles() / "m.qel", 6, 3);
    const fs::path main = writeMatrix(userFiles() / "m2.qel", 6, 3);
    open(f, "OpenMain", first);
    const fs::path project = userFiles() / "pca.7prj";
    open(f, "SaveAsProject", project);
    open(f, "OpenMain", main);
    answerQuestions();
    trigger(f, "PCA");
    ASSERT_NE(slotTable().record(app::RowSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    ASSERT_TRUE(f.projectModified());
    const std::string rowFile = slotTable().record(app::RowSlot).path;
    const std::string columnFile = slotTable().record(app::ColumnSlot).path;
    const auto before = bytesOf({first, main, project, rowFile, columnFile, work() / "RESULT.TXT"});
    const auto userBefore = bytesOf({first, main, project});
    const QString question = qs(project) + QStringLiteral(" has been modified.\rSave project?");
    const auto asksAboutTheProject = [&] {
        for (const auto& m : fakeUi.messages)
            if (m.text == question)
                return true;
        return false;
    };

    const fs::path out = root.path() / "export";
    fs::create_directories(out);
    modalAnswer = [this, &out, modified = modalAnswer](QDialog& dialog) {
        if (auto* form = dynamic_cast<TExportProjectForm*>(&dialog)) {
            fakeUi.fileAnswers.push_back(qs(out));
            form->DestinationButtonClick();
            form->done(QDialog::Accepted);
            return form->result();
        }
        return modified(dialog);
    };
    answers = {Discard, Discard, Discard};
    asked.clear();
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    trigger(f, "ExportProject");
    TExportProjectForm::LastExportFolder().clear();
    EXPECT_EQ(asked.size(), 3) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asksAboutTheProject());
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("Files successfully exported.")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(out / "pca.7prj"));
    EXPECT_TRUE(f.projectModified()) << "the export let the project's changes go";
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("Modified"))) << f.windowTitle().toStdString();
    for (int slot : {app::RowSlot, app::ColumnSlot, app::ResultSlot}) {
        SCOPED_TRACE(slot);
        EXPECT_NE(slotTable().record(slot).window, nullptr);
        EXPECT_TRUE(slotTable().record(slot).modified) << "the export let the window's work go";
        if (slot != app::ResultSlot) {
            EXPECT_FALSE(slotTable().record(slot).fileName.empty());
        }
    }
    EXPECT_EQ(slotTable().record(app::RowSlot).path, rowFile);
    expectUnchanged(before);

    // File > Open > Project asks about each window and the project again;
    // Cancel at the first keeps everything.
    answers = {Cancel};
    asked.clear();
    fakeUi.messages.clear();
    fakeUi.fileAnswers = {qs(project)};
    trigger(f, "OpenProject");
    ASSERT_EQ(asked.size(), 1) << "the export's answers were taken for the open";
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("Graph Row")));
    answers = {Discard, Discard, Discard};
    asked.clear();
    fakeUi.buttonAnswers = {platform::No};
    fakeUi.fileAnswers = {qs(project)};
    trigger(f, "OpenProject");
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(asksAboutTheProject()) << "the export's No was taken for the open";
    EXPECT_EQ(slotTable().record(app::MainSlot).path, first.string());
    expectUnchanged(userBefore);
}

// After a PCA, File > Save As > Project into a folder where the project
// cannot be written (the disk is full): Discard at the graph row, graph
// column and results questions, then "Could not save ...". Every window is
// as it was, with its work: the graph and the report are not lost, and no
// file changed. Saved again where it fits, the windows let go close.
TEST_F(CancelKeepsWindows, AFailedProjectSaveLeavesEveryWindowAsItWas) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path main = openMatrixAndRunPca(f);
    ASSERT_NE(slotTable().record(app::RowSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    const std::string rowFile = slotTable().record(app::RowSlot).path;
    const std::string columnFile = slotTable().record(app::ColumnSlot).path;
    const auto before = bytesOf({main, rowFile, columnFile, work() / "RESULT.TXT"});
    QWidget* graph = dynamic_cast<QWidget*>(slotTable().record(app::RowSlot).window);
    QWidget* report = dynamic_cast<QWidget*>(slotTable().record(app::ResultSlot).window);

    const fs::path project = userFiles() / "p.7prj";
    answers = {Discard, Discard, Discard};
    asked.clear();
    {
        const testsupport::FileSizeLimit full(256);
        ASSERT_TRUE(full.applied());
        open(f, "SaveAsProject", project);
    }
    ASSERT_EQ(asked.size(), 3) << asked.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not save ") + qs(project)))
        << fakeUi.lastMessage().toStdString();
    EXPECT_FALSE(fs::exists(project));
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_EQ(dynamic_cast<QWidget*>(slotTable().record(app::RowSlot).window), graph)
        << "the graph was closed";
    EXPECT_EQ(dynamic_cast<QWidget*>(slotTable().record(app::ColumnSlot).window), graph);
    EXPECT_EQ(dynamic_cast<QWidget*>(slotTable().record(app::ResultSlot).window), report)
        << "the report was closed";
    for (int slot : {app::RowSlot, app::ColumnSlot, app::ResultSlot}) {
        SCOPED_TRACE(slot);
        EXPECT_TRUE(slotTable().record(slot).modified);
        if (slot != app::ResultSlot) {
            EXPECT_FALSE(slotTable().record(slot).fileName.empty());
        }
    }
    EXPECT_EQ(slotTable().record(app::RowSlot).path, rowFile);
    EXPECT_EQ(slotTable().record(app::ColumnSlot).path, columnFile);
    expectUnchanged(before);

    // Where it fits the save asks again and goes through: what was let go
    // closes, and the project names none of it.
    answers = {Discard, Discard, Discard};
    asked.clear();
    open(f, "SaveAsProject", project);
    EXPECT_EQ(asked.size(), 3);
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(slotTable().record(app::RowSlot).window, nullptr);
    EXPECT_EQ(slotTable().record(app::ColumnSlot).window, nullptr);
    const std::string saved = testsupport::readFileBytes(project);
    EXPECT_NE(saved.find("[Row Window]\r\nFile=\r\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("[Column Window]\r\nFile=\r\n"), std::string::npos) << saved;
    EXPECT_FALSE(f.projectModified());
}
