// The graph preferences as a user reaches them: the program started, the
// example community and environment matrices opened, a CCA run from the
// Analysis menu, the graph opened from the Graph menu, then "&Preferences"
// from the Options menu with Apply, Cancel and OK.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/common/TAllFontsForm.h"
#include "graphs/common/core/ColorTables.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"

#include "TempDir.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <sstream>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class PreferencesFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedFonts = tavrel::app::Session::current().graphFonts();
        savedShades = tavrel::app::Session::current().colorTables().shade;
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "constrord7.so", root.path() / "prog" / "constrord7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphFonts() = savedFonts;
        tavrel::app::Session::current().colorTables().shade = savedShades;
        MainFormFixture::TearDown();
    }

    // A CCA on the example matrices; `inGraph` then runs inside the graph
    // window opened from the Graph menu.
    void runCcaThenGraph(const std::function<void(graphs::TGraphMainForm&)>& inGraph) {
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        tavrel::app::Session::current().options().CcaOptions.CcaRandomizationTest = 0;
        TMainForm& f = start();
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, userFiles() / name,
                          fs::copy_options::overwrite_existing);
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString((userFiles() / "Environment.qel").string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        bool graphShown = false;
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph) {
                if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                    ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                    return dialog.result();
                }
                return graphtest::answerUnscripted(dialog);
            }
            graphShown = true;
            graphtest::showGraphWindow(*graph);
            inGraph(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.action(QStringLiteral("CCA"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        ASSERT_TRUE(graphShown);
    }

    // Runs `steps` on the preferences dialog once it shows.
    static void withPreferences(const std::function<void(graphs::TGraphOptionsForm&)>& steps) {
        QTimer::singleShot(20, [steps] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TGraphOptionsForm*>(w); form && form->isVisible())
                    steps(*form);
        });
    }
    graphs::TGraphOptions savedOptions;
    graphs::GraphFontArray savedFonts;
    std::array<graphs::TColor, graphs::kCategoryCount> savedShades{};
};

} // namespace

// Apply shows the new settings on the graph; Cancel then puts back the
// fonts, the options, the shade table and the label source as they were
// when the dialog opened, and the graph shows them again.
TEST_F(PreferencesFromMainWindow, ApplyThenCancelRestoresEverything) {
    bool applied = false, appliedFont = false, titleAfterCancel = false, sameAfterCancel = false;
    int labelsFromApplied = -1, labelsFromAfterCancel = -1, labelsFromAtOpen = -1;
    tavrel::app::Session::current().graphOptions().GraphTitle = true;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        const graphs::TGraphOptions atOpen = tavrel::app::Session::current().graphOptions();
        const graphs::GraphFontArray fontsAtOpen = tavrel::app::Session::current().graphFonts();
        const auto shadesAtOpen = tavrel::app::Session::current().colorTables().shade;
        labelsFromAtOpen = atOpen.LabelsFrom;
        QFont font(QStringLiteral("Courier"), 22);
        fakeUi.fontAnswers.push_back(font);
        withPreferences([&](graphs::TGraphOptionsForm& form) {
            form.checkBox(QStringLiteral("Graph title"))->setChecked(false);
            ControlOf<QButtonGroup>(form, "LabelsFromGroup")->button(1)->click();
            form.FontButtonClick(graphs::FontAxisTitles);
            // What the shading dialog opened from here changes.
            tavrel::app::Session::current().colorTables().shade[0] = 0x102030;
            ControlOf<QPushButton>(form, "ApplyButton")->click();
            applied = !tavrel::app::Session::current().graphOptions().GraphTitle;
            appliedFont = tavrel::app::Session::current().graphFonts()[graphs::FontAxisTitles].size == 22;
            labelsFromApplied = tavrel::app::Session::current().graphOptions().LabelsFrom;
            ControlOf<QPushButton>(form, "CancelButton")->click();
        });
        graph.action(QStringLiteral("Preferences"))->trigger();
        titleAfterCancel = tavrel::app::Session::current().graphOptions().GraphTitle;
        labelsFromAfterCancel = tavrel::app::Session::current().graphOptions().LabelsFrom;
        sameAfterCancel = tavrel::app::Session::current().graphOptions() == atOpen &&
                          tavrel::app::Session::current().graphFonts() == fontsAtOpen &&
                          tavrel::app::Session::current().colorTables().shade == shadesAtOpen;
    });
    EXPECT_TRUE(applied);
    EXPECT_TRUE(appliedFont);
    EXPECT_EQ(labelsFromApplied, 1);
    EXPECT_TRUE(titleAfterCancel);
    EXPECT_EQ(labelsFromAfterCancel, labelsFromAtOpen);
    EXPECT_TRUE(sameAfterCancel);
}

// OK without a change closes as Cancel: the graph is not redrawn.
// The centroid symbol's grid opens on its factory value, column 31 row 8,
// and Escape there keeps the value and the dialog open; Enter in a picker
// takes its value and closes the dialog as OK.
TEST_F(PreferencesFromMainWindow, OkWithoutChangesAndTheSymbolPicker) {
    int unchangedResult = -1;
    int column = -1, row = -1, firstColumn = -1;
    bool openAfterEscape = false;
    int keptValue = -1;
    tavrel::app::Session::current().graphOptions().GroupCentroidsSymbol = 1000;
    // A stored minimum above half the rows gives way to sqrt(N) / 2.
    tavrel::app::Session::current().graphOptions().EnvelopeMinToPlot = "1000";
    tavrel::app::Session::current().graphOptions().EnvelopeSparseDataType = 1;
    QString minimumShown;
    int allFontsSize = 0;
    bool closedByEnter = false;
    std::pair<int, int> loadedShades{-1, -1};
    const std::pair<int, int> shadesBefore{
        tavrel::app::Session::current().graphOptions().ContourStartingShade,
        tavrel::app::Session::current().graphOptions().ContourEndingShade};
    int clampedStart = -1;
    int symbolsColumnAfter = -1;
    std::string allFontsName;
    std::size_t rowCount = 0;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        {
            graphs::TGraphOptionsForm form(graph.State(), graph.Parts().table, &graph.PreferenceCmds(), 0,
                                           &graph);
            withPreferences(
                [&](graphs::TGraphOptionsForm& f) { ControlOf<QPushButton>(f, "OkButton")->click(); });
            unchangedResult = form.exec();
        }
        withPreferences([&](graphs::TGraphOptionsForm& form) {
            minimumShown = ControlOf<QLineEdit>(form, "MinimumNEdit")->text();
            // The shade entries load as stored; a start raised above its end
            // is set back to the end.
            auto* startShade = form.findChild<QSpinBox*>(QStringLiteral("Starting Shade"));
            auto* endShade = form.findChild<QSpinBox*>(QStringLiteral("Ending Shade"));
            if (startShade && endShade) {
                loadedShades = {startShade->value(), endShade->value()};
                startShade->setValue(endShade->value() + 5);
                clampedStart = startShade->value();
            }
            // "All Fonts" with "Size" ticked as well: every font takes the chosen one.
            QTimer::singleShot(20, [] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* parts = qobject_cast<graphs::TAllFontsForm*>(w); parts && parts->isVisible()) {
                        ControlOf<QCheckBox>(*parts, "SizeCheckBox")->setChecked(true);
                        parts->accept();
                    }
            });
            fakeUi.fontAnswers.push_back(QFont(QStringLiteral("Courier"), 30));
            form.AllFontsButtonClick();
            allFontsSize = form.workingFont(graphs::FontTickLabels).size;
            allFontsName = form.workingFont(graphs::FontGroupCentroids).name;
            rowCount = tavrel::app::Session::current().points().sets[0].points.size();
            ControlOf<QTabWidget>(form, "PreferencesPageControl")->setCurrentIndex(1);
            form.pickerButton(QStringLiteral("Group Centroids Symbol"))->click();
            if (QTableWidget* p = ControlOf<graphs::OrdinationPreferencePickers>(form, "Pickers")->grid()) {
                column = p->currentColumn();
                row = p->currentRow();
                firstColumn = p->columnAt(1);
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(p, &escape);
            }
            openAfterEscape = form.isVisible();
            keptValue = form.sampleValue(QStringLiteral("Group Centroids Symbol"));
            // Enter in a picker takes the highlighted value and closes the
            // dialog as OK, which stores it.
            form.pickerButton(QStringLiteral("Symbols Col"))->click();
            if (QTableWidget* p = ControlOf<graphs::OrdinationPreferencePickers>(form, "Pickers")->grid()) {
                p->setCurrentCell(2, 3);
                QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                QApplication::sendEvent(p, &enter);
            }
            closedByEnter = !form.isVisible() && form.result() == QDialog::Accepted;
            if (form.isVisible())
                form.reject();
        });
        graph.action(QStringLiteral("Preferences"))->trigger();
        symbolsColumnAfter = tavrel::app::Session::current().graphOptions().SymbolsCol;
    });
    EXPECT_EQ(unchangedResult, int(QDialog::Rejected));
    EXPECT_EQ(column, 31);
    EXPECT_EQ(row, 8);
    EXPECT_EQ(firstColumn, 24);
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(keptValue, 1000);
    EXPECT_TRUE(closedByEnter);
    EXPECT_EQ(loadedShades, shadesBefore);
    EXPECT_EQ(clampedStart, shadesBefore.second);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().ContourStartingShade,
              shadesBefore.second); // stored by OK
    EXPECT_EQ(symbolsColumnAfter, 3 * 32 + 2);
    EXPECT_EQ(allFontsSize, 30);
    EXPECT_EQ(allFontsName, "Courier");
    ASSERT_GT(rowCount, 0u);
    EXPECT_EQ(minimumShown.replace(QLatin1Char(','), QLatin1Char('.')),
              QString::number(std::sqrt(static_cast<double>(rowCount)) / 2, 'f', 2));
}

// The Contour Overlay page draws its ramps as the legend does: at the
// factory colours the first swatch (pixels 1 and 2) is HSL(270 degrees,
// 1, 0.5) = violet (128, 0, 255) and the last (pixels 201 and 202) is red;
// shades from 0 to 100 run from black to white. "Reverse Scale" turns both
// ramps round and swaps the places and captions of the starting and ending
// boxes. The line colour chosen shows in its sample and, with "Same line and
// font color", in the font colour's sample too; OK stores both.
TEST_F(PreferencesFromMainWindow, ContourRampsAndColourSamples) {
    tavrel::app::Session::current().graphOptions().ContourStartingColor = 0;
    tavrel::app::Session::current().graphOptions().ContourEndingColor = 100;
    tavrel::app::Session::current().graphOptions().ContourLuminance = 50;
    tavrel::app::Session::current().graphOptions().ContourReverse = false;
    tavrel::app::Session::current().graphOptions().ContourLineFontSame = true;
    tavrel::app::Session::current().graphOptions().ContourColor = 0;
    tavrel::app::Session::current().graphOptions().ContourLabelColor = 0;
    bool shown = false;
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        withPreferences([&](graphs::TGraphOptionsForm& form) {
            shown = true;
            ControlOf<QTabWidget>(form, "PreferencesPageControl")->setCurrentIndex(3);
            const QColor violet(128, 0, 255), red(255, 0, 0);
            EXPECT_EQ(form.rampPixel(0, 2), violet);
            EXPECT_EQ(form.rampPixel(0, 202), red);
            auto* endShade = form.findChild<QSpinBox*>(QStringLiteral("Ending Shade"));
            auto* startShade = form.findChild<QSpinBox*>(QStringLiteral("Starting Shade"));
            ASSERT_TRUE(endShade && startShade);
            endShade->setValue(100);
            startShade->setValue(0);
            EXPECT_EQ(form.rampPixel(1, 2), QColor(0, 0, 0));
            EXPECT_EQ(form.rampPixel(1, 202), QColor(255, 255, 255));

            auto* startBox = form.findChild<QGroupBox*>(QStringLiteral("Starting Color box"));
            auto* endBox = form.findChild<QGroupBox*>(QStringLiteral("Ending Color box"));
            ASSERT_TRUE(startBox && endBox);
            EXPECT_LT(startBox->x(), endBox->x());
            form.checkBox(QStringLiteral("Reverse Scale"))->setChecked(true);
            QApplication::processEvents(); // the boxes take their new places
            EXPECT_EQ(form.rampPixel(0, 2), red);
            EXPECT_EQ(form.rampPixel(0, 202), violet);
            EXPECT_EQ(form.rampPixel(1, 2), QColor(255, 255, 255));
            EXPECT_EQ(startBox->title(), QStringLiteral("Ending Color"));
            EXPECT_EQ(endBox->title(), QStringLiteral("Starting Color"));
            EXPECT_GT(startBox->x(), endBox->x());
            // The entries keep their values.
            EXPECT_EQ(startShade->value(), 0);

            fakeUi.colorAnswers.push_back(QColor(255, 0, 255));
            form.findChild<QPushButton*>(QStringLiteral("Line Color"))->click();
            const QImage line =
                form.findChild<QLabel*>(QStringLiteral("ContourColorImage"))->pixmap().toImage();
            EXPECT_EQ(line.pixel(8, 6), qRgb(255, 0, 255));
            EXPECT_EQ(line.pixel(8, 7), qRgb(255, 0, 255));
            EXPECT_EQ(line.pixel(0, 0), qRgb(0, 0, 0)); // the frame
            const QImage font =
                form.findChild<QLabel*>(QStringLiteral("ContourFontColorImage"))->pixmap().toImage();
            EXPECT_EQ(font.pixel(8, 8), qRgb(255, 0, 255));
            ControlOf<QPushButton>(form, "OkButton")->click();
        });
        graph.action(QStringLiteral("Preferences"))->trigger();
    });
    ASSERT_TRUE(shown);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().ContourColor, 0xFF00FF);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().ContourLabelColor, 0xFF00FF);
    EXPECT_TRUE(tavrel::app::Session::current().graphOptions().ContourReverse);
    EXPECT_EQ(tavrel::app::Session::current().graphOptions().ContourEndingShade, 100);
}
