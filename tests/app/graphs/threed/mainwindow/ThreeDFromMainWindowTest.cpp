// The three-dimensional graph as a user reaches it: the program started,
// the example community opened from the File menu, NMS run on three axes
// from the Ordination menu through the real library, then "&3D" from the
// Graph menu and a scatterplot chosen in the window.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"
#include "platform/SystemSeams.h"

#include "MainFormFixture.h"
#include "../../common/DrawnTickTexts.h"
#include "../../common/GraphWindowWalk.h"

#include "graphs/common/GraphSizePanel.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/TColorGroupForm.h"
#include "graphs/common/TColorOrderForm.h"
#include "graphs/common/THideCategoriesForm.h"
#include "graphs/common/TReorderCategoriesForm.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/TextLabelSet.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/TOutputSettings.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/TGridForm.h"
#include "graphs/ordination/TTickIntervalForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TKnob.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QPushButton>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// These tests change option records that live in the process-wide Session, which outlives a test.
// The fixture therefore starts each test from known values and puts the record for this graph back
// afterwards.
class ThreeDFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        // Without an overwrite flag copy_file throws if the target exists, so this relies on the
        // prog folder not holding these two modules yet.
        for (const char* module : {"progressgauge7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        // A full copy, taken before the next statement overwrites the record. With the two
        // swapped, TearDown would restore the defaults instead of the values found here.
        saved = tavrel::app::Session::current().ordination3DOptions();
        tavrel::app::Session::current().ordination3DOptions() =
            graphs::recordDefaults<graphs::TOrdination3DOptions>();
    }
    void TearDown() override {
        // The record goes back before the base class takes its own fixture down. Tests change
        // fields such as RotationDelay, ThreeDDials and ColorCode, which would otherwise leak into
        // the next test.
        tavrel::app::Session::current().ordination3DOptions() = saved;
        MainFormFixture::TearDown();
    }
    // Works on a copy in the user folder, so the example in the source tree stays untouched. The
    // ASSERT at the end leaves only this helper; it marks the test as failed but does not stop the
    // caller.
    void openCommunity(TMainForm& f) {
        const fs::path file = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", file,
                      fs::copy_options::overwrite_existing);
        // The answer has to be queued before the action is triggered, because the file question
        // comes up inside trigger().
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        // A window in the main slot is the proof that the file was opened; when there is none, the
        // last message shown to the user explains the failure.
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr)
            << fakeUi.lastMessage().toStdString();
    }
    // Runs the ordination once with fixed settings, so that only the number of axes differs
    // between calls. The tests set modalAnswer before they call this, since dialogs raised by the
    // run go through that function too.
    void runNms(TMainForm& f, const char* axes) {
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        // A fixed seed: a start from the time of day can land one point
        // right behind another, hiding its colour.
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "4321";
        o.Coordinates = 0;
        // The axis count is held as text, as are the seed, the iterations and the number of runs,
        // so callers pass "2" or "3" and not a number.
        o.Axes = axes;
        o.MaxIterations = "50";
        o.NMSRealRuns = "1";
        o.NMSStepDown = 0;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        // An error file in the work folder means that the run failed, even though the action
        // itself returned normally.
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        // Brings the enabled state of the menus up to date with the run's result; the tests look
        // at Graph3D, or trigger it, straight afterwards.
        f.UpdateMenus();
    }
    graphs::TOrdination3DOptions saved;
};

} // namespace

// The same program session is used twice: first with two axes, where the graph must refuse, then
// with three, where each row's symbol is looked for in the drawn picture.
TEST_F(ThreeDFromMainWindow, ANmsOnThreeAxesShowsItsPointsInTheGraph) {
    TMainForm& f = start();
    openCommunity(f);
    // The dialog function fills these by reference and the test body checks them after the modal
    // call has returned. "shown" means that the window came up, "rendered" that a scatterplot was
    // drawn, so a machine without OpenGL can be told apart from a window that never opened.
    bool shown = false, rendered = false;
    std::size_t points = 0, coloured = 0, outside = 0;
    // Called for each modal dialog, not only for the graph. Whatever is not the graph is answered
    // so that the program can go on: changes are discarded in the TModifiedForm, other dialogs are
    // accepted.
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                // The result is read after the click, because it is the click that sets it.
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        shown = true;
        // A fixed symbol size keeps the colour search below independent of what the default size
        // happens to be.
        tavrel::app::Session::current().ordination3DOptions().SymbolRowSize = 10;
        graph->resize(800, 640);
        graph->show();
        // Activation happens while events are processed. The limit of ten passes keeps a window
        // that never activates from hanging the test.
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(graph->Model().Activated);
        // Leaving here keeps "rendered" false, which the end of the test turns into a skip.
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered)
            return 0;
        // The labels are off, so the frame projects the points on purpose.
        tavrel::app::Session::current().ordination3DOptions().LabelPointsRow = true;
        // Grabbing paints the box again with the option just set, so the screen points read below
        // belong to this very picture.
        const QImage picture = graph->PaintBox()->grab().toImage();
        const graphs::TColor c = graphs::GetOrdination3DColorCode(
            tavrel::app::Session::current().graph(), tavrel::app::Session::current().ordination3DOptions(),
            -1, false);
        // A TColor holds red in its lowest byte, then green, then blue. For example 0x00C08040
        // gives red 0x40, green 0x80 and blue 0xC0. qRgb also sets full opacity, which the
        // comparison with a picture's pixel includes.
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        points = graph->RowScreenPoints().size();
        for (const auto& p : graph->RowScreenPoints()) {
            if (!p) {
                // An empty entry is a row that has no place on the screen. It is counted apart, so
                // that a point out of view is not reported as one with the wrong colour.
                ++outside;
                continue;
            }
            // The symbol's colour at its projected centre or right beside
            // it: a frame line or a neighbour's label may cross the centre.
            const QPoint at(static_cast<int>(std::lround(p->x())), static_cast<int>(std::lround(p->y())));
            bool seen = false;
            // Looks at up to 25 pixels, two to each side of the centre, and stops at the first
            // match. valid() comes first because pixel() must not be asked for a position outside
            // the picture.
            for (int dy = -2; dy <= 2 && !seen; ++dy)
                for (int dx = -2; dx <= 2 && !seen; ++dx)
                    seen = picture.valid(at + QPoint(dx, dy)) && picture.pixel(at + QPoint(dx, dy)) == want;
            // A bool adds 1 or 0, so this counts rows and not matching pixels.
            coloured += seen;
        }
        dialog.reject();
        return 0;
    };
    // Two axes: the graph does not open and says why.
    runNms(f, "2");
    // The run on two axes did produce a row graph, so the refusal that follows is about the number
    // of axes and not about missing scores.
    ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::RowSlot).window, nullptr);
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    // The function above sets "shown" as soon as a graph window asks for an answer, so false
    // proves that none was opened.
    EXPECT_FALSE(shown);
    EXPECT_TRUE(
        fakeUi.lastMessage().endsWith(QStringLiteral("3 axes are required for 3D ordination graphing.")))
        << fakeUi.lastMessage().toStdString();

    runNms(f, "3");
    ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled());
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    // The three checks belong together: as many points as the matrix has rows, none off the
    // screen, and each one found in its colour. If nothing had been drawn, the last check alone
    // would pass with 0 equal to 0.
    EXPECT_EQ(points,
              std::size_t(tavrel::app::Session::current().slotTable().record(app::MainSlot).dataRows));
    EXPECT_EQ(outside, 0u);
    EXPECT_EQ(coloured, points);
    stop();
}

namespace {

// Builds a mouse event the way Qt reports one: a move has no causing button but keeps the held one
// in the button state, while a release names its button and leaves the state empty. sendEvent
// delivers at once, so the effect can be checked on the next line.
void mouseAt(QWidget& w, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    QMouseEvent e(
        type, QPointF(at), w.mapToGlobal(QPointF(at)), type == QEvent::MouseMove ? Qt::NoButton : button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

// A complete press, move and release. Coordinates are those of the widget; the global position is
// derived from them.
void dragWithLeftButton(QWidget& w, QPoint from, QPoint to) {
    auto send = [&w](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &e);
    };
    // The steps are quarters of the way, multiplied before dividing, so the last one ends exactly
    // on the target. A drag by (60, 40) moves to (15, 10), (30, 20), (45, 30) and (60, 40).
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // In small steps, as a hand moves.
    for (int i = 1; i <= 4; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 4, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
}

} // namespace

// One long sequence on one window, where each part starts from the angles left by the part before.
// Inserting or moving a step changes the numbers expected further down.
TEST_F(ThreeDFromMainWindow, TheViewTurnsFromTheMenuTheDialsAndTheMouse) {
    TMainForm& f = start();
    openCommunity(f);
    bool rendered = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        // Before a plot type is chosen there is nothing to turn, so the rotation commands have to
        // be disabled.
        EXPECT_FALSE(graph->action(QStringLiteral("YCounterClockwise"))->isEnabled());
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered)
            return 0;
        // A reference to the live camera, so each check below sees the angles as the last command
        // left them.
        graphs::TOrdination3DCamera& cam = graph->Model().Camera;
        // trigger() on a disabled action does nothing. Checking the enabled state first reports
        // the command by name, where otherwise only a wrong angle would show up later.
        auto run = [&](const char* name) {
            QAction* a = graph->action(QString::fromLatin1(name));
            EXPECT_TRUE(a && a->isEnabled()) << name;
            if (a)
                a->trigger();
        };

        // One step each way from the start position 45 / 340.
        run("YCounterClockwise");
        // Counterclockwise lowers the horizontal angle, 45 to 44, but raises the vertical one, 340
        // to 341.
        EXPECT_EQ(cam.HorizontalAngle, 44);
        run("XCounterClockwise");
        EXPECT_EQ(cam.VerticalAngle, 341);
        // The hints give the angle both ways round the circle: 360 - 44 = 316 to the left and 44
        // to the right. For the vertical angle, 360 - 341 = 19 down.
        EXPECT_EQ(graph->action(QStringLiteral("YClockwise"))->toolTip(),
                  QStringLiteral("Rotated left 316 degrees"));
        EXPECT_EQ(graph->action(QStringLiteral("YCounterClockwise"))->toolTip(),
                  QStringLiteral("Rotated right 44 degrees"));
        EXPECT_EQ(graph->action(QStringLiteral("XClockwise"))->toolTip(),
                  QStringLiteral("Rotated down 19 degrees"));
        // The dials follow the angles.
        EXPECT_TRUE(graph->KnobPanel()->isVisible());
        // The horizontal angle is read from the dial itself and the vertical one from the label
        // beside its dial, so both ways of showing an angle are covered.
        EXPECT_EQ(ControlOf<graphs::TKnob>(*graph, "HorizonalKnob")->Position(), 44);
        EXPECT_EQ(ControlOf<QLabel>(*graph, "VerticalKnobLabel")->text(), QStringLiteral("341"));

        // The tool bar's speed buttons run the same steps and show the hints.
        auto button = [&](const char* name) {
            return graph->RotateToolBar()->findChild<QAction*>(QString::fromLatin1(name));
        };
        // The lines below use the found buttons without a check, so a missing tool bar button has
        // to end the sequence here.
        if (!button("YRotateClockwiseSpeedButton")) {
            ADD_FAILURE() << "no speed buttons";
            return 0;
        }
        EXPECT_TRUE(button("YRotateClockwiseSpeedButton")->isEnabled());
        button("YRotateClockwiseSpeedButton")->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 45);
        EXPECT_EQ(button("YRotateClockwiseSpeedButton")->toolTip(),
                  QStringLiteral("Rotated left 315 degrees"));
        // This step also prepares the continuous rotation further down: it leaves the angle at 44
        // and the step at -1, and the rotation goes on in the direction of the last step.
        button("YRotateCounterSpeedButton")->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 44);
        EXPECT_EQ(graph->Model().HorizontalStep, -1);

        // Camera: zooming in stops at the centre; panning has no bound.
        for (int i = 0; i < 35; ++i)
            run("ZoomIn");
        // run() demands an enabled command on each of the 35 calls, so ZoomIn stays available at
        // the bound and the value is simply held there. The exact comparison with 0 works because
        // the offset is stopped at 0 rather than added up to it.
        EXPECT_EQ(cam.ZoomOffset, 0.0f);
        run("ZoomOut");
        // One step out is 0.1. That has no exact float value, hence the tolerance.
        EXPECT_NEAR(cam.ZoomOffset, -0.1f, 1e-6);
        EXPECT_EQ(graph->action(QStringLiteral("ZoomIn"))->toolTip(), QStringLiteral("Zoom in"));
        EXPECT_EQ(graph->action(QStringLiteral("YContinuously"))->toolTip(),
                  QStringLiteral("Rotate continuously"));
        // Only the change is checked, not the starting value: two pans up and one down leave one
        // pan, which is 10.
        const int shift = cam.ViewportShift;
        run("PanUp");
        run("PanUp");
        run("PanDown");
        EXPECT_EQ(cam.ViewportShift, shift + 10);
        // Moves the camera back from the zoom test, so that the click on a projected point further
        // down sees the scene from the usual distance.
        cam.ZoomOffset = graphs::TOrdination3DCamera::DefaultZoomOffset;

        // Speed: the faster command is gone at the lowest delay.
        tavrel::app::Session::current().ordination3DOptions().RotationDelay = 2;
        // Goes from 2 to 1, the lowest delay. The menu command and its tool bar button both have
        // to be disabled then, and the timer has to have taken over the new delay, 20 ms.
        run("FasterContinuousRotation");
        EXPECT_EQ(tavrel::app::Session::current().ordination3DOptions().RotationDelay, 1);
        EXPECT_FALSE(graph->action(QStringLiteral("FasterContinuousRotation"))->isEnabled());
        EXPECT_FALSE(button("FasterRotationSpeedButton")->isEnabled());
        EXPECT_EQ(graph->RotationTimer()->interval(), 20);

        // Continuous rotation runs leftwards after "Left".
        run("YContinuously");
        // The timer drives the rotation, so its running state is the real check; the menu item and
        // the tool bar button must both show as checked along with it.
        EXPECT_TRUE(graph->RotationTimer()->isActive());
        EXPECT_TRUE(graph->action(QStringLiteral("YContinuously"))->isChecked());
        EXPECT_TRUE(button("YRotateContinuousSpeedButton")->isChecked());
        // The loop ends at the first timer step that changes the angle. The clock only stops the
        // wait, after two minutes, if the rotation never moves.
        QElapsedTimer clock;
        clock.start();
        while (cam.HorizontalAngle == 44 && clock.elapsed() < 120000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Less than 44 and not exactly 43, because several timer steps may be handled within one
        // call of processEvents.
        EXPECT_LT(cam.HorizontalAngle, 44);
        // A left click during the rotation does nothing; a right click
        // opens the popup whose first item stops it.
        QWidget& box = *graph->PaintBox();
        // The same corner is pressed again after the rotation has stopped and does start a drag
        // then, so it is the running rotation that prevents one here.
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
        EXPECT_FALSE(graph->Model().Dragging);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::LeftButton);
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::RightButton);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(3, 3), Qt::RightButton);
        EXPECT_TRUE(graph->RotationPopupMenu()->isVisible());
        QAction* stop = graph->RotationPopupMenu()->findChild<QAction*>(QStringLiteral("StopRotate"));
        EXPECT_TRUE(stop->isEnabled());
        stop->trigger();
        // The item was triggered from code and not picked by a click, so the popup is closed by
        // hand before the mouse is used on the box again.
        graph->RotationPopupMenu()->hide();
        EXPECT_FALSE(graph->RotationTimer()->isActive());
        // Returns to 45 / 340 from wherever the rotation was stopped, which makes the numbers
        // after the drag exact again.
        graph->RotationPopupMenu()->findChild<QAction*>(QStringLiteral("BothStart"))->trigger();
        EXPECT_EQ(cam.HorizontalAngle, 45);
        EXPECT_EQ(cam.VerticalAngle, 340);

        // Dragging from an empty corner: one degree a pixel, right and down
        // lower the angles.
        mouseAt(box, QEvent::MouseButtonPress, QPoint(3, 3), Qt::LeftButton);
        EXPECT_TRUE(graph->Model().Dragging);
        // From (3, 3) to (13, 8) is 10 right and 5 down, so 45 becomes 35 and 340 becomes 335.
        mouseAt(box, QEvent::MouseMove, QPoint(13, 8), Qt::LeftButton);
        mouseAt(box, QEvent::MouseButtonRelease, QPoint(13, 8), Qt::LeftButton);
        EXPECT_EQ(cam.HorizontalAngle, 35);
        EXPECT_EQ(cam.VerticalAngle, 335);
        EXPECT_FALSE(graph->Model().Dragging);

        // A click on a point names it instead of turning the view.
        const auto& rows = tavrel::app::Session::current().points().sets[0].points;
        // Projects the first row with the current camera, after the drag, to find the pixel where
        // the user would see it. Angles from before the drag would give another place.
        const auto at =
            graph->Renderer().Project(cam, box.size(), {graph->Model().Scene.ToGl(rows[0].Coordinates)});
        // The projection is empty when the point has no place on the screen; the click is left out
        // in that case.
        if (at[0]) {
            const QPoint p(static_cast<int>(std::lround(at[0]->x())),
                           static_cast<int>(std::lround(at[0]->y())));
            mouseAt(box, QEvent::MouseButtonPress, p, Qt::LeftButton);
            EXPECT_TRUE(graph->Model().PointHintShown);
            EXPECT_FALSE(graph->Model().Dragging);
            // rfind with start position 0 can only match at the very beginning, so this is a test
            // for a prefix: the row's name, a carriage return and the first axis. The score after
            // it is left open.
            EXPECT_EQ(graph->Model().PointHint.rfind(rows[0].Name + "\rAxis 1: ", 0), 0u)
                << graph->Model().PointHint;
            mouseAt(box, QEvent::MouseButtonRelease, p, Qt::LeftButton);
            // Still the 35 from the drag above: pressing and releasing on a point has not turned
            // the view.
            EXPECT_EQ(cam.HorizontalAngle, 35);
        }

        // Turning the dial turns the view; closing the panel hides it.
        mouseAt(*ControlOf<graphs::TKnob>(*graph, "HorizonalKnob"), QEvent::MouseButtonPress, QPoint(20, 2),
                Qt::LeftButton);
        mouseAt(*ControlOf<graphs::TKnob>(*graph, "HorizonalKnob"), QEvent::MouseButtonRelease, QPoint(20, 2),
                Qt::LeftButton);
        // The press was at y = 2, at the top edge of the dial, which is where 180 lies. The view
        // and the label below the dial both follow.
        EXPECT_EQ(cam.HorizontalAngle, 180);
        EXPECT_EQ(ControlOf<QLabel>(*graph, "HorizonalKnobLabel")->text(), QStringLiteral("180"));
        // Closing the panel also clears the option for it, so the choice is kept in the
        // preferences and not only in this window.
        graph->KnobPanel()->findChild<QToolButton*>(QStringLiteral("SpeedButton6"))->click();
        EXPECT_FALSE(graph->KnobPanel()->isVisible());
        EXPECT_FALSE(tavrel::app::Session::current().ordination3DOptions().ThreeDDials);
        dialog.reject();
        return 0;
    };
    // The run comes after the function above is set, because its own dialogs are answered there as
    // well.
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
    // A dialog opened by trigger() blocks the caller in its own event loop, so the step has to be
    // queued beforehand and run from a timer inside that loop. It looks again every 10 ms, for
    // about two seconds, and then gives up silently; the caller's flag that stays unset shows the
    // failure. What the step captures by reference has to live as long as the polling.
    QTimer::singleShot(10, [step, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                // Nothing here closes the dialog: the step itself has to accept or reject it, or
                // trigger() would not return. The return after it makes sure that the step runs at
                // most once.
                step(*d);
                return;
            }
        if (attempts > 0)
            whenShown<T>(step, attempts - 1);
    });
}

} // namespace

// Opens a second matrix beside the community, checks that each of its quantitative variables is
// drawn and named as a vector, drags one of the names, and then switches to the grid, which
// replaces the joint plot.
TEST_F(ThreeDFromMainWindow, TheJointPlotAndTheGridComeFromTheGraphMenu) {
    TMainForm& f = start();
    openCommunity(f);
    const fs::path env = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", env,
                  fs::copy_options::overwrite_existing);
    fakeUi.fileAnswers.push_back(QString::fromStdString(env.string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    // The joint plot takes its variables from the second matrix, so without that file the rest of
    // the test would have nothing to show.
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName.empty())
        << fakeUi.lastMessage().toStdString();
    tavrel::app::Session::current().graphOptionExtras().VariableCutoff = ".000"; // every variable drawn
    bool rendered = false;
    std::size_t variables = 0, onLine = 0, labelled = 0;
    // Stays (0, 0) if no label is found to drag, and so fails the comparison with (25, 15) at the
    // end.
    QPoint jointLabelMoved;
    int rows = 0;
    bool gridDown = false, gridOffered = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        graph->action(QStringLiteral("JointPlot"))->trigger();
        // All three are needed: the scene is drawn, the joint plot is switched on and its data
        // exist. The data are used without a further check below.
        rendered = graph->Model().GraphShown && graph->Model().JointPlotDown && graph->Model().JointPlot;
        if (!rendered)
            return 0;
        EXPECT_TRUE(graph->action(QStringLiteral("JointPlot"))->isChecked());
        variables = graph->Model().JointPlot->List.records.size();
        // Along each vector, from a third of its length to its end, the
        // picture shows the joint-plot colour (symbols may cover parts).
        const graphs::TOrdination3DOptions& o = tavrel::app::Session::current().ordination3DOptions();
        // Worked out from the same options and shades that the session holds for the window, so
        // the test does not depend on a fixed colour.
        const graphs::TColor c = graphs::GetOrdination3DContastColor(
            tavrel::app::Session::current().graph(), o, o.ColorJointPlots,
            tavrel::app::Session::current().graphOptionExtras().ShadesForLines,
            tavrel::app::Session::current().coding().groupVariableList.has_value());
        const QRgb want = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        const QImage picture = graph->PaintBox()->grab().toImage();
        const auto origin = graph->Model().Scene.JointPlotOrigin;
        for (std::size_t i = 0; i < variables; ++i) {
            // The end point is calculated from the variable's signed r values and the vector
            // scale, in scene coordinates, and is projected to pixels only afterwards.
            const auto end = graphs::Ordination3DJointPlot::VectorEnd(
                origin, graph->Model().JointPlot->RSigned[i],
                tavrel::app::Session::current().graphOptionExtras().VectorScale);
            std::vector<graphs::GlPoint> along;
            // Six samples at 0.4 to 0.9 of the way. For a coordinate that goes from 0 to 2 these
            // are 0.8 to 1.8. All vectors start at one origin, so samples close to it could hit a
            // neighbour's line of the same colour.
            for (int k = 4; k <= 9; ++k) {
                const float t = k / 10.0f;
                along.push_back({origin[0] + t * (end[0] - origin[0]), origin[1] + t * (end[1] - origin[1]),
                                 origin[2] + t * (end[2] - origin[2])});
            }
            // The same camera and box size as in the grabbed picture; with other values the
            // samples would miss the lines.
            const auto at =
                graph->Renderer().Project(graph->Model().Camera, graph->PaintBox()->size(), along);
            bool seen = false;
            for (const auto& p : at) {
                if (!p)
                    continue;
                const QPoint q(static_cast<int>(std::lround(p->x())), static_cast<int>(std::lround(p->y())));
                // One matching pixel near any of the six samples is enough, since symbols may hide
                // some of them. The narrow 3 by 3 search allows for rounding without reaching far
                // from the line.
                for (int dy = -1; dy <= 1 && !seen; ++dy)
                    for (int dx = -1; dx <= 1 && !seen; ++dx)
                        seen = picture.valid(q + QPoint(dx, dy)) && picture.pixel(q + QPoint(dx, dy)) == want;
            }
            onLine += seen;
        }
        // Each shown variable is named at its vector's end.
        labelled = 0;
        for (const auto& p : graph->JointPlotLabelPoints())
            labelled += p.has_value();
        // A variable's label is dragged as the titles are, and stays put
        // when the frame is drawn again.
        for (const auto& p : graph->JointPlotLabelPoints())
            if (p) {
                // The projected point is the vector's end, not the label. Three pixels to the
                // right and three up is meant to land on the text itself, where LabelAt can find
                // it.
                const QPoint at(static_cast<int>(std::lround(p->x())) + 3,
                                static_cast<int>(std::lround(p->y())) - 3);
                if (graphs::TMyLabel* label = graph->LabelAt(at)) {
                    const QPoint before = label->bounds().topLeft();
                    dragWithLeftButton(*graph->PaintBox(), at, at + QPoint(25, 15));
                    // Grabbing forces a new frame. Only then does the position read on the next
                    // line show that drawing does not put the label back.
                    graph->PaintBox()->grab();
                    jointLabelMoved = label->bounds().topLeft() - before;
                }
                // One label stands for all, so the loop ends at the first variable that has a
                // place on the screen.
                break;
            }
        // The grid, with the first block length offered.
        rows = static_cast<int>(tavrel::app::Session::current().points().sets[0].points.size());
        // Queued before the Grid action, whose dialog blocks until it is answered. Selecting the
        // first entry stands for the user's choice of a block length.
        whenShown<graphs::TGridForm>([&](graphs::TGridForm& g) {
            gridOffered = true;
            ControlOf<QListWidget>(g, "ObservationsListBox")->setCurrentRow(0);
            g.accept();
        });
        graph->action(QStringLiteral("Grid"))->trigger();
        // Choosing the grid has to switch the joint plot off and drop its data as well, not just
        // draw over it.
        gridDown = graph->Model().GridDown && !graph->Model().JointPlotDown && !graph->Model().JointPlot;
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here, or " << fakeUi.lastMessage().toStdString();
    std::size_t quantitative = 0;
    // Columns of type "C" are categorical and get no vector, so only the others count towards the
    // expected number.
    for (const std::string& t :
         tavrel::app::Session::current().slotTable().record(app::SecondSlot).columnTypes)
        quantitative += t != "C";
    // Keeps the equalities below from passing with nothing drawn at all.
    EXPECT_GT(variables, 0u);
    EXPECT_EQ(variables, quantitative);
    EXPECT_EQ(onLine, variables);
    EXPECT_EQ(labelled, variables);
    EXPECT_EQ(jointLabelMoved, QPoint(25, 15));
    // The grid needs a number of rows that can be split into equal blocks. If there is no such
    // block length, neither the dialog nor the grid may appear, so both flags are compared with
    // this value instead of with true.
    const bool divisible = !graphs::RowPattern::groupSizeChoices(rows).empty();
    EXPECT_EQ(gridOffered, divisible) << rows;
    EXPECT_EQ(gridDown, divisible) << rows;
    stop();
}

namespace {

// Pixels that differ between the screen and the picture (drawn at 6, 6)
// inside a rectangle of the paint box.
int differences(const QImage& screen, const QImage& picture, QRect r) {
    // Screen pixel (10, 20) is compared with picture pixel (16, 26). There is no bounds check, so
    // the rectangle has to lie inside both images, and both need the same pixel format. The loops
    // include right() and bottom(), because those are the last pixels inside a QRect.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += screen.pixel(x, y) != picture.pixel(x + 6, y + 6);
    return n;
}

int ink(const QImage& image, QRect r, QRgb background) {
    // Counts what was drawn on the background. Parts of the rectangle outside the image are passed
    // over and do not count as ink.
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += image.valid(x, y) && image.pixel(x, y) != background;
    return n;
}

} // namespace

// Follows an axis title and a text label through drawing, dragging, saving and printing. The
// results are collected while the window is open and checked after it has closed.
TEST_F(ThreeDFromMainWindow, TitlesAndTextLabelsAreDraggedAndDrawnAlikeOnScreenAndInPictures) {
    TMainForm& f = start();
    openCommunity(f);
    bool rendered = false;
    QPoint titleMoved, titleOffset, textAt;
    QString textWritten;
    // The flags start at -1, so a step that was never reached differs from both possible answers,
    // 0 and 1.
    int anglesChanged = -1, screenVsPicture = -1, textInk = 0, hintHasTextLine = -1;
    int labelsAfterClose = -1, menuOff = -1, printedInside = -1, printedOutside = -1;
    QRect textBounds, titleBounds;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        tavrel::app::Session::current().ordination3DOptions().AxisTitles = true;
        // Set before the window is shown, together with the axis titles and the hints, so the
        // first frame already has titles that can be moved.
        tavrel::app::Session::current().ordination3DOptions().AdjustableLabels = true;
        tavrel::app::Session::current().ordination3DOptions().ShowHints = true;
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        // No text label before there is a graph to put it on.
        menuOff = graph->action(QStringLiteral("AddTextLabel"))->isEnabled() ? 0 : 1;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered)
            return 0;
        QWidget& box = *graph->PaintBox();
        // A pixel in the lower left corner, taken as plain background for counting the ink of the
        // text label later.
        const QRgb background = box.grab().toImage().pixel(1, box.height() - 2);
        // An axis title (the graph file of an NMS run has no graph title).
        int shownTitle = -1;
        // Counts down without stopping, so the visible title with the lowest index is the one left
        // in shownTitle.
        for (int i = 5; i >= 0; --i)
            if (graph->TitleLabel(i).Visible)
                shownTitle = i;
        if (shownTitle < 0) {
            ADD_FAILURE() << "no title was placed";
            return 0;
        }
        graphs::TMy3DLabel& title = graph->TitleLabel(shownTitle);
        // A copy of the rectangle: the label moves below, and the old place is needed to measure
        // how far.
        const QRect before = title.bounds();
        const int v = graph->Model().Camera.VerticalAngle, h = graph->Model().Camera.HorizontalAngle;

        // The title goes where it is dragged, and stays there as the frame
        // is drawn again; the view does not turn.
        dragWithLeftButton(box, before.center(), before.center() + QPoint(60, 40));
        // Runs the box's own resize handling, which lays the frame out anew, and then lets the
        // repaint happen. A title whose move was not remembered would return to its calculated
        // place here.
        graph->Ordination3DPaintBoxResize();
        QApplication::processEvents();
        titleMoved = title.bounds().topLeft() - before.topLeft();
        // The stored offset is checked beside the visible position, because it is what has to
        // carry the move over to later frames.
        titleOffset = title.Offsets(1);
        anglesChanged =
            (graph->Model().Camera.VerticalAngle != v || graph->Model().Camera.HorizontalAngle != h) ? 1 : 0;

        // A text label from the Edit menu, written in place and dragged.
        graph->action(QStringLiteral("AddTextLabel"))->trigger();
        // The edit box comes from a controller shared by the graph windows, so the box it belongs
        // to has to be given.
        QLineEdit* edit = graphs::LabelDragController::instance().editBox(&box);
        if (!edit || !edit->isVisible()) {
            ADD_FAILURE() << "the new label is not being edited";
            return 0;
        }
        edit->setText(QStringLiteral("Site cluster"));
        // Return ends the editing and makes the typed text the label's text. The key is sent
        // straight to the edit box, so the test does not depend on the keyboard focus.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &enter);
        if (graph->TextLabels().Labels().size() != 1u) {
            ADD_FAILURE() << "labels: " << graph->TextLabels().Labels().size();
            return 0;
        }
        // A reference into the window's own list of labels. It holds only while the window is
        // open, so it must not be used after reject() below.
        graphs::TMyLabel& text = *graph->TextLabels().Labels().front();
        textWritten = text.text();
        // Moves the new label well away from the corner where it was created, so that it can be
        // compared on its own.
        dragWithLeftButton(box, text.bounds().center(), text.bounds().center() + QPoint(200, 150));
        textAt = text.bounds().topLeft();
        textBounds = text.bounds();
        titleBounds = title.bounds();
        hintHasTextLine = box.toolTip().contains(QStringLiteral("Right click added text labels")) ? 1 : 0;

        // The screen and a picture at 100 % agree over both labels.
        const QImage screen = box.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Measured so that the comparison with the picture cannot succeed just because both sides
        // are blank there.
        textInk = ink(screen, textBounds, background);
        // At 100 percent one picture pixel is one screen pixel, which the fixed shift by (6, 6) in
        // differences() depends on.
        tavrel::app::Session::current().outputSettings().GraphResolution = 100;
        const fs::path png = userFiles() / "labels.png";
        fakeUi.fileAnswers.push_back(QString::fromStdString(png.string()));
        graph->action(QStringLiteral("SaveGraphAs"))->trigger();
        const QImage picture =
            QImage(QString::fromStdString(png.string())).convertToFormat(QImage::Format_RGB32);
        // The picture has a margin of 6 pixels on each side, so it is 12 wider and 12 higher than
        // the box. With any other size the shifted comparison would look at the wrong pixels, or
        // outside the picture.
        if (picture.size() != box.size() + QSize(12, 12)) {
            ADD_FAILURE() << "picture size " << picture.width() << " x " << picture.height();
            return 0;
        }
        screenVsPicture =
            differences(screen, picture, textBounds) + differences(screen, picture, titleBounds);

        // A printed page twice the picture's size has the text label where
        // the screen has it, at twice the scale: the page with the label
        // differs from the page without it there and nowhere else.
        tavrel::app::Session::current().outputSettings().PrintPagePercent = 100;
        // Half of the free space goes to each side, which centres the scene on the page.
        tavrel::app::Session::current().outputSettings().PrintLeftMarginPercent = 50;
        tavrel::app::Session::current().outputSettings().PrintTopMarginPercent = 50;
        // Draws one printed page into an image. Filling it with white first is necessary, because
        // a new QImage has undefined contents and two pages could then differ by chance.
        const auto page = [graph, &box] {
            QImage sheet((box.size() + QSize(12, 12)) * 2, QImage::Format_RGB32);
            sheet.fill(Qt::white);
            QPainter p(&sheet);
            graph->Output().DrawPage(p, QRectF(QPointF(0, 0), QSizeF(sheet.size())), false);
            return sheet;
        };
        const QImage withLabel = page();
        // Only the label's visibility changes between the two pages, so any pixel that differs was
        // drawn by the label. It is made visible again afterwards.
        text.Visible = false;
        const QImage withoutLabel = page();
        text.Visible = true;
        // The label's place on the page: a corner at (203, 153) moves to (209, 159) with the
        // margin and to (418, 318) at twice the size. Two more pixels on each side allow for
        // rounding and smoothed edges.
        const QRect printed =
            QRect((textBounds.topLeft() + QPoint(6, 6)) * 2, textBounds.size() * 2).adjusted(-2, -2, 2, 2);
        // Set from -1 to 0 only here, so a test that left early cannot pass the check for nothing
        // outside.
        printedInside = printedOutside = 0;
        for (int y = 0; y < withLabel.height(); ++y)
            for (int x = 0; x < withLabel.width(); ++x)
                if (withLabel.pixel(x, y) != withoutLabel.pixel(x, y))
                    ++(printed.contains(x, y) ? printedInside : printedOutside);
        dialog.reject();
        // Read after the window has been rejected, since the point is what closing leaves behind.
        labelsAfterClose = static_cast<int>(graph->TextLabels().Labels().size());
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    EXPECT_EQ(menuOff, 1);
    EXPECT_EQ(titleMoved, QPoint(60, 40));
    // The offset equals the distance dragged, because this title had not been moved before.
    EXPECT_EQ(titleOffset, QPoint(60, 40));
    EXPECT_EQ(anglesChanged, 0);
    EXPECT_EQ(textWritten, QStringLiteral("Site cluster"));
    // The label is created at (3, 3) and was dragged by (200, 150).
    EXPECT_EQ(textAt, QPoint(203, 153));
    EXPECT_EQ(hintHasTextLine, 1);
    EXPECT_GT(textInk, 20);
    EXPECT_EQ(screenVsPicture, 0);
    // At twice the scale each screen pixel covers four on the page, so the limit of 20 becomes 80.
    EXPECT_GT(printedInside, 4 * 20);
    EXPECT_EQ(printedOutside, 0);
    // Closing the window frees the text labels.
    EXPECT_EQ(labelsAfterClose, 0);
    stop();
}

// Groups come from a categorical variable of the second matrix. They are chosen, put in another
// order and partly hidden, and the effect is measured by counting coloured pixels. The later parts
// check only that buttons and the legend lead to the right place.
TEST_F(ThreeDFromMainWindow, TheGroupsMenuAndTheScalingAndTickButtonsWork) {
    TMainForm& f = start();
    openCommunity(f);
    const fs::path env = userFiles() / "Environment.qel";
    fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Environment.qel", env,
                  fs::copy_options::overwrite_existing);
    fakeUi.fileAnswers.push_back(QString::fromStdString(env.string()));
    f.action(QStringLiteral("OpenSecond"))->trigger();
    ASSERT_FALSE(tavrel::app::Session::current().slotTable().record(app::SecondSlot).fileName.empty())
        << fakeUi.lastMessage().toStdString();
    // Colour coding and the legend are switched on before the window opens; the double click
    // further down needs a legend that has been drawn.
    tavrel::app::Session::current().ordination3DOptions().ColorCode = true;
    tavrel::app::Session::current().ordination3DOptions().ShowLegend = true;
    bool rendered = false, groupsOffered = false, tickDialog = false, colourDialog = false;
    int categories = 0, firstBefore = -1, firstAfter = -1, hidden = -1;
    int hiddenInkBefore = -1, hiddenInkAfter = -1, otherInkAfter = -1;
    std::vector<int> scalings;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept();
            return dialog.result();
        }
        graph->resize(800, 640);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered)
            return 0;
        auto* groups = graph->findChild<QMenu*>(QStringLiteral("Groups"));
        // Sends the signal that Qt gives when a user opens the menu, so that whatever the window
        // prepares at that moment is done without a popup on the screen.
        if (groups)
            Q_EMIT groups->aboutToShow();
        groupsOffered = graph->action(QStringLiteral("SelectGroup"))->isEnabled();

        // The one categorical variable of the second matrix codes the points.
        whenShown<graphs::TColorGroupForm>([](graphs::TColorGroupForm& d) {
            ControlOf<QListWidget>(d, "ColorCategoryListBox")->setCurrentRow(0);
            d.accept();
        });
        graph->action(QStringLiteral("SelectGroup"))->trigger();
        // Empty if the choice of a group did not take effect. Leaving here keeps the number of
        // categories at 0, which the check at the end reports.
        const auto& codes = tavrel::app::Session::current().coding().groupCodeList;
        if (!codes)
            return 0;
        // The codes start at 0, so the number of categories is one more than the highest code: a
        // highest code of 2 means three categories.
        categories = 1 + *std::max_element(codes->begin(), codes->end());

        // The last category first in the legend.
        firstBefore = tavrel::app::Session::current().coding().categoryOrder[0];
        whenShown<graphs::TReorderCategoriesForm>([](graphs::TReorderCategoriesForm& d) {
            // Moves the last entry to the front. With three categories the first place changes
            // from 0 to 2, which is the "categories - 1" expected below.
            d.moveEntry(ControlOf<QListWidget>(d, "SortCategoriesListBox")->count() - 1, 0);
            d.accept();
        });
        graph->action(QStringLiteral("ReorderCategories"))->trigger();
        firstAfter = tavrel::app::Session::current().coding().categoryOrder[0];

        // Hiding that category takes its points out of the picture.
        const graphs::TOrdination3DOptions& o = tavrel::app::Session::current().ordination3DOptions();
        const auto colourOf = [&o](int k) {
            const graphs::TColor c =
                graphs::GetOrdination3DColorCode(tavrel::app::Session::current().graph(), o, k, false);
            return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        };
        // Grabs a new picture on each call, so it shows the state after the last command. The
        // right-hand 200 pixels are skipped because the legend shows the same colours as the
        // points.
        const auto count = [graph](QRgb colour) {
            const QImage img = graph->PaintBox()->grab().toImage();
            // The legend, at the top right, is left out.
            int n = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width() - 200; ++x)
                    n += img.pixel(x, y) == colour;
            return n;
        };
        hidden = firstAfter;
        // Some category other than the hidden one. It must still be there afterwards, or an empty
        // picture would pass as successful hiding.
        const int other = firstAfter == 0 ? 1 : 0;
        hiddenInkBefore = count(colourOf(hidden));
        whenShown<graphs::THideCategoriesForm>([](graphs::THideCategoriesForm& d) {
            // The list follows the legend's order, so its first entry is the category that was
            // just moved to the front.
            ControlOf<QListWidget>(d, "HideCategoriesListBox")->item(0)->setSelected(true);
            d.accept();
        });
        graph->action(QStringLiteral("HideCategories"))->trigger();
        hiddenInkAfter = count(colourOf(hidden));
        otherInkAfter = count(colourOf(other));

        // A double click on the legend opens the group colours.
        const QPoint legend = graph->LegendBox().center();
        whenShown<graphs::TColorOrderForm>([&colourDialog](graphs::TColorOrderForm& d) {
            colourDialog = true;
            d.reject();
        });
        // Without a legend there is nothing to click on; colourDialog then stays false and the
        // check at the end fails.
        if (!graph->LegendBox().isEmpty()) {
            QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(legend),
                            graph->PaintBox()->mapToGlobal(QPointF(legend)), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
            QApplication::sendEvent(graph->PaintBox(), &dbl);
        }

        // The tool bar's scaling and tick-interval buttons.
        QWidget* bar = graph->RotateToolBar();
        // The order of the names is the order of the results: 1 for the proportion of the maximum,
        // 2 for minimum to maximum, 0 for raw scores. A missing or disabled button adds -1, so the
        // others keep their places.
        for (const char* name :
             {"ProportionOfMaxSpeedButton", "MinToMaxSpeedButton", "RawScoresSpeedButton"}) {
            auto* button = bar->findChild<QAction*>(QString::fromLatin1(name));
            if (!button || !button->isEnabled()) {
                scalings.push_back(-1);
                continue;
            }
            button->trigger();
            scalings.push_back(graph->Model().ScoreScaling);
        }
        // Only the opening of the dialog is of interest, so it is rejected and leaves the tick
        // settings alone.
        whenShown<graphs::TTickIntervalForm>([&tickDialog](graphs::TTickIntervalForm& d) {
            tickDialog = true;
            d.reject();
        });
        if (auto* ticks = bar->findChild<QAction*>(QStringLiteral("TickMarksSpeedButton")))
            ticks->trigger();
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    EXPECT_TRUE(groupsOffered);
    // Hiding one category while another stays visible makes sense only with at least two, so the
    // test stops here if there are fewer.
    ASSERT_GE(categories, 2);
    EXPECT_EQ(firstBefore, 0);
    EXPECT_EQ(firstAfter, categories - 1);
    EXPECT_GT(hiddenInkBefore, 0);
    EXPECT_EQ(hiddenInkAfter, 0);
    EXPECT_GT(otherInkAfter, 0);
    EXPECT_EQ(scalings, (std::vector<int>{1, 2, 0}));
    EXPECT_TRUE(tickDialog);
    EXPECT_TRUE(colourDialog);
    stop();
}

// The window looked over as a user would: every menu item and tool-bar
// button runs a built command (the plot types, print, the animated GIF,
// the preferences and the cutoff among the buttons), Help opens its pages,
// Save Graph writes a picture, Print Preview shows the scene, and the
// "Graph Screen Size" panel comes up while the window is resized.
TEST_F(ThreeDFromMainWindow, EveryCommandIsBuiltAndHelpSaveAndPreviewWork) {
    // The pages have to be in place before the Help menu is used; the test passes their addresses
    // on for comparison.
    installHelpPages({"index.html", "faq.html"});
    TMainForm& f = start();
    openCommunity(f);
    bool shown = false, rendered = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            if (auto* modified = qobject_cast<TModifiedForm*>(&dialog)) {
                ControlOf<QPushButton>(*modified, "DiscardButton")->click();
                return dialog.result();
            }
            dialog.accept(); // a support window of the Help menu
            return dialog.result();
        }
        shown = true;
        graph->resize(640, 520);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        // This and the checks up to the Help menu come before the renderer is asked for, so they
        // also count on a machine without OpenGL.
        graphtest::expectEveryCommandBuilt(*graph, "3D");
        for (const char* button :
             {"ScatterPlotSpeedButton", "JointPlotSpeedButton", "VectorsSpeedButton", "GridSpeedButton",
              "VariableCutoffButton", "PrintSpeedButton", "AnimatedGifSpeedButton", "PreferencesSpeedButton"})
            EXPECT_NE(graph->findChild<QAction*>(QLatin1String(button)), nullptr) << button;
        // The button shows the current cutoff as its own text, so it is compared with the
        // session's value and not with a fixed caption.
        if (auto* cutoff = graph->findChild<QAction*>(QStringLiteral("VariableCutoffButton"))) {
            EXPECT_EQ(
                cutoff->text(),
                QString::fromStdString(tavrel::app::Session::current().graphOptionExtras().VariableCutoff));
        }
        EXPECT_EQ(graph->action(QStringLiteral("CopyAsMetafile"))->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_C));
        EXPECT_EQ(graph->action(QStringLiteral("CopyAsBitmap"))->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::Key_B));
        graphtest::expectHelpMenuWorks(*graph, fakeUi, helpPageUrl("index.html"), helpPageUrl("faq.html"),
                                       "3D");
        if (!graph->Renderer().Ready()) {
            dialog.reject();
            return 0;
        }
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (rendered) {
            graphtest::expectSaveGraphSaves(*graph, fakeUi, userFiles() / "scene.png", "3D");
            // Save Graph writes the same file again without asking.
            const auto asked = fakeUi.fileCaptions.size();
            fs::remove(userFiles() / "scene.png");
            graph->action(QStringLiteral("SaveGraph"))->trigger();
            EXPECT_EQ(fakeUi.fileCaptions.size(), asked);
            EXPECT_TRUE(fs::exists(userFiles() / "scene.png"));
            graphtest::expectPreviewShowsPicture(*graph, "3D");
            // The panel ends its "dragging" state by itself once the size has settled. A very long
            // settle time keeps that from happening between the resize and the check; Finish()
            // then ends it at once.
            graph->SizePanel()->SetSettleTime(100000);
            graph->resize(600, 500);
            EXPECT_TRUE(graph->SizePanel()->Dragging());
            graph->SizePanel()->Finish();
        }
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    // Declared before the seam is replaced and kept to the end of the test. The replacement
    // answers that there is a printer, so print and preview do not depend on the machine the test
    // runs on.
    platform::ScopedSystemSeams seams;
    platform::systemSeams().printerAvailable = [] { return true; };
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    // Checked before the skip: a window that does not open is a failure, and only missing OpenGL
    // is a reason to skip.
    ASSERT_TRUE(shown) << fakeUi.lastMessage().toStdString();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here";
    stop();
}

// File > Save Preferences As to a folder that is a file: the message says
// why the system refused after its usual head, and nothing is written.
TEST_F(ThreeDFromMainWindow, PreferencesThatCannotBeWrittenSayWhy) {
    TMainForm& f = start();
    openCommunity(f);
    // An ordinary file used as if it were a folder. The system refuses any path below it with "Not
    // a directory", whatever rights the user has.
    const fs::path notAFolder = userFiles() / "full";
    testsupport::writeFileBytes(notAFolder, "a file, not a folder");
    const fs::path target = notAFolder / "view.op3";
    // Records that the command was run, not that something was saved. It hides the fixture's
    // member of the same name, from which TearDown still restores the options.
    bool saved = false;
    modalAnswer = [&](QDialog& dialog) {
        auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
        if (!graph) {
            dialog.accept();
            return dialog.result();
        }
        graph->resize(640, 520);
        graph->show();
        fakeUi.fileAnswers.push_back(QString::fromStdString(target.string()));
        // Older messages are removed, so the last message can only come from this save.
        fakeUi.messages.clear();
        graph->action(QStringLiteral("SavePreferencesAs"))->trigger();
        saved = true;
        dialog.reject();
        return 0;
    };
    runNms(f, "3");
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    ASSERT_TRUE(saved) << fakeUi.lastMessage().toStdString();
    // The whole text is compared: the path, the usual head, a carriage return, and then the
    // system's reason with a full stop.
    EXPECT_EQ(fakeUi.lastMessage().toStdString(), target.string() + " save failed:\rNot a directory.");
    EXPECT_EQ(testsupport::readFileBytes(notAFolder), "a file, not a folder");
    stop();
}

namespace {

// Twenty rows on three axes, `scale` times figures of about -3 to 3,
// written as the libraries write a row graph file.
fs::path writeScores3(const fs::path& file, double scale) {
    // Binary mode keeps the written line ends as they are, a carriage return and a line feed on
    // any platform.
    std::ofstream out(file, std::ios::binary);
    // The second line states the number of points, which has to agree with the loop below.
    out << "Scores, scaled\r\n      20 points\r\n";
    for (int i = 0; i < 20; ++i) {
        char line[80];
        // The exponent form keeps the same number of digits at any scale, where a fixed form would
        // round such scores to zero. A value like -2.9411E-09 fills all 11 places. A line is 50
        // characters long, well within the buffer.
        std::snprintf(line, sizeof line, "SU%-10d %11.4E %11.4E %11.4E\r\n", i + 1,
                      scale * 2.9411 * std::cos(0.9 * i), scale * 2.1 * std::sin(1.3 * i + 0.4),
                      scale * 1.7 * std::cos(2.1 * i + 0.3));
        out << line;
    }
    return file;
}

} // namespace

// Row scores far from 1 in size opened from the File menu, Graph > 3D, a
// scatterplot with every tick labelled ("Label every other tick" off): the
// tick texts written over the picture keep 4 pixels apart, each a tick's
// own text. In the first view the texts along the oblique edges ran into
// each other ("-3E-09" over "-2E-09"), and two edges' end texts met at the
// box's front corner.
TEST_F(ThreeDFromMainWindow, TickLabelsOfAnySizeKeepApart) {
    TMainForm& f = start();
    fs::create_directories(userFiles());
    // Twenty rows, like the score file, so that the scores fit the opened matrix.
    const fs::path plots = writeMatrix(userFiles() / "Plots.qel", 20, 3);
    fakeUi.fileAnswers.push_back(QString::fromStdString(plots.string()));
    f.action(QStringLiteral("OpenMain"))->trigger();
    settle();
    for (const double scale : {1e-9, 1e-6}) {
        // Adds the scale to each failure message, since both passes run through the same checks.
        SCOPED_TRACE(scale);
        graphs::TOrdination3DOptions& o = tavrel::app::Session::current().ordination3DOptions();
        o.TickMarks = true;
        o.TickLabels = true;
        o.LabelEveryOtherTick = false;
        // 1e-9 is below the limit and gives Nano.gph, 1e-6 gives Micro.gph, so the second pass
        // does not write over the first file.
        const fs::path scores = writeScores3(userFiles() / (scale < 1e-7 ? "Nano.gph" : "Micro.gph"), scale);
        fakeUi.fileAnswers.push_back(QString::fromStdString(scores.string()));
        f.action(QStringLiteral("OpenGraphRow"))->trigger();
        settle();
        bool rendered = false;
        std::vector<graphtest::DrawnText> texts;
        std::set<std::string> tickTexts;
        modalAnswer = [&](QDialog& dialog) {
            auto* graph = dynamic_cast<graphs::TOrdination3DForm*>(&dialog);
            if (!graph) {
                dialog.accept();
                return dialog.result();
            }
            graph->resize(800, 640);
            graph->show();
            for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
                QApplication::processEvents();
            if (!graph->Renderer().Ready())
                return 0;
            graph->action(QStringLiteral("ScatterPlot"))->trigger();
            rendered = graph->Model().GraphShown;
            const QSize size = graph->PaintBox()->size();
            // A paint device that records the texts drawn on it along with their boxes, so the
            // labels can be checked exactly instead of being searched for among pixels.
            graphtest::TextRecordingDevice device(size);
            {
                // The inner braces end the painter before the recorded texts are read.
                QPainter p(&device);
                graph->PaintAndDraw(p, size, false);
            }
            texts = device.texts();
            // The scene's own tick texts for all axes in one set; a drawn number that is not in it
            // was not taken from a tick.
            for (const auto& axis : graph->Model().Scene.TickTexts)
                tickTexts.insert(axis.begin(), axis.end());
            graph->close();
            return 0;
        };
        // The scores were opened from a file and not through runNms, which otherwise does this.
        f.UpdateMenus();
        ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled()) << fakeUi.lastMessage().toStdString();
        f.action(QStringLiteral("Graph3D"))->trigger();
        settle();
        ASSERT_TRUE(rendered);
        const auto numbers = graphtest::numberTexts(texts);
        int touching = 0, foreign = 0;
        std::string all;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const QRectF& r = numbers[i].first.box;
            foreign += tickTexts.count(numbers[i].first.text.toStdString()) == 0;
            // Text and position of each label are collected only for the failure messages, where
            // they show which labels collided.
            all += numbers[i].first.text.toStdString() + " @" + std::to_string(int(r.left())) + "," +
                   std::to_string(int(r.top())) + " ";
            // Starting at i + 1 looks at each pair once. Both boxes grow by 2 pixels on each side,
            // so a gap of 3 counts as touching, while with a gap of exactly 4 the grown edges only
            // meet, which QRectF does not regard as an intersection.
            for (std::size_t j = i + 1; j < numbers.size(); ++j)
                if (r.adjusted(-2, -2, 2, 2).intersects(numbers[j].first.box.adjusted(-2, -2, 2, 2)))
                    ++touching;
        }
        // Without a minimum number of labels the two checks below would also pass on a picture
        // that has no tick texts.
        EXPECT_GE(numbers.size(), 6u) << all;
        EXPECT_EQ(touching, 0) << all;
        EXPECT_EQ(foreign, 0) << all;
    }
    stop();
}
