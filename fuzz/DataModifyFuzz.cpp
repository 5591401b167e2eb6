// datamodify7 on a damaged work matrix: the whole module as the runner
// calls it (options file, choice list, WORK.QEL, the gauge loaded), so that
// its own reading of the category records is fuzzed together with the
// matrix reader and the modification that carries the categories into
// TEMP.QEL. The first input byte picks the modification; the rest is the
// matrix file. Every input must end in TEMP.QEL or TAVREL.ERR, never in a
// crash or a runaway allocation.
#include "BuildPaths.h"
#include "FuzzWorkFolder.h"

#include "options/core/OptionValues.h"
#include "options/core/OptionsFileWriter.h"

#include <dlfcn.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

extern "C" void DATAMODIFY7(void);

namespace {

// Transposition, power, deletion of listed columns and the three
// categorical conversions: the modifications that move or rename
// categories; then appending and augmenting with the damaged file itself
// (read a second time as the other matrix, its categories merged by name)
// and a random sample with replacement.
constexpr std::uint16_t Modifications[] = {18, 1, 21, 26, 27, 28, 24, 25, 19};
constexpr std::size_t ModificationCount = sizeof Modifications / sizeof Modifications[0];
std::string g_options[ModificationCount];

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    if (!dlopen(TAVREL_FUZZ_GAUGE, RTLD_NOW | RTLD_GLOBAL))
        std::abort();
    for (std::size_t k = 0; k < ModificationCount; ++k) {
        tavrel::app::OptionValues values = tavrel::app::OptionValues::factory();
        values.TransOption = Modifications[k];
        values.MatrixOption = 0;
        values.AppendAugmentOptions.AppendMatrixFile = "WORK.QEL";
        values.AppendAugmentOptions.AllowMissing = 1;
        values.AppendAugmentOptions.CategoricalMissing = 1;
        values.AppendAugmentOptions.CategoricalValue = "NA";
        values.RandomSampleOptions.RowsSimple = "3";
        values.RandomSampleOptions.SampleReplacement = 1;
        if (!tavrel::app::WriteOptionsFile(values, "TAVREL7.OPT", '.').ok)
            std::abort();
        std::ifstream in("TAVREL7.OPT", std::ios::binary);
        g_options[k].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static const char choices[] = "SOIL\r\nA\r\nB\r\nC\r\nSoil\r\nACRU\r\n";
    fuzzsupport::writeInput("CHOICES.TMP", reinterpret_cast<const std::uint8_t*>(choices),
                            sizeof choices - 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string& options = g_options[data[0] % ModificationCount];
    fuzzsupport::writeInput("TAVREL7.OPT", reinterpret_cast<const std::uint8_t*>(options.data()),
                            options.size());
    fuzzsupport::writeInput("WORK.QEL", data + 1, size - 1);
    std::remove("TAVREL.ERR");
    std::remove("TEMP.QEL");
    DATAMODIFY7();
    return 0;
}
