// The contour overlay as a user reaches it: the example community and
// environment opened from the File menu, a principal components analysis
// run from the Analysis menu through the real library, "Graph Ordination"
// from the Graph menu, then "Contour Overlay" of an environment variable
// from the graph window's Graph menu and "Save Contour Values" from its
// File menu.
#include "base/DialogControls.h"
#include "options/core/OptionValues.h"
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"
#include "RealFileDialog.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/OrderPickerGrid.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/TGrayScaleForm.h"
#include "graphs/common/WeightPickerList.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TContourOverlayForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TGraphOptionsForm.h"
#include "graphs/ordination/THillTopsForm.h"
#include "graphs/ordination/core/ContourLines.h"
#include "main/project/TModifiedForm.h"
#include "base/core/FileUtils.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <sstream>

#include "TempDir.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Runs a test body inside a real graph window. SetUp fills the temporary program folder,
// runPcaThenGraph drives the main window from opening two files to an analysis and a graph, and
// the body comes in as a callback because the window is modal: the Graph2D command does not return
// until the window closes. Dialogs opened on the way are answered by a handler set beforehand, or
// by answerWhenShown inside the body. Bodies write straight into the session's graph options,
// which outlive a test, so the fixture saves and restores them around each one.
class ContoursFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        for (const char* name : {"Community.qel", "Environment.qel"})
            fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / name, examples() / name,
                          fs::copy_options::overwrite_existing);
        // Unlike the example files, these two copies have no overwrite option, so
        // std::filesystem::copy_file throws if the target is already there. The prog folder must
        // therefore exist and not yet hold either library.
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "princaxes7.so", root.path() / "prog" / "princaxes7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        // Put back before the base class tears down, through the reference the session returns.
        // Without it a setting such as the magenta contour colour or the Yates choice would leak
        // into the tests that follow.
        tavrel::app::Session::current().graphOptions() = savedOptions;
        MainFormFixture::TearDown();
    }
    // PCA of the community with the environment as second matrix; `inGraph`
    // runs inside the graph window opened from the Graph menu.
    void runPcaThenGraph(const std::function<void(graphs::TGraphMainForm&)>& inGraph) {
        // Reset before the main form starts, so that the run does not depend on options an earlier
        // test left in the session. The graph options are separate and are covered by
        // savedOptions.
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        TMainForm& f = start();
        const fs::path data = docs() / "Example Data";
        // Each file answer is queued before its command is triggered, because the command asks for
        // the file while trigger() is still running. The order matters too: the community becomes
        // the main matrix and the environment the second.
        fakeUi.fileAnswers.push_back(QString::fromStdString((data / "Community.qel").string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        fakeUi.fileAnswers.push_back(QString::fromStdString((data / "Environment.qel").string()));
        f.action(QStringLiteral("OpenSecond"))->trigger();
        settle();
        bool graphShown = false;
        // Called for the modal dialogs of the whole run. The PCA setup is tried first, then the
        // graph window, then the question about unsaved changes, which is discarded. Any other
        // dialog goes to answerUnscripted, so an unexpected one is not mistaken for a step of the
        // script.
        modalAnswer = [&](QDialog& dialog) {
            if (graphtest::acceptPcaOnCorrelations(dialog))
                return dialog.result();
            auto* graph = dynamic_cast<graphs::TGraphMainForm*>(&dialog);
            if (!graph) {
                if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                    ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                    return dialog.result();
                }
                return graphtest::answerUnscripted(dialog);
            }
            // Set before the body runs, so a failed ASSERT inside it is not reported as a missing
            // window as well. Such an ASSERT leaves just the callback: control comes back here and
            // the graph is still closed.
            graphShown = true;
            graphtest::showGraphWindow(*graph);
            inGraph(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.action(QStringLiteral("PCA"))->trigger();
        settle();
        // The menus are brought up to date between the analysis and the graph command, because a
        // disabled QAction ignores trigger() without any error.
        f.UpdateMenus();
        f.action(QStringLiteral("Graph2D"))->trigger();
        settle();
        // All checks of a test sit in the callback, so if the graph window never opened none of
        // them would run and the test would pass empty. This line turns that case into a failure.
        EXPECT_TRUE(graphShown);
    }
    // A copy by value taken in SetUp, not a reference, so the tests can change the session's
    // options without touching it.
    graphs::TGraphOptions savedOptions;
};

using graphtest::answerWhenShown;

// Paints the graph as it goes to a file or printer and returns the image. Its coordinates differ
// from those of a screen grab: a plot pixel (x, y) is at (x + Layout.left, y + Layout.top) on the
// screen but at (x + outputShift(), y) here. The image is filled first because a new QImage has
// undefined contents.
QImage outputPicture(graphs::TGraphMainForm& graph) {
    QImage image(graph.GetGraphWidth(), graph.GraphHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // This flag is session state, not an argument, so it must be cleared again after painting or
    // later screen painting would still be treated as output.
    tavrel::app::Session::current().graphDrawState().drawingToOutput = true;
    graph.PaintGraph(p, false);
    tavrel::app::Session::current().graphDrawState().drawingToOutput = false;
    return image;
}

} // namespace

// Elevation of the second matrix, fitted at flexibility 5: the cells are
// filled with the colour of their lower-left node on the screen and in the
// picture, lines are drawn in the line colour, the legend shows the scale
// from violet to red, and the contour values go to a CSV file laid out as
// on the graph.
TEST_F(ContoursFromMainWindow, SecondMatrixVariableIsContouredOnScreenInPicturesAndSaved) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        // The value reads the same in red-green-blue and blue-green-red order, so the pixel count
        // below can look for qRgb(255, 0, 255) whatever the byte order of the option.
        tavrel::app::Session::current().graphOptions().ContourColor = 0xFF00FF; // magenta lines
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        QAction* command = graph.action(QStringLiteral("ContourOverlay"));
        // The tool bar is updated before the enabled state is read, so that the check sees the
        // state after the plot was chosen and not an older one.
        graph.ToolBar().update();
        ASSERT_TRUE(command->isEnabled());
        bool answered = false;
        // Registered before the command is triggered, since the dialog is modal and has to be
        // answered from within trigger(). The answered flag is tested afterwards because a dialog
        // that never appeared would otherwise skip its checks silently.
        answerWhenShown<graphs::TContourOverlayForm>([&](graphs::TContourOverlayForm& form) {
            answered = true;
            const auto found = ControlOf<QListWidget>(form, "QVarsListBox")
                                   ->findItems(QStringLiteral("Elevation"), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            ControlOf<QListWidget>(form, "QVarsListBox")->setCurrentItem(found[0]);
            ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("5"));
            // Index 1 makes the dialog use the typed flexibility instead of searching for one,
            // which is why the result can be compared with 5 after the dialog closes.
            // ContourChange is called directly so that the fitted title and the minimum label can
            // be checked while the dialog is still open.
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
            form.ContourChange();
            EXPECT_TRUE(ControlOf<QLabel>(form, "ContourMinLabel")->isVisible());
            EXPECT_TRUE(ControlOf<QLineEdit>(form, "TitleContourEdit")
                            ->text()
                            .startsWith(QStringLiteral("Contours: Elevation")));
            form.accept();
        });
        command->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
        ASSERT_TRUE(graph.Contours().GridValid()) << graph.Contours().Work.message;
        EXPECT_FLOAT_EQ(graph.Contours().Work.flexibility, 5.0f);
        // Slot 1 is the second matrix, where Elevation comes from. The community sits in the main
        // slot.
        EXPECT_EQ(graph.Contours().Work.slot, 1);
        graphs::TScatterPlot& s = *graph.Surface();
        const graphs::ContourGrid& grid = graph.Contours().Grid();
        EXPECT_LT(grid.minimum, grid.maximum);
        // The legend takes the band above the plot.
        EXPECT_GT(s.Layout.contourLegendHeight, 0);
        graphs::TLegendPlot& legend = graph.Contours().LegendBox();
        ASSERT_TRUE(legend.Visible);
        EXPECT_TRUE(s.bounds().contains(legend.bounds()));

        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        const QImage picture = outputPicture(graph);
        graphs::ContourScaleRule rule;
        // Sample cells: the centre pixel of a usable cell carries the fill
        // of its lower-left node unless a point, a line or a label lies there.
        int sampled = 0, onScreen = 0, inPicture = 0;
        // Both loops visit 5, 14, 23 and so on up to 86, ten values each, so 100 cells are tried.
        // The far corner at index 87 stays well inside the 100 nodes of a side, and more than half
        // of the cells must be usable for the shares below to mean something.
        for (int i = 5; i < 95; i += 9)
            for (int j = 5; j < 95; j += 9) {
                // The horizontal node comes first and the vertical one second, so j runs along x
                // and i along y. A cell is skipped when its lower-left or its upper-right node is
                // missing.
                const float v = grid.at(j, i);
                if (graphs::contourMissing(v) || graphs::contourMissing(grid.at(j + 1, i + 1)))
                    continue;
                const QRgb expected =
                    graphs::toQColor(
                        graphs::contourScaleColor(
                            graphs::contourScalePosition(v, grid.minimum, grid.maximum, false), rule))
                        .rgb();
                // The midpoint between two neighbouring nodes in plot pixels, which keeps the
                // probe away from cell edges, where rounding could pick the colour of the next
                // cell.
                const int x = (s.Layout.px(grid.xAt(j)) + s.Layout.px(grid.xAt(j + 1))) / 2;
                const int y = (s.Layout.py(grid.yAt(i)) + s.Layout.py(grid.yAt(i + 1))) / 2;
                ++sampled;
                // The comparison adds 1 or 0. It is exact, alpha included: both sides are opaque
                // colours.
                onScreen += screen.pixel(x + s.Layout.left, y + s.Layout.top) == expected;
                inPicture += picture.pixel(x + s.outputShift(), y) == expected;
            }
        ASSERT_GT(sampled, 50);
        // At least 70 % of the cells must match, written in whole numbers: with 80 cells sampled,
        // 56 matches are needed. The rest is the allowance for symbols, lines and labels lying
        // over a cell's centre.
        EXPECT_GE(onScreen * 10, sampled * 7);
        EXPECT_GE(inPicture * 10, sampled * 7);
        // Lines in the line colour inside the plot.
        const QRgb line = qRgb(255, 0, 255);
        int linePixels = 0;
        // Scans the whole plot area for exact matches, so pixels where a line is blended with the
        // fill are not counted.
        for (int y = 0; y < s.Layout.height; ++y)
            for (int x = 0; x < s.Layout.width; ++x)
                linePixels += screen.pixel(x + s.Layout.left, y + s.Layout.top) == line;
        EXPECT_GT(linePixels, 200);
        // The scale's ends: violet at the low end, red at the high end.
        const int scaleLeft = legend.Left + (legend.Width - 204) / 2;
        const int scaleTop = legend.Top + legend.Height -
                             tavrel::app::Session::current().graphOptions().WeightLegendFrame - 28;
        EXPECT_EQ(screen.pixel(scaleLeft + 1, scaleTop + 10), qRgb(128, 0, 255));
        EXPECT_EQ(screen.pixel(scaleLeft + 201, scaleTop + 10), qRgb(255, 0, 0));
        // The legend is placed in client area coordinates, so the plot's left and top are taken
        // off before the output shift is added. The same colour must be found as on the screen.
        EXPECT_EQ(
            picture.pixel(scaleLeft + 1 - s.Layout.left + s.outputShift(), scaleTop + 10 - s.Layout.top),
            qRgb(128, 0, 255));
        // Labels along the lines.
        int visibleLabels = 0;
        // The list may hold labels that are not shown, so the visible ones are counted and not the
        // size of the list.
        for (const auto& l : graph.Contours().Labels())
            visibleLabels += l->Visible;
        EXPECT_GT(visibleLabels, 2);

        // "Save Contour Values" from the File menu: 100 rows from the top
        // node down, 100 columns from the left. The save dialog is Qt's
        // own: it lists the .csv files already in its folder, no others.
        QAction* save = graph.action(QStringLiteral("SaveContourValues"));
        // Whether saving is allowed depends on the contours just made, so the command table is
        // refreshed before the enabled state is read and the command triggered.
        graph.CommandTable().refresh();
        ASSERT_TRUE(save->isEnabled());
        const fs::path out = userFiles() / "contours.csv";
        const fs::path folder = app::GetDefaultFolder(tavrel::app::Session::current().folders());
        // One file of the wanted type and one of another are put into the folder before the dialog
        // opens, so that the listing can prove both that the filter lets .csv through and that it
        // holds .txt back.
        testsupport::writeFileBytes(folder / "old.csv", "x\r\n");
        testsupport::writeFileBytes(folder / "notes.txt", "x\r\n");
        {
            // Kept in a block of its own so that the dialog helper is gone before the contour
            // command opens its next dialog. Its list of names has to be read before the block
            // ends.
            testsupport::RealFileDialog dialog(fakeUi, QString::fromStdString(out.string()),
                                               QStringLiteral("old.csv"));
            save->trigger();
            EXPECT_TRUE(dialog.listed.contains(QStringLiteral("old.csv")))
                << dialog.listed.join(' ').toStdString();
            EXPECT_FALSE(dialog.listed.contains(QStringLiteral("notes.txt")));
        }
        ASSERT_TRUE(fs::exists(out)) << fakeUi.lastMessage().toStdString();
        std::istringstream text(testsupport::readFileBytes(out));
        std::vector<std::string> lines;
        for (std::string l; std::getline(text, l);)
            lines.push_back(l);
        ASSERT_EQ(lines.size(), 100u);
        // Cuts off one leading cell per column, then reads up to the next comma or carriage
        // return. From "1,2,3\r" column 1 leaves "2,3\r" and gives 2, while column 2 ends at the
        // carriage return, which getline keeps. An empty cell makes std::stod throw, so only nodes
        // that hold a value can be asked for.
        auto cell = [&](int row, int column) {
            std::string l = lines[static_cast<std::size_t>(row)];
            for (int k = 0; k < column; ++k)
                l = l.substr(l.find(',') + 1);
            return std::stod(l.substr(0, l.find_first_of(",\r")));
        };
        // File row r holds vertical node 99 - r, so row 0 is node 99 and row 40 is node 59. The
        // tolerance is relative, one part in 100000, because the file holds the values as rounded
        // text.
        EXPECT_NEAR(cell(0, 0), grid.at(0, 99), 1e-5 * std::fabs(grid.at(0, 99)));
        EXPECT_NEAR(cell(99, 0), grid.at(0, 0), 1e-5 * std::fabs(grid.at(0, 0)));
        EXPECT_NEAR(cell(40, 70), grid.at(70, 59), 1e-5 * std::fabs(grid.at(70, 59)));

        // Cancelling the dialog turns the contours off.
        answerWhenShown<graphs::TContourOverlayForm>(
            [](graphs::TContourOverlayForm& form) { form.reject(); });
        command->trigger();
        QApplication::processEvents();
        // Cancelling has to undo all that the first run set up: the grid, the legend, and the band
        // above the plot that the layout had reserved for it.
        EXPECT_FALSE(graph.Contours().GridValid());
        EXPECT_FALSE(legend.Visible);
        EXPECT_EQ(s.Layout.contourLegendHeight, 0);
    });
}

// "Plexus Values" from the Statistics menu: the report of every species
// pair's standardized chi-square, one line per species, each value checked
// here against the 2 x 2 table counted from the main matrix.
TEST_F(ContoursFromMainWindow, PlexusValuesReportEverySpeciesPair) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().PlexusFilter = 2; // Yates' correction always
        QAction* command = graph.action(QStringLiteral("PlexusValues"));
        ASSERT_TRUE(command);
        command->trigger();
        QApplication::processEvents();
        const QStringList lines = graph.Widgets().StatisticsText->toPlainText().split(QLatin1Char('\n'));
        // The title must match a whole line. A missing title gives -1, and the assertion after it
        // has to stop the test then, because the lines below are addressed by their distance from
        // the title.
        const int title = static_cast<int>(
            lines.indexOf(QStringLiteral("Standardized chi-square distances for species associations")));
        ASSERT_GE(title, 0);
        EXPECT_EQ(lines[title + 4], QStringLiteral("Always applied Yates' correction"));
        const auto& m = tavrel::app::Session::current().theMatrixSingles();
        const auto& record = tavrel::app::Session::current().slotTable().record(app::MainSlot);
        const int species = static_cast<int>(m.dataColumns());
        ASSERT_GT(species, 3);
        // Species 1 against species 2 and against itself (second row of
        // the table, third and second value).
        auto expectedValue = [&m](int first, int second) {
            // The four cells of the table: a counts rows with both species, b the first alone, c
            // the second alone and d neither. A species counts as present when its value is above
            // zero.
            double a = 0, b = 0, c = 0, d = 0;
            for (std::int64_t r = 0; r < m.dataRows(); ++r) {
                const bool p = m.value(r, first) > 0, q = m.value(r, second) > 0;
                a += p && q;
                b += p && !q;
                c += !p && q;
                d += !p && !q;
            }
            const double n = a + b + c + d;
            // Expected counts are row total times column total over n. With a = 4, b = 1, c = 2, d
            // = 3, n is 10 and the expected counts are 3, 2, 3 and 2. Each differs from its count
            // by 1, leaving 0.5 after the correction, so the sum is 0.25 / 3 + 0.25 / 2 + 0.25 / 3
            // + 0.25 / 2 = 0.4167, and the result is the root of 0.04167, about 0.204.
            const double ea = (a + c) * (a + b) / n, eb = (b + d) * (a + b) / n, ec = (a + c) * (c + d) / n,
                         ed = (b + d) * (c + d) / n;
            auto yates = [](double o, double e) {
                return e > 0 ? std::pow(std::fabs(o - e) - 0.5, 2) / e : 0.0;
            };
            // A species found in every row or in none makes an expected count zero. The whole
            // statistic is then taken as 0, not just the term that cannot be divided.
            const double x = ea > 0 && eb > 0 && ec > 0 && ed > 0
                                 ? yates(a, ea) + yates(b, eb) + yates(c, ec) + yates(d, ed)
                                 : 0.0;
            // The root loses the direction of the association, so it is put back here: positive
            // when the species occur together at least as often as expected, negative when less
            // often.
            return (a >= ea ? 1 : -1) * std::sqrt(x / n);
        };
        const QString row = lines[title + 8];
        EXPECT_TRUE(row.startsWith(QString::fromStdString(record.columnNames[1]).leftJustified(12)));
        EXPECT_NEAR(row.mid(12 + 2 * 14, 14).trimmed().toDouble(), expectedValue(1, 2), 1e-8);
        EXPECT_NEAR(row.mid(12 + 14, 14).trimmed().toDouble(), expectedValue(1, 1), 1e-8);
        int tableRows = 0;
        // The table ends at the first empty line or at the end of the text, and the second
        // condition is needed so that the index cannot run past the list.
        for (int k = title + 7; k < lines.size() && !lines[k].isEmpty(); ++k)
            ++tableRows;
        EXPECT_EQ(tableRows, species);
    });
}

// "Hilltops" of two environment variables: where a variable's surface lies
// in the top 20 % of its range its colour is blended over the graph with
// opacity 255 - 143 = 112, on the screen and in the picture; the legend
// lists both variables beside the graph.
TEST_F(ContoursFromMainWindow, HillTopsBlendEachVariablesTopPercent) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        // Column points and row labels are turned off so that they do not cover the cells whose
        // colours are sampled below.
        tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
        tavrel::app::Session::current().graphOptions().LabelPointsRow = false;
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        QAction* command = graph.action(QStringLiteral("Hilltops"));
        graph.ToolBar().update();
        ASSERT_TRUE(command->isEnabled());
        bool answered = false;
        answerWhenShown<graphs::THillTopsForm>([&](graphs::THillTopsForm& form) {
            answered = true;
            // OK with nothing chosen keeps the dialog open with the message.
            form.accept();
            EXPECT_EQ(fakeUi.lastMessage(),
                      QStringLiteral("Nothing selected.  Select one or more items in list."));
            EXPECT_TRUE(form.isVisible());
            // Both controls are moved off their defaults first, so that 143 and 20 afterwards can
            // only come from the button.
            ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(40);
            ControlOf<QSpinBox>(form, "EndingColorSpinEdit")->setValue(50);
            ControlOf<QPushButton>(form, "DefaultsButton")->click();
            EXPECT_EQ(ControlOf<QSlider>(form, "TransparencyTrackBar")->value(), 143);
            EXPECT_EQ(ControlOf<QSpinBox>(form, "EndingColorSpinEdit")->value(), 20);
            EXPECT_EQ(ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->text(), QStringLiteral("8.2"));
            // "Preferences" opens the graph preferences on their first page.
            graph.Model().PreferencesTabIndex = 3;
            bool preferencesShown = false;
            answerWhenShown<graphs::TGraphOptionsForm>([&](graphs::TGraphOptionsForm& options) {
                preferencesShown = true;
                EXPECT_EQ(ControlOf<QTabWidget>(options, "PreferencesPageControl")->currentIndex(), 0);
                options.reject();
            });
            ControlOf<QPushButton>(form, "PreferencesButton")->click();
            EXPECT_TRUE(preferencesShown);
            EXPECT_TRUE(form.isVisible());
            // Without borders a sampled pixel holds the blended fill alone, which is the colour
            // computed below.
            ControlOf<QCheckBox>(form, "BorderCheckBox")->setChecked(false);
            // The items are selected one by one, not made current, because both variables must
            // stay chosen together. Taking element 0 requires that the name is in the list.
            for (const char* name : {"Elevation", "Moisture"})
                ControlOf<QListWidget>(form, "SpeciesListBox")
                    ->findItems(QString::fromLatin1(name), Qt::MatchExactly)[0]
                    ->setSelected(true);
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
            ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("5"));
            form.accept();
        });
        command->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
        const auto& grids = graph.HillTops().Grids();
        ASSERT_EQ(grids.size(), 2u);
        ASSERT_TRUE(grids[0].valid() && grids[1].valid());
        ASSERT_TRUE(graph.HillTops().LegendBox().Visible);
        graphs::TScatterPlot& s = *graph.Surface();
        EXPECT_GT(s.Layout.overlayBands.right, 0);

        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        const QImage picture = outputPicture(graph);
        const QColor bg = graphs::toQColor(graphs::backgroundColor(
            tavrel::app::Session::current().colorTables(),
            graphs::checkedBackground(tavrel::app::Session::current().graphOptions().GraphColor), false));
        // Up to 2 steps per channel are allowed, since the blend is made with whole numbers and
        // may be rounded in a different order when painted.
        auto near = [](QColor got, QColor want) {
            return std::abs(got.red() - want.red()) <= 2 && std::abs(got.green() - want.green()) <= 2 &&
                   std::abs(got.blue() - want.blue()) <= 2;
        };
        int inside = 0, insideOk = 0, outside = 0, outsideOk = 0, pictureOk = 0;
        // Both loops run over 3, 10, 17 and so on up to 94, 14 values each, which gives 196 cells.
        // The neighbour at index 95 is still inside the grid.
        for (int i = 3; i < 97; i += 7)
            for (int j = 3; j < 97; j += 7) {
                // Cells where all four corners of variable 0 are above its
                // threshold and variable 1 stays below its own.
                auto level = [](const graphs::ContourGrid& g) {
                    return graphs::hillTopThreshold(g.minimum, g.maximum, 20);
                };
                // All four corners must agree, here and in cellBelow. A cell crossed by the edge
                // of a hill is thus neither above nor below and is left out, as is a cell where
                // the second variable is high, since its colour would be blended in too.
                auto cellAbove = [&](const graphs::ContourGrid& g) {
                    return g.at(j, i) >= level(g) && g.at(j + 1, i) >= level(g) &&
                           g.at(j, i + 1) >= level(g) && g.at(j + 1, i + 1) >= level(g);
                };
                auto cellBelow = [&](const graphs::ContourGrid& g) {
                    return g.at(j, i) < level(g) && g.at(j + 1, i) < level(g) && g.at(j, i + 1) < level(g) &&
                           g.at(j + 1, i + 1) < level(g);
                };
                // The pixel is worked out from the first grid and used for both, which relies on
                // the two grids having their nodes at the same places.
                const int x = (s.Layout.px(grids[0].xAt(j)) + s.Layout.px(grids[0].xAt(j + 1))) / 2;
                const int y = (s.Layout.py(grids[0].yAt(i)) + s.Layout.py(grids[0].yAt(i + 1))) / 2;
                const QColor got = screen.pixelColor(x + s.Layout.left, y + s.Layout.top);
                if (cellAbove(grids[0]) && cellBelow(grids[1])) {
                    const QColor c = graphs::toQColor(
                        graphs::GetColumnGroupColor(tavrel::app::Session::current().graph(), 0, false));
                    // The two weights add up to 255, and each product is divided separately. A
                    // channel of 200 over a background of 255 gives 200 * 112 / 255 = 87 plus 143,
                    // so 230 is expected.
                    const QColor want((c.red() * 112) / 255 + (bg.red() * 143) / 255,
                                      (c.green() * 112) / 255 + (bg.green() * 143) / 255,
                                      (c.blue() * 112) / 255 + (bg.blue() * 143) / 255);
                    ++inside;
                    insideOk += near(got, want);
                    pictureOk += near(picture.pixelColor(x + s.outputShift(), y), want);
                } else if (cellBelow(grids[0]) && cellBelow(grids[1])) {
                    ++outside;
                    // Where no hill lies the background must be untouched, so the match is exact
                    // and has no tolerance.
                    outsideOk += got == bg;
                }
            }
        ASSERT_GT(inside, 3);
        ASSERT_GT(outside, 3);
        // Four cells in five must match. The remainder allows for axes, symbols and other drawing
        // that crosses a sampled pixel.
        EXPECT_GE(insideOk * 10, inside * 8);
        EXPECT_GE(pictureOk * 10, inside * 8);
        EXPECT_GE(outsideOk * 10, outside * 8);
    });
}

// The dialog's table buttons: "Calculate All xR²" searches the flexibility
// of every listed variable and tabulates each, "Add To Results" writes the
// tables into the result file, "Defaults" brings back the factory choices.
TEST_F(ContoursFromMainWindow, AllVariablesFlexibilityTableGoesToTheResults) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        // ResultFilePath is a callable held by the host, so it is checked for being set before it
        // is called. The path is kept for reading the file after the dialog closes.
        ASSERT_TRUE(graph.ResultHost().ResultFilePath);
        const fs::path result = graph.ResultHost().ResultFilePath().toStdString();
        bool answered = false;
        answerWhenShown<graphs::TContourOverlayForm>([&](graphs::TContourOverlayForm& form) {
            answered = true;
            // Index 0 is the choice that searches for the flexibility, and the table of all
            // variables is expected to be available with it.
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(0);
            ASSERT_TRUE(ControlOf<QPushButton>(form, "CalcAllxR2Btn")->isEnabled());
            ControlOf<QPushButton>(form, "CalcAllxR2Btn")->click();
            const QString table = ControlOf<QPlainTextEdit>(form, "TableMemo")->toPlainText();
            // Each name is looked for between two line breaks, so that a heading line must consist
            // of it and a mention inside another line does not count.
            for (const char* name : {"Elevation", "Moisture", "SoilpH"})
                EXPECT_TRUE(
                    table.contains(QStringLiteral("\n") + QString::fromLatin1(name) + QStringLiteral("\n")))
                    << name;
            // Every species of the main matrix and every environment
            // variable, the separator between the two parts skipped.
            const int variables = ControlOf<QListWidget>(form, "QVarsListBox")->count() - 1;
            EXPECT_GT(variables, 3);
            // Separators stand between variables, so there is one fewer than variables.
            // QString::count also counts overlapping matches, so a line of 40 dashes would count
            // twice: the check fixes the length at 39 as well as the number.
            EXPECT_EQ(table.count(QString(39, QLatin1Char('-'))), variables - 1);
            EXPECT_EQ(table.count(QStringLiteral("Optimum Flexibility = ")), variables);
            ASSERT_TRUE(ControlOf<QPushButton>(form, "AppendButton")->isEnabled());
            ControlOf<QPushButton>(form, "AppendButton")->click();
            // The button goes off once the table is written, so the same table is not added a
            // second time.
            EXPECT_FALSE(ControlOf<QPushButton>(form, "AppendButton")->isEnabled());
            // Mode and flexibility are moved away from the defaults first, so that the values read
            // after the click show the button at work.
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
            ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("4"));
            ControlOf<QPushButton>(form, "DefaultsButton")->click();
            EXPECT_EQ(ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->index(), 0);
            EXPECT_EQ(ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->text(), QStringLiteral("8.2"));
            EXPECT_EQ(ControlOf<QLineEdit>(form, "ContourStdDevEdit")->text(), QStringLiteral("2.0"));
            // "Preferences" opens the graph preferences on their contour
            // page, even when they were last left on another.
            graph.Model().PreferencesTabIndex = 0;
            bool preferencesShown = false;
            answerWhenShown<graphs::TGraphOptionsForm>([&](graphs::TGraphOptionsForm& options) {
                preferencesShown = true;
                // The page is compared by its title and not by its index, so the check survives a
                // change in the order of the pages.
                EXPECT_EQ(
                    ControlOf<QTabWidget>(options, "PreferencesPageControl")
                        ->tabText(ControlOf<QTabWidget>(options, "PreferencesPageControl")->currentIndex()),
                    QStringLiteral("Contour Overlay"));
                options.reject();
            });
            ControlOf<QPushButton>(form, "PreferencesButton")->click();
            EXPECT_TRUE(preferencesShown);
            EXPECT_TRUE(form.isVisible());
            form.reject();
        });
        graph.action(QStringLiteral("ContourOverlay"))->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
        ASSERT_TRUE(fs::exists(result));
        const std::string text = testsupport::readFileBytes(result);
        // The squared sign is looked for as the single byte B2, its Latin-1 code. In UTF-8 a byte
        // C2 would stand between the R and the B2 and the search would fail, so this also pins the
        // encoding of the result file.
        EXPECT_NE(text.find("Calculate all xR\xB2"), std::string::npos);
        EXPECT_NE(text.find("Average neighborhood size from cross-validation = "), std::string::npos);
        EXPECT_NE(text.find("Save completed"), std::string::npos);
        // Cancel leaves no contours.
        EXPECT_FALSE(graph.Contours().GridValid());
    });
}

namespace {

// Delivers a press and a release straight to the widget, whether or not it has the focus.
// sendEvent returns after the event is handled and does not take ownership, so the events can live
// on the stack. The widget must survive its own key press, even if that hides it, because the
// release goes to the same pointer.
void sendKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// The position is in the widget's own coordinates and the global one is derived from it. The first
// button argument is the one that caused the event, the second the set held down afterwards: a
// move passes no button as the cause, a release passes none as held.
void mouseAt(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w->mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// Presses, moves twice and releases. The stop halfway makes sure the final place depends on the
// distance from the press and not on the number of moves: a drag by (20, 10) goes through (10, 5)
// and must still end at (20, 10). What is dragged is decided by what lies under the starting
// point.
void drag(QWidget* w, QPoint from, QPoint by) {
    mouseAt(w, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    mouseAt(w, QEvent::MouseMove, from + by / 2, Qt::NoButton, Qt::LeftButton);
    mouseAt(w, QEvent::MouseMove, from + by, Qt::NoButton, Qt::LeftButton);
    mouseAt(w, QEvent::MouseButtonRelease, from + by, Qt::LeftButton, Qt::NoButton);
}

} // namespace

// The hill-tops dialog's own controls: the preview blends the first hill
// (inside it at 5, 10 of 60 x 60, away from the others and the sample
// symbols) as the graph blends patches; one-colour shading and the colour
// order change its colour; the border weight comes from the weight list,
// where Escape drops only that pick; the colour dialog's identifiers name
// the legend entries.
TEST_F(ContoursFromMainWindow, HillTopsDialogPreviewColoursAndBorderWeight) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        // Colour shading and a fixed background are set before the dialog opens, because the
        // checks begin from the coloured state and expect the preview to stand on white.
        tavrel::app::Session::current().graphOptions().GrayScale = false;
        tavrel::app::Session::current().graphOptions().GraphColor = 0;
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        bool answered = false;
        answerWhenShown<graphs::THillTopsForm>([&](graphs::THillTopsForm& form) {
            answered = true;
            // The value t is the transparency, the share of what lies beneath. With t = 100 a
            // channel of 200 over 255 gives 200 * 155 / 255 = 121 plus 100, so 221. The results
            // are compared exactly, so the two divisions must stay separate and truncate as they
            // do here.
            auto blended = [](QColor c, QColor under, int t) {
                return qRgb((c.red() * (255 - t)) / 255 + (under.red() * t) / 255,
                            (c.green() * (255 - t)) / 255 + (under.green() * t) / 255,
                            (c.blue() * (255 - t)) / 255 + (under.blue() * t) / 255);
            };
            ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(100);
            const QColor first = graphs::toQColor(
                graphs::ColumnGroupColorFor(tavrel::app::Session::current().graph(), 0, false));
            EXPECT_EQ(form.preview().pixel(5, 10), blended(first, Qt::white, 100));
            // The track bar redraws the preview shown.
            EXPECT_EQ(ControlOf<QLabel>(form, "TransparencyImage")->pixmap().toImage().pixel(5, 10),
                      blended(first, Qt::white, 100));
            // Close to the upper end hardly any of the hill is left: a channel of 0 over white
            // becomes 252. The slider then goes back to 100, the value the later comparisons use.
            ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(252);
            EXPECT_EQ(form.preview().pixel(5, 10), blended(first, Qt::white, 252));
            ControlOf<QSlider>(form, "TransparencyTrackBar")->setValue(100);
            // One-colour shading, and its shading dialog only then.
            EXPECT_FALSE(ControlOf<QPushButton>(form, "GrayScaleButton")->isEnabled());
            ControlOf<QCheckBox>(form, "GrayScaleCheckBox")->setChecked(true);
            EXPECT_TRUE(ControlOf<QPushButton>(form, "GrayScaleButton")->isEnabled());
            const QColor shade = graphs::toQColor(
                graphs::ColumnGroupColorFor(tavrel::app::Session::current().graph(), 0, true));
            EXPECT_EQ(form.preview().pixel(5, 10), blended(shade, Qt::white, 100));
            bool shadingShown = false;
            answerWhenShown<graphs::TGrayScaleForm>([&](graphs::TGrayScaleForm& shading) {
                shadingShown = true;
                // A child of a hidden window reports itself as not visible, so this check has
                // meaning only while the shading dialog is up.
                EXPECT_FALSE(shading.shadesForLinesCheckBox()->isVisible());
                shading.reject();
            });
            ControlOf<QPushButton>(form, "GrayScaleButton")->click();
            EXPECT_TRUE(shadingShown);
            // Switched off again because the comparison after the colour dialog expects a colour
            // of the table and not a shade.
            ControlOf<QCheckBox>(form, "GrayScaleCheckBox")->setChecked(false);

            // "Colors": hill-top colours named after the chosen variables;
            // colour 5 for the first and a new name.
            ControlOf<QListWidget>(form, "SpeciesListBox")
                ->findItems(QStringLiteral("Elevation"), Qt::MatchExactly)[0]
                ->setSelected(true);
            bool coloursShown = false;
            answerWhenShown<graphs::TColorOrderForm>([&](graphs::TColorOrderForm& order) {
                coloursShown = true;
                EXPECT_EQ(order.windowTitle(), QStringLiteral("Hill Top Colors"));
                EXPECT_EQ(order.identifier(0), QStringLiteral("Elevation"));
                // Cell 5 is taken with Return as a user would do it from the keyboard. Colour and
                // identifier are both kept by accepting the dialog: the colour is checked right
                // below, the new name in the legend text after the graph is drawn.
                order.openColorPicker(0);
                order.colorPicker()->setCurrentCell(5);
                sendKey(order.colorPicker(), Qt::Key_Return);
                order.setIdentifier(0, QStringLiteral("Height"));
                order.accept();
            });
            ControlOf<QPushButton>(form, "GroupsSymbolOrderButton")->click();
            EXPECT_TRUE(coloursShown);
            EXPECT_EQ(tavrel::app::Session::current().graphOptions().LegendHillTopsOrder[0], 5);
            const QColor fifth =
                graphs::toQColor(graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 5, 0));
            EXPECT_EQ(form.preview().pixel(5, 10), blended(fifth, Qt::white, 100));

            // Border weight: Escape drops the pick, a later pick is taken.
            ASSERT_TRUE(ControlOf<QCheckBox>(form, "BorderCheckBox")->isChecked());
            ControlOf<QPushButton>(form, "BorderWeightButton")->click();
            ASSERT_TRUE(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->isVisible());
            // Row r of the list stands for weight r + 1. Row 6 would give 7, so a weight still at
            // 1 shows that Escape dropped the pick, and row 4 then gives 5.
            ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->setCurrentRow(6);
            sendKey(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox"), Qt::Key_Escape);
            EXPECT_FALSE(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->isVisible());
            EXPECT_EQ(form.borderWeight(), 1);
            ControlOf<QPushButton>(form, "BorderWeightButton")->click();
            ControlOf<graphs::WeightPickerList>(form, "WeightsListBox")->setCurrentRow(4);
            sendKey(ControlOf<graphs::WeightPickerList>(form, "WeightsListBox"), Qt::Key_Return);
            EXPECT_EQ(form.borderWeight(), 5);
            // The sample: a black bar five pixels high.
            const QImage sample = ControlOf<QLabel>(form, "BorderImage")->pixmap().toImage();
            // Counts the black pixels down one column of the sample, which equals the thickness of
            // the bar as long as nothing else there is black.
            int black = 0;
            for (int y = 0; y < sample.height(); ++y)
                black += sample.pixel(8, y) == qRgb(0, 0, 0);
            EXPECT_EQ(black, 5);
            ControlOf<QCheckBox>(form, "BorderCheckBox")->setChecked(false);
            EXPECT_FALSE(ControlOf<QPushButton>(form, "BorderWeightButton")->isEnabled());
            // Turned on again after the check of the disabled button, so that the dialog is
            // accepted with a border and its weight of 5.
            ControlOf<QCheckBox>(form, "BorderCheckBox")->setChecked(true);
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
            ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("5"));
            form.accept();
        });
        graph.action(QStringLiteral("Hilltops"))->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(answered);
        // Up to here the weight was read from the dialog. Accepting it must have carried the value
        // over into the graph options.
        EXPECT_EQ(tavrel::app::Session::current().graphOptions().HillBorderWeight, 5);
        ASSERT_EQ(graph.HillTops().Variables.size(), 1u);
        EXPECT_EQ(graph.HillTops().LegendText(0), QStringLiteral("Height"));
        EXPECT_EQ(graphs::GetColumnGroupColor(tavrel::app::Session::current().graph(), 0, false),
                  graphs::colorOfIndex(tavrel::app::Session::current().colorTables(), 5, 0));
        // Without a group legend the hill-top legend stands beside the graph.
        graphs::TScatterPlot& s = *graph.Surface();
        ASSERT_TRUE(graph.HillTops().LegendBox().Visible);
        EXPECT_EQ(graph.HillTops().LegendBox().Left, s.Layout.left + s.Layout.width + 6);
    });
}

// The contour legend's minimum, maximum and title are labels of their own:
// the minimum ends 108 pixels left of the legend's centre and the maximum
// starts 108 pixels right of it, both beside the scale; a label dragged
// alone moves away from the legend, a dragged legend takes the others along.
TEST_F(ContoursFromMainWindow, ContourLegendTextsAreDraggedAloneOrWithTheLegend) {
    runPcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        answerWhenShown<graphs::TContourOverlayForm>([&](graphs::TContourOverlayForm& form) {
            ControlOf<QListWidget>(form, "QVarsListBox")
                ->setCurrentItem(ControlOf<QListWidget>(form, "QVarsListBox")
                                     ->findItems(QStringLiteral("Elevation"), Qt::MatchExactly)[0]);
            ControlOf<QLineEdit>(form, "ContourFlexibilityEdit")->setText(QStringLiteral("5"));
            ControlOf<RadioGroup>(form, "ContourFlexibilityTypeRadioGroup")->setIndex(1);
            form.accept();
        });
        graph.action(QStringLiteral("ContourOverlay"))->trigger();
        QApplication::processEvents();
        ASSERT_TRUE(graph.Contours().GridValid());
        graphs::TLegendPlot& legend = graph.Contours().LegendBox();
        ASSERT_TRUE(legend.Visible);
        // The labels are numbered title, minimum, maximum. The pointers are tested before anything
        // is read through them, and they are used to the end of the test, so a new layout has to
        // move these labels and not replace them.
        graphs::TMyLabel* title = graph.Contours().LegendLabel(0);
        graphs::TMyLabel* lo = graph.Contours().LegendLabel(1);
        graphs::TMyLabel* hi = graph.Contours().LegendLabel(2);
        ASSERT_TRUE(title && lo && hi);
        ASSERT_TRUE(title->Visible && lo->Visible && hi->Visible);
        const int digits = tavrel::app::Session::current().graphOptions().ContourDigits;
        EXPECT_EQ(lo->text(), QString::number(graph.Contours().Grid().minimum, 'f', digits));
        EXPECT_EQ(hi->text(), QString::number(graph.Contours().Grid().maximum, 'f', digits));
        EXPECT_TRUE(title->text().startsWith(QStringLiteral("Contours: Elevation")));
        // The scale is 204 pixels wide and centred, so it reaches 102 pixels to each side. With
        // the texts starting at 108, a gap of 6 pixels stays between the scale and each number.
        const int centre = legend.Left + legend.Width / 2;
        EXPECT_EQ(lo->Left + lo->Width, centre - 108);
        EXPECT_EQ(hi->Left, centre + 108);
        EXPECT_TRUE(legend.bounds().contains(lo->bounds()));
        EXPECT_TRUE(legend.bounds().contains(hi->bounds()));
        // The minimum dragged alone, down and left: the legend stays.
        QWidget* area = graph.Widgets().ClientArea;
        // The places are copied as plain points because the legend and the labels themselves
        // change with each drag. The later checks all compare against these starting values.
        const QPoint legendAt(legend.Left, legend.Top);
        const QPoint loAt(lo->Left, lo->Top), hiAt(hi->Left, hi->Top);
        drag(area, lo->bounds().center(), QPoint(-10, 40));
        EXPECT_EQ(QPoint(lo->Left, lo->Top), loAt + QPoint(-10, 40));
        EXPECT_EQ(QPoint(legend.Left, legend.Top), legendAt);
        // It keeps its place through a new layout.
        graph.FormResize();
        // The distance the label was dragged must outlast the layout, which would otherwise put
        // the minimum back beside the scale.
        EXPECT_EQ(QPoint(lo->Left, lo->Top), loAt + QPoint(-10, 40));
        // The legend dragged by its scale takes the labels along.
        const QPoint scale(centre, legend.Top + legend.Height -
                                       tavrel::app::Session::current().graphOptions().WeightLegendFrame - 17);
        drag(area, scale, QPoint(20, 10));
        EXPECT_EQ(QPoint(legend.Left, legend.Top), legendAt + QPoint(20, 10));
        EXPECT_EQ(QPoint(hi->Left, hi->Top), hiAt + QPoint(20, 10));
        // The two drags add up for the minimum: (-10, 40) on its own and (20, 10) with the legend
        // make (10, 50). The maximum was never moved alone and shows the second drag only.
        EXPECT_EQ(QPoint(lo->Left, lo->Top), loAt + QPoint(10, 50));
        // On output the texts are written where they stand.
        const QImage picture = outputPicture(graph);
        const graphs::TScatterPlot& s = *graph.Surface();
        // Changes the label's box from client area to picture coordinates: the plot's left and top
        // are taken off and the output shift is added.
        const QRect moved = lo->bounds().translated(s.outputShift() - s.Layout.left, -s.Layout.top);
        int ink = 0;
        // QRect's bottom and right still belong to the rectangle, hence the inclusive loops. The
        // box may reach past the edge of the picture after the drags, so valid() is asked before a
        // pixel is read.
        for (int y = moved.top(); y <= moved.bottom(); ++y)
            for (int x = moved.left(); x <= moved.right(); ++x)
                ink += picture.valid(x, y) && picture.pixel(x, y) == qRgb(0, 0, 0);
        EXPECT_GT(ink, 5);
    });
}
