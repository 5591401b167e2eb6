/*
 * Runs the open and save dialogs for option files and leaves the file format to the caller's read
 * and write functions. Both commands start in the default folder, record the chosen file's folder
 * before touching the file, and show a message when the caller's function reports failure.
 */
#include "graphs/common/PreferencesFileCommands.h"

#include "base/FileChecks.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>

#include <utility>

namespace graphs {

PreferencesFileCommands::PreferencesFileCommands(QString filter, QString extension)
    : filter_(std::move(filter)), extension_(std::move(extension)) {}

bool PreferencesFileCommands::Open(tavrel::app::AppFolders& folders,
                                   const std::function<bool(const std::string& path)>& read) const {
    const QString file =
        platform::ui().openFileName(QStringLiteral("Open Preferences File"),
                                    platform::fromFileText(tavrel::app::GetDefaultFolder(folders)), filter_);
    // Cancelling returns false, as a failed read does, so the window applies nothing.
    if (file.isEmpty())
        return false;
    tavrel::app::SetLastFolder(folders, platform::toFileText(file));
    if (!read(platform::toFileText(file))) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not access ") + file);
        return false;
    }
    return true;
}

void PreferencesFileCommands::SaveAs(
    tavrel::app::AppFolders& folders,
    const std::function<bool(const std::string& path, std::string* reason)>& write) const {
    // Goes round again just for a reserved name; the other outcomes return, a failed write
    // included.
    for (;;) {
        QString file =
            platform::ui().saveFileName(QStringLiteral("Save Preferences File As"),
                                        platform::fromFileText(tavrel::app::GetDefaultFolder(folders)) +
                                            QStringLiteral("/Graph7.") + extension_,
                                        filter_);
        if (file.isEmpty())
            return;
        // Added before the check below, so the name checked is the one written. With "op8", "plot"
        // becomes "plot.op8", while "plot.txt" stays as typed.
        if (QFileInfo(file).suffix().isEmpty())
            file += QLatin1Char('.') + extension_;
        // 6: a reserved name, ask again; 2: the user gave up.
        const int check = tavrel::app::CheckReservedFileName(file);
        if (check == 6)
            continue;
        if (check == 2)
            return;
        // Set before writing, so the folder is remembered even if the write fails.
        tavrel::app::SetLastFolder(folders, platform::toFileText(file));
        std::string reason;
        if (!write(platform::toFileText(file), &reason))
            platform::ui().messageBox(platform::MsgKind::Error, tavrel::app::CouldNotWriteText(file, reason));
        return;
    }
}

} // namespace graphs
