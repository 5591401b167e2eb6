// The file access messages that many windows show alike.
#pragma once

#include <QString>

namespace tavrel::app {

void FileAccessError(const QString& file);
void FileAccessErrorCsvHint(const QString& file);

} // namespace tavrel::app
