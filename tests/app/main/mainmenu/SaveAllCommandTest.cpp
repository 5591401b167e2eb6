// File > Save As > All from the main menu: the files never saved in their
// own right are marked and saved under one base name, each slot is bound to
// its new file, and a new project naming them can be written; names that
// would overwrite a file, or save a file onto itself, are refused.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainMenuSupport.h"

#include "main/project/TSaveAllForm.h"
#include "main/core/ImportedSourceFiles.h"
#include "matrix/core/TChildParams.h"

#include "FileSizeLimit.h"
#include "TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include "session/core/Session.h"
#include "PathText.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class SaveAllCommandTest : public MainMenuFixture {
  protected:
    void TearDown() override {
        TSaveAllForm::KeptChoices() = TSaveAllForm::Choices();
        MainMenuFixture::TearDown();
    }
    // Runs Save As > All; `answer` fills the dialog, and its result closes it.
    void saveAll(const std::function<int(TSaveAllForm&)>& answer) {
        modalAnswer = [answer](QDialog& dialog) {
            auto* form = dynamic_cast<TSaveAllForm*>(&dialog);
            EXPECT_NE(form, nullptr) << dialog.windowTitle().toStdString();
            if (!form)
                return 0;
            return answer(*form);
        };
        trigger("SaveAll");
        modalAnswer = nullptr;
    }
    static void typeBaseName(TSaveAllForm& form, const QString& text) {
        ControlOf<QLineEdit>(form, "BaseNameEdit")->setText(text);
        emit ControlOf<QLineEdit>(form, "BaseNameEdit")->textEdited(text);
    }
    static QString cell(TSaveAllForm& form, int row, int column) {
        return ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(row, column)->text();
    }
    static int accept(TSaveAllForm& form) {
        form.done(QDialog::Accepted);
        return form.result();
    }
};

TEST_F(SaveAllCommandTest, SavesTheUnsavedFilesAndANewProjectNamingThem) {
    TMainForm& f = start();
    // Main is an imported matrix, the graph rows the module's GRAPHROW.GPH
    // and the result the run's RESULT.TXT, opened as the end of a run opens
    // them; the others were saved before.
    std::ofstream(work() / "GRAPHROW.GPH") << "rows\r\n";
    std::ofstream(work() / "RESULT.TXT") << "run\r\n";
    tavrel::app::Session::current().slotTable().record(app::RowSlot).path =
        (work() / "GRAPHROW.GPH").string();
    tavrel::app::Session::current().slotTable().record(app::RowSlot).modified = true;
    f.OpenAText(app::RowSlot);
    f.slotGuard().OpenResultFile();
    settle();
    openAllSlots();
    for (int slot = 0; slot < 6; ++slot)
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << slot;
    app::ImportedSourceFiles()[app::MainSlot] = (userFiles() / "field.xlsx").string();
    const fs::path out = userFiles() / "out";
    fs::create_directories(out);

    saveAll([&](TSaveAllForm& form) {
        // Shown, the grid holds all six rows without scrolling.
        form.show();
        QApplication::processEvents();
        auto* grid = ControlOf<QTableWidget>(form, "SaveAllStringGrid");
        const int last = grid->rowCount() - 1;
        EXPECT_EQ(last, 5);
        EXPECT_LE(grid->rowViewportPosition(last) + grid->rowHeight(last), grid->viewport()->height());
        EXPECT_EQ(grid->rowViewportPosition(0), 0);
        form.hide();
        // Current names, the marked ones in blue.
        EXPECT_EQ(cell(form, 0, 0), QStringLiteral("Main.qel"));
        EXPECT_EQ(cell(form, 3, 0), QStringLiteral("GRAPHROW.GPH"));
        EXPECT_EQ(ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(0, 0)->foreground().color(),
                  QColor(Qt::blue));
        EXPECT_EQ(ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(1, 0)->foreground().color(),
                  QColor(Qt::black));
        EXPECT_EQ(ControlOf<QLabel>(form, "ModifiedLabel")->text(), QStringLiteral("3 files not saved"));
        // No base name: nothing to save.
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("0 files to save"));
        EXPECT_FALSE(ControlOf<QPushButton>(form, "SaveButton")->isEnabled());

        fakeUi.fileAnswers.push_back(qs(out));
        form.FolderBrowseButtonClick();
        EXPECT_EQ(form.SaveFolder(), qs(out) + QLatin1Char('/'));
        typeBaseName(form, QStringLiteral("  Site1"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "BaseNameEdit")->text(), QStringLiteral("Site1"));
        const char* names[6] = {"Site1Main.qel", "", "", "Site1Row.gph", "", "Site1Result.txt"};
        for (int row = 0; row < 6; ++row)
            EXPECT_EQ(cell(form, row, 1), QString::fromLatin1(names[row])) << row;
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("3 files to save"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ProjectNameEdit")->text(), QStringLiteral("Site1.7prj"));

        // All files, and a project in the save folder.
        ControlOf<QCheckBox>(form, "SaveModifiedOnlyCheckBox")->setChecked(false);
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("6 files to save"));
        EXPECT_FALSE(ControlOf<QGroupBox>(form, "ProjectGroupBox")->isEnabled());
        ControlOf<QCheckBox>(form, "SaveAsProjectCheckBox")->setChecked(true);
        EXPECT_TRUE(ControlOf<QGroupBox>(form, "ProjectGroupBox")->isEnabled());
        ControlOf<QRadioButton>(form, "SaveFolderRadio")->setChecked(true);
        return accept(form);
    });

    const char* saved[6] = {"Site1Main.qel", "Site1Second.qel", "Site1Traits.qel",
                            "Site1Row.gph",  "Site1Col.gph",    "Site1Result.txt"};
    for (int slot = 0; slot < 6; ++slot) {
        const fs::path file = out / saved[slot];
        EXPECT_TRUE(fs::exists(file)) << file;
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(slot).path, file.string());
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(slot).fileName, saved[slot]);
        ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(slot).history.empty());
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(slot).history.front(), file.string());
    }
    EXPECT_EQ(testsupport::readFileBytes(out / "Site1Row.gph"), "rows\r\n");
    EXPECT_TRUE(app::ImportedSourceFiles()[app::MainSlot].empty());
    EXPECT_TRUE(
        dynamic_cast<QWidget*>(tavrel::app::Session::current().slotTable().record(app::MainSlot).window)
            ->windowTitle()
            .contains(QStringLiteral("Site1Main.qel")));
    EXPECT_TRUE(
        dynamic_cast<QWidget*>(tavrel::app::Session::current().slotTable().record(app::ResultSlot).window)
            ->windowTitle()
            .contains(QStringLiteral("Site1Result.txt")));

    const fs::path project = out / "Site1.7prj";
    EXPECT_EQ(f.settings().project, project.string());
    const std::string bytes = testsupport::readFileBytes(project);
    EXPECT_NE(bytes.find("[Main Window]\r\nFile=" + (out / "Site1Main.qel").string() + "\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("[Column Window]\r\nFile=" + (out / "Site1Col.gph").string() + "\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("[Result Window]\r\nFile=" + (out / "Site1Result.txt").string() + "\r\n"),
              std::string::npos);

    // Nothing is left unsaved now: with the kept choice "only files not
    // previously saved" back on, there is nothing to save.
    saveAll([&](TSaveAllForm& form) {
        EXPECT_EQ(ControlOf<QLabel>(form, "ModifiedLabel")->text(), QStringLiteral("0 files not saved"));
        EXPECT_TRUE(ControlOf<QCheckBox>(form, "SaveAsProjectCheckBox")->isChecked());
        ControlOf<QCheckBox>(form, "SaveModifiedOnlyCheckBox")->setChecked(true);
        typeBaseName(form, QStringLiteral("Site2"));
        EXPECT_FALSE(ControlOf<QPushButton>(form, "SaveButton")->isEnabled());
        form.reject();
        return form.result();
    });
    stop();
}

TEST_F(SaveAllCommandTest, RefusesExistingFilesAndSavingAFileOntoItself) {
    start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    openThroughMenu(app::SecondSlot, slotFile(app::SecondSlot));
    const fs::path out = userFiles() / "out";
    fs::create_directories(out);
    std::ofstream(out / "KeepSecond.qel") << "old";

    saveAll([&](TSaveAllForm& form) {
        ControlOf<QCheckBox>(form, "SaveModifiedOnlyCheckBox")->setChecked(false);
        fakeUi.fileAnswers.push_back(qs(out));
        form.FolderBrowseButtonClick();
        typeBaseName(form, QStringLiteral("Keep"));
        // The existing target is red and not counted until it may be overwritten.
        EXPECT_EQ(ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(1, 1)->foreground().color(),
                  QColor(Qt::red));
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("1 file to save"));
        ControlOf<QCheckBox>(form, "OverWriteExistingCheckBox")->setChecked(true);
        EXPECT_EQ(ControlOf<QLabel>(form, "SaveLabel")->text(), QStringLiteral("2 files to save"));
        EXPECT_EQ(ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(1, 1)->foreground().color(),
                  QColor(Qt::darkGreen));
        ControlOf<QCheckBox>(form, "OverWriteExistingCheckBox")->setChecked(false);

        // The main file renamed to its own name in its own folder.
        fakeUi.fileAnswers.push_back(qs(userFiles()));
        form.FolderBrowseButtonClick();
        typeBaseName(form, QStringLiteral("X"));
        fakeUi.inputAnswers.push_back(QStringLiteral("Main.qel"));
        form.SaveAllStringGridMouseUp(0, 1);
        EXPECT_EQ(fakeUi.inputPrompts.back(), QStringLiteral("Edit Filename"));
        EXPECT_EQ(cell(form, 0, 1), QStringLiteral("Main.qel"));
        // An existing name: red until overwriting is allowed, then refused
        // as the file itself, and the dialog stays open.
        EXPECT_EQ(ControlOf<QTableWidget>(form, "SaveAllStringGrid")->item(0, 1)->foreground().color(),
                  QColor(Qt::red));
        ControlOf<QCheckBox>(form, "OverWriteExistingCheckBox")->setChecked(true);
        fakeUi.inputAnswers.push_back(QStringLiteral("Main.qel"));
        form.SaveAllStringGridMouseUp(0, 1);
        EXPECT_EQ(accept(form), QDialog::Rejected);
        EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Can not save file to itself: Main.qel"));
        form.reject();
        return form.result();
    });
    EXPECT_EQ(testsupport::readFileBytes(out / "KeepSecond.qel"), "old");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).path,
              slotFile(app::MainSlot).string());
    EXPECT_FALSE(fs::exists(userFiles() / "XSecond.qel"));
    stop();
}

// "Save as new project" with a project name typed without an extension:
// the project file gets ".7prj" as every other project save gives it, so
// that File > Open > Project lists it; an existing project of that name is
// refused until overwriting is allowed.
TEST_F(SaveAllCommandTest, ANewProjectNamedWithoutAnExtensionGetsTheProjectExtension) {
    TMainForm& f = start();
    openThroughMenu(app::MainSlot, slotFile(app::MainSlot));
    const fs::path out = userFiles() / "out";
    fs::create_directories(out);
    std::ofstream(out / "Taken.7prj") << "old";

    const auto typeProjectName = [](TSaveAllForm& form, const QString& text) {
        ControlOf<QLineEdit>(form, "ProjectNameEdit")->setText(text);
        emit ControlOf<QLineEdit>(form, "ProjectNameEdit")->textEdited(text);
    };
    saveAll([&](TSaveAllForm& form) {
        ControlOf<QCheckBox>(form, "SaveModifiedOnlyCheckBox")->setChecked(false);
        fakeUi.fileAnswers.push_back(qs(out));
        form.FolderBrowseButtonClick();
        typeBaseName(form, QStringLiteral("Site1"));
        ControlOf<QCheckBox>(form, "SaveAsProjectCheckBox")->setChecked(true);
        ControlOf<QRadioButton>(form, "SaveFolderRadio")->setChecked(true);
        typeProjectName(form, QStringLiteral("Taken"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ProjectNameEdit")->styleSheet(), QStringLiteral("color: red"));
        EXPECT_TRUE(form.ProjectPath().isEmpty());
        typeProjectName(form, QStringLiteral("Site1proj"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ProjectNameEdit")->styleSheet(),
                  QStringLiteral("color: green"));
        EXPECT_EQ(ControlOf<QLineEdit>(form, "ProjectNameEdit")->toolTip(), qs(out / "Site1proj.7prj"));
        return accept(form);
    });

    const fs::path project = out / "Site1proj.7prj";
    EXPECT_TRUE(fs::exists(project));
    EXPECT_FALSE(fs::exists(out / "Site1proj"));
    EXPECT_EQ(f.settings().project, project.string());
    EXPECT_EQ(testsupport::readFileBytes(out / "Taken.7prj"), "old");
    stop();
}

} // namespace

// Save As > All stopped at the second matrix's file, the disk being full
// for it: after the failure's own message, the command says which files
// were saved (the main matrix, whose window now shows its new file) and
// which were not (the second matrix, the traits, graph and result files,
// the project). The main matrix's copy holds its bytes; the other slots
// keep their files and their windows; nothing else was written.
TEST_F(SaveAllCommandTest, ASaveAllStoppedPartWaySaysWhatWasSavedAndWhatWasNot) {
    start();
    writeMatrix(slotFile(app::SecondSlot), 80, 40);
    openAllSlots();
    const fs::path out = userFiles() / "out";
    fs::create_directories(out);
    const auto mainSize = fs::file_size(slotFile(app::MainSlot));
    const auto secondSize = fs::file_size(slotFile(app::SecondSlot));
    ASSERT_LT(mainSize * 2, secondSize);
    {
        const testsupport::FileSizeLimit full(static_cast<rlim_t>((mainSize + secondSize) / 2));
        ASSERT_TRUE(full.applied());
        saveAll([&](TSaveAllForm& form) {
            ControlOf<QCheckBox>(form, "SaveModifiedOnlyCheckBox")->setChecked(false);
            fakeUi.fileAnswers.push_back(qs(out));
            form.FolderBrowseButtonClick();
            typeBaseName(form, QStringLiteral("S1"));
            ControlOf<QCheckBox>(form, "SaveAsProjectCheckBox")->setChecked(true);
            ControlOf<QRadioButton>(form, "SaveFolderRadio")->setChecked(true);
            return accept(form);
        });
    }
    auto& table = tavrel::app::Session::current().slotTable();
    EXPECT_TRUE(testsupport::readFileBytes(out / "S1Main.qel") ==
                testsupport::readFileBytes(slotFile(app::MainSlot)));
    EXPECT_EQ(table.record(app::MainSlot).path, (out / "S1Main.qel").string());
    for (int slot = app::SecondSlot; slot < 6; ++slot) {
        EXPECT_EQ(table.record(slot).path, slotFile(slot).string()) << slot;
        EXPECT_NE(table.record(slot).window, nullptr) << slot;
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
        << "only the main matrix's copy is written";

    ASSERT_GE(fakeUi.messages.size(), 2);
    const QString failure = fakeUi.messages[fakeUi.messages.size() - 2].text;
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Could not save ") + qs(slotFile(app::SecondSlot)) +
                                   QStringLiteral(" to ") + qs(out / "S1Second.qel")))
        << failure.toStdString();
    const QString said = fakeUi.lastMessage();
    const qsizetype notSaved = said.indexOf(QStringLiteral("\r\rNot saved:\r"));
    ASSERT_GT(notSaved, 0) << said.toStdString();
    const QString savedPart = said.left(notSaved), notSavedPart = said.mid(notSaved);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Save All stopped part way.\r\r"))) << said.toStdString();
    EXPECT_TRUE(savedPart.contains(QStringLiteral("Main Matrix: ") + qs(out / "S1Main.qel") +
                                   QStringLiteral(" (was Main.qel)")))
        << said.toStdString();
    for (const char* name : {"S1Second.qel", "S1Traits.qel", "S1Row.gph", "S1Col.gph", "S1Result.txt"}) {
        EXPECT_FALSE(savedPart.contains(QString::fromLatin1(name))) << name;
        EXPECT_TRUE(notSavedPart.contains(qs(out / name))) << name << ": " << said.toStdString();
    }
    EXPECT_TRUE(notSavedPart.contains(QStringLiteral("Project: ") + qs(out / "S1.7prj")))
        << said.toStdString();
    EXPECT_FALSE(fs::exists(out / "S1.7prj"));
    stop();
}
