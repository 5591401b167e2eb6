// The successional-vectors file (".vec"): manual vector series in the INI
// layout. Section "Header" holds "ID" (the text below, compared exactly),
// "Row Points" (the graph's row count when written) and "Series Count";
// each section "Series k" holds "Point Count" and "Point Index j". The
// two- and three-dimensional graphs read and write it the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graphs {

enum class VectorFileStatus {
    Ok,
    OpenFailed,    // the file cannot be read
    NotVectorFile, // the ID is not the program's
    RowMismatch,   // written for another number of rows
    BadIndex,      // a point index outside the graph's rows
    Damaged,       // a count beyond the sections or keys the file holds
    WriteFailed,
};

struct VectorFileResult {
    VectorFileStatus status = VectorFileStatus::Ok;
    std::int64_t fileRows = 0; // "Row Points" of the file
    std::string reason;        // why a write failed, in the system's words
    bool ok() const { return status == VectorFileStatus::Ok; }
};

class SuccessionalVectorFile {
  public:
    static const char* const Id; // "Tavrel Successional Vectors"

    // Reads the series of `path` for a graph of `rowCount` rows. Nothing
    // is returned unless the whole file is right: the ID, the row count and
    // every point index (0 .. rowCount - 1). Missing counts read as 0.
    static VectorFileResult read(const std::string& path, std::int64_t rowCount,
                                 std::vector<std::vector<std::int32_t>>& series);
    // Writes the header and one section a series over the file (kept
    // otherwise: higher-numbered sections of an older file stay).
    static VectorFileResult write(const std::string& path, std::int64_t rowCount,
                                  const std::vector<std::vector<std::int32_t>>& series);
    // The message of a failed read, "" for success.
    static std::string message(const VectorFileResult& r, const std::string& path, std::int64_t rowCount);
};

} // namespace graphs
