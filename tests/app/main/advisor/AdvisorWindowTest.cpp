// Advisor > Wizard from the main window: the question tree of the program
// folder, the advisor library told of every step, and the recommended
// steps run through the menu commands.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "main/commands/TWizardForm.h"
#include "matrix/core/TChildParams.h"
#include "options/TPCASetupForm.h"
#include "options/core/SettingsRecords.h"
#include "tavrel/TextLines.h"

#include "TempDir.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Drives the advisor window through its menu command, in a program folder filled for each test,
// and checks what the run leaves in the messages, the work folder and the session's stored place.
// A test sets a script and queues button answers, then triggers the command; the modal hook runs
// the script while the window is open and hands its result back to the form. Scripts copy what
// they see into locals of the test, and the checks follow once the command has returned. The
// session's wizard place links one opening to the next.
class AdvisorWindowTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Of the analysis libraries only princaxes7 is copied here. A test that needs another one
        // copies it itself, and the last test depends on princoords7 being absent.
        for (const char* file : {"advisorcore7.so", "princaxes7.so", "Queries7.txt"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / file, prog() / file);
        fs::copy_file(TAVREL_FAKE_GAUGE, prog() / "progressgauge7.so");
        // The session is reached through a global accessor, so the place is put back to its
        // defaults; a node kept by an earlier test, such as 21, would otherwise be where the
        // window opens, and the first test expects node 1 at step 1.
        tavrel::app::Session::current().places().wizard = app::WizardPlace{};
        // Stands in for the user at each modal dialog: the title is recorded first, so that a test
        // can tell which dialogs came up, and the value returned is the dialog's result.
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs << dialog.windowTitle();
            if (auto* wizard = dynamic_cast<TWizardForm*>(&dialog)) {
                if (onWizard)
                    onWizard(*wizard);
                // The script may already have closed the window through Run or the save button.
                // That result is passed on untouched.
                if (!wizard->isVisible() && wizard->result() != 0)
                    return wizard->result();
                // Zero is both QDialog::Rejected and the value of closeWith when a test sets
                // nothing, so in either case done() is not called and the window's own result of 0
                // goes back as a cancel.
                if (wizard->result() == 0 && closeWith != 0)
                    wizard->done(closeWith);
                return wizard->result();
            }
            // Other dialogs, such as an analysis setup, are accepted with the settings they come
            // up with, which lets the analysis go on to its library.
            dialog.accept();
            return dialog.result();
        };
    }
    fs::path prog() const { return root.path() / "prog"; }
    void openCommunity() {
        const fs::path community = userFiles() / "Community.qel";
        // copy_file throws when the target exists, so a test can call this only once.
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
        form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    }
    void trigger(const char* name) {
        QAction* a = form->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        // Triggering a disabled action does nothing, and the test would then fail far from the
        // cause. The ASSERT macros leave only this helper, not the test that called it.
        ASSERT_TRUE(a->isEnabled()) << name;
        a->trigger();
        settle();
    }

    QStringList shownDialogs;
    // Called inside the modal hook while trigger() is still running, so it may capture locals of
    // the test by reference.
    std::function<void(TWizardForm&)> onWizard;
    int closeWith = 0;
};

// Chooses answer `index` and steps on.
void answer(TWizardForm& w, int index) {
    w.selectAnswer(index);
    // A click on a disabled button is ignored; without this check the later answers of a script
    // would be given at the wrong node.
    ASSERT_TRUE(ControlOf<QPushButton>(w, "NextButton")->isEnabled());
    ControlOf<QPushButton>(w, "NextButton")->click();
}

} // namespace

TEST_F(AdvisorWindowTest, FollowingTheTreeToPcaRunsItAndCopiesTheStepsIntoTheResults) {
    start();
    openCommunity();
    // The advisor library and the analysis it leads to find and leave their
    // files in the work folder whatever folder is current.
    testsupport::TempDir elsewhere;
    fs::current_path(elsewhere.path());
    QString conclusionQuestion, nextCaption, questionCaption, actionCaption;
    int backStep = 0, backAnswer = -1;
    // Steps run 1, 2, 3, then Back to 2, Next to 3 without choosing again, and the last answer
    // leads to step 4, the conclusion at node 21.
    onWizard = [&](TWizardForm& w) {
        EXPECT_EQ(ControlOf<QLabel>(w, "NodeLabel")->text(), QStringLiteral("Node: 1"));
        EXPECT_EQ(ControlOf<QLabel>(w, "StepLabel")->text(), QStringLiteral("Step 1"));
        EXPECT_FALSE(ControlOf<QPushButton>(w, "NextButton")->isEnabled()); // nothing chosen yet
        EXPECT_FALSE(ControlOf<QPushButton>(w, "BackButton")->isEnabled());
        answer(w, 1); // ordination
        answer(w, 1); // measured variables
        // Back returns to the previous question with its answer chosen.
        ControlOf<QPushButton>(w, "BackButton")->click();
        backStep = w.currentStep();
        backAnswer = w.selectedAnswer();
        ControlOf<QPushButton>(w, "NextButton")->click();
        answer(w, 0); // different units
        conclusionQuestion = w.questionText();
        nextCaption = ControlOf<QPushButton>(w, "NextButton")->text();
        questionCaption = ControlOf<QGroupBox>(w, "QuestionGroupBox")->title();
        actionCaption = ControlOf<QGroupBox>(w, "AnswerRadioGroup")->title();
        EXPECT_EQ(ControlOf<QLabel>(w, "StepLabel")->text(), QStringLiteral("Step 4"));
        EXPECT_TRUE(ControlOf<QPushButton>(w, "NextButton")->isEnabled());
        ControlOf<QPushButton>(w, "NextButton")->click(); // Run
    };
    // Queued before the trigger, because the question is asked while the command is still running.
    fakeUi.buttonAnswers.push_back(platform::Yes); // copy the steps
    trigger("Wizard");

    EXPECT_EQ(backStep, 2);
    EXPECT_EQ(backAnswer, 1);
    EXPECT_TRUE(conclusionQuestion.contains(QStringLiteral("Principal components analysis")))
        << conclusionQuestion.toStdString();
    EXPECT_EQ(nextCaption, QStringLiteral("Run"));
    EXPECT_EQ(questionCaption, QStringLiteral("Conclusion"));
    EXPECT_EQ(actionCaption, QStringLiteral("Action"));
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Principal Components Analysis Setup")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    bool asked = false;
    for (const auto& m : fakeUi.messages)
        asked = asked || m.text == QStringLiteral("Copy Wizard steps to results file?");
    EXPECT_TRUE(asked);
    const std::string results = testsupport::readFileBytes(work() / "RESULT.TXT");
    // The record of the steps, then the analysis's own report.
    const std::size_t steps = results.find("answer 1 leads to node 21");
    EXPECT_NE(steps, std::string::npos) << results;
    EXPECT_NE(results.find("Recommended step code 65"), std::string::npos);
    EXPECT_NE(results.find("Advisor closed at node 21"), std::string::npos);
    // The search starts at the record of the steps, so the text of the analysis has to come after
    // it in the file.
    EXPECT_NE(results.find("PCA", steps), std::string::npos);
    // Run keeps the place for the next opening.
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.node, 21);
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.step, 4);
    EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
    EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}

TEST_F(AdvisorWindowTest, GoToNodeCancelAndSaveAndExitKeepOrLeaveThePlace) {
    start();
    openCommunity();
    int notFoundStep = 0;
    // Answer 0 leads to node 2 at step 2. The failed jump to 77 changes neither; the jump to 40
    // starts a new trail at step 1 with nothing to go back to, and answer 2 from there gives node
    // 43 at step 2, the place that is saved.
    onWizard = [&](TWizardForm& w) {
        answer(w, 0);
        w.NodeLabelClick();
        EXPECT_TRUE(ControlOf<QGroupBox>(w, "GoToNodeGroupBox")->isVisibleTo(&w));
        ControlOf<QLineEdit>(w, "GoToNodeEdit")->setText(QStringLiteral("77"));
        ControlOf<QPushButton>(w, "GoToNodeButton")->click(); // no such node
        notFoundStep = w.currentStep();
        EXPECT_EQ(w.currentNode(), 2);
        ControlOf<QLineEdit>(w, "GoToNodeEdit")->setText(QStringLiteral("40"));
        ControlOf<QPushButton>(w, "GoToNodeButton")->click();
        EXPECT_EQ(w.currentNode(), 40);
        EXPECT_EQ(w.currentStep(), 1);
        EXPECT_FALSE(ControlOf<QPushButton>(w, "BackButton")->isEnabled());
        answer(w, 2);
        ControlOf<QPushButton>(w, "SavePlaceButton")->click();
    };
    // Answers are queued in the order the boxes appear: the missing node while the script runs,
    // the copy question later.
    fakeUi.buttonAnswers.push_back(platform::Ok); // node not found
    fakeUi.buttonAnswers.push_back(platform::No); // do not copy the steps
    trigger("Wizard");
    EXPECT_EQ(notFoundStep, 2);
    bool notFound = false, asked = false;
    for (const auto& m : fakeUi.messages) {
        notFound = notFound || m.text == QStringLiteral("Node 77 not found");
        asked = asked || m.text == QStringLiteral("Copy Wizard steps to results file?");
    }
    EXPECT_TRUE(notFound);
    EXPECT_TRUE(asked); // the step count changed
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.node, 43);
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.step, 2);

    // Cancel leaves the stored place; the next opening starts there.
    int openedAt = 0;
    // This script takes no step, so the step count stays as stored and the copy question must not
    // come up.
    onWizard = [&](TWizardForm& w) { openedAt = w.currentNode(); };
    closeWith = QDialog::Rejected;
    fakeUi.messages.clear();
    trigger("Wizard");
    EXPECT_EQ(openedAt, 43);
    EXPECT_EQ(tavrel::app::Session::current().places().wizard.node, 43);
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.text, QStringLiteral("Copy Wizard steps to results file?"));
}

TEST_F(AdvisorWindowTest, ASyntaxErrorInTheTreeNamesItsLine) {
    testsupport::writeFileBytes(prog() / "Queries7.txt",
                                "#1\nStart\n?\n1\n5,Go on\n#3x\nBroken\n?\n0\n#5\nEnd\n?\n0\n");
    start();
    openCommunity();
    onWizard = [&](TWizardForm& w) { answer(w, 0); };
    closeWith = QDialog::Rejected;
    trigger("Wizard");
    const QString expected = QStringLiteral("Error in line 6, node 5\r of ") +
                             QString::fromStdString((prog() / "Queries7.txt").string());
    bool shown = false;
    // All messages are searched, since the error need not be the last one shown.
    for (const auto& m : fakeUi.messages)
        shown = shown || m.text == expected;
    EXPECT_TRUE(shown) << fakeUi.lastMessage().toStdString();
}

TEST_F(AdvisorWindowTest, WithoutTheTreeOrTheLibraryTheWindowDoesNotOpen) {
    fs::remove(prog() / "advisorcore7.so");
    start();
    openCommunity();
    onWizard = [](TWizardForm&) { ADD_FAILURE() << "the window opened"; };
    trigger("Wizard");
    EXPECT_EQ(fakeUi.lastMessage(),
              QString::fromStdString((prog() / "advisorcore7.so").string()) + QStringLiteral(" not found."));
    // The library is still gone at this point, so the check below also requires that with both
    // files absent the last message names the tree.
    fs::remove(prog() / "Queries7.txt");
    trigger("Wizard");
    EXPECT_EQ(fakeUi.lastMessage(),
              QString::fromStdString((prog() / "Queries7.txt").string()) + QStringLiteral(" not found"));
}

TEST_F(AdvisorWindowTest, StepCodesReachTheMenuCommandsOfTheirMatrix) {
    start();
    // Code 16 with no matrix open: both open-matrix messages, nothing runs.
    fakeUi.messages.clear();
    // Calls the form's step table directly, with no advisor window involved.
    form->WizardTable(16);
    settle();
    EXPECT_EQ(fakeUi.messages.size(), 2);
    // A code outside the table does nothing.
    fakeUi.messages.clear();
    form->WizardTable(40);
    EXPECT_TRUE(fakeUi.messages.isEmpty());
    // Code 65 starts the PCA command as its menu entry does.
    openCommunity();
    shownDialogs.clear();
    // Rejecting the setup ends the command before any analysis; its title is enough to show that
    // the code reached the right command.
    modalAnswer = [this](QDialog& d) {
        shownDialogs << d.windowTitle();
        d.reject();
        return d.result();
    };
    form->WizardTable(65);
    settle();
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Principal Components Analysis Setup")));
}

// The tree's conclusions for a row and column summary and a principal
// coordinates analysis: Run starts the command, which runs its library on
// the open community and reports.
TEST_F(AdvisorWindowTest, TheTreeLeadsToTheSummaryAndPcoaWhichRun) {
    // The two conclusions need libraries that SetUp does not copy.
    for (const char* library : {"marginsum7.so", "princoords7.so"})
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / library, prog() / library);
    struct Case {
        // Indexes from zero, chosen in turn from the first question: {1, 2} takes the second
        // answer there and the third at the next node.
        std::vector<int> answers;
        const char* conclusion;
        const char* dialog;
        const char* report;
    };
    const Case cases[] = {
        {{0, 0}, "Row and column summary", "Row/Column Summary", "Row and column summary of "},
        {{1, 2},
         "Principal coordinates analysis (PCoA)",
         "Principal Coordinates Analysis Setup",
         "PCoA completed"},
    };
    // The report of the first run gives way to the second's.
    const auto asBefore = modalAnswer;
    // The earlier hook is captured by value, because modalAnswer is being replaced by this very
    // lambda and calling the member from inside would recurse without end.
    modalAnswer = [asBefore](QDialog& dialog) {
        if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
            ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
            return dialog.result();
        }
        return asBefore(dialog);
    };
    start();
    openCommunity();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.conclusion);
        QString question, caption;
        onWizard = [&](TWizardForm& w) {
            // The first run leaves its conclusion as the stored place, so the second case would
            // open there; starting over brings both back to the first question before their
            // answers are given.
            ControlOf<QPushButton>(w, "StartOverButton")->click();
            for (int index : c.answers)
                answer(w, index);
            question = w.questionText();
            caption = ControlOf<QPushButton>(w, "NextButton")->text();
            ControlOf<QPushButton>(w, "NextButton")->click(); // Run
        };
        shownDialogs.clear();
        // One answer for each run, as the copy question comes up again in the second.
        fakeUi.buttonAnswers.push_back(platform::No); // no copy of the steps
        trigger("Wizard");
        EXPECT_TRUE(question.contains(QString::fromLatin1(c.conclusion))) << question.toStdString();
        EXPECT_EQ(caption, QStringLiteral("Run"));
        EXPECT_TRUE(shownDialogs.contains(QString::fromLatin1(c.dialog)))
            << shownDialogs.join(", ").toStdString();
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
        EXPECT_NE(testsupport::readFileBytes(work() / "RESULT.TXT").find(c.report), std::string::npos);
    }
}

// A single answer is chosen at once; of two recommended steps the second
// is not run when the first did not reach its module.
TEST_F(AdvisorWindowTest, TheRunStopsAfterAStepWhoseModuleDidNotReturn) {
    // Node 1 has a single answer leading to node 2, whose two lines beginning with @ become the
    // run codes 68 and 65, in that order.
    testsupport::writeFileBytes(prog() / "Queries7.txt",
                                "#1\nOnly one way\n?\n1\n2,Yes\n##2\nTwo steps\n?\n2\n@68 PCoA first\n@65\n");
    start();
    openCommunity();
    bool nextAtOnce = false;
    onWizard = [&](TWizardForm& w) {
        // Read before anything is chosen, so it shows the state in which the window opened.
        nextAtOnce = ControlOf<QPushButton>(w, "NextButton")->isEnabled() && w.selectedAnswer() == 0;
        ControlOf<QPushButton>(w, "NextButton")->click();
        EXPECT_EQ(w.runCodes(), (QStringList{QStringLiteral("68"), QStringLiteral("65")}));
        // The first click went on to the conclusion; this one is Run.
        ControlOf<QPushButton>(w, "NextButton")->click();
    };
    fakeUi.buttonAnswers.push_back(platform::Ok); // princoords7 not found
    fakeUi.buttonAnswers.push_back(platform::No); // no copy of the steps
    trigger("Wizard");
    EXPECT_TRUE(nextAtOnce);
    // The setup for code 68 comes up before its library is found missing. The library for code 65
    // is present, so the absence of its setup below shows that the run stopped, not that the
    // second step failed as well.
    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Principal Coordinates Analysis Setup")))
        << shownDialogs.join(", ").toStdString();
    EXPECT_FALSE(shownDialogs.contains(QStringLiteral("Principal Components Analysis Setup")))
        << shownDialogs.join(", ").toStdString();
}
