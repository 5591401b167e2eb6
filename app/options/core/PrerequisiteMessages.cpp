// Prerequisite check texts and record tests.
#include "options/core/PrerequisiteMessages.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "base/core/GraphFileReader.h"

#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace tavrel::app {

namespace {

std::string num(long long n) {
    return std::to_string(n);
}

// Positions are 1-based, and one outside the list gives an empty name rather than a bad access.
// The empty string is static because the result is a reference that must outlive the call.
const std::string& nameAt(const std::vector<std::string>& list, std::size_t position) {
    static const std::string empty;
    return position >= 1 && position <= list.size() ? list[position - 1] : empty;
}

} // namespace

std::string MatrixOpenMessage(const TChildParams& slot) {
    return slot.name + " matrix required for this analysis.";
}

std::string MatrixFileGoneMessage(const std::string& path) {
    return path + "\rwas moved or deleted. Open the matrix from its new place before running an analysis "
                  "that uses it.";
}

std::string DataErrorsMessage(const TChildParams& slot) {
    return ShownFileName(slot) +
           " has data errors that must be resolved before any analysis.\r\rDo you want to do the repair now?";
}

// The counts shown are those of the name lists, not the dataRows that SlotSize prefers.
std::string StandsCountMessage(const TChildParams& a, const TChildParams& b) {
    return a.name + " matrix " + a.rowEntity + " with " + num(static_cast<long long>(a.rowNames.size())) +
           " entites" + " do not match " + b.name + " matrix " + b.rowEntity + " with " +
           num(static_cast<long long>(b.rowNames.size())) + " entites.";
}

std::string StandsNameMessage(const TChildParams& a, const TChildParams& b, std::size_t position) {
    // The row number is where the name sits in the matrix file, below its
    // four header rows, so users can find it in the spreadsheet.
    std::string hint = "Row names need to match and in same order";
    // Only a comparison against the second slot adds the exception; with another slot as b the
    // sentence simply ends.
    hint += b.slotNumber == SecondSlot ? ", unless labeling from second matrix." : ".";
    // Position 1 is shown as row 5. `position` is the 1-based result of FirstNameMismatch; a 0
    // from there means no mismatch and should not reach this text.
    return a.rowEntity + " row " + num(static_cast<long long>(position) + 4) + " name " +
           nameAt(a.rowNames, position) + " of " + a.name + " matrix doesn't match " +
           nameAt(b.rowNames, position) + " of " + b.name + " matrix.\r\r" + hint +
           "\r\rDo you wish to see the details for all unmatched cells?";
}

std::string TraitsCountMessage(const TChildParams& main, const TChildParams& traits) {
    return "Main matrix " + main.columnEntity + " with " +
           num(static_cast<long long>(main.columnNames.size())) + " entites" +
           " do not match traits matrix " + traits.rowEntity + " with " +
           num(static_cast<long long>(traits.rowNames.size())) + " entites.";
}

std::string TraitsNameMessage(const TChildParams& main, const TChildParams& traits, std::size_t position) {
    // Column numbers are shifted by four like the row numbers of StandsNameMessage: position 3 is
    // shown as column 7.
    return main.columnEntity + " column " + num(static_cast<long long>(position) + 4) + " name " +
           nameAt(main.columnNames, position) + " of main matrix doesn't match " +
           nameAt(traits.rowNames, position) +
           " of traits matrix.\r\rMain matrix column names need to match and in same order as traits matrix "
           "row "
           "names.\r\rDo you wish to see the details for all unmatched cells?";
}

// A `kind` of 0 names the rows and other values the columns, the same reading as in SlotSize, so
// one `kind` can serve both calls.
std::string MatrixMinimumMessage(const TChildParams& slot, int kind, long long count, long long minimum) {
    return slot.name + " Matrix has only " + num(count) + " " +
           (kind == 0 ? slot.rowEntity : slot.columnEntity) + ".\rMinimum of " + num(minimum) + " required.";
}

std::string CondensedNamesMessage(const TChildParams& slot) {
    return slot.name + " Matrix has row or column indentifiers with greater than 8 "
                       "characters.\rDecorana/TWINSPAN Condensed "
                       "supports only 8 characters.\rIndentifiers will be truncated to 8 characters.\r\rDo "
                       "you want to continue?";
}

std::string ThreeAxesMessage(std::string_view fileName) {
    return std::string(fileName) +
           " does not have at least 3 axes.\r3 axes are required for 3D ordination graphing.";
}

// Only the common length is compared, so {"a","b"} against {"a","b","c"} gives 0. Lists of
// different length need the count check as well; this result alone does not prove them equal. The
// order counts too: the same names in another order are a mismatch.
std::size_t FirstNameMismatch(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return i + 1;
    return 0;
}

// A recorded data count above 0 wins; otherwise the number of names stands in for it, which covers
// a slot whose dataRows or dataColumns was not filled.
long long SlotSize(const TChildParams& slot, int kind) {
    if (kind == 0)
        return slot.dataRows > 0 ? slot.dataRows : static_cast<long long>(slot.rowNames.size());
    return slot.dataColumns > 0 ? slot.dataColumns : static_cast<long long>(slot.columnNames.size());
}

// A name of exactly 8 bytes passes. The length is in bytes, so in a multibyte encoding a name of
// fewer than 9 letters can count as long.
bool HasLongIdentifiers(const TChildParams& slot) {
    for (const std::string& n : slot.rowNames)
        if (n.size() > 8)
            return true;
    for (const std::string& n : slot.columnNames)
        if (n.size() > 8)
            return true;
    return false;
}

// The finite test is needed because infinity equals its own floor and would pass as a whole
// number. 3.0 passes, 2.5 does not.
bool GroupCellNumberPasses(double value) {
    return std::isfinite(value) && std::floor(value) == value;
}

bool GroupCellTextPasses(std::string_view text, char decimal) {
    const std::string t = Trim(text);
    // A blank cell passes, being a missing value and not a wrong one.
    if (t.empty())
        return true;
    // Read with the user's separator only: "2.5" under a comma locale is no
    // number to the user and so is not judged.
    if (decimal != '.' && t.find('.') != std::string::npos)
        return true;
    double value = 0.0;
    // ParseWholeReal is given a point as separator, so the user's is converted first: under a
    // comma "4,0" becomes "4.0" and passes. Text such as "oak" does not parse and is passed over.
    if (!ParseWholeReal(LocalDecimalToDot(t, decimal), value))
        return true;
    return GroupCellNumberPasses(value);
}

bool LineHasThirdAxis(std::string_view line) {
    return graphs::graphLineAxisCount(std::string(line)) >= 3;
}

ThreeAxesResult ReadThreeAxes(const std::string& path) {
    // A slot whose file was let go keeps only its folder: a folder is no
    // graph file, though a stream opens on it.
    std::error_code ec;
    // The error_code form reports a failed lookup as "not regular" instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec))
        return ThreeAxesResult::Unreadable;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return ThreeAxesResult::Unreadable;
    std::string line, last;
    // `last` ends as the third line, or as the final line of a shorter file; an empty file leaves
    // it empty. The axis test then judges whatever is there, so a short file is reported by that
    // test and not as Unreadable.
    for (int i = 0; i < 3 && std::getline(in, line); ++i) {
        // getline removes only the LF, and the binary stream leaves the CR of a CRLF file in
        // place, where it would become part of the last field.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        last = line;
    }
    return LineHasThirdAxis(last) ? ThreeAxesResult::Present : ThreeAxesResult::Missing;
}

} // namespace tavrel::app
