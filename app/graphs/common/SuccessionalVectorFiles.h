// "Save Successional Vectors File As" and "Open Successional Vectors File"
// of a graph window: the manual vector series of `vectors` written to or
// read from a .vec file for a graph of `rowCount` row points, the file
// dialogs starting in the session's default folder.
#pragma once

namespace tavrel::app {
struct AppFolders;
}

namespace graphs {

struct VectorSeriesState;

// Asks for the file (again after a reserved name) and writes the series;
// the series is then no longer modified.
void SaveSuccessionalVectorsAs(VectorSeriesState& vectors, int rowCount, tavrel::app::AppFolders& folders);
// Offers to save a modified series first, then reads the file chosen into
// the series (a file that does not fit the graph is reported, the series
// kept).
void OpenSuccessionalVectors(VectorSeriesState& vectors, int rowCount, tavrel::app::AppFolders& folders);

} // namespace graphs
