// Feeds arbitrary text to the program's reader of the analysis options file:
// every item ends in its value or its fallback, whatever the text holds.
#include "options/core/OptionsFileReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

using namespace tavrel::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char separator : {'.', ','}) {
        OptionValues values = OptionValues::factory();
        OptionsReadContext context;
        context.decimalSeparator = separator;
        context.batchPlaying = separator == ',';
        readOptionsText(values, text, context);
    }
    return 0;
}
