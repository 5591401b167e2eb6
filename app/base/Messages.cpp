/*
 * Shows file access errors in a message box of kind Error, adding the reason through WithReason
 * where one is passed.
 */
#include "base/Messages.h"

#include "base/FileChecks.h"
#include "platform/Ui.h"

namespace tavrel::app {
namespace {

using platform::MsgKind;

} // namespace

void FileAccessError(const QString& file) {
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + file);
}

// A blank reason leaves the plain message of the overload above, as WithReason then adds neither
// colon nor line.
void FileAccessError(const QString& file, const std::string& reason) {
    platform::ui().messageBox(MsgKind::Error,
                              WithReason(QStringLiteral("File access error ") + file, reason));
}

void FileAccessErrorCsvHint(const QString& file) {
    platform::ui().messageBox(
        MsgKind::Error, QStringLiteral("File access error ") + file + QStringLiteral("\r\rIn Excel, save ") +
                            file + QStringLiteral(" as CSV type.\rIn Tavrel, then File | Import | CSV."));
}

} // namespace tavrel::app
