// The Preferences dialog and Clear File Name Histories, reached through
// their menu commands in the running program.
#include "main/core/FileNameHistories.h"
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"

#include "MainMenuSupport.h"

#include "graphs/common/core/GraphPreferenceSections.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TStressOptions.h"
#include "main/window/TMainForm.h"
#include "main/commands/TMainOptionsForm.h"
#include "base/core/FileUtils.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TMatrixToGraphForm.h"
#include "base/core/IniFile.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <fstream>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace app = tavrel::app;

namespace {

// Runs `steps` on the Preferences dialog, then closes it with `button`.
std::function<int(QDialog&)> onPreferences(std::function<void(TMainOptionsForm&)> steps, bool ok) {
    // Both parameters are captured by copy because the returned function is called after
    // onPreferences has returned. Whatever `steps` itself captures by reference must still live
    // until the command has run.
    return [steps, ok](QDialog& d) {
        auto* form = dynamic_cast<TMainOptionsForm*>(&d);
        if (!form)
            return int(QDialog::Rejected);
        // The steps must run before the click, since either button ends the dialog. Another dialog
        // than Preferences is rejected and never reaches them.
        steps(*form);
        (ok ? ControlOf<QPushButton>(*form, "OKButton") : ControlOf<QPushButton>(*form, "CancelButton"))
            ->click();
        return form->result();
    };
}

} // namespace

using PreferencesCommandsTest = MainMenuFixture;

// Goes through the dialog three times on one set of options: Cancel, then OK with a single change,
// then OK after "All Defaults". Each pass starts from what the previous one left behind.
TEST_F(PreferencesCommandsTest, CancelKeepsEverySwitchAndOkStoresThem) {
    TMainForm& f = start();
    // A reference to the live options, so the later checks see what the dialog stored.
    app::ProgramOptions& o = f.settings().options;
    o.ReopenMaxFiles = 100;
    // A copy, to be compared with the live record after Cancel.
    const app::ProgramOptions before = o;

    // "All Defaults" followed by Cancel changes nothing.
    modalAnswer = onPreferences(
        [](TMainOptionsForm& d) {
            d.findChildren<QCheckBox*>(QStringLiteral("MessageCheckBoxes"))
                .at(TMainOptionsForm::GettingStarted)
                ->click();
            // One box is changed before this button and another after it, so Cancel has to discard
            // single changes as well as the mass reset.
            ControlOf<QPushButton>(d, "AllDefaultsButton")->click();
            ControlOf<QCheckBox>(d, "AnalysisErrorCheckBox")->click();
        },
        false);
    trigger("Preferences");
    // Compares the whole record, including ReopenMaxFiles. It must still be 100, although the
    // dialog cannot show that value: being limited for display alone must not alter the stored
    // number.
    EXPECT_EQ(o, before);

    // Unticking "Getting Started" and OK suppresses the message; a stored
    // 100 shows as 50 and is stored as 50.
    int shownMax = 0;
    modalAnswer = onPreferences(
        [&](TMainOptionsForm& d) {
            // Read before anything is clicked, so this is the value the dialog made of the stored
            // 100 on opening.
            shownMax = ControlOf<QSpinBox>(d, "ReopenMaxFilesSpinEdit")->value();
            d.findChildren<QCheckBox*>(QStringLiteral("MessageCheckBoxes"))
                .at(TMainOptionsForm::GettingStarted)
                ->click();
        },
        true);
    trigger("Preferences");
    EXPECT_EQ(shownMax, 50);
    // The box and the option have opposite senses: a ticked box means the message is shown, so
    // unticking it stores true here.
    EXPECT_TRUE(o.SuppressOpeningMsg);
    EXPECT_EQ(o.ReopenMaxFiles, 50);

    // "All Defaults" and OK: messages and sounds on, paths and hints on, ten
    // files, no cell headings.
    o.AnalysisEndBeep = false;
    // These options are moved away from their defaults first. Otherwise the comparison with
    // ProgramOptionDefaults() could pass without the button having done anything for them.
    o.ReopenFilePaths = false;
    o.ShowCellHeadings = true;
    // Cell headings exist twice, as a stored option and as the flag the running program uses. Both
    // are switched on here because OK must bring both back.
    app::ShowCellHeadings() = true;
    modalAnswer = onPreferences(
        [](TMainOptionsForm& d) { ControlOf<QPushButton>(d, "AllDefaultsButton")->click(); }, true);
    trigger("Preferences");
    EXPECT_EQ(o, app::ProgramOptionDefaults());
    EXPECT_FALSE(app::ShowCellHeadings());
}

// The heading box acts on the running program while the dialog is still open, so Cancel has
// something to undo. The other switches are merely left unstored.
TEST_F(PreferencesCommandsTest, CellHeadingsApplyAtOnceAndCancelTurnsThemBack) {
    TMainForm& f = start();
    app::ShowCellHeadings() = false;
    f.settings().options.ShowCellHeadings = false;
    // Each variable starts with the opposite of what is expected, so the test fails if the steps
    // are never run.
    bool duringDialog = false, hintsEnabledAfterPaths = true, hintsEnabledAgain = false;
    modalAnswer = onPreferences(
        [&](TMainOptionsForm& d) {
            // Flag and option both start as false, so one click switches the headings on.
            ControlOf<QCheckBox>(d, "ShowCellHeadingsCheckBox")->click();
            duringDialog = app::ShowCellHeadings();
            // "Include file paths" ticked disables "Show paths in hint".
            if (ControlOf<QCheckBox>(d, "ReopenFilePathsCheckBox")->isChecked())
                ControlOf<QCheckBox>(d, "ReopenFilePathsCheckBox")->click();
            // The lines above made sure the box is unticked, whatever the stored option was. This
            // click therefore ticks it and must disable the hint box; the next one unticks it and
            // must enable it again.
            ControlOf<QCheckBox>(d, "ReopenFilePathsCheckBox")->click();
            hintsEnabledAfterPaths = ControlOf<QCheckBox>(d, "ReopenFileHintsCheckBox")->isEnabled();
            ControlOf<QCheckBox>(d, "ReopenFilePathsCheckBox")->click();
            hintsEnabledAgain = ControlOf<QCheckBox>(d, "ReopenFileHintsCheckBox")->isEnabled();
        },
        false);
    trigger("Preferences");
    EXPECT_TRUE(duringDialog);
    // Both the running flag and the stored option must be false after Cancel. Looking at the
    // option alone would miss headings left on in the windows.
    EXPECT_FALSE(app::ShowCellHeadings());
    EXPECT_FALSE(f.settings().options.ShowCellHeadings);
    EXPECT_FALSE(hintsEnabledAfterPaths);
    EXPECT_TRUE(hintsEnabledAgain);
}

TEST_F(PreferencesCommandsTest, ClearHistoriesEmptiesFileAndDialogHistoriesButNotProjectsOrBatchLists) {
    TMainForm& f = start();
    // Opening files gives the slots their histories. The ASSERT below makes sure the main one is
    // not empty, as clearing an empty list would prove nothing.
    openAllSlots();
    app::SharedSettings& shared = f.sharedSettings();
    // The first two lists must be emptied. The batch and Save All lists lie in the same map and
    // must survive, so clearing cannot simply empty the map.
    shared.histories["Dendrogram History"] = {"/a/tree.den"};
    shared.histories["Traits Weight History"] = {"/a/w.txt"};
    shared.histories["Batch Main Matrix History"] = {"/a/batch.qel"};
    shared.histories["Save All History"] = {"/a/all"};
    shared.graphWindowFiles[2] = "/a/spp.spa";
    f.settings().projectHistory = {"/a/p.prj"};
    // File names remembered among the analysis options count as history too and have to go with
    // the lists.
    tavrel::app::Session::current().options().SpeciesFile = "/a/species.txt";
    tavrel::app::Session::current().options().MantelTestOptions.ControlMatrixFile = "/a/control.qel";
    bool registeredCleared = false;
    // Other parts of the program can register a function of their own to be called on clearing.
    // This one only notes that it ran, and it holds a reference to a local variable.
    app::RegisterHistoryClearer("test list", [&] { registeredCleared = true; });
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).history.empty());

    // Cancel leaves every history.
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    // The command must ask before it touches anything, so after Cancel neither the slot histories
    // nor the registered function may show an effect.
    trigger("ClearHistories");
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Clear all file name histories?"));
    EXPECT_FALSE(tavrel::app::Session::current().slotTable().record(app::MainSlot).history.empty());
    EXPECT_FALSE(registeredCleared);

    // Moved away from the documents folder, so that its return there can be seen after Yes.
    tavrel::app::Session::current().folders().lastFolder = "/elsewhere/";
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("ClearHistories");
    for (int slot = 0; slot < app::SlotCount; ++slot)
        EXPECT_TRUE(tavrel::app::Session::current().slotTable().record(slot).history.empty()) << slot;
    EXPECT_TRUE(shared.histories["Dendrogram History"].empty());
    EXPECT_TRUE(shared.histories["Traits Weight History"].empty());
    EXPECT_TRUE(shared.graphWindowFiles[2].empty());
    EXPECT_TRUE(tavrel::app::Session::current().options().SpeciesFile.empty());
    EXPECT_TRUE(tavrel::app::Session::current().options().MantelTestOptions.ControlMatrixFile.empty());
    EXPECT_TRUE(registeredCleared);
    // Compared with their full contents, so a list that was shortened or rewritten would fail as
    // well as an emptied one.
    EXPECT_EQ(shared.histories["Batch Main Matrix History"], std::vector<std::string>{"/a/batch.qel"});
    EXPECT_EQ(shared.histories["Save All History"], std::vector<std::string>{"/a/all"});
    EXPECT_EQ(f.settings().projectHistory, std::vector<std::string>{"/a/p.prj"});
    // Clearing also forgets where the user last worked: both the last folder and the user data
    // folder go back to the documents folder.
    EXPECT_EQ(tavrel::app::Session::current().folders().lastFolder,
              tavrel::app::Session::current().folders().documentsFolder);
    EXPECT_EQ(tavrel::app::Session::current().folders().userDataFolder,
              tavrel::app::Session::current().folders().documentsFolder);
    // The function registered above refers to a local of this test and must not be called after it
    // ends. The same name is therefore passed again with a null function.
    app::RegisterHistoryClearer("test list", nullptr);
}

TEST_F(PreferencesCommandsTest, RestoreGraphsDefaultsRestoresEverySection) {
    // The factory file generated by the build stands in the program folder.
    std::filesystem::copy_file(std::string(TAVREL_PROGRAM_DIR) + "/DefaultGraphs7.ini",
                               root.path() / "prog" / "DefaultGraphs7.ini",
                               std::filesystem::copy_options::overwrite_existing);
    // Started only after the copy, so the factory file is in place from the beginning.
    start();
    // One value is changed in each of three separate records, so restoring only some of the
    // sections would be noticed.
    tavrel::app::Session::current().graphOptions().FrameType = 2;
    tavrel::app::Session::current().stressOptions().RandomizedSymbol = 49;
    tavrel::app::Session::current().boxplotOptions().WhiskerCaps = false;
    fakeUi.buttonAnswers.push_back(platform::Cancel);
    trigger("RestoreGraphsDefaults");
    // Cancel must leave the changed value alone. The same command with Yes then restores it.
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().FrameType, 2);
    fakeUi.buttonAnswers.push_back(platform::Yes);
    trigger("RestoreGraphsDefaults");
    // Whole records are compared for the graph and stress options, so fields this test never
    // touched must have their defaults as well.
    EXPECT_EQ(tavrel::app::Session::current().graphOptions(), graphs::GraphOptionDefaults());
    EXPECT_EQ(tavrel::app::Session::current().stressOptions(),
              graphs::recordDefaults<graphs::TStressOptions>());
    EXPECT_EQ(tavrel::app::Session::current().boxplotOptions().WhiskerCaps, true);
}

using MatrixToGraphTest = MainMenuFixture;

TEST_F(MatrixToGraphTest, ProposesTheMatrixTwinAndHandsTheFileToTheModule) {
    // Puts the test's module into the program folder under the file name the command loads.
    // CALLED.TXT and SEEN.OPT in the work folder are read below as the traces of its run.
    std::filesystem::copy_file(TEST_GRIDTOPLOT7, root.path() / "prog" / "gridtoplot7.so",
                               std::filesystem::copy_options::overwrite_existing);
    start();
    openAllSlots();
    QString caption, proposed;
    // Dialogs other than the set-up form are accepted too, so the command goes on to the module.
    // The next test rejects them to stop before it.
    modalAnswer = [&](QDialog& d) {
        if (auto* setup = dynamic_cast<TMatrixToGraphForm*>(&d)) {
            caption = setup->windowTitle();
            proposed = ControlOf<QLineEdit>(*setup, "MatrixGraphFileEdit")->text();
            // With DontOpen the finished graph is not opened, and the command ends with the
            // question about viewing the folder. The No queued below answers that question.
            ControlOf<RadioGroup>(*setup, "NewGraphOpenOptionRadioGroup")
                ->setIndex(TMatrixToGraphForm::DontOpen);
        }
        d.accept();
        return d.result();
    };
    fakeUi.buttonAnswers.push_back(platform::No);
    trigger("MatrixToGraphMain");
    EXPECT_EQ(caption, QStringLiteral("Main Matrix To Graph"));
    // The entry shows only the file name, Main.gph for Main.qel, while the option checked below
    // holds the full path beside the matrix.
    EXPECT_EQ(proposed, QStringLiteral("Main.gph"));
    const std::string twin = (userFiles() / "Main.gph").string();
    EXPECT_EQ(tavrel::app::Session::current().options().Matrix, twin);
    EXPECT_EQ(testsupport::readFileBytes(work() / "CALLED.TXT"), "GRIDTOPLOT7");
    // The module is told the file to write, and the matrix it works on.
    EXPECT_NE(testsupport::readFileBytes(work() / "SEEN.OPT").find(twin), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(work() / "WORK.QEL"));
    EXPECT_EQ(fakeUi.lastMessage(),
              QString::fromStdString(twin) + QStringLiteral(" saved.\r\rDo you want to view the folder?"));
    // The No to the folder question must keep the program from opening anything outside itself.
    EXPECT_TRUE(fakeUi.openedUrls.isEmpty());
}

TEST_F(MatrixToGraphTest, AnExistingTwinIsNotProposedAndOkWaitsForAChosenFile) {
    start();
    openAllSlots();
    // Occupies the name that would be proposed for the second matrix. The entry must then start
    // empty, so an existing graph is not overwritten by just pressing OK.
    std::ofstream(userFiles() / "Second.gph") << "old graph\r\n";
    const std::string chosen = (userFiles() / "Chosen.gph").string();
    bool refusedEmpty = false;
    QString edit;
    modalAnswer = [&](QDialog& d) {
        auto* setup = dynamic_cast<TMatrixToGraphForm*>(&d);
        if (!setup)
            return int(QDialog::Rejected); // the title: cancel, nothing runs
        // OK with an empty entry must be refused and the dialog kept. The same form is then used
        // to choose a file and pressed again.
        setup->okButton()->click();
        refusedEmpty = setup->result() != QDialog::Accepted &&
                       ControlOf<QLineEdit>(*setup, "MatrixGraphFileEdit")->text().isEmpty();
        // Queued before the click, because the button asks for the file name while it is being
        // handled.
        fakeUi.fileAnswers.push_back(QString::fromStdString(chosen));
        ControlOf<QPushButton>(*setup, "GraphFileButton")->click();
        edit = ControlOf<QLineEdit>(*setup, "MatrixGraphFileEdit")->text();
        setup->okButton()->click();
        // Accepted by now, so the command goes on to the title dialog. That one is rejected above,
        // and the module is never called.
        return setup->result();
    };
    trigger("MatrixToGraphSecond");
    EXPECT_TRUE(refusedEmpty);
    EXPECT_TRUE(fakeUi.messages.size() > 0);
    bool sawRefusal = false;
    // Searches all messages, because the refusal need not be the last one shown by the time the
    // command has ended.
    for (const auto& m : fakeUi.messages)
        sawRefusal = sawRefusal || m.text == QStringLiteral("Please select a graph file name.");
    EXPECT_TRUE(sawRefusal);
    EXPECT_EQ(edit, QStringLiteral("Chosen.gph"));
    // The chosen name is kept in the options even though the run was given up afterwards.
    EXPECT_EQ(tavrel::app::Session::current().options().Matrix, chosen);
    EXPECT_FALSE(std::filesystem::exists(work() / "CALLED.TXT"));
}

TEST_F(MatrixToGraphTest, ScatterplotMatrixNeedsThreeQuantitativeVariables) {
    start();
    openAllSlots();
    // The traits matrix of the fixture has two columns.
    trigger("ScatterplotMatrixTraits");
    // The refusal comes as a message before any set-up dialog, so no modal answer has to be
    // prepared here.
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Requires at least three 'Q' variable."));
    // Enough variables: the set-up dialog comes up (closed here as cancelled).
    fakeUi.messages.clear();
    // The messages were cleared first, so the check for an empty list concerns this command alone
    // and not the refusal above.
    trigger("ScatterplotMatrixMain");
    EXPECT_TRUE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(shownModals.contains(QStringLiteral("Scatterplot Matrix")));
}

TEST_F(PreferencesCommandsTest, AViewButtonShowsItsMessageAndTheChoiceMadeThereStays) {
    TMainForm& f = start();
    f.settings().options.SuppressNMSScoresMsg = false;
    bool boxAfterView = true, ordinationViewEnabled = false, updatesViewEnabled = false;
    // Tells afterwards that the Preferences dialog did come up. It is only compared with null,
    // since the dialog may no longer exist once the command has returned.
    QDialog* preferences = nullptr;
    modalAnswer = [&](QDialog& d) {
        // This handler is entered twice, one call inside the other: clicking the View button opens
        // the message while the Preferences call is still running, and the inner call takes the
        // path below this block.
        if (auto* form = dynamic_cast<TMainOptionsForm*>(&d)) {
            preferences = form;
            ordinationViewEnabled = form->findChildren<QPushButton*>(QStringLiteral("ViewButtons"))
                                        .at(TMainOptionsForm::Ordination)
                                        ->isEnabled();
            updatesViewEnabled = form->findChildren<QPushButton*>(QStringLiteral("ViewButtons"))
                                     .at(TMainOptionsForm::SoftwareUpdates)
                                     ->isEnabled();
            // The click returns only when the message has been closed, so the box read next
            // already reflects the choice made there.
            form->findChildren<QPushButton*>(QStringLiteral("ViewButtons"))
                .at(TMainOptionsForm::NMSScores)
                ->click();
            boxAfterView = form->findChildren<QCheckBox*>(QStringLiteral("MessageCheckBoxes"))
                               .at(TMainOptionsForm::NMSScores)
                               ->isChecked();
            // Cancelled on purpose: the choice made in the message is stored at once and must not
            // be undone along with the dialog's own changes.
            ControlOf<QPushButton>(*form, "CancelButton")->click();
            return form->result();
        }
        // The NMS Scores message: "Don't show this message any more".
        if (auto* box = d.findChild<QCheckBox*>())
            box->setChecked(true);
        d.accept();
        return d.result();
    };
    trigger("Preferences");
    ASSERT_NE(preferences, nullptr);
    EXPECT_TRUE(ordinationViewEnabled);
    EXPECT_TRUE(updatesViewEnabled);
    // The box in Preferences must follow the choice. If it stayed ticked, the dialog would
    // contradict the stored option.
    EXPECT_FALSE(boxAfterView);
    // Kept although the dialog was cancelled.
    EXPECT_TRUE(f.settings().options.SuppressNMSScoresMsg);
}

// "Format" of "Matrix Numbers" leads to the matrix number-format dialog.
TEST_F(PreferencesCommandsTest, FormatButtonOpensTheNumberFormatDialog) {
    start();
    QStringList shown;
    modalAnswer = [&](QDialog& d) {
        // Recorded before the dialog is handled, so the nested format dialog is noted as well. Two
        // titles are expected: Preferences and the number format.
        shown << d.windowTitle();
        if (auto* form = dynamic_cast<TMainOptionsForm*>(&d)) {
            // Opens the format dialog from within this call. It is rejected by the inner call
            // before Preferences is cancelled on the next line.
            ControlOf<QPushButton>(*form, "FormatButton")->click();
            ControlOf<QPushButton>(*form, "CancelButton")->click();
            return form->result();
        }
        d.reject();
        return d.result();
    };
    trigger("Preferences");
    EXPECT_EQ(shown.size(), 2);
    EXPECT_TRUE(shown.contains(QStringLiteral("Number Format For Data Matrices")))
        << shown.join(", ").toStdString();
}
