/*
 * Reads the run's settings from two text files in strict line order. The first file gives the
 * version and description; the second is searched for by name, then read as one leading line
 * followed by a label line and a value line per item. Reading stops at the first failure, so
 * values read before it remain in the options while later ones keep their defaults.
 */
#include "datasketch7/ProfileOptionsReader.h"

#include "calc/FieldFormat.h"
#include "calc/OptionsReader.h"
#include "calc/TextFile.h"

#include "tavrel/WorkFiles.h"

#include <charconv>
#include <filesystem>

namespace datasketch {

namespace {

std::string fixedWidth(const std::string& line, std::size_t width) {
    std::string s = line.substr(0, width);
    s.resize(width, ' ');
    return s;
}

// An I10 field: blanks read as 0; anything else must be one integer.
bool readInteger(const std::string& line, std::int32_t& value) {
    // Only the first 10 characters count; text further along the line is ignored.
    const std::string field = line.substr(0, 10);
    const std::string_view t = calc::fmt::trimLeft(calc::fmt::trimRight(field));
    if (t.empty()) {
        value = 0;
        return true;
    }
    const char* first = t.data();
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over first.
    if (*first == '+')
        ++first;
    const auto [ptr, ec] = std::from_chars(first, t.data() + t.size(), value);
    // The whole field must be used up: "12" passes, while "12.5" stops at the point and fails, as
    // does a number too large for 32 bits.
    return ec == std::errc() && ptr == t.data() + t.size();
}

void noteReadError(std::int32_t item) {
    calc::TextFile log;
    if (log.open(calc::OptionsErrorLog, calc::TextFile::Mode::Append)) {
        log.writeLine("");
        log.writeLine("");
        log.writeLine(" Error reading options file, item:" + calc::fmt::I(item, 3));
    }
}

} // namespace

std::string findAdvisorFile() {
    std::error_code ec;
    const std::string wanted = tavrel::workfiles::AdvisorAnswers;
    // With the error code form, a folder that cannot be opened gives an empty loop and so an empty
    // name.
    for (const auto& entry : std::filesystem::directory_iterator(".", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() != wanted.size())
            continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i) {
            const auto lower = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            };
            same = lower(name[i]) == lower(wanted[i]);
        }
        if (same && entry.is_regular_file(ec))
            return name;
    }
    return {};
}

void READPROFOPTS(std::int32_t& ierr, std::int32_t& fileCode, std::int32_t& row, ProfileOptions& options) {
    ierr = 0;
    fileCode = 0;
    row = 0;
    const auto fail = [&](std::int32_t item) {
        noteReadError(item);
        ierr = 15;
        fileCode = 6;
        row = item;
    };
    {
        calc::TextFile opt;
        if (!opt.open(tavrel::workfiles::OptionsFile, calc::TextFile::Mode::Read)) {
            ierr = 11;
            return;
        }
        std::string version, label, description;
        // An end of file before the description counts as a read error.
        if (!opt.readLine(version) || !opt.readLine(label) || !opt.readLine(description))
            return fail(1);
        options.version = fixedWidth(version, 20);
        options.description = fixedWidth(description, 80);
    }
    const std::string advisorName = findAdvisorFile();
    calc::TextFile adv;
    if (advisorName.empty() || !adv.open(advisorName, calc::TextFile::Mode::Read)) {
        ierr = 1;
        fileCode = 59;
        return;
    }
    std::string line;
    // A missing leading line reports row 2, the same row as a failure in item 1.
    if (!adv.readLine(line))
        return fail(2);
    for (std::int32_t item = 1; item <= 53; ++item) {
        std::string label, value;
        if (!adv.readLine(label) || !adv.readLine(value))
            return fail(item + 1);
        // Both lines of an item are consumed before its number is looked at, so the skipped items
        // 5, 6 and 11 still keep labels and values in step.
        if (item == 7)
            options.mainPath = fixedWidth(value, 240);
        else if (item == 8)
            options.secondPath = fixedWidth(value, 240);
        else if (item == 5 || item == 6 || item == 11)
            continue;
        else if (!readInteger(value, options.advisorInts[static_cast<std::size_t>(item)]))
            return fail(item + 1);
    }
}

} // namespace datasketch
