/*
 * Writes a matrix file with the one program-wide writer, after setting that writer's decimal
 * separator from the locale, and turns a result that is not ok into a message box. A cancelled
 * write is reported as information, other failures as an error.
 */
#include "matrix/MatrixFileSaver.h"

#include "base/FileChecks.h"
#include "platform/Ui.h"

#include <QFile>
#include <QLocale>

namespace tavrel::app {

QelWriter& MatrixFileSaver::writer() {
    QelWriter& writer = programQelWriter();
    // Read again at each call, so a changed default locale takes effect: a locale with a decimal
    // comma gives ',', one with U+066B gives '.'.
    const QString point = QLocale().decimalPoint();
    // A separator outside ASCII has no one-byte form; keep '.' then.
    writer.setDecimalSeparator(point.size() == 1 && point.at(0).unicode() < 0x80 ? point.at(0).toLatin1()
                                                                                 : '.');
    return writer;
}

bool MatrixFileSaver::save(const QString& file, QelCellSource& source, ProgressSink& progress) {
    QelWriter& writer = MatrixFileSaver::writer();
    const QelWriteResult result = QelMatrixWriter::write(
        std::filesystem::path(QFile::encodeName(file).toStdString()), source, progress, writer);
    report(result);
    return result.ok();
}

void MatrixFileSaver::report(const QelWriteResult& result) {
    if (result.ok())
        return;
    const auto kind = result.status == QelWriteResult::Status::Cancelled ? platform::MsgKind::Information
                                                                         : platform::MsgKind::Error;
    platform::ui().messageBox(kind, WithReason(QString::fromUtf8(result.message), result.reason));
}

} // namespace tavrel::app
