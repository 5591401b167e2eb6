// Feeds arbitrary text to the libraries' field readers, line by line: fixed
// columns as integers and reals, and list-directed records into integer and
// real targets. Each read succeeds or refuses; none reads past its text.
#include "calc/FieldReader.h"
#include "tavrel/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fmt = calc::fmt;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const std::string& line :
         tavrel::SplitLines(std::string_view(reinterpret_cast<const char*>(data), size))) {
        for (int first : {1, 5, 13}) {
            std::int32_t i = 0;
            double r = 0.0;
            (void)fmt::readInt(fmt::column(line, first, 10), i);
            (void)fmt::readReal(fmt::column(line, first, 12), first % 6, r);
        }
        std::int32_t whole = 0;
        double real = 0.0;
        (void)fmt::readInt(line, whole);
        (void)fmt::readReal(line, 2, real);
        std::vector<double> reals(12);
        std::vector<std::int32_t> ints(12);
        const int nr = fmt::readList(line, reals);
        const int ni = fmt::readList(line, ints);
        if (nr > 12 || ni > 12)
            std::abort();
    }
    return 0;
}
