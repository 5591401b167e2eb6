// Redrawing the scatterplot with 20,000 and 200,000 points: the whole graph
// (layout, frame, ticks and every point) at the window's size.
#include "graphs/plots/TScatterplotForm.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>

namespace {

// Fills the plot model of a scatterplot window with normally distributed points from a fixed seed,
// then times painting it into an off-screen image. Filling happens once per point count, outside
// the timed loop, so only painting is measured.
void BM_Redraw(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    tavrel::app::Session& session = tavrel::app::Session::current();
    graphs::TScatterplotForm window(session.graph(), session.slotTable(), session.theMatrixSingles(),
                                    session.folders(), session.places().printPreview);
    std::mt19937 random(7);
    std::normal_distribution<float> d(10.0f, 3.0f);
    window.Model().Points.names.assign(n, std::string("p"));
    for (auto& axis : window.Model().Points.values) {
        axis.resize(n);
        for (float& v : axis)
            v = d(random);
    }
    window.Model().Loaded = true;
    const QSize size(900, 700);
    QImage image(size, QImage::Format_RGB32);
    for (auto _ : state) {
        // The painter is made anew in each pass, so its set-up and its end on the shared image are
        // part of the time.
        QPainter p(&image);
        window.PaintAndDraw(p, size, false);
    }
    state.SetLabel("whole graph");
}
BENCHMARK(BM_Redraw)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Qt needs an application object for fonts and text, so it comes before the benchmarks.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
