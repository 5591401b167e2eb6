// Drawing the scatterplot matrix of three variables of 1,000,000 rows (six
// panels of points, 6,000,000 symbols) into an off-screen image, as a
// picture or the window's cache is drawn.
#include "graphs/data/TScatterMatrixForm.h"
#include "graphs/data/core/TScatterMatrixRecord.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <random>

namespace graphs {

// The window draws a record filled here, without reading any matrix.
struct ScatterMatrixDrawBench {
    static void SetLoaded(TScatterMatrixForm& window, bool loaded) { window.loaded_ = loaded; }
};

} // namespace graphs

namespace {

void BM_DrawMatrix(benchmark::State& state) {
    tavrel::app::Session session;
    graphs::TScatterMatrixRecord& r = session.graph().scatterMatrixRecord;
    r.VariableCount = 3;
    r.Variables.assign(3, {});
    std::mt19937 random(5);
    std::normal_distribution<double> d(10, 3);
    const auto rows = static_cast<std::size_t>(state.range(0));
    for (auto& v : r.Variables) {
        v.Name = "V";
        v.Values.resize(rows);
        for (double& x : v.Values)
            x = d(random);
        graphs::TScatterMatrixRecord::SetExtremes(v);
    }
    graphs::TScatterMatrixForm window(session.graph(), session.slotTable(), session.theMatrixSingles(),
                                      session.options(), session.folders(), session.places().printPreview);
    graphs::ScatterMatrixDrawBench::SetLoaded(window, true);
    const int noJitter[2] = {0, 0};
    r.Layout(900, 900, 30, 40, 2, 1, noJitter, random);
    QImage image(window.GraphSize(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        window.PaintAndDraw(p, false, true);
    }
    graphs::ScatterMatrixDrawBench::SetLoaded(window, false);
    graphs::FreeScatterMatrixVariables(r);
}
BENCHMARK(BM_DrawMatrix)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
