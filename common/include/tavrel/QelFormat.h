// The matrix file (.qel): byte layout, limits and record encoders.
//
// A matrix file is a stream of records, each a little-endian u16 opcode, a
// u16 payload length (the 4-byte head not counted) and the payload. The
// program and the calculation libraries both write and read it, so this
// header holds only what both need in the same form: constants, encoders
// that append one record to a caller's buffer, little-endian decoders, the
// column-type rule of readers and the category-name rules.
//
// Cell grid: rows 0..3 and column 0 are the header (counts, entity names,
// column types, column names, row names); data lie in rows 4.. and columns
// 1... Text is Windows-1252; every length limit counts bytes.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::qel {

// Record kinds. 0, 1, 14 and 15 are also the Lotus WK1 opcodes for the same
// purposes, though the payloads differ.
inline constexpr std::uint16_t OpBof = 0;
inline constexpr std::uint16_t OpEof = 1;
inline constexpr std::uint16_t OpNumber = 14;
inline constexpr std::uint16_t OpLabel = 15;
inline constexpr std::uint16_t OpCategory = 16;

inline constexpr std::size_t HeadBytes = 4;
inline constexpr std::uint16_t BofVersion = 1;
inline constexpr std::size_t BofTitleBytes = 80;
inline constexpr std::uint16_t BofPayloadBytes = 82;
inline constexpr std::size_t BofRecordBytes = 86;
inline constexpr std::uint16_t NumberPayloadBytes = 16;
inline constexpr std::size_t NumberRecordBytes = 20;
// LABEL and CATEGORY payloads: u32, u32, the text, one NUL (n + 9).
inline constexpr std::size_t TextPayloadOverhead = 9;
inline constexpr std::size_t TextRecordOverhead = 13;
inline constexpr std::size_t EofRecordBytes = 4;

// Readers accept payload lengths 0..MaxPayloadBytes (read as signed 16 bit);
// anything else marks the file corrupt.
inline constexpr int MaxPayloadBytes = 2064;
// The longest text a reader keeps of one LABEL or CATEGORY.
inline constexpr std::size_t MaxReaderTextBytes = 255;

// Texts written by this system: names and text cells, category names.
inline constexpr std::size_t MaxLabelBytes = 12;
inline constexpr std::size_t MaxCategoryNameBytes = 20;

// Grid layout.
inline constexpr int MatrixHeaderRows = 4;
inline constexpr std::uint32_t RowCountRow = 0;
inline constexpr std::uint32_t ColumnCountRow = 1;
inline constexpr std::uint32_t TypeRow = 2;
inline constexpr std::uint32_t ColumnNameRow = 3;
inline constexpr std::uint32_t FirstDataRow = 4;

// Columns handled by the category machinery, and the program's cell limit.
inline constexpr std::uint32_t MaxCategoryColumns = 2000000;
inline constexpr std::uint64_t MaxProgramCells = 536848900;

// The writer's output buffer and the fill level that triggers a flush; the
// gap leaves room for the largest record appended above the threshold.
inline constexpr std::size_t WriteBufferBytes = 32764;
inline constexpr std::size_t FlushThresholdBytes = 32495;

// Lotus WK1 cell records as the WK1 export writes them.
inline constexpr std::uint16_t Wk1OpNumber = 14;
inline constexpr std::uint16_t Wk1OpLabel = 15;
inline constexpr unsigned char Wk1FormatByte = 0x71;
inline constexpr std::size_t Wk1NumberRecordBytes = 17;
inline constexpr std::size_t Wk1MaxLabelBytes = 245;
inline constexpr std::size_t Wk1LabelRecordOverhead = 11;

// Largest record any encoder below produces (a WK1 label of 245 bytes).
inline constexpr std::size_t MaxEncodedRecordBytes = Wk1LabelRecordOverhead + Wk1MaxLabelBytes;

// ---- Little-endian access -------------------------------------------------

inline void putU16(char* p, std::uint16_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}
inline void putU32(char* p, std::uint32_t v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>((v >> 8) & 0xFF);
    p[2] = static_cast<char>((v >> 16) & 0xFF);
    p[3] = static_cast<char>(v >> 24);
}
void putF64(char* p, double v);

inline std::uint16_t getU16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8));
}
inline std::uint32_t getU32(const char* p) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(p[3])) << 24);
}
// Inline: the matrix reader calls it for every cell of a matrix.
inline double getF64(const char* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(p[i]);
    return std::bit_cast<double>(bits);
}

// ---- Record encoders ------------------------------------------------------
// Each put* writes one whole record at `dst` and returns its size in bytes;
// the caller provides room (the sizes are the constants above, or the text
// length plus the overhead). Texts are taken as given, except that a text
// too long for a readable record is cut so the payload stays within
// MaxPayloadBytes; the 12- and 20-byte cuts are the writer's business.

// `title`: up to 80 bytes, the rest zero-filled (the program writes none).
std::size_t putBof(char* dst, std::string_view title = {});
std::size_t putEof(char* dst);
std::size_t putNumber(char* dst, std::uint32_t column, std::uint32_t row, double value);
std::size_t putLabel(char* dst, std::uint32_t column, std::uint32_t row, std::string_view text);
std::size_t putCategory(char* dst, std::uint32_t column, std::uint32_t code, std::string_view name);
// Lotus WK1 cells (column before row in the record, as the format has it).
std::size_t putWk1Number(char* dst, std::uint16_t column, std::uint16_t row, double value);
// `text` is cut to Wk1MaxLabelBytes.
std::size_t putWk1Label(char* dst, std::uint16_t column, std::uint16_t row, std::string_view text);

// Same records appended to a growing byte string.
void appendBof(std::string& out, std::string_view title = {});
void appendEof(std::string& out);
void appendNumber(std::string& out, std::uint32_t column, std::uint32_t row, double value);
void appendLabel(std::string& out, std::uint32_t column, std::uint32_t row, std::string_view text);
void appendCategory(std::string& out, std::uint32_t column, std::uint32_t code, std::string_view name);
// Any record: head and payload as given (payload cut to MaxPayloadBytes).
void appendRecord(std::string& out, std::uint16_t opcode, std::string_view payload);

// Text of a LABEL or CATEGORY payload after its two u32 fields: up to the
// first NUL or the payload's end, cut to MaxReaderTextBytes.
std::string_view payloadText(const char* payload, std::size_t length);

// ---- Cell meaning ---------------------------------------------------------

// The type letter a reader takes from a column-type text: the first
// character of the trimmed text, upper-cased, when it is 'Q' or 'C'; 'M'
// only when the trimmed text is exactly one character; 0 when the text is
// not accepted (empty, blank, anything else).
char readerColumnType(std::string_view typeText);

// The writer's stricter test: the whole text upper-cased equals "C".
bool writerIsCategoricalType(std::string_view typeText);

// Windows-1252 lower case of one byte (ASCII, the Latin-1 letters and the
// five letter pairs of 0x8A..0x9F).
unsigned char foldCase1252(unsigned char byte);

// Category names are one category when equal without regard to case.
bool sameCategoryName(std::string_view a, std::string_view b);

// The category name of a number written into a categorical column: the
// shortest general form with up to 15 significant digits, `decimalSeparator`
// in place of the point. Independent of the C locale.
std::string categoryNameOfNumber(double value, char decimalSeparator = '.');

} // namespace tavrel::qel
