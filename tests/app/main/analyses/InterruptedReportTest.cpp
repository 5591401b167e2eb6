// A run the user interrupts in the progress window: a PCA of the example
// community from the Analysis menu through the real library, cancelled at
// its last progress call (its report then lacks only its last part and
// ends, as a finished one does, with the date). The report in RESULT.TXT,
// which F4 appends to the user's results file, says at its end that the
// run was interrupted; the report of a finished run does not.
#include "FakeGauge.h"
#include "MainFormFixture.h"

#include "main/core/RunnerFiles.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"
#include "session/core/Session.h"
#include "tavrel/TextLines.h"

#include "BuildPaths.h"
#include "TempDir.h"

#include <QStringList>

#include <QAction>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// The last line of `file` that holds more than blanks.
std::string lastLine(const fs::path& file) {
    std::string last;
    for (const std::string& line : tavrel::SplitLines(testsupport::readFileBytes(file)))
        if (line.find_first_not_of(" \r") != std::string::npos)
            last = line;
    while (!last.empty() && last.back() == '\r')
        last.pop_back();
    return last;
}

class InterruptedReport : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", examples() / "Community.qel",
                      fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        // The program loads this very gauge, so that the test can ask it
        // to cancel.
        fs::create_symlink(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
        modalAnswer = [](QDialog& dialog) {
            // The last run's report need not be kept.
            if (dynamic_cast<TModifiedForm*>(&dialog))
                return 7;
            if (dialog.windowTitle() == QStringLiteral("Getting Started"))
                dialog.reject();
            else
                dialog.accept();
            return dialog.result();
        };
    }
    void runPca(TMainForm& f) {
        fakeUi.messages.clear();
        f.UpdateMenus();
        f.action(QStringLiteral("PCA"))->trigger();
        settle();
    }
};

TEST_F(InterruptedReport, AnInterruptedRunsReportSaysSoAtItsEnd) {
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenMain", examples() / "Community.qel");
    settle();
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    const fs::path report = work() / "RESULT.TXT";

    // A finished run: its report ends as the library ends it.
    gauge.reset(0);
    runPca(f);
    ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const std::string finished = lastLine(report);
    ASSERT_FALSE(finished.empty());
    EXPECT_EQ(finished.find("interrupted"), std::string::npos) << finished;
    const int calls = gauge.calls(FAKEGAUGE_UPDATE) + gauge.calls(FAKEGAUGE_GAUGE);
    ASSERT_GT(calls, 2);

    // Cancelled at the last progress call, and at the first.
    for (const int cancelAt : {calls, 1}) {
        SCOPED_TRACE(cancelAt);
        gauge.reset(cancelAt);
        runPca(f);
        ASSERT_TRUE(fs::exists(work() / "TAVREL.ERR"));
        EXPECT_EQ(fakeUi.lastMessage().trimmed(), QStringLiteral("Program interrupted by user."));
        EXPECT_EQ(lastLine(report), app::InterruptedReportLine);
    }
}

// The partial report of a cancelled run is the user's to keep or let go,
// as any report: Save As > RESULT.TXT and Append Results (F4) are offered
// and save it byte for byte, and Open > Result File and Exit ask about it
// first (Cancel keeps it, the result window and the program open).
TEST_F(InterruptedReport, AnInterruptedReportIsKeptOrLetGoAsAnyReport) {
    testsupport::FakeGauge gauge;
    ASSERT_TRUE(gauge.loaded()) << gauge.error();
    tavrel::app::Session::current().options() = app::OptionValues::factory();
    TMainForm& f = start();
    openFromFileMenu(f, "OpenMain", examples() / "Community.qel");
    settle();
    QStringList asked;
    modalAnswer = [&asked](QDialog& dialog) {
        if (dynamic_cast<TModifiedForm*>(&dialog)) {
            asked << dialog.windowTitle();
            return 2; // Cancel
        }
        if (dialog.windowTitle() == QStringLiteral("Getting Started"))
            dialog.reject();
        else
            dialog.accept();
        return dialog.result();
    };
    gauge.reset(2);
    runPca(f);
    ASSERT_EQ(fakeUi.lastMessage().trimmed(), QStringLiteral("Program interrupted by user."));
    const fs::path report = work() / "RESULT.TXT";
    ASSERT_EQ(lastLine(report), app::InterruptedReportLine);
    const std::string partial = testsupport::readFileBytes(report);
    const app::TChildParams& result = tavrel::app::Session::current().slotTable().record(app::ResultSlot);
    ASSERT_NE(result.window, nullptr) << "the partial report is not on show";
    EXPECT_TRUE(result.modified);
    f.UpdateMenus();
    EXPECT_TRUE(f.action(QStringLiteral("SaveAsResultTxt"))->isEnabled());
    EXPECT_TRUE(f.action(QStringLiteral("AppendResults"))->isEnabled());

    // Open > Result File asks first; Cancel opens nothing.
    fakeUi.fileAnswers = {QString::fromStdString((userFiles() / "Other.txt").string())};
    testsupport::writeFileBytes(userFiles() / "Other.txt", "other\r\n");
    f.action(QStringLiteral("OpenResult"))->trigger();
    settle();
    EXPECT_EQ(asked, QStringList{QStringLiteral("Results File Not Saved")});
    EXPECT_TRUE(testsupport::readFileBytes(report) == partial);
    EXPECT_TRUE(result.modified);

    // Exit asks too; Cancel keeps the program open.
    asked.clear();
    triggerMenu(f, "Exit");
    EXPECT_EQ(asked, QStringList{QStringLiteral("Results File Not Saved")});
    EXPECT_TRUE(f.isVisible());

    // Save As > RESULT.TXT keeps the partial report as it is.
    const fs::path kept = userFiles() / "Partial.txt";
    fakeUi.fileAnswers = {QString::fromStdString(kept.string())};
    triggerMenu(f, "SaveAsResultTxt");
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_TRUE(testsupport::readFileBytes(kept) == partial);
    EXPECT_FALSE(result.modified);
}

} // namespace
