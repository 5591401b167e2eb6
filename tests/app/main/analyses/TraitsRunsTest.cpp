// The Traits menu's analyses from the main window through the real
// libraries on the example data (Community, Environment, Traits): Functional
// Diversity with every output its dialog offers switched on, and Fourth
// Corner Analysis under each of the six randomization models, each ending
// without an error file; the fourth-corner run leaves its RLQ scores as the
// graph files and the ordination graph opens on them.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "graphs/ordination/TGraphMainForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TFourthCornerForm.h"
#include "options/TFunctionalDiversityForm.h"
#include "options/TRandomNumbersForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include "session/core/Session.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class TraitsRuns : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"traitdiversity7.so", "traitenvlink.so", "dataconvert7.so"});
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (auto* fd = dynamic_cast<TFunctionalDiversityForm*>(&dialog)) {
                for (QCheckBox* box : {ControlOf<QCheckBox>(*fd, "ListTraitDistCheckBox"),
                                       ControlOf<QCheckBox>(*fd, "DoQCheckBox"),
                                       ControlOf<QCheckBox>(*fd, "DoBasicDivCheckBox"),
                                       ControlOf<QCheckBox>(*fd, "DoFDisCheckBox")})
                    if (box->isEnabled())
                        box->setChecked(true);
                const std::pair<FileChoice*, const char*> files[] = {
                    {ControlOf<FileChoice>(*fd, "ListCSVTraitDist"), "SppDistanceTraits.csv"},
                    {ControlOf<FileChoice>(*fd, "ListCWM"), "CWMmatrix.qel"},
                    {ControlOf<FileChoice>(*fd, "DoQseparate"), "RaoQmatrix.csv"},
                    {ControlOf<FileChoice>(*fd, "ListPCoAMatrix"), "PrincCoord.csv"}};
                for (const auto& [choice, name] : files)
                    if (choice->checkBox()->isEnabled()) {
                        choice->checkBox()->setChecked(true);
                        choice->Pick((userFiles() / name).string());
                        written.push_back(name);
                    }
            } else if (auto* fc = dynamic_cast<TFourthCornerForm*>(&dialog)) {
                ControlOf<RadioGroup>(*fc, "RandomModelRadioGroup")->setIndex(model);
            } else if (auto* random = dynamic_cast<TRandomNumbersForm*>(&dialog)) {
                ControlOf<RadioGroup>(*random, "SourceRadioGroup")->setIndex(1);
                ControlOf<QLineEdit>(*random, "SeedOneEdit")->setText(QStringLiteral("17"));
                ControlOf<QLineEdit>(*random, "RandomizationRunsEdit")->setText(QStringLiteral("99"));
            } else if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog)) {
                // Each run's results give way to the next run's.
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            } else if (dynamic_cast<graphs::TGraphMainForm*>(&dialog)) {
                graphShown = true;
                dialog.reject();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        };
    }
    void openExamples(bool second) {
        for (const char* name : {"Community.qel", "Environment.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, userFiles() / name,
                          fs::copy_options::overwrite_existing);
        start();
        open(app::MainSlot, userFiles() / "Community.qel");
        if (second)
            open(app::SecondSlot, userFiles() / "Environment.qel");
        open(app::TraitsSlot, userFiles() / "Traits.qel");
    }
    void open(int slot, const fs::path& file) {
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        fakeUi.messages.clear();
        item->trigger();
        settle();
    }
    std::string file(const fs::path& p) const { return fs::exists(p) ? testsupport::readFileBytes(p) : ""; }
    void expectNoError() {
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << file(work() / "TAVREL.ERR");
        for (const auto& m : fakeUi.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
    }

    QStringList shown;
    std::vector<std::string> written;
    int model = 5;
    bool graphShown = false;
};

TEST_F(TraitsRuns, FunctionalDiversityWithEveryOutput) {
    openExamples(false);
    run("FunctionalDiversity");
    EXPECT_TRUE(shown.contains(QStringLiteral("Traits Functional Diversity")));
    expectNoError();
    const std::string report = file(work() / "RESULT.TXT");
    EXPECT_NE(report.find("FUNCTIONAL DIVERSITY OF TRAITS"), std::string::npos) << report;
    EXPECT_NE(report.find("Rao's Q"), std::string::npos);
    EXPECT_NE(report.find("FDis"), std::string::npos);
    EXPECT_NE(report.find("Functional diversity completed"), std::string::npos);
    EXPECT_GE(written.size(), 3u);
    for (const std::string& name : written)
        EXPECT_TRUE(fs::exists(userFiles() / name)) << name;
}

TEST_F(TraitsRuns, FourthCornerUnderEveryModelAndTheGraphOpens) {
    openExamples(true);
    static const char* const Names[6] = {"Row",         "Column",  "Within Columns",
                                         "Within Rows", "Lottery", "Combined"};
    for (model = 0; model < 6; ++model) {
        run("FourthCorner");
        EXPECT_TRUE(shown.contains(QStringLiteral("Fourth Corner Analysis Setup")));
        expectNoError();
        const std::string report = file(work() / "RESULT.TXT");
        EXPECT_NE(report.find(std::string("Randomization model: ") + Names[model] + " = model"),
                  std::string::npos)
            << shown.join(QStringLiteral("|")).toStdString() << " / "
            << (fakeUi.messages.isEmpty() ? std::string() : fakeUi.lastMessage().toStdString());
        EXPECT_NE(report.find("FOURTH-CORNER STATISTICS"), std::string::npos);
        EXPECT_NE(report.find("        17 = Seed for random number generator."), std::string::npos);
        EXPECT_TRUE(fs::exists(work() / "GRAPHROW.GPH"));
        EXPECT_TRUE(fs::exists(work() / "GRAPHCOL.GPH"));
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr) << model;
        EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::ColumnSlot).window, nullptr)
            << model;
    }
    QAction* graph = form->action(QStringLiteral("Graph2D"));
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isEnabled());
    graph->trigger();
    settle();
    EXPECT_TRUE(graphShown) << shown.join(QStringLiteral("|")).toStdString();
}

} // namespace
