/*
 * Turns a column of values into numbered groups and removes those the user excluded. ALLOCGROUPS
 * collects the distinct codes with their sizes, calls READGROUPS when codes are to be excluded,
 * and writes its findings to the result file. KEEPGROUPS runs ALLOCGROUPS and then renumbers what
 * is left without gaps. A status of 0 means success; any other is passed straight up, and the
 * outputs are then not complete.
 */
#include "calc/GroupFiles.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/FieldReader.h"
#include "calc/IntConversion.h"
#include "calc/TextFile.h"
#include "tavrel/GroupFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace calc {

namespace {

constexpr int32_t FILE_TEMP_READ = 7; // "Error reading temporary file."

} // namespace

// `selector` is 1 or 2 and picks both the file and its error number. At most `capacity` codes are
// taken, and lines after that are not looked at. A line whose code field is blank counts as code
// 0, because readInt reads blanks as zero.
int32_t READGROUPS(int32_t* codes, int32_t capacity, int32_t& count, int32_t selector) {
    if (selector != 1 && selector != 2)
        return ERRREPORT(60, 0, 0);
    const int32_t readError = selector == 1 ? 122 : 123;
    TextFile file;
    if (!file.open(tavrel::GroupFileName(selector - 1), TextFile::Mode::Read))
        return ERRREPORT(124, FILE_TEMP_READ, 0);
    std::string line;
    for (int heading = 0; heading < tavrel::GroupFileHeadingLines; ++heading)
        if (!file.readLine(line))
            return ERRREPORT(readError, FILE_TEMP_READ, 0);
    count = 0;
    while (count < capacity) {
        if (!file.readLine(line)) {
            // readLine returns false at the end of the file and on an error alike; only the end is
            // a normal finish.
            if (file.atEnd())
                break;
            return ERRREPORT(readError, FILE_TEMP_READ, 0);
        }
        int32_t code = 0;
        if (!fmt::readInt(fmt::column(line, 1, tavrel::GroupFileCodeWidth), code))
            return ERRREPORT(readError, FILE_TEMP_READ, 0);
        codes[count++] = code;
    }
    return 0;
}

// Groups are numbered in the order their values first appear. Values 3, 7, 3 give groupValues {3,
// 7}, groupSizes {2, 1} and rowGroups {1, 2, 1}: the row numbers count from 1, the arrays from 0.
// groupValues, groupSizes and excludedCodes need room for maxGroups entries, rowGroups for one per
// row.
int32_t ALLOCGROUPS(const float* values, int32_t rows, int32_t maxGroups, int32_t* groupValues,
                    int32_t* groupSizes, int32_t* rowGroups, int32_t mode, int32_t reportFlag,
                    int32_t selector, int32_t* excludedCodes, int32_t& exclusion, int32_t& groups,
                    TextFile& result, const std::vector<std::string>& rowNames, const GroupName& groupName) {
    const bool blocks = mode == 1;
    UPDATE(blocks ? "Allocating data to blocks..." : "Allocating data to groups...", cancelFlag());
    if (const int32_t st = CANCELCHECK(cancelFlag()); st != 0)
        return st;

    groups = 0;
    for (int32_t r = 0; r < rows; ++r) {
        // Values beyond the 32-bit range (and NaN) are pinned, not cast.
        const int32_t v = truncatedInt32(values[r]);
        int32_t g = 0;
        while (g < groups && groupValues[g] != v)
            ++g;
        if (g < groups) {
            ++groupSizes[g];
        } else {
            if (groups >= maxGroups) {
                // On this error `groups` is maxGroups + 1, one more than the entries filled, so it
                // must not be used as a loop bound over the arrays.
                groups = groups + 1;
                return ERRREPORT(blocks ? 165 : 65, 0, 0);
            }
            groupValues[g] = v;
            groupSizes[g] = 1;
            ++groups;
        }
        rowGroups[r] = g + 1;
    }

    // `exclusion` carries a request in and a count out: 2 or more asks for the file of excluded
    // codes, and afterwards it holds how many were read, or 0.
    if (exclusion >= 2) {
        int32_t count = 0;
        if (const int32_t st = READGROUPS(excludedCodes, maxGroups, count, selector); st != 0)
            return st;
        exclusion = count;
    } else {
        exclusion = 0;
    }

    // The codes read count whether or not a group carries them.
    const int32_t left = groups - exclusion;
    if (left == 1)
        return ERRREPORT(66, 0, 0);
    if (left < 1)
        return ERRREPORT(69, 0, 0);

    if (reportFlag == 1) {
        const auto excluded = [&](int32_t v) {
            for (int32_t e = 0; e < exclusion; ++e)
                if (excludedCodes[e] == v)
                    return true;
            return false;
        };
        bool single = false;
        for (int32_t g = 0; g < groups; ++g) {
            // A group of one item is a fault only if it takes part, so excluded groups are passed
            // over.
            if (groupSizes[g] != 1 || excluded(groupValues[g]))
                continue;
            single = true;
            result.writeLine("");
            // `groupName` may be an empty function; the message then shows only the identifier.
            const std::string name = groupName ? std::string(fmt::trimRight(groupName(groupValues[g]))) : "";
            result.writeLine(std::string(blocks ? "Block" : "Group") + (name.empty() ? "" : " " + name) +
                             " with internal identifier =" + fmt::I(groupValues[g], 10) +
                             "  contains only one item.");
            // The scan finds the single row of this group so that the user can look it up by
            // number and name.
            for (int32_t r = 0; r < rows; ++r) {
                if (rowGroups[r] != g + 1)
                    continue;
                const std::string name =
                    static_cast<size_t>(r) < rowNames.size() ? rowNames[r] : std::string();
                result.writeLine(fmt::I(r + 1, 10) + " = row number  " + fmt::A(name, 12) + " = row name");
            }
        }
        if (single) {
            if (blocks) {
                result.writeLine("Suggestion: You may need to delete this block. ");
                result.writeLine(
                    "All blocks must have the same number of items and this must be more than one.");
            } else {
                result.writeLine(
                    "Suggestions: You can redefine your groups or choose to exclude this group.");
            }
            result.writeLine("");
            // The status comes after the loop so that every group with one item is listed, not
            // just the first.
            return ERRREPORT(blocks ? 167 : 67, 0, 0);
        }
        if (exclusion > 0) {
            result.writeLine("");
            std::string line = std::string(8, ' ') + "Code numbers for excluded groups:";
            for (int32_t e = 0; e < exclusion; ++e)
                line += fmt::I(excludedCodes[e], 8);
            // Left open: the caller's next output continues this line.
            result.write(line);
        }
    }
    return 0;
}

int32_t KEEPGROUPS(const float* values, int32_t rows, int32_t maxGroups, int32_t selector, bool exclude,
                   TextFile& result, const std::vector<std::string>& rowNames, KeptGroups& out,
                   const GroupName& groupName) {
    out = KeptGroups{};
    std::vector<int32_t> ids(static_cast<size_t>(maxGroups)), sizes(static_cast<size_t>(maxGroups)),
        rowGroup(static_cast<size_t>(rows)), excluded(static_cast<size_t>(maxGroups));
    // ALLOCGROUPS overwrites this 2 with the number of codes read, which the lines below use as
    // the length of `excluded`.
    int32_t exclusion = exclude ? 2 : 0, groups = 0;
    if (const int32_t st =
            ALLOCGROUPS(values, rows, maxGroups, ids.data(), sizes.data(), rowGroup.data(), 0, 1, selector,
                        excluded.data(), exclusion, groups, result, rowNames, groupName);
        st != 0)
        return st;
    // Ends the line of excluded codes that ALLOCGROUPS left open.
    if (exclusion > 0)
        result.writeLine("");
    out.excluded.assign(excluded.begin(), excluded.begin() + exclusion);
    // Maps old group positions to new ones, with -1 for excluded. Identifiers {3, 7, 9} without 7
    // give {0, -1, 1}, so later arrays can be indexed by group without holes.
    std::vector<int32_t> renumber(static_cast<size_t>(groups), -1);
    for (int32_t g = 0; g < groups; ++g) {
        const int32_t id = ids[static_cast<size_t>(g)];
        if (std::find(out.excluded.begin(), out.excluded.end(), id) != out.excluded.end())
            continue;
        renumber[static_cast<size_t>(g)] = static_cast<int32_t>(out.identifiers.size());
        out.identifiers.push_back(id);
        out.sizes.push_back(sizes[static_cast<size_t>(g)]);
    }
    if (out.identifiers.size() < 2)
        return ERRREPORT(out.identifiers.empty() ? 69 : 66, 0, 0);
    for (int32_t i = 0; i < rows; ++i) {
        // ALLOCGROUPS counts row groups from 1, hence the minus 1; the new numbers count from 0.
        const int32_t g = renumber[static_cast<size_t>(rowGroup[static_cast<size_t>(i)] - 1)];
        if (g < 0)
            continue;
        // keptRows and rowGroup grow together: entry i of one belongs to entry i of the other.
        out.keptRows.push_back(i);
        out.rowGroup.push_back(g);
    }
    return 0;
}

} // namespace calc
