// Feeds arbitrary text to the advisor answers reader: every answer ends as
// it was or as a value the writer gives back unchanged.
#include "options/core/AdvisorOptionsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace tavrel::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AdvisorOptions read;
    ParseAdvisorOptions(std::string_view(reinterpret_cast<const char*>(data), size), read);
    if (read.Answers.GroupingVariable.size() > 12)
        std::abort();
    // What was read survives a write and a second read.
    AdvisorOptions again;
    ParseAdvisorOptions(FormatAdvisorOptions(read, "", ""), again);
    if (!(again == read))
        std::abort();
    return 0;
}
