/*
 * Checks the names batch commands may have, converts between module names and stored keys, and
 * moves a BatchCommandRecord to and from the "[Batches]" section. BatchModuleKey cuts a digit off
 * for storage, and BatchPlayableModule finds the module again through the module table.
 * WriteBatchSection and ReadBatchSection must use the same key names, or a written value is lost
 * to its default on reading. Reading brings numbers into range but takes strings as they are;
 * checking a name or module key is a separate call.
 */
#include "main/core/BatchCommandFile.h"
#include "tavrel/Cp1252.h"

#include "main/core/ModuleTable.h"
#include "base/core/IniFile.h"

namespace tavrel::app {

const char* BatchRecordingTypeName(int type) {
    switch (type) {
    case BatchSaveAsQel:
        return "Save As Qel";
    case BatchImportExcel:
        return "Import Excel Spreadsheet";
    case BatchExportExcel:
        return "Export Excel Spreadsheet";
    case BatchExportSimple:
        return "Export Simple Excel Spreadsheet";
    case BatchImportCsv:
        return "Import CSV";
    case BatchExportCsv:
        return "Export CSV";
    default:
        return "";
    }
}

// At most one digit goes: a name ending in "12" keeps the "1". The empty test comes first because
// back() needs a character.
std::string BatchModuleKey(std::string_view module) {
    std::string key(module);
    if (!key.empty() && key.back() >= '0' && key.back() <= '9')
        key.pop_back();
    return key;
}

std::optional<std::string> BatchPlayableModule(std::string_view key) {
    if (key.empty())
        return std::nullopt;
    // The form with the digit is tried first. A key that already ends in a digit fails the second
    // test below even when the table lists it, so a stored "PRINCAXES7" is not taken as it stands.
    std::string withDigit(key);
    withDigit += '7';
    if (IsCalcModule(withDigit))
        return withDigit;
    // SETGRADIENT and TRAITENVLINK are in the table without a digit.
    if (IsCalcModule(key) && (key.back() < '0' || key.back() > '9'))
        return std::string(key);
    return std::nullopt;
}

bool IsBareBatchCommandName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    // "a..b" passes, while "../b" fails at the slash. A zero byte is refused because system calls
    // that take C strings would end the name there.
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0')
            return false;
    return true;
}

std::string BatchCommandNameFault(std::string_view name) {
    // The longest companion's suffix, ".GROUPS2.TMP", goes behind the
    // command file's whole name; a file name holds at most 255 bytes.
    constexpr std::size_t longest = 255 - 5 - 12;
    if (name.empty())
        return "The name is empty.";
    // Validity is settled before the loop below, which takes a character's length from its first
    // byte alone.
    if (!cp1252::isUtf8(name))
        return "The name is not valid text.";
    if (!IsBareBatchCommandName(name))
        return "A command name cannot hold \"/\", \"\\\", \":\" or be \".\" or \"..\".";
    for (const char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return "A command name cannot hold control characters.";
    if (name.front() == ' ' || name.back() == ' ')
        return "A command name cannot begin or end with a blank: a batch set would not keep it.";
    std::string lostChars;
    // Takes one whole UTF-8 character per pass, so `lost` speaks of that character alone. A
    // character that cannot be kept enters lostChars once, however often the name holds it.
    for (std::size_t i = 0; i < name.size();) {
        std::size_t n = 1;
        const unsigned char lead = static_cast<unsigned char>(name[i]);
        if (lead >= 0xF0)
            n = 4;
        else if (lead >= 0xE0)
            n = 3;
        else if (lead >= 0xC0)
            n = 2;
        bool lost = false;
        (void)cp1252::fromUtf8(name.substr(i, n), lost);
        if (lost && lostChars.find(name.substr(i, n)) == std::string::npos)
            lostChars += name.substr(i, n);
        i += n;
    }
    if (!lostChars.empty())
        return "Batch sets keep command names in the Windows-1252 character set, which has no \"" +
               lostChars + "\".";
    // The limit works out at 238 and counts bytes, not characters: an accented letter of two UTF-8
    // bytes uses up two.
    if (name.size() > longest)
        return "The name is longer than " + std::to_string(longest) +
               " bytes, the most a command file can have.";
    return {};
}

void WriteBatchSection(IniFile& file, const BatchCommandRecord& r) {
    const char* s = BatchSection;
    file.writeString(s, "Batch Version", r.version);
    file.writeInteger(s, "Recording Type", r.recordingType);
    file.writeString(s, "Run", r.run);
    file.writeInteger(s, "Main Option", r.mainOption);
    file.writeInteger(s, "Second Option", r.secondOption);
    file.writeInteger(s, "Results Option", r.resultsOption);
    file.writeString(s, "Main Matrix", r.mainMatrix);
    file.writeString(s, "Second Matrix", r.secondMatrix);
    file.writeString(s, "Results File", r.resultsFile);
    file.writeString(s, "Glean From", r.gleanFrom);
    file.writeString(s, "Glean Analysis", r.gleanAnalysis);
    file.writeString(s, "Dll", r.moduleKey);
    file.writeInteger(s, "Main or Second", r.mainOrSecond);
    file.writeString(s, "Excel File", r.excelFile);
    file.writeInteger(s, "Sheet", r.sheet);
    file.writeBool(s, "Graph Created", r.graphCreated);
    file.writeBool(s, "Have Choices", r.haveChoices);
}

namespace {
int smallInt(const IniFile& f, const char* key, int lo, int hi, int def) {
    // The range is tested on the 64-bit value before the cast; 4294967297 would otherwise turn
    // into 1. A value out of range becomes `def`, not the nearest bound: a sheet of 300 reads as
    // 0, not 255.
    const std::int64_t v = f.readInteger(BatchSection, key, def);
    return v < lo || v > hi ? def : static_cast<int>(v);
}
} // namespace

BatchCommandRecord ReadBatchSection(const IniFile& f) {
    const char* s = BatchSection;
    BatchCommandRecord r;
    // The empty default replaces the program's own version that a new record starts with, so a
    // section without this key does not pass for one written by the running version.
    r.version = f.readString(s, "Batch Version", "");
    // Values outside their ranges would index the type table or the
    // dialog's radio groups: they take the first choice.
    r.recordingType = smallInt(f, "Recording Type", 0, 7, 0);
    r.run = f.readString(s, "Run", "X");
    r.mainOption = smallInt(f, "Main Option", 0, 2, 0);
    r.secondOption = smallInt(f, "Second Option", 0, 2, 0);
    r.resultsOption = smallInt(f, "Results Option", 0, 1, 0);
    r.mainMatrix = f.readString(s, "Main Matrix");
    r.secondMatrix = f.readString(s, "Second Matrix");
    r.resultsFile = f.readString(s, "Results File");
    r.gleanFrom = f.readString(s, "Glean From");
    r.gleanAnalysis = f.readString(s, "Glean Analysis");
    r.moduleKey = f.readString(s, "Dll");
    r.mainOrSecond = smallInt(f, "Main or Second", 0, 2, 0);
    r.excelFile = f.readString(s, "Excel File");
    r.sheet = smallInt(f, "Sheet", 0, 255, 0);
    r.graphCreated = f.readBool(s, "Graph Created", false);
    r.haveChoices = f.readBool(s, "Have Choices", false);
    return r;
}

} // namespace tavrel::app
