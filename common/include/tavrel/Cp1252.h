// Text in every data file is 8-bit Windows-1252. These routines convert
// between those bytes and UTF-8 (what Qt and the terminal speak) and cut
// texts by bytes, since the 12-, 20-, 80- and 240-character limits of the
// file formats count bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavrel::cp1252 {

// Unicode code point of one Windows-1252 byte. The five bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of
// the same value, so every byte round-trips.
char32_t toUnicode(unsigned char byte);

// Windows-1252 byte of a code point; `replacement` when it has none.
unsigned char fromUnicode(char32_t cp, unsigned char replacement = '?');

std::string toUtf8(std::string_view bytes);

// Malformed UTF-8 sequences and unmappable characters become `replacement`.
std::string fromUtf8(std::string_view utf8, unsigned char replacement = '?');
// The same; `lost` tells whether anything became `replacement`.
std::string fromUtf8(std::string_view utf8, bool& lost, unsigned char replacement = '?');

// True when the bytes are well-formed UTF-8 (plain ASCII included).
bool isUtf8(std::string_view bytes);

// The first `maxBytes` bytes of an encoded text (a whole-character cut,
// since the encoding is one byte per character).
inline std::string_view cut(std::string_view bytes, std::size_t maxBytes) {
    return bytes.substr(0, maxBytes < bytes.size() ? maxBytes : bytes.size());
}

} // namespace tavrel::cp1252
