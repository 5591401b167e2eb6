/*
 * Converts lists of point-index series to an INI file and back. Reading checks the header first,
 * then gathers the series in a local list and hands it over only once each index has passed.
 * Writing loads the existing document, replaces the header and the sections it needs, and saves
 * the whole. Both directions build section and key names in the same way, so what one writes the
 * other finds. Outcomes travel in a VectorFileResult, which message turns into text for the user.
 */
#include "graphs/common/core/SuccessionalVectorFile.h"

#include "base/core/IniFile.h"

#include <cerrno>
#include <cstring>

namespace graphs {

const char* const SuccessionalVectorFile::Id = "Tavrel Successional Vectors";

namespace {
const char* const kHeader = "Header";
// Sections are numbered from 0, so two series occupy "Series 0" and "Series 1".
std::string seriesSection(std::size_t k) {
    return "Series " + std::to_string(k);
}
} // namespace

VectorFileResult SuccessionalVectorFile::read(const std::string& path, std::int64_t rowCount,
                                              std::vector<std::vector<std::int32_t>>& series) {
    VectorFileResult r;
    tavrel::app::IniFile ini;
    if (!ini.load(path)) {
        r.status = VectorFileStatus::OpenFailed;
        return r;
    }
    // The ID is tested before the row count, so a foreign INI file is reported as NotVectorFile
    // and not as a row mismatch.
    if (ini.readString(kHeader, "ID") != Id) {
        r.status = VectorFileStatus::NotVectorFile;
        return r;
    }
    // The count goes into the result even when the file is refused, because message prints it
    // beside rowCount.
    r.fileRows = ini.readInteger(kHeader, "Row Points", 0);
    if (r.fileRows != rowCount) {
        r.status = VectorFileStatus::RowMismatch;
        return r;
    }
    // Filled in place of the caller's list, so that an early return leaves series as it was.
    std::vector<std::vector<std::int32_t>> read;
    const std::int64_t n = ini.readInteger(kHeader, "Series Count", 0);
    // Counts come from the file: every series has its section and every
    // point its key, so a count beyond them marks a damaged file (and would
    // otherwise make the reading allocate without bound).
    for (std::int64_t k = 0; k < n; ++k) {
        const std::string section = seriesSection(static_cast<std::size_t>(k));
        const std::int64_t m = ini.readInteger(section, "Point Count", 0);
        const std::int64_t keys = static_cast<std::int64_t>(ini.keys(section).size());
        if (!ini.hasSection(section) || m < 0 || m > keys) {
            r.status = VectorFileStatus::Damaged;
            return r;
        }
        std::vector<std::int32_t> points;
        points.reserve(static_cast<std::size_t>(m));
        for (std::int64_t j = 0; j < m; ++j) {
            const std::int64_t index = ini.readInteger(section, "Point Index " + std::to_string(j), 0);
            // Rows count from 0: with rowCount 10, index 9 passes and 10 ends the read with
            // BadIndex.
            if (index < 0 || index >= rowCount) {
                r.status = VectorFileStatus::BadIndex;
                return r;
            }
            points.push_back(static_cast<std::int32_t>(index));
        }
        read.push_back(std::move(points));
    }
    series = std::move(read);
    return r;
}

VectorFileResult SuccessionalVectorFile::write(const std::string& path, std::int64_t rowCount,
                                               const std::vector<std::vector<std::int32_t>>& series) {
    VectorFileResult r;
    tavrel::app::IniFile ini;
    // The old content is loaded first because save writes the whole document; sections that are
    // not replaced below survive that way.
    if (!ini.load(path)) {
        r.status = VectorFileStatus::OpenFailed;
        // EIO stands in when errno is 0, as the text for 0 would describe success.
        r.reason = std::strerror(errno != 0 ? errno : EIO);
        return r;
    }
    ini.eraseSection(kHeader);
    ini.writeString(kHeader, "ID", Id);
    ini.writeInteger(kHeader, "Row Points", rowCount);
    // Sections left over from a longer file do no harm to a later read, which stops at this count:
    // after 3 series replace 5, "Series 3" and "Series 4" are ignored.
    ini.writeInteger(kHeader, "Series Count", static_cast<std::int64_t>(series.size()));
    for (std::size_t k = 0; k < series.size(); ++k) {
        const std::string section = seriesSection(k);
        // Erasing first drops stale point keys. A series cut from 5 points to 2 would otherwise
        // keep "Point Index 2" to "Point Index 4".
        ini.eraseSection(section);
        ini.writeInteger(section, "Point Count", static_cast<std::int64_t>(series[k].size()));
        for (std::size_t j = 0; j < series[k].size(); ++j)
            ini.writeInteger(section, "Point Index " + std::to_string(j), series[k][j]);
    }
    if (!ini.save(path, &r.reason))
        r.status = VectorFileStatus::WriteFailed;
    return r;
}

std::string SuccessionalVectorFile::message(const VectorFileResult& r, const std::string& path,
                                            std::int64_t rowCount) {
    // Open and write failures share one text, and r.reason is not part of it; a caller that wants
    // the system's words must add them itself.
    switch (r.status) {
    case VectorFileStatus::Ok:
        return {};
    case VectorFileStatus::OpenFailed:
    case VectorFileStatus::WriteFailed:
        return "File access error " + path;
    case VectorFileStatus::NotVectorFile:
        return path + " is not a successional vectors file";
    case VectorFileStatus::RowMismatch:
        return "Number of graph rows of " + std::to_string(rowCount) + " do not equal the file rows of " +
               std::to_string(r.fileRows);
    case VectorFileStatus::BadIndex:
        return path + " holds a point index outside the " + std::to_string(rowCount) + " graph rows";
    case VectorFileStatus::Damaged:
        return path + " is damaged: a series count does not match its entries";
    }
    return {};
}

} // namespace graphs
