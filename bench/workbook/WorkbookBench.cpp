// A 10,000 x 1,000 matrix (10 million data cells) exported to an .xlsx
// workbook in the full layout and imported back into a matrix file, the
// two halves of the workbook round trip, each into real files. The peak
// resident memory of the process is reported with each run (counter
// "peak_MB"), since memory is what a large sheet would otherwise cost.
#include "matrix/core/QelSaveFile.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/WorkbookReader.h"
#include "workbook/core/WorkbookWriter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace tavrel::app;

constexpr std::int64_t Rows = 10000;
constexpr std::int64_t Columns = 1000;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The cells the matrix window would give, made on the fly.
bool generatedCell(std::int64_t column, std::int64_t row, std::string& text) {
    if (row <= 1) {
        if (column == 0)
            text = std::to_string(row == 0 ? Rows : Columns);
        else if (column == 1)
            text = row == 0 ? "Plot" : "Species";
        else
            return false;
    } else if (row <= 3) {
        if (column == 0)
            return false;
        text = row == 2 ? std::string("Q") : "Sp" + std::to_string(column);
    } else if (column == 0) {
        text = "Plot" + std::to_string(row - 3);
    } else {
        char buf[32];
        const auto r =
            std::to_chars(buf, buf + sizeof buf, static_cast<double>((row * 31 + column * 17) % 101) * 0.5);
        text.assign(buf, r.ptr);
    }
    return true;
}

std::filesystem::path folder() {
    static const std::filesystem::path f = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        static std::string made = pattern;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        return std::filesystem::path(pattern);
    }();
    return f;
}

void exportWorkbook() {
    WorkbookWriter writer;
    if (!writer.open((folder() / "big.xlsx").string(), "big") ||
        WriteMatrixSheet(generatedCell, Rows, Columns, false, '.', writer, nullptr) !=
            TransferOutcome::Done ||
        !writer.commit())
        std::abort();
}

void BM_WorkbookExport(benchmark::State& state) {
    for (auto _ : state)
        exportWorkbook();
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(folder() / "big.xlsx")) / 1e6;
}
BENCHMARK(BM_WorkbookExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WorkbookImport(benchmark::State& state) {
    if (!std::filesystem::exists(folder() / "big.xlsx"))
        exportWorkbook();
    for (auto _ : state) {
        WorkbookReader reader;
        SheetGrid sheet;
        if (!reader.open((folder() / "big.xlsx").string()) || !reader.readSheet(0, sheet))
            std::abort();
        QelSaveFile file(folder() / "TEMP.QEL");
        QelWriter& writer = programQelWriter();
        writer.FreeCategoryLists();
        if (!file.open() || !writer.begin(file))
            std::abort();
        if (WriteFullLayoutMatrix(sheet, writer, '.', nullptr) != TransferOutcome::Done)
            std::abort();
        writer.end();
        if (!file.commit())
            std::abort();
        state.counters["cells"] = static_cast<double>(sheet.cellCount());
    }
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_WorkbookImport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
