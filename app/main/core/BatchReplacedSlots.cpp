#include "main/core/BatchReplacedSlots.h"

#include <algorithm>

namespace tavrel::app {

namespace {

// The modules that leave a temporary matrix for a slot (TEMP.QEL,
// TEMP2.QEL, TEMP3.QEL), which a playing set takes without a question.
// The modification modules write the slot they were run on; group
// membership goes to the second matrix; the others may write any of them.
enum class TempTarget { None, RunSlot, Second, Any };

TempTarget tempTarget(const std::string& key) {
    if (key == "DATAMODIFY" || key == "PERMUTEDATA")
        return TempTarget::RunSlot;
    if (key == "HIERJOIN")
        return TempTarget::Second;
    if (key == "MATMULTIPLY" || key == "LISTDIGEST" || key == "DATACONVERT")
        return TempTarget::Any;
    return TempTarget::None;
}

} // namespace

std::array<bool, SlotCount> BatchReplacedSlots(const std::vector<BatchCommandRecord>& commands,
                                               std::array<std::string, 3> matrixFiles) {
    std::array<bool, SlotCount> replaced{};
    for (const BatchCommandRecord& c : commands) {
        replaced[ResultSlot] = true;
        if (c.graphCreated) {
            replaced[RowSlot] = true;
            replaced[ColumnSlot] = true;
        }
        const int runSlot = std::clamp(c.mainOrSecond, 0, static_cast<int>(TraitsSlot));
        switch (c.recordingType) {
        case BatchAnalysis: {
            const struct {
                int option;
                const std::string& file;
                int slot;
            } reopen[2] = {{c.mainOption, c.mainMatrix, MainSlot},
                           {c.secondOption, c.secondMatrix, SecondSlot}};
            for (const auto& m : reopen)
                if (m.option == 0 && !m.file.empty() &&
                    m.file != matrixFiles[static_cast<std::size_t>(m.slot)]) {
                    replaced[static_cast<std::size_t>(m.slot)] = true;
                    matrixFiles[static_cast<std::size_t>(m.slot)] = m.file;
                }
            break;
        }
        case BatchImportExcel:
        case BatchImportCsv:
            replaced[c.mainOrSecond == 1 ? SecondSlot : MainSlot] = true;
            break;
        default:
            break;
        }
        switch (tempTarget(c.moduleKey)) {
        case TempTarget::RunSlot:
            replaced[static_cast<std::size_t>(runSlot)] = true;
            break;
        case TempTarget::Second:
            replaced[SecondSlot] = true;
            break;
        case TempTarget::Any:
            replaced[MainSlot] = replaced[SecondSlot] = replaced[TraitsSlot] = true;
            break;
        case TempTarget::None:
            break;
        }
    }
    return replaced;
}

} // namespace tavrel::app
