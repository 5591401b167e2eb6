/*
 * Writes a copy of a matrix in which chosen cell values are replaced, and reports the replacements
 * made. DistinctValues collects the values a column holds, from which a recoding can be chosen.
 * write() passes this object to QelMatrixWriter as the source of cells; cell() reads each one from
 * the input, recodes it and notes the change in lines_, which Report can lay out as text.
 */
#include "matrix/core/RecodedMatrixWriter.h"

#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/QelCellTextRule.h"

#include <cmath>
#include <utility>

namespace tavrel::app {

namespace {

// Letter case folded the way the program's sorted lists compare names
// (Windows-1252 letters included).
std::string folded(const std::string& text) {
    // Lower case moves to upper: 0xE9 becomes 0xC9 and 0x9A becomes 0x8A. 0xF7 is left alone
    // because it is the division sign, and 0xFF has its capital at 0x9F, outside both shifts.
    std::string out(text);
    for (char& ch : out) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            ch = static_cast<char>(c - 32);
        else if (c == 0x9A || c == 0x9C || c == 0x9E)
            ch = static_cast<char>(c - 16);
        else if (c == 0xFF)
            ch = static_cast<char>(0x9F);
    }
    return out;
}

} // namespace

std::map<std::int64_t, std::vector<std::string>>
RecodedMatrixWriter::DistinctValues(const TChildParams& slot, MatrixCellInput& cells,
                                    const std::vector<std::int64_t>& columns) {
    std::map<std::int64_t, std::map<std::string, std::string>> byKey;
    std::int64_t last = 0;
    for (std::int64_t c : columns) {
        // Creates the entry up front, so a column without values still gets an empty list.
        // Duplicate columns collapse, and the map makes the reads of a row run in ascending column
        // order.
        byKey[c];
        last = std::max(last, c);
    }
    cells.setSequential(last);
    MatrixInputCell in;
    // Data starts at row 4, so 10 data rows are rows 4 to 13. Widening first keeps the addition
    // from overflowing.
    const std::int64_t lastRow = std::int64_t{slot.dataRows} + 3;
    for (std::int64_t row = 4; row <= lastRow; ++row) {
        for (auto& [column, values] : byKey) {
            if (!cells.read(row, column, in) || in.kind == MatrixInputCell::Kind::Empty || in.text.empty())
                continue;
            // The first spelling met wins: "Red" in row 4 and "RED" in row 9 give the single value
            // "Red". The folded key also sets the order of the list.
            values.emplace(folded(in.text), in.text);
        }
    }
    std::map<std::int64_t, std::vector<std::string>> out;
    for (auto& [column, values] : byKey) {
        std::vector<std::string>& list = out[column];
        list.reserve(values.size());
        for (auto& [key, text] : values)
            list.push_back(std::move(text));
    }
    return out;
}

RecodedMatrixWriter::RecodedMatrixWriter(const TChildParams& slot, MatrixCellInput& cells, Recoding recoding)
    : slot_(slot), cells_(cells), recoding_(std::move(recoding)) {
    // New values are trimmed once here; one that comes out empty makes cell() keep the old value.
    for (auto& [column, values] : recoding_)
        for (auto& [old, now] : values)
            now = TrimmedCellText(now);
    cells_.setSequential(std::max<std::int64_t>(slot_.dataColumns, 0));
}

QelWriteResult RecodedMatrixWriter::write(const std::filesystem::path& file, ProgressSink& progress,
                                          QelWriter& writer) {
    // Both are reset so that the object can write again. cell() fills them during the write, and a
    // failed result clears the lines so that no recodings are reported for it.
    readFailed_ = false;
    lines_.clear();
    QelWriteResult result = QelMatrixWriter::write(file, *this, progress, writer);
    result = QelMatrixWriter::discardIfReadFailed(std::move(result), file, readFailed_);
    if (!result.ok())
        lines_.clear();
    return result;
}

void RecodedMatrixWriter::cell(std::int64_t row, std::int64_t column, QelCell& out) {
    // cell() returns nothing, so a failed read is remembered here and dealt with once the write is
    // over.
    if (!cells_.read(row, column, in_))
        readFailed_ = true;
    // Tested before the recoding, so an empty cell is never given a new value.
    if (in_.kind == MatrixInputCell::Kind::Empty) {
        out.setEmpty();
        return;
    }
    if (row > 3 && column > 0) {
        const auto it = recoding_.find(column);
        if (it != recoding_.end()) {
            const auto found = it->second.find(in_.text);
            if (found != it->second.end() && !found->second.empty()) {
                out.setText(found->second);
                // Columns count from 1 but the names from 0: column 3 uses columnNames[2]. A
                // missing name leaves the field blank.
                const std::size_t c = static_cast<std::size_t>(column - 1);
                const std::string name = c < slot_.columnNames.size() ? slot_.columnNames[c] : std::string();
                // Inserting drops repeats, so the same change in 500 rows gives one line. The
                // widths must match the heading in Report.
                lines_.insert(PadRight(name, 13) + PadRight(in_.text, 21) + PadRight(found->second, 21));
                return;
            }
        }
    }
    // Finite numbers outside header text cells keep their exact value; the rest is decided from
    // its text.
    if (in_.kind == MatrixInputCell::Kind::Number && !isHeaderTextCell(row, column) &&
        std::isfinite(in_.number)) {
        out.setNumber(in_.number);
        return;
    }
    applyCellTextRule(row, column, in_.text, cells_.decimalSeparator(), out);
}

std::string RecodedMatrixWriter::Report(const std::set<std::string>& lines,
                                        std::chrono::system_clock::time_point when) {
    // Made once, so the opening and closing date lines agree.
    const std::string date = ResultDateLine(when);
    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += "\r\n";
    };
    line("");
    line("");
    line(TitleBanner("Recoding Values"));
    line(std::string("Tavrel, ") + ResultProgramVersion);
    line(date);
    line("");
    line(PadRight("Variable", 13) + PadRight("Old Value", 21) + PadRight("New Value", 21));
    for (const std::string& l : lines)
        line(l);
    line("");
    line(TitleBanner("Recoding Completed"));
    line(date);
    return out;
}

} // namespace tavrel::app
