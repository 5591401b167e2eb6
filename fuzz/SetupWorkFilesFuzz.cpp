// Feeds arbitrary bytes to the readers of the work files that set-up
// dialogs read back: the group-exclusion file (split, then matched against
// a fixed list of groups) and FuzzyOrder.txt (matched against fixed column
// names). The first byte chooses the reader.
#include "options/core/FuzzyOrderFiles.h"
#include "options/core/GroupList.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] & 1) {
        static const std::vector<std::string> columns = {"Elevation", "Grazing", "Moisture"};
        const tavrel::app::FuzzyOrderRead read = tavrel::app::ParseFuzzyOrder(text, columns);
        (void)tavrel::app::FormatFuzzyOrder(read.predictors, read.list);
        (void)tavrel::app::FormatFuzzyKeep(read.predictors, read.list, columns);
    } else {
        static const std::vector<float> values = {2.7f, -1.5f, 3.9f, 1e30f};
        const tavrel::app::GroupList groups =
            tavrel::app::FindGroups(static_cast<std::int64_t>(values.size()),
                                    [](std::int64_t r) { return values[static_cast<std::size_t>(r)]; });
        tavrel::GroupFileContent content;
        if (tavrel::ParseGroupFile(text, content))
            (void)tavrel::app::GroupMarks(groups, content, content.matrixPath, content.variableName);
    }
    return 0;
}
