#include "base/Messages.h"

#include "platform/Ui.h"

namespace tavrel::app {
namespace {

using platform::MsgKind;

} // namespace

void FileAccessError(const QString& file) {
    platform::ui().messageBox(MsgKind::Error, QStringLiteral("File access error ") + file);
}

void FileAccessErrorCsvHint(const QString& file) {
    platform::ui().messageBox(
        MsgKind::Error, QStringLiteral("File access error ") + file + QStringLiteral("\r\rIn Excel, save ") +
                            file + QStringLiteral(" as CSV type.\rIn Tavrel, then File | Import | CSV."));
}

} // namespace tavrel::app
