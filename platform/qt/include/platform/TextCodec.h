// The one place where file text (Windows-1252 bytes) becomes a QString for
// the user interface, and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString fromFileText(std::string_view bytes);

// Characters outside Windows-1252 become '?'.
std::string toFileText(const QString& text);

// `text` encoded and cut to `maxBytes` bytes, as the fixed-width fields of
// the file formats need.
std::string toFileText(const QString& text, std::size_t maxBytes);

} // namespace platform
