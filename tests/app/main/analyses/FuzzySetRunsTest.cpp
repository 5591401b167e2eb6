// Fuzzy set ordination from the main window's Ordination menu through the
// real libraries (the distance writer, the conversion to comma-separated
// work files and setgradient) on the example data, as a user runs it: two
// and then three variables with the randomization test, each ending with
// its report (Sorensen, then the correlation distance) and the apparent memberships in the row graph slot;
// then the ordination graph opens on them.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "graphs/ordination/TGraphMainForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TFuzzyOrderForm.h"
#include "options/TRandomNumbersForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Plays the user for the fuzzy set dialogs. The test sets `variables` and `distance` before it
// triggers a menu item, the dialog handler copies them into the set-up form, and `shown` and
// `graphShown` record which dialogs came up.
class FuzzySetRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"setgradient.so", "distwriter7.so", "dataconvert7.so"});
        // The handler captures `this`, so it reads the fields when a dialog opens, not when it is
        // installed. One handler therefore serves both passes of the test.
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* fso = dynamic_cast<TFuzzyOrderForm*>(&dialog)) {
                ControlOf<QSpinBox>(*fso, "PredictorsSpinEdit")->setValue(variables);
                ControlOf<RadioGroup>(*fso, "DistanceRadioGroup")->setIndex(distance);
                ControlOf<QCheckBox>(*fso, "RandomizationTestCheckBox")->setChecked(true);
            } else if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog)) {
                ControlOf<RadioGroup>(*random, "SourceRadioGroup")->setIndex(1);
                // The seed 17 and the 19 runs come back as lines of the report, where the test
                // looks for them.
                ControlOf<QLineEdit>(*random, "SeedOneEdit")->setText(QStringLiteral("17"));
                ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("19"));
            } else if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog)) {
                // The button's own result is returned at once, because the accept() below would
                // replace it with Accepted.
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            } else if (dynamic_cast<graphs::TGraphMainForm*>(&dialog)) {
                // The graph window only has to appear. It is noted and rejected so that the modal
                // call ends, and it returns before the shared accept().
                graphShown = true;
                dialog.reject();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    // A missing file reads as empty text. For TAVREL.ERR that counts as no error, while a missing
    // RESULT.TXT fails the searches for its headings.
    std::string workText(const char* name) const {
        return fs::exists(work() / name) ? testsupport::readFileBytes(work() / name) : "";
    }

    QStringList shown;
    int variables = 2;
    int distance = 0;
    bool graphShown = false;
};

TEST_F(FuzzySetRuns, TwoAndThreeVariablesWithTheTestThenTheGraph) {
    for (const char* name : {"Community.qel", "Environment.qel"})
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, userFiles() / name,
                      fs::copy_options::overwrite_existing);
    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Community.qel").string()));
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "Environment.qel").string()));
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    // The distance writer and the ordination find and leave their files in
    // the work folder whatever folder is current.
    testsupport::TempDir elsewhere;
    // The folder is changed after the matrices are open, so any work file written by a relative
    // path would land in `elsewhere` and not in the work folder.
    fs::current_path(elsewhere.path());

    // Sorensen with two variables, the correlation distance with three.
    const char* const measures[] = {"Sorensen (Bray-Curtis)", "Correlation"};
    // The loop counter is the fixture's own field, which is how the set-up dialog receives 2 and
    // then 3.
    for (variables = 2; variables <= 3; ++variables) {
        SCOPED_TRACE(variables);
        // These are positions in the dialog's distance list, not in `measures`. Two variables pick
        // index 0 and expect measures[0], Sorensen; three pick index 3 and expect measures[1],
        // Correlation.
        distance = variables == 2 ? 0 : 3;
        QAction* item = form->action(QStringLiteral("FuzzySet"));
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        // Titles and messages of the first pass must go, or they could satisfy or fail the checks
        // of the second.
        shown.clear();
        fakeUi.messages.clear();
        item->trigger();
        settle();
        EXPECT_EQ(workText("TAVREL.ERR"), "");
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        for (const char* title : {"Fuzzy Set Ordination Setup", "Fuzzy Set Ordination Random Numbers"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(title))) << shown.join('|').toStdString();
        // RESULT.TXT is not removed between passes. The measure and the number of variables differ
        // each time, so a report left from the first pass would not match the second.
        const std::string report = workText("RESULT.TXT");
        EXPECT_NE(report.find("ONE-VARIABLE FUZZY SET ORDINATION"), std::string::npos) << report;
        EXPECT_NE(report.find(std::string("Distance measure: ") + measures[variables - 2]),
                  std::string::npos);
        EXPECT_NE(report.find("        17 = Seed for random number generator."), std::string::npos) << report;
        EXPECT_NE(report.find("        19 = number of randomizations"), std::string::npos);
        EXPECT_NE(
            report.find("MULTIDIMENSIONAL FUZZY SET ORDINATION (" + std::to_string(variables) + " variables"),
            std::string::npos)
            << report;
        EXPECT_NE(report.find("   " + std::to_string(variables) + " "), std::string::npos);
        EXPECT_NE(report.find("Fuzzy set ordination completed"), std::string::npos);
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);
        EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::RowSlot).path,
                  (work() / "GRAPHROW.GPH").string());
        // The run must neither move the current folder nor leave a file in it. equivalent()
        // compares the folders themselves, so another spelling of the same path still matches.
        EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
        EXPECT_TRUE(fs::is_empty(elsewhere.path()));
    }
    // This follows the loop, so the graph opens with the row scores of the three-variable run in
    // the slot.
    QAction* graph = form->action(QStringLiteral("Graph2D"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isEnabled());
    graph->trigger();
    settle();
    EXPECT_TRUE(graphShown) << shown.join('|').toStdString();
}

} // namespace
