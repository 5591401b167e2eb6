#include "base/core/GraphFileDimensions.h"

#include "base/core/GraphFileReader.h"

namespace tavrel::app {

// The graph-file reader owns the layout; this only maps its answer.
GraphFileRead ReadGraphFileDimensions(const std::string& path, GraphFileDims& dims) {
    dims = {};
    int points = 0, axes = 0;
    const graphs::GraphReadResult r = graphs::getGraphFileDimensions(path, points, axes);
    dims.points = points;
    dims.axes = axes;
    if (r.status == graphs::GraphReadStatus::OpenFailed)
        return GraphFileRead::CannotOpen;
    return r.ok() && axes > 0 ? GraphFileRead::Ok : GraphFileRead::NoScores;
}

} // namespace tavrel::app
