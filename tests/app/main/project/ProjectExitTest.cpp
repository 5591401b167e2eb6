// File > Exit with an open project that was changed since it was saved: the
// project's save question, asked as the program closes.
#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "BuildPaths.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using ProjectExit = MainFormFixture;

} // namespace

// The project saved, then a matrix opened into it: File > Exit asks to save
// it with Yes, No and Cancel. Cancel keeps the program open; No closes it
// and leaves the project file as it was saved.
TEST_F(ProjectExit, ExitWithAModifiedProjectOffersYesNoAndCancel) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 3, 2);
    const fs::path project = userFiles() / "exit.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const std::string saved = testsupport::readFileBytes(project);
    fakeUi.fileAnswers.push_back(qs(main));
    triggerMenu(f, "OpenMain");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    ASSERT_TRUE(f.projectModified());

    for (const platform::MsgButton answer : {platform::Cancel, platform::No}) {
        SCOPED_TRACE(answer);
        fakeUi.messages.clear();
        fakeUi.buttonAnswers = {answer};
        triggerMenu(f, "Exit");
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        EXPECT_EQ(fakeUi.messages.front().text,
                  qs(project) + QStringLiteral(" has been modified.\rSave project?"));
        EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
        EXPECT_EQ(f.isVisible(), answer == platform::Cancel);
    }
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
}

// File > Exit answered No at the project's question, then Cancel at the
// unsaved results that follow: the program stays open, and the project is
// still the modified one it was, so the next Exit asks about it again
// instead of leaving its changes behind without a word.
TEST_F(ProjectExit, ExitCancelledAfterTheProjectQuestionKeepsTheProjectModified) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path project = userFiles() / "kept.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 6, 3)));
    triggerMenu(f, "OpenMain");
    ASSERT_TRUE(f.projectModified());
    modalAnswer = [](QDialog& dialog) {
        if (qobject_cast<TModifiedForm*>(&dialog)) {
            dialog.done(2); // Cancel
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    triggerMenu(f, "PCA");
    ASSERT_TRUE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).modified)
        << fakeUi.lastMessage().toStdString();

    const QString question = qs(project) + QStringLiteral(" has been modified.\rSave project?");
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No};
    triggerMenu(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, question);
    ASSERT_TRUE(f.isVisible()) << "Cancel at the results keeps the program open";
    EXPECT_TRUE(f.projectModified());

    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Cancel};
    triggerMenu(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty()) << "the project is asked about again";
    EXPECT_EQ(fakeUi.messages.front().text, question);
    EXPECT_EQ(fakeUi.messages.front().buttons, unsigned(platform::Yes | platform::No | platform::Cancel));
    EXPECT_TRUE(f.isVisible());
}

// A project of the older version, changed and then kept at File > Exit:
// Yes saves it as a project of this version under a name the user gives,
// as File > Save > Project does; the older file is not written over.
TEST_F(ProjectExit, YesAtExitSavesAnOlderProjectUnderANewName) {
    TMainForm& f = start();
    const fs::path first = userFiles() / "first.7prj";
    fakeUi.fileAnswers.push_back(qs(first));
    triggerMenu(f, "SaveAsProject");
    const fs::path older = userFiles() / "older.prj";
    fs::copy_file(first, older);
    const std::string olderBytes = testsupport::readFileBytes(older);
    fakeUi.fileAnswers.push_back(qs(older));
    triggerMenu(f, "OpenProject");
    ASSERT_EQ(f.settings().project, older.string());
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 3, 2)));
    triggerMenu(f, "OpenMain");
    ASSERT_TRUE(f.projectModified());

    const fs::path renewed = userFiles() / "renewed.7prj";
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes};
    fakeUi.fileAnswers = {qs(renewed)};
    triggerMenu(f, "Exit");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text, qs(older) + QStringLiteral(" has been modified.\rSave project?"));
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(testsupport::readFileBytes(older), olderBytes);
    ASSERT_TRUE(fs::exists(renewed));
    EXPECT_NE(testsupport::readFileBytes(renewed).find((userFiles() / "m.qel").string()), std::string::npos);
}

// A project file opened from the desktop starts the program with the
// project named on its command line. It opens as File > Open > Project
// opens it: no save question, an unmodified project, and File > Exit
// leaves the file exactly as it was.
TEST_F(ProjectExit, AProjectNamedOnTheCommandLineOpensUnmodifiedAndIsLeftAlone) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 4, 3);
    const fs::path second = writeMatrix(userFiles() / "e.qel", 4, 2);
    fakeUi.fileAnswers.push_back(qs(main));
    triggerMenu(f, "OpenMain");
    fakeUi.fileAnswers.push_back(qs(second));
    triggerMenu(f, "OpenSecond");
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    const fs::path project = userFiles() / "proj2.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    triggerMenu(f, "Exit");
    ASSERT_FALSE(f.isVisible());
    const std::string saved = testsupport::readFileBytes(project);

    // The user answers Yes to whatever is asked, as a careless click would.
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::Yes, platform::Yes, platform::Yes};
    TMainForm::CommandLineFiles() = QStringList{qs(project)};
    TMainForm& g = start();
    TMainForm::CommandLineFiles().reset();
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("has been modified"))) << m.text.toStdString();
    EXPECT_EQ(g.settings().project, project.string());
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_FALSE(g.projectModified());
    EXPECT_FALSE(g.windowTitle().contains(QStringLiteral("Modified"))) << g.windowTitle().toStdString();
    EXPECT_TRUE(testsupport::readFileBytes(project) == saved) << "the project file was written";

    triggerMenu(g, "Exit");
    EXPECT_FALSE(g.isVisible());
    for (const auto& m : fakeUi.messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("has been modified"))) << m.text.toStdString();
    EXPECT_TRUE(testsupport::readFileBytes(project) == saved) << "the project file was written";
}

// Unsaved results in the result window, whose file is an older results
// file, and File > Save As > Project. Cancel at the results question ends
// the save: it is asked once and nothing is written. Saved under a new
// name, the results are the file the project names; saved under a new
// name at File > Exit, the project is asked about again and names them.
TEST_F(ProjectExit, CancelAtTheResultsQuestionOfAProjectSaveWritesNothing) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    const fs::path older = userFiles() / "older.txt";
    testsupport::writeFileBytes(older, "Older results\r\n");
    fakeUi.fileAnswers.push_back(qs(older));
    triggerMenu(f, "OpenResult");
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 6, 3)));
    triggerMenu(f, "OpenMain");
    const fs::path project = userFiles() / "study.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const std::string saved = testsupport::readFileBytes(project);
    ASSERT_NE(saved.find("[Result Window]\r\nFile=" + older.string() + "\r\n"), std::string::npos);

    // The results of a PCA, not saved; its graph files are let go.
    int resultQuestions = 0;
    int resultAnswer = 2;
    modalAnswer = [&](QDialog& dialog) {
        if (qobject_cast<TModifiedForm*>(&dialog)) {
            const bool results = dialog.windowTitle().startsWith(QStringLiteral("Results"));
            resultQuestions += results ? 1 : 0;
            dialog.done(results ? resultAnswer : 7);
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    triggerMenu(f, "PCA");
    const app::TChildParams& result = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_TRUE(result.modified) << fakeUi.lastMessage().toStdString();

    const fs::path other = userFiles() / "other.7prj";
    fakeUi.fileAnswers.push_back(qs(other));
    triggerMenu(f, "SaveAsProject");
    EXPECT_EQ(resultQuestions, 1);
    EXPECT_FALSE(fs::exists(other));
    EXPECT_EQ(testsupport::readFileBytes(project), saved);
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_NE(result.window, nullptr);
    EXPECT_TRUE(result.modified);

    // Save at the question: the results go to a new file, which the
    // project names.
    const fs::path newer = userFiles() / "newer.txt";
    resultAnswer = 1;
    fakeUi.fileAnswers.push_back(qs(other));
    fakeUi.fileAnswers.push_back(qs(newer));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(newer));
    ASSERT_TRUE(fs::exists(other));
    EXPECT_NE(testsupport::readFileBytes(other).find("[Result Window]\r\nFile=" + newer.string() + "\r\n"),
              std::string::npos);
    EXPECT_FALSE(f.projectModified());

    // Fresh results, saved under a new name as the program closes: the
    // project, answered No before, is asked about again, and Yes records
    // the new name.
    resultAnswer = 2;
    triggerMenu(f, "PCA");
    ASSERT_TRUE(result.modified);
    const fs::path newest = userFiles() / "newest.txt";
    resultAnswer = 1;
    fakeUi.messages.clear();
    fakeUi.buttonAnswers = {platform::No, platform::Yes};
    fakeUi.fileAnswers = {qs(newest)};
    triggerMenu(f, "Exit");
    EXPECT_FALSE(f.isVisible());
    ASSERT_TRUE(fs::exists(newest));
    const QString question = qs(other) + QStringLiteral(" has been modified.\rSave project?");
    int asked = 0;
    for (const auto& m : fakeUi.messages)
        asked += m.text == question ? 1 : 0;
    EXPECT_EQ(asked, 2);
    EXPECT_NE(testsupport::readFileBytes(other).find("[Result Window]\r\nFile=" + newest.string() + "\r\n"),
              std::string::npos);
}

// An ordination's graph files let go (Discard) at File > Save As > Project:
// their slots hold no file, so their windows close with them and Graph >
// Graph Ordination is no longer offered. Let go at a run that the user then
// cancels, the graph files stay: the run did not go through, so Graph >
// Graph Ordination still draws them.
TEST_F(ProjectExit, GraphFilesLetGoAtAProjectSaveLeaveNoGraphToDraw) {
    installLibraries(TAVREL_PROGRAM_DIR, {"princaxes7.so"});
    TMainForm& f = start();
    fakeUi.fileAnswers.push_back(qs(writeMatrix(userFiles() / "m.qel", 6, 3)));
    triggerMenu(f, "OpenMain");
    int columnAnswer = 7;
    modalAnswer = [&](QDialog& dialog) {
        if (qobject_cast<TModifiedForm*>(&dialog)) {
            dialog.done(dialog.windowTitle().startsWith(QStringLiteral("Graph Column")) ? columnAnswer : 7);
            return dialog.result();
        }
        dialog.accept();
        return dialog.result();
    };
    triggerMenu(f, "PCA");
    auto& table = tavrel::app::Session::current().slotTable();
    ASSERT_NE(table.record(app::RowSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    ASSERT_NE(table.record(app::ColumnSlot).window, nullptr);
    ASSERT_TRUE(f.action(QStringLiteral("Graph2D"))->isEnabled());

    const fs::path project = userFiles() / "graphs.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    triggerMenu(f, "SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(table.record(app::RowSlot).window, nullptr);
    EXPECT_EQ(table.record(app::ColumnSlot).window, nullptr);
    f.UpdateMenus();
    EXPECT_FALSE(f.action(QStringLiteral("Graph2D"))->isEnabled());
    EXPECT_FALSE(f.action(QStringLiteral("Graph3D"))->isEnabled());
    const std::string bytes = testsupport::readFileBytes(project);
    EXPECT_NE(bytes.find("[Row Window]\r\nFile=\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Column Window]\r\nFile=\r\n"), std::string::npos);

    // A second run leaves new graph files; a third one is cancelled at the
    // graph column file after the graph row file was let go.
    triggerMenu(f, "PCA");
    ASSERT_NE(table.record(app::RowSlot).window, nullptr);
    const std::string rowFile = table.record(app::RowSlot).path;
    const std::string rowBytes = testsupport::readFileBytes(rowFile);
    columnAnswer = 2;
    triggerMenu(f, "PCA");
    ASSERT_NE(table.record(app::RowSlot).window, nullptr);
    EXPECT_FALSE(table.record(app::RowSlot).fileName.empty());
    EXPECT_EQ(table.record(app::RowSlot).path, rowFile);
    EXPECT_TRUE(testsupport::readFileBytes(rowFile) == rowBytes);
    f.UpdateMenus();
    EXPECT_TRUE(f.action(QStringLiteral("Graph2D"))->isEnabled());
}
