/*
 * Converts batch sets between text and BatchSet and checks their run marks. Reading goes from
 * ReadBatchSetFile to ParseBatchSet, which stops at the first fault; writing goes from
 * WriteBatchSetFile through FormatBatchSet. Both directions number the row keys from 1
 * ("Command1", "Run1"), and their key names must stay alike. After a bad row `set` still holds the
 * rows before it, so the status has to be looked at first.
 */
#include "main/core/BatchSetFile.h"

#include "main/core/BatchCommandFile.h"
#include "base/core/IniFile.h"
#include "tavrel/ProgramVersion.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace tavrel::app {

// The bounds are tested in long long, before the cast could cut the value.
int ClampBatchIterations(long long value) {
    if (value < 1)
        return 1;
    if (value > BatchMaxIterations)
        return BatchMaxIterations;
    return static_cast<int>(value);
}

BatchSetReadResult ParseBatchSet(std::string_view text, BatchSet& set) {
    IniFile ini;
    ini.parse(text);
    const char* s = BatchSection;
    set = BatchSet{};
    const std::string version = ini.readString(s, "Batch Version", "");
    // Compares the text before the first dot: "7" and "7.1" pass, "71.0" and a missing version do
    // not.
    if (version.substr(0, version.find('.')) != "7")
        return {BatchSetReadStatus::OtherVersion, version};
    set.deleteResults = ini.readBool(s, "Delete Results", true);
    std::int64_t count = ini.readInteger(s, "Count", 0);
    const std::int64_t present = static_cast<std::int64_t>(ini.keys(s).size());
    if (count < 0)
        count = 0;
    // A row needs at least its command key, so there cannot be more rows than keys. A huge Count
    // in a damaged file therefore cannot drive the loop far.
    if (count > present)
        count = present;
    for (std::int64_t i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        BatchSetRow row;
        row.command = ini.readString(s, "Command" + n);
        if (!IsBareBatchCommandName(row.command))
            return {BatchSetReadStatus::BadRow, row.command};
        row.run = ini.readString(s, "Run" + n, "X");
        row.loopBegin = ini.readString(s, "Loop Begin" + n);
        row.loopEnd = ini.readString(s, "Loop End" + n);
        const std::string it = ini.readString(s, "Iterations" + n, "1");
        long long value = 0;
        // The whole text must be a number: "12x" makes a bad row. "99999999999999999999" overflows
        // long long but is all digits, so it becomes BatchMaxIterations; "0" becomes 1 through the
        // clamp.
        const auto [end, ec] = std::from_chars(it.data(), it.data() + it.size(), value);
        if (ec == std::errc::result_out_of_range && end == it.data() + it.size())
            value = BatchMaxIterations;
        else if (ec != std::errc() || end != it.data() + it.size())
            return {BatchSetReadStatus::BadRow, it};
        row.iterations = ClampBatchIterations(value);
        set.rows.push_back(std::move(row));
    }
    return {};
}

BatchSetReadResult ReadBatchSetFile(const std::string& path, BatchSet& set) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {BatchSetReadStatus::Unreadable, path};
    std::ostringstream text;
    // An empty file gives empty text, so the version is missing and the result is OtherVersion,
    // not Unreadable.
    text << in.rdbuf();
    return ParseBatchSet(text.str(), set);
}

std::string FormatBatchSet(const BatchSet& set) {
    IniFile ini;
    const char* s = BatchSection;
    ini.writeString(s, "Batch Version", tavrel::ProgramVersion);
    ini.writeBool(s, "Delete Results", set.deleteResults);
    ini.writeInteger(s, "Count", static_cast<std::int64_t>(set.rows.size()));
    for (std::size_t i = 0; i < set.rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        const BatchSetRow& row = set.rows[i];
        ini.writeString(s, "Command" + n, row.command);
        ini.writeString(s, "Run" + n, row.run);
        ini.writeString(s, "Loop Begin" + n, row.loopBegin);
        ini.writeInteger(s, "Iterations" + n, row.iterations);
        ini.writeString(s, "Loop End" + n, row.loopEnd);
    }
    return ini.text();
}

bool WriteBatchSetFile(const std::string& path, const BatchSet& set, std::string* reason) {
    IniFile ini;
    ini.parse(FormatBatchSet(set));
    return ini.save(path, reason);
}

std::string CheckBatchRunMarks(const std::vector<BatchSetRow>& rows) {
    int marked = 0, begins = 0, ends = 0;
    for (const BatchSetRow& row : rows) {
        if (row.run != BatchRunMark)
            continue;
        ++marked;
        // The comparison adds 1 or 0. A row with both marks, a loop of one row, counts on both
        // sides. Only the totals are compared, not the order of the marks.
        begins += row.loopBegin == BatchLoopBeginMark;
        ends += row.loopEnd == BatchLoopEndMark;
    }
    if (begins != ends)
        return "Loop Begin: " + std::to_string(begins) + "\nLoop End:   " + std::to_string(ends) +
               "\n\nOf the set Commands that are checked to Run,\n"
               "the \"Loop Begin\" count must equal the \"Loop End\" count.";
    if (marked == 0)
        return "Nothing selected to run";
    return {};
}

} // namespace tavrel::app
