// Every Modify Data, Summary and Traits command from the main window's menu,
// as a user reaches it, against a recording module built under the names
// of the libraries they launch: the module named, the operation number
// (`TransOption`) it finds in the options file, and the other values that
// tell it what to do.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/project/TModifiedForm.h"

#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TCompactDataTypeForm.h"
#include "options/TRowColsForm.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// A quantitative matrix with the given names, cell (r, c) = r + c + 1.
fs::path numericMatrix(const fs::path& path, const std::vector<std::string>& rows,
                       const std::vector<std::string>& columns) {
    app::QelMemoryMatrix m(static_cast<int>(rows.size()), static_cast<int>(columns.size()));
    m.rowEntity = "Row";
    m.columnEntity = "Column";
    m.rowNames = rows;
    m.columnNames = columns;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c)
            m.at(static_cast<int>(r), static_cast<int>(c)).setNumber(static_cast<double>(r + c + 1));
    QuietProgress progress;
    EXPECT_TRUE(app::QelMatrixWriter::write(path, m, progress).ok());
    return path;
}

class ModuleHandOver : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path program = root.path() / "prog";
        for (const auto& entry : fs::directory_iterator(HANDOVER_MODULE_DIR))
            if (entry.path().extension() == ".so")
                fs::copy_file(entry.path(), program / entry.path().filename());
        fs::copy_file(TAVREL_FAKE_GAUGE, program / "progressgauge7.so");
        for (const char* f : {"Community.qel", "Environment.qel", "Traits.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, userFiles() / f);
        // A dialog is answered as a hurried user would: the first entry of
        // each list that has nothing marked is marked, an empty entry field
        // gets 5, then OK.
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            // Results of an earlier run are let go.
            if (auto* unsaved = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*unsaved, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* compact = dynamic_cast<TCompactDataTypeForm*>(&dialog)) {
                testsupport::writeFileBytes(userFiles() / "Trees.dat", "1 1 5\r\n");
                testsupport::writeFileBytes(userFiles() / "Trees.spp", "1 Quercgar\r\n");
                ControlOf<FileChoice>(*compact, "Compact")->Pick((userFiles() / "Trees.dat").string());
                ControlOf<FileChoice>(*compact, "Species")->Pick((userFiles() / "Trees.spp").string());
            }
            if (auto* rowCols = dynamic_cast<TRowColsForm*>(&dialog)) {
                rowColsSeen = true;
                rowColsGroupShown =
                    ControlOf<RadioGroup>(*rowCols, "RowColOptionRadioGroup")->isVisibleTo(rowCols);
                helpOfRowCols = rowCols->helpContext();
            }
            for (QListWidget* list : dialog.findChildren<QListWidget*>())
                if (list->count() > 0 && list->selectedItems().isEmpty() &&
                    list->selectionMode() != QAbstractItemView::NoSelection) {
                    list->setCurrentRow(0);
                    list->item(0)->setSelected(true);
                }
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                if (edit->text().isEmpty() && edit->isEnabled() && !edit->isReadOnly() &&
                    edit->isVisibleTo(&dialog))
                    edit->setText(QStringLiteral("5"));
            dialog.accept();
            return dialog.result();
        };
    }

    void open(int slot, const char* file) {
        form->ReOpenClick(slot, QString::fromStdString((userFiles() / file).string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void openAll() {
        open(app::MainSlot, "Community.qel");
        open(app::SecondSlot, "Environment.qel");
        open(app::TraitsSlot, "Traits.qel");
    }
    void run(const std::string& command) {
        fs::remove(work() / "CALLED.TXT");
        fs::remove(work() / "SEEN.OPT");
        QAction* item = form->action(QString::fromStdString(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        rowColsSeen = false;
        fakeUi.messages.clear();
        item->trigger();
        settle();
    }
    std::string called() const { return testsupport::readFileBytes(work() / "CALLED.TXT"); }
    // The value line under the label line of the options file the module
    // was handed.
    std::string seen(const std::string& label) const {
        const std::string options = testsupport::readFileBytes(work() / "SEEN.OPT");
        const std::size_t at = options.find("\r\n" + label + " ");
        if (at == std::string::npos)
            return "?";
        const std::size_t value = options.find("\r\n", at + 2) + 2;
        return options.substr(value, options.find("\r\n", value) - value);
    }

    QStringList shown;
    bool rowColsSeen = false;
    bool rowColsGroupShown = true;
    help::Topic helpOfRowCols = help::Contents;
};

} // namespace

// Each command hands its module the operation number and the matrix it
// acts on; the first dialog's caption names both.
TEST_F(ModuleHandOver, EachCommandHandsItsModuleItsOperation) {
    struct Case {
        const char* command;
        const char* module;
        int transOption; // -1: not the data-modification library
        int matrixOption;
        const char* firstDialog;
    };
    const Case cases[] = {
        {"PowerTransformationMain", "DATAMODIFY7", 1, 0, "Main Matrix Power Transformation"},
        {"LogTransformationSecond", "DATAMODIFY7", 2, 1, "Second Matrix Logarithm Type"},
        {"ArcsineTransformationMain", "DATAMODIFY7", 3, 0, nullptr},
        {"ArcsineSquarerootMain", "DATAMODIFY7", 4, 0, nullptr},
        {"PresenceAbsenceMain", "DATAMODIFY7", 1, 0, "Main Matrix Presence-absence Transformation"},
        {"BealsSmoothing", "DATAMODIFY7", 6, 0, "Main Matrix Beals Smoothing"},
        {"GeneralRelativizationMain", "DATAMODIFY7", 7, 0, nullptr},
        {"RelativizationByMaximumMain", "DATAMODIFY7", 8, 0, "Main Matrix Relativization By Maximum"},
        {"AdjustToMeanMain", "DATAMODIFY7", 10, 0, "Main Matrix Adjustment To Mean"},
        {"AdjustToStandardDeviateMain", "DATAMODIFY7", 11, 0, nullptr},
        {"BinaryToMeanMain", "DATAMODIFY7", 12, 0, nullptr},
        {"RankAdjustmentMain", "DATAMODIFY7", 13, 0, nullptr},
        {"BinaryToMedianMain", "DATAMODIFY7", 14, 0, nullptr},
        {"VariatesByUbiquityMain", "DATAMODIFY7", 15, 0, nullptr},
        {"InfoFunctionOfUbiquityMain", "DATAMODIFY7", 16, 0, nullptr},
        {"HellingerMain", "DATAMODIFY7", 17, 0, nullptr},
        {"TransposeMain", "DATAMODIFY7", 18, 0, nullptr},
        {"RandomSampleMain", "DATAMODIFY7", 19, 0, nullptr},
        {"DeleteRowsFewerThanNMain", "DATAMODIFY7", 20, 0, nullptr},
        // With the traits matrix open, the species' traits rows go too.
        {"DeleteColumnsYouSpecifyMain", "DATAMODIFY7", 21, 4, nullptr},
        {"MultiplyOrAddConstantMain", "DATAMODIFY7", 22, 0, nullptr},
        {"CategoricalToQuantitativeSecond", "DATAMODIFY7", 26, 1, nullptr},
        {"QuantitativeToCategoricalSecond", "DATAMODIFY7", 27, 1, nullptr},
        {"CategoricalToBinarySecond", "DATAMODIFY7", 28, 1, nullptr},
        {"TraitsCategoricalToBinary", "DATAMODIFY7", 28, 2, nullptr},
        {"ShuffleDataSecond", "PERMUTEDATA7", -1, 1, "Second Matrix Shuffle Data"},
        {"CategoricalCountsSecond", "MARGINSUM7", -1, 1, "Categorical Counts Second Matrix"},
    };
    start();
    openAll();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        tavrel::app::Session::current().options().TransOption = 0;
        tavrel::app::Session::current().options().MatrixOption = 9;
        run(c.command);
        ASSERT_EQ(called(), c.module) << fakeUi.lastMessage().toStdString() << " after "
                                      << shown.join(QStringLiteral(" | ")).toStdString();
        if (c.transOption >= 0) {
            EXPECT_EQ(seen("TransOption"), std::to_string(c.transOption));
        }
        EXPECT_EQ(tavrel::app::Session::current().options().MatrixOption, c.matrixOption);
        if (c.firstDialog) {
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown.front(), QString::fromLatin1(c.firstDialog));
        }
    }
}

// Presence-absence is the power transformation with the exponent 0; the
// matrix product and the SU x traits product hand over their kind.
TEST_F(ModuleHandOver, PowerValueAndProductKindsReachTheModule) {
    start();
    openAll();
    tavrel::app::Session::current().options().PowerPValue = "2";
    run("PresenceAbsenceMain");
    ASSERT_EQ(called(), "DATAMODIFY7");
    EXPECT_EQ(std::stod(seen("PowerPValue")), 0.0);

    // Products need quantitative matrices: a second matrix with the main
    // matrix's rows, a traits matrix with its columns as rows.
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    const fs::path second = numericMatrix(userFiles() / "Weights.qel", main.rowNames, {"W1", "W2"});
    const fs::path traits = numericMatrix(userFiles() / "Sizes.qel", main.columnNames, {"T1", "T2", "T3"});
    for (int slot : {app::SecondSlot, app::TraitsSlot})
        form->CloseAClick(slot);
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString(second.string()));
    form->ReOpenClick(app::TraitsSlot, QString::fromStdString(traits.string()));
    settle();

    run("MultiplyMatrices");
    ASSERT_EQ(called(), "MATMULTIPLY7")
        << fakeUi.lastMessage().toStdString() << " after " << shown.join('|').toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().MultiplyOptions.Multiply, 1);
    EXPECT_EQ(tavrel::app::Session::current().options().MatrixOption, 0);

    // The SU x traits product into a matrix of its own, then augmenting
    // the second matrix with it (the data-modification library runs last).
    tavrel::app::Session::current().options().TraitsMultiplyOptions.MultiplyTraitsOutputMatrix = 2;
    run("CalculateSUxTraits");
    ASSERT_EQ(called(), "MATMULTIPLY7")
        << fakeUi.lastMessage().toStdString() << " after " << shown.join('|').toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().MultiplyOptions.Multiply, 2);
    EXPECT_EQ(tavrel::app::Session::current().options().MultiplyOptions.MultiplyType, 3);
    tavrel::app::Session::current().options().TraitsMultiplyOptions.MultiplyTraitsOutputMatrix = 0;
    run("CalculateSUxTraits");
    ASSERT_EQ(called(), "DATAMODIFY7") << fakeUi.lastMessage().toStdString();
    EXPECT_EQ(seen("TransOption"), "25");
    EXPECT_EQ(tavrel::app::Session::current().options().MatrixOption, 1);
}

// Summary menu: the summary module is told which summary to make.
TEST_F(ModuleHandOver, SummariesNameTheirKind) {
    start();
    openAll();
    const struct {
        const char* command;
        int kind;
    } cases[] = {{"RowColumnSummary", 1}, {"OutlierAnalysis", 2}, {"CategoricalCountsSecond", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        run(c.command);
        ASSERT_EQ(called(), "MARGINSUM7") << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(seen("RowColOutliersOption"), std::to_string(c.kind));
    }
    run("CompactFormatSummary");
    EXPECT_EQ(called(), "LISTDIGEST7")
        << fakeUi.lastMessage().toStdString() << " after " << shown.join('|').toStdString();
}

// Categorical counts: the main and second matrices ask about the break-down
// in the row/column dialog without its row/column choice; the traits matrix
// runs at once without a break-down; a matrix without categorical columns
// is refused.
TEST_F(ModuleHandOver, CategoricalCountsAskOnlyWhereABreakDownCanBeMade) {
    start();
    openAll();
    tavrel::app::Session::current().options().SummaryBreakDown = 1;
    run("CategoricalCountsTraits");
    ASSERT_EQ(called(), "MARGINSUM7");
    EXPECT_FALSE(rowColsSeen);
    EXPECT_EQ(tavrel::app::Session::current().options().SummaryBreakDown, 0);
    EXPECT_EQ(tavrel::app::Session::current().options().MatrixOption, 2);

    tavrel::app::Session::current().options().SummaryBreakDown = 1;
    run("CategoricalCountsSecond");
    ASSERT_EQ(called(), "MARGINSUM7")
        << fakeUi.lastMessage().toStdString() << " after " << shown.join(QLatin1Char('|')).toStdString();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.front(), QStringLiteral("Categorical Counts Second Matrix"));
    EXPECT_TRUE(rowColsSeen);
    EXPECT_FALSE(rowColsGroupShown);
    EXPECT_EQ(helpOfRowCols, help::CategoricalCounts);
    // Broken down by a categorical variable of the second matrix.
    ASSERT_GE(shown.size(), 2);
    EXPECT_EQ(shown[1], QStringLiteral("Categorical Counts Second Matrix Categorical Grouping Variable"));
    EXPECT_EQ(tavrel::app::Session::current().options().MRPPGroupingMatrix, 1);

    run("CategoricalCountsMain");
    EXPECT_EQ(called(), "");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(fakeUi.lastMessage(), QStringLiteral("Requires at least one 'C' variable."));
}

// The summary module is not part of Tavrel: without it, categorical counts
// go as far as the hand-over and then say which module is missing.
TEST_F(ModuleHandOver, CategoricalCountsNameTheMissingSummaryModule) {
    fs::remove(root.path() / "prog" / "marginsum7.so");
    start();
    openAll();
    run("CategoricalCountsTraits");
    EXPECT_EQ(called(), "");
    EXPECT_EQ(tavrel::app::Session::current().options().RowColOutliersOption, 3);
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not find ")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("marginsum7")))
        << fakeUi.lastMessage().toStdString();
}
