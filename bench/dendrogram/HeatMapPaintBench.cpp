// Painting the two-way dendrogram of a 2,000 x 500 main matrix: a screen
// paint of the window's view, a drawing of every cell (the whole picture
// at a line spacing of 3), and building the sorted copies behind the
// coding.
#include "graphs/common/core/FileDateText.h"
#include "session/core/Session.h"
#include "graphs/common/core/TDendrogramOptions.h"
#include "graphs/dendrogram/HeatMapView.h"
#include "graphs/dendrogram/TDendrogramTwoWayGraphForm.h"
#include "matrix/core/MatrixSingles.h"
#include "tavrel/DendrogramFiles.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace {

// Both the trees in the file and the matrix are sized from these two, so names and cells stay in
// step.
constexpr int kRows = 2000, kColumns = 500;
namespace dd = tavrel::dendro;

// One part of n items: pairs, then pairs of pairs, drawn in item order.
std::string part(int n, const char* prefix) {
    // Builds the text in the order count, names, fusions, then drawing links, one entry to a line.
    std::string s = dd::intField(n) + "\r\n";
    for (int k = 1; k <= n; ++k)
        s += prefix + std::to_string(k) + "\r\n";
    double level = 0.0;
    // Gives n - 1 fusions for any n: with n = 6 they are 1-2, 3-4, 5-6, 1-3 and 1-5, at levels
    // 0.01 to 0.05.
    for (int step = 1; step < n; step *= 2)
        for (int a = 1; a + step <= n; a += 2 * step)
            s += dd::intField(a) + dd::intField(a + step) + dd::windowValueField(level += 0.01) + "\r\n";
    // The chain ends with -1 whatever the length, so n = 3 gives 2, 3, -1.
    for (int k = 1; k <= n; ++k)
        s += dd::intField(k < n ? k + 1 : -1) + "\r\n";
    return s;
}

// Members are destroyed in reverse order, so the window goes before the matrix it was given a
// pointer to. Keep window last.
struct Fixture {
    std::filesystem::path file, main;
    tavrel::app::MatrixSingles matrix;
    std::unique_ptr<graphs::TDendrogramTwoWayGraphForm> window;
};

std::unique_ptr<Fixture> open(int lineSpacing) {
    auto f = std::make_unique<Fixture>();
    const auto tmp = std::filesystem::temp_directory_path();
    f->main = tmp / "tavrel_bench_heatmap.qel";
    // An empty file is enough here: it must exist before its date text is taken for the header
    // below, while the cell values come from the matrix in memory.
    std::FILE* m = std::fopen(f->main.string().c_str(), "wb");
    if (m)
        std::fclose(m);
    f->file = tmp / "tavrel_bench_heatmap.twd";
    // The row tree comes first, then the "Columns" line and the column tree, each with its own
    // count.
    const std::string text = "Dendtwowayprep\r\n" + graphs::GetFileDateText(f->main.string()) +
                             "\r\nbench\r\n" + part(kRows, "S") + "Columns\r\n" + part(kColumns, "Sp");
    std::FILE* out = std::fopen(f->file.string().c_str(), "wb");
    if (out) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
    // The fixed seed repeats the same engine sequence in every run, so timings compare like with
    // like.
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> cell(0.0f, 100.0f);
    f->matrix.begin(0, kRows, kColumns);
    for (int r = 0; r < kRows; ++r) {
        // A row is allocated before its cells are written through row(r).
        f->matrix.allocateRow(r, ~0ull);
        for (int c = 0; c < kColumns; ++c)
            f->matrix.row(r)[c] = cell(gen);
    }
    // These options belong to the session and outlive the fixture, so each call sets both again,
    // before the window is made and shown.
    tavrel::app::Session::current().dendrogramOptions().LineSpacing = lineSpacing;
    tavrel::app::Session::current().dendrogramOptions().MatrixCoding = 1; // percentiles: a rank per cell
    f->window = std::make_unique<graphs::TDendrogramTwoWayGraphForm>(
        tavrel::app::Session::current().graph(), tavrel::app::Session::current().folders(),
        tavrel::app::Session::current().places().printPreview);
    const QString twd = QString::fromStdString(f->file.string());
    const QString mainPath = QString::fromStdString(f->main.string());
    // The callback needs an address that survives the return. Moving the unique_ptr to the caller
    // leaves the Fixture where it is, so this pointer holds for as long as the caller keeps the
    // fixture.
    Fixture* raw = f.get();
    f->window->Host().CurrentFile = [twd] { return twd; };
    f->window->Host().MainMatrixPath = [mainPath] { return mainPath; };
    f->window->Host().LoadMainMatrix = [raw] { return &raw->matrix; };
    f->window->resize(900, 700);
    f->window->show();
    QApplication::processEvents();
    return f;
}

void BM_ScreenPaint(benchmark::State& state) {
    auto f = open(12);
    // A file that did not load ends the benchmark with an error instead of yielding a time for a
    // window without its data.
    if (!f->window->Loaded()) {
        state.SkipWithError("the two-way file did not load");
        return;
    }
    const QSize size = f->window->View()->viewport()->size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const graphs::TwoWayLayout& l = f->window->Layout();
    // This is the top left corner of the second view, not its centre: a layout of 4000 x 6000
    // gives (2000, 3000).
    const QPoint middle(l.width / 2, l.height / 2);
    for (auto _ : state) {
        for (QPoint at : {QPoint(0, 0), middle}) {
            QPainter p(&image);
            p.translate(-at);
            const QRect exposed(at, size);
            // The clip is given in drawing coordinates, so it has to follow the translation; set
            // before it, the rectangle at middle would lie off the image. The same rectangle is
            // passed on as the area to paint.
            p.setClipRect(exposed);
            f->window->PaintAndDraw(p, false, false, exposed);
        }
    }
    state.SetLabel("two paints of a 900 x 700 view");
}
BENCHMARK(BM_ScreenPaint)->Unit(benchmark::kMillisecond);

void BM_EveryCell(benchmark::State& state) {
    // Line spacing 3 keeps the whole picture small enough to hold in one image; the screen
    // benchmark uses 12.
    auto f = open(3);
    if (!f->window->Loaded()) {
        state.SkipWithError("the two-way file did not load");
        return;
    }
    const graphs::TwoWayLayout& l = f->window->Layout();
    QImage image(l.width, l.height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter p(&image);
        // The rectangle spans the full layout, so no cell falls outside the area asked for.
        f->window->PaintAndDraw(p, false, true, QRect(0, 0, l.width, l.height));
    }
    state.SetLabel("2,000 x 500 cells and both trees");
}
BENCHMARK(BM_EveryCell)->Unit(benchmark::kMillisecond);

void BM_SortedCopies(benchmark::State& state) {
    // Uses the same seed, range and fill order as open(), hence the same cell values, but needs no
    // window.
    tavrel::app::MatrixSingles m;
    std::mt19937 gen(7);
    std::uniform_real_distribution<float> cell(0.0f, 100.0f);
    m.begin(0, kRows, kColumns);
    for (int r = 0; r < kRows; ++r) {
        m.allocateRow(r, ~0ull);
        for (int c = 0; c < kColumns; ++c)
            m.row(r)[c] = cell(gen);
    }
    graphs::MatrixCoding coding;
    // Only the build is timed. It reads the cells through the callback, and the same coding object
    // is rebuilt on every pass.
    for (auto _ : state)
        coding.build(kRows, kColumns, [&m](int r, int c) { return m.value(r, c); });
}
BENCHMARK(BM_SortedCopies)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Set before the application object, which reads it when it starts; the windows in open() then
    // need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
