// The Graph menu's commands that write the result window (distributions of
// each matrix, dominance curves) with a report there that was not saved:
// each asks about it first, as every analysis does, and a Cancel keeps the
// report on show and runs nothing.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "main/project/TModifiedForm.h"
#include "main/project/TTextForm.h"
#include "matrix/core/TChildParams.h"
#include "options/TDistributionsForm.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "session/core/Session.h"
#include "BuildPaths.h"
#include "PathText.h"

#include <filesystem>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class GraphReportQuestionTest : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        for (const char* module : {"progressgauge7.so", "divisplit7.so", "freqcurves7.so", "rankcurves7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        app::Session::current().options() = app::OptionValues::factory();
        // Set-ups and titles are taken as they are; the question about the
        // unsaved report is recorded and answered by `unsaved`.
        modalAnswer = [this](QDialog& dialog) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                questions << dialog.windowTitle();
                ControlOf<QPushButton>(*modified, unsaved)->click();
                return dialog.result();
            }
            if (auto* distributions = qobject_cast<TDistributionsForm*>(&dialog))
                ControlOf<QComboBox>(*distributions, "VariableComboBox")->setCurrentIndex(0);
            dialog.accept();
            return dialog.result();
        };
    }

    void openExample(const char* menuItem, const char* example) {
        const fs::path file = userFiles() / example;
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / example, file, fs::copy_options::overwrite_existing);
        fakeUi.fileAnswers.push_back(qs(file));
        triggerMenu(*form, menuItem);
    }

    static QString resultText() {
        auto* text =
            dynamic_cast<TTextForm*>(app::Session::current().slotTable().record(app::ResultSlot).window);
        return text ? text->half(0)->toPlainText() : QString();
    }

    QStringList questions;
    const char* unsaved = "Button2"; // Cancel
};

} // namespace

TEST_F(GraphReportQuestionTest, EveryGraphCommandThatWritesTheResultWindowAsksAboutTheUnsavedReport) {
    TMainForm& f = start();
    openExample("OpenMain", "Community.qel");
    openExample("OpenSecond", "Environment.qel");
    triggerMenu(f, "TWINSPAN");
    const QString report = resultText();
    ASSERT_TRUE(report.contains(QStringLiteral("TWINSPAN"))) << report.toStdString();
    ASSERT_TRUE(app::Session::current().slotTable().record(app::ResultSlot).modified);

    for (const char* command : {"DistributionsMain", "DistributionsSecond", "DominanceCurves"}) {
        SCOPED_TRACE(command);
        questions.clear();
        triggerMenu(f, command);
        EXPECT_EQ(questions, QStringList{QStringLiteral("Results File Not Saved")});
        EXPECT_EQ(resultText(), report);
        EXPECT_TRUE(app::Session::current().slotTable().record(app::ResultSlot).modified);
        EXPECT_FALSE(fs::exists(work() / "Distrib.gr"));
    }

    // Discarded, the report gives way to the command's own, and a second
    // command finds nothing left to ask about.
    unsaved = "DiscardButton";
    questions.clear();
    triggerMenu(f, "DominanceCurves");
    EXPECT_EQ(questions, QStringList{QStringLiteral("Results File Not Saved")});
    EXPECT_TRUE(resultText().contains(QStringLiteral("Dominance"))) << resultText().toStdString();
    stop();
}
