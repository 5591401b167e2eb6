// Feeds arbitrary bytes to the WK1 reader: every input must end as a
// matrix, "not a WK1 file" or a damaged file, never in a crash.
#include "matrix/core/QelByteSink.h"
#include "matrix/core/QelWriter.h"
#include "workbook/core/Wk1Transfer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
class NullSink : public tavrel::app::QelByteSink {
  public:
    bool write(const char*, std::size_t) override { return true; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    NullSink sink;
    tavrel::app::QelWriter writer;
    if (!writer.begin(sink))
        return 0;
    std::string problem;
    tavrel::app::ReadWk1Bytes(data, size, writer, nullptr, problem);
    writer.end();
    return 0;
}
