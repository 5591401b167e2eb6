/*
 * Asks the user what to do when a chosen file clashes with a reserved name or with a slot's file,
 * and returns the answer as a number. In the two checks that offer another file, 1 lets the file
 * through, 6 means choose again and 2 give up; AskUnreservedFileName loops on the first of them.
 * ReservedFileNameMsg instead gives 0 or 1 and may save a copy through the host kept in SlotSaver.
 */
#include "matrix/SlotGuards.h"
#include "matrix/SlotSaverHost.h"

#include "base/core/FileUtils.h"
#include "matrix/core/SlotTable.h"
#include "help/HelpService.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QFileInfo>

namespace tavrel::app {

using platform::MsgButton;
using platform::MsgKind;

int CheckReservedFileName(const QString& path) {
    if (!IsReservedWorkFileName(path.toStdString()))
        return 1;
    const QString name = QFileInfo(path).fileName().toUpper();
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        name + QStringLiteral(" is a reserved name used by Tavrel.\rDo you wish to select another file?"),
        QString(), platform::Yes | platform::Cancel | platform::Help, platform::Yes,
        help::helpFor(help::ReservedFileName));
    return b == platform::Yes ? 6 : 2;
}

QString AskUnreservedFileName(const std::function<QString()>& ask) {
    for (;;) {
        const QString file = ask();
        if (file.isEmpty())
            return {};
        const int check = CheckReservedFileName(file);
        if (check == 6)
            continue;
        return check == 2 ? QString() : file;
    }
}

// Returned by reference so that the host can be assigned through the call; it starts as null.
SlotSaverHost*& SlotSaver() {
    static SlotSaverHost* host = nullptr;
    return host;
}

int ReservedFileNameMsg(SlotTable& table, const QString& path, int slot) {
    if (!IsReservedCopyName(path.toStdString()))
        return 0;
    const QString name = QFileInfo(path).fileName();
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        name + QStringLiteral(" is a reserved filename used by Tavrel.\rDo you wish to copy ") + name +
            QStringLiteral(" to another file?"),
        QString(), platform::Yes | platform::Cancel, platform::Yes);
    if (b == platform::Yes) {
        TChildParams& p = table.record(slot);
        // The record's path is set to the reserved file for the save and put back if there is no
        // host or the save fails; after a successful save it is left as the record then holds it.
        const std::string saved = p.path;
        p.path = path.toStdString();
        const bool saved_ok = SlotSaver() && SlotSaver()->saveSlotAs(slot);
        if (!saved_ok)
            p.path = saved;
    }
    // 1 means the name was reserved, whether or not a copy was made.
    return 1;
}

int IsFileInUse(SlotTable& table, const QString& path, int exceptSlot) {
    // Paths are compared exactly after canonicalisation: two spellings that
    // differ in case are two files here.
    const QString canon = QFileInfo(path).absoluteFilePath();
    // The loop runs on to the end, so several holders still bring one question. Records with an
    // empty fileName are passed over.
    bool inUse = false;
    for (const TChildParams& p : table.records)
        if (p.slotNumber != exceptSlot && !p.fileName.empty() &&
            QFileInfo(QString::fromStdString(p.path)).absoluteFilePath() == canon)
            inUse = true;
    if (!inUse)
        return 1;
    const MsgButton b = platform::ui().messageBox(
        MsgKind::Warning,
        path + QStringLiteral("\ris currently in use by Tavrel.\rDo you wish to select another file?"),
        QString(), platform::Yes | platform::Cancel, platform::Yes);
    return b == platform::Yes ? 6 : 2;
}

void TooManyCategoriesMsg(SlotTable& table, int column) {
    const auto& names = table.record(SecondSlot).columnNames;
    // A column outside the name list still gets its message, with nothing between the quotes.
    const QString name = column >= 0 && static_cast<std::size_t>(column) < names.size()
                             ? platform::fromFileText(names[static_cast<std::size_t>(column)])
                             : QString();
    platform::ui().messageBox(MsgKind::Information,
                              QStringLiteral("Maximum displayable categories is 32.\rThe '") + name +
                                  QStringLiteral("' category exceeds that."));
}

} // namespace tavrel::app
