// The three-dimensional graph as a user reaches it: the program started,
// the example community opened from the File menu, NMS run on three axes
// from the Ordination menu through the real library, then "&3D" from the
// Graph menu and a scatterplot chosen in the window.
// The options header uses the name "slots", a Qt macro: it comes first.
#include "options/core/OptionValues.h"

#include "MainFormFixture.h"

#include "graphs/common/core/GraphFileReader.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TKnob.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "main/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

class ThreeDFromMainWindow : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        for (const char* module : {"progressgauge7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        app::optionValues() = app::OptionValues::factory();
        saved = graphs::Ordination3DOptions();
        graphs::Ordination3DOptions() = graphs::Ordination3DOptionDefaults();
    }
    void TearDown() override {
        graphs::Ordination3DOptions() = saved;
        MainFormFixture::TearDown();
    }
    void openCommunity(TMainForm& f) {
        const fs::path file = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", file, fs::copy_options::overwrite_existing);
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_NE(app::SlotRecord(app::MainSlot).window, nullptr) << fakeUi.lastMessage().toStdString();
    }
    void runNms(TMainForm& f, const char* axes) {
        app::TNmsOptions& o = app::optionValues().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        // A fixed seed: a start from the time of day can land one point
        // right behind another, hiding its colour.
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "4321";
        o.Coordinates = 0;
        o.Axes = axes;
        o.MaxIterations = "50";
        o.NMSRealRuns = "1";
        o.NMSStepDown = 0;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        f.UpdateMenus();
    }
    graphs::TOrdination3DOptions saved;
};

} // namespace

TEST_F(ThreeDFromMainWindow, ANmsOnThreeAxesShowsItsPointsInTheGraph) {
    TMainForm& f = start();
    openCommunity(f);
    bool shown = false, rendered = false;
    std::size_t points = 0, coloured = 0, outside = 0;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                modified->DiscardButton->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        graphs::Ordination3DOptions().SymbolRowSize = 10;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(graph->Activated);
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->GraphShown;
        if (!rendered)
            return 0;
        // The labels are off, so the frame projects the points on purpose.
        graphs::Ordination3DOptions().LabelPointsRow = true;
        const QImage picture = graph->Ordination3DPaintBox->grab().toImage();
        const graphs::TColor c = graphs::GetOrdination3DColorCode(graphs::Ordination3DOptions(), -1, false);
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        points = graph->RowScreenPoints.size();
        for (const auto& p : graph->RowScreenPoints) {
            if (!p) {
                ++outside;
                continue;
            }
            // The symbol's colour at its projected centre or right beside
            // it: a frame line or a neighbour's label may cross the centre.
            const QPoint at(static_cast<int>(std::lround(p->x())), static_cast<int>(std::lround(p->y())));
            bool seen = false;
            for (int dy = -2; dy <= 2 && !seen; ++dy)
                for (int dx = -2; dx <= 2 && !seen; ++dx)
                    seen = picture.valid(at + QPoint(dx, dy)) && picture.pixel(at + QPoint(dx, dy)) == want;
            coloured += seen;
        }
        dialog.reject();
        return 0;
    };
    // Two axes: the graph does not open and says why.
    runNms(f, "2");
    ASSERT_NE(app::SlotRecord(app::RowSlot).window, nullptr);
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    EXPECT_FALSE(shown);
    EXPECT_TRUE(fakeUi.lastMessage().endsWith(QStringLiteral("3 axes are required for 3D ordination graphing.")))
        << fakeUi.lastMessage().toStdString();

    runNms(f, "3");
    ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled());
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    EXPECT_EQ(points, std::size_t(app::SlotRecord(app::MainSlot).dataRows));
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(coloured, points);
    stop();
}

namespace {

void mouseAt(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

} // namespace

TEST_F(ThreeDFromMainWindow, TheViewTurnsFromTheMenuTheDialsAndTheMouse) {
    TMainForm& f = start();
    openCommunity(f);
    bool rendered = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                modified->DiscardButton->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        EXPECT_FALSE(graph->action(QStringLiteral("YCounterClockwise"))->isEnabled());
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->GraphShown;
        if (!rendered)
            return 0;
        graphs::TOrdination3DCamera& cam = graph->Camera;
        auto run = [&](const char* name) {
            QAction* a = graph->action(QString::fromLatin1(name));
            EXPECT_TRUE(a && a->isEnabled()) << name;
            if (a)
                a->trigger();
        };

        // One step each way from the start position 45 / 340.
        run("YCounterClockwise");
        EXPECT_EQ(cam.HorizontalAngle, 44);
        run("XCounterClockwise");
        EXPECT_EQ(cam.VerticalAngle, 341);
        EXPECT_EQ(graph->action(QStringLiteral("YClockwise"))->toolTip(), QStringLiteral("Rotated left 316 degrees"));
        EXPECT_EQ(graph->action(QStringLiteral("YCounterClockwise"))->toolTip(),
                  QStringLiteral("Rotated right 44 degrees"));
        EXPECT_EQ(graph->action(QStringLiteral("XClockwise"))->toolTip(), QStringLiteral("Rotated down 19 degrees"));
        // The dials follow the angles.
        EXPECT_TRUE(graph->KnobPanel->isVisible());
        EXPECT_EQ(graph->HorizonalKnob->Position(), 44);
        EXPECT_EQ(graph->VerticalKnobLabel->text(), QStringLiteral("341"));

        // The tool bar's speed buttons run the same steps and show the hints.
        auto button = [&](const char* name) {
            return graph->RotateToolBar->findChild<QAction*>(QString::fromLatin1(name));
        };
        if (!button("YRotateClockwiseSpeedButton")) {
            ADD_FAILURE() << "no speed buttons";
            return 0;
        }
        EXPECT_TRUE(button("YRotateClockwiseSpeedButton")->isEnabled());
        button("YRotateClockwiseSpeedButton")->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 45);
        EXPECT_EQ(button("YRotateClockwiseSpeedButton")->toolTip(), QStringLiteral("Rotated left 315 degrees"));
        button("YRotateCounterSpeedButton")->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 44);
        EXPECT_EQ(graph->HorizontalStep, -1);

        // Camera: zooming in stops at the centre; panning has no bound.
        for (int i = 0; i < 35; ++i)
            run("ZoomIn");
        EXPECT_EQ(cam.ZoomOffset, 0.0f);
        run("ZoomOut");
        EXPECT_NEAR(cam.ZoomOffset, -0.1f, 1e-6);
        EXPECT_EQ(graph->action(QStringLiteral("ZoomIn"))->toolTip(), QStringLiteral("Zoom in"));
        EXPECT_EQ(graph->action(QStringLiteral("YContinuously"))->toolTip(), QStringLiteral("Rotate continuously"));
        const int shift = cam.ViewportShift;
        run("PanUp");
        run("PanUp");
        run("PanDown");
        EXPECT_EQ(cam.ViewportShift, shift + 10);
        cam.ZoomOffset = graphs::TOrdination3DCamera::DefaultZoomOffset;

        // Speed: the faster command is gone at the lowest delay.
        graphs::Ordination3DOptions().RotationDelay = 2;
        run("FasterContinuousRotation");
        EXPECT_EQ(graphs::Ordination3DOptions().RotationDelay, 1);
        EXPECT_FALSE(graph->action(QStringLiteral("FasterContinuousRotation"))->isEnabled());
        EXPECT_FALSE(button("FasterRotationSpeedButton")->isEnabled());
        EXPECT_EQ(graph->Timer->interval(), 20);

        // Continuous rotation runs leftwards after "Left".
        run("YContinuously");
        EXPECT_TRUE(graph->Timer->isActive());
        EXPECT_TRUE(graph->action(QStringLiteral("YContinuously"))->isChecked());
        EXPECT_TRUE(button("YRotateContinuousSpeedButton")->isChecked());
        QElapsedTimer clock;
        clock.start();
        while (cam.HorizontalAngle == 44 && clock.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_LT(cam.HorizontalAngle, 44);
        // A left click during the rotation does nothing; a right click
        // opens the popup whose first item stops it.
        QWidget& box = *graph->Ordination3DPaintBox;
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
        EXPECT_FALSE(graph->Dragging);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::RightButton);
        EXPECT_TRUE(graph->RotationPopupMenu->isVisible());
        QAction* stop = graph->RotationPopupMenu->findChild<QAction*>(QStringLiteral("StopRotate"));
        EXPECT_TRUE(stop->isEnabled());
        stop->trigger();
        graph->RotationPopupMenu->hide();
        EXPECT_FALSE(graph->Timer->isActive());
        graph->RotationPopupMenu->findChild<QAction*>(QStringLiteral("BothStart"))->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 45);
        EXPECT_EQ(cam.VerticalAngle, 340);

        // Dragging from an empty corner: one degree a pixel, right and down
        // lower the angles.
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
        EXPECT_TRUE(graph->Dragging);
        mouseAt(box, QEvent::MouseMove, QPoint(13, 8), Qt::LeftButton);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(13, 8), Qt::LeftButton);
        EXPECT_EQ(cam.HorizontalAngle, 35);
        EXPECT_EQ(cam.VerticalAngle, 335);
        EXPECT_FALSE(graph->Dragging);

        // A click on a point names it instead of turning the view.
        const auto& rows = graphs::graphPoints().sets[0].points;
        const auto at = graph->Renderer().Project(cam, box.size(), {graph->Scene.ToGl(rows[0].Coordinates)});
        if (at[0]) {
            const QPoint p(static_cast<int>(std::lround(at[0]->x())), static_cast<int>(std::lround(at[0]->y())));
            mouseAt(box, QEvent::MouseButtonPress, p, Qt::LeftButton);
            EXPECT_TRUE(graph->PointHintShown);
            EXPECT_FALSE(graph->Dragging);
            EXPECT_EQ(graph->PointHint.rfind(rows[0].Name + "\rAxis 1: ", 0), 0u) << graph->PointHint;
            mouseAt(box, QEvent::MouseButtonRelease, p, Qt::LeftButton);
            EXPECT_EQ(cam.HorizontalAngle, 35);
        }

        // Turning the dial turns the view; closing the panel hides it.
        mouseAt(*graph->HorizonalKnob, QEvent::MouseButtonPress, QPoint(20, 2), Qt::LeftButton);
        mouseAt(*graph->HorizonalKnob, QEvent::MouseButtonRelease, QPoint(20, 2), Qt::LeftButton);
        EXPECT_EQ(cam.HorizontalAngle, 180);
        EXPECT_EQ(graph->HorizonalKnobLabel->text(), QStringLiteral("180"));
        graph->KnobPanel->findChild<QToolButton*>(QStringLiteral("SpeedButton6"))->click();
        EXPECT_FALSE(graph->KnobPanel->isVisible());
        EXPECT_FALSE(graphs::Ordination3DOptions().ThreeDDials);
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    stop();
}

namespace {

// Accepts the first visible dialog of type T once it shows, after `step`.
template <class T> void whenShown(std::function<void(T&)> step, int attempts = 200) {
    QTimer::singleShot(10, [step, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                step(*d);
                return;
            }
        if (attempts > 0)
            whenShown<T>(step, attempts - 1);
    });
}

} // namespace

TEST_F(ThreeDFromMainWindow, TheJointPlotAndTheGridComeFromTheGraphMenu) {
    TMainForm& f = start();
    openCommunity(f);
    const fs::path env = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", env, fs::copy_options::overwrite_existing);
    fakeUi.fileAnswers.push_back(QString::fromStdString(env.string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    ASSERT_FALSE(app::SlotRecord(app::SecondSlot).fileName.empty()) << fakeUi.lastMessage().toStdString();
    graphs::GraphOptionExtras().VariableCutoff = ".000"; // every variable drawn
    bool rendered = false;
    std::size_t variables = 0, onLine = 0, labelled = 0;
    int rows = 0;
    bool gridDown = false, gridOffered = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                modified->DiscardButton->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        graph->action(QStringLiteral("JointPlot"))->trigger();
        rendered = graph->GraphShown && graph->JointPlotDown && graph->JointPlot;
        if (!rendered)
            return 0;
        EXPECT_TRUE(graph->action(QStringLiteral("JointPlot"))->isChecked());
        variables = graph->JointPlot->List.records.size();
        // Along each vector, from a third of its length to its end, the
        // picture shows the joint-plot colour (symbols may cover parts).
        const graphs::TOrdination3DOptions& o = graphs::Ordination3DOptions();
        const graphs::TColor c = graphs::GetOrdination3DContastColor(
            o, o.ColorJointPlots, graphs::GraphOptionExtras().ShadesForLines,
            graphs::groupCoding().groupVariableList.has_value());
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        const QImage picture = graph->Ordination3DPaintBox->grab().toImage();
        const auto origin = graph->Scene.JointPlotOrigin;
        for (std::size_t i = 0; i < variables; ++i) {
            const auto end = graphs::Ordination3DJointPlot::VectorEnd(origin, graph->JointPlot->RSigned[i],
                                                                      graphs::GraphOptionExtras().VectorScale);
            std::vector<graphs::GlPoint> along;
            for (int k = 4; k <= 9; ++k) {
                const float t = k / 10.0f;
                along.push_back({origin[0] + t * (end[0] - origin[0]), origin[1] + t * (end[1] - origin[1]),
                                 origin[2] + t * (end[2] - origin[2])});
            }
            const auto at = graph->Renderer().Project(graph->Camera, graph->Ordination3DPaintBox->size(), along);
            bool seen = false;
            for (const auto& p : at) {
                if (!p)
                    continue;
                const QPoint q(static_cast<int>(std::lround(p->x())), static_cast<int>(std::lround(p->y())));
                for (int dy = -1; dy <= 1 && !seen; ++dy)
                    for (int dx = -1; dx <= 1 && !seen; ++dx)
                        seen = picture.valid(q + QPoint(dx, dy)) && picture.pixel(q + QPoint(dx, dy)) == want;
            }
            onLine += seen;
        }
        // Each shown variable is named at its vector's end.
        labelled = 0;
        for (const auto& p : graph->JointPlotLabelPoints)
            labelled += p.has_value();
        // The grid, with the first block length offered.
        rows = static_cast<int>(graphs::graphPoints().sets[0].points.size());
        whenShown<graphs::TGridForm>([&](graphs::TGridForm& g) {
            gridOffered = true;
            g.ObservationsListBox->setCurrentRow(0);
            g.accept();
        });
        graph->action(QStringLiteral("Grid"))->trigger();
        gridDown = graph->GridDown && !graph->JointPlotDown && !graph->JointPlot;
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here, or " << fakeUi.lastMessage().toStdString();
    std::size_t quantitative = 0;
    for (const std::string& t : app::SlotRecord(app::SecondSlot).columnTypes)
        quantitative += t != "C";
    EXPECT_GT(variables, 0u);
    EXPECT_EQ(variables, quantitative);
    EXPECT_EQ(onLine, variables);
    EXPECT_EQ(labelled, variables);
    const bool divisible = !graphs::RowPattern::groupSizeChoices(rows).empty();
    EXPECT_EQ(gridOffered, divisible) << rows;
    EXPECT_EQ(gridDown, divisible) << rows;
    stop();
}
