// The text side of the simple CSV import, free of any window: whether a
// file is text at all, its encoding (UTF-8, which today's spreadsheet
// programs, R and Python write, or the program's own Windows-1252), the
// field separator and decimal mark the file itself uses, and the rows that
// do not fit the header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tavrel::app {

// False for a file that is no text: a NUL byte or many control characters
// in its first 64 KiB (a program, a picture, a UTF-16 file).
bool LooksLikeText(std::string_view head);

// UTF-16 text, which spreadsheet programs write as "Unicode text": a
// byte-order mark (FF FE or FE FF) tells; without one, text whose bytes at
// every other place are nearly all NUL (Latin letters in UTF-16).
enum class Utf16Text { None, WithMark, WithoutMark };
Utf16Text DetectUtf16(std::string_view head);

// UTF-16 text after its byte-order mark as UTF-8 (`bigEndian`: FE FF).
// A lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian);

// The lines of a text file: LF, CRLF and a lone CR (old spreadsheet
// exports) each end a line. A UTF-8 byte-order mark is dropped and noted; a
// UTF-16 file (byte-order mark) is read as UTF-8 and noted the same way.
std::vector<std::string> SplitTextLines(std::string_view bytes, bool& byteOrderMark);

// Converts UTF-8 lines to Windows-1252 when the text is UTF-8 (a
// byte-order mark, or well-formed UTF-8 that is not plain ASCII); true when
// it converted. Lines that lost characters on the way keep their UTF-8
// text in `originals` (index -> text).
bool ConvertUtf8Lines(std::vector<std::string>& lines, bool byteOrderMark,
                      std::unordered_map<std::size_t, std::string>& originals);

// The lines as written, for the names of the message at the end: the
// UTF-8 text of each line that lost characters (`originals`), empty for
// the others (their text is the converted line itself). Same length as the
// lines, so that the name pieces can be taken from both alike.
std::vector<std::string> WrittenLines(std::size_t lineCount,
                                      const std::unordered_map<std::size_t, std::string>& originals);

// What each piece that lost characters became -> the piece as written
// (UTF-8): pieces of `lines[i]` and `originals[i]` cut at `separator`.
std::unordered_map<std::string, std::string>
LossyPieces(const std::vector<std::string>& lines,
            const std::unordered_map<std::size_t, std::string>& originals, char separator);

struct CsvSeparators {
    char field = ',';
    char decimal = '.';
};

// The separator (comma, semicolon or TAB) under which the most lines have
// as many fields as the header line, at least two; on a tie the one with
// more fields. Then the decimal mark: a comma when data fields read as
// numbers with a decimal comma and none with a point that only a decimal
// point can be ("12.000" beside "1,5" groups thousands; never with a
// comma as field separator). `fallback` when no separator gives two
// fields.
CsvSeparators DetectCsvSeparators(const std::vector<std::string>& lines, CsvSeparators fallback);

// Why the lines hold no field separator the import knows, empty when they
// may: no line holds a comma, semicolon or TAB, and every line holds its
// values apart by blanks (outside quotes), as R's write.table writes by
// default.
std::string UnknownSeparatorProblem(const std::vector<std::string>& lines);

// Removes lines that hold nothing but separators and blanks (how
// spreadsheets export a blank row); returns how many went. The file line
// numbers of the lines and `alongside` (each the same length, or null) lose
// the same lines.
std::int64_t RemoveSeparatorOnlyLines(std::vector<std::string>& lines, char separator,
                                      std::vector<std::int64_t>* lineNumbers = nullptr,
                                      std::vector<std::string>* alongside = nullptr);

// After quoted line breaks were joined (`after` holds the file line numbers
// of the joined lines, `before` those of the lines as they were), keeps in
// `alongside` the entry of each joined line's first line.
void FollowJoinedLines(std::vector<std::string>& alongside, const std::vector<std::int64_t>& before,
                       const std::vector<std::int64_t>& after);

// A data row with more values than the header has columns.
struct LongCsvRow {
    std::int64_t row = 0; // 1-based data row
    std::string name;     // its first piece (Windows-1252)
    std::size_t values = 0;
    std::size_t columns = 0;
};

// Data lines (1 ..) whose last non-empty piece lies beyond the last piece
// `lastPiece` that the header names.
std::vector<LongCsvRow> LongCsvRows(const std::vector<std::string>& lines, char separator,
                                    std::int32_t lastPiece, bool rowNamesInFile);

} // namespace tavrel::app
