/*
 * Merges two graph files held as lists of lines. Both lists are taken by value, so they can be
 * widened to the present layout without touching the caller's copies; this has to come before the
 * axes are counted, because that count goes by column position. The outcome starts as Invalid, so
 * an early return reports that unless the axes were found to differ.
 */
#include "main/core/GraphFileAppend.h"

#include <cstdio>

namespace tavrel::app {

namespace {

std::string appendTrimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// Characters first..first+count-1 (1-based) of s, blank when beyond it.
bool blankAt(const std::string& s, std::size_t first, std::size_t count) {
    // This test also keeps substr from throwing on a start beyond the end of a short line.
    if (s.size() < first)
        return true;
    return appendTrimmed(s.substr(first - 1, count)).empty();
}

// The item count and its suffix (" points") of a count line.
bool countOf(const std::string& line, long& count, std::string& suffix) {
    const std::string t = appendTrimmed(line);
    const auto blank = t.find(' ');
    const std::string number = blank == std::string::npos ? t : t.substr(0, blank);
    // The suffix keeps its leading blank, so "12 points" gives 12 and " points", ready to follow a
    // new number.
    suffix = blank == std::string::npos ? std::string() : t.substr(blank);
    // Nine digits at most keep the count, and the sum of two counts, within a 32-bit long:
    // 999999999 twice is 1999999998.
    if (number.empty() || number.size() > 9)
        return false;
    count = 0;
    for (char c : number) {
        if (c < '0' || c > '9')
            return false;
        count = count * 10 + (c - '0');
    }
    return true;
}

} // namespace

void ConvertOldGraphLayout(std::vector<std::string>& lines) {
    // The first item line decides for the whole list: its first decimal point at offset 14,
    // counted from 0 after trimming, marks the older layout.
    if (lines.size() < 3 || appendTrimmed(lines[2]).find('.') != 14)
        return;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        std::string& line = lines[i];
        // Each insertion counts on the ones before it. Old offset 18 moves to 23 and then 24, and
        // old offset 29 to 34, 35 and then 36, where GraphFileAxisCount looks for the second and
        // third axis. The min keeps a line shorter than 8 characters from making insert throw.
        line.insert(std::min<std::size_t>(8, line.size()), 5, ' ');
        if (line.size() > 24)
            line.insert(23, 1, ' ');
        if (line.size() > 36)
            line.insert(35, 1, ' ');
    }
}

int GraphFileAxisCount(const std::string& firstItemLine) {
    const std::string t = appendTrimmed(firstItemLine);
    // An item line of 24 characters gives 2 + 0 - 1 = 1, one of 36 gives 2 + 1 - 1 = 2 and one of
    // 48 gives 2 + 1 - 0 = 3.
    return 2 + (blankAt(t, 25, 12) ? 0 : 1) - (blankAt(t, 37, 12) ? 1 : 0);
}

GraphFileAppendResult AppendGraphFileLines(std::vector<std::string> appended,
                                           std::vector<std::string> target) {
    GraphFileAppendResult r;
    if (appended.size() < 3 || target.size() <= 2)
        return r;
    ConvertOldGraphLayout(appended);
    ConvertOldGraphLayout(target);
    r.appendedAxes = GraphFileAxisCount(appended[2]);
    r.presentAxes = GraphFileAxisCount(target[2]);
    if (r.appendedAxes != r.presentAxes) {
        r.outcome = GraphFileAppendResult::Outcome::AxesDiffer;
        return r;
    }
    std::string targetSuffix, appendedSuffix;
    if (!countOf(target[1], r.presentCount, targetSuffix) ||
        !countOf(appended[1], r.appendedCount, appendedSuffix))
        return r;
    // Counts beyond the lines a file holds would read past its items.
    const auto present = static_cast<std::size_t>(r.presentCount);
    const auto added = static_cast<std::size_t>(r.appendedCount);
    // The title and the count line are not items, so a file of five lines may claim three at most.
    // This also keeps the iterator ranges below inside the vectors.
    if (present > target.size() - 2 || added > appended.size() - 2)
        return r;
    char count[32];
    // The sum is right-aligned in seven places and takes the target's suffix: 12 and 30 give "
    // 42" and then " points".
    std::snprintf(count, sizeof count, "%7ld", r.presentCount + r.appendedCount);
    r.lines.reserve(target.size() + appended.size() - 2);
    r.lines.push_back(target[0]);
    r.lines.push_back(count + targetSuffix);
    r.lines.insert(r.lines.end(), target.begin() + 2,
                   target.begin() + 2 + static_cast<std::ptrdiff_t>(present));
    r.lines.insert(r.lines.end(), appended.begin() + 2,
                   appended.begin() + 2 + static_cast<std::ptrdiff_t>(added));
    // What follows the items is added only after both blocks of items, so that the summed count
    // covers one unbroken run of lines.
    r.lines.insert(r.lines.end(), target.begin() + 2 + static_cast<std::ptrdiff_t>(present), target.end());
    r.lines.insert(r.lines.end(), appended.begin() + 2 + static_cast<std::ptrdiff_t>(added), appended.end());
    r.outcome = GraphFileAppendResult::Outcome::Merged;
    return r;
}

} // namespace tavrel::app
