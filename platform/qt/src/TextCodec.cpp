/*
 * Converts between QString and single-byte cp1252 text, one byte for each character.
 */
#include "platform/TextCodec.h"

#include "tavrel/Cp1252.h"

#include <QList>

namespace platform {

QString fromFileText(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes)
        out.append(QChar(static_cast<char16_t>(tavrel::cp1252::toUnicode(static_cast<unsigned char>(c)))));
    return out;
}

std::string toFileText(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    // Goes by code points, not UTF-16 units, so a character held as a surrogate pair gives one
    // byte, not two.
    for (const char32_t cp : text.toUcs4())
        out.push_back(static_cast<char>(tavrel::cp1252::fromUnicode(cp)));
    return out;
}

std::string toFileText(const QString& text, std::size_t maxBytes) {
    std::string out = toFileText(text);
    // Cutting at any byte is sound, since no character takes more than one.
    if (out.size() > maxBytes)
        out.resize(maxBytes);
    return out;
}

} // namespace platform
