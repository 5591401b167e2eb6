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

#include "QuietProgress.h"
#include "TempDir.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"
#include "RlqReport.h"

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
                opened.push_back({ControlOf<RadioGroup>(*fc, "RandomModelRadioGroup")->index(),
                                  ControlOf<RadioGroup>(*fc, "PAdjustmentRadioGroup")->index()});
                if (cancelSetup) {
                    dialog.reject();
                    return dialog.result();
                }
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
    // The fourth-corner dialog: its model and adjustment as it opened, and
    // whether it is answered with Cancel.
    std::vector<std::pair<int, int>> opened;
    bool cancelSetup = false;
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

// A matrix file of numbers: entities, row and column names, rows of values.
// Column types "Q" unless given (a "C" column holds category codes).
void writeNumbers(const fs::path& file, const char* rowEntity, const char* columnEntity,
                  const std::vector<std::string>& rows, const std::vector<std::string>& columns,
                  const std::vector<std::vector<double>>& values, const std::string& types = {}) {
    app::QelMemoryMatrix m(static_cast<std::int64_t>(rows.size()), static_cast<std::int64_t>(columns.size()));
    m.rowEntity = rowEntity;
    m.columnEntity = columnEntity;
    m.rowNames = rows;
    m.columnNames = columns;
    m.columnTypes.assign(columns.size(), "Q");
    for (std::size_t c = 0; c < types.size() && c < columns.size(); ++c)
        m.columnTypes[c] = std::string(1, types[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            m.at(static_cast<std::int64_t>(r), static_cast<std::int64_t>(c)).setNumber(values[r][c]);
    QuietProgress progress;
    ASSERT_TRUE(app::QelMatrixWriter::write(file, m, progress).ok()) << file;
}

// "Richness, Shannon, and Simpson from CWM matrix" gives them of the CWM
// matrix, worked by hand. P1 holds SpA 3 and SpB 1: the CWMs of T1, T2 and
// T3 are 1.5, 2.5 and 0, so two traits, p = 0.375 and 0.625, H' =
// 0.661563, Simpson 1 - 0.53125 = 0.46875 (its two species would give
// 0.562335 and 0.375). P2 holds SpC alone: CWMs 2, 2 and 4, three traits,
// p = 0.25, 0.25 and 0.5, H' = 1.039721, Simpson 0.625 (one species: 0 and
// 0).
TEST_F(TraitsRuns, RichnessShannonAndSimpsonOfTheCwmMatrix) {
    fs::create_directories(userFiles());
    writeNumbers(userFiles() / "Plots.qel", "Plot", "Species", {"P1", "P2"}, {"SpA", "SpB", "SpC"},
                 {{3, 1, 0}, {0, 0, 2}});
    writeNumbers(userFiles() / "SpTraits.qel", "Species", "Trait", {"SpA", "SpB", "SpC"}, {"T1", "T2", "T3"},
                 {{1, 3, 0}, {3, 1, 0}, {2, 2, 4}});
    start();
    open(app::MainSlot, userFiles() / "Plots.qel");
    open(app::TraitsSlot, userFiles() / "SpTraits.qel");
    run("FunctionalDiversity");
    expectNoError();
    const std::string report = file(work() / "RESULT.TXT");
    EXPECT_NE(report.find("Richness, Shannon and Simpson from the CWM matrix (Plot x   3 traits)"),
              std::string::npos)
        << report;
    struct Expected {
        const char* unit;
        int richness;
        double shannon, simpson;
    };
    const Expected expected[] = {{"P1", 2, 0.661563, 0.468750}, {"P2", 3, 1.039721, 0.625000}};
    const std::size_t table = report.find("FUNCTIONAL DIVERSITY OF Plot");
    ASSERT_NE(table, std::string::npos) << report;
    std::istringstream lines(report.substr(table));
    int seen = 0;
    for (std::string l; std::getline(lines, l);) {
        std::istringstream fields(l);
        int index = 0, richness = -1;
        std::string unit;
        double shannon = -1, simpson = -1;
        if (!(fields >> index >> unit >> richness >> shannon >> simpson))
            continue;
        for (const Expected& e : expected)
            if (unit == e.unit) {
                ++seen;
                EXPECT_EQ(richness, e.richness) << unit;
                EXPECT_NEAR(shannon, e.shannon, 1e-6) << unit;
                EXPECT_NEAR(simpson, e.simpson, 1e-6) << unit;
            }
    }
    EXPECT_EQ(seen, 2) << report;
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

// With a fresh settings folder Traits > Fourth Corner Analysis opens on its
// factory values, "Combined" and "Benjamini & Hochberg"; once the user has
// run it with "Row", it opens on "Row".
TEST_F(TraitsRuns, FourthCornerOpensOnItsFactoryValuesThenOnTheLastChoice) {
    openExamples(true);
    cancelSetup = true;
    run("FourthCorner");
    cancelSetup = false;
    model = 0;
    run("FourthCorner");
    expectNoError();
    cancelSetup = true;
    run("FourthCorner");
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], std::make_pair(5, 2));
    EXPECT_EQ(opened[2], std::make_pair(0, 2));
}

// Traits > Fourth Corner Analysis on plots whose environment holds a
// categorical variable (Soil) and species with a categorical trait (Form):
// the RLQ eigenvalues of the report are ade4's for the same tables with
// Hill and Smith's coding, as the help page says (the R lines are in
// tests/calc/traitenvlink/data/rlq-mixed/ade4-rlq.R).
TEST_F(TraitsRuns, FourthCornerRlqOfCategoricalVariablesAsAde4) {
    fs::create_directories(userFiles());
    const std::vector<std::string> plots = {"P1", "P2", "P3", "P4", "P5", "P6"},
                                   species = {"sp1", "sp2", "sp3", "sp4", "sp5"};
    writeNumbers(userFiles() / "Plots.qel", "Plot", "Species", plots, species,
                 {{4, 0, 1, 2, 0},
                  {3, 1, 0, 0, 2},
                  {0, 5, 2, 1, 0},
                  {1, 2, 3, 0, 4},
                  {0, 0, 4, 3, 1},
                  {2, 1, 0, 5, 3}});
    writeNumbers(userFiles() / "Sites.qel", "Plot", "Variable", plots, {"Elev", "Moist", "Soil"},
                 {{100, 0.2, 1}, {220, 0.5, 2}, {310, 0.9, 3}, {150, 0.4, 1}, {400, 0.7, 2}, {260, 0.3, 3}},
                 "QQC");
    writeNumbers(userFiles() / "SpTraits.qel", "Species", "Trait", species, {"Height", "Seed", "Form"},
                 {{1.5, 12, 1}, {0.4, 30, 2}, {2.2, 8, 1}, {0.9, 22, 2}, {3.1, 5, 2}}, "QQC");
    start();
    open(app::MainSlot, userFiles() / "Plots.qel");
    open(app::SecondSlot, userFiles() / "Sites.qel");
    open(app::TraitsSlot, userFiles() / "SpTraits.qel");
    run("FourthCorner");
    expectNoError();
    const std::string report = file(work() / "RESULT.TXT");
    EXPECT_NE(report.find("Form         Soil         Chi^2"), std::string::npos) << report;
    const std::vector<double> eig = rlqEigenvalues(report);
    const double ade4[] = {0.4319703844136, 0.0081959751657, 0.0002428055645};
    ASSERT_GE(eig.size(), 3u) << report;
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(eig[k], ade4[k], 5e-5 * ade4[k]) << k << "\n" << report;
}

// The same on the example data (Grazing and Lifeform categorical), where
// the figures the menu gave before differed from ade4's: those of
// ade4-rlq.R (tests/calc/traitenvlink/data/rlq-mixed) run on the three
// work files this command writes for the examples.
TEST_F(TraitsRuns, FourthCornerRlqOfTheExamplesAsAde4) {
    openExamples(true);
    run("FourthCorner");
    expectNoError();
    const std::string report = file(work() / "RESULT.TXT");
    const std::vector<double> eig = rlqEigenvalues(report);
    const double ade4[] = {1.216186904989, 0.05219924354803, 0.01038226339812};
    ASSERT_GE(eig.size(), 3u) << report;
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(eig[k], ade4[k], 5e-5 * ade4[k]) << k << "\n" << report;
}

} // namespace
