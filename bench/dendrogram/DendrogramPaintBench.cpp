// Painting the dendrogram window with 10,000 and 100,000 items: a screen
// paint of the band in view (top and middle of the tree), the layout pass,
// and a whole output drawing of every row.
#include "graphs/common/core/TDendrogramOptions.h"
#include "session/core/Session.h"
#include "graphs/dendrogram/DendrogramView.h"
#include "graphs/dendrogram/TDendrogramGraphForm.h"
#include "tavrel/DendrogramFiles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A balanced tree of n items in drawing order: pairs, then pairs of pairs.
std::string writeTree(int n) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tavrel_bench_tree" + std::to_string(n) + ".den");
    tavrel::dendro::DendrogramWriter w;
    w.open(path.string());
    w.oneWayHeader("bench");
    w.count(n);
    // Items are numbered from 1, and the fusions and next links below refer to them by these
    // numbers.
    for (int k = 1; k <= n; ++k)
        w.name("S" + std::to_string(k));
    double level = 0.0;
    // Each pass joins the group starting at a with the one starting step items later, and a group
    // without a partner waits for a wider step. For n = 5 the fusions are 1-2, 3-4, 1-3 and 1-5: n
    // - 1 in all. The level grows before each call, so a later fusion is never lower than an
    // earlier one.
    for (int step = 1; step < n; step *= 2)
        for (int a = 1; a + step <= n; a += 2 * step)
            w.fusion(a, a + step, level += 0.01);
    // Links each item to the one drawn after it; the last holds its own number negated, so n = 3
    // gives 2, 3, -3.
    for (int k = 1; k <= n; ++k)
        w.next(k < n ? k + 1 : -k);
    w.close();
    return path.string();
}

// The path is kept beside the window because the window reads its file name through a callback,
// and each benchmark deletes the file after its loop.
struct Fixture {
    std::string path;
    std::unique_ptr<graphs::TDendrogramGraphForm> window;
};

Fixture open(int n) {
    Fixture f;
    f.path = writeTree(n);
    f.window = std::make_unique<graphs::TDendrogramGraphForm>(
        tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
        tavrel::app::Session::current().places().printPreview);
    const QString file = QString::fromStdString(f.path);
    // The lambda holds its own copy of the name, since f is a local that is moved out to the
    // caller. It is set before show() so that the name is there when the window's first events
    // run.
    f.window->Host().CurrentFile = [file] { return file; };
    f.window->resize(900, 700);
    f.window->show();
    // Handles the events queued by resizing and showing here, outside the timed loops.
    QApplication::processEvents();
    return f;
}

void BM_ScreenPaint(benchmark::State& state) {
    Fixture f = open(static_cast<int>(state.range(0)));
    const QSize size = f.window->View()->viewport()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const int middle = f.window->Layout().height / 2;
    for (auto _ : state) {
        for (int top : {0, middle}) {
            QPainter p(&image);
            // Shifts the drawing so that row top lands on image row 0, while the band below stays
            // in drawing coordinates. With top = 5000 and a view 700 high, the band is 5000 to
            // 5700. The painter is made anew for each band, so the shifts do not add up.
            p.translate(0, -top);
            graphs::DendrogramPaintRequest r;
            r.storeNodes = true;
            r.bandTop = top;
            r.bandBottom = top + size.height();
            f.window->PaintAndDraw(p, false, r);
        }
    }
    state.SetLabel("two paints of the view");
    std::filesystem::remove(f.path);
}
BENCHMARK(BM_ScreenPaint)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Layout(benchmark::State& state) {
    Fixture f = open(static_cast<int>(state.range(0)));
    for (auto _ : state)
        f.window->DendrogramPaintBoxResize();
    std::filesystem::remove(f.path);
}
BENCHMARK(BM_Layout)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_WholeDrawing(benchmark::State& state) {
    Fixture f = open(static_cast<int>(state.range(0)));
    const graphs::DendrogramLayout& l = f.window->Layout();
    // The image has the size of the whole layout, so nothing is cut off at the view's edge.
    QImage image(l.width, l.height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        graphs::DendrogramPaintRequest r;
        r.output = true;
        f.window->PaintAndDraw(p, false, r);
    }
    std::filesystem::remove(f.path);
}
BENCHMARK(BM_WholeDrawing)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform when the application object is built, so this must come first; it lets
    // the windows run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
