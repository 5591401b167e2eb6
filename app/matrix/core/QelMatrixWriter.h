// Writes a whole matrix file: BOF, the cells row by row (header rows 0..3,
// then the data rows), the category lists, EOF. Progress goes to the gauge
// ("Saving " and the file name) once per row; a cancel there stops the
// write. The file is built beside the target and renamed over it only when
// complete, so a failed or cancelled write leaves an existing file intact.
#pragma once

#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelWriter.h"
#include "base/core/ProgressSink.h"

#include <filesystem>
#include <string>

namespace tavrel::app {

struct QelWriteResult {
    enum class Status { Ok, Failed, Cancelled };

    Status status = Status::Ok;
    // Empty on success; otherwise the message to show the user (UTF-8: it
    // holds the file name as the file system spells it).
    std::string message;
    // Why a write of the file failed, in the system's words, when known.
    std::string reason;

    bool ok() const { return status == Status::Ok; }
};

class QelMatrixWriter {
  public:
    // "File access error " followed by the file name.
    static std::string fileAccessError(const std::filesystem::path& file);

    // Writes `source` into `file` through `writer` (its category lists are
    // freed first and hold the file's categories afterwards).
    static QelWriteResult write(const std::filesystem::path& file, QelCellSource& source,
                                ProgressSink& progress, QelWriter& writer = programQelWriter());

    // `result` of a write whose cells came from a reader; when the write
    // went through but `readFailed` says a cell could not be read, the file
    // is removed and the write reported as failed (an unread cell would
    // silently be lost).
    static QelWriteResult discardIfReadFailed(QelWriteResult result, const std::filesystem::path& file,
                                              bool readFailed);

    // The same sequence into any sink (no temporary file, no rename): for
    // writers that supply their own output.
    // `file` names the file in the gauge text and in messages.
    static QelWriteResult writeTo(QelByteSink& sink, const std::filesystem::path& file, QelCellSource& source,
                                  ProgressSink& progress, QelWriter& writer = programQelWriter());
};

} // namespace tavrel::app
