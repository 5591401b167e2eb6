#include "workbook/core/CsvImportText.h"

#include "tavrel/Cp1252.h"
#include "workbook/core/MatrixSheetTransfer.h"
#include "workbook/core/SimpleImport.h"
#include "tavrel/CsvFields.h"
#include "tavrel/DecimalMarks.h"

#include <algorithm>
#include <array>

namespace tavrel::app {

bool LooksLikeText(std::string_view head) {
    if (head.size() > 65536)
        head = head.substr(0, 65536);
    std::size_t controls = 0;
    for (const char c : head) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return false;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            ++controls;
    }
    // A stray control character is tolerated; a file full of them is none.
    return controls * 20 <= head.size();
}

std::vector<std::string> SplitTextLines(std::string_view bytes, bool& byteOrderMark) {
    byteOrderMark = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
    if (byteOrderMark)
        bytes.remove_prefix(3);
    std::vector<std::string> lines;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        while (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
    }
    return lines;
}

bool ConvertUtf8Lines(std::vector<std::string>& lines, bool byteOrderMark,
                      std::unordered_map<std::size_t, std::string>& originals) {
    originals.clear();
    if (!byteOrderMark) {
        bool plain = true;
        for (const std::string& line : lines) {
            if (!cp1252::isUtf8(line))
                return false; // Windows-1252 (or another 8-bit text) as it stands
            if (plain && std::any_of(line.begin(), line.end(), [](char c) { return (c & 0x80) != 0; }))
                plain = false;
        }
        if (plain)
            return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        bool lost = false;
        std::string converted = cp1252::fromUtf8(lines[i], lost);
        if (lost)
            originals.emplace(i, std::move(lines[i]));
        lines[i] = std::move(converted);
    }
    return true;
}

std::unordered_map<std::string, std::string>
LossyPieces(const std::vector<std::string>& lines,
            const std::unordered_map<std::size_t, std::string>& originals, char separator) {
    std::unordered_map<std::string, std::string> lossy;
    for (const auto& [index, original] : originals) {
        if (index >= lines.size())
            continue;
        const std::vector<std::string> now = tavrel::SplitCsvFields(lines[index], separator, true);
        const std::vector<std::string> before = tavrel::SplitCsvFields(original, separator, true);
        for (std::size_t k = 0; k < now.size() && k < before.size(); ++k) {
            bool lost = false;
            (void)cp1252::fromUtf8(before[k], lost);
            if (lost)
                lossy.emplace(now[k], before[k]);
        }
    }
    return lossy;
}

CsvSeparators DetectCsvSeparators(const std::vector<std::string>& lines, CsvSeparators fallback) {
    if (lines.empty())
        return fallback;
    static constexpr std::array<char, 3> Candidates = {'\t', ';', ','};
    CsvSeparators found = fallback;
    std::size_t bestAgreeing = 0, bestFields = 0;
    bool any = false;
    for (const char separator : Candidates) {
        const std::size_t fields = tavrel::CountCsvFields(lines.front(), separator);
        if (fields < 2)
            continue;
        std::size_t agreeing = 0;
        for (const std::string& line : lines)
            if (tavrel::CountCsvFields(line, separator) == fields)
                ++agreeing;
        if (!any || agreeing > bestAgreeing || (agreeing == bestAgreeing && fields > bestFields)) {
            any = true;
            bestAgreeing = agreeing;
            bestFields = fields;
            found.field = separator;
        }
    }
    if (!any)
        return fallback;
    found.decimal = '.';
    if (found.field != ',') {
        // Points that group thousands ("12.000" beside "1,5") are no
        // evidence for a decimal point.
        tavrel::decimals::MarkCounts marks;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> pieces = tavrel::SplitCsvFields(lines[i], found.field, true);
            for (std::size_t k = 1; k < pieces.size(); ++k)
                marks.add(pieces[k]);
        }
        found.decimal = marks.decimal(fallback.field == found.field ? fallback.decimal : '.');
    }
    return found;
}

std::int64_t RemoveSeparatorOnlyLines(std::vector<std::string>& lines, char separator,
                                      std::vector<std::int64_t>* lineNumbers) {
    const auto only = [separator](const std::string& line) {
        if (TrimmedPiece(line).empty())
            return false; // a blank line, skipped as such before
        return std::all_of(line.begin(), line.end(), [separator](char c) {
            return c == separator || c == ' ' || c == '\t' || c == '"';
        });
    };
    const auto before = lines.size();
    if (lineNumbers && lineNumbers->size() == lines.size()) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (only(lines[i]))
                continue;
            if (kept != i) {
                lines[kept] = std::move(lines[i]);
                (*lineNumbers)[kept] = (*lineNumbers)[i];
            }
            ++kept;
        }
        lines.resize(kept);
        lineNumbers->resize(kept);
        return static_cast<std::int64_t>(before - kept);
    }
    lines.erase(std::remove_if(lines.begin(), lines.end(), only), lines.end());
    return static_cast<std::int64_t>(before - lines.size());
}

std::vector<LongCsvRow> LongCsvRows(const std::vector<std::string>& lines, char separator,
                                    std::int32_t lastPiece, bool rowNamesInFile) {
    std::vector<LongCsvRow> rows;
    if (lastPiece < 0)
        return rows;
    const auto columns = static_cast<std::size_t>(rowNamesInFile ? lastPiece : lastPiece + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Cheap test first: a line with no more fields than the header
        // names cannot hold a value beyond them.
        if (tavrel::CountCsvFields(lines[i], separator) <= static_cast<std::size_t>(lastPiece) + 1)
            continue;
        const std::vector<std::string> pieces = tavrel::SplitCsvFields(lines[i], separator, true);
        std::size_t last = pieces.size();
        while (last > 0 && pieces[last - 1].empty())
            --last;
        if (last <= static_cast<std::size_t>(lastPiece) + 1)
            continue;
        LongCsvRow row;
        row.row = static_cast<std::int64_t>(i);
        row.name = rowNamesInFile && !pieces.empty() ? pieces.front() : std::string();
        row.values = rowNamesInFile ? last - 1 : last;
        row.columns = columns;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace tavrel::app
