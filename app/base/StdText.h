// The program keeps paths and texts as UTF-8 std::string in its records and
// as QString in its windows; these are the two conversions between them,
// and the folder form the windows and records use (ending in '/'). The 3-D
// window's texts come in the system's own 8-bit encoding (local8).
#pragma once

#include <QString>

#include <string>

namespace stdtext {

inline QString q(const std::string& text) {
    return QString::fromStdString(text);
}

inline std::string s(const QString& text) {
    return text.toStdString();
}

inline QString local8(const std::string& text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

// `folder` ending in '/' (an empty folder stays empty).
inline QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace stdtext
