/*
 * Encodes and decodes parts of a binary record stream in which a 16-bit opcode and a 16-bit
 * payload length come before each payload. The put functions write one record into memory the
 * caller supplies and return its size; they know nothing of the room there. Apart from
 * appendRecord, which copies a ready payload, the append functions grow a string by an upper
 * bound, let the matching put function fill it and cut it to the returned size. The rest
 * interprets text: payload texts, column type words and category names, compared without regard to
 * Windows-1252 case.
 */
#include "tavrel/QelFormat.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

namespace tavrel::qel {
namespace {

// Longest text that keeps a LABEL or CATEGORY payload readable.
constexpr std::size_t kMaxRecordText = static_cast<std::size_t>(MaxPayloadBytes) - TextPayloadOverhead;

// Text starts at offset 12, after the head and two 32-bit numbers, and a NUL closes it, so the
// caller must supply room for 13 bytes beyond the text. Text over kMaxRecordText is cut silently,
// which keeps the stated length within MaxPayloadBytes.
std::size_t putTextRecord(char* dst, std::uint16_t opcode, std::uint32_t a, std::uint32_t b,
                          std::string_view text) {
    const std::size_t n = std::min(text.size(), kMaxRecordText);
    putU16(dst, opcode);
    putU16(dst + 2, static_cast<std::uint16_t>(n + TextPayloadOverhead));
    putU32(dst + 4, a);
    putU32(dst + 8, b);
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (n != 0)
        std::memcpy(dst + 12, text.data(), n);
    dst[12 + n] = '\0';
    return n + TextRecordOverhead;
}

// The result points into the caller's text and lives no longer than it.
std::string_view trimBlanks(std::string_view s) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

char upperAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Appends `n` bytes produced by `put` to `out` without a temporary buffer.
template <class Put> void appendWith(std::string& out, std::size_t maxBytes, Put put) {
    // `put` gets a bare pointer and no limit, so `maxBytes` must cover all it writes. The resize
    // may move the storage: text passed on to `put` must not be a view into `out` itself.
    const std::size_t old = out.size();
    out.resize(old + maxBytes);
    const std::size_t n = put(out.data() + old);
    out.resize(old + n);
}

} // namespace

// Shifts the bits out lowest byte first, so the result does not depend on the byte order of the
// host. 1.0 has the bits 0x3FF0000000000000 and becomes six zero bytes, then F0 3F.
void putF64(char* p, double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        p[i] = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
}

std::size_t putBof(char* dst, std::string_view title) {
    putU16(dst, OpBof);
    putU16(dst + 2, BofPayloadBytes);
    putU16(dst + 4, BofVersion);
    // The title field has a fixed width. The zeros pad a short title; one that fills the field has
    // no NUL after it there.
    std::memset(dst + 6, 0, BofTitleBytes);
    const std::size_t n = std::min(title.size(), BofTitleBytes);
    if (n != 0)
        std::memcpy(dst + 6, title.data(), n);
    return BofRecordBytes;
}

std::size_t putEof(char* dst) {
    putU16(dst, OpEof);
    putU16(dst + 2, 0);
    return EofRecordBytes;
}

std::size_t putNumber(char* dst, std::uint32_t column, std::uint32_t row, double value) {
    putU16(dst, OpNumber);
    putU16(dst + 2, NumberPayloadBytes);
    putU32(dst + 4, column);
    putU32(dst + 8, row);
    putF64(dst + 12, value);
    return NumberRecordBytes;
}

std::size_t putLabel(char* dst, std::uint32_t column, std::uint32_t row, std::string_view text) {
    return putTextRecord(dst, OpLabel, column, row, text);
}

std::size_t putCategory(char* dst, std::uint32_t column, std::uint32_t code, std::string_view name) {
    return putTextRecord(dst, OpCategory, column, code, name);
}

std::size_t putWk1Number(char* dst, std::uint16_t column, std::uint16_t row, double value) {
    putU16(dst, Wk1OpNumber);
    // 1 format byte + 2 for the column + 2 for the row + 8 for the double.
    putU16(dst + 2, 13);
    dst[4] = static_cast<char>(Wk1FormatByte);
    putU16(dst + 5, column);
    putU16(dst + 7, row);
    putF64(dst + 9, value);
    return Wk1NumberRecordBytes;
}

std::size_t putWk1Label(char* dst, std::uint16_t column, std::uint16_t row, std::string_view text) {
    const std::size_t n = std::min(text.size(), Wk1MaxLabelBytes);
    putU16(dst, Wk1OpLabel);
    // The 7 counts the format byte, column, row, apostrophe and closing NUL: 1 + 2 + 2 + 1 + 1. A
    // label of three letters states 10 and takes 14 bytes with its head.
    putU16(dst + 2, static_cast<std::uint16_t>(n + 7));
    dst[4] = static_cast<char>(Wk1FormatByte);
    putU16(dst + 5, column);
    putU16(dst + 7, row);
    // In a WK1 label the leading apostrophe is the alignment prefix for left-aligned text, not
    // part of the text.
    dst[9] = '\'';
    if (n != 0)
        std::memcpy(dst + 10, text.data(), n);
    dst[10 + n] = '\0';
    return n + Wk1LabelRecordOverhead;
}

void appendBof(std::string& out, std::string_view title) {
    appendWith(out, BofRecordBytes, [&](char* p) { return putBof(p, title); });
}

void appendEof(std::string& out) {
    appendWith(out, EofRecordBytes, [](char* p) { return putEof(p); });
}

void appendNumber(std::string& out, std::uint32_t column, std::uint32_t row, double value) {
    appendWith(out, NumberRecordBytes, [&](char* p) { return putNumber(p, column, row, value); });
}

void appendLabel(std::string& out, std::uint32_t column, std::uint32_t row, std::string_view text) {
    appendWith(out, std::min(text.size(), kMaxRecordText) + TextRecordOverhead,
               [&](char* p) { return putLabel(p, column, row, text); });
}

void appendCategory(std::string& out, std::uint32_t column, std::uint32_t code, std::string_view name) {
    appendWith(out, std::min(name.size(), kMaxRecordText) + TextRecordOverhead,
               [&](char* p) { return putCategory(p, column, code, name); });
}

// A payload longer than MaxPayloadBytes is cut, and the head states the cut length, so that a
// reader can still step to the next record.
void appendRecord(std::string& out, std::uint16_t opcode, std::string_view payload) {
    const std::size_t n = std::min(payload.size(), static_cast<std::size_t>(MaxPayloadBytes));
    char head[HeadBytes];
    putU16(head, opcode);
    putU16(head + 2, static_cast<std::uint16_t>(n));
    out.append(head, HeadBytes);
    out.append(payload.data(), n);
}

// Skips the two 32-bit numbers and takes the text up to the first NUL, or to the payload's end if
// it has none, capped at MaxReaderTextBytes. The view points into the payload.
std::string_view payloadText(const char* payload, std::size_t length) {
    if (length <= 8)
        return {};
    const char* text = payload + 8;
    const std::size_t room = length - 8;
    const void* nul = std::memchr(text, '\0', room);
    std::size_t n = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - text) : room;
    return {text, std::min(n, MaxReaderTextBytes)};
}

// Q and C are decided by the first letter alone, so " quant" gives 'Q'. M counts only when it
// stands alone: "m" gives 'M', "Max" gives 0.
char readerColumnType(std::string_view typeText) {
    const std::string_view t = trimBlanks(typeText);
    if (t.empty())
        return 0;
    const char c = upperAscii(t.front());
    if (c == 'Q' || c == 'C')
        return c;
    if (c == 'M' && t.size() == 1)
        return 'M';
    return 0;
}

// Stricter than readerColumnType: "Cat" and " C" are 'C' there but not categorical here.
bool writerIsCategoricalType(std::string_view typeText) {
    return typeText.size() == 1 && upperAscii(typeText.front()) == 'C';
}

// Capitals lie 0x20 below their small letters in both ranges, as É 0xC9 and é 0xE9. 0xD7 is left
// out, or × would equal ÷ at 0xF7. The switch holds the letters that break this pattern.
unsigned char foldCase1252(unsigned char b) {
    if (b >= 'A' && b <= 'Z')
        return static_cast<unsigned char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDE && b != 0xD7) // À..Þ except ×
        return static_cast<unsigned char>(b + 0x20);
    switch (b) {
    case 0x8A:
        return 0x9A; // Š
    case 0x8C:
        return 0x9C; // Œ
    case 0x8E:
        return 0x9E; // Ž
    case 0x9F:
        return 0xFF; // Ÿ
    default:
        return b;
    }
}

bool sameCategoryName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] &&
            foldCase1252(static_cast<unsigned char>(a[i])) != foldCase1252(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string categoryNameOfNumber(double value, char decimalSeparator) {
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 gives "0.3". to_chars ignores the
    // locale and writes '.', and its longest text here, 22 characters, fits the buffer.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    if (decimalSeparator != '.')
        std::replace(s.begin(), s.end(), '.', decimalSeparator);
    return s;
}

} // namespace tavrel::qel
