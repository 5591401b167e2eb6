/*
 * Writes both counts even when the read fails, shows a box only for a file that cannot be opened,
 * and returns true on success.
 */
#include "graphs/common/GraphFileCounts.h"

#include "base/Messages.h"
#include "base/core/GraphFileDimensions.h"

namespace tavrel::app {

bool GetGraphFileDimensions(const QString& path, long& points, int& axes) {
    GraphFileDims dims;
    const GraphFileRead r = ReadGraphFileDimensions(path.toStdString(), dims);
    points = dims.points;
    axes = dims.axes;
    if (r == GraphFileRead::CannotOpen)
        FileAccessError(path);
    return r == GraphFileRead::Ok;
}

} // namespace tavrel::app
