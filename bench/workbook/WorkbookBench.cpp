// A 10,000 x 1,000 matrix (10 million data cells) exported to an .xlsx
// workbook in the full layout and imported back into a matrix file, the
// two halves of the workbook round trip, each into real files; and a
// 20,000 x 1,000 simple comma-separated file as R's write.csv writes it
// imported through the steps of the import command up to the preview of
// the matrix file it offers. The peak resident memory of the process is
// reported with each run (counter "peak_MB"), since memory is what a large
// sheet would otherwise cost.
#include "matrix/core/MatrixCellReader.h"
#include "matrix/core/NameSearch.h"
#include "matrix/core/QelSaveFile.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SimpleCsvImport.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookReader.h"
#include "workbook/core/WorkbookWriter.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

constexpr std::int64_t CsvRows = 20000;
constexpr std::int64_t CsvColumns = 1000;

// R's write.csv: quoted names in the header (an empty one above the row
// names), quoted row names, plain numbers; most cells of community data
// are zero.
void writeRCsv(const std::filesystem::path& file) {
    std::ofstream out(file, std::ios::binary);
    std::string line = "\"\"";
    for (std::int64_t c = 1; c <= CsvColumns; ++c)
        line += ",\"Sp" + std::to_string(c) + "\"";
    out << line << '\n';
    for (std::int64_t r = 1; r <= CsvRows; ++r) {
        line = "\"Plot" + std::to_string(r) + "\"";
        for (std::int64_t c = 1; c <= CsvColumns; ++c) {
            const std::int64_t v = (r * 31 + c * 17) % 101;
            line += ',';
            if (v < 60) {
                line += '0';
            } else {
                char buf[32];
                const auto e = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v) * 0.25);
                line.append(buf, e.ptr);
            }
        }
        out << line << '\n';
    }
}

// From the file on disk to the matrix file that the import offers, as
// the import command runs it with every dialog answered with what it
// proposes (the separators found, row names read from the file, every
// variable included); then what the offer does before it asks: the check
// for duplicate names and the preview's index of the matrix file.
void BM_SimpleCsvImport(benchmark::State& state) {
    const std::filesystem::path csvFile = folder() / "r-write.csv";
    if (!std::filesystem::exists(csvFile))
        writeRCsv(csvFile);
    for (auto _ : state) {
        SimpleCsvImport csv;
        if (csv.read(csvFile.string()) != SimpleCsvImport::Read::Done ||
            !csv.unknownSeparatorProblem().empty())
            std::abort();
        const CsvSeparators found = csv.separatorsFound(CsvSeparators{',', '.'});
        std::string problem;
        if (csv.shape(found.field, false, problem) != SimpleCsvImport::Shape::Ready)
            std::abort();
        SimpleImportPlan plan;
        plan.chosen = csv.variables();
        plan.rowsName = "Plots";
        plan.colsName = "Species";
        if (!MatrixSizeMessages(csv.dataLines(), static_cast<std::int64_t>(plan.chosen.size())).empty())
            std::abort();
        csv.settle(plan);
        {
            QelSaveFile file(folder() / "TEMP.QEL");
            QelWriter& writer = programQelWriter();
            writer.FreeCategoryLists();
            if (!file.open() || !writer.begin(file))
                std::abort();
            if (csv.write(plan, found.decimal, writer, [](int) { return true; }) != TransferOutcome::Done)
                std::abort();
            writer.end();
            if (!file.commit())
                std::abort();
        }
        for (const std::vector<std::string>* names : {&plan.rowNames, &plan.columnNames}) {
            std::vector<NamePair> pairs;
            std::uint64_t count = 0;
            if (!NameSearch::FindDuplicates(*names, pairs, count) || count != 0)
                std::abort();
        }
        if (!ImportNotesText("r-write.csv", csv.notes()).empty())
            std::abort();
        bool openFailed = false;
        const QelScanResult scan = QelScanner::scanFile(folder() / "TEMP.QEL", &openFailed);
        MatrixCellReader reader;
        if (openFailed || scan.outOfMemory || !reader.open((folder() / "TEMP.QEL").string()))
            std::abort();
        reader.buildIndex(scan.rowOffsets, scan.dataEnd);
        state.counters["cells"] = static_cast<double>(plan.rowNames.size() * plan.chosen.size());
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(csvFile)) / 1e6;
    state.counters["qel_MB"] = static_cast<double>(std::filesystem::file_size(folder() / "TEMP.QEL")) / 1e6;
}
BENCHMARK(BM_SimpleCsvImport)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
