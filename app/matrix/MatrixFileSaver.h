// Saves a matrix file from the program and tells the user when that fails:
// the write itself is QelMatrixWriter's; this adds the user's decimal
// separator (for categories made from numbers) and the message box.
#pragma once

#include "base/core/ProgressSink.h"
#include "matrix/core/QelCellSource.h"
#include "matrix/core/QelMatrixWriter.h"

#include <QString>

namespace tavrel::app {

class MatrixFileSaver {
  public:
    // Writes `source` into `file` with the program's writer; on failure or
    // cancel shows the result's message and returns false.
    static bool save(const QString& file, QelCellSource& source, ProgressSink& progress);

    // The program's matrix writer with the user's decimal separator.
    static QelWriter& writer();

    // Shows the message of a write that did not succeed (nothing on success).
    static void report(const QelWriteResult& result);
};

} // namespace tavrel::app
