/*
 * Drives a whole-matrix write: cells are pulled from the source one at a time and handed to the
 * record writer, which sends its output to a byte sink. The file version wraps the sink version,
 * supplying a temporary file as the sink and committing it only after a successful result. Every
 * early return relies on destructors to detach the writer and drop the temporary file.
 */
#include "matrix/core/QelMatrixWriter.h"

#include "base/core/ProgressScope.h"
#include "matrix/core/QelSaveFile.h"

#include <cstdint>
#include <cstring>

namespace tavrel::app {
namespace {

QelWriteResult failed(std::string message) {
    return {QelWriteResult::Status::Failed, std::move(message), {}};
}

// Detaches the writer from the sink however the write ends.
class WriterScope {
  public:
    explicit WriterScope(QelWriter& w) : writer_(w) {}
    ~WriterScope() { writer_.end(); }

  private:
    QelWriter& writer_;
};

} // namespace

std::string QelMatrixWriter::fileAccessError(const std::filesystem::path& file) {
    return "File access error " + file.string();
}

QelWriteResult QelMatrixWriter::discardIfReadFailed(QelWriteResult result, const std::filesystem::path& file,
                                                    bool readFailed) {
    if (!result.ok() || !readFailed)
        return result;
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing; the result is reported as
    // failed either way.
    std::filesystem::remove(file, ec);
    return {QelWriteResult::Status::Failed, fileAccessError(file), {}};
}

QelWriteResult QelMatrixWriter::write(const std::filesystem::path& file, QelCellSource& source,
                                      ProgressSink& progress, QelWriter& writer) {
    QelSaveFile out(file);
    // A failure of the file itself says why, in the system's words.
    const auto withReason = [&out](QelWriteResult r) {
        // A cancel gets no reason, and neither does a failure that left the file's own error at 0,
        // such as too many rows.
        if (r.status == QelWriteResult::Status::Failed && out.error() != 0)
            r.reason = std::strerror(out.error());
        return r;
    };
    if (!out.open())
        return withReason(failed(fileAccessError(file)));
    QelWriteResult result = writeTo(out, file, source, progress, writer);
    if (!result.ok())
        return withReason(std::move(result)); // `out` removes the temporary file; the target is untouched
    // The rename comes last, so until this call succeeds the target keeps its old content.
    if (!out.commit())
        return withReason(failed(fileAccessError(file)));
    return result;
}

QelWriteResult QelMatrixWriter::writeTo(QelByteSink& sink, const std::filesystem::path& file,
                                        QelCellSource& source, ProgressSink& progress, QelWriter& writer) {
    const std::string fileName = file.filename().string();
    // Both counts are read once, so the range check and the loops use the same values. That check
    // is what makes the 32-bit casts in the loop lossless.
    const std::int64_t dataRows = source.dataRows();
    const std::int64_t dataColumns = source.dataColumns();
    // Cells are addressed by 32-bit fields in the file.
    if (dataRows < 0 || dataColumns < 0 || dataRows + 3 > INT32_MAX || dataColumns > INT32_MAX)
        return failed("The matrix of " + fileName + " has too many rows or columns to be saved.");

    writer.FreeCategoryLists();
    // Set up before begin(), so end() also runs when begin() fails.
    WriterScope writerScope(writer);
    if (!writer.begin(sink))
        return failed("Not enough memory to save " + fileName + ".");
    ProgressScope gauge(progress);
    if (!gauge.start("Saving " + fileName))
        return failed("The progress gauge could not be started; " + fileName + " was not saved.");

    const std::string accessError = fileAccessError(file);
    if (!writer.WriteBof())
        return failed(accessError);

    // At least 3 even for a matrix without data rows, so the per mille division below never
    // divides by zero. With 7 data rows it is 10, and row 5 reports 500.
    const std::int64_t lastRow = dataRows + 3;
    // One cell serves the whole loop to reuse its text buffer. It still holds the previous cell on
    // each call, so the source must set the kind every time.
    QelCell cell;
    for (std::int64_t row = 0; row <= lastRow; ++row) {
        if (!progress.step(static_cast<int>(row * 1000 / lastRow)))
            return {QelWriteResult::Status::Cancelled,
                    "Saving " + fileName + " was cancelled; the file was not changed.",
                    {}};
        for (std::int64_t column = 0; column <= dataColumns; ++column) {
            source.cell(row, column, cell);
            bool ok = true;
            switch (cell.kind) {
            case QelCell::Kind::Empty:
                break;
            case QelCell::Kind::Number:
                ok = writer.WriteNumberCell(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column),
                                            cell.number);
                break;
            case QelCell::Kind::Text:
                ok = writer.WriteTextCell(static_cast<std::int32_t>(row), static_cast<std::int32_t>(column),
                                          cell.text);
                break;
            }
            if (!ok)
                return failed(accessError);
        }
    }
    // The || chain stops at the first failing step, so no EOF is written after a category list
    // that failed.
    if (!writer.WriteCategoryLists() || !writer.WriteEof() || !writer.finish())
        return failed(accessError);
    return {};
}

} // namespace tavrel::app
