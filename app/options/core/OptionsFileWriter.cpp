#include "options/core/OptionsFileWriter.h"

#include "tavrel/OptionItems.h"
#include "tavrel/ReplacingFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace tavrel::app {

namespace to = tavrel::options;

namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A text value may not carry a line break of its own: one would shift every
// later item by a line, and the libraries read by position. (Paths on this
// platform may legally contain one.)
void appendTextLine(std::string& out, std::string_view text) {
    for (const char c : text)
        out.push_back(c == '\r' || c == '\n' ? ' ' : c);
    out.append(kLineEnd);
}

void appendLine(std::string& out, std::string_view text) {
    out.append(text);
    out.append(kLineEnd);
}

// One real value line: the held text in the user's notation, written with
// '.' and always with a point when not empty.
void WriteRealItem(std::string& out, std::string_view held, char decimalSeparator) {
    appendTextLine(out, realToFileText(held, decimalSeparator));
}

std::string errorText(int error) {
    return std::strerror(error);
}

OptionsFileResult failure(const std::string& fileName, const std::string& why) {
    return {false, "The analysis options could not be saved to\n" + fileName + "\n" + why};
}

} // namespace

std::string formatOptionsFile(const OptionValues& values, char decimalSeparator) {
    // slotTable() hands out mutable places; nothing here writes through them.
    auto& v = const_cast<OptionValues&>(values);
    std::string out;
    out.reserve(32 * 1024);
    appendLine(out, to::VersionText);
    for (const auto& item : to::optionItems()) {
        appendLine(out, item.label);
        const OptionSlot slot = v.itemSlots(item.number).current;
        switch (item.kind) {
        case to::ProgramKind::NotUsed:
            appendLine(out, "");
            break;
        case to::ProgramKind::Choice:
        case to::ProgramKind::OffsetChoice:
        case to::ProgramKind::Integer:
            appendLine(out, std::to_string(static_cast<long long>(*slot.u16) + to::writeOffset(item)));
            break;
        case to::ProgramKind::Integer32:
            appendLine(out, std::to_string(*slot.i32));
            break;
        case to::ProgramKind::ShortText:
        case to::ProgramKind::LongText:
            appendTextLine(out, *slot.text);
            break;
        case to::ProgramKind::Real:
            WriteRealItem(out, *slot.text, decimalSeparator);
            break;
        case to::ProgramKind::SeedPair:
            appendTextLine(out, *slot.text);
            appendLine(out, "0");
            break;
        case to::ProgramKind::CutLevels:
            for (const auto& level : *slot.cuts)
                WriteRealItem(out, level, decimalSeparator);
            break;
        }
    }
    return out;
}

OptionsFileResult WriteOptionsFile(const OptionValues& values, const std::string& fileName,
                                   char decimalSeparator) {
    namespace fs = std::filesystem;
    const std::string bytes = formatOptionsFile(values, decimalSeparator);

    ReplacingFile file{fs::path(fileName)};
    if (!file.open() || !file.write(bytes) || !file.commit())
        return failure(fileName, errorText(file.error()));
    return {};
}

} // namespace tavrel::app
