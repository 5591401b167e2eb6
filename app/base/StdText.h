// The program keeps paths and texts as UTF-8 std::string in its records and
// as QString in its windows; these are the two conversions between them,
// and the folder form the windows and records use (ending in '/').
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

// `folder` ending in '/' (an empty folder stays empty).
inline QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace stdtext
