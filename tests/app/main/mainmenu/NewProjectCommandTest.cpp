// File > New Project from the main menu: files of the user data folder put
// into the slot entries (dragged, double-clicked or cleared), matrix files
// opened, a workbook imported into a work matrix through the import command,
// graph and result files opened, and the project written naming them.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainMenuSupport.h"

#include "main/transfer/TFileTypeForm.h"
#include "main/project/TNewProjectExcelTypeForm.h"
#include "main/project/TNewProjectForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "matrix/core/TChildParams.h"
#include "base/core/IniFile.h"

#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using NewProjectCommandTest = MainMenuFixture;

// The user clicks into a slot entry: it becomes the page's target.
void clickEntry(QLineEdit* entry) {
    // sendEvent delivers the event before it returns, so the entry is already the target when the
    // next step runs. It does not take ownership, which is why an event on the stack will do.
    QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(entry, &focus);
}

// A slot's entry and its Clear button.
QLineEdit* slotEntry(const TNewProjectForm& form, int slot) {
    // Widgets are found by object name, the slot number appended to a fixed prefix. The temporary
    // string lives until the end of the full expression, so c_str() stays valid during the lookup.
    return ControlOf<QLineEdit>(form, ("SlotEdit" + std::to_string(slot)).c_str());
}
QPushButton* clearButton(const TNewProjectForm& form, int slot) {
    return ControlOf<QPushButton>(form, ("ClearButton" + std::to_string(slot)).c_str());
}

// The ASSERT inside returns from this helper only, not from the test that calls it. If the name is
// missing or occurs twice, the list keeps its earlier selection and the test goes on with a
// failure recorded.
void chooseEntry(QListWidget* list, const QString& name) {
    const auto found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.front());
}

TEST_F(NewProjectCommandTest, FillsTheSlotsAndWritesTheProject) {
    TMainForm& f = start();
    QStringList typeLabels;
    // Runs in place of the user while the menu command is being triggered. A dialog that is not
    // the New Project form gets 0, which is QDialog::Rejected.
    modalAnswer = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TNewProjectForm*>(&dialog);
        if (!form)
            return 0;
        // The answer has to be queued before the button handler is called, because the handler
        // asks for the folder while it runs.
        fakeUi.fileAnswers.push_back(qs(userFiles()));
        form->FileFolderButtonClick();
        EXPECT_EQ(ControlOf<QLineEdit>(*form, "UserDataFolderEdit")->text(),
                  qs(userFiles()) + QLatin1Char('/'));
        EXPECT_EQ(ControlOf<QListWidget>(*form, "QelListBox")->count(), 3); // Main, Second, Traits
        EXPECT_EQ(ControlOf<QListWidget>(*form, "GraphListBox")->count(), 2);
        EXPECT_EQ(ControlOf<QListWidget>(*form, "ResultListBox")->count(), 1);
        // No project name has been typed yet. The same button is checked again after the name is
        // set and must then be enabled.
        EXPECT_FALSE(ControlOf<QPushButton>(*form, "SaveButton")->isEnabled());
        // A double-click fills the page's first entry, or the one clicked.
        chooseEntry(ControlOf<QListWidget>(*form, "QelListBox"), QStringLiteral("Main.qel"));
        // No slot entry has been clicked so far, so the file goes to the main slot. The check of
        // the main record's path after the command is what proves it.
        form->ListEntryChosen(ControlOf<QListWidget>(*form, "QelListBox"));
        // The click must come before ListEntryChosen, since the entry clicked last decides where
        // the file goes.
        clickEntry(slotEntry(*form, app::TraitsSlot));
        chooseEntry(ControlOf<QListWidget>(*form, "QelListBox"), QStringLiteral("Traits.qel"));
        form->ListEntryChosen(ControlOf<QListWidget>(*form, "QelListBox"));
        EXPECT_EQ(slotEntry(*form, app::TraitsSlot)->text(), QStringLiteral("Traits.qel"));
        // Only matrix files have been put into slots, so there is no import whose result could be
        // saved. The workbook test finds this box enabled.
        EXPECT_FALSE(ControlOf<QCheckBox>(*form, "SaveImportedCheckBox")->isEnabled());
        // Cleared before saving: the slot stays empty.
        form->ClearButtonClick(app::TraitsSlot);
        // Looks at the form's own paths and not just at the visible text, because the project is
        // to be written without this file.
        EXPECT_TRUE(form->SlotPaths()[app::TraitsSlot].isEmpty());
        EXPECT_FALSE(clearButton(*form, app::TraitsSlot)->isEnabled());
        // A graph and a result file; a matrix file is refused on no slot,
        // but a workbook has no place in a text slot.
        EXPECT_TRUE(form->PutFile(app::RowSlot, QStringLiteral("Rows.gph")));
        EXPECT_TRUE(form->PutFile(app::ResultSlot, QStringLiteral("Summary.txt")));
        // A refused file makes PutFile return false and leaves the slot as it was: the project
        // written below still names the result file chosen before.
        EXPECT_FALSE(form->PutFile(app::ResultSlot, QStringLiteral("book.xlsx")));
        // PutFile was given a bare name. The form completes it with the user data folder chosen
        // above, and the tool tip shows the full path.
        EXPECT_EQ(form->SlotPaths()[app::RowSlot], qs(userFiles() / "Rows.gph"));
        EXPECT_EQ(slotEntry(*form, app::RowSlot)->toolTip(), qs(userFiles() / "Rows.gph"));
        ControlOf<QLineEdit>(*form, "ProjectFileNameEdit")->setText(QStringLiteral("Fresh"));
        EXPECT_TRUE(ControlOf<QPushButton>(*form, "SaveButton")->isEnabled());
        // Decides the folder of the project file: "Fresh" becomes Fresh.7prj in the user data
        // folder.
        ControlOf<QRadioButton>(*form, "UserDataFolderRadio")->setChecked(true);
        // Accepting can be refused by the form, so the result is read back from it instead of
        // being assumed. The second dialog below relies on the same behaviour.
        form->done(QDialog::Accepted);
        return form->result();
    };
    trigger("NewProject");
    modalAnswer = nullptr;

    const fs::path project = userFiles() / "Fresh.7prj";
    // An ASSERT, because the reading and parsing further down make no sense without the file.
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(f.settings().project, project.string());
    // Path and window are checked separately: the record must name the file, and the file must
    // really have been opened.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              slotFile(app::MainSlot).string());
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::TraitsSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window, nullptr);
    app::IniFile written;
    // The bytes are parsed as an INI file, so these checks depend on the entries and not on line
    // ends or the order of sections.
    written.parse(testsupport::readFileBytes(project));
    EXPECT_EQ(written.readString("Main Window", "File"), slotFile(app::MainSlot).string());
    EXPECT_EQ(written.readString("Traits Window", "File"), "");
    EXPECT_EQ(written.readString("Row Window", "File"), slotFile(app::RowSlot).string());
    EXPECT_EQ(written.readString("Result Window", "File"), slotFile(app::ResultSlot).string());

    // Another new project of the same name asks first; No keeps the dialog.
    fakeUi.buttonAnswers.push_back(platform::No);
    bool stayedOpen = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* form = dynamic_cast<TNewProjectForm*>(&dialog);
        if (!form)
            return 0;
        ControlOf<QLineEdit>(*form, "ProjectFileNameEdit")->setText(QStringLiteral("Fresh"));
        // The form asks about overwriting inside done() and receives the queued No, so its result
        // does not become Accepted. The reject() afterwards ends the dialog.
        form->done(QDialog::Accepted);
        stayedOpen = form->result() != QDialog::Accepted;
        form->reject();
        return form->result();
    };
    trigger("NewProject");
    modalAnswer = nullptr;
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Overwrite existing project?\r\r") + qs(project));
    stop();
}

TEST_F(NewProjectCommandTest, ImportsAWorkbookIntoAWorkMatrix) {
    TMainForm& f = start();
    // Export needs an open matrix, and this one also serves the last check, that New Project
    // closes what was open.
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    // A workbook with the program's header, written by Export > Main.
    const fs::path book = userFiles() / "Field.xlsx";
    modalAnswer = [](QDialog& dialog) {
        if (auto* types = dynamic_cast<TFileTypeForm*>(&dialog)) {
            types->setFileType(app::TransferFileType::Excel);
            return int(QDialog::Accepted);
        }
        return 0;
    };
    fakeUi.fileAnswers.push_back(qs(book));
    trigger("ExportMain");
    ASSERT_TRUE(fs::exists(book)) << fakeUi.lastMessage().toStdString();

    // Counts the questions about the spreadsheet type. One workbook in one slot must lead to
    // exactly one.
    int typeQuestions = 0;
    modalAnswer = [&](QDialog& dialog) {
        if (auto* form = dynamic_cast<TNewProjectForm*>(&dialog)) {
            fakeUi.fileAnswers.push_back(qs(userFiles()));
            form->FileFolderButtonClick();
            // Selecting the row alone places nothing. ListEntryChosen moves the selected file into
            // the entry clicked last, here the second slot.
            chooseEntry(ControlOf<QListWidget>(*form, "ExcelListBox"), QStringLiteral("Field.xlsx"));
            clickEntry(slotEntry(*form, app::SecondSlot));
            form->ListEntryChosen(ControlOf<QListWidget>(*form, "ExcelListBox"));
            EXPECT_TRUE(ControlOf<QCheckBox>(*form, "SaveImportedCheckBox")->isEnabled());
            // With the box off, the imported matrix is not saved beside the workbook. The checks
            // below expect it in the work folder as WORK2.QEL.
            ControlOf<QCheckBox>(*form, "SaveImportedCheckBox")->setChecked(false);
            ControlOf<QLineEdit>(*form, "ProjectFileNameEdit")->setText(QStringLiteral("Imported"));
            ControlOf<QRadioButton>(*form, "UserDataFolderRadio")->setChecked(true);
            form->done(QDialog::Accepted);
            return form->result();
        }
        // The import takes place within the same NewProject command, so its question about the
        // type arrives at this same handler.
        if (auto* ask = dynamic_cast<TNewProjectExcelTypeForm*>(&dialog)) {
            ++typeQuestions;
            EXPECT_EQ(ControlOf<QLabel>(*ask, "MatrixLabel")->text(), QStringLiteral("Second Matrix"));
            EXPECT_EQ(ask->type(), std::nullopt);
            // Accepting without a type must be refused with a message. The dialog can then still
            // be used, and the second done() succeeds once a type is ticked.
            ask->done(QDialog::Accepted);
            EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Please select the spreadsheet type"));
            ControlOf<QRadioButton>(*ask, "HeaderRadio")->setChecked(true);
            ask->done(QDialog::Accepted);
            return ask->result();
        }
        if (dialog.windowTitle() == QStringLiteral("Results File Not Saved"))
            return 7; // the export's log is not kept
        return 0;
    };
    trigger("NewProject");
    modalAnswer = nullptr;
    EXPECT_EQ(typeQuestions, 1);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).path,
              (work() / "WORK2.QEL").string());
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    // The slot's path names the work matrix, so the workbook it came from is remembered separately
    // for each slot.
    EXPECT_EQ(app::ImportedSourceFiles()[app::SecondSlot], book.string());
    const fs::path project = userFiles() / "Imported.7prj";
    ASSERT_TRUE(fs::exists(project));
    EXPECT_EQ(f.settings().project, project.string());
    app::IniFile written;
    written.parse(testsupport::readFileBytes(project));
    // The project names the work matrix and not Field.xlsx.
    EXPECT_EQ(written.readString("Second Window", "File"), (work() / "WORK2.QEL").string());
    // The default "close open files" closed the main matrix.
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    stop();
}

} // namespace
