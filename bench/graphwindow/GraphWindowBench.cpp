// Redraw of the ordination graph window with 100,000 row points: the layout,
// the first drawing after a layout (point layer drawn afresh), a repaint
// from the cached point layer, and drawing for output (no cache).
#include "graphs/common/core/GraphDrawState.h"
#include "session/core/Session.h"
#include "session/core/SessionGraphParts.h"
#include "base/core/GraphFileReader.h"
#include "graphs/ordination/TGraphMainForm.h"
#include "matrix/core/TChildParams.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QToolButton>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

constexpr int kPoints = 100000;

// Benchmark functions receive only their State, so the window reaches them through this pointer.
// It does not own the window: main sets it before the benchmarks run, and it must not be used
// after main resets the window.
graphs::TGraphMainForm* gWindow = nullptr;

std::string writeGraphFile() {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "tavrel_bench_graphrow.gph";
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    // Two heading lines, a title padded to 80 characters and the point count, come before the
    // fixed-width point records.
    std::fprintf(f, "%-80s\r\n%8d points\r\n", "bench", kPoints);
    for (int i = 0; i < kPoints; ++i) {
        // A deterministic cloud: a spiral with some spread.
        const double t = i * 0.001;
        // Each record has a 12-character label and two 12-character numbers. The longest label,
        // P100000, takes 7 characters. The radius grows from 1 to about 2 as t goes from 0 to 100,
        // and the spread adds at most 0.3, so the numbers fit their fields easily.
        std::fprintf(f, "%-12s%12.5f%12.5f\r\n", ("P" + std::to_string(i + 1)).c_str(),
                     std::cos(t) * (1 + t * 0.01) + std::sin(i * 12.9898) * 0.3,
                     std::sin(t) * (1 + t * 0.01) + std::cos(i * 78.233) * 0.3);
    }
    std::fclose(f);
    return path.string();
}

// An image the size of the drawing surface, in a pixel format that Qt's raster painter handles
// efficiently. Callers create it before their loop, so its allocation is not timed.
QImage target() {
    const QRect b = gWindow->Surface()->bounds();
    return QImage(b.width(), b.height(), QImage::Format_ARGB32_Premultiplied);
}

void BM_Layout(benchmark::State& state) {
    // The resize handler is called directly while the window keeps its size, so no event delivery
    // is included in the time.
    for (auto _ : state)
        gWindow->FormResize();
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_FirstDrawAfterLayout(benchmark::State& state) {
    QImage img = target();
    for (auto _ : state) {
        // Needed in every iteration: without it, only the first pass would draw the points and the
        // rest would measure the cached repaint.
        gWindow->Surface()->invalidateLayer();
        QPainter p(&img);
        gWindow->Surface()->PaintAndDraw(p, false);
    }
}
BENCHMARK(BM_FirstDrawAfterLayout)->Unit(benchmark::kMillisecond);

void BM_CachedRedraw(benchmark::State& state) {
    QImage img = target();
    // Nothing here invalidates the layer. If it is stale on entry, only the first iteration can
    // pay for rebuilding it.
    for (auto _ : state) {
        QPainter p(&img);
        gWindow->Surface()->PaintAndDraw(p, false);
    }
}
BENCHMARK(BM_CachedRedraw)->Unit(benchmark::kMillisecond);

void BM_OutputDraw(benchmark::State& state) {
    QImage img = target();
    // A named local, so the output state stays in force for all iterations and ends with the
    // function, before another benchmark draws.
    graphs::ScopedOutputDrawing output(tavrel::app::Session::current().graph().graphDrawState);
    for (auto _ : state) {
        QPainter p(&img);
        gWindow->PaintGraph(p, false);
    }
}
BENCHMARK(BM_OutputDraw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so this has to come first.
    // Offscreen lets the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::string path = writeGraphFile();
    // The window is not given the path itself; the file is named in the session's row slot, which
    // must be filled before the window is created.
    auto& slot = tavrel::app::Session::current().slotTable().record(tavrel::app::RowSlot);
    slot.path = path;
    slot.fileName = "tavrel_bench_graphrow.gph";
    auto window = std::make_unique<graphs::TGraphMainForm>(
        tavrel::app::Session::current().graph(), tavrel::app::GraphPartsOf(tavrel::app::Session::current()));
    gWindow = window.get();
    window->resize(1200, 900);
    window->show();
    // Activation may need several rounds of event processing. The limit of ten keeps a window that
    // never activates from hanging the program.
    for (int i = 0; i < 10 && !window->Model().Activated; ++i)
        QApplication::processEvents();
    window->Widgets().ToolButtons[graphs::TbScatterplot]->click();
    // The benchmarks use Surface() without checking it, so they may run only once the click has
    // produced a visible surface.
    if (!window->Surface() || !window->Surface()->Visible) {
        std::fprintf(stderr, "the graph did not open\n");
        return 1;
    }
    // QApplication has already removed the arguments it recognises from argc and argv, so the
    // benchmark library parses what is left.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes while the QApplication still exists, as Qt requires of widgets, and before
    // its data file is deleted.
    window.reset();
    std::filesystem::remove(path);
    return 0;
}
