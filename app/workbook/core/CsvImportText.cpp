/*
 * Takes the bytes of a separated-values file to lines of the program's 8-bit text and works out
 * how those lines fall into fields. SplitTextLines cuts the bytes and reports a byte-order mark,
 * which ConvertUtf8Lines then takes as proof of UTF-8. Lines that lose characters in that step
 * leave their UTF-8 text in a map keyed by line index, and WrittenLines and LossyPieces read it,
 * so the map fits only the line order it was made with. The remaining functions choose the
 * separator, drop empty rows and find rows that are too long. Nothing is kept between calls; the
 * caller's vectors carry it all.
 */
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
    // At most one control character in twenty bytes passes: 5 in 100 bytes is still text (5 * 20
    // <= 100), 6 is not. An empty file has none and passes.
    std::size_t controls = 0;
    for (const char c : head) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, fall below
        // 0x20 and make accented letters count as controls.
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            return false;
        if ((b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f') || b == 0x7F)
            ++controls;
    }
    // A stray control character is tolerated; a file full of them is none.
    return controls * 20 <= head.size();
}

Utf16Text DetectUtf16(std::string_view head) {
    if (head.size() >= 2 && (head.substr(0, 2) == "\xFF\xFE" || head.substr(0, 2) == "\xFE\xFF"))
        return Utf16Text::WithMark;
    if (head.size() > 65536)
        head = head.substr(0, 65536);
    // Latin text in UTF-16 has a NUL beside each letter, all on the same
    // side; a binary file has them anywhere.
    const std::size_t pairs = head.size() / 2;
    // Fewer than four bytes are too little to judge by.
    if (pairs < 2)
        return Utf16Text::None;
    // Counted by even and odd offset: "A\0B\0" gives {0, 2}, the low byte first; with the high
    // byte first it would be {2, 0}. The loop leaves out an odd last byte.
    std::size_t nulAt[2] = {0, 0};
    for (std::size_t i = 0; i < pairs * 2; ++i)
        if (head[i] == '\0')
            ++nulAt[i % 2];
    // Nine tenths of the pairs must have their NUL on one side, so 100 pairs may hold up to 10
    // characters with a non-zero high byte. A single NUL on the other side rules the text out.
    for (int side = 0; side < 2; ++side)
        if (nulAt[side] * 10 >= pairs * 9 && nulAt[1 - side] == 0)
            return Utf16Text::WithoutMark;
    return Utf16Text::None;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    // Reads bytes i and i + 1 without a check; each use below tests the length first.
    const auto unit = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // Each byte after the first carries six bits, the first what is left. U+20AC takes three
    // bytes: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82 AC.
    const auto append = [](std::string& out, char32_t cp) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    };
    constexpr char32_t Replacement = 0xFFFD;
    std::string out;
    // Half the bytes is the exact size for ASCII text; the extra eighth leaves room for some
    // longer characters before the string has to grow.
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const char32_t u = unit(i);
        // A high surrogate needs a whole second unit after it, hence i + 3. D83D DE00 becomes
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of 2 with the loop's own step
        // passes over all four bytes.
        if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                append(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // For a lone surrogate only this one unit is used up, so the unit after it is still read
        // as a character of its own.
        append(out, u >= 0xD800 && u < 0xE000 ? Replacement : u);
    }
    // With an even length the loop ends exactly at the size; anything left is half a unit.
    if (i < bytes.size())
        append(out, Replacement);
    return out;
}

std::vector<std::string> SplitTextLines(std::string_view bytes, bool& byteOrderMark) {
    // `bytes` is made to view this buffer below, so it must live until the last line has been
    // copied out.
    std::string decoded;
    // Only a file with a mark is decoded here. UTF-16 without one goes through the other branch
    // undecoded, so a caller has to ask DetectUtf16 itself.
    if (DetectUtf16(bytes) == Utf16Text::WithMark) {
        // Read as UTF-8 with a mark: the conversion to the program's 8-bit
        // text and its message about lost characters follow as for UTF-8.
        decoded = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        bytes = decoded;
        byteOrderMark = true;
    } else {
        byteOrderMark = bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF";
        if (byteOrderMark)
            bytes.remove_prefix(3);
    }
    std::vector<std::string> lines;
    // The next LF and the next CR, each searched for again only once passed,
    // so that a file with one kind of line end only is read in one sweep.
    std::size_t pos = 0;
    std::size_t lf = bytes.find('\n');
    std::size_t cr = bytes.find('\r');
    // A line end at the very end of the file adds no empty line: "a\nb\n" gives two lines, while
    // "a\n\nb" gives three.
    while (pos < bytes.size()) {
        if (lf != std::string_view::npos && lf < pos)
            lf = bytes.find('\n', pos);
        if (cr != std::string_view::npos && cr < pos)
            cr = bytes.find('\r', pos);
        // npos is the largest value of its type, so min gives whichever line end exists, and npos
        // only when neither is left.
        const std::size_t end = std::min(lf, cr);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(pos));
            break;
        }
        lines.emplace_back(bytes.substr(pos, end - pos));
        pos = end + 1;
        // In "a\r\nb" the CR is at 1 and the LF at 2, so reading goes on at 3. Without this step
        // each CRLF would add an empty line.
        if (end == cr && lf == cr + 1)
            pos = lf + 1; // CRLF
    }
    return lines;
}

bool ConvertUtf8Lines(std::vector<std::string>& lines, bool byteOrderMark,
                      std::unordered_map<std::size_t, std::string>& originals) {
    originals.clear();
    // Without a mark the lines must prove to be UTF-8, and one malformed line leaves the whole
    // text as it stands: a file is converted entirely or not at all. Pure ASCII is the same in
    // both encodings and also returns false, with `originals` empty.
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
        // The UTF-8 text has to be moved away before the next statement overwrites the line.
        if (lost)
            originals.emplace(i, std::move(lines[i]));
        lines[i] = std::move(converted);
    }
    return true;
}

std::vector<std::string> WrittenLines(std::size_t lineCount,
                                      const std::unordered_map<std::size_t, std::string>& originals) {
    // Starts with an empty entry for each line; an index past the end is passed over, so the
    // length always equals `lineCount`.
    std::vector<std::string> written(lineCount);
    for (const auto& [index, original] : originals)
        if (index < lineCount)
            written[index] = original;
    return written;
}

std::unordered_map<std::string, std::string>
LossyPieces(const std::vector<std::string>& lines,
            const std::unordered_map<std::size_t, std::string>& originals, char separator) {
    std::unordered_map<std::string, std::string> lossy;
    for (const auto& [index, original] : originals) {
        if (index >= lines.size())
            continue;
        // Both texts are cut by the same rules, so piece k of one is taken to be piece k of the
        // other, as far as the shorter goes.
        const std::vector<std::string> now = tavrel::SplitCsvFields(lines[index], separator, true);
        const std::vector<std::string> before = tavrel::SplitCsvFields(original, separator, true);
        for (std::size_t k = 0; k < now.size() && k < before.size(); ++k) {
            // The map only tells that the line lost something; converting each piece again finds
            // which of them did. If two pieces became the same text, emplace keeps the one met
            // first.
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
    // The order settles a full tie, since a later candidate must be strictly better: TAB wins over
    // semicolon, semicolon over comma.
    static constexpr std::array<char, 3> Candidates = {'\t', ';', ','};
    CsvSeparators found = fallback;
    std::size_t bestAgreeing = 0, bestFields = 0;
    bool any = false;
    for (const char separator : Candidates) {
        // The header's field count is the measure for the rows. With "a;b" above "1,5;2,5" the
        // comma gives the header one field and drops out, although it would cut the row.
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
    // Stays a point when the comma separates fields, because a decimal comma would then split its
    // own number.
    found.decimal = '.';
    if (found.field != ',') {
        // Points that group thousands ("12.000" beside "1,5") are no
        // evidence for a decimal point.
        tavrel::decimals::MarkCounts marks;
        // The header line and the first piece of each row are left out: they are usually names,
        // and digits in a name say nothing about the decimal mark.
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::vector<std::string> pieces = tavrel::SplitCsvFields(lines[i], found.field, true);
            for (std::size_t k = 1; k < pieces.size(); ++k)
                marks.add(pieces[k]);
        }
        // The fallback's mark belongs to its own separator, so it is passed on only when that
        // separator was the one found.
        found.decimal = marks.decimal(fallback.field == found.field ? fallback.decimal : '.');
    }
    return found;
}

std::string UnknownSeparatorProblem(const std::vector<std::string>& lines) {
    if (lines.empty())
        return {};
    // A separator character in any line, even inside quotes, is enough to give no message.
    for (const std::string& line : lines)
        if (line.find_first_of(",;\t") != std::string::npos)
            return {};
    // A blank between two values, outside quotes.
    const auto blankSeparated = [](std::string_view line) {
        // Trimmed first, so that indentation or blanks at the end do not pass for a gap between
        // values. A doubled quote flips `quoted` twice and changes nothing.
        line = TrimmedPiece(line);
        bool quoted = false;
        for (const char c : line) {
            if (c == '"')
                quoted = !quoted;
            else if (c == ' ' && !quoted)
                return true;
        }
        return false;
    };
    // One line without such a gap, an empty one included, is enough for no message; a file with a
    // single column of words is not reported.
    if (!std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return blankSeparated(l); }))
        return {};
    return "No field separator that the import knows was found: the values are separated by blanks. "
           "The import reads values separated by a comma, a semicolon or a TAB; save the file with one "
           "of these between the values (in R: write.csv, or write.table with sep = \",\").";
}

std::int64_t RemoveSeparatorOnlyLines(std::vector<std::string>& lines, char separator,
                                      std::vector<std::int64_t>* lineNumbers,
                                      std::vector<std::string>* alongside) {
    const auto only = [separator](const std::string& line) {
        if (TrimmedPiece(line).empty())
            return false; // a blank line, skipped as such before
        // Quotes count as empty too: with a semicolon, ;"";; is removed, while ;0;; stays.
        return std::all_of(line.begin(), line.end(), [separator](char c) {
            return c == separator || c == ' ' || c == '\t' || c == '"';
        });
    };
    // A list of another length cannot be matched to the lines; it is left untouched rather than
    // shortened wrongly.
    if (lineNumbers && lineNumbers->size() != lines.size())
        lineNumbers = nullptr;
    if (alongside && alongside->size() != lines.size())
        alongside = nullptr;
    // Closes the gaps in place: `kept` never runs ahead of `i`, so nothing unread is overwritten.
    // Entries already in place are skipped, which avoids moving a string onto itself.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (only(lines[i]))
            continue;
        if (kept != i) {
            lines[kept] = std::move(lines[i]);
            if (lineNumbers)
                (*lineNumbers)[kept] = (*lineNumbers)[i];
            if (alongside)
                (*alongside)[kept] = std::move((*alongside)[i]);
        }
        ++kept;
    }
    const auto removed = static_cast<std::int64_t>(lines.size() - kept);
    lines.resize(kept);
    if (lineNumbers)
        lineNumbers->resize(kept);
    if (alongside)
        alongside->resize(kept);
    return removed;
}

void FollowJoinedLines(std::vector<std::string>& alongside, const std::vector<std::int64_t>& before,
                       const std::vector<std::int64_t>& after) {
    // Equal counts mean that no line was joined, so every entry already sits at its line.
    if (alongside.size() == after.size() && before.size() == after.size())
        return;
    // Always one entry a joined line, so that readers may index it as the
    // lines; entries whose line cannot be told stay empty.
    std::vector<std::string> joined(after.size());
    if (alongside.size() == before.size()) {
        std::size_t i = 0;
        for (std::size_t j = 0; j < after.size(); ++j) {
            while (i < before.size() && before[i] != after[j])
                ++i;
            if (i < before.size())
                joined[j] = std::move(alongside[i]);
        }
    }
    alongside = std::move(joined);
}

std::vector<LongCsvRow> LongCsvRows(const std::vector<std::string>& lines, char separator,
                                    std::int32_t lastPiece, bool rowNamesInFile) {
    std::vector<LongCsvRow> rows;
    if (lastPiece < 0)
        return rows;
    // `lastPiece` counts from 0. With 3, a file with row names has 3 columns, as piece 0 is the
    // name; without them it has 4.
    const auto columns = static_cast<std::size_t>(rowNamesInFile ? lastPiece : lastPiece + 1);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Cheap test first: a line with no more fields than the header
        // names cannot hold a value beyond them.
        if (tavrel::CountCsvFields(lines[i], separator) <= static_cast<std::size_t>(lastPiece) + 1)
            continue;
        const std::vector<std::string> pieces = tavrel::SplitCsvFields(lines[i], separator, true);
        // Empty pieces at the end are no values. With `lastPiece` 2 and row names, "r;1;2;;"
        // shrinks to 3 pieces and fits, while "r;1;2;;9" keeps 5 and is reported as 4 values for 2
        // columns.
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
