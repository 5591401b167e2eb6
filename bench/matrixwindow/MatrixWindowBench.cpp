// How fast the matrix window reads what it shows: one screen of cells (40
// rows by 12 columns, each read and formatted) at random scroll positions
// of a 2,000 x 50,000 matrix in both orientations, one screen after a
// one-page scroll, and a full sequential pass with the row cursor. The files
// (2 GB each) are made once per run in a private temporary folder and
// removed at exit.
#include "matrix/core/CellNumberFormat.h"
#include "session/core/Session.h"
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/QelScanner.h"

#include "tavrel/QelFormat.h"

#include <benchmark/benchmark.h>

#ifdef TAVREL_BENCH_WINDOW
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"

#include <QApplication>
#include <QHeaderView>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

using namespace tavrel::app;
namespace qel = tavrel::qel;
namespace fs = std::filesystem;

namespace {

constexpr int ScreenRows = 40;
constexpr int ScreenColumns = 12;

struct BenchFolder {
    fs::path path;
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "tavrel-bench-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
        // The folder it creates has a unique name and is accessible only to its owner.
        if (::mkdtemp(pattern.data()))
            path = pattern;
    }
    ~BenchFolder() {
        // The error_code overload reports failure without throwing, which matters in a destructor
        // that runs at program exit.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// The folder is created on the first call, so a run whose filter selects no benchmark makes none.
// The static object's destructor removes it at normal exit.
BenchFolder& folder() {
    static BenchFolder f;
    return f;
}

// A matrix of `rows` x `columns` numbers written with the record encoders.
fs::path makeMatrix(std::uint32_t rows, std::uint32_t columns) {
    const fs::path file =
        folder().path / ("m" + std::to_string(rows) + "x" + std::to_string(columns) + ".qel");
    // The name holds both dimensions and the folder is new in each run, so an existing file is the
    // matrix already made for this shape and can be reused.
    if (fs::exists(file))
        return file;
    std::FILE* out = std::fopen(file.c_str(), "wb");
    std::string b;
    b.reserve(1 << 22);
    auto flush = [&] {
        std::fwrite(b.data(), 1, b.size(), out);
        b.clear();
    };
    qel::appendBof(b);
    // The encoders take the column before the row. Rows 0 and 1 hold the counts with their labels,
    // row 2 a "Q" for each column, row 3 the column names, and the data start at row 4, with the
    // row names in column 0.
    qel::appendNumber(b, 0, 0, rows);
    qel::appendLabel(b, 1, 0, "plots");
    qel::appendNumber(b, 0, 1, columns);
    qel::appendLabel(b, 1, 1, "species");
    for (std::uint32_t c = 1; c <= columns; ++c)
        qel::appendLabel(b, c, 2, "Q");
    for (std::uint32_t c = 1; c <= columns; ++c)
        qel::appendLabel(b, c, 3, "sp" + std::to_string(c));
    // Sheet rows are offset by the four heading rows: 2,000 data rows occupy rows 4 to 2003.
    for (std::uint32_t r = 4; r < rows + 4; ++r) {
        qel::appendLabel(b, 0, r, "row" + std::to_string(r));
        // Values depend only on the position and are exact quarters: row 100, column 5 holds 3 *
        // 0.25 + 5 = 5.75.
        for (std::uint32_t c = 1; c <= columns; ++c)
            qel::appendNumber(b, c, r, (r % 97) * 0.25 + c);
        // Tested only between rows. A row of 50,000 cells takes far more than the 65,536 bytes of
        // headroom, so the buffer can grow past its reserve; the flush keeps it to a few megabytes
        // instead of the whole file.
        if (b.size() > (1u << 22) - 65536)
            flush();
    }
    qel::appendEof(b);
    // Writes the last partial buffer together with the end record; it has to come before fclose.
    flush();
    std::fclose(out);
    return file;
}

struct OpenMatrix {
    MatrixCellReader reader;
    std::int64_t rows = 0, columns = 0;
    std::uint64_t bytes = 0;
};

// Returns the opened matrix for this shape, making, scanning and indexing it on first request
// only. The library may call a benchmark function several times while settling the iteration
// count, and the static map spares each call that setup. Cache contents also persist between
// calls, which is why benchmarks that depend on them clear the cache themselves.
OpenMatrix& openMatrix(std::uint32_t rows, std::uint32_t columns) {
    static std::map<std::pair<std::uint32_t, std::uint32_t>, std::unique_ptr<OpenMatrix>> open;
    auto& slot = open[{rows, columns}];
    if (!slot) {
        const fs::path file = makeMatrix(rows, columns);
        QelScanResult scan = QelScanner::scanFile(file);
        slot = std::make_unique<OpenMatrix>();
        slot->reader.open(file.string());
        // The index is built from the row offsets and data end found by the scan, so the scan must
        // come first and must be of the same file.
        slot->reader.buildIndex(scan.rowOffsets, scan.dataEnd);
        slot->rows = scan.rowCount;
        slot->columns = scan.columnCount;
        slot->bytes = fs::file_size(file);
    }
    return *slot;
}

// Reads and formats one screen of cells as a repaint would, without drawing. The character count
// it returns gives callers a result to keep, so the formatting cannot be optimised away.
std::size_t paintScreen(OpenMatrix& m, std::int64_t top, std::int64_t left) {
    // One record serves all cells, so a new one is not constructed for each read.
    MatrixCellRecord cell;
    std::size_t chars = 0;
    for (std::int64_t r = top; r < top + ScreenRows; ++r)
        for (std::int64_t c = left; c < left + ScreenColumns; ++c) {
            m.reader.readCell(r, static_cast<std::uint32_t>(c), cell);
            if (cell.kind == MatrixCellRecord::Kind::Number)
                chars += FormatCellValue(cell.number, tavrel::app::Session::current().cellNumberFormat(), '.')
                             .size();
            else
                chars += cell.text.size();
        }
    return chars;
}

// A jump to a random place: every row of the screen is new to the cache.
void BM_ScreenAtRandomPosition(benchmark::State& state) {
    OpenMatrix& m =
        openMatrix(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    std::mt19937_64 rng(42);
    // The upper bound is inclusive, so the last screen ends at row m.rows - 1; the column range
    // below works the same way.
    std::uniform_int_distribution<std::int64_t> top(4, m.rows - ScreenRows);
    std::uniform_int_distribution<std::int64_t> left(1, m.columns - ScreenColumns);
    for (auto _ : state) {
        // Clearing is inside the timed loop, so its cost counts towards each screen.
        m.reader.clearCache();
        benchmark::DoNotOptimize(paintScreen(m, top(rng), left(rng)));
    }
    state.counters["k"] = m.reader.rowsPerEntry();
}

// Scrolling down one page at a time from a random column.
void BM_ScreenAfterPageDown(benchmark::State& state) {
    OpenMatrix& m =
        openMatrix(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    std::int64_t top = 4;
    const std::int64_t left = m.columns / 2;
    // Cleared once, not per iteration: a page may profit from whatever reading the page before it
    // left in the cache.
    m.reader.clearCache();
    for (auto _ : state) {
        benchmark::DoNotOptimize(paintScreen(m, top, left));
        top += ScreenRows;
        // Starts over when the next screen would pass the end. If m.rows is 2000, the tops run 4,
        // 44, up to 1924; the next, 1964, would reach 2004, so it returns to 4.
        if (top + ScreenRows > m.rows)
            top = 4;
    }
}

// Scrolling right across the same rows: the rows stay cached.
void BM_ScreenAfterPageRight(benchmark::State& state) {
    OpenMatrix& m =
        openMatrix(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    std::int64_t left = 1;
    m.reader.clearCache();
    for (auto _ : state) {
        // The top row is fixed at 100, so every screen covers rows 100 to 139 and only the first
        // one after the clear has to bring them in.
        benchmark::DoNotOptimize(paintScreen(m, 100, left));
        left += ScreenColumns;
        if (left + ScreenColumns > m.columns)
            left = 1;
    }
}

void BM_SequentialRead(benchmark::State& state) {
    OpenMatrix& m =
        openMatrix(static_cast<std::uint32_t>(state.range(0)), static_cast<std::uint32_t>(state.range(1)));
    for (auto _ : state) {
        // A new cursor at row 0 makes each iteration a complete pass, heading rows included.
        MatrixRowCursor cursor(m.reader, 0);
        std::int64_t row = 0;
        std::uint32_t column = 0;
        MatrixCellRecord cell;
        double sum = 0;
        while (cursor.next(row, column, cell))
            sum += cell.number;
        benchmark::DoNotOptimize(sum);
    }
    // The whole file size is counted for each pass, so the reported rate is in bytes of file per
    // second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * m.bytes));
}

#ifdef TAVREL_BENCH_WINDOW
// The window itself, offscreen: scroll to a random place and paint the grid
// (every visible cell read, formatted, fitted to its column and drawn).
void BM_WindowRepaintAtRandomPosition(benchmark::State& state) {
    // QApplication keeps referring to argc and argv, so they must live as long as it does. All are
    // static because this function can be called repeatedly and a process may have only one
    // QApplication.
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    const auto rows = static_cast<std::uint32_t>(state.range(0));
    const auto columns = static_cast<std::uint32_t>(state.range(1));
    const fs::path file = makeMatrix(rows, columns);
    // The slot is filled and made current before the form is constructed from the same slot table.
    TChildParams& slot = tavrel::app::Session::current().slotTable().record(MainSlot);
    slot.fileName = file.filename().string();
    slot.path = file.string();
    tavrel::app::Session::current().currentSlot() = &slot;
    TMatrixForm form(tavrel::app::Session::current().slotTable(),
                     tavrel::app::Session::current().cellNumberFormat());
    form.PositionWindow();
    form.SetFilePath(QString::fromStdString(file.string()));
    form.SetupWindow();
    form.resize(1280, 900);
    form.show();
    QTableView* grid = form.StringGrid1();
    std::mt19937_64 rng(42);
    // These are scroll bar positions, not checked rows: setValue limits a value beyond the bar's
    // range to its maximum, so high draws show the last screen.
    std::uniform_int_distribution<int> top(4, static_cast<int>(rows));
    std::uniform_int_distribution<int> left(1, static_cast<int>(columns) - ScreenColumns);
    int cells = 0;
    for (auto _ : state) {
        grid->verticalScrollBar()->setValue(top(rng));
        grid->horizontalScrollBar()->setValue(left(rng));
        // Cleared after both scroll moves, so rows read while scrolling do not help the repaint
        // being measured.
        form.Reader().clearCache();
        // grab renders the viewport at once into a pixmap, so the painting happens inside the
        // iteration instead of waiting for the event loop.
        QPixmap shot = grid->viewport()->grab();
        benchmark::DoNotOptimize(shot);
        // Visible cells from the first and last row and column in view: rows 10 to 44 count as 44
        // - 10 + 1 = 35. The counter reports the last iteration's screen.
        cells = (grid->rowAt(grid->viewport()->height() - 1) - grid->rowAt(0) + 1) *
                (grid->columnAt(grid->viewport()->width() - 1) - grid->columnAt(0) + 1);
    }
    state.counters["cells"] = cells;
}
BENCHMARK(BM_WindowRepaintAtRandomPosition)
    ->Args({2000, 50000})
    ->Args({50000, 2000})
    ->Unit(benchmark::kMillisecond);
#endif

// Arguments are rows, then columns. Both shapes hold 100 million cells, so the comparison shows
// the effect of long rows against many rows.
BENCHMARK(BM_ScreenAtRandomPosition)->Args({2000, 50000})->Args({50000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenAfterPageDown)->Args({2000, 50000})->Args({50000, 2000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenAfterPageRight)->Args({2000, 50000})->Args({50000, 2000})->Unit(benchmark::kMillisecond);
// Each pass reads the whole file, so the count is fixed at two instead of being left to the
// library.
BENCHMARK(BM_SequentialRead)->Args({2000, 50000})->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
