// Analyses whose run is made of several counted parts (distances then a
// test, summaries then files, searches then curves), started from the main
// menu with the real progress window: every value the window's bar shows is
// recorded, and the bar goes from the start to the top once over the whole
// run, never back, moving already in the run's first part.
// First: its member named slots must come before Qt's keyword macro.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "QuietProgress.h"

#include "main/project/TModifiedForm.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "options/TDistributionsForm.h"
#include "options/TMRPPGroupVariableForm.h"
#include "options/TMRPPGroupWeightForm.h"
#include "options/TMRPPGroupingMatrixForm.h"
#include "options/TMantelTestForm.h"
#include "options/TWriteDistanceMatrixSetupForm.h"
#include "session/core/Session.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// One analysis of the table: its menu item, its library and the status text
// of the first part of its run.
struct PhasedAnalysis {
    const char* name;
    const char* menuItem;
    const char* library;
    // Compared as a prefix of the status text, so the window may append a counter or other detail
    // to it.
    const char* firstPart;
};

// Lets GoogleTest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& os, const PhasedAnalysis& r) {
    return os << r.name;
}

// A value the bar showed and the status text shown with it.
struct Shown {
    // The bar's value as it stands; the checks below read it as thousandths of the run, so 950
    // means 95 percent.
    int permille;
    QString status;
};

// Records every value the progress window's bar takes while it is shown.
class BarRecorder : public QObject {
  public:
    std::vector<Shown> values;

  protected:
    // Installed on the application object, this sees the events of every object, so it needs no
    // pointer to a progress window that does not exist until the command runs. It attaches at the
    // show event, and values set before that are not recorded.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("ProgressDialog")) {
            auto* window = static_cast<QWidget*>(watched);
            auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar"));
            auto* status = window->findChild<QLabel*>(QStringLiteral("StatusLabel"));
            // The mark stays on the bar itself: a window hidden and shown again is not connected
            // twice, which would record each value double, while a new window brings an unmarked
            // bar and is connected.
            if (bar && !bar->property("recorded").toBool()) {
                bar->setProperty("recorded", true);
                // The status is read at the moment the value changes, which pairs each value with
                // the text beside it. With `this` as context the connection ends with the
                // recorder.
                QObject::connect(bar, &QProgressBar::valueChanged, this, [this, status](int value) {
                    values.push_back({value, status ? status->text() : QString()});
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class PhasedRunProgressTest : public MainFormFixture, public ::testing::WithParamInterface<PhasedAnalysis> {
  protected:
    // The base SetUp has to run first because it creates the program folder that the libraries are
    // copied into. The gauge comes from the built program here, not from the fake that
    // installLibraries() uses.
    void SetUp() override {
        MainFormFixture::SetUp();
        for (const char* module : {"progressgauge7.so", GetParam().library})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, root.path() / "prog" / module,
                          fs::copy_options::overwrite_existing);
        app::Session::current().options() = app::OptionValues::factory();
        app::TMantelTestOptions& mantel = app::Session::current().options().MantelTestOptions;
        mantel.MantelRandomizationRuns = "999";
        // Stands in for the user at each setup dialog: it fills in the controls that matter for
        // the run and accepts. A dialog of any other type is accepted with the values it opened
        // with.
        modalAnswer = [this](QDialog& dialog) {
            // Handled apart and returned early, because accepting this one at the end would
            // override the choice made by the discard button.
            if (auto* modified = dynamic_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            if (auto* m = dynamic_cast<TMRPPGroupingMatrixForm*>(&dialog)) {
                ControlOf<RadioGroup>(*m, "GroupingIndexRadioGroup")->setIndex(1);
            } else if (auto* v = dynamic_cast<TMRPPGroupVariableForm*>(&dialog)) {
                auto* list = ControlOf<QListWidget>(*v, "VariableListBox");
                // The name is that of the first column writeTables() gives the second matrix; if
                // it is not listed, the dialog keeps its own selection.
                const QList<QListWidgetItem*> found =
                    list->findItems(QStringLiteral("Group"), Qt::MatchExactly);
                if (!found.empty())
                    list->setCurrentItem(found.front());
            } else if (auto* w = dynamic_cast<TMRPPGroupWeightForm*>(&dialog)) {
                ControlOf<QCheckBox>(*w, "ExcludeCheckBox")->setChecked(false);
                ControlOf<QCheckBox>(*w, "PairwiseCheckBox")->setChecked(true);
            } else if (auto* mantel = dynamic_cast<TMantelTestForm*>(&dialog)) {
                ControlOf<RadioGroup>(*mantel, "RandomizationTestRadioGroup")->setIndex(1);
            } else if (auto* write = dynamic_cast<TWriteDistanceMatrixSetupForm*>(&dialog)) {
                ControlOf<RadioGroup>(*write, "WriteToRadioGroup")->setIndex(1);
                ControlOf<FileChoice>(*write, "SpreadSheetMatrix")
                    ->Pick((userFiles() / "Distances.csv").string());
                ControlOf<RadioGroup>(*write, "DistanceMatrixFormatRadioGroup")->setIndex(0);
            } else if (auto* distributions = dynamic_cast<TDistributionsForm*>(&dialog)) {
                ControlOf<QComboBox>(*distributions, "VariableComboBox")->setCurrentIndex(0);
                ControlOf<RadioGroup>(*distributions, "DistributionTypeRadioGroup")->setIndex(0);
                ControlOf<QLineEdit>(*distributions, "CurveStepsEdit")->setText(QStringLiteral("100"));
            }
            dialog.accept();
            return dialog.result();
        };
    }

    // Counts of `columns` species in `rows` plots, drawn from a fixed
    // sequence, and beside them in the second matrix the plots' group (one of
    // four) and two measured variables.
    void writeTables(int rows, int columns) {
        // Both tables have the same number of rows and get the same row names, so that each plot
        // in one has its partner in the other.
        app::QelMemoryMatrix m(rows, columns), env(rows, 3);
        m.rowEntity = env.rowEntity = "Plot";
        m.columnEntity = "Species";
        env.columnEntity = "Variable";
        env.columnNames = {"Group", "Moisture", "Depth"};
        // A fixed seed and unsigned arithmetic, which wraps at 32 bits, give the same tables on
        // every run. Only the top eight bits are used, so next() yields 0 to 255. The first step
        // leaves the state at 87628868, next() returns 5, and the first cell becomes 1 + 5 % 20 =
        // 6. An added or removed call shifts all later values.
        std::uint32_t state = 12345;
        const auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 24;
        };
        for (int c = 0; c < columns; ++c)
            m.columnNames[c] = "S" + std::to_string(c + 1);
        for (int r = 0; r < rows; ++r) {
            m.rowNames[r] = env.rowNames[r] = "P" + std::to_string(r + 1);
            for (int c = 0; c < columns; ++c)
                m.at(r, c).setNumber(static_cast<double>(1 + next() % 20));
            // Groups repeat down the rows as 1, 2, 3, 4, 1 and so on, so 500 plots fall into four
            // groups of 125.
            env.at(r, 0).setNumber(static_cast<double>(1 + r % 4));
            env.at(r, 1).setNumber(static_cast<double>(next() % 100) / 10.0);
            env.at(r, 2).setNumber(static_cast<double>(next() % 50));
        }
        fs::create_directories(userFiles());
        QuietProgress progress;
        // A failed assertion leaves only this function; the test body carries on and stops at its
        // own check for the second matrix's window.
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Survey.qel", m, progress).ok());
        ASSERT_TRUE(app::QelMatrixWriter::write(userFiles() / "Sites.qel", env, progress).ok());
    }
};

} // namespace

TEST_P(PhasedRunProgressTest, TheBarGoesToTheTopOnceOverTheWholeRun) {
    const PhasedAnalysis& run = GetParam();
    writeTables(500, 300);
    TMainForm& f = start();
    // The files are opened by path, so no file answer has to be queued in the fake Ui.
    form->ReOpenClick(app::MainSlot, QString::fromStdString((userFiles() / "Survey.qel").string()));
    settle();
    form->ReOpenClick(app::SecondSlot, QString::fromStdString((userFiles() / "Sites.qel").string()));
    settle();
    ASSERT_NE(app::Session::current().slotTable().record(app::SecondSlot).window, nullptr);

    // Installed only after both matrices are open, so that progress shown while reading them does
    // not mix with the values of the analysis.
    BarRecorder recorder;
    qApp->installEventFilter(&recorder);
    triggerMenu(f, run.menuItem);
    qApp->removeEventFilter(&recorder);

    EXPECT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
    const std::vector<Shown>& shown = recorder.values;
    ASSERT_FALSE(shown.empty());
    // A part that started its own bar again would show up here, for example as 990 followed by 0.
    // The check stops at the first such step and names both status texts.
    for (std::size_t i = 1; i < shown.size(); ++i)
        ASSERT_GE(shown[i].permille, shown[i - 1].permille)
            << "the bar went back from " << shown[i - 1].permille << " (" << shown[i - 1].status.toStdString()
            << ") to " << shown[i].permille << " (" << shown[i].status.toStdString() << ")";
    EXPECT_GE(shown.back().permille, 950) << shown.back().status.toStdString();
    bool movedInFirstPart = false;
    // One value above zero under the first part's text is enough. A bar that stood at 0 until the
    // second part would pass the checks above but fail this one.
    for (const Shown& s : shown)
        movedInFirstPart |= s.status.startsWith(QLatin1String(run.firstPart)) && s.permille > 0;
    EXPECT_TRUE(movedInFirstPart) << "nothing shown while \"" << run.firstPart << "\"";
    stop();
}

// Each name becomes the ending of a test name, so it must be unique and hold only letters, digits
// or underscores. A new row also needs its library in the built program folder, and an answer in
// SetUp if its dialog's opening values do not suit.
INSTANTIATE_TEST_SUITE_P(
    Analyses, PhasedRunProgressTest,
    ::testing::Values(
        PhasedAnalysis{"Mrpp", "MRPP", "groupperm7.so", "Calculating distance matrix..."},
        PhasedAnalysis{"Mantel", "MantelTest", "matcorrtest7.so", "Calculating first distance matrix..."},
        PhasedAnalysis{"DominanceCurves", "DominanceCurves", "rankcurves7.so", "Summarizing columns..."},
        PhasedAnalysis{"Profile", "ShowCurrentProfile", "datasketch7.so", "Summarizing rows..."},
        PhasedAnalysis{"Outliers", "OutlierAnalysis", "marginsum7.so", "Reading main matrix..."},
        PhasedAnalysis{"Distributions", "DistributionsMain", "freqcurves7.so",
                       "Optimizing smoothing parameter..."},
        PhasedAnalysis{"Shuffle", "ShuffleDataMain", "permutedata7.so", "Shuffling columns"},
        PhasedAnalysis{"Multiply", "MultiplyMatrices", "matmultiply7.so", "Multiplying matrices..."},
        PhasedAnalysis{"DistanceMatrix", "WriteDistanceMain", "distwriter7.so", "Calculating distances"}),
    [](const ::testing::TestParamInfo<PhasedAnalysis>& info) { return std::string(info.param.name); });
