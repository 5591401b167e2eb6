// The import of a 100,000 x 300 comma-separated matrix (about 190 MB of
// text): the streamed read into the row-major matrix and the matrix file
// written from it, as dataconvert7 runs them. The peak resident size of the
// process is reported as a counter (MB); the file itself is never held.
#include "dataconvert7/CsvMatrixReader.h"
#include "dataconvert7/TableMatrix.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

namespace {

constexpr int Rows = 100000;
constexpr int Cols = 300;

const std::string& csvFile() {
    static std::string path;
    if (!path.empty())
        return path;
    const auto folder = std::filesystem::temp_directory_path() / "tavrel-bench-dataconvert7";
    std::filesystem::create_directories(folder);
    path = (folder / "big.csv").string();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::mt19937 gen(20261213);
    std::uniform_int_distribution<int> u(0, 9999);
    std::fprintf(f, "%d,Plot\r\n%d,Species\r\n", Rows, Cols);
    std::string line;
    for (int c = 0; c < Cols; ++c)
        line += ",Q";
    std::fprintf(f, "%s\r\n", line.c_str());
    line.clear();
    for (int c = 0; c < Cols; ++c)
        line += ",Sp" + std::to_string(c + 1);
    std::fprintf(f, "%s\r\n", line.c_str());
    for (int r = 0; r < Rows; ++r) {
        line = "Plot" + std::to_string(r + 1);
        for (int c = 0; c < Cols; ++c) {
            const int v = u(gen);
            line += ',';
            // Most cells of community data are empty.
            line += v < 7000 ? std::string("0") : std::to_string(v / 100) + "." + std::to_string(v % 100);
        }
        line += "\r\n";
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
    return path;
}

void BM_CsvImport(benchmark::State& state) {
    const std::string& csv = csvFile();
    const std::string qel = (std::filesystem::path(csv).parent_path() / "TEMP.QEL").string();
    for (auto _ : state) {
        dataconvert::TableMatrix m;
        const dataconvert::ReadOutcome r = dataconvert::readCsvMatrix(csv, true, m);
        if (r.status != 0 || m.rows() != Rows || m.cols() != Cols) {
            state.SkipWithError("read failed");
            break;
        }
        std::int32_t cut = 0;
        if (dataconvert::writeTableMatrix(qel, m, cut) != 0) {
            state.SkipWithError("write failed");
            break;
        }
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["peak_MB"] = static_cast<double>(use.ru_maxrss) / 1024.0;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(csv)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kSecond)->Iterations(2);

} // namespace

BENCHMARK_MAIN();
