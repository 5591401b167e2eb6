// Feeds arbitrary bytes to the group-file readers: the first bytes are the
// grouping variable's values (any float, NaN and infinities included), the
// rest is GROUPS.TMP. Groups are numbered and the exclusion file read with
// fixed room; nothing is written past it and no value is cast out of range.
#include "FuzzWorkFolder.h"

#include "calc/EntryFrame.h"
#include "calc/GroupFiles.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzsupport::enterWorkFolder(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    const std::size_t rows = std::min<std::size_t>(data[0] % 32, (size - 1) / 4);
    std::vector<float> values(rows);
    if (rows > 0)
        std::memcpy(values.data(), data + 1, rows * 4);
    const std::size_t used = 1 + rows * 4;
    fuzzsupport::writeInput("GROUPS.TMP", data + used, size - used);

    constexpr std::int32_t MaxGroups = 8;
    std::vector<std::int32_t> codes(MaxGroups);
    std::int32_t count = 0;
    calc::BEGINRUN();
    (void)calc::READGROUPS(codes.data(), MaxGroups, count, 1);

    calc::BEGINRUN();
    std::vector<std::int32_t> groupValues(MaxGroups), groupSizes(MaxGroups), rowGroups(rows),
        excluded(MaxGroups);
    std::vector<std::string> rowNames(rows, std::string(12, ' '));
    std::int32_t exclusion = 2, groups = 0;
    calc::TextFile result;
    if (!result.open("RESULT.TXT", calc::TextFile::Mode::Write))
        return 0;
    (void)calc::ALLOCGROUPS(values.data(), static_cast<std::int32_t>(rows), MaxGroups, groupValues.data(),
                            groupSizes.data(), rowGroups.data(), data[0] >> 7, 1, 1, excluded.data(),
                            exclusion, groups, result, rowNames);
    return 0;
}
