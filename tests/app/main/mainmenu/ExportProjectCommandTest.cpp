// File > Export > Project from the main menu: the open project's files are
// copied into another folder beside a copy of the project naming them by
// bare names, with the list of copied files; the source's options go with
// it, not the ones in force; the open slots and project stay as they were.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainMenuSupport.h"

#include "main/project/TExportProjectForm.h"
#include "options/core/OptionsTextFolders.h"
#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"

#include "TempDir.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include "session/core/Session.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ExportProjectCommandTest : public MainMenuFixture {
  protected:
    void TearDown() override {
        TExportProjectForm::LastExportFolder().clear();
        MainMenuFixture::TearDown();
    }
    void exportProject(const std::function<int(TExportProjectForm&)>& answer) {
        modalAnswer = [answer](QDialog& dialog) {
            auto* form = dynamic_cast<TExportProjectForm*>(&dialog);
            EXPECT_NE(form, nullptr) << dialog.windowTitle().toStdString();
            return form ? answer(*form) : 0;
        };
        trigger("ExportProject");
        modalAnswer = nullptr;
    }
};

TEST_F(ExportProjectCommandTest, CopiesTheFilesAndCarriesTheSourceOptions) {
    TMainForm& f = start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    openThroughMenu(app::ResultSlot, slotFile(app::ResultSlot));
    auto& pca = tavrel::app::Session::current().options().PcaOptions.PCAOption;
    pca = 2;
    const fs::path project = userFiles() / "site.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const std::string before = testsupport::readFileBytes(project);
    // The options in force now differ from the project's.
    pca = 1;

    const fs::path out = root.path() / "export";
    fs::create_directories(out);
    std::ofstream(out / "Summary.txt") << "kept";
    exportProject([&](TExportProjectForm& form) {
        EXPECT_EQ(ControlOf<QLineEdit>(form, "SourceProjectEdit")->text(), qs(project));
        // Its own folder is refused.
        fakeUi.fileAnswers.push_back(qs(userFiles()));
        form.DestinationButtonClick();
        EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Can not export to same folder."));
        EXPECT_FALSE(ControlOf<QPushButton>(form, "ExportButton")->isEnabled());

        fakeUi.fileAnswers.push_back(qs(out));
        form.DestinationButtonClick();
        EXPECT_EQ(ControlOf<QTableWidget>(form, "ExportStringGrid")->item(0, 0)->text(),
                  qs(out / "Main.qel"));
        EXPECT_EQ(ControlOf<QTableWidget>(form, "ExportStringGrid")->item(5, 0)->foreground().color(),
                  QColor(Qt::red));
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("1 data file to copy"));
        ControlOf<QCheckBox>(form, "OverWriteExistingCheckBox")->setChecked(true);
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("2 data files to copy"));
        ControlOf<QCheckBox>(form, "OverWriteExistingCheckBox")->setChecked(false);
        form.done(QDialog::Accepted);
        return form.result();
    });

    EXPECT_TRUE(fs::exists(out / "Main.qel"));
    EXPECT_EQ(testsupport::readFileBytes(out / "Summary.txt"), "kept");
    EXPECT_EQ(testsupport::readFileBytes(out / "site project file list.txt"),
              (out / "Main.qel").string() + "\r\n");
    EXPECT_EQ(fakeUi.lastMessage(),
              qs(out / "site project file list.txt") + QLatin1Char('\r') + qs(out / "site.7prj") +
                  QLatin1Char('\r') + qs(out / "Main.qel") +
                  QStringLiteral(
                      "\r\rFiles successfully exported.\r\rIf copying to another computer, all files have "
                      "to be in the same folder."));
    app::IniFile exported;
    exported.parse(testsupport::readFileBytes(out / "site.7prj"));
    EXPECT_EQ(exported.readString("Main Window", "File"), "Main.qel");
    // The result file that was not copied is still found from the new folder.
    EXPECT_EQ(exported.readString("Result Window", "File"), slotFile(app::ResultSlot).string());
    // The options part is the source's, whatever is in force now, less
    // the places of the sender's machine it names (the project itself).
    app::IniFile source;
    source.parse(before);
    ASSERT_NE(source.preamble().find(project.string()), std::string::npos);
    EXPECT_EQ(exported.preamble(), app::OptionsTextWithoutFolders(source.preamble()));
    EXPECT_EQ(exported.preamble().find(project.string()), std::string::npos);

    // The open project and slots are as before: saving writes the same files.
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              slotFile(app::MainSlot).string());
    pca = 2;
    trigger("SaveProject");
    EXPECT_EQ(testsupport::readFileBytes(project), before);
    stop();
}

// The copy carries none of the sender's recent-file lists or folders:
// opened from its new folder, File > Open > Main starts in that folder.
TEST_F(ExportProjectCommandTest, AnExportedProjectWorksInItsOwnFolder) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    const fs::path project = userFiles() / "site.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    app::IniFile saved;
    saved.parse(testsupport::readFileBytes(project));
    ASSERT_FALSE(saved.readString("Folders", "Default Path").empty());
    ASSERT_TRUE(saved.hasSection("Main History"));

    const fs::path out = root.path() / "colleague";
    fs::create_directories(out);
    exportProject([&](TExportProjectForm& form) {
        fakeUi.fileAnswers.push_back(qs(out));
        form.DestinationButtonClick();
        form.done(QDialog::Accepted);
        return form.result();
    });
    app::IniFile exported;
    exported.parse(testsupport::readFileBytes(out / "site.7prj"));
    for (const std::string& section : exported.sectionNames())
        EXPECT_EQ(section.find("History"), std::string::npos) << section;
    EXPECT_EQ(exported.readString("Folders", "Default Path"), "");
    EXPECT_EQ(exported.readString("Folders", "User Data Folder"), "");

    // Opened elsewhere, the next open dialog starts beside it.
    fakeUi.fileAnswers.push_back(qs(out / "site.7prj"));
    trigger("OpenProject");
    fakeUi.fileProposals.clear();
    trigger("OpenMain");
    ASSERT_FALSE(fakeUi.fileProposals.isEmpty());
    EXPECT_TRUE(fakeUi.fileProposals.front().startsWith(qs(out)))
        << fakeUi.fileProposals.front().toStdString();
    stop();
}

TEST_F(ExportProjectCommandTest, TheDialogAsksForWhatIsMissing) {
    start();
    exportProject([&](TExportProjectForm& form) {
        form.done(QDialog::Accepted);
        EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Please enter Source Project"));
        EXPECT_EQ(form.result(), QDialog::Rejected);
        fakeUi.fileAnswers.push_back(qs(userFiles() / "none.7prj"));
        form.ProjectFolderBrowseButtonClick();
        form.done(QDialog::Accepted);
        EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Please enter Destination Folder"));
        form.reject();
        return form.result();
    });
    stop();
}

// An export whose copy fails (the second matrix's file is gone here; a full
// disk fails the same way) says why, and leaves the destination folder as
// it was: not the main matrix copied before the failure, nor a project.
TEST_F(ExportProjectCommandTest, AFailedExportSaysWhyAndLeavesNothingBehind) {
    start();
    const fs::path second = userFiles() / "Gone.qel";
    writeMatrix(second, 4, 2);
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    openThroughMenu(app::SecondSlot, second);
    const fs::path project = userFiles() / "site.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    fs::remove(second);

    const fs::path out = root.path() / "export";
    fs::create_directories(out);
    std::ofstream(out / "Summary.txt") << "kept";
    exportProject([&](TExportProjectForm& form) {
        fakeUi.fileAnswers.push_back(qs(out));
        form.DestinationButtonClick();
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("2 data files to copy"));
        form.done(QDialog::Accepted);
        return form.result();
    });
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Could not save ") + qs(second) + QStringLiteral(" to ") +
                                        qs(out / "Gone.qel") + QStringLiteral(":\r") + qs(second) +
                                        QStringLiteral(": No such file or directory."));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(out))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Summary.txt"});
    EXPECT_EQ(testsupport::readFileBytes(out / "Summary.txt"), "kept");
    stop();
}

// The destination folder typed into its box, as a user types it rather
// than browsing for it: taken when the focus leaves the box (the grid
// shows the files going there) and when Export is pressed with the focus
// still in it, the files then copied there, into a folder the export
// makes. A typed name of a file, not a folder, is refused with the reason.
TEST_F(ExportProjectCommandTest, ATypedDestinationFolderIsTakenAsBrowsesChoiceIs) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    const fs::path project = userFiles() / "site.7prj";
    fakeUi.fileAnswers.push_back(qs(project));
    trigger("SaveAsProject");
    ASSERT_TRUE(fs::exists(project));
    const fs::path first = root.path() / "first";
    const fs::path out = root.path() / "export" / "new";
    const fs::path aFile = root.path() / "a file";
    testsupport::writeFileBytes(aFile, "not a folder");
    QString gridAfterTab, shownAfterRefusal;
    QStringList refusals;
    exportProject([&](TExportProjectForm& form) {
        form.show();
        form.activateWindow();
        settle();
        auto* edit = ControlOf<QLineEdit>(form, "DestinationFolderEdit");
        const auto type = [edit](const fs::path& folder) {
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, qs(folder));
        };
        type(first);
        QTest::keyClick(edit, Qt::Key_Tab);
        gridAfterTab = ControlOf<QTableWidget>(form, "ExportStringGrid")->item(0, 0)->text();

        fakeUi.messages.clear();
        type(aFile);
        QTest::keyClick(edit, Qt::Key_Tab);
        for (const auto& m : fakeUi.messages)
            refusals << m.text;
        shownAfterRefusal = edit->text();

        type(out);
        ControlOf<QPushButton>(form, "ExportButton")->click();
        return form.result();
    });
    EXPECT_EQ(gridAfterTab, qs(first / "Main.qel"));
    ASSERT_EQ(refusals.size(), 1);
    EXPECT_TRUE(refusals.front().startsWith(qs(aFile) + QStringLiteral(" is a file, not a folder.")))
        << refusals.front().toStdString();
    EXPECT_EQ(shownAfterRefusal, qs(first) + QLatin1Char('/'));
    EXPECT_FALSE(fs::exists(first / "Main.qel"));
    EXPECT_TRUE(fs::exists(out / "Main.qel")) << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fs::exists(out / "site.7prj"));
    stop();
}

} // namespace
