// Every command of the Ordination, Groups, Summary, Modify Data, Traits and
// Tools menus that hands its work to a calculation library, run from the
// main window on the example data with the libraries of the program folder
// (and the test gauge), its dialogs answered with workable choices: each
// reaches its library, which leaves its report and no error file, and no
// command ends with "Could not find". A command of those menus that is
// neither in the table nor among the ones that run no library fails the
// test, so a new command cannot be left out.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "calc/MatrixReader.h"
#include "main/project/TModifiedForm.h"
#include "main/core/MainMenuTable.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "modify/TAppendAugmentMatrixForm.h"
#include "modify/TCombineTraitsForm.h"
#include "modify/TLogTypeForm.h"
#include "modify/TDeleteFForm.h"
#include "modify/TMulAddConstantForm.h"
#include "modify/TRandomSampleForm.h"
#include "modify/TTransPowerForm.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupVariableForm.h"
#include "options/TCompactDataTypeForm.h"
#include "options/TCompareScoresForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TNMSScoreForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/TRandomNumbersForm.h"

#include "AnalysisDialogAnswers.h"
#include "options/TSpeciesListSetupForm.h"
#include "options/TWeightedAveragingForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <system_error>
#include <vector>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

using testsupport::blockedByGrazing;
using testsupport::byGrazing;
using testsupport::pick;

// The matrices open while a command runs.
enum class Data {
    Examples,        // Community, Environment and Traits as shipped
    Quantitative,    // Community, and the environment and traits without their categorical columns
    Design,          // Community, and the environment with a blocked design of Grazing
    TraitsAsMain,    // Traits in the main and the traits slot (rows match)
    CategoricalMain, // Environment (with Grazing) as the main matrix; traits with two categorical columns
    Proportions,     // every matrix's values divided by their column's largest
};

struct Row {
    std::string command; // the menu table's name of the command
    Data data = Data::Examples;
    // Answers the dialogs of this command; dialogs it leaves alone are
    // answered by the general rule (see `answerDialog`).
    std::function<void(QDialog&)> answer = nullptr;
    // A submenu the user passes over first: its opening chooses the matrix
    // the command acts on.
    std::string passOver = {};
};

// Only the first entry of every list is chosen.
void firstEntries(QDialog& dialog) {
    for (QListWidget* list : dialog.findChildren<QListWidget*>())
        if (list->count() > 0 && list->isVisibleTo(&dialog)) {
            list->clearSelection();
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
        }
}

class EveryAnalysisCommand : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        // Every calculation library the build made, as an installation has them.
        for (const auto& entry : fs::directory_iterator(TAVREL_PROGRAM_DIR)) {
            const fs::path& file = entry.path();
            if (file.extension() == ".so" && file.filename() != "progressgauge7.so")
                fs::copy_file(file, root.path() / "prog" / file.filename());
        }
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
        writeDataSets();
        modalAnswer = [this](QDialog& dialog) { return answerDialog(dialog); };
    }

    // An added column: its name, type ("Q" or "C") and value in a row of
    // the example matrix.
    struct Extra {
        std::string name, type;
        std::function<double(const calc::CalcMatrix&, std::int32_t)> value;
    };

    // A copy of an example matrix with only its first `keep` columns, each
    // divided by its largest value when `proportions` is set, and the
    // columns `extras`; the row names get `prefix` in front.
    void writeCopy(const char* example, const fs::path& file, int keep, const std::vector<Extra>& extras = {},
                   const std::string& prefix = "", bool proportions = false) {
        calc::CalcMatrix m;
        ASSERT_EQ(calc::READMATRIX(std::string(TAVREL_EXAMPLES_DIR) + example, 2, 1, 0, 1, 0, m), 0);
        const int columns = keep + static_cast<int>(extras.size());
        app::QelMemoryMatrix out(m.nent, columns);
        out.rowEntity = "Unit";
        out.columnEntity = "Variable";
        const auto trimmed = [](const std::string& name) {
            return name.substr(0, name.find_last_not_of(' ') + 1);
        };
        for (int c = 0; c < columns; ++c) {
            const auto at = static_cast<std::size_t>(c);
            const bool added = c >= keep;
            out.columnNames[at] = added ? extras[at - keep].name : trimmed(m.colNames[at]);
            out.columnTypes[at] = added ? extras[at - keep].type : "Q";
        }
        for (std::int32_t r = 0; r < m.nent; ++r) {
            out.rowNames[static_cast<std::size_t>(r)] =
                prefix + trimmed(m.rowNames[static_cast<std::size_t>(r)]);
            for (int c = 0; c < columns; ++c) {
                double largest = 0;
                for (std::int32_t i = 0; i < m.nent && c < keep; ++i)
                    largest = std::max(largest, static_cast<double>(m.at(i, c)));
                const double divisor = proportions && largest > 0 ? largest : 1.0;
                out.at(r, c).setNumber(c < keep ? m.at(r, c) / divisor
                                                : extras[static_cast<std::size_t>(c - keep)].value(m, r));
            }
        }
        QuietProgress progress;
        const app::QelWriteResult written = app::QelMatrixWriter::write(file, out, progress);
        ASSERT_TRUE(written.ok()) << written.message;
    }

    void writeDataSets() {
        writeCopy("Environment.qel", userFiles() / "EnvironmentQ.qel", 3);
        writeCopy("Traits.qel", userFiles() / "TraitsQ.qel", 3);
        // Units 1-15 and 16-30 (ungrazed and grazed) paired in order, one
        // pair a block.
        writeCopy("Environment.qel", userFiles() / "Design.qel", 3,
                  {{"Grazing", "Q",
                    [](const calc::CalcMatrix& m, std::int32_t r) { return r < m.nent / 2 ? 1.0 : 2.0; }},
                   {"Block", "Q",
                    [](const calc::CalcMatrix& m, std::int32_t r) { return 1.0 + r % (m.nent / 2); }}});
        // The life form, and tall (height above 50) or not.
        writeCopy("Traits.qel", userFiles() / "TraitsC.qel", 3,
                  {{"Lifeform", "C", [](const calc::CalcMatrix& m, std::int32_t r) { return m.at(r, 3); }},
                   {"Tall", "C",
                    [](const calc::CalcMatrix& m, std::int32_t r) { return m.at(r, 0) > 50 ? 1.0 : 2.0; }}});
        // Files some dialogs ask for: a compact-format data file and its
        // species file, and a matrix to augment with.
        testsupport::writeFileBytes(userFiles() / "Trees.dat", "SU1\r\n1 5 2 3 /\r\nSU2\r\n1 4 /\r\n");
        testsupport::writeFileBytes(userFiles() / "Trees.spp",
                                    "1 QUERCGAR Quercus garryana\r\n2 BROMTECT Bromus tectorum\r\n");
        writeCopy("Environment.qel", userFiles() / "MoreColumns.qel", 3);
        writeCopy("Community.qel", userFiles() / "MoreRows.qel", 16, {}, "X");
        writeCopy("Community.qel", userFiles() / "Calibration.qel", 16);
        writeCopy("Community.qel", userFiles() / "CommunityP.qel", 16, {}, "", true);
        writeCopy("Environment.qel", userFiles() / "EnvironmentP.qel", 3, {}, "", true);
        writeCopy("Traits.qel", userFiles() / "TraitsP.qel", 3, {}, "", true);
    }

    void openFresh(int slot, const char* name, const fs::path& from) {
        const fs::path file = userFiles() / "open" / name;
        fs::create_directories(file.parent_path());
        if (fs::exists(file))
            fs::remove(file);
        fs::copy_file(from, file);
        form->ReOpenClick(slot, QString::fromStdString(file.string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }

    // Fresh copies of the matrices of `data`: commands of Modify Data change them.
    void openData(Data data) {
        const fs::path examples(TAVREL_EXAMPLES_DIR);
        const fs::path community = examples / "Community.qel";
        switch (data) {
        case Data::Examples:
            openFresh(app::MainSlot, "Community.qel", community);
            openFresh(app::SecondSlot, "Environment.qel", examples / "Environment.qel");
            openFresh(app::TraitsSlot, "Traits.qel", examples / "Traits.qel");
            break;
        case Data::Quantitative:
            openFresh(app::MainSlot, "Community.qel", community);
            openFresh(app::SecondSlot, "EnvironmentQ.qel", userFiles() / "EnvironmentQ.qel");
            openFresh(app::TraitsSlot, "TraitsQ.qel", userFiles() / "TraitsQ.qel");
            break;
        case Data::Design:
            openFresh(app::MainSlot, "Community.qel", community);
            openFresh(app::SecondSlot, "Design.qel", userFiles() / "Design.qel");
            openFresh(app::TraitsSlot, "Traits.qel", examples / "Traits.qel");
            break;
        case Data::Proportions:
            openFresh(app::MainSlot, "CommunityP.qel", userFiles() / "CommunityP.qel");
            openFresh(app::SecondSlot, "EnvironmentP.qel", userFiles() / "EnvironmentP.qel");
            openFresh(app::TraitsSlot, "TraitsP.qel", userFiles() / "TraitsP.qel");
            break;
        case Data::CategoricalMain:
            openFresh(app::MainSlot, "EnvironmentMain.qel", examples / "Environment.qel");
            openFresh(app::SecondSlot, "Environment.qel", examples / "Environment.qel");
            openFresh(app::TraitsSlot, "TraitsC.qel", userFiles() / "TraitsC.qel");
            break;
        case Data::TraitsAsMain:
            openFresh(app::MainSlot, "TraitsMain.qel", userFiles() / "TraitsQ.qel");
            openFresh(app::SecondSlot, "Environment.qel", examples / "Environment.qel");
            openFresh(app::TraitsSlot, "TraitsQ.qel", userFiles() / "TraitsQ.qel");
            break;
        }
    }

    // Unsaved results give way to the next run; the row's own answers come
    // next; a list with nothing chosen gets every entry (one entry where
    // only one may be chosen); few randomization runs keep the test quick.
    int answerDialog(QDialog& dialog) {
        shown << dialog.windowTitle();
        if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
            ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
            return dialog.result();
        }
        testsupport::askFewRandomizationRuns(dialog);
        if (rowAnswer)
            rowAnswer(dialog);
        testsupport::chooseEveryEntryOfUnchosenLists(dialog);
        if (dialog.isVisible() || dialog.result() == 0)
            dialog.accept();
        return dialog.result();
    }

    // Opens the menus above the command, as a click does (a submenu's
    // opening chooses the matrix some commands act on), then triggers it.
    void trigger(const app::Command& entry, const std::string& passOver) {
        std::vector<std::string> parents;
        if (!passOver.empty())
            parents.push_back(passOver);
        for (const app::Command* e = &entry; !e->parent.empty();) {
            parents.insert(parents.begin() + (passOver.empty() ? 0 : 1), e->parent);
            e = app::FindMainMenuEntry(e->parent);
        }
        for (const std::string& name : parents)
            if (auto* menu = form->findChild<QMenu*>(QString::fromStdString(name)))
                emit menu->aboutToShow();
        QAction* item = form->action(QString::fromStdString(entry.name));
        ASSERT_NE(item, nullptr) << entry.name;
        ASSERT_TRUE(item->isEnabled()) << entry.name;
        item->trigger();
        settle();
    }

    std::function<void(QDialog&)> rowAnswer;
    QStringList shown;
};

// The menu path of an entry, as the user reads it.
std::string menuPath(const app::Command& entry) {
    std::string path = entry.text;
    for (const app::Command* e = &entry; !e->parent.empty();) {
        e = app::FindMainMenuEntry(e->parent);
        path = e->text + " > " + path;
    }
    path.erase(std::remove(path.begin(), path.end(), '&'), path.end());
    return path;
}

std::string topMenu(const app::Command& entry) {
    const app::Command* e = &entry;
    while (!e->parent.empty())
        e = app::FindMainMenuEntry(e->parent);
    return e->name;
}

// The commands of the six menus that hand no work to a calculation library:
// they act on the windows, the names, the settings or the menu itself.
const std::set<std::string>& RunNoLibrary() {
    static const std::set<std::string> names = [] {
        std::set<std::string> n = {"ToGraphRow",          "ToGraphCol",
                                   "UnmatchedMainSecond", "UnmatchedMainTraits",
                                   "ViewBooklet",         "ViewWorkFolder",
                                   "ViewDefaultFolder",   "ViewUserDataFolder",
                                   "ViewProgramFolder",   "SetUserDataFolder",
                                   "ClearHistories",      "RestoreAnalysisDefaults",
                                   "Import6Options",      "RestoreGraphsDefaults",
                                   "AddModule",           "RemoveModule"};
        // Recoding rewrites the categories' names in the program itself.
        for (const char* slot : {"Main", "Second", "Traits"})
            n.insert(std::string("RecodeCategorical") + slot);
        for (const char* slot : {"Main", "Second", "Traits"})
            n.insert(std::string("GoToCell") + slot);
        for (const char* which : {"Main", "Second", "Traits", "Both"})
            for (const char* part : {"Rows", "Columns", "RowsAndColumns"})
                n.insert(std::string("Duplicates") + which + part);
        return n;
    }();
    return names;
}

} // namespace

TEST_F(EveryAnalysisCommand, EveryCommandThatRunsALibraryReachesItFromTheMenus) {
    const auto constant = [](QDialog& d) {
        if (auto* f = dynamic_cast<TMulAddConstantForm*>(&d))
            ControlOf<QLineEdit>(*f, "ConstantEdit")->setText(QStringLiteral("2"));
    };
    const auto sample = [](QDialog& d) {
        if (auto* f = dynamic_cast<TRandomSampleForm*>(&d))
            ControlOf<QLineEdit>(*f, "RowsSimpleEdit")->setText(QStringLiteral("10"));
    };
    const auto logarithm = [](QDialog& d) {
        if (auto* f = dynamic_cast<TLogTypeForm*>(&d))
            ControlOf<RadioGroup>(*f, "LogFormRadioGroup")->setIndex(1); // log(x + 1): the data hold zeros
    };
    const auto power = [](QDialog& d) {
        if (auto* f = dynamic_cast<TTransPowerForm*>(&d))
            ControlOf<QLineEdit>(*f, "PowerPValueEdit")->setText(QStringLiteral("0.5"));
    };
    // Rows whose Elevation (or first variable) lies at or below a value.
    const auto filtered = [](const char* value) {
        return [value](QDialog& d) {
            if (auto* f = dynamic_cast<TDeleteFForm*>(&d)) {
                ControlOf<QListWidget>(*f, "NumericListBox")->setCurrentRow(0);
                ControlOf<QComboBox>(*f, "NumericLogicComboBox")->setCurrentIndex(3); // "<="
                ControlOf<QLineEdit>(*f, "NumericCompareEdit")->setText(QString::fromLatin1(value));
                ControlOf<QPushButton>(*f, "NumericEvaluateButton")->click();
            }
        };
    };
    const fs::path files = userFiles();
    const auto appendFile = [this, files](const char* name) {
        return [this, files, name](QDialog& d) {
            if (auto* f = dynamic_cast<TAppendAugmentMatrixForm*>(&d)) {
                fakeUi.fileAnswers.push_back(QString::fromStdString((files / name).string()));
                ControlOf<QPushButton>(*f, "BrowseButton")->click();
                ControlOf<QCheckBox>(*f, "AllowMissingCheckBox")->setChecked(true);
            }
        };
    };
    const auto distances = [files](QDialog& d) {
        if (auto* f = dynamic_cast<TWriteDistanceMatrixSetupForm*>(&d)) {
            ControlOf<RadioGroup>(*f, "WriteToRadioGroup")->setIndex(1); // spreadsheet file
            f->ControlClick();
            if (f->MatrixSlot() != app::MainSlot)
                ControlOf<RadioGroup>(*f, "DistanceRadioGroup")->setIndex(9); // Gower: partly categorical
            ControlOf<FileChoice>(*f, "SpreadSheetMatrix")->Pick((files / "Distances.csv").string());
        }
    };
    const auto compact = [files](QDialog& d) {
        if (auto* f = dynamic_cast<TCompactDataTypeForm*>(&d)) {
            ControlOf<FileChoice>(*f, "Compact")->Pick((files / "Trees.dat").string());
            ControlOf<FileChoice>(*f, "Species")->Pick((files / "Trees.spp").string());
            ControlOf<QLineEdit>(*f, "RowNameEdit")->setText(QStringLiteral("Plot"));
            ControlOf<QLineEdit>(*f, "ColNameEdit")->setText(QStringLiteral("Species"));
        }
    };
    const auto speciesLists = [files](QDialog& d) {
        if (auto* f = dynamic_cast<TSpeciesListSetupForm*>(&d)) {
            ControlOf<QCheckBox>(*f, "AggregateUnitsCheckBox")->setChecked(true);
            ControlOf<FileChoice>(*f, "Species")->Pick((files / "Trees.spp").string());
        }
    };

    std::vector<Row> rows;
    // Modify Data: each matrix; the second and the traits matrix without
    // their categorical columns where the command computes with them.
    for (const char* slot : {"Main", "Second", "Traits"}) {
        const std::string s = slot;
        const Data numbers = s == "Main" ? Data::Examples : Data::Quantitative;
        const auto add = [&rows](std::string name, Data data,
                                 std::function<void(QDialog&)> answer = nullptr) {
            rows.push_back({std::move(name), data, std::move(answer)});
        };
        add("PowerTransformation" + s, Data::Examples, power);
        add("LogTransformation" + s, numbers, logarithm);
        add("ArcsineTransformation" + s, Data::Proportions);
        add("ArcsineSquareroot" + s, Data::Proportions);
        add("PresenceAbsence" + s, Data::Examples);
        for (const char* r : {"GeneralRelativization", "RelativizationByMaximum", "AdjustToMean",
                              "AdjustToStandardDeviate", "BinaryToMean", "RankAdjustment", "BinaryToMedian",
                              "VariatesByUbiquity", "InfoFunctionOfUbiquity", "Hellinger"})
            add(r + s, numbers);
        add("Transpose" + s, numbers);
        add("DeleteRowsFewerThanN" + s, Data::Examples);
        add("DeleteRowsYouSpecify" + s, Data::Examples, firstEntries);
        add("DeleteColumnsFewerThanN" + s, Data::Examples);
        add("DeleteColumnsYouSpecify" + s, Data::Examples, firstEntries);
        add("MultiplyOrAddConstant" + s, numbers, constant);
        add("CategoricalToQuantitative" + s, s == "Main" ? Data::CategoricalMain : Data::Examples);
        add("QuantitativeToCategorical" + s, Data::Examples, firstEntries);
        add("CategoricalToBinary" + s, s == "Main" ? Data::CategoricalMain : Data::Examples);
        add("ShuffleData" + s, Data::Examples);
        add("WriteDistance" + s, Data::Examples, distances);
        add("CategoricalCounts" + s, s == "Main" ? Data::CategoricalMain : Data::Examples);
        add("MatrixToGraph" + s, numbers);
        if (s != "Traits")
            add("RandomSample" + s, Data::Examples, sample);
    }
    rows.insert(
        rows.end(),
        {
            {"DeleteRowsFewerThanNMainSecond"},
            {"DeleteRowsYouSpecifyMainSecond", Data::Examples, firstEntries},
            {"RandomSampleMainSecond", Data::Examples, sample},
            {"FilteredByMain", Data::Examples, filtered("0"), "DeleteRowsMain"},
            {"FilteredBySecond", Data::Examples, filtered("900"), "DeleteRowsMain"},
            {"FilteredByTraits", Data::TraitsAsMain, filtered("10"), "DeleteRowsMain"},
            {"BealsSmoothing"},
            {"AppendToMain", Data::Examples, appendFile("MoreRows.qel")},
            {"AppendToSecond", Data::Examples, appendFile("EnvironmentQ.qel")},
            {"AppendToTraits", Data::Examples, appendFile("TraitsQ.qel")},
            {"AugmentMain", Data::Examples, appendFile("MoreColumns.qel")},
            {"AugmentSecond", Data::Examples, appendFile("MoreColumns.qel")},
            {"AugmentTraits", Data::Examples, appendFile("TraitsQ.qel")},
            {"MultiplyMatrices", Data::Quantitative},
            // Summary
            {"CompactFormatSummary", Data::Examples, compact},
            {"RowColumnSummary"},
            {"OutlierAnalysis"},
            {"SpeciesAreaSummary"},
            {"SpeciesLists", Data::Examples, speciesLists},
            // Ordination
            {"BrayCurtis"},
            {"CCA"},
            {"DCA"},
            {"NMS"},
            // The community's rows placed anew in the NMS configuration just
            // made, calibrated by a copy of the data it was made from.
            {"NMSScores", Data::Examples,
             [this, files](QDialog& d) {
                 if (auto* f = dynamic_cast<TNMSScoreForm*>(&d)) {
                     std::error_code failed; // a failed NMS row shows as this row's failure too
                     fs::copy_file(work() / "GRAPHROW.GPH", files / "Nms.gph",
                                   fs::copy_options::overwrite_existing, failed);
                     ControlOf<FileChoice>(*f, "CalibrationDataFile")
                         ->Pick((files / "Calibration.qel").string());
                     ControlOf<FileChoice>(*f, "CalibrationScoresFile")->Pick((files / "Nms.gph").string());
                 }
             }},
            {"PCA"},
            // The PCA scores just made against the NMS scores.
            {"CompareScores", Data::Examples,
             [this, files](QDialog& d) {
                 if (auto* f = dynamic_cast<TCompareScoresForm*>(&d)) {
                     std::error_code failed;
                     fs::copy_file(work() / "GRAPHROW.GPH", files / "Pca.gph",
                                   fs::copy_options::overwrite_existing, failed);
                     ControlOf<FileChoice>(*f, "GraphFile1stComboBox")->Pick((files / "Pca.gph").string());
                     ControlOf<FileChoice>(*f, "GraphFile2ndComboBox")->Pick((files / "Nms.gph").string());
                     ControlOf<QLineEdit>(*f, "Axes1stEdit")->setText(QStringLiteral("2"));
                     ControlOf<QLineEdit>(*f, "Axes2ndEdit")->setText(QStringLiteral("2"));
                 }
             }},
            {"PCoA"},
            {"RA"},
            {"RDA"},
            {"dbRDA"},
            {"WeightedAveraging", Data::Quantitative,
             [](QDialog& d) {
                 if (auto* f = dynamic_cast<TWeightedAveragingForm*>(&d))
                     ControlOf<RadioGroup>(*f, "WARadioGroup")->setIndex(1); // the traits weigh the species
             }},
            {"FuzzySet", Data::Quantitative},
            // Groups
            {"ClusterAnalysis"},
            {"TwoWayCluster"},
            {"MRPP", Data::Examples, byGrazing},
            {"MRBP", Data::Design, blockedByGrazing},
            {"TWINSPAN"},
            {"IndicatorSpeciesAnalysis", Data::Examples, byGrazing},
            {"BlockedIndicatorSpeciesAnalysis", Data::Design, blockedByGrazing},
            {"MantelTest", Data::Quantitative},
            {"PerMANOVA", Data::Examples, byGrazing},
            {"SumF", Data::Examples, byGrazing},
            // Traits
            {"FourthCorner"},
            {"CreateTraitCombinations", Data::CategoricalMain,
             [](QDialog& d) {
                 if (auto* f = dynamic_cast<TCombineTraitsForm*>(&d)) {
                     ControlOf<QListWidget>(*f, "TraitOneListBox")->setCurrentRow(0);
                     ControlOf<QListWidget>(*f, "TraitTwoListBox")->setCurrentRow(1);
                     ControlOf<QLineEdit>(*f, "NameEdit")->setText(QStringLiteral("FormSize"));
                 }
             }},
            {"CalculateSUxTraits", Data::Quantitative},
            {"FunctionalDiversity"},
            {"TraitsCategoricalToBinary"},
            {"SpeciesDistancesInTraitSpace", Data::Examples, distances},
        });

    // Every command of the six menus is in the table or runs no library.
    std::set<std::string> inTable;
    for (const Row& row : rows)
        inTable.insert(row.command);
    const std::set<std::string> menus = {"OrdinationMenu", "GroupsMenu", "SummaryMenu",
                                         "ModifyMenu",     "TraitsMenu", "ToolsMenu"};
    for (const auto& entry : app::MainMenuTable().entries()) {
        const app::Command& e = *entry;
        if (e.kind == app::CommandKind::Item && menus.count(topMenu(e))) {
            EXPECT_TRUE(inTable.count(e.name) || RunNoLibrary().count(e.name))
                << menuPath(e) << " is neither run here nor listed as running no library";
        }
    }

    start();
    for (const Row& row : rows) {
        const app::Command* entry = app::FindMainMenuEntry(row.command);
        ASSERT_NE(entry, nullptr) << row.command;
        const std::string path = menuPath(*entry);
        SCOPED_TRACE(path);
        openData(row.data);
        for (const char* stale : {"TAVREL7.OPT", "RESULT.TXT", "TAVREL.ERR"})
            fs::remove(work() / stale);
        fakeUi.messages.clear();
        fakeUi.fileAnswers.clear();
        shown.clear();
        rowAnswer = row.answer;
        trigger(*entry, row.passOver);

        // The library was called: the options it reads were written, and it
        // left its report and no error file.
        EXPECT_TRUE(fs::exists(work() / "TAVREL7.OPT"))
            << "no library ran; dialogs: " << shown.join(" | ").toStdString();
        EXPECT_TRUE(fs::exists(work() / "RESULT.TXT"));
        EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << testsupport::readFileBytes(work() / "TAVREL.ERR");
        for (const auto& m : fakeUi.messages) {
            EXPECT_FALSE(m.text.startsWith(QStringLiteral("Could not find"))) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains(QStringLiteral("not available in this version")));
            EXPECT_NE(m.kind, platform::MsgKind::Error) << m.text.toStdString();
        }
    }
}
