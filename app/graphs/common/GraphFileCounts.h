// Point and axis counts of a graph file, for the program's commands.
#pragma once

#include <QString>

namespace tavrel::app {

// "File access error " when the file cannot be opened.
bool GetGraphFileDimensions(const QString& path, long& points, int& axes);

} // namespace tavrel::app
