// The animated image control: loop counts, delays, waiting for a click,
// disposal methods and placement.
#include "graphs/threed/TMWA_AnimatedImage.h"
#include "graphs/threed/TAnimationViewerForm.h"
#include "options/core/TAnimatedGifOptions.h"

#include "TempDir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using graphs::TMWA_AnimatedImage;
using namespace imaging;

namespace {

constexpr std::uint32_t kKey = 0x000000; // the transparent colour: black

// A w x h frame in `fill` with, when `square` is set, a 4 x 4 square of
// `ink` at (sx, sy).
TDeviceIndependentBitmap frame(int w, int h, std::uint32_t fill, std::uint32_t ink = 0, int sx = -1,
                               int sy = -1) {
    TDeviceIndependentBitmap dib(pf8Bit, w, h);
    TLogicalPalette p;
    p.Append(fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF);
    p.Append(ink & 0xFF, (ink >> 8) & 0xFF, (ink >> 16) & 0xFF);
    dib.SetColourTable(p);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            dib.RowPointer(y)[x] = (sx >= 0 && x >= sx && x < sx + 4 && y >= sy && y < sy + 4) ? 1 : 0;
    return dib;
}

QRgb rgb(std::uint32_t c) {
    return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A list saved and loaded into the control, as the viewer loads a file.
void load(TMWA_AnimatedImage& control, TAnimatedImageList& source) {
    std::stringstream file;
    source.SaveToStream(file);
    control.Images().LoadFromStream(file);
}

// Three solid frames: red, green, blue.
void threeColours(TAnimatedImageList& list, int loops, int delay) {
    list.Width = 8;
    list.Height = 6;
    list.SetLoopCount(loops);
    for (std::uint32_t c : {0x0000FFu, 0x00FF00u, 0xFF0000u}) {
        TFrameSettings s;
        s.Delay = delay;
        list.AddFrame(frame(8, 6, c), s, "");
    }
}

bool waitUntil(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

} // namespace

TEST(AnimatedImageControl, LoopCountsGiveThatManyPassesAndStopOnTheLastFrame) {
    struct Case {
        int loops;
        int steps;    // NextFrame calls after the first frame showed
        int shown;    // frame on screen afterwards
        bool stopped; // the last pass is over: no call moves it on
    };
    const Case cases[] = {
        {1, 1, 1, false}, {1, 2, 2, true}, {1, 10, 2, true},
        {2, 2, 2, false}, {2, 5, 2, true}, {0, 100, 100 % 3, false}, // 0: for ever
    };
    const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (const Case& c : cases) {
        TMWA_AnimatedImage control;
        control.SetAutoRun(false);
        TAnimatedImageList list;
        threeColours(list, c.loops, 100);
        load(control, list);
        ASSERT_EQ(control.ShownFrame(), 0);
        for (int i = 0; i < c.steps; ++i)
            control.NextFrame();
        EXPECT_EQ(control.ShownFrame(), c.shown) << c.loops << " " << c.steps;
        EXPECT_EQ(control.Picture().pixel(3, 3), rgb(colours[c.shown])) << c.loops << " " << c.steps;
        control.NextFrame();
        EXPECT_EQ(control.ShownFrame() == c.shown, c.stopped) << c.loops << " " << c.steps;
        EXPECT_EQ(control.Picture().pixel(3, 3) == rgb(colours[c.shown]), c.stopped);
    }
}

TEST(AnimatedImageControl, PlayingOnItsTimerLoopCountOnePlaysOnceAndStops) {
    TMWA_AnimatedImage control;
    TAnimatedImageList list;
    threeColours(list, 1, 10);
    std::vector<int> seen;
    load(control, list);
    seen.push_back(control.ShownFrame());
    ASSERT_TRUE(waitUntil(
        [&] {
            if (seen.back() != control.ShownFrame())
                seen.push_back(control.ShownFrame());
            return !control.Playing();
        },
        120000));
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(control.Picture().pixel(1, 1), rgb(0xFF0000));

    // The same file again into the same control: again one pass.
    seen = {-1};
    load(control, list);
    ASSERT_TRUE(waitUntil(
        [&] {
            if (seen.back() != control.ShownFrame())
                seen.push_back(control.ShownFrame());
            return !control.Playing();
        },
        120000));
    EXPECT_EQ(seen, (std::vector<int>{-1, 0, 1, 2}));
}

TEST(AnimatedImageControl, DelaysAndWaitingForInput) {
    struct Case {
        std::int32_t delay;
        bool userInput;
        bool timer;
        int interval;
        bool waits;
    };
    const Case cases[] = {
        {0, false, true, 5, false}, // no delay: the next frame after 5 ms
        {70, false, true, 70, false},
        {0, true, false, 0, true},  // waits for a click only
        {70, true, true, 70, true}, // a click or the delay, whichever first
    };
    for (const Case& c : cases) {
        TMWA_AnimatedImage control;
        TAnimatedImageList list;
        list.Width = 8;
        list.Height = 6;
        TFrameSettings s;
        s.Delay = c.delay;
        s.UserInput = c.userInput;
        list.AddFrame(frame(8, 6, 0x0000FF), s, "");
        list.AddFrame(frame(8, 6, 0x00FF00), s, "");
        control.SetAutoRun(false);
        load(control, list);
        control.SetAutoRun(true); // starts again from the first frame
        ASSERT_EQ(control.ShownFrame(), 0);
        EXPECT_EQ(control.Playing(), true) << c.delay << c.userInput;
        EXPECT_EQ(control.WaitingForInput(), c.waits) << c.delay << c.userInput;
        if (c.timer) {
            EXPECT_EQ(control.TimerInterval(), c.interval) << c.delay << c.userInput;
        }
        if (c.waits) {
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&control, &press);
            EXPECT_EQ(control.ShownFrame(), 1) << c.delay << c.userInput;
        }
    }
}

TEST(AnimatedImageControl, RestoreToPreviousLeavesNoTracesOfEarlierFrames) {
    // Transparent frames, each a square at its own place over a black
    // (transparent) field, shown over whatever lies behind the control.
    // Disposal 3 shows only the current square; disposal 1 keeps them all.
    for (std::uint8_t disposal : {3, 1}) {
        TMWA_AnimatedImage control;
        control.SetAutoRun(false);
        TAnimatedImageList list;
        list.Width = 24;
        list.Height = 8;
        for (int k = 0; k < 4; ++k) {
            TDeviceIndependentBitmap f = frame(24, 8, kKey, 0x00FFFF, 5 * k, 2);
            f.SetTransparent(true);
            f.TransparentColor = kKey;
            TFrameSettings s;
            s.Disposal = disposal;
            s.Delay = 100;
            list.AddFrame(f, s, "");
        }
        load(control, list);
        for (int k = 0; k < 4; ++k) {
            if (k > 0)
                control.NextFrame();
            ASSERT_EQ(control.ShownFrame(), k);
            const QImage& shown = control.Picture();
            for (int j = 0; j < 4; ++j) {
                const bool visible = j == k || (disposal == 1 && j < k);
                EXPECT_EQ(qAlpha(shown.pixel(5 * j + 1, 3)), visible ? 255 : 0)
                    << "disposal " << int(disposal) << " frame " << k << " square " << j;
            }
            // The field between squares stays clear.
            EXPECT_EQ(qAlpha(shown.pixel(23, 7)), 0);
        }
    }
}

TEST(AnimatedImageControl, PlacementAndSingleFrames) {
    TAnimatedImageList list;
    list.Width = 100;
    list.Height = 50;
    list.AddFrame(frame(100, 50, 0x808080), TFrameSettings{}, "");
    TMWA_AnimatedImage control;
    control.resize(200, 100);
    control.SetCenter(true);
    load(control, list);
    EXPECT_EQ(control.DrawRect(), QRect(50, 25, 100, 50));
    // One frame shows without a timer.
    EXPECT_EQ(control.ShownFrame(), 0);
    EXPECT_FALSE(control.Playing());
    control.SetStretch(true);
    EXPECT_EQ(control.DrawRect(), QRect(0, 0, 200, 100));
    // Auto-size takes the animation's size.
    TMWA_AnimatedImage sized;
    sized.SetAutoSize(true);
    load(sized, list);
    EXPECT_EQ(sized.size(), QSize(100, 50));
}

// A recording of 500 x 350 played from a window near the screen's
// bottom-right corner: the viewer, placed while still empty, takes the
// recording's size and stays inside the screen's work area, over its
// parent as far as the area allows. It ran off the screen from where the
// empty viewer had been centred.
TEST(AnimationViewer, TakesTheRecordingsSizeInsideTheScreen) {
    testsupport::TempDir dir;
    TAnimatedImageList recording;
    recording.Width = 500;
    recording.Height = 350;
    recording.AddFrame(frame(500, 350, 0x00FF00u), TFrameSettings{}, "");
    const std::filesystem::path file = dir.path() / "turn.gif";
    {
        std::ofstream out(file, std::ios::binary);
        recording.SaveToStream(out);
    }
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_GE(area.width(), 520);
    ASSERT_GE(area.height(), 420);
    QWidget parent;
    parent.setGeometry(area.right() - 220, area.bottom() - 160, 200, 140);
    parent.show();
    graphs::TAnimatedGifOptions options;
    graphs::TAnimationViewerForm viewer(options, QString::fromStdString(file.string()), &parent);
    viewer.show();
    auto* image = viewer.findChild<TMWA_AnimatedImage*>(QStringLiteral("MWA_AnimatedImage"));
    ASSERT_NE(image, nullptr);
    ASSERT_TRUE(waitUntil([&] { return image->size() == QSize(500, 350) && viewer.width() >= 500; }, 10000));
    QApplication::processEvents();
    EXPECT_TRUE(area.contains(viewer.frameGeometry()))
        << viewer.frameGeometry().x() << "," << viewer.frameGeometry().y() << " "
        << viewer.frameGeometry().width() << "x" << viewer.frameGeometry().height();
    viewer.close();
}
