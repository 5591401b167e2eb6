// Feeds arbitrary text to the compact-data reader: the first byte picks the
// data type and layout, the text up to the first NUL is the species file and
// the rest the data file. Every sample is read and its codes looked up, as a
// run does; errors are written and counted, never a crash or an undefined
// conversion, and no value a calculation cannot take (NaN, an infinity,
// beyond the single range) is handed on.
#include "FuzzWorkFolder.h"

#include "calc/TextFile.h"
#include "calc/CompactReader.h"
#include "tavrel/TextLines.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::uint8_t mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = text.find('\0');
    const std::string_view species = text.substr(0, split);
    const std::string_view samples =
        split == std::string_view::npos ? std::string_view() : text.substr(split + 1);

    calc::TextFile out;
    if (!out.open("RESULT.TXT", calc::TextFile::Mode::Write))
        return 0;
    calc::CompactReader reader(out, tavrel::SplitLines(samples));
    const std::int32_t dataType = 1 + mode % 3;
    const bool oneLine = (mode & 4) != 0 || reader.detectOneLine();
    if (reader.READSPPFILE(tavrel::SplitLines(species), 1 + (mode >> 3) % 2) != 0)
        return 0;
    for (int pass = 0; pass < 2; ++pass) {
        reader.rewind();
        for (int samplesRead = 0; reader.moreData() && samplesRead < 10000; ++samplesRead) {
            reader.READCOMPACT(dataType, 1 + (mode >> 4) % 5, (mode >> 7) & 1, 10.0f, oneLine);
            for (const float value : reader.values())
                if (!std::isfinite(value))
                    std::abort();
            for (std::int32_t k = 0; k < reader.nv() && k <= calc::MaxPairs; ++k)
                (void)reader.FINDSPECIES(reader.codes()[static_cast<std::size_t>(k)]);
        }
    }
    return 0;
}
