// The animated-GIF recorder as a user reaches it: the example community
// opened, NMS on three axes with a fixed seed, Graph > 3D, a scatterplot,
// then File > "Save Animated GIF As". giflib, an independent decoder, reads
// the file back and every frame is compared with the view rendered
// directly at the angle it should show.
#include "options/core/OptionValues.h"
#include "base/DialogControls.h"

#include "MainFormFixture.h"
#include "platform/TitleFit.h"

#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TAnimationViewerForm.h"
#include "graphs/threed/TMWA_AnimatedImage.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/Ordination3DColors.h"
#include "options/core/TAnimatedGifOptions.h"
#include "main/project/TModifiedForm.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gif_lib.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include "session/core/Session.h"
#include "BuildPaths.h"

namespace fs = std::filesystem;
namespace app = tavrel::app;

namespace {

// Records a turning 3D ordination to a GIF through the program's own commands and checks the file
// with giflib. The fixture runs an NMS so that the 3D command is enabled; triggering it calls
// modalAnswer, which holds the whole scenario while the graph window is open. Timer polls armed
// beforehand operate the recorder and the viewer, because both open inside a single trigger()
// call. What they see goes into local variables, and most checks run after the window has closed.
// One test compares frames with direct renders, the other looks at transparency.
struct Decoded {
    // loop stays -1 when no loop block is found, which keeps that case apart from 0, the value for
    // endless play.
    int width = 0, height = 0, loop = -1;
    // The vectors run in parallel: index i means the same image in frames, localTable, controls
    // and cornerIndex.
    std::vector<QImage> frames;
    std::vector<bool> localTable;
    std::vector<GraphicsControlBlock> controls;
    std::vector<int> cornerIndex; // the colour index at (1, 1)
    GifColorType transparent{};
};

// Reads the whole file into memory and unpacks it. If it cannot be opened or read, the result has
// no frames, so the callers assert the frame count before they index anything.
Decoded decode(const fs::path& file) {
    Decoded d;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (!gif)
        return d;
    if (DGifSlurp(gif) != GIF_OK) {
        // After a failed read the handle is still open and has to be closed here too.
        DGifCloseFile(gif, &error);
        return d;
    }
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    for (int e = 0; e < gif->ExtensionBlockCount; ++e) {
        const ExtensionBlock& b = gif->ExtensionBlocks[e];
        // The loop count follows the 11-byte identifier in the next block, low byte first after a
        // leading byte: 1 and 0 give 1 + 256 * 0 = 1, while 44 and 1 give 300. The test on e + 1
        // keeps the read inside the array when the identifier comes last.
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
            std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0" &&
            e + 1 < gif->ExtensionBlockCount)
            d.loop = gif->ExtensionBlocks[e + 1].Bytes[1] + 256 * gif->ExtensionBlocks[e + 1].Bytes[2];
    }
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        // An image's own colour table takes precedence over the file's global one; the pixel
        // indexes mean nothing without the right table.
        const ColorMapObject* map = s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap;
        d.localTable.push_back(s.ImageDesc.ColorMap != nullptr);
        // The loop block sits in the first image's extensions in giflib.
        for (int e = 0; e < s.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = s.ExtensionBlocks[e];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(b.Bytes), 11) == "NETSCAPE2.0" &&
                e + 1 < s.ExtensionBlockCount)
                d.loop = s.ExtensionBlocks[e + 1].Bytes[1] + 256 * s.ExtensionBlocks[e + 1].Bytes[2];
        }
        GraphicsControlBlock gcb{};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        d.controls.push_back(gcb);
        // giflib gives -1 for no transparent colour, so the index is checked before it is used in
        // the table.
        if (i == 0 && gcb.TransparentColor >= 0)
            d.transparent = map->Colors[gcb.TransparentColor];
        // RasterBits holds one index per pixel, row by row, so (1, 1) lies at Width + 1: entry 241
        // in an image 240 wide. An image too small to have that pixel gives -1.
        d.cornerIndex.push_back(
            s.ImageDesc.Width > 1 && s.ImageDesc.Height > 1 ? s.RasterBits[s.ImageDesc.Width + 1] : -1);
        // The picture has the size of the image block, and its offset on the GIF canvas is not
        // applied. A frame covering only part of the canvas would therefore fail the size test in
        // difference().
        QImage img(s.ImageDesc.Width, s.ImageDesc.Height, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const GifColorType c = map->Colors[s.RasterBits[y * img.width() + x]];
                img.setPixel(x, y, qRgb(c.Red, c.Green, c.Blue));
            }
        d.frames.push_back(img);
    }
    DGifCloseFile(gif, &error);
    return d;
}

// Mean absolute difference per channel.
double difference(const QImage& a, const QImage& b) {
    // A size mismatch gives a value far above the limit, so the comparison fails and no pixel is
    // read outside an image.
    if (a.size() != b.size())
        return 1e9;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // Divides by three channels per pixel: in a two-pixel image with one channel off by 6 the
    // result is 6 / (3 * 2) = 1. Black against white gives 255, the largest value.
    return sum / (3.0 * a.width() * a.height());
}

// Runs `step` on the recorder once it shows.
void whenRecorderShown(std::function<void(graphs::TAnimationForm&)> step, int attempts = 300) {
    // Must be armed before the command that opens the recorder, since the step runs from the event
    // loop while that command is still waiting. With 300 further tries at 10 ms it waits for at
    // least three seconds.
    QTimer::singleShot(10, [step, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<graphs::TAnimationForm*>(w); d && d->isVisible()) {
                step(*d);
                return;
            }
        if (attempts > 0)
            whenRecorderShown(step, attempts - 1);
    });
}

// Runs `step` on the animation viewer once it shows its whole file.
void whenViewerShown(std::function<void(graphs::TAnimationViewerForm&)> step, int attempts = 300) {
    // Being visible is not enough here: the steps read the frame count at once, so the poll also
    // waits until the list reports that loading has finished.
    QTimer::singleShot(10, [step, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<graphs::TAnimationViewerForm*>(w);
                d && d->isVisible() &&
                ControlOf<graphs::TMWA_AnimatedImage>(*d, "MWA_AnimatedImage")->Images().State() ==
                    imaging::TAnimatedImageList::Finished) {
                step(*d);
                return;
            }
        if (attempts > 0)
            whenViewerShown(step, attempts - 1);
    });
}

// Holds values copied while the viewer is open, for checks after it has closed. The transparency
// test puts other things in two fields: caption takes the name of the window colour, and playing
// tells whether the corner pixel is clear.
struct ViewerSeen {
    bool shown = false;
    QString caption;
    int frames = 0;
    bool buttonVisible = false;
    QSize imageSize, listSize;
    bool playing = false;
};

// Provides the modules and known options for an NMS run, and restores the 3D and GIF options
// afterwards, since the tests and the recorder change them in the shared session.
class AnimationFromMainWindow : public MainFormFixture {
  protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        const fs::path prog = root.path() / "prog";
        // copy_file creates no folders, so the program folder under root has to exist by now; the
        // base set-up therefore runs first.
        for (const char* module : {"progressgauge7.so", "rankscaling7.so"})
            fs::copy_file(fs::path(TAVREL_PROGRAM_DIR) / module, prog / module);
        tavrel::app::Session::current().options() = app::OptionValues::factory();
        // Each record is saved before defaults replace it; the other order would save the defaults
        // and lose the earlier values.
        saved = tavrel::app::Session::current().ordination3DOptions();
        tavrel::app::Session::current().ordination3DOptions() =
            graphs::recordDefaults<graphs::TOrdination3DOptions>();
        savedGif = tavrel::app::Session::current().animatedGifOptions();
        tavrel::app::Session::current().animatedGifOptions() = graphs::DefaultAnimatedGifOptions();
    }
    void TearDown() override {
        tavrel::app::Session::current().ordination3DOptions() = saved;
        tavrel::app::Session::current().animatedGifOptions() = savedGif;
        MainFormFixture::TearDown();
    }
    // Opens a copy of the example and runs the NMS on it. The caller must have set modalAnswer
    // already, because the set-up dialog opens within this call. A failed ASSERT leaves this
    // helper only, not the test that called it.
    void openAndRunNms(TMainForm& f) {
        const fs::path file = userFiles() / "Community.qel";
        fs::copy_file(fs::path(TAVREL_EXAMPLES_DIR) / "Community.qel", file,
                      fs::copy_options::overwrite_existing);
        // Queued before the command, which asks for the file name while it runs.
        fakeUi.fileAnswers.push_back(QString::fromStdString(file.string()));
        f.action(QStringLiteral("OpenMain"))->trigger();
        ASSERT_NE(tavrel::app::Session::current().slotTable().record(app::MainSlot).window, nullptr);
        // The set-up dialog is merely accepted, so every choice has to be in the session
        // beforehand. The given seed and the single run keep the ordination repeatable.
        app::TNmsOptions& o = tavrel::app::Session::current().options().NmsOptions;
        o.NMSAutopilot = 0;
        o.NmsRandomizationTest = 0;
        o.NMSRandomOption = 1;
        o.NMSRandomSeeds = "4321";
        o.Coordinates = 0;
        o.Axes = "3";
        o.MaxIterations = "50";
        o.NMSRealRuns = "1";
        o.NMSStepDown = 0;
        f.action(QStringLiteral("NMS"))->trigger();
        settle();
        ASSERT_FALSE(fs::exists(work() / "TAVREL.ERR")) << fakeUi.lastMessage().toStdString();
        // Brings the menus up to date with the finished run before the state of the 3D command is
        // read.
        f.UpdateMenus();
        ASSERT_TRUE(f.action(QStringLiteral("Graph3D"))->isEnabled()) << fakeUi.lastMessage().toStdString();
    }
    graphs::TOrdination3DOptions saved;
    graphs::TAnimatedGifOptions savedGif;
};

} // namespace

TEST_F(AnimationFromMainWindow, ThirtySixStepsToTheLeftMatchDirectRendersAndTheViewComesBack) {
    TMainForm& f = start();
    const fs::path cancelled = userFiles() / "cancelled.gif";
    const fs::path turn = userFiles() / "turn.gif";
    bool rendered = false;
    Decoded d;
    std::vector<QImage> direct;
    // The angles start at -1, which matches neither expected value, so a scenario that stops early
    // cannot pass these checks.
    int afterCancelV = -1, afterCancelH = -1, afterV = -1, afterH = -1;
    graphs::TAnimatedGifOptions afterCancel;
    ViewerSeen viewer;
    QString completed;
    // Answers every dialog the main window puts up, in three ways: the graph window runs the
    // scenario, a question about modified data is answered with Discard, and anything else, such
    // as the NMS set-up, is accepted.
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
        graph->resize(360, 300);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        if (!graph->Renderer().Ready()) {
            ADD_FAILURE() << "not ready";
            return 0;
        }
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered) {
            ADD_FAILURE() << "not shown " << graph->Model().Activated;
            return 0;
        }
        // These differ from the angles entered in the recorder below, so it shows whether the view
        // was really put back after Cancel and after OK.
        graph->Model().Camera.VerticalAngle = 340;
        graph->Model().Camera.HorizontalAngle = 45;

        // Cancel: settings changed in the dialog are not kept, no file.
        fakeUi.fileAnswers.push_back(QString::fromStdString(cancelled.string()));
        whenRecorderShown([](graphs::TAnimationForm& r) {
            // The dialog opens on the view's angles and the stored settings.
            EXPECT_EQ(ControlOf<QSpinBox>(r, "XRotationSpinEdit")->value(), 340);
            EXPECT_EQ(ControlOf<QSpinBox>(r, "YRotationSpinEdit")->value(), 45);
            // The spin box counts hundredths of a second, as GIF delays do: 50 is shown as 0.5
            // seconds, and the decoded frames carry 50 as well.
            EXPECT_EQ(ControlOf<QLabel>(r, "FrameDisplayLabel")->text(), QStringLiteral("0.5 seconds"));
            // The second direction turns the other way about, so the horizontal choice is switched
            // off and the vertical one on.
            ControlOf<RadioGroup>(r, "DirectionRadioGroup")->button(1)->click();
            EXPECT_FALSE(ControlOf<RadioGroup>(r, "HorizontalRadioGroup")->isEnabled());
            EXPECT_TRUE(ControlOf<RadioGroup>(r, "VerticalRadioGroup")->isEnabled());
            // Defaults restore all but black and white, and the default view.
            ControlOf<QCheckBox>(r, "SaveBWhiteCheckBox")->setChecked(true);
            ControlOf<QSpinBox>(r, "FrameDisplayTimeSpinEdit")->setValue(120);
            ControlOf<QSpinBox>(r, "XRotationSpinEdit")->setValue(0);
            r.findChild<QPushButton*>(QStringLiteral("DefaultsButton"))->click();
            EXPECT_TRUE(ControlOf<QCheckBox>(r, "SaveBWhiteCheckBox")->isChecked());
            EXPECT_EQ(ControlOf<QSpinBox>(r, "FrameDisplayTimeSpinEdit")->value(), 50);
            EXPECT_EQ(ControlOf<RadioGroup>(r, "DirectionRadioGroup")->index(), 0);
            EXPECT_TRUE(ControlOf<RadioGroup>(r, "HorizontalRadioGroup")->isEnabled());
            // Defaults brings back the angle of the view as the dialog opened, 340, and not the 0
            // entered just before.
            EXPECT_EQ(ControlOf<QSpinBox>(r, "XRotationSpinEdit")->value(), 340);
            // Changed again after Defaults so that Cancel has something to discard: index 0 here
            // against the stored 2 that is checked later, with black and white still ticked.
            ControlOf<RadioGroup>(r, "StepsRadioGroup")->setIndex(0);
            ControlOf<QSpinBox>(r, "XRotationSpinEdit")->setValue(0);
            r.reject();
        });
        // Returns only after the recorder has closed, so the next lines read what Cancel left
        // behind.
        graph->action(QStringLiteral("SaveAnimatedGifAs"))->trigger();
        afterCancel = tavrel::app::Session::current().animatedGifOptions();
        afterCancelV = graph->Model().Camera.VerticalAngle;
        afterCancelH = graph->Model().Camera.HorizontalAngle;

        // OK: 36 steps to the left from (0, 0), played once; then the
        // user asks to see it.
        fakeUi.fileAnswers.push_back(QString::fromStdString(turn.string()));
        fakeUi.buttonAnswers.push_back(platform::Yes);
        // Both polls are armed before the one trigger(), in which the recorder opens first and the
        // viewer after it. The viewer's tries therefore start counting while the recorder is still
        // in use.
        whenViewerShown([&viewer](graphs::TAnimationViewerForm& v) {
            viewer.shown = true;
            // The whole caption; a title bar narrower than it shows its
            // start.
            viewer.caption = platform::fullTitle(v);
            // A shortened title ends in an ellipsis. Without that last character it must be the
            // start of the full caption, as "Animation Vie" is of "Animation Viewer - turn.gif".
            EXPECT_TRUE(v.windowTitle() == viewer.caption ||
                        (v.windowTitle().endsWith(QChar(0x2026)) &&
                         viewer.caption.startsWith(v.windowTitle().chopped(1))))
                << v.windowTitle().toStdString();
            viewer.frames = ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Images().Count();
            viewer.buttonVisible = ControlOf<QPushButton>(v, "BackgroundColorButton")->isVisible();
            viewer.imageSize = ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->size();
            viewer.listSize =
                QSize(ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Images().Width,
                      ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Images().Height);
            viewer.playing = ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Playing();
            // Closes the viewer by keyboard, so that the waiting command can return.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&v, &escape);
        });
        whenRecorderShown([](graphs::TAnimationForm& r) {
            // Index 2 stands for 36 steps; the other test uses index 0 and gets 18 frames.
            ControlOf<RadioGroup>(r, "StepsRadioGroup")->setIndex(2);
            ControlOf<RadioGroup>(r, "DirectionRadioGroup")->setIndex(0);
            ControlOf<RadioGroup>(r, "HorizontalRadioGroup")->setIndex(0);
            ControlOf<RadioGroup>(r, "ResolutionRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(r, "ContinuousLoopCheckBox")->setChecked(false);
            ControlOf<QSpinBox>(r, "XRotationSpinEdit")->setValue(0);
            ControlOf<QSpinBox>(r, "YRotationSpinEdit")->setValue(0);
            r.accept();
        });
        graph->action(QStringLiteral("SaveAnimatedGifAs"))->trigger();
        // The message and the angles are read before the loop below turns the camera for its own
        // renders.
        completed = fakeUi.lastMessage();
        afterV = graph->Model().Camera.VerticalAngle;
        afterH = graph->Model().Camera.HorizontalAngle;

        const QSize size = graph->PaintBox()->size();
        // One render more than there are frames, so that the last frame also has a next step to be
        // compared with. Steps are 10 degrees: i = 35 is at 350, and i = 36 wraps round to 0.
        for (int i = 0; i < 37; ++i) {
            graph->Model().Camera.VerticalAngle = 0;
            graph->Model().Camera.HorizontalAngle = (10 * i) % 360;
            // Called after the angles are set and before drawing, so that each picture belongs to
            // its own angle.
            graph->Ordination3DPaintBoxPaintOrResize();
            QImage img(size, QImage::Format_RGB32);
            QPainter painter(&img);
            graph->PaintAndDraw(painter, size, false);
            // Painting has to be finished before the image is stored.
            painter.end();
            direct.push_back(img);
        }
        d = decode(turn);
        dialog.reject();
        return 0;
    };
    // The NMS set-up is accepted by the same answer, so it comes after.
    openAndRunNms(f);
    // The graph window's whole scenario runs inside this call, and the checks below read what it
    // left in the local variables.
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here " << fakeUi.lastMessage().toStdString();

    EXPECT_FALSE(fs::exists(cancelled));
    // The stored default: the recorder stood at 0 when it was cancelled.
    EXPECT_EQ(afterCancel.Steps, 2);
    EXPECT_FALSE(afterCancel.SaveBW);
    EXPECT_EQ(afterCancelV, 340);
    EXPECT_EQ(afterCancelH, 45);

    EXPECT_EQ(afterV, 340);
    EXPECT_EQ(afterH, 45);
    EXPECT_TRUE(
        completed.endsWith(QStringLiteral("turn.gif creation completed.\nDo you wish to view animation?")))
        << completed.toStdString();
    // The viewer plays the file it was told of, at the recording's size.
    EXPECT_TRUE(viewer.shown);
    EXPECT_EQ(viewer.caption, QStringLiteral("Animation Viewer - turn.gif"));
    EXPECT_EQ(viewer.frames, 36);
    EXPECT_FALSE(viewer.buttonVisible);
    EXPECT_EQ(viewer.imageSize, viewer.listSize);
    EXPECT_TRUE(viewer.playing);
    // No partly written file may remain beside the finished one.
    EXPECT_FALSE(fs::exists(userFiles() / "turn.gif.part"));
    // Here the dialog ended with OK, so its choices are kept in the session, unlike those of the
    // cancelled one.
    EXPECT_EQ(tavrel::app::Session::current().animatedGifOptions().Continuous, false);
    EXPECT_EQ(tavrel::app::Session::current().animatedGifOptions().Resolution, 0);

    // Both counts are asserted because the loop below reads direct[i + 1], which for the last
    // frame, 35, is element 36.
    ASSERT_EQ(d.frames.size(), 36u);
    ASSERT_EQ(direct.size(), 37u);
    EXPECT_EQ(QSize(d.width, d.height), direct[0].size());
    EXPECT_EQ(d.loop, 1);
    // The first frame's colours are the global table; a later frame adds
    // a local table only for colours the global one lacks.
    EXPECT_FALSE(d.localTable[0]);
    for (std::size_t i = 0; i < d.frames.size(); ++i) {
        EXPECT_EQ(d.controls[i].DelayTime, 50) << i;
        // Disposal 0 asks for nothing special; the transparent recording in the next test needs 3.
        EXPECT_EQ(d.controls[i].DisposalMode, 0) << i;
        // Each frame is its own angle: closer to its direct render than to
        // the next step's, and close in absolute terms (only the colour
        // reduction differs).
        const double own = difference(d.frames[i], direct[i]);
        const double next = difference(d.frames[i], direct[i + 1]);
        EXPECT_LT(own, 1.5) << "frame " << i;
        EXPECT_LT(own, next) << "frame " << i;
    }
    stop();
}

TEST_F(AnimationFromMainWindow, ATransparentRecordingOnBlackMarksBlackTransparentAndRestoresThePicture) {
    TMainForm& f = start();
    // The background choice whose colour is black.
    int black = -1;
    // Tries the background choices on a copy of the options and stops at the first whose colour is
    // 0, so the session stays unchanged until one is found.
    for (int c = 0; c < 32 && black < 0; ++c) {
        graphs::TOrdination3DOptions o = tavrel::app::Session::current().ordination3DOptions();
        o.ThreeDColor = c;
        if (graphs::Ordination3DBackground(tavrel::app::Session::current().colorTables(), o, false) == 0)
            black = c;
    }
    ASSERT_GE(black, 0);
    // Set before the graph window opens, so that it opens with this background; TearDown puts the
    // old choice back.
    tavrel::app::Session::current().ordination3DOptions().ThreeDColor = black;
    const fs::path turn = userFiles() / "clear.gif";
    bool rendered = false;
    Decoded d;
    ViewerSeen viewer;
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
        graph->resize(240, 200);
        graph->show();
        for (int i = 0; i < 10 && !graph->Model().Activated; ++i)
            QApplication::processEvents();
        // Leaves rendered false, which skips the test after the window has closed.
        if (!graph->Renderer().Ready())
            return 0;
        graph->action(QStringLiteral("ScatterPlot"))->trigger();
        rendered = graph->Model().GraphShown;
        if (!rendered)
            return 0;
        // Queued answers must be in place before the command that uses them: the file name first,
        // then Yes to viewing the file and the colour for the viewer's button.
        fakeUi.fileAnswers.push_back(QString::fromStdString(turn.string()));
        whenRecorderShown([](graphs::TAnimationForm& r) {
            ControlOf<RadioGroup>(r, "StepsRadioGroup")->setIndex(0);
            ControlOf<QCheckBox>(r, "TransparentBackgroundCheckBox")->setChecked(true);
            r.accept();
        });
        // The viewer of a transparent recording offers its colour; a new
        // colour plays the file again over it and is remembered.
        fakeUi.buttonAnswers.push_back(platform::Yes);
        fakeUi.colorAnswers.push_back(QColor(10, 200, 30));
        whenViewerShown([&](graphs::TAnimationViewerForm& v) {
            viewer.shown = true;
            viewer.buttonVisible = ControlOf<QPushButton>(v, "BackgroundColorButton")->isVisible();
            // Clicked before the values are read, so the count, the colour and the picture all
            // come from the file as played again.
            ControlOf<QPushButton>(v, "BackgroundColorButton")->click();
            viewer.frames = ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Images().Count();
            // Colour names are hexadecimal red, green and blue: 10, 200 and 30 give 0a, c8 and 1e.
            viewer.caption = v.palette().color(QPalette::Window).name();
            // Refers to the control's own picture, so it is used before the viewer is closed.
            const QImage& picture = ControlOf<graphs::TMWA_AnimatedImage>(v, "MWA_AnimatedImage")->Picture();
            // The graph's black background is transparent in the player.
            viewer.playing = qAlpha(picture.pixel(1, 1)) == 0;
            // The viewer has to be closed here, or the command that opened it would go on waiting.
            v.reject();
        });
        graph->action(QStringLiteral("SaveAnimatedGifAs"))->trigger();
        d = decode(turn);
        dialog.reject();
        return 0;
    };
    // The NMS set-up is accepted by the same answer, so it comes after.
    openAndRunNms(f);
    f.action(QStringLiteral("Graph3D"))->trigger();
    settle();
    if (!rendered)
        GTEST_SKIP() << "no OpenGL context here " << fakeUi.lastMessage().toStdString();
    ASSERT_EQ(d.frames.size(), 18u);
    // The loop choice was left at its default, and 0 means endless play; a file without a loop
    // block would give -1.
    EXPECT_EQ(d.loop, 0);
    for (std::size_t i = 0; i < d.frames.size(); ++i) {
        EXPECT_GE(d.controls[i].TransparentColor, 0) << i;
        // Disposal 3 restores what was there before the frame. Without it, points of earlier
        // frames would show through the transparent parts of later ones.
        EXPECT_EQ(d.controls[i].DisposalMode, 3) << i;
        // The background itself takes the transparent index.
        EXPECT_EQ(d.cornerIndex[i], d.controls[i].TransparentColor) << i;
    }
    // The transparent entry is taken from the first frame's table, and black is the background
    // chosen at the start.
    EXPECT_EQ(d.transparent.Red, 0);
    EXPECT_EQ(d.transparent.Green, 0);
    EXPECT_EQ(d.transparent.Blue, 0);
    EXPECT_TRUE(viewer.shown);
    EXPECT_TRUE(viewer.buttonVisible);
    EXPECT_EQ(viewer.frames, 18);
    EXPECT_EQ(viewer.caption, QStringLiteral("#0ac81e"));
    EXPECT_TRUE(viewer.playing);
    // The colour is stored with red in the lowest byte: 10 + 51200 + 1966080 = 2017290.
    EXPECT_EQ(tavrel::app::Session::current().animatedGifOptions().ViewerBackground,
              10 + 200 * 256 + 30 * 65536);
    stop();
}
