/*
 * Copies an options text line by line while walking the numbered item table, blanking value lines
 * that hold an absolute path. One read position, shared by the copying lambda and both loops,
 * moves only forward, so each label line must be consumed before its values are counted off.
 */
#include "options/core/OptionsTextFolders.h"

#include "base/core/FileUtils.h"
#include "tavrel/OptionItems.h"

#include <algorithm>

namespace tavrel::app {

namespace to = tavrel::options;

std::string OptionsTextWithoutFolders(std::string_view optionsText) {
    std::string out;
    out.reserve(optionsText.size());
    std::size_t pos = 0;
    // Copies the next line with its line end; with `emptyPath`, a line
    // that holds an absolute path keeps only its line end.
    const auto copyLine = [&](bool emptyPath) {
        if (pos >= optionsText.size())
            return false;
        std::size_t eol = optionsText.find('\n', pos);
        eol = eol == std::string_view::npos ? optionsText.size() : eol + 1;
        std::string_view line = optionsText.substr(pos, eol - pos);
        std::size_t textEnd = line.size();
        while (textEnd > 0 && (line[textEnd - 1] == '\n' || line[textEnd - 1] == '\r'))
            --textEnd;
        // The line end is split off first, so a blanked "D:\x\a.csv\r\n" still leaves "\r\n" and
        // the lines below keep their numbers.
        const std::string_view ending = line.substr(textEnd);
        const std::string_view text = line.substr(0, textEnd);
        if (emptyPath && IsAbsolutePath(text))
            out += ending;
        else
            out += line;
        pos = eol;
        return true;
    };
    copyLine(false); // the version line
    for (int number = 1; number <= to::ItemCount; ++number) {
        if (!copyLine(false)) // label line
            break;
        const int values = to::valueLineCount(to::optionItem(number));
        // Item 1 passes false and is copied whole, even when it looks like a path.
        for (int i = 0; i < values; ++i)
            copyLine(number != 1);
    }
    out.append(optionsText.substr(std::min(pos, optionsText.size())));
    return out;
}

} // namespace tavrel::app
