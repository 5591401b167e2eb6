// Feeds arbitrary text to the readers of batch sets and batch command
// sections. A set that reads must keep its rows within their limits and
// write back to a set that reads to the same rows; the module a command
// plays is always one of the program's own.
#include "main/core/BatchCommandFile.h"
#include "main/core/BatchLoopWalker.h"
#include "main/core/BatchSetFile.h"
#include "main/core/ModuleTable.h"
#include "base/core/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace app = tavrel::app;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    app::BatchSet set;
    if (app::ParseBatchSet(text, set).status == app::BatchSetReadStatus::Read) {
        for (const app::BatchSetRow& row : set.rows)
            if (row.iterations < 1 || row.iterations > app::BatchMaxIterations ||
                !app::IsBareBatchCommandName(row.command))
                std::abort();
        app::BatchSet again;
        if (app::ParseBatchSet(app::FormatBatchSet(set), again).status != app::BatchSetReadStatus::Read ||
            again.rows.size() != set.rows.size())
            std::abort();
        (void)app::CheckBatchRunMarks(set.rows);
        // Walks the set with a budget: nested loops multiply, so the walk
        // stops itself after a bounded number of rows.
        long budget = 10000;
        app::BatchLoopWalker walker(set.rows, [&budget](std::size_t i) {
            (void)i;
            return --budget > 0;
        });
        (void)walker.run();
    }

    app::IniFile ini;
    ini.parse(text);
    const app::BatchCommandRecord record = app::ReadBatchSection(ini);
    if (record.recordingType < 0 || record.recordingType > 7)
        std::abort();
    if (const auto module = app::BatchPlayableModule(record.moduleKey); module && !app::IsCalcModule(*module))
        std::abort();
    return 0;
}
