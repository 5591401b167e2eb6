// Throughput of the whole-matrix write for a 10,000 x 1,000 matrix (about
// 200 MB): once into a real file (temporary file, sync and rename, as the
// program saves) and once into a sink that discards the bytes, which shows
// what the encoding alone costs.
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace tavrel::app;

// Values made on the fly, so the source costs no memory.
class GeneratedMatrix : public QelCellSource {
  public:
    GeneratedMatrix(std::int64_t rows, std::int64_t columns) : rows_(rows), columns_(columns) {}
    std::int64_t dataRows() const override { return rows_; }
    std::int64_t dataColumns() const override { return columns_; }
    // Rows 0 to 3 are the header and column 0 holds the labels, so data starts at row 4, column 1.
    // That is why 3 is taken off the row: row 4 is labelled Plot1, while column 1 is already Sp1.
    void cell(std::int64_t row, std::int64_t column, QelCell& out) override {
        if (row <= 1) {
            if (column == 0)
                out.setNumber(static_cast<double>(row == 0 ? rows_ : columns_));
            else if (column == 1)
                out.setText(row == 0 ? "Plot" : "Species");
            else
                out.setEmpty();
        } else if (row <= 3) {
            if (column == 0)
                out.setEmpty();
            else if (row == 2)
                out.setText("Q");
            else
                out.setText("Sp" + std::to_string(column));
        } else if (column == 0) {
            out.setText("Plot" + std::to_string(row - 3));
        } else {
            // Depends only on the position, so each pass encodes the same matrix. Row 4, column 1
            // gives 141 % 101 = 40, stored as 20.0; values run from 0 to 50 in steps of 0.5.
            out.setNumber(static_cast<double>((row * 31 + column * 17) % 101) * 0.5);
        }
    }

  private:
    std::int64_t rows_;
    std::int64_t columns_;
};

class QuietProgress : public ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

class CountingSink : public QelByteSink {
  public:
    bool write(const char*, std::size_t size) override {
        bytes += size;
        // Makes the compiler assume memory is read here, so it cannot drop the stores of bytes
        // that this sink never looks at.
        benchmark::ClobberMemory();
        return true;
    }
    std::size_t bytes = 0;
};

constexpr std::int64_t kRows = 10000;
constexpr std::int64_t kColumns = 1000;

void BM_WriteMatrixFile(benchmark::State& state) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp ? tmp : "/tmp") + "/qelbench.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the writable string; from here on `pattern`
    // is the name of the folder that remove_all deletes.
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(pattern) / "bench.qel";
    GeneratedMatrix m(kRows, kColumns);
    QuietProgress progress;
    QelWriter writer;
    std::uintmax_t size = 0;
    for (auto _ : state) {
        const QelWriteResult r = QelMatrixWriter::write(file, m, progress, writer);
        if (!r.ok()) {
            // After SkipWithError the loop must be left by hand. A break rather than a return
            // still reaches the removal of the folder.
            state.SkipWithError(r.message.c_str());
            break;
        }
        // Overwritten, not summed: the files are alike, and the size is multiplied by the
        // iterations below.
        size = std::filesystem::file_size(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
    std::filesystem::remove_all(pattern);
}
// Rated by wall time, because waiting for the disk uses no processor time.
BENCHMARK(BM_WriteMatrixFile)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_EncodeMatrixOnly(benchmark::State& state) {
    GeneratedMatrix m(kRows, kColumns);
    QuietProgress progress;
    QelWriter writer;
    std::size_t size = 0;
    for (auto _ : state) {
        // A new sink for each pass starts its count at 0; a shared one would add up the passes and
        // then be multiplied by the iterations again.
        CountingSink sink;
        const QelWriteResult r = QelMatrixWriter::writeTo(sink, "bench.qel", m, progress, writer);
        if (!r.ok()) {
            state.SkipWithError(r.message.c_str());
            break;
        }
        size = sink.bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_EncodeMatrixOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
