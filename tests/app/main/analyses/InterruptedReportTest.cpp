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

} // namespace
