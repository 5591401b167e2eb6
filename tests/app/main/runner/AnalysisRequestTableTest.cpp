// Every analysis command of the Ordination and Groups menus and the fourth
// corner analysis of the Traits menu, run without the main window: the
// commands answer their dialogs through the commands host, the runner
// performs their request with the libraries of the program folder on the
// example data, and a stand-in for the main window's presenter records the
// request and the outcome. Each row names the module, the work matrices,
// the option items the command sets (by the item table's names, in the
// options file's terms) and what the run must leave.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "QuietProgress.h"

#include "calc/MatrixReader.h"
#include "main/runner/GaugeLoader.h"
#include "QuietMainWindow.h"
#include "main/project/SlotServices.h"
#include "main/commands/TAnalysisCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/core/MainMenuTable.h"
#include "main/runner/RunOutcomeConsumer.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"
#include "options/AnalysisCommandsHost.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TCompareScoresForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/TNMSScoreForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/TRandomNumbersForm.h"

#include "AnalysisDialogAnswers.h"
#include "options/TWeightedAveragingForm.h"
#include "options/FileChoice.h"
#include "session/core/Session.h"
#include "tavrel/OptionItems.h"

#include "FakeGauge.h"
#include "FakeUi.h"
#include "TempDir.h"

#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "BuildPaths.h"

using namespace tavrel::app;
using testsupport::readFileBytes;
using testsupport::TempDir;
namespace fs = std::filesystem;

namespace {

using testsupport::blockedByGrazing;
using testsupport::byGrazing;
using testsupport::pick;

struct DummyWindow : SlotWindow {};

// The matrices open while a command runs.
enum class Data {
    Examples,     // Community, Environment and Traits as shipped
    Quantitative, // Community, and the environment and traits without their categorical columns
    Design,       // Community, and the environment with a blocked design of Grazing
};

// What a run must leave besides its report.
enum Leaves : unsigned {
    Nothing = 0,
    GraphRow = 1,
    GraphColumn = 2,
    Dendrogram = 4,
    TwoWayDendrogram = 8,
    Stress = 16,
};

struct Row {
    std::string command; // the menu table's name of the command
    void (TAnalysisCommands::*click)();
    Data data;
    std::function<void(QDialog&)> answer; // the row's own dialog answers
    std::string module;
    bool copiesSlots;
    // Option items the command sets: the item table's name and the value line.
    std::vector<std::pair<std::string, std::string>> items;
    unsigned leaves;
};

// The stand-in for the main window's presenter: keeps every request, the
// options file it was written with and its outcome.
struct RecordingPresenter : RunOutcomeConsumer {
    struct Run {
        AnalysisRequest request;
        RunOutcome outcome;
        std::string optionsFile;
    };
    std::vector<Run> runs;
    int finished = 0;
    void Apply(const AnalysisRequest& request, const RunOutcome& outcome) override {
        runs.push_back({request, outcome, readFileBytes(request.workFile("TAVREL7.OPT"))});
    }
    void Finish(bool) override { ++finished; }
};

// The value line of the option item named `name` in an options file: the
// file is positional, a version line and then each item's label and values.
std::string itemValue(const std::string& file, const std::string& name) {
    std::vector<std::string> lines;
    std::istringstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    std::size_t at = 1;
    for (const tavrel::options::OptionItem& item : tavrel::options::optionItems()) {
        if (name == item.name)
            return at + 1 < lines.size() ? lines[at + 1] : "?";
        at += 1 + static_cast<std::size_t>(tavrel::options::valueLineCount(item));
    }
    return "no item " + name;
}

// The commands host without a window: dialogs are answered by the row's
// answer and then by a general rule; unsaved results give way.
class TestHost : public testsupport::QuietMainWindow, public AnalysisCommandsHost {
  public:
    std::function<void(QDialog&)> answer;
    QStringList shown;
    DummyWindow windows[SlotCount];
    GaugeLoader gauge{QString::fromStdString(testsupport::FakeGauge::folder())};

    int ExecDialog(QDialog& dialog) override {
        shown << dialog.windowTitle();
        testsupport::askFewRandomizationRuns(dialog);
        if (answer)
            answer(dialog);
        testsupport::chooseEveryEntryOfUnchosenLists(dialog);
        if (dialog.result() == 0)
            dialog.accept();
        return dialog.result();
    }
    int ShowModifiedForm(const ModifiedDialogText&) override { return 7; }
    char DecimalSeparator() override { return '.'; }
};

class AnalysisRequestTable : public ::testing::Test {
  protected:
    void SetUp() override {
        Session& session = Session::current();
        session.options() = OptionValues::factory();
        for (TChildParams& r : session.slotRecords()) {
            r.window = nullptr;
            r.path.clear();
            r.fileName.clear();
            r.modified = r.editing = false;
        }
        session.folders().workFolder = work.path().string() + "/";
        runner.setProgramFolder(QString::fromUtf8(TAVREL_PROGRAM_DIR) + "/");
        runner.SetOutcomeConsumer(&presenter);
        runner.SetRunWindow(nullptr, &host.gauge);
        runner.SetEditCheck([this](int slot) { return slotServices.EditedOK(slot); });
        fs::current_path(elsewhere.path());
        writeCopy("Environment.qel", data.file("EnvironmentQ.qel"), 3);
        writeCopy("Traits.qel", data.file("TraitsQ.qel"), 3);
        // Units 1-15 and 16-30 (ungrazed and grazed) paired in order, one
        // pair a block.
        writeCopy(
            "Environment.qel", data.file("Design.qel"), 3,
            {{"Grazing",
              [](const calc::CalcMatrix& m, std::int32_t r) { return r < m.nent / 2 ? 1.0 : 2.0; }},
             {"Block", [](const calc::CalcMatrix& m, std::int32_t r) { return 1.0 + r % (m.nent / 2); }}});
        writeCopy("Community.qel", data.file("Calibration.qel"), 16);
    }
    void TearDown() override {
        fs::current_path(savedCwd);
        for (TChildParams& r : Session::current().slotRecords())
            r.window = nullptr;
    }

    struct Extra {
        std::string name;
        std::function<double(const calc::CalcMatrix&, std::int32_t)> value;
    };

    // A copy of an example matrix with its first `keep` columns and the
    // quantitative columns `extras`.
    static void writeCopy(const char* example, const fs::path& file, int keep,
                          const std::vector<Extra>& extras = {}) {
        calc::CalcMatrix m;
        ASSERT_EQ(calc::READMATRIX(std::string(TAVREL_EXAMPLES_DIR) + example, 2, 1, 0, 1, 0, m), 0);
        const int columns = keep + static_cast<int>(extras.size());
        QelMemoryMatrix out(m.nent, columns);
        out.rowEntity = "Unit";
        out.columnEntity = "Variable";
        const auto trimmed = [](const std::string& name) {
            return name.substr(0, name.find_last_not_of(' ') + 1);
        };
        for (int c = 0; c < columns; ++c) {
            const auto at = static_cast<std::size_t>(c);
            out.columnNames[at] = c >= keep ? extras[at - keep].name : trimmed(m.colNames[at]);
            out.columnTypes[at] = "Q";
        }
        for (std::int32_t r = 0; r < m.nent; ++r) {
            out.rowNames[static_cast<std::size_t>(r)] = trimmed(m.rowNames[static_cast<std::size_t>(r)]);
            for (int c = 0; c < columns; ++c)
                out.at(r, c).setNumber(c < keep ? m.at(r, c)
                                                : extras[static_cast<std::size_t>(c - keep)].value(m, r));
        }
        QuietProgress progress;
        const QelWriteResult written = QelMatrixWriter::write(file, out, progress);
        ASSERT_TRUE(written.ok()) << written.message;
    }

    // Opens a matrix file into a slot as far as the commands see it: the
    // slot's path and the names and types of its header.
    void open(int slot, const fs::path& from) {
        const fs::path file = data.file("open" + std::to_string(slot) + "_" + from.filename().string());
        fs::copy_file(from, file, fs::copy_options::overwrite_existing);
        const QelScanResult scan = QelScanner::scanFile(file);
        TChildParams& r = Session::current().slotTable().record(slot);
        r.path = file.string();
        r.fileName = file.filename().string();
        r.rowNames = scan.rowNames;
        r.columnNames = scan.columnNames;
        r.columnTypes.clear();
        for (char type : scan.columnTypes)
            r.columnTypes.emplace_back(1, type);
        r.dataRows = static_cast<std::int32_t>(scan.declaredRows);
        r.dataColumns = static_cast<std::int32_t>(scan.declaredColumns);
        r.rowEntity = scan.rowEntity;
        r.columnEntity = scan.columnEntity;
        r.window = &host.windows[slot];
    }

    void openData(Data which) {
        const fs::path examples(TAVREL_EXAMPLES_DIR);
        open(MainSlot, examples / "Community.qel");
        switch (which) {
        case Data::Examples:
            open(SecondSlot, examples / "Environment.qel");
            open(TraitsSlot, examples / "Traits.qel");
            break;
        case Data::Quantitative:
            open(SecondSlot, data.file("EnvironmentQ.qel"));
            open(TraitsSlot, data.file("TraitsQ.qel"));
            break;
        case Data::Design:
            open(SecondSlot, data.file("Design.qel"));
            open(TraitsSlot, examples / "Traits.qel");
            break;
        }
    }

    fs::path savedCwd = fs::current_path();
    TempDir work, data, elsewhere;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    TestHost host;
    TAnalysisRunner runner{Session::current()};
    SlotServices slotServices{host, Session::current(), runner};
    RecordingPresenter presenter;
    TAnalysisCommands commands{runner, slotServices, host};
};

std::string topMenu(const Command& entry) {
    const Command* e = &entry;
    while (!e->parent.empty())
        e = FindMainMenuEntry(e->parent);
    return e->name;
}

} // namespace

TEST_F(AnalysisRequestTable, EveryAnalysisCommandBuildsItsRequestAndTheRunLeavesItsOutputs) {
    using C = TAnalysisCommands;
    const fs::path files = data.path();
    const auto nmsScores = [this, files](QDialog& d) {
        if (auto* f = dynamic_cast<TNMSScoreForm*>(&d)) {
            std::error_code failed; // a failed NMS row shows as this row's failure too
            fs::copy_file(work.file("GRAPHROW.GPH"), files / "Nms.gph", fs::copy_options::overwrite_existing,
                          failed);
            ControlOf<FileChoice>(*f, "CalibrationDataFile")->Pick((files / "Calibration.qel").string());
            ControlOf<FileChoice>(*f, "CalibrationScoresFile")->Pick((files / "Nms.gph").string());
        }
    };
    const auto compareScores = [this, files](QDialog& d) {
        if (auto* f = dynamic_cast<TCompareScoresForm*>(&d)) {
            std::error_code failed;
            fs::copy_file(work.file("GRAPHROW.GPH"), files / "Pca.gph", fs::copy_options::overwrite_existing,
                          failed);
            ControlOf<FileChoice>(*f, "GraphFile1stComboBox")->Pick((files / "Pca.gph").string());
            ControlOf<FileChoice>(*f, "GraphFile2ndComboBox")->Pick((files / "Nms.gph").string());
            ControlOf<QLineEdit>(*f, "Axes1stEdit")->setText(QStringLiteral("2"));
            ControlOf<QLineEdit>(*f, "Axes2ndEdit")->setText(QStringLiteral("2"));
        }
    };
    const auto traitsWeigh = [](QDialog& d) {
        if (auto* f = dynamic_cast<TWeightedAveragingForm*>(&d))
            ControlOf<RadioGroup>(*f, "WARadioGroup")->setIndex(1);
    };
    const std::vector<std::pair<std::string, std::string>> condensed = {{"ImportExportOption", "2"},
                                                                        {"ExportName", "DECO.FIL"}};
    const auto with = [](std::vector<std::pair<std::string, std::string>> items, std::string name,
                         std::string value) {
        items.emplace_back(std::move(name), std::move(value));
        return items;
    };
    const Row rows[] = {
        // Ordination
        {"BrayCurtis", &C::BrayClick, Data::Examples, nullptr, "ENDPOINTORD7", true, {}, GraphRow},
        {"CCA",
         &C::CCAClick,
         Data::Examples,
         nullptr,
         "CONSTRORD7",
         true,
         {{"CCA", "0"}},
         GraphRow | GraphColumn},
        {"DCA", &C::DCAClick, Data::Examples, nullptr, "DETRENDORD7", true, with(condensed, "DCARA", "1"),
         GraphRow},
        {"NMS", &C::NMSClick, Data::Examples, nullptr, "RANKSCALING7", true, {}, GraphRow | Stress},
        {"NMSScores", &C::NMSScoresClick, Data::Examples, nmsScores, "PLACEROWS7", true, {}, Nothing},
        {"PCA", &C::PCAClick, Data::Examples, nullptr, "PRINCAXES7", true, {}, GraphRow | GraphColumn},
        {"CompareScores",
         &C::CompareScoresClick,
         Data::Examples,
         compareScores,
         "MATCORRTEST7",
         true,
         {{"MantelFlag", "1"}},
         Nothing},
        {"PCoA", &C::PCoAClick, Data::Examples, nullptr, "PRINCOORDS7", true, {}, GraphRow},
        {"RA", &C::RAClick, Data::Examples, nullptr, "DETRENDORD7", true, with(condensed, "DCARA", "2"),
         GraphRow},
        {"RDA",
         &C::RDAClick,
         Data::Examples,
         nullptr,
         "CONSTRORD7",
         true,
         {{"CCA", "1"}},
         GraphRow | GraphColumn},
        {"dbRDA", &C::dbRDAClick, Data::Examples, nullptr, "CONSTRORD7", true, {{"CCA", "2"}}, GraphRow},
        // The traits weigh the species: the product of the main and the
        // traits matrix, divided by the column totals.
        {"WeightedAveraging",
         &C::WeightedAveragingClick,
         Data::Quantitative,
         traitsWeigh,
         "MATMULTIPLY7",
         true,
         {{"MultiplyType", "5"}, {"Normalize", "1"}, {"Divide", "3"}, {"Multiply", "3"}},
         GraphRow},
        // Its command writes the module's own inputs first.
        {"FuzzySet", &C::FuzzyOrdClick, Data::Quantitative, nullptr, "SETGRADIENT", false, {}, GraphRow},
        // Groups
        {"ClusterAnalysis",
         &C::ClusterAnalysisClick,
         Data::Examples,
         nullptr,
         "HIERJOIN7",
         true,
         {{"ClusterTwoWay", "1"}},
         Dendrogram},
        {"TwoWayCluster",
         &C::TwoWayClusterAnalysisClick,
         Data::Examples,
         nullptr,
         "HIERJOIN7",
         true,
         {{"ClusterTwoWay", "2"}},
         TwoWayDendrogram},
        {"MRPP",
         &C::MRPPClick,
         Data::Examples,
         byGrazing,
         "GROUPPERM7",
         true,
         {{"MRPPGroupingMatrix", "2"}},
         Nothing},
        {"MRBP",
         &C::MRBPClick,
         Data::Design,
         blockedByGrazing,
         "BLOCKPERM7",
         true,
         {{"MRPPGroupingMatrix", "2"}},
         Nothing},
        {"TWINSPAN", &C::TWINSPANClick, Data::Examples, nullptr, "DIVISPLIT7", true,
         with(condensed, "DCARA", "3"), Nothing},
        {"IndicatorSpeciesAnalysis",
         &C::IndicatorSpeciesAnalysisClick,
         Data::Examples,
         byGrazing,
         "FIDELVAL7",
         true,
         {{"BlockedISA", "1"}},
         Nothing},
        {"BlockedIndicatorSpeciesAnalysis",
         &C::BlockedIndicatorSpeciesAnalysisClick,
         Data::Design,
         blockedByGrazing,
         "FIDELVAL7",
         true,
         {{"BlockedISA", "2"}, {"MRPPGroupingMatrix", "2"}},
         Nothing},
        {"MantelTest",
         &C::MantelTestClick,
         Data::Quantitative,
         nullptr,
         "MATCORRTEST7",
         true,
         {{"MantelFlag", "0"}},
         Nothing},
        {"PerMANOVA",
         &C::PerMANOVAClick,
         Data::Examples,
         byGrazing,
         "DISTVARIANCE7",
         true,
         {{"PerMANOVASumF", "0"}},
         Nothing},
        {"SumF",
         &C::SumFClick,
         Data::Examples,
         byGrazing,
         "DISTVARIANCE7",
         true,
         {{"PerMANOVASumF", "1"}},
         Nothing},
        // Traits
        {"FourthCorner",
         &C::FourthCornerProblemClick,
         Data::Examples,
         nullptr,
         "TRAITENVLINK",
         false,
         {},
         GraphRow},
    };

    // Every command of the Ordination and Groups menus is in the table.
    std::set<std::string> inTable;
    for (const Row& row : rows)
        inTable.insert(row.command);
    for (const auto& e : MainMenuTable().entries())
        if (e->kind == CommandKind::Item &&
            (topMenu(*e) == "OrdinationMenu" || topMenu(*e) == "GroupsMenu")) {
            EXPECT_TRUE(inTable.count(e->name)) << e->name << " is not in the table";
        }

    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        ASSERT_NE(FindMainMenuEntry(row.command), nullptr);
        openData(row.data);
        ui.messages.clear();
        host.shown.clear();
        host.answer = row.answer;
        presenter.runs.clear();
        fs::current_path(elsewhere.path());
        const int finishedBefore = presenter.finished;
        (commands.*row.click)();

        // The command reached its module through one request and ended.
        ASSERT_EQ(presenter.runs.size(), 1u) << "dialogs: " << host.shown.join(" | ").toStdString();
        EXPECT_EQ(presenter.finished, finishedBefore + 1);
        EXPECT_FALSE(runner.state().BusyFlag);
        const RecordingPresenter::Run& run = presenter.runs.front();
        const AnalysisRequest& request = run.request;
        EXPECT_EQ(request.module, row.module);
        EXPECT_FALSE(request.addIn);
        EXPECT_FALSE(request.batchPlaying);
        EXPECT_EQ(request.workFolder, work.path().string() + "/");
        EXPECT_EQ(request.copySlots, row.copiesSlots);
        EXPECT_EQ(request.graphExpected, (row.leaves & GraphRow) != 0);
        const char* workNames[3] = {"WORK.QEL", "WORK2.QEL", "WORK3.QEL"};
        for (int slot = MainSlot; slot <= TraitsSlot; ++slot) {
            const std::string& file = request.slotFiles[static_cast<std::size_t>(slot)];
            EXPECT_EQ(file, Session::current().slotTable().record(slot).path);
            if (row.copiesSlots) {
                EXPECT_EQ(readFileBytes(work.file(workNames[slot])), readFileBytes(file)) << workNames[slot];
            }
        }
        for (const auto& [name, value] : row.items)
            EXPECT_EQ(itemValue(run.optionsFile, name), value) << name;

        // The run left its report, no error, and the files of its kind.
        const RunOutcome& outcome = run.outcome;
        EXPECT_TRUE(outcome.called);
        EXPECT_FALSE(outcome.failed) << outcome.errorText;
        EXPECT_EQ(outcome.resultFile, work.file("RESULT.TXT").string());
        EXPECT_EQ(!outcome.graphRowFile.empty(), (row.leaves & GraphRow) != 0);
        if (row.leaves & GraphColumn) {
            EXPECT_EQ(outcome.graphColumnFile, work.file("GRAPHCOL.GPH").string());
        }
        EXPECT_EQ(!outcome.graphColumnFile.empty(),
                  !outcome.graphRowFile.empty() && fs::exists(work.file("GRAPHCOL.GPH")));
        EXPECT_EQ(!outcome.dendrogramFile.empty(), (row.leaves & Dendrogram) != 0);
        EXPECT_EQ(!outcome.twoWayDendrogramFile.empty(), (row.leaves & TwoWayDendrogram) != 0);
        EXPECT_EQ(!outcome.tempStressFile.empty(), (row.leaves & Stress) != 0);
        // The work folder was current only while the module ran (the
        // commands that convert their own inputs first make it current).
        if (row.copiesSlots) {
            EXPECT_TRUE(fs::equivalent(fs::current_path(), elsewhere.path()));
        }
        for (const auto& m : ui.messages)
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
    }
}
