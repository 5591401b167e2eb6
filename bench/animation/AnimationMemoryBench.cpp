// A measuring run, not a timing loop: the animated-GIF recorder of the 3D
// graph turning a full-HD view (1920 x 1000 paint box) through 360 steps,
// then the animation viewer's player loading that file and showing every
// frame. Prints the peak resident memory after each stage and the file
// size. Needs OpenGL: run under a virtual display (xvfb-run -a).
#include "graphs/common/core/TOrdination3DOptions.h"
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TMWA_AnimatedImage.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "options/core/TAnimatedGifOptions.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"

#include <QApplication>
#include <functional>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace {

// The count goes into the second header line of the graph file and also bounds its row loop, so
// the two agree.
constexpr int kPoints = 400;

// Answers every question with No and every dialog with Cancel.
class QuietUi final : public platform::Ui {
  public:
    // A box that offers No gets No, and a box without it gets Ok, whatever its other buttons are.
    // The text goes to stderr because no one sees the box during the run.
    platform::MsgButton messageBox(platform::MsgKind, const QString& text, const QString&, unsigned buttons,
                                   platform::MsgButton, const std::function<void()>&) override {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
        return (buttons & platform::No) ? platform::No : platform::Ok;
    }
    bool inputBox(const QString&, const QString&, QString&) override { return false; }
    QString openFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QStringList openFileNames(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QString*) override { return {}; }
    QString folderName(const QString&, const QString&) override { return {}; }
    bool chooseColor(QColor&, const QString&) override { return false; }
    bool chooseFont(QFont&, const QString&) override { return false; }
    void beep() override {}
    void setClipboardText(const QString&) override {}
    void setClipboardImage(const QImage&) override {}
    QString clipboardText() override { return {}; }
    bool openDesktop(const QUrl&) override { return false; }
};

// Linux gives ru_maxrss in KiB, hence the division by 1024. It is the high-water mark of the whole
// process and does not fall when memory is released, so a later stage shows a higher figure only
// if it needs more than the stages before it.
double peakMiB() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

// Opened in binary mode so that the CR LF line ends are written as they stand. Each row is a label
// padded to 12 columns and three numbers 12 wide. The points follow a widening spiral: t runs from
// 0 to 19.95, a little over three turns, while the radius grows from 1 to about 2. The third
// coordinate scatters within 0.8 of zero.
std::string writeGraphFile(const std::filesystem::path& path) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    std::fprintf(f, "%-80s\r\n%8d points\r\n", "bench", kPoints);
    for (int i = 0; i < kPoints; ++i) {
        const double t = i * 0.05;
        std::fprintf(f, "%-12s%12.5f%12.5f%12.5f\r\n", ("P" + std::to_string(i + 1)).c_str(),
                     std::cos(t) * (1 + t * 0.05), std::sin(t) * (1 + t * 0.05), std::sin(i * 12.9898) * 0.8);
    }
    std::fclose(f);
    return path.string();
}

} // namespace

int main(int argc, char** argv) {
    // Declared first and so destroyed last, after the form that is built from its graph and parts.
    tavrel::app::Session session;
    QApplication app(argc, argv);
    QuietUi quiet;
    platform::ScopedUi scoped(quiet);
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path graphFile = folder / "tavrel_bench_graphrow3d.gph";
    const std::filesystem::path gifFile = folder / "tavrel_bench_turn.gif";
    graphs::TOrdination3DForm graph(session.graph(), tavrel::app::GraphPartsOf(session));
    graph.Model().RowGraphFileName = writeGraphFile(graphFile);
    graph.show();
    // Showing the window only starts its activation, and the events have to be processed for the
    // rest. The limit of 10 rounds keeps the run from hanging on a display that does not activate
    // it.
    for (int i = 0; i < 10 && !graph.Model().Activated; ++i)
        QApplication::processEvents();
    const QSize want(1920, 1000);
    // Only the outer window can be resized here, so it is changed by what the paint box lacks: a
    // box of 1000 x 700 makes the window 920 wider and 300 higher. The layout may not follow
    // exactly the first time, hence three rounds; once the box fits, the difference is zero.
    for (int i = 0; i < 3; ++i) {
        const QSize box = graph.PaintBox()->size();
        graph.resize(graph.size() + (want - box));
        QApplication::processEvents();
    }
    graph.ScatterPlotClick();
    if (!graph.Model().GraphShown) {
        std::fprintf(stderr, "the 3D graph did not show (no OpenGL here?)\n");
        return 1;
    }
    std::printf("paint box %d x %d, %d points\n", graph.PaintBox()->width(), graph.PaintBox()->height(),
                kPoints);
    std::printf("peak RSS before recording: %.1f MiB\n", peakMiB());

    graphs::TAnimatedGifOptions& o = session.graph().animatedGifOptions;
    o.GIFFileName = gifFile.string();
    o.Steps = 4; // 360 steps
    o.Resolution = 1;
    o.Continuous = true;
    QElapsedTimer clock;
    clock.start();
    {
        // The block ends the recorder's life before the time and the peak memory are printed, so
        // its destruction is part of the recording time. Calling accept() stands in for a user
        // confirming the dialog, and 2 is the one outcome taken as finished.
        graphs::TAnimationForm recorder(graph);
        recorder.accept();
        if (recorder.Outcome() != 2) {
            std::fprintf(stderr, "the recording did not finish\n");
            return 1;
        }
    }
    std::printf("recording: 360 frames in %.1f s, file %.1f MiB, peak RSS %.1f MiB\n",
                clock.elapsed() / 1000.0, std::filesystem::file_size(gifFile) / 1048576.0, peakMiB());

    clock.restart();
    {
        graphs::TMWA_AnimatedImage player;
        // Set before the file is loaded, so that the frames advance through the loop below. The
        // loop starts at 1: 360 frames take 359 steps.
        player.SetAutoRun(false);
        player.Images().LoadGifFile(gifFile.string());
        for (int i = 1; i < player.Images().Count(); ++i)
            player.NextFrame();
        std::printf(
            "player: %d frames loaded and shown in %.1f s, %zu bytes kept for frame 0, peak RSS %.1f MiB\n",
            player.Images().Count(), clock.elapsed() / 1000.0, player.Images().FrameBytes(0), peakMiB());
    }
    std::filesystem::remove(graphFile);
    std::filesystem::remove(gifFile);
    return 0;
}
