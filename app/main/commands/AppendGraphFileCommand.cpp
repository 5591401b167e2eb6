/*
 * Merges a chosen graph file into the graph file behind a slot and shows the result. Both files
 * are read whole, the merge is worked out in memory, and the target is written only once the axes
 * agree and the slot guard has consented for the result slot. The counts then go to the result log
 * and the slot is opened again. A cancelled dialog, a rejected merge, a refusal or a failed write
 * ends the command before the later steps.
 */
#include "main/commands/AppendGraphFileCommand.h"
#include "base/StdText.h"
#include "main/runner/TAnalysisRunner.h"

#include "main/transfer/ResultLogWriter.h"
#include "base/Messages.h"
#include "base/core/FileUtils.h"
#include "main/core/GraphFileAppend.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/RecentFileList.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/TextLines.h"
#include "session/core/Session.h"

#include <QApplication>
#include <QFileInfo>

#include <fstream>
#include <iterator>
#include <optional>

using namespace tavrel::app;

namespace {

std::optional<std::vector<std::string>> readGraphLines(const QString& path) {
    // Binary mode keeps the line ends untranslated until SplitLines sees them. A file that cannot
    // be opened gives nullopt, which stays distinct from an empty file.
    std::ifstream in(platform::toFileText(path), std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return tavrel::SplitLines(text);
}

void errorBox(const QString& text) {
    platform::ui().messageBox(platform::MsgKind::Error, text);
}

// Busy cursor for the time of the merge.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void AppendGraphFileCommand::AppendGraphFileClick(int slot) {
    TChildParams& target = session_.slotTable().record(slot);
    // Set before the dialog, so this slot stays current even when the user cancels.
    session_.currentSlot() = &target;
    const QString targetPath = stdtext::q(target.path);
    const QString targetName = QFileInfo(targetPath).fileName();
    const QString chosen =
        platform::ui().openFileName(QStringLiteral("Append Graph File to ") + targetName,
                                    stdtext::q(FolderOfFirstEntry(session_.folders(), target.history)),
                                    QStringLiteral("Graph file (*.gph);;All files (*.*)"), nullptr);
    if (chosen.isEmpty())
        return;
    const QString chosenName = QFileInfo(chosen).fileName();
    // If either file cannot be opened, the merge is skipped and this keeps its initial outcome,
    // which the switch below then judges.
    GraphFileAppendResult merged;
    {
        // The inner block restores the cursor before the switch can show a message box.
        BusyCursor busy;
        const auto appended = readGraphLines(chosen);
        const auto present = readGraphLines(targetPath);
        if (appended && present)
            merged = AppendGraphFileLines(*appended, *present);
    }
    switch (merged.outcome) {
    case GraphFileAppendResult::Outcome::Invalid:
        errorBox(chosen + QStringLiteral(" invalid graph file."));
        return;
    case GraphFileAppendResult::Outcome::AxesDiffer:
        errorBox(chosenName + QStringLiteral(" has ") + QString::number(merged.appendedAxes) +
                 QStringLiteral(" axes.\r") + targetName + QStringLiteral(" has ") +
                 QString::number(merged.presentAxes) + QStringLiteral(" axes.\r\rAxes must match"));
        return;
    case GraphFileAppendResult::Outcome::Merged:
        break;
    }
    if (!work_.slotGuard().ModifiedOK(ResultSlot))
        return;
    {
        BusyCursor busy;
        // The target is replaced only once the merged file is complete.
        std::string text;
        for (const std::string& line : merged.lines) {
            // Each line gets its own line end, the last one included, so two lines are written
            // with two CR LF pairs.
            text += line;
            text += "\r\n";
        }
        std::string reason;
        if (!WriteFileReplacing(targetPath.toStdString(), text, &reason)) {
            FileAccessError(targetPath, reason);
            return;
        }
    }
    ResultLogWriter(work_.runner(), work_.slotGuard(), menus_)
        .WriteGraphResults(chosen, merged.appendedCount, merged.presentCount);
    slots_.OpenAText(slot);
}
