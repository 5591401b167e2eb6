// Advisor | Show Current Profile from the main window through the real
// profile library: the answers of the profile dialogs and those read from
// the advisor answers file at start-up reach the library through the file.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/TProfilerDistancesForm.h"
#include "options/TProfilerForm.h"
#include "options/core/AdvisorOptionsFile.h"
#include "tavrel/TextLines.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ProfileRun : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path program = root.path() / "prog";
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "datasketch7.so", program / "datasketch7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, program / "progressgauge7.so");
        modalAnswer = [this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* setup = dynamic_cast<TProfilerForm*>(&dialog)) {
                setup->MainAbundancePresenceDataCheckBox->setChecked(true);
            } else if (auto* distances = dynamic_cast<TProfilerDistancesForm*>(&dialog)) {
                startingMeasure = distances->MainDistanceRadioGroup->index();
                distances->MainDistanceRadioGroup->setIndex(3); // Euclidean
            }
            dialog.accept();
            return dialog.result();
        };
    }

    QStringList shownDialogs;
    int startingMeasure = -1;
};

TEST_F(ProfileRun, ProfileDialogsAndStoredAnswersReachTheLibrary) {
    const fs::path community = userFiles() / "Community.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", community);
    // Answers of an earlier session: the goal and a damaged line.
    app::advisorOptions() = app::AdvisorOptions();
    app::AdvisorOptions earlier;
    earlier.Answers.Goal = 4;
    earlier.Answers.Groups = 0;
    std::string stored = app::FormatAdvisorOptions(earlier, "", "");
    stored.replace(stored.find("Groups\r\n1\r\n"), 11, "Groups\r\nx\r\n");
    fs::create_directories(work());
    testsupport::writeFileBytes(work() / "Advisor7.opt", stored);

    start();
    form->ReOpenClick(app::MainSlot, QString::fromStdString(community.string()));
    settle();
    ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr);
    QAction* item = form->action(QStringLiteral("ShowCurrentProfile"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    fakeUi.messages.clear();
    item->trigger();
    settle();

    EXPECT_TRUE(shownDialogs.contains(QStringLiteral("Profiler Setup")));
    EXPECT_EQ(startingMeasure, 0); // species data start on Sorensen
    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
    const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
    EXPECT_NE(report.find(" Data Set Profile "), std::string::npos) << report;

    const std::vector<std::string> lines =
        tavrel::SplitLines(testsupport::readFileBytes(work() / "Advisor7.opt"));
    ASSERT_EQ(lines.size(), 107u);
    EXPECT_EQ(lines[2], "2");              // main matrix holds species data
    EXPECT_EQ(lines[14], "Community.qel"); // main matrix file
    EXPECT_EQ(lines[18], "5");             // goal, read at start-up
    EXPECT_EQ(lines[20], "2");             // groups: the damaged line kept the initial answer
    EXPECT_EQ(lines[104], "4");            // profile distance of the main matrix
    for (const auto& m : fakeUi.messages)
        EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
}

} // namespace
