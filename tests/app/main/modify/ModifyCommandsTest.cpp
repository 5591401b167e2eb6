// Data modifications run from the main window's Modify Data menu through
// the real data-modification library: the dialogs are answered as a user
// would, and the modified matrices come back into their slots.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "calc/MatrixReader.h"
#include "main/batch/BatchCommands.h"
#include "main/project/TModifiedForm.h"
#include "main/runner/TAskUseTempForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "matrix/core/TChildParams.h"
#include "matrix/core/TDeleteFilterOptions.h"
#include "modify/TAppendAugmentMatrixForm.h"
#include "modify/TDeleteFForm.h"
#include "modify/TDeleteSForm.h"
#include "modify/TLogTypeForm.h"
#include "modify/TMulAddConstantForm.h"
#include "modify/TRandomSampleForm.h"
#include "modify/TRelGeneralForm.h"
#include "modify/TRelOptionsForm.h"
#include "modify/TSwitchMatrixForm.h"
#include "modify/TTransForm.h"
#include "options/RadioGroup.h"

#include "TempDir.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

void selectNamed(QListWidget* list, const QStringList& names) {
    for (int r = 0; r < list->count(); ++r)
        list->item(r)->setSelected(names.contains(list->item(r)->text()));
}

class ModifyFromTheMenu : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        installLibraries(TAVREL_PROGRAM_DIR, {"datamodify7.so"});
        for (const char* f : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / f, userFiles() / f);
        // Each dialog is answered by the step the test gives for its kind;
        // the offer of the modified matrix is taken.
        modalAnswer = [this](QDialog& dialog) {
            shown.push_back(dialog.windowTitle());
            if (answer)
                answer(dialog);
            if (dialog.result() == 0 && dialog.isVisible() == false)
                dialog.accept();
            return dialog.result();
        };
    }

    void open(int slot, const char* file) {
        form->ReOpenClick(slot, QString::fromStdString((userFiles() / file).string()));
        settle();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(slot).window, nullptr) << file;
    }
    void run(const char* command) {
        QAction* item = form->action(QString::fromLatin1(command));
        ASSERT_NE(item, nullptr) << command;
        ASSERT_TRUE(item->isEnabled()) << command;
        shown.clear();
        item->trigger();
        settle();
    }
    calc::CalcMatrix slotMatrix(int slot) {
        calc::CalcMatrix m;
        EXPECT_EQ(
            calc::READMATRIX(tavrel::app::Session::current().slotTable().record(slot).path, 1, 1, 0, 1, 0, m),
            0)
            << tavrel::app::Session::current().slotTable().record(slot).path;
        return m;
    }
    calc::CalcMatrix example(const char* file) {
        calc::CalcMatrix m;
        EXPECT_EQ(calc::READMATRIX((fs::path(TAVREL_EXAMPLES_DIR) / file).string(), 1, 1, 0, 1, 0, m), 0);
        return m;
    }
    std::string errorText() const {
        return fs::exists(work() / "TAVREL.ERR") ? testsupport::readFileBytes(work() / "TAVREL.ERR") : "";
    }

    std::function<void(QDialog&)> answer;
    QStringList shown;
};

} // namespace

// Modify Data | Transformations | Main Matrix | Logarithmic: log10(x + 1)
// of two columns; the others and the row order stay.
TEST_F(ModifyFromTheMenu, LogTransformationOfChosenColumns) {
    start();
    open(app::MainSlot, "Community.qel");
    answer = [](QDialog& dialog) {
        if (auto* log = dynamic_cast<TLogTypeForm*>(&dialog)) {
            ControlOf<RadioGroup>(*log, "LogFormRadioGroup")->setIndex(1);
            ControlOf<RadioGroup>(*log, "LogBaseRadioGroup")->setIndex(0);
        } else if (auto* list = dynamic_cast<TTransForm*>(&dialog)) {
            selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"),
                        {QStringLiteral("Quercgar"), QStringLiteral("Bromtect")});
        }
    };
    run("LogTransformationMain");
    ASSERT_EQ(errorText(), "");
    ASSERT_GE(shown.size(), 3);
    EXPECT_EQ(shown[0], QStringLiteral("Main Matrix Logarithm Type"));
    EXPECT_EQ(shown[1], QStringLiteral("Main Matrix Logarithmic Transformation"));
    EXPECT_EQ(tavrel::app::Session::current().options().TransOption, 2);
    const calc::CalcMatrix before = example("Community.qel");
    const calc::CalcMatrix after = slotMatrix(app::MainSlot);
    ASSERT_EQ(after.nent, 30);
    ASSERT_EQ(after.natt, 16);
    for (std::int32_t i = 0; i < 30; ++i) {
        EXPECT_NEAR(after.at(i, 0), std::log10(before.at(i, 0) + 1.0), 1e-5) << i;
        EXPECT_NEAR(after.at(i, 2), std::log10(before.at(i, 2) + 1.0), 1e-5) << i;
        EXPECT_FLOAT_EQ(after.at(i, 1), before.at(i, 1)) << i;
    }
    // SU01's Quercgar 3.6: log10(4.6).
    EXPECT_NEAR(after.at(0, 0), 0.662758, 1e-5);
}

// The list of chosen columns goes to the work folder before the module
// runs, and before a recorded command is written. When it cannot be written
// (a folder has its name), the message says why the system refused, and the
// matrix stays as it was, in a run as in a recording.
TEST_F(ModifyFromTheMenu, AChoicesListThatCannotBeWrittenSaysWhy) {
    start();
    open(app::MainSlot, "Community.qel");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    const std::string before = testsupport::readFileBytes(main.path);
    fs::create_directory(work() / "CHOICES.TMP");
    testsupport::writeFileBytes(work() / "CHOICES.TMP" / "inside.txt", "kept");
    answer = [](QDialog& dialog) {
        if (auto* log = dynamic_cast<TLogTypeForm*>(&dialog))
            ControlOf<RadioGroup>(*log, "LogFormRadioGroup")->setIndex(1);
        else if (auto* list = dynamic_cast<TTransForm*>(&dialog))
            selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"), {QStringLiteral("Quercgar")});
    };
    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "run");
        if (recording)
            run("RecordBatchCommand");
        fakeUi.messages.clear();
        run("LogTransformationMain");
        ASSERT_FALSE(fakeUi.messages.isEmpty());
        const QString message = fakeUi.lastMessage();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Could not write ")) &&
                    message.endsWith(QStringLiteral("CHOICES.TMP:\rIs a directory.")))
            << message.toStdString();
        EXPECT_EQ(fakeUi.messages.back().kind, platform::MsgKind::Error);
        EXPECT_EQ(errorText(), "");
        EXPECT_EQ(testsupport::readFileBytes(main.path), before);
        EXPECT_FALSE(main.modified);
        if (recording)
            form->batchCommands().AbortRecording();
    }
    EXPECT_EQ(testsupport::readFileBytes(work() / "CHOICES.TMP" / "inside.txt"), "kept");
}

// Modify Data | Relativizations | Main Matrix | General Relativization with
// p = 1 by columns: every column then sums to 1.
TEST_F(ModifyFromTheMenu, RelativizationByColumnTotals) {
    start();
    open(app::MainSlot, "Community.qel");
    answer = [](QDialog& dialog) {
        if (auto* general = dynamic_cast<TRelGeneralForm*>(&dialog)) {
            ControlOf<QLineEdit>(*general, "RelPValueEdit")->setText(QStringLiteral("1"));
            ControlOf<RadioGroup>(*general, "RowColRadioGroup")->setIndex(1);
        }
    };
    run("GeneralRelativizationMain");
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(tavrel::app::Session::current().options().TransOption, 7);
    const calc::CalcMatrix before = example("Community.qel");
    const calc::CalcMatrix after = slotMatrix(app::MainSlot);
    for (std::int32_t j = 0; j < after.natt; ++j) {
        double total = 0.0, original = 0.0;
        for (std::int32_t i = 0; i < after.nent; ++i) {
            total += after.at(i, j);
            original += before.at(i, j);
        }
        EXPECT_NEAR(total, 1.0, 1e-5) << j;
        EXPECT_NEAR(after.at(0, j), before.at(0, j) / original, 1e-6) << j;
    }
}

// Modify Data | Relativizations | Main Matrix | Hellinger runs along the
// rows, the sample units, whatever direction the command before it left:
// here a Delete Columns, and a relativization by columns. Expected figures
// by hand, sqrt(x / row total), and from R (vegan 2.6.4):
//   x <- rbind(SU1 = c(1, 3, 0), SU2 = c(4, 0, 5), SU3 = c(2, 2, 2))
//   round(vegan::decostand(x, "hellinger"), 7)
//       0.5000000 0.8660254 0.0000000
//       0.6666667 0.0000000 0.7453560
//       0.5773503 0.5773503 0.5773503
// (by columns the first cell would be sqrt(1 / 7) = 0.378).
TEST_F(ModifyFromTheMenu, HellingerRunsAlongTheRowsWhateverCameBefore) {
    app::QelMemoryMatrix x(3, 4);
    x.rowEntity = "Plot";
    x.columnEntity = "Species";
    const char* const species[] = {"A", "B", "C", "D"};
    const double cells[3][4] = {{1, 3, 0, 4}, {4, 0, 5, 9}, {2, 2, 2, 2}};
    for (int c = 0; c < 4; ++c)
        x.columnNames[static_cast<std::size_t>(c)] = species[c];
    for (int r = 0; r < 3; ++r) {
        x.rowNames[static_cast<std::size_t>(r)] = "SU" + std::to_string(r + 1);
        for (int c = 0; c < 4; ++c)
            x.at(r, c).setNumber(cells[r][c]);
    }
    QuietProgress progress;
    for (const char* name : {"Small1.qel", "Small2.qel"})
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / name, x, progress).ok());
    const double hellinger[3][3] = {
        {0.5, 0.8660254, 0.0}, {0.6666667, 0.0, 0.7453560}, {0.5773503, 0.5773503, 0.5773503}};

    struct Before {
        const char* file;
        const char* command;
        std::function<void(QDialog&)> answer;
    };
    const Before befores[] = {
        {"Small1.qel", "DeleteColumnsYouSpecifyMain",
         [](QDialog& dialog) {
             if (auto* list = dynamic_cast<TDeleteSForm*>(&dialog))
                 selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"), {QStringLiteral("D")});
         }},
        {"Small2.qel", "RelativizationByMaximumMain",
         [](QDialog& dialog) {
             if (auto* options = dynamic_cast<TRelOptionsForm*>(&dialog))
                 ControlOf<RadioGroup>(*options, "RowColRadioGroup")->setIndex(1);
         }},
    };
    start();
    for (const Before& before : befores) {
        SCOPED_TRACE(before.command);
        open(app::MainSlot, before.file);
        answer = before.answer;
        run(before.command);
        ASSERT_EQ(errorText(), "");
        ASSERT_EQ(tavrel::app::Session::current().options().RelativizeOptions.RowCol, 1);
        // The relativization by maxima ran on all four columns: the Hellinger
        // of its result is worked from it; after the deletion it is the
        // table above.
        const calc::CalcMatrix input = slotMatrix(app::MainSlot);
        bool asked = false;
        answer = [&asked](QDialog& dialog) {
            asked = asked || dynamic_cast<TRelOptionsForm*>(&dialog);
            // The report of the command before gives way.
            if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog))
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
        };
        fakeUi.messages.clear();
        run("HellingerMain");
        ASSERT_EQ(errorText(), "");
        EXPECT_FALSE(asked);
        ASSERT_TRUE(fakeUi.messages.isEmpty()) << fakeUi.lastMessage().toStdString();

        const calc::CalcMatrix after = slotMatrix(app::MainSlot);
        ASSERT_EQ(after.nent, 3);
        ASSERT_EQ(after.natt, input.natt);
        for (std::int32_t i = 0; i < 3; ++i) {
            double total = 0.0;
            for (std::int32_t j = 0; j < input.natt; ++j)
                total += input.at(i, j);
            for (std::int32_t j = 0; j < input.natt; ++j) {
                const double expected = input.natt == 3 ? hellinger[i][j] : std::sqrt(input.at(i, j) / total);
                EXPECT_NEAR(after.at(i, j), expected, 1e-6) << i << ", " << j;
            }
        }
        const std::string report = testsupport::readFileBytes(work() / "RESULT.TXT");
        EXPECT_NE(report.find("Hellinger by rows."), std::string::npos) << report;
    }
}

// Modify Data | Delete Rows | Main and Second Matrices | You Specify: the
// same rows leave both matrices.
TEST_F(ModifyFromTheMenu, DeletingRowsOfBothMatrices) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    int warnings = 0;
    answer = [&warnings](QDialog& dialog) {
        if (auto* list = dynamic_cast<TDeleteSForm*>(&dialog))
            selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"),
                        {QStringLiteral("SU01"), QStringLiteral("SU03")});
        // Between the new main matrix and the new second one the row counts
        // differ: that is the command's own work, not the user's to mend.
        if (dynamic_cast<TMatchingNamesMsgForm*>(&dialog))
            ++warnings;
    };
    run("DeleteRowsYouSpecifyMainSecond");
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(warnings, 0) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(tavrel::app::Session::current().options().MatrixOption, 3);
    const calc::CalcMatrix main = slotMatrix(app::MainSlot), second = slotMatrix(app::SecondSlot);
    ASSERT_EQ(main.nent, 28);
    ASSERT_EQ(second.nent, 28);
    EXPECT_EQ(main.rowNames[0].substr(0, 4), "SU02");
    EXPECT_EQ(main.rowNames[1].substr(0, 4), "SU04");
    EXPECT_EQ(second.rowNames[1].substr(0, 4), "SU04");
    EXPECT_FLOAT_EQ(second.at(1, 0), 957.0f); // SU04's elevation
}

// The same deletion where the user takes the new main matrix but discards
// the new second one: once the command is over the two really differ, and
// the warning the command held back while it offered them is given then.
TEST_F(ModifyFromTheMenu, DeletingRowsOfBothButKeepingTheOldSecondWarnsAtTheEnd) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    int offers = 0, warnings = 0, offersBeforeWarning = 0;
    answer = [&](QDialog& dialog) {
        if (auto* list = dynamic_cast<TDeleteSForm*>(&dialog))
            selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"),
                        {QStringLiteral("SU01"), QStringLiteral("SU03")});
        if (dynamic_cast<TAskUseTempForm*>(&dialog) && ++offers == 2)
            dialog.done(2); // Discard the new second matrix
        if (dynamic_cast<TMatchingNamesMsgForm*>(&dialog)) {
            ++warnings;
            offersBeforeWarning = offers;
        }
    };
    run("DeleteRowsYouSpecifyMainSecond");
    ASSERT_EQ(errorText(), "");
    ASSERT_EQ(offers, 2) << shown.join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(slotMatrix(app::MainSlot).nent, 28);
    ASSERT_EQ(slotMatrix(app::SecondSlot).nent, example("Environment.qel").nent);
    EXPECT_EQ(warnings, 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(offersBeforeWarning, 2) << "the warning comes after both offers";
}

// Rows marked for deletion whose result the user discards are not marked
// again the next time: the list starts clear, so a click marks.
TEST_F(ModifyFromTheMenu, ADiscardedDeletionLeavesNoMarks) {
    start();
    open(app::MainSlot, "Community.qel");
    std::vector<QStringList> marked; // at each showing of the list
    modalAnswer = [&](QDialog& dialog) {
        if (auto* list = dynamic_cast<TDeleteSForm*>(&dialog)) {
            QStringList already;
            auto* rows = ControlOf<QListWidget>(*list, "SpeciesListBox");
            for (QListWidgetItem* item : rows->selectedItems())
                already << item->text();
            marked.push_back(already);
            selectNamed(rows, {QStringLiteral("SU01"), QStringLiteral("SU03")});
            list->accept();
            return list->result();
        }
        if (dynamic_cast<TAskUseTempForm*>(&dialog))
            return 2; // Discard
        dialog.accept();
        return dialog.result();
    };
    run("DeleteRowsYouSpecifyMain");
    run("DeleteRowsYouSpecifyMain");
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_TRUE(marked[1].isEmpty()) << marked[1].join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(slotMatrix(app::MainSlot).nent, example("Community.qel").nent);
}

// Modify Data | Random Sample | Main and Second Matrices, stratified by the
// categorical Grazing: two rows of each group, the same rows in both.
TEST_F(ModifyFromTheMenu, StratifiedSampleKeepsTheNumberPerGroup) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    answer = [](QDialog& dialog) {
        if (auto* sample = dynamic_cast<TRandomSampleForm*>(&dialog)) {
            // A click on "Stratified", as the enabling follows clicks.
            ControlOf<RadioGroup>(*sample, "SampleRadioGroup")->findChildren<QRadioButton*>().at(1)->click();
            ControlOf<QLineEdit>(*sample, "RowsStratifiedEdit")->setText(QStringLiteral("2"));
            selectNamed(ControlOf<QListWidget>(*sample, "StratificationListBox"),
                        {QStringLiteral("Grazing")});
        }
    };
    run("RandomSampleMainSecond");
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(tavrel::app::Session::current().options().TransOption, 19);
    const calc::CalcMatrix env = example("Environment.qel");
    std::map<float, int> groups;
    for (std::int32_t i = 0; i < env.nent; ++i)
        ++groups[env.at(i, 3)];
    const calc::CalcMatrix main = slotMatrix(app::MainSlot), second = slotMatrix(app::SecondSlot);
    ASSERT_EQ(second.nent, static_cast<std::int32_t>(2 * groups.size()));
    ASSERT_EQ(main.nent, second.nent);
    std::map<float, int> kept;
    for (std::int32_t i = 0; i < second.nent; ++i) {
        ++kept[second.at(i, 3)];
        EXPECT_EQ(main.rowNames[static_cast<std::size_t>(i)], second.rowNames[static_cast<std::size_t>(i)]);
    }
    for (const auto& [group, count] : kept)
        EXPECT_EQ(count, 2) << group;
    EXPECT_EQ(kept.size(), groups.size());
}

namespace {} // namespace

// Modify Data | Append Matrix | To Main Matrix: three new sample units with
// two of the example's species and one new species; the cells neither
// matrix has take the assigned missing value.
TEST_F(ModifyFromTheMenu, AppendingThreeRowsToTheExample) {
    app::QelMemoryMatrix extra(3, 3);
    extra.rowEntity = "Plot";
    extra.columnEntity = "Species";
    const char* const species[] = {"Quercgar", "Festidah", "Newsp"};
    for (int c = 0; c < 3; ++c)
        extra.columnNames[static_cast<std::size_t>(c)] = species[c];
    for (int r = 0; r < 3; ++r) {
        extra.rowNames[static_cast<std::size_t>(r)] = "NEW" + std::to_string(r + 1);
        for (int c = 0; c < 3; ++c)
            extra.at(r, c).setNumber(10.0 * (r + 1) + c);
    }
    QuietProgress progress;
    const fs::path file = userFiles() / "Extra.qel";
    ASSERT_TRUE(app::QelMatrixWriter::write(file, extra, progress).ok());

    start();
    open(app::MainSlot, "Community.qel");
    fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
    answer = [](QDialog& dialog) {
        if (auto* append = dynamic_cast<TAppendAugmentMatrixForm*>(&dialog)) {
            ControlOf<QPushButton>(*append, "BrowseButton")->click();
            ControlOf<QCheckBox>(*append, "AllowMissingCheckBox")->setChecked(true);
            ControlOf<QCheckBox>(*append, "QuantitativeAssignCheckBox")->setChecked(true);
            ControlOf<QLineEdit>(*append, "QuantitativeEdit")->setText(QStringLiteral("-1"));
        }
    };
    run("AppendToMain");
    ASSERT_EQ(errorText(), "");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0], QStringLiteral("Append To Main Matrix"));
    const calc::CalcMatrix after = slotMatrix(app::MainSlot);
    ASSERT_EQ(after.nent, 33);
    ASSERT_EQ(after.natt, 17);
    EXPECT_EQ(after.rowNames[32].substr(0, 4), "NEW3");
    EXPECT_FLOAT_EQ(after.at(30, 0), 10.0f);  // NEW1, Quercgar
    EXPECT_FLOAT_EQ(after.at(32, 1), 31.0f);  // NEW3, Festidah
    EXPECT_FLOAT_EQ(after.at(31, 2), -1.0f);  // NEW2 lacks Bromtect
    EXPECT_FLOAT_EQ(after.at(0, 16), -1.0f);  // SU01 lacks Newsp
    EXPECT_FLOAT_EQ(after.at(32, 16), 32.0f); // NEW3, Newsp
    EXPECT_FLOAT_EQ(after.at(0, 0), 3.6f);    // SU01 as it was
}

// Relativization by column maxima of a matrix with a categorical column:
// the program asks first, and the categorical column keeps its codes.
TEST_F(ModifyFromTheMenu, RelativizingColumnsPassesTheCategoricalColumnOver) {
    start();
    open(app::SecondSlot, "Environment.qel");
    answer = [](QDialog& dialog) {
        if (auto* options = dynamic_cast<TRelOptionsForm*>(&dialog))
            ControlOf<RadioGroup>(*options, "RowColRadioGroup")->setIndex(1);
    };
    fakeUi.messages.clear();
    run("RelativizationByMaximumSecond");
    ASSERT_EQ(errorText(), "");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(fakeUi.messages.front().text,
              QStringLiteral(
                  "Second Matrix has at least one categorical variable.\rCategorical variables cannot be "
                  "used mathematically.\rOnly quantitative variables will be relativized.\r\rDo you want "
                  "to continue?"));
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], QStringLiteral("Second Matrix Relativization By Maximum"));
    const calc::CalcMatrix before = example("Environment.qel");
    const calc::CalcMatrix after = slotMatrix(app::SecondSlot);
    ASSERT_EQ(after.natt, 4);
    EXPECT_EQ(after.types, "QQQC");
    for (std::int32_t i = 0; i < after.nent; ++i) {
        EXPECT_NEAR(after.at(i, 0), before.at(i, 0) / 1987.0, 1e-6) << i; // the highest elevation
        EXPECT_FLOAT_EQ(after.at(i, 3), before.at(i, 3)) << i;
    }
}

// Modify Data | Delete Rows | Main Matrix, then Filtered | Filtered By Second
// Matrix: the plots at 900 m or lower leave the main matrix, and the filter
// is kept for the next time.
TEST_F(ModifyFromTheMenu, DeletingMainRowsFilteredBySecondMatrix) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    auto* submenu = form->findChild<QMenu*>(QStringLiteral("DeleteRowsMain"));
    ASSERT_NE(submenu, nullptr);
    emit submenu->aboutToShow();
    QString counted;
    answer = [&counted](QDialog& dialog) {
        if (auto* filter = dynamic_cast<TDeleteFForm*>(&dialog)) {
            const QList<QListWidgetItem*> found =
                ControlOf<QListWidget>(*filter, "NumericListBox")
                    ->findItems(QStringLiteral("Elevation"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            ControlOf<QListWidget>(*filter, "NumericListBox")->setCurrentItem(found.front());
            ControlOf<QComboBox>(*filter, "NumericLogicComboBox")->setCurrentIndex(3); // "<="
            ControlOf<QLineEdit>(*filter, "NumericCompareEdit")->setText(QStringLiteral("900"));
            ControlOf<QPushButton>(*filter, "NumericEvaluateButton")->click();
            counted = ControlOf<QLabel>(*filter, "RowsToDeleteLabel")->text();
        }
    };
    run("FilteredBySecond");
    ASSERT_EQ(errorText(), "");
    EXPECT_EQ(counted, QStringLiteral("3 Rows To Delete"));
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown[0], QStringLiteral("Delete Rows Main Matrix Filtered By Second Matrix"));
    const calc::CalcMatrix main = slotMatrix(app::MainSlot);
    ASSERT_EQ(main.nent, 27);
    EXPECT_EQ(main.rowNames[0].substr(0, 4), "SU04");
    const app::TDeleteFilterOptions& kept = tavrel::app::Session::current().deleteFilterOptions();
    EXPECT_EQ(kept.NumericColName, "Elevation");
    EXPECT_EQ(kept.NumericLogic, 3);
    EXPECT_EQ(kept.NumericCompare, "900");
    EXPECT_EQ(kept.EvaluateList, 0);
}

// Delete Rows | Main and Second Matrices, then Filtered By Main Matrix,
// with a second matrix of other rows: the command stops at the rows that
// do not match, before any dialog, and nothing runs.
TEST_F(ModifyFromTheMenu, FilteredDeletionFromBothMatricesNeedsTheirRowsToMatch) {
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Traits.qel", userFiles() / "Traits.qel");
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Traits.qel");
    auto* submenu = form->findChild<QMenu*>(QStringLiteral("DeleteRowsMainSecond"));
    ASSERT_NE(submenu, nullptr);
    emit submenu->aboutToShow();
    fakeUi.messages.clear();
    fs::remove(work() / "TAVREL7.OPT");
    run("FilteredByMain");
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_EQ(
        fakeUi.messages.front().text,
        QStringLiteral(
            "Main matrix Sample unit with 30 entites do not match Second matrix Species with 16 entites."));
    EXPECT_TRUE(shown.isEmpty()) << shown.join('|').toStdString();
    EXPECT_FALSE(fs::exists(work() / "TAVREL7.OPT"));
    EXPECT_EQ(errorText(), "");
}

// The modification dialogs name what they act on: the matrix to transpose,
// the formula of an arcsine, the lines to delete and from where, the filter
// matrix, the question of Beals smoothing and the operation of a constant.
TEST_F(ModifyFromTheMenu, DialogsNameWhatTheyActOn) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    const auto text = [](const std::string& s) { return QString::fromStdString(s).trimmed(); };
    QStringList texts;
    QStringList boldTexts;
    answer = [&texts, &boldTexts](QDialog& dialog) {
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->isVisibleTo(&dialog)) {
                texts << label->text();
                if (label->font().bold())
                    boldTexts << label->text();
            }
        for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
            texts << group->title();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>())
            if (button->isVisibleTo(&dialog))
                texts << button->text();
        if (dynamic_cast<TMulAddConstantForm*>(&dialog)) {
            ControlOf<QLineEdit>(dialog, "ConstantEdit")->setText(QStringLiteral("2"));
            ControlOf<RadioGroup>(dialog, "MulAddValueRadioGroup")->setIndex(0); // multiply
            return;                                                              // OK, on to the list of rows
        }
        dialog.done(2); // closed without OK: the command goes no further
    };
    struct Case {
        const char* command;
        QStringList shows;
        QStringList hides = {};
    };
    const Case cases[] = {
        {"TransposeMain", {QStringLiteral("Transpose ") + text(main.name) + QStringLiteral(" Matrix")}},
        {"ArcsineTransformationMain", {QStringLiteral("b = (2/pi) arcsin(x)")}},
        {"ArcsineSquarerootMain", {QStringLiteral("b = (2/pi) arcsin(sqrt(x))")}},
        {"DeleteRowsFewerThanNMainSecond",
         {QStringLiteral("Delete Rows (") + text(main.rowEntity) + QStringLiteral(") with"),
          QStringLiteral("FEWER than N non-zero values in main matrix.")}},
        {"DeleteColumnsFewerThanNSecond",
         {QStringLiteral("Delete Columns (") + text(second.columnEntity) + QStringLiteral(") with"),
          QStringLiteral("FEWER than N non-zero values.")}},
        {"DeleteColumnsYouSpecifyMain",
         {QStringLiteral("Mark Columns"), text(main.columnEntity), QStringLiteral("to delete")},
         {QStringLiteral("All Columns")}},
        {"BealsSmoothing", {QStringLiteral("Which are species?")}, {QStringLiteral("Relativize by")}},
        {"MultiplyOrAddConstantMain",
         {QStringLiteral("Multiply: 2"), QStringLiteral("Mark Rows"), text(main.rowEntity),
          QStringLiteral("All Rows")},
         {QStringLiteral("to transform")}},
    };
    for (const Case& c : cases) {
        texts.clear();
        boldTexts.clear();
        tavrel::app::Session::current().options().RelativizeOptions.RowCol = 0;
        run(c.command);
        for (const QString& t : c.shows)
            EXPECT_TRUE(texts.contains(t))
                << c.command << ": " << t.toStdString() << " in " << texts.join('|').toStdString();
        for (const QString& t : c.hides)
            EXPECT_FALSE(texts.contains(t)) << c.command << ": " << t.toStdString();
    }
    // The lines to delete by name are headed by their entity in bold.
    texts.clear();
    run("DeleteColumnsYouSpecifyMain");
    EXPECT_EQ(boldTexts, QStringList{text(main.columnEntity)});
    // The filter matrix: its name and how many columns it offers.
    auto* submenu = form->findChild<QMenu*>(QStringLiteral("DeleteRowsMain"));
    ASSERT_NE(submenu, nullptr);
    emit submenu->aboutToShow();
    texts.clear();
    run("FilteredBySecond");
    EXPECT_TRUE(texts.contains(text(second.name) + QStringLiteral(" Matrix")))
        << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QString::number(second.columnNames.size()) + QStringLiteral(" ") +
                               text(second.columnEntity)))
        << texts.join('|').toStdString();
}

// File | Switch Matrix: dragging the traits file onto the main row
// exchanges the two; OK with the order unchanged exchanges nothing.
TEST_F(ModifyFromTheMenu, SwitchMatrixExchangesTheDraggedSlots) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    run("SwitchMatrix");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName, "Community.qel");
    answer = [](QDialog& dialog) {
        if (auto* order = dynamic_cast<TSwitchMatrixForm*>(&dialog))
            order->ExchangeRows(1, 0);
    };
    run("SwitchMatrix");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName, "Environment.qel");
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName, "Community.qel");
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
    EXPECT_NE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);
    EXPECT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).columnNames.size(), 4u);
}

// File | Switch Matrix after a modification: the main slot's work file
// goes along to the second slot as WORK2.QEL, with the transformed values,
// and the second slot's file comes to the main slot; the windows follow.
TEST_F(ModifyFromTheMenu, SwitchMatrixTakesAWorkFileAlongUnderItsNewName) {
    start();
    open(app::MainSlot, "Community.qel");
    open(app::SecondSlot, "Environment.qel");
    answer = [](QDialog& dialog) {
        if (auto* log = dynamic_cast<TLogTypeForm*>(&dialog)) {
            ControlOf<RadioGroup>(*log, "LogFormRadioGroup")->setIndex(1); // log(x + 1)
            ControlOf<RadioGroup>(*log, "LogBaseRadioGroup")->setIndex(0);
        } else if (auto* list = dynamic_cast<TTransForm*>(&dialog)) {
            selectNamed(ControlOf<QListWidget>(*list, "SpeciesListBox"), {QStringLiteral("Quercgar")});
        }
    };
    run("LogTransformationMain");
    ASSERT_EQ(errorText(), "");
    ASSERT_EQ(tavrel::app::Session::current().slotTable().record(app::MainSlot).fileName, "WORK.QEL");
    const calc::CalcMatrix transformed = slotMatrix(app::MainSlot);
    answer = [](QDialog& dialog) {
        if (auto* order = dynamic_cast<TSwitchMatrixForm*>(&dialog))
            order->ExchangeRows(1, 0);
    };
    run("SwitchMatrix");
    const app::TChildParams& main = tavrel::app::Session::current().slotTable().record(app::MainSlot);
    const app::TChildParams& second = tavrel::app::Session::current().slotTable().record(app::SecondSlot);
    EXPECT_EQ(main.fileName, "Environment.qel");
    EXPECT_EQ(main.columnNames.size(), 4u);
    EXPECT_EQ(second.fileName, "WORK2.QEL");
    EXPECT_EQ(second.path, (work() / "WORK2.QEL").string());
    ASSERT_NE(second.window, nullptr);
    ASSERT_NE(main.window, nullptr);
    EXPECT_EQ(dynamic_cast<QWidget*>(second.window)->windowTitle(), QStringLiteral("Second - WORK2.QEL"));
    EXPECT_EQ(dynamic_cast<QWidget*>(main.window)->windowTitle(), QStringLiteral("Main - Environment.qel"));
    const calc::CalcMatrix moved = slotMatrix(app::SecondSlot);
    ASSERT_EQ(moved.nent, transformed.nent);
    ASSERT_EQ(moved.natt, transformed.natt);
    EXPECT_FLOAT_EQ(moved.at(0, 0), transformed.at(0, 0));
    EXPECT_NEAR(moved.at(0, 0), 0.662758, 1e-5); // log10(3.6 + 1)
    EXPECT_FALSE(fs::exists(work() / "WORK.QEL.swap0"));
}

// Modify Data | Shuffle Data | Main Matrix: confirmed, it runs the shuffling
// module, which is not part of Tavrel, and says that it is missing.
TEST_F(ModifyFromTheMenu, ShuffleDataAsksFirstAndRunsItsModule) {
    start();
    open(app::MainSlot, "Community.qel");
    fakeUi.messages.clear();
    run("ShuffleDataMain");
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QStringLiteral("Main Matrix Shuffle Data"));
    ASSERT_FALSE(fakeUi.messages.isEmpty());
    EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("Could not find ")))
        << fakeUi.lastMessage().toStdString();
    EXPECT_TRUE(fakeUi.lastMessage().contains(QStringLiteral("permutedata7")))
        << fakeUi.lastMessage().toStdString();
}
