// The ordination graph's overlays as a user reaches them: the example data
// opened from the File menu, CCA run from the Analysis menu through the real
// library, "Graph Ordination" from the Graph menu, then the joint plot and
// its cutoff from the graph window's own menu.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "session/core/Session.h"

#include "MainFormFixture.h"

#include "GraphWindowSteps.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/core/GraphDrawState.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/ordination/TEnvelopeForm.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "graphs/ordination/TOverlayAxisPlot.h"
#include "graphs/ordination/TVariableCutoffForm.h"
#include "main/project/TModifiedForm.h"
#include "base/core/FileUtils.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QRegularExpression>
#include <QTransform>
#include <QXmlStreamReader>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <vector>
#include <filesystem>

#include "RealFileDialog.h"
#include "TempDir.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class OverlaysFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        savedOptions = tavrel::app::Session::current().graphOptions();
        savedExtras = tavrel::app::Session::current().graphOptionExtras();
        fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / "constrord7.so", root.path() / "prog" / "constrord7.so");
        fs::copy_file(TAVREL_FAKE_GAUGE, root.path() / "prog" / "progressgauge7.so");
    }
    void TearDown() override {
        tavrel::app::Session::current().graphOptions() = savedOptions;
        tavrel::app::Session::current().graphOptionExtras() = savedExtras;
        MainFormFixture::TearDown();
    }
    // The example community and environment opened from the File menu and
    // CCA run from the Analysis menu; `inGraph` then runs inside the graph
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
            EXPECT_TRUE(graph->Model().Activated);
            inGraph(*graph);
            graph->close();
            return int(QDialog::Rejected);
        };
        f.action(QStringLiteral("CCA"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
        QAction* open = f.action(QStringLiteral("Graph2D"));
        ASSERT_TRUE(open->isEnabled());
        open->trigger();
        settle();
        ASSERT_TRUE(graphShown);
    }
    graphs::TGraphOptions savedOptions;
    graphs::TGraphOptionExtras savedExtras;
};

// True when `colour` lies within one pixel of `at`.
bool colourNear(const QImage& image, QPoint at, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(at + QPoint(dx, dy)) && image.pixel(at + QPoint(dx, dy)) == colour)
                return true;
    return false;
}

// A point on the vector from the centre, `share` of the way to the end.
QPoint along(QPoint centre, QPoint end, double share) {
    return centre + QPoint(static_cast<int>(std::lround((end.x() - centre.x()) * share)),
                           static_cast<int>(std::lround((end.y() - centre.y()) * share)));
}

// The picture the one drawing routine makes for output (files, copies, prints).
QImage outputPicture(graphs::TGraphMainForm& graph) {
    QImage image(graph.GetGraphWidth(), graph.GraphHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    tavrel::app::Session::current().graphDrawState().drawingToOutput = true;
    graph.PaintGraph(p, false);
    tavrel::app::Session::current().graphDrawState().drawingToOutput = false;
    return image;
}

} // namespace

// CCA leaves biplot lines after the species: the joint plot takes its tips
// from them, in the order of the environment's quantitative columns, and
// draws each vector from the centre to its tip on screen and in a picture.
TEST_F(OverlaysFromMainWindow, CcaJointPlotDrawsTheEnvironmentVectorsToTheirBiplotTips) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        ASSERT_TRUE(tavrel::app::Session::current().points().columnFileHasBiplot);
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        tavrel::app::Session::current().graphOptions().ColorJointPlots = 2;
        tavrel::app::Session::current().graphOptions().WeightJointPlots = 3;
        tavrel::app::Session::current().graphOptions().PlotPointsCol = false;
        tavrel::app::Session::current().graphOptions().LabelPointsCol = false;
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->Visible);
        const QImage before = graph.Widgets().ClientArea->grab().toImage();
        QAction* joint = graph.action(QStringLiteral("JointPlot"));
        graph.ToolBar().update();
        ASSERT_TRUE(joint->isEnabled());
        joint->trigger();
        graphs::JointPlotOverlay* overlay = graph.JointPlotting().overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->List.biplot);
        ASSERT_EQ(overlay->List.records.size(), 3u);
        EXPECT_EQ(overlay->List.records[0].name, "Elevation");
        EXPECT_EQ(overlay->List.records[1].name, "Moisture");
        EXPECT_EQ(overlay->List.records[2].name, "SoilpH");
        // Correlations come from the plotted scores and the matrix.
        for (const auto& r : overlay->List.records)
            EXPECT_GT(std::fabs(r.r[0]) + std::fabs(r.r[1]), 0.0f) << r.name;

        graphs::TScatterPlot& s = *graph.Surface();
        const QRgb vector =
            graphs::toQColor(graphs::GetCategoryColor(tavrel::app::Session::current().graph(), 2, false))
                .rgb();
        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        const QPoint centre(s.Layout.centrePixelX, s.Layout.centrePixelY);
        int checked = 0;
        for (std::size_t i = 0; i < overlay->List.records.size(); ++i) {
            const QPoint end = overlay->vectorEnd(s.Layout, i);
            if ((end - centre).manhattanLength() < 20)
                continue;
            ++checked;
            // Near the tip, on the screen (the surface's corner in the client
            // area) and in the picture (shifted by the room of the strips).
            const QPoint nearTip = along(centre, end, 0.9);
            EXPECT_TRUE(colourNear(screen, nearTip + s.bounds().topLeft(), vector)) << i;
            EXPECT_FALSE(colourNear(before, nearTip + s.bounds().topLeft(), vector)) << i;
            // The label shows its name beside the tip.
            EXPECT_TRUE(overlay->Labels[i]->Visible);
        }
        EXPECT_GE(checked, 1);
        const QImage picture = outputPicture(graph);
        for (std::size_t i = 0; i < overlay->List.records.size(); ++i) {
            const QPoint end = overlay->vectorEnd(s.Layout, i);
            if ((end - centre).manhattanLength() >= 20) {
                EXPECT_TRUE(colourNear(picture, along(centre, end, 0.9) + QPoint(s.outputShift(), 0), vector))
                    << i;
            }
        }

        // Switching it off from the menu takes the vectors away.
        joint->trigger();
        EXPECT_EQ(graph.JointPlotting().overlay(), nullptr);
    });
}

// The cutoff from the graph's menu: "1" is refused and the dialog stays;
// ".999" hides every vector; the stored text has three decimals.
TEST_F(OverlaysFromMainWindow, CutoffDialogRefusesOneAndAHighCutoffHidesTheVectors) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        graphs::JointPlotOverlay* overlay = graph.JointPlotting().overlay();
        ASSERT_NE(overlay, nullptr);
        EXPECT_TRUE(overlay->List.anyShown());
        bool refused = false, answered = false;
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TVariableCutoffForm*>(w); form && form->isVisible()) {
                    EXPECT_EQ(form->windowTitle(), QStringLiteral("Biplot Cutoff"));
                    EXPECT_FALSE(ControlOf<QSpinBox>(*form, "VectorScaleSpinEdit")->isEnabled());
                    ControlOf<QLineEdit>(*form, "VariableCutoffEdit")->setText(QStringLiteral("1"));
                    form->accept();
                    refused = form->isVisible();
                    ControlOf<QLineEdit>(*form, "VariableCutoffEdit")->setText(QStringLiteral(".99"));
                    form->accept();
                    answered = true;
                }
        });
        // No variable reaches .990: the question is answered No.
        fakeUi.buttonAnswers.push_back(platform::No);
        graph.action(QStringLiteral("JointPlotCutoff"))->trigger();
        EXPECT_TRUE(answered);
        EXPECT_TRUE(refused);
        EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VariableCutoff, ".990");
        EXPECT_FALSE(overlay->List.anyShown());
        EXPECT_TRUE(fakeUi.lastMessage().startsWith(QStringLiteral("No variables made the .990 r2 cutoff")))
            << fakeUi.lastMessage().toStdString();
        EXPECT_EQ(graph.Widgets().CutoffButton->text(), QStringLiteral(".990"));
    });
}

// Scaling > Joint Plot Scaling opens the cutoff dialog too, where a joint
// plot's vector scaling is set (a CCA's column file holds a biplot, so here
// the dialog is the biplot cutoff); its OK stores the cutoff.
TEST_F(OverlaysFromMainWindow, JointPlotScalingOpensTheCutoffDialog) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".200";
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.CommandTable().refresh();
        ASSERT_TRUE(graph.action(QStringLiteral("JointPlotScaling"))->isEnabled());
        bool shown = false;
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TVariableCutoffForm*>(w); form && form->isVisible()) {
                    shown = true;
                    EXPECT_EQ(form->windowTitle(), QStringLiteral("Biplot Cutoff"));
                    ControlOf<QLineEdit>(*form, "VariableCutoffEdit")->setText(QStringLiteral(".3"));
                    form->accept();
                }
        });
        const auto messages = fakeUi.messages.size();
        graph.action(QStringLiteral("JointPlotScaling"))->trigger();
        EXPECT_TRUE(shown);
        EXPECT_EQ(tavrel::app::Session::current().graphOptionExtras().VariableCutoff, ".300");
        EXPECT_EQ(graph.Widgets().CutoffButton->text(), QStringLiteral(".300"));
        for (auto i = messages; i < fakeUi.messages.size(); ++i)
            EXPECT_NE(fakeUi.messages[i].text, CommandActions::notAvailableText());
    });
}

// "Overlay From Second Matrix": the list offers the environment's columns;
// a quantitative variable sizes the row symbols from the minimum size at
// its minimum to the maximum size at its maximum.
TEST_F(OverlaysFromMainWindow, SecondMatrixOverlaySizesTheRowSymbolsByTheVariable) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().QuantitativeMinSymbolSize = 2;
        tavrel::app::Session::current().graphOptions().QuantitativeMaxSymbolSize = 12;
        graph.ToolBar().update();
        QAction* overlay = graph.action(QStringLiteral("OverlaySecond"));
        ASSERT_TRUE(overlay->isEnabled());
        overlay->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->Visible);
        EXPECT_TRUE(graph.Surface()->OverlayMode);
        ASSERT_GE(graph.Widgets().OverlayVarComboBox->count(), 4);
        EXPECT_EQ(graph.Widgets().OverlayVarComboBox->itemText(0), QStringLiteral("Elevation"));
        EXPECT_TRUE(graph.Surface()->QuantitativeOverlayMode);
        const auto& sizes = graph.Surface()->OverlaySymbolSizes;
        ASSERT_EQ(sizes.size(), tavrel::app::Session::current().points().sets[0].points.size());
        EXPECT_EQ(*std::min_element(sizes.begin(), sizes.end()), 2);
        EXPECT_EQ(*std::max_element(sizes.begin(), sizes.end()), 12);
        EXPECT_EQ(graph.Surface()->styleOf(0, 0).size, sizes[0]);
        // Grazing is categorical: it groups the points instead.
        graph.Widgets().OverlayVarComboBox->setCurrentIndex(3);
        graph.OverlayList().OverlayVarComboBoxChange();
        EXPECT_FALSE(graph.Surface()->QuantitativeOverlayMode);
        EXPECT_TRUE(graph.Surface()->OverlaySymbolSizes.empty());
    });
}

// With "Show Quantitative" the strips take room beside and under the plot
// and appear on the screen and in the picture: the points of the
// horizontal strip in their colour, at the rows' horizontal pixels.
TEST_F(OverlaysFromMainWindow, QuantitativeOverlayShowsTheAxisStripsOnScreenAndInThePicture) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().ShowQuantitative = true;
        tavrel::app::Session::current().graphOptions().OverlaySymbolSize = 2;
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->ShowQuantitative);
        graphs::TScatterPlot& s = *graph.Surface();
        const graphs::TOverlayAxisPlot& strips = graph.Overlays().strips();
        ASSERT_TRUE(strips.Strips[0].Visible && strips.Strips[1].Visible);
        EXPECT_GT(s.Layout.overlayBands.left, 0);
        EXPECT_GT(s.Layout.overlayBands.bottom, 0);
        // The strips lie beside the surface, not over it.
        EXPECT_FALSE(strips.Strips[0].bounds().intersects(s.bounds()));
        EXPECT_FALSE(strips.Strips[1].bounds().intersects(s.bounds()));
        // Elevation follows the first CCA axis closely.
        EXPECT_GT(std::fabs(strips.R[0]), 0.5f);
        // Envelope values exist near the middle of the axis.
        EXPECT_TRUE(strips.Envelopes[0][50].has);

        // The row with the largest value sits at the top of the horizontal strip.
        const auto& values = strips.Values;
        const std::size_t top =
            static_cast<std::size_t>(std::max_element(values.begin(), values.end()) - values.begin());
        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        const int x = s.pixelOf(0, static_cast<int>(top)).x() + s.Layout.left;
        int topmost = -1;
        for (int y = strips.Strips[0].Top; y < strips.Strips[0].Top + strips.Strips[0].Height && topmost < 0;
             ++y)
            if (screen.pixel(x, y) != screen.pixel(x, strips.Strips[0].Top))
                topmost = y - strips.Strips[0].Top;
        EXPECT_GE(topmost, 0);
        EXPECT_LT(topmost, strips.Strips[0].Height / 3);

        const QImage picture = outputPicture(graph);
        EXPECT_EQ(picture.width(), s.Layout.graphWidth);
        // The same column of the picture shows the point at the same height.
        const int px = x - s.Layout.left + s.outputShift();
        const int py = strips.Strips[0].Top - s.Layout.top;
        int pictureTop = -1;
        for (int y = py; y < py + strips.Strips[0].Height && pictureTop < 0; ++y)
            if (picture.pixel(px, y) != picture.pixel(px, py))
                pictureTop = y - py;
        EXPECT_EQ(pictureTop, topmost);
    });
}

// "Overlay From Axis Not Shown" on axes 1 and 2: the third axis's scores
// size the symbols and fill the strips; a new axis pair takes another axis.
TEST_F(OverlaysFromMainWindow, AxisNotShownSizesTheSymbolsByTheThirdAxis) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().QuantitativeMinSymbolSize = 1;
        tavrel::app::Session::current().graphOptions().QuantitativeMaxSymbolSize = 9;
        graph.ToolBar().update();
        QAction* command = graph.action(QStringLiteral("OverlayAxisNotShown"));
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->QuantitativeOverlayMode);
        EXPECT_EQ(graph.Model().Axes.hiddenAxis(), 3);
        const auto& rows = tavrel::app::Session::current().points().sets[0].points;
        const auto& sizes = graph.Surface()->OverlaySymbolSizes;
        ASSERT_EQ(sizes.size(), rows.size());
        std::size_t highest = 0, lowest = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].Coordinates[2] > rows[highest].Coordinates[2])
                highest = i;
            if (rows[i].Coordinates[2] < rows[lowest].Coordinates[2])
                lowest = i;
        }
        EXPECT_EQ(sizes[highest], 9);
        EXPECT_EQ(sizes[lowest], 1);
        EXPECT_EQ(graph.Overlays().strips().Name, QStringLiteral("Axis 3"));

        // Axes 1 and 3: axis 2 is the one not shown.
        graph.AxisControls().AxisPairClick(2);
        EXPECT_EQ(graph.Model().Axes.hiddenAxis(), 2);
        EXPECT_EQ(graph.Overlays().strips().Name, QStringLiteral("Axis 2"));
    });
}

// "Save Envelope Curves" from the File menu: the environment's quantitative
// variables along axis 1 as CSV, one header and 100 lines. The save dialog
// is Qt's own: it lists the .csv files already in its folder, no others.
TEST_F(OverlaysFromMainWindow, SaveEnvelopeCurvesWritesTheSecondMatrixCurvesAsCsv) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        const fs::path out = userFiles() / "curves.csv";
        const fs::path folder = app::GetDefaultFolder(tavrel::app::Session::current().folders());
        testsupport::writeFileBytes(folder / "old.csv", "x\r\n");
        testsupport::writeFileBytes(folder / "notes.txt", "x\r\n");
        testsupport::RealFileDialog dialog(fakeUi, QString::fromStdString(out.string()),
                                           QStringLiteral("old.csv"));
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<graphs::TEnvelopeForm*>(w); form && form->isVisible()) {
                    ControlOf<QCheckBox>(*form, "MatrixCheckBox0")->setChecked(false);
                    ControlOf<QCheckBox>(*form, "MatrixCheckBox1")->setChecked(true);
                    ControlOf<QCheckBox>(*form, "AxisCheckBox1_0")->setChecked(true);
                    ControlOf<QCheckBox>(*form, "AxisCheckBox1_1")->setChecked(false);
                    ControlOf<QCheckBox>(*form, "AxisCheckBox1_2")->setChecked(false);
                    ControlOf<QRadioButton>(*form, "CsvButton")->setChecked(true);
                    form->accept();
                }
        });
        graph.action(QStringLiteral("SaveEnvelopeCurves"))->trigger();
        EXPECT_TRUE(dialog.listed.contains(QStringLiteral("old.csv")))
            << dialog.listed.join(' ').toStdString();
        EXPECT_FALSE(dialog.listed.contains(QStringLiteral("notes.txt")));
        ASSERT_TRUE(fs::exists(out));
        const std::string text = testsupport::readFileBytes(out);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), "Axis 1,Elevation,Moisture,SoilpH");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 101);
    });
}

// "Min to max" from the Scaling menu puts the biplot tips on the points'
// percent scale: a tip t on an axis whose points run from lo to hi lands on
// (t - lo) x 100 / (hi - lo), and its vector still starts at the centre.
TEST_F(OverlaysFromMainWindow, BiplotTipsFollowMinToMaxScaling) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        ASSERT_TRUE(tavrel::app::Session::current().points().columnFileHasBiplot);
        tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000";
        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        graph.ToolBar().update();
        graph.action(QStringLiteral("JointPlot"))->trigger();
        graphs::JointPlotOverlay* overlay = graph.JointPlotting().overlay();
        ASSERT_NE(overlay, nullptr);
        graph.action(QStringLiteral("Scaling2"))->trigger();
        ASSERT_EQ(tavrel::app::Session::current().graphOptionExtras().AxisScaling, 2);
        const auto& gp = tavrel::app::Session::current().points();
        const int n = std::min(gp.axisCount, 3);
        for (int a = 0; a < n; ++a) {
            // The points' range on the axis before scaling: their scores
            // (no rotation or reflection is in force).
            double lo = 3.4e38, hi = -3.4e38;
            for (const auto& set : gp.sets)
                for (const auto& p : set.points) {
                    lo = std::min(lo, static_cast<double>(p.Scores[static_cast<std::size_t>(a)]));
                    hi = std::max(hi, static_cast<double>(p.Scores[static_cast<std::size_t>(a)]));
                }
            ASSERT_GT(hi, lo);
            for (const auto& r : overlay->List.records) {
                const double t = r.storedTip[static_cast<std::size_t>(a)];
                EXPECT_NEAR(r.plottedTip[static_cast<std::size_t>(a)], (t - lo) * 100 / (hi - lo), 1e-3)
                    << r.name << " axis " << a + 1;
            }
        }
        // Raw scores again: the tips as read.
        graph.action(QStringLiteral("Scaling0"))->trigger();
        for (const auto& r : overlay->List.records)
            EXPECT_FLOAT_EQ(r.plottedTip[0], r.storedTip[0]);
    });
}

// The block with the overlay variable's r and tau is made of labels: the
// name, an empty line and each axis's caption centred on the vertical
// strip's centre line, "r =" ending 3 pixels left of it and "tau =" starting
// 3 pixels right of it. A label dragged alone keeps its new place through
// a new layout and is written there in the picture; a simple scatterplot
// hides the block.
TEST_F(OverlaysFromMainWindow, CorrelationBlockIsMadeOfMovableLabels) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().ShowQuantitative = true;
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->ShowQuantitative);
        graphs::TScatterPlot& s = *graph.Surface();
        const graphs::TOverlayAxisPlot& strips = graph.Overlays().strips();
        std::array<graphs::TMyLabel*, 8> l{};
        for (std::size_t k = 0; k < 8; ++k) {
            l[k] = strips.Labels[k].get();
            ASSERT_TRUE(l[k] && l[k]->Visible) << k;
        }
        EXPECT_EQ(l[0]->text(), strips.Name);
        EXPECT_EQ(l[3]->text(),
                  QStringLiteral("r =") + QString::number(strips.R[0], 'f', 3).rightJustified(7));
        EXPECT_EQ(l[7]->text(),
                  QStringLiteral("tau =") + QString::number(strips.Tau[1], 'f', 3).rightJustified(7));
        const int centre = strips.Strips[1].Left + strips.Strips[1].Width / 2;
        EXPECT_EQ(l[0]->Top, strips.Strips[1].Top + s.Layout.height + 6);
        EXPECT_EQ(l[1]->Top, l[0]->Top + l[0]->Height);
        EXPECT_EQ(l[2]->Left, centre - l[2]->Width / 2);
        EXPECT_EQ(l[3]->Left + l[3]->Width, centre - 3);
        EXPECT_EQ(l[4]->Left, centre + 3);
        EXPECT_EQ(l[3]->Top, l[4]->Top);
        EXPECT_EQ(l[6]->Left, l[3]->Left);
        EXPECT_EQ(l[7]->Left, l[4]->Left);
        EXPECT_GT(l[6]->Top, l[5]->Top);

        // Drag "r =" of the horizontal axis up and right, alone.
        QWidget* area = graph.Widgets().ClientArea;
        const QPoint from = l[3]->bounds().center(), was(l[3]->Left, l[3]->Top), other(l[4]->Left, l[4]->Top);
        auto mouse = [area](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(p), QPointF(area->mapToGlobal(p)), button, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &e);
        };
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPoint(5, -10), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseMove, from + QPoint(10, -20), Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, from + QPoint(10, -20), Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(QPoint(l[3]->Left, l[3]->Top), was + QPoint(10, -20));
        EXPECT_EQ(QPoint(l[4]->Left, l[4]->Top), other);
        graph.FormResize();
        EXPECT_EQ(QPoint(l[3]->Left, l[3]->Top), was + QPoint(10, -20));
        // In the picture its text stands at the new place.
        const QImage picture = outputPicture(graph);
        const QRect at = l[3]->bounds().translated(s.outputShift() - s.Layout.left, -s.Layout.top);
        int ink = 0;
        for (int y = at.top(); y <= at.bottom(); ++y)
            for (int x = at.left(); x <= at.right(); ++x)
                ink += picture.valid(x, y) && qGray(picture.pixel(x, y)) < 128;
        EXPECT_GT(ink, 5);

        graph.action(QStringLiteral("SimpleScatterplot"))->trigger();
        for (graphs::TMyLabel* label : l)
            EXPECT_FALSE(label->Visible);
    });
}

// With "Overlay Tick Marks" the strips' value scale runs over the
// variable's range widened to whole tick intervals, and every interval has
// a tick mark and, with "Label Every Other Tick" off, its text: here the
// first interval above the scale's minimum in the horizontal strip.
TEST_F(OverlaysFromMainWindow, StripValueScaleHasTicksAtWholeIntervals) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        tavrel::app::Session::current().graphOptions().ShowQuantitative = true;
        tavrel::app::Session::current().graphOptions().OverlayTickMarks = true;
        tavrel::app::Session::current().graphOptions().TickMarks = true;
        tavrel::app::Session::current().graphOptions().LabelEveryOtherTick = false;
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->ShowQuantitative);
        const graphs::TOverlayAxisPlot& strips = graph.Overlays().strips();
        ASSERT_TRUE(strips.TicksComputed);
        ASSERT_GT(strips.TickInterval, 0.0f);
        // Whole intervals enclosing the variable's range.
        EXPECT_LE(strips.ScaleMinimum, strips.Minimum);
        EXPECT_GE(strips.ScaleMinimum + strips.ScaleRange, strips.Maximum * (1 - 1e-6f));
        const double steps = strips.ScaleMinimum / strips.TickInterval;
        EXPECT_NEAR(steps, std::round(steps), 1e-3);
        EXPECT_NEAR(strips.TickCount * strips.TickInterval, strips.ScaleRange, 1e-3 * strips.ScaleRange);
        EXPECT_GE(strips.TickCount, 2);

        // The tick of the first interval: a dark mark on the strip's value
        // axis, which stands under the main graph's left frame, and its
        // text left of the axis, as the graph's own vertical texts stand.
        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        const graphs::TLegendPlot& box = strips.Strips[0];
        const auto& o = tavrel::app::Session::current().graphOptions();
        const graphs::TScatterPlot& s = *graph.Surface();
        const int axis = box.Left + s.Layout.leftBand + s.Layout.outerTick;
        const int margin = 2 * o.OverlaySymbolSize + 6 + o.WeightFrame;
        const int y =
            box.Top + box.Height - margin -
            static_cast<int>(std::lround((strips.TickValue(1) - strips.ScaleMinimum) * strips.ValueScale));
        EXPECT_LT(qGray(screen.pixel(axis + 3, y)), 128);
        int ink = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int x = std::max(box.Left, axis - 40); x < axis - 2; ++x)
                ink += qGray(screen.pixel(x, y + dy)) < 128;
        EXPECT_GT(ink, 5);
    });
}

namespace {

// The runs of inked columns in rows [top, bottom) of `image` between
// `left` and `right`: each run is a stretch of columns with ink, ended by
// two blank columns. Returns the widths.
std::vector<int> inkRuns(const QImage& image, int left, int right, int top, int bottom) {
    const QRgb background = image.pixel(left, top);
    std::vector<int> runs;
    int start = -1, blank = 0;
    for (int x = left; x < right; ++x) {
        bool ink = false;
        for (int y = top; y < bottom && !ink; ++y)
            ink = image.valid(x, y) && image.pixel(x, y) != background;
        if (ink) {
            if (start < 0)
                start = x;
            blank = 0;
        } else if (start >= 0 && ++blank >= 2) {
            runs.push_back(x - blank + 1 - start);
            start = -1;
        }
    }
    if (start >= 0)
        runs.push_back(right - blank - start);
    return runs;
}

// The frames of the two strips, in the graph's own pixels: what lies
// outside them in a strip is cut off.
std::array<QRect, 2> stripFrames(graphs::TGraphMainForm& graph) {
    const graphs::TScatterPlot& s = *graph.Surface();
    const graphs::TOverlayAxisPlot& strips = graph.Overlays().strips();
    const graphs::TLegendPlot& vertical = strips.Strips[1];
    const int frameBottom = vertical.Top + s.Layout.height - s.Layout.bottomBand - s.Layout.outerTick;
    return {
        QRect(QPoint(strips.Strips[0].Left + s.Layout.leftBand + s.Layout.outerTick, strips.Strips[0].Top),
              QPoint(strips.Strips[0].Left + strips.Strips[0].Width - 1,
                     strips.Strips[0].Top + strips.Strips[0].Height - 1)),
        QRect(QPoint(vertical.Left, vertical.Top + s.Layout.titleHeight + s.Layout.contourLegendHeight),
              QPoint(vertical.Left + vertical.Width - 1, frameBottom - 1))};
}

} // namespace

// In a small window (640 x 480) the vertical strip's tick texts stand in
// the band under its frame, none runs into the next ("8001200160 02000"),
// and the block of correlations starts below them; the envelope and the
// regression line stay inside each strip's frame.
TEST_F(OverlaysFromMainWindow, SmallWindowStripsKeepTheirTextsApartAndCurvesInside) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graphs::TGraphOptions& o = tavrel::app::Session::current().graphOptions();
        o.ShowQuantitative = true;
        o.OverlayTickMarks = true;
        o.TickMarks = true;
        o.LabelEveryOtherTick = false;
        o.Envelope = true;
        graph.resize(640, 480);
        settle();
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        settle();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->ShowQuantitative);
        const graphs::TScatterPlot& s = *graph.Surface();
        const graphs::TOverlayAxisPlot& strips = graph.Overlays().strips();
        ASSERT_TRUE(strips.TicksComputed);
        const QImage screen = graph.Widgets().ClientArea->grab().toImage();
        if (const QString folder = qEnvironmentVariable("TAVREL_SHOTS"); !folder.isEmpty())
            graph.grab().save(folder + QStringLiteral("/overlay-strips-640x480.png"));

        // The widest text the value scale can have.
        const QFontMetrics fm(
            graphs::makeGraphFont(tavrel::app::Session::current().graphFonts()[graphs::FontTickLabels]));
        int widest = 0;
        for (int k = 0; k <= strips.TickCount; ++k)
            widest =
                std::max(widest, fm.horizontalAdvance(QString::number(
                                     static_cast<double>(strips.TickValue(k)), 'f', strips.TickDecimals)));
        // Between the main graph's frame bottom and the correlation block:
        // the vertical strip's texts, each a run of ink of its own.
        const graphs::TLegendPlot& vertical = strips.Strips[1];
        const int frameBottom = vertical.Top + s.Layout.height - s.Layout.bottomBand - s.Layout.outerTick;
        const int blockTop = strips.Labels[0]->Top;
        ASSERT_GT(blockTop, frameBottom + 2);
        const std::vector<int> runs =
            inkRuns(screen, vertical.Left, vertical.Left + vertical.Width, frameBottom + 1, blockTop);
        EXPECT_GE(runs.size(), 2u);
        for (int w : runs)
            EXPECT_LE(w, widest + 2) << "tick texts run together";
        // The block's first line is clear of the texts.
        const std::vector<int> blockRuns =
            inkRuns(screen, vertical.Left, vertical.Left + vertical.Width, blockTop - 2, blockTop);
        EXPECT_TRUE(blockRuns.empty());

        // The envelope's colour shows only inside the strips' frames.
        const QColor envelope = graphs::toQColor(
            graphs::GetCategoryColor(tavrel::app::Session::current().graph(), o.ColorEnvelopeLines, false));
        const std::array<QRect, 2> frames = stripFrames(graph);
        int inside = 0, outside = 0;
        for (int which = 0; which < 2; ++which) {
            const graphs::TLegendPlot& box = strips.Strips[static_cast<std::size_t>(which)];
            for (int y = box.Top; y < box.Top + box.Height; ++y)
                for (int x = box.Left; x < box.Left + box.Width; ++x)
                    if (screen.valid(x, y) && QColor(screen.pixel(x, y)) == envelope)
                        ++(frames[static_cast<std::size_t>(which)].contains(x, y) ? inside : outside);
        }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(outside, 0);
    });
}

namespace {

// The points of the lines an SVG file draws in `stroke` ("#rrggbb") with
// a pen `width` wide, in the file's coordinates: each group's transform
// applied to the points of its polylines and of the moves and lines of its
// paths.
std::vector<QPointF> strokedPoints(const QByteArray& svg, const QString& stroke, const QString& width) {
    std::vector<QPointF> points;
    QXmlStreamReader xml(svg);
    struct Group {
        QString pen, width;
        QTransform t;
    };
    std::vector<Group> groups;
    const QRegularExpression number(QStringLiteral("-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?"));
    auto numbers = [&](const QString& text) {
        std::vector<double> out;
        for (auto it = number.globalMatch(text); it.hasNext();)
            out.push_back(it.next().captured(0).toDouble());
        return out;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("g") && !groups.empty())
            groups.pop_back();
        if (!xml.isStartElement())
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == QLatin1String("g")) {
            Group g = groups.empty() ? Group() : groups.back();
            if (a.hasAttribute(QStringLiteral("stroke")))
                g.pen = a.value(QStringLiteral("stroke")).toString();
            if (a.hasAttribute(QStringLiteral("stroke-width")))
                g.width = a.value(QStringLiteral("stroke-width")).toString();
            if (a.hasAttribute(QStringLiteral("transform"))) {
                const std::vector<double> m = numbers(a.value(QStringLiteral("transform")).toString());
                if (m.size() == 6)
                    g.t = QTransform(m[0], m[1], m[2], m[3], m[4], m[5]);
            }
            groups.push_back(g);
            continue;
        }
        if (groups.empty() || groups.back().pen.compare(stroke, Qt::CaseInsensitive) != 0 ||
            groups.back().width != width)
            continue;
        QString coordinates;
        if (xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("polygon"))
            coordinates = a.value(QStringLiteral("points")).toString();
        else if (xml.name() == QLatin1String("path"))
            coordinates = a.value(QStringLiteral("d")).toString();
        else if (xml.name() == QLatin1String("line"))
            coordinates = a.value(QStringLiteral("x1")).toString() + QLatin1Char(',') +
                          a.value(QStringLiteral("y1")).toString() + QLatin1Char(' ') +
                          a.value(QStringLiteral("x2")).toString() + QLatin1Char(',') +
                          a.value(QStringLiteral("y2")).toString();
        const std::vector<double> xy = numbers(coordinates);
        for (std::size_t k = 0; k + 1 < xy.size(); k += 2)
            points.push_back(groups.back().t.map(QPointF(xy[k], xy[k + 1])));
    }
    return points;
}

} // namespace

// Graph > Overlay From Second Matrix with the strips' envelope curves, then
// File > Save Graph As an SVG picture and a PNG picture: the curves of the
// SVG stop where those of the PNG stop, at the strips' frames, as on the
// screen. Each corner of an SVG curve lies on the curve the PNG shows.
TEST_F(OverlaysFromMainWindow, SavedSvgCutsTheStripCurvesAtTheirFrames) {
    runCcaThenGraph([&](graphs::TGraphMainForm& graph) {
        graphs::TGraphOptions& o = tavrel::app::Session::current().graphOptions();
        o.ShowQuantitative = true;
        o.Envelope = true;
        o.Regression = false;
        // A pen no other line of the graph has.
        o.WeightEnvelopeLines = 3;
        // Three standard deviations either side: the envelope runs beyond
        // the strips' frames.
        o.EnvelopeStdDev = "3";
        graph.resize(640, 480);
        settle();
        graph.action(QStringLiteral("OverlaySecond"))->trigger();
        settle();
        ASSERT_TRUE(graph.Surface() && graph.Surface()->ShowQuantitative);
        const QColor envelope = graphs::toQColor(
            graphs::GetCategoryColor(tavrel::app::Session::current().graph(), o.ColorEnvelopeLines, false));

        testsupport::TempDir pictures;
        const fs::path svg = pictures.file("strips.svg"), png = pictures.file("strips.png");
        for (const fs::path& picture : {svg, png}) {
            fakeUi.fileAnswers.push_back(QString::fromStdString(picture.string()));
            graph.action(QStringLiteral("SaveGraphAs"))->trigger();
            settle();
            ASSERT_TRUE(fs::exists(picture)) << picture;
        }
        QImage picture;
        ASSERT_TRUE(picture.load(QString::fromStdString(png.string())));
        const std::vector<QPointF> points = strokedPoints(
            QByteArray::fromStdString(testsupport::readFileBytes(svg)), envelope.name(), QStringLiteral("3"));
        ASSERT_GT(points.size(), 10u) << "no envelope curve in the SVG file";
        auto onThePngCurve = [&](const QPointF& p) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const QPoint q(qRound(p.x()) + dx, qRound(p.y()) + dy);
                    if (picture.valid(q) && QColor(picture.pixel(q)) == envelope)
                        return true;
                }
            return false;
        };
        int off = 0;
        for (const QPointF& p : points)
            if (!onThePngCurve(p) && ++off <= 5)
                ADD_FAILURE() << "SVG envelope corner (" << p.x() << ", " << p.y() << ") off the PNG's curve";
        EXPECT_EQ(off, 0) << "of " << points.size();
    });
}
