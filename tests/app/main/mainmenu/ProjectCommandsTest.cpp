// File > Open, Save, Save As and Reopen > Project from the main menu: a
// project saved, closed and opened again brings back its slots and options;
// bare and relative slot paths are found beside the project, also when
// written with '\' separators; Default.7prj leaves no open project.
#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include "MainMenuSupport.h"

#include "main/core/ProjectFile.h"
#include "matrix/core/TChildParams.h"
#include "base/Locale.h"
#include "main/transfer/TFileTypeForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "options/core/SettingsRecords.h"

#include "TempDir.h"

#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using ProjectCommandsTest = MainMenuFixture;

// Follows one project through a whole cycle: save, close, open, save again with one slot closed,
// and open through the Reopen menu. Each stage relies on the files and settings left by the one
// before.
TEST_F(ProjectCommandsTest, ASavedProjectReopensItsSlotsAndOptions) {
    TMainForm& f = start();
    fs::create_directories(userFiles() / "proj");
    // One matrix lies beside the project and the other in the folder above, so both kinds of place
    // have to survive saving and opening.
    const fs::path main = writeMatrix(userFiles() / "proj" / "main.qel", 3, 2);
    const fs::path second = writeMatrix(userFiles() / "other.qel", 3, 2);
    openThroughMenu(app::MainSlot, main);
    openThroughMenu(app::SecondSlot, second);
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // A reference into the session's options, so the last check of it sees what opening the
    // project puts there.
    auto& pca = tavrel::app::Session::current().options().PcaOptions.PCAOption;
    pca = 2;

    // Save As without an extension gives a ".7prj" file.
    fakeUi.fileAnswers.push_back(qs(userFiles() / "proj" / "site"));
    trigger("SaveAsProject");
    const fs::path project = userFiles() / "proj" / "site.7prj";
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_TRUE(f.windowTitle().contains(QStringLiteral(" - Project: site")));
    // Saving must leave the project unmodified; otherwise closing it next would bring up a save
    // question as well.
    EXPECT_FALSE(f.projectModified());
    const std::string bytes = testsupport::readFileBytes(project);
    // Looks at the raw bytes, because the section name, the "\r\n" line ends and the full path are
    // all part of the format. An empty slot still gets its section, with nothing after "File=".
    EXPECT_NE(bytes.find("[Main Window]\r\nFile=" + main.string() + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Second Window]\r\nFile=" + second.string() + "\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Traits Window]\r\nFile=\r\n"), std::string::npos);
    EXPECT_NE(bytes.find("[Folders]"), std::string::npos);
    // Written through a temporary file that is gone afterwards.
    for (const auto& e : fs::directory_iterator(userFiles() / "proj"))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    fakeUi.buttonAnswers.push_back(platform::No); // the files are closed next
    // Closes the project but not its files, as the No says. CloseAll then empties the slots, so
    // that any window found later must come from opening the project.
    trigger("CloseProject");
    trigger("CloseAll");
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // Saved as 2 and now set to 1: a 2 after opening can only have come from the project file.
    pca = 1;

    fakeUi.fileAnswers.push_back(qs(project));
    trigger("OpenProject");
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path, second.string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    EXPECT_EQ(pca, 2);
    EXPECT_EQ(f.settings().project, project.string());
    ASSERT_FALSE(f.settings().projectHistory.empty());
    // The project opened last stands first in the history.
    EXPECT_EQ(f.settings().projectHistory.front(), project.string());

    // Save writes the open project again; Reopen > Project opens it.
    trigger("CloseSecond");
    trigger("SaveProject");
    // Closing the second matrix and saving must clear its entry, not leave the old path in the
    // file.
    EXPECT_NE(testsupport::readFileBytes(project).find("[Second Window]\r\nFile=\r\n"), std::string::npos);
    fakeUi.buttonAnswers.push_back(platform::No); // the files are closed next
    trigger("CloseProject");
    trigger("CloseAll");
    // Submenu 0 is the one for projects. Its first action is the newest project, the one just
    // closed.
    QMenu* reopen = f.reopenMenu(0);
    ASSERT_NE(reopen, nullptr);
    ASSERT_FALSE(reopen->actions().isEmpty());
    // Fired directly on the menu action and not through trigger(), so settle() has to follow
    // before the windows are checked.
    reopen->actions().front()->trigger();
    settle();
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // The second slot stays empty because the project was saved again after its matrix was closed.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(f.settings().project, project.string());
    stop();
}

// A project folder can be moved or copied as a whole. Entries without a full path must then be
// looked up beside the project file, never in the current folder.
TEST_F(ProjectCommandsTest, SlotPathsWithoutAFullFolderAreFoundBesideTheProject) {
    TMainForm& f = start();
    const fs::path moved = userFiles() / "moved";
    fs::create_directories(moved / "Sub");
    writeMatrix(moved / "data.qel", 3, 2);
    writeMatrix(moved / "Sub" / "two.qel", 3, 2);
    // A project written on Windows: the options, then slot entries naming
    // a bare file and a relative path with '\' separators.
    const std::string text =
        app::formatOptionsFile(tavrel::app::Session::current().options(), app::LocaleDecimalSeparator()) +
        "[Main Window]\r\nFile=data.qel\r\n[Second Window]\r\nFile=Sub\\two.qel\r\n"
        "[Traits Window]\r\nFile=\r\n";
    // Both projects start with the same text, so the later difference between them comes from the
    // name Default.7prj alone. field.7prj is written again just below with more sections.
    for (const char* name : {"field.7prj", "Default.7prj"})
        testsupport::writeFileBytes(moved / name, text);
    // Its folders and batch set named relative to it too: they are taken
    // beside the project, and opening it leaves the current folder alone.
    testsupport::writeFileBytes(moved / "field.7prj",
                                text + "[Folders]\r\nDefault Path=Sub/\r\nUser Data Folder=Sub\r\n"
                                       "[Batch Set]\r\nFile Name=Sub/sets.7set\r\n");
    testsupport::TempDir elsewhere;
    // The current folder is moved to an empty place. A lookup of "data.qel" relative to it would
    // find nothing, so a matrix that opens must have been found beside the project.
    fs::current_path(elsewhere.path());

    fakeUi.fileAnswers.push_back(qs(moved / "field.7prj"));
    trigger("OpenProject");
    // equivalent() compares the folders themselves, so a different spelling of the same path, such
    // as one through a link, does not matter.
    EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
    // The entries are completed but otherwise kept as written: "Sub/" keeps its final slash and
    // "Sub" gets none.
    EXPECT_EQ(f.sharedSettings().defaultPath, (moved / "Sub/").string());
    EXPECT_EQ(f.sharedSettings().userDataFolder, (moved / "Sub").string());
    EXPECT_EQ(f.sharedSettings().batchSetFile, (moved / "Sub" / "sets.7set").string());
    // Compared as paths and not as strings, so doubled separators would not count as a difference.
    // A '\' left in the second entry would, because it is an ordinary character in a file name on
    // Linux.
    EXPECT_EQ(fs::path(tavrel::app::Session::current().slotTable().record(app::MainSlot).path),
              moved / "data.qel");
    EXPECT_EQ(fs::path(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path),
              moved / "Sub" / "two.qel");
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(f.settings().project, (moved / "field.7prj").string());

    trigger("CloseProject");
    fakeUi.fileAnswers.push_back(qs(moved / "Default.7prj"));
    trigger("OpenProject");
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // Default.7prj brings in its files and options, but it must not become the open project or
    // appear in the title.
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_FALSE(f.windowTitle().contains(QStringLiteral(" - Project: ")));
    stop();
}

// File > Close > Project with files open asks whether they go too: No
// keeps the matrices open, Yes closes every file; Cancel keeps the project.
TEST_F(ProjectCommandsTest, ClosingTheProjectAsksWhetherTheFilesGoToo) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "keep.qel", 3, 2);
    const fs::path second = writeMatrix(userFiles() / "keep2.qel", 3, 2);
    openThroughMenu(app::MainSlot, main);
    openThroughMenu(app::SecondSlot, second);
    const fs::path project = userFiles() / "close.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    // The later steps close and open this project, so the test stops here if Save As did not make
    // it the open one.
    ASSERT_EQ(f.settings().project, project.string());

    // Cleared so that the first message counted below is the question asked by CloseProject.
    fakeUi.messages.clear();
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger("CloseProject");
    ASSERT_EQ(fakeUi.messages.size(), 1);
    EXPECT_EQ(fakeUi.messages[0].text, QStringLiteral("Close matrix, graph, and result files also?"));
    // Cancel applies to the whole command: the project stays open, not only its files.
    EXPECT_EQ(f.settings().project, project.string());

    fakeUi.buttonAnswers.push_back(platform::No);
    trigger("CloseProject");
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_FALSE(f.windowTitle().contains(QStringLiteral(" - Project: ")));
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    // With No the slots must keep their paths as well as their windows, since only the tie to the
    // project is dropped.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path, main.string());

    fakeUi.fileAnswers.push_back(qs(project));
    trigger("OpenProject");
    ASSERT_EQ(f.settings().project, project.string());
    fakeUi.messages.clear();
    // The project is opened again first, because the No above had closed it and there would be
    // nothing left to close.
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("CloseProject");
    EXPECT_EQ(fakeUi.messages.front().text, QStringLiteral("Close matrix, graph, and result files also?"));
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);

    // Nothing open: nothing to ask.
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("OpenProject");
    // Prevents a save question from mixing with the answers queued for CloseAll.
    f.setProjectModified(false);
    fakeUi.buttonAnswers.push_back(platform::No); // "Do you also want to close the project?"
    trigger("CloseAll");
    // The state wanted for the last part: a project still open, but no file open with it.
    ASSERT_EQ(f.settings().project, project.string());
    fakeUi.messages.clear();
    fakeUi.buttonAnswers.push_back(platform::No); // the project's own save question
    trigger("CloseProject");
    // Other questions, such as the one about saving, are allowed here. Only the question about the
    // files must not appear, because there are none to close.
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.text, QStringLiteral("Close matrix, graph, and result files also?"));
    EXPECT_TRUE(f.settings().project.empty());
    stop();
}

TEST_F(ProjectCommandsTest, YesToTheSaveQuestionWritesTheModifiedProject) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "m.qel", 3, 2);
    openThroughMenu(app::MainSlot, main);
    const fs::path project = userFiles() / "q.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    // Shows that the file names the matrix before the change, so the empty entry found later must
    // come from the save on closing.
    ASSERT_NE(testsupport::readFileBytes(project).find("File=" + main.string()), std::string::npos);

    trigger("CloseMain");
    // Works out afresh whether the open slots still match the project. The test calls it itself so
    // that the flag is certain to be up to date before CloseProject looks at it.
    f.UpdateProjectModified();
    ASSERT_TRUE(f.projectModified());
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("CloseProject");
    // Only the end of the text is compared, as the message begins with the name of the project.
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral(" has been modified.\rSave project?")));
    // Yes must write the state at the time of closing, with the main slot already empty, and only
    // then let the project go.
    EXPECT_NE(testsupport::readFileBytes(project).find("[Main Window]\r\nFile=\r\n"), std::string::npos);
    EXPECT_TRUE(f.settings().project.empty());
    EXPECT_FALSE(f.projectModified());
    stop();
}

TEST_F(ProjectCommandsTest, AnUnreadableProjectChangesNothing) {
    TMainForm& f = start();
    const fs::path main = writeMatrix(userFiles() / "keep.qel", 3, 2);
    openThroughMenu(app::MainSlot, main);
    fakeUi.fileAnswers.push_back(qs(userFiles() / "absent.7prj"));
    // The file named does not exist. Opening must fail before anything is closed, so the matrix
    // opened above has to be there still.
    trigger("OpenProject");
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not open ")));
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_TRUE(f.settings().project.empty());
    stop();
}

TEST_F(ProjectCommandsTest, DeleteFileAsksFirstAndRefusesAFileInUse) {
    start();
    const fs::path spare = writeMatrix(userFiles() / "spare.qel", 2, 2);
    const fs::path open = writeMatrix(userFiles() / "open.qel", 2, 2);
    // Puts the file into use; the refusal below depends on its being open in a slot.
    openThroughMenu(app::MainSlot, open);

    // Cancel at the question keeps the file.
    fakeUi.fileAnswers.push_back(qs(spare));
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger("DeleteFile");
    // The question has to name the file in full, since it is the user's last chance to notice a
    // wrong choice.
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Delete file\r\r") + qs(spare));
    EXPECT_TRUE(fs::exists(spare));

    // A file open in a slot is refused; the user gives up.
    fakeUi.fileAnswers.push_back(qs(open));
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger("DeleteFile");
    EXPECT_TRUE(fs::exists(open));
    // The wording of the refusal is left open here. It only must not be the ordinary question,
    // which would offer to delete a file in use.
    EXPECT_NE(fakeUi.lastMessage(), QStringLiteral("Delete file\r\r") + qs(open));

    // ... or picks another file, which Yes deletes.
    fakeUi.fileAnswers.push_back(qs(open));
    // File names and button answers wait in two separate lists, used up in turn: open.qel is
    // picked and refused, Yes asks for another file, spare.qel is picked, and the second Yes
    // confirms deleting it.
    fakeUi.buttonAnswers.push_back(platform::Yes);
    fakeUi.fileAnswers.push_back(qs(spare));
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("DeleteFile");
    EXPECT_TRUE(fs::exists(open));
    EXPECT_FALSE(fs::exists(spare));
    stop();
}

TEST_F(ProjectCommandsTest, AProjectNamedOnTheCommandLineIsOpened) {
    const fs::path folder = userFiles() / "cmd";
    fs::create_directories(folder);
    writeMatrix(folder / "data.qel", 3, 2);
    const std::string text =
        app::formatOptionsFile(tavrel::app::Session::current().options(), app::LocaleDecimalSeparator()) +
        "[Main Window]\r\nFile=data.qel\r\n";
    testsupport::writeFileBytes(folder / "field.7prj", text);
    // A matrix named with it is not opened over the project.
    const fs::path other = writeMatrix(userFiles() / "other.qel", 3, 2);
    // Must be set before start(), which is where the named files are opened. The matrix comes
    // first in the list, so the project has to win regardless of the order.
    TMainForm::CommandLineFiles() = QStringList{qs(other), qs(folder / "field.7prj")};
    TMainForm& f = start();
    // The list is shared by the whole process and would be seen by the next start() too, so it is
    // reset as soon as it has been used.
    TMainForm::CommandLineFiles().reset();
    EXPECT_EQ(f.settings().project, (folder / "field.7prj").string());
    EXPECT_EQ(fs::path(tavrel::app::Session::current().slotTable().record(app::MainSlot).path),
              folder / "data.qel");
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // other.qel must not turn up in the next free slot either.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    stop();
}

TEST_F(ProjectCommandsTest, AProjectBringsBackTheWindowPlaces) {
    start();
    // The result window keeps its place (the matrix windows are laid out
    // by the program at each opening).
    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    // The record does not hold its window as a QWidget, so a dynamic_cast is needed to reach the
    // widget. It gives null if the slot is empty.
    auto* window =
        dynamic_cast<QWidget*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_NE(window, nullptr);
    // The place on the screen belongs to the frame around the window, so it is the parent that is
    // moved here and measured at the end.
    QWidget* frame = window->parentWidget();
    ASSERT_NE(frame, nullptr);
    // Four different numbers, so that left and top or width and height exchanged in the file would
    // be noticed.
    frame->setGeometry(37, 41, 300, 200);
    const app::WindowPlace preview{500, 400, 10, 20, 0};
    tavrel::app::Session::current().places().printPreview = preview;
    const fs::path project = userFiles() / "placed.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));

    fakeUi.buttonAnswers.push_back(platform::No); // the files are closed next
    trigger("CloseProject");
    trigger("CloseAll");
    // Both remembered places are overwritten after closing. Without this, values still held in
    // memory could pass for values read from the project.
    tavrel::app::Session::current().places().printPreview = app::WindowPlace{640, 480, 0, 0, 0};
    tavrel::app::Session::current().slotTable().record(app::ResultSlot).left =
        tavrel::app::Session::current().slotTable().record(app::ResultSlot).top = 0;
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("OpenProject");
    EXPECT_EQ(tavrel::app::Session::current().places().printPreview, preview);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::ResultSlot).left, 37);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::ResultSlot).top, 41);
    // Fetched again from the record, because the window of the first part was closed and the old
    // pointer must not be used.
    window =
        dynamic_cast<QWidget*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget()->geometry(), QRect(37, 41, 300, 200));
    stop();
}

TEST_F(ProjectCommandsTest, AnOlderProjectImportsItsWorksheets) {
    TMainForm& f = start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    // A WK1 worksheet written by Export > Main.
    const fs::path wk1 = userFiles() / "Old.wk1";
    // Stays in force until the older project has been opened, so dialogs that come up during its
    // import are answered here as well.
    modalAnswer = [](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(app::TransferFileType::Wk1);
            return int(QDialog::Accepted);
        }
        if (dialog.windowTitle() == QStringLiteral("Results File Not Saved"))
            return 7; // the export's log is not kept
        return 0;
    };
    fakeUi.fileAnswers.push_back(qs(wk1));
    trigger("ExportMain");
    ASSERT_TRUE(fs::exists(wk1)) << fakeUi.lastMessage().toStdString();
    trigger("CloseAll");
    // The worksheet has to come in through the project alone, so the matrix it was exported from
    // must be gone first.
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);

    const std::string text =
        app::formatOptionsFile(tavrel::app::Session::current().options(), app::LocaleDecimalSeparator()) +
        "[Main Window]\r\nFile=Old.wk1\r\n";
    // The worksheet is named without a folder, so it also has to be found beside the project.
    testsupport::writeFileBytes(userFiles() / "OLD.PRJ", text);
    fakeUi.fileAnswers.push_back(qs(userFiles() / "OLD.PRJ"));
    trigger("OpenProject");
    modalAnswer = nullptr;
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    // The import puts a matrix of the same name beside the worksheet: Old.wk1 becomes Old.qel, and
    // the slot names the new file.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              (userFiles() / "Old.qel").string());
    EXPECT_EQ(app::ImportedSourceFiles()[app::MainSlot], wk1.string());
    EXPECT_TRUE(f.projectHasImports());
    // The project on disk still names Old.wk1 while the slot now holds Old.qel, so it counts as
    // modified directly after opening.
    EXPECT_TRUE(f.projectModified());

    // Save As proposes the project's name without its extension.
    fakeUi.fileAnswers.push_back(QString());
    // The empty answer stands for a cancelled file dialog. Nothing is saved, but the name that was
    // proposed is recorded and can be checked.
    trigger("SaveAsProject");
    ASSERT_FALSE(fakeUi.fileProposals.isEmpty());
    EXPECT_TRUE(fakeUi.fileProposals.back().endsWith(QStringLiteral("/OLD")))
        << fakeUi.fileProposals.back().toStdString();
    stop();
}

// A project that cannot be written says why, as a matrix or results save
// does ("No space left on device." on a full disk; here the folder named
// is a file).
TEST_F(ProjectCommandsTest, AFailedProjectSaveSaysWhy) {
    start();
    openThroughMenu(app::MainSlot, writeMatrix(userFiles() / "main.qel", 3, 2));
    // An ordinary file where a folder is needed makes the save fail for every user, including one
    // whose rights would get past a write-protected folder.
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path project = notAFolder / "pfull.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    // The whole text is compared: the path first, then the reason given by the system, after a
    // "\r" as line break.
    EXPECT_EQ(fakeUi.lastMessage(),
              QStringLiteral("Could not save ") + qs(project) + QStringLiteral(":\rNot a directory."));
    // The failed save must leave the file that stood in the way as it was, neither replaced nor
    // emptied.
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    stop();
}

} // namespace
