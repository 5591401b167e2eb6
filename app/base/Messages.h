// The file access messages that many windows show alike.
#pragma once

#include <QString>

#include <string>

namespace tavrel::app {

void FileAccessError(const QString& file);
// The same for a failed write, with the system's `reason` when known.
void FileAccessError(const QString& file, const std::string& reason);
void FileAccessErrorCsvHint(const QString& file);

} // namespace tavrel::app
