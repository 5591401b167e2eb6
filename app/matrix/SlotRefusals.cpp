/*
 * Puts refusals and questions about a step to the user and handles a few matters around it: the
 * error file, a redraw of the matrix windows and a temporary folder for files on network or
 * removable drives. The Reject functions return true when the step must stop, having shown the
 * reason; the Ask functions return true for Yes. RunErrors holds the display that
 * ShowErrorFileIfPresent hands its text to.
 */
#include "matrix/SlotRefusals.h"
#include "matrix/RunErrorHost.h"

#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/SlotTable.h"

#include "platform/SpecialFolders.h"
#include "platform/SystemSeams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrel::app {
namespace {

// Returns true in every case, so that `condition && refuse(text)` is true exactly when the
// condition held, and the text is built and shown only then.
bool refuse(const std::string& text) {
    platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(text), QString(),
                              platform::Ok | platform::Help, platform::Ok,
                              help::helpFor(help::ColumnTypeRefusal));
    return true;
}

} // namespace

bool RejectSeveralCategoricalForDistance(SlotTable& table, int slot) {
    return HasSeveralCategoricalColumns(table, slot) && refuse(CategoricalForDistanceText(table, slot));
}

bool RejectCategoricalForDistance(SlotTable& table, int slot) {
    return HasCategoricalColumns(table, slot) && refuse(CategoricalForDistanceText(table, slot));
}

bool RejectCategoricalForMath(SlotTable& table, int slot) {
    return HasCategoricalColumns(table, slot) && refuse(CategoricalForMathText(table, slot));
}

bool RejectAllCategorical(SlotTable& table, int slot) {
    return AllColumnsCategorical(table, slot) && refuse(AllCategoricalText(table, slot));
}

bool AskRelativizeQuantitativeOnly(SlotTable& table, int matrixOption) {
    // An option outside 0 to TraitsSlot makes the text speak of the main slot.
    const int slot = matrixOption >= 0 && matrixOption <= TraitsSlot ? matrixOption : MainSlot;
    return platform::ui().messageBox(platform::MsgKind::Error,
                                     platform::fromFileText(RelativizeQuantitativeOnlyText(table, slot)),
                                     QString(), platform::Yes | platform::No, platform::Yes) == platform::Yes;
}

bool AskGrayScaleShades(int categories) {
    return platform::ui().messageBox(platform::MsgKind::Information,
                                     QString::fromStdString(GrayScaleShadesText(categories)), QString(),
                                     platform::Yes | platform::No, platform::Yes) == platform::Yes;
}

bool RefuseInBatchMode() {
    if (!BatchPlaying())
        return false;
    platform::ui().messageBox(platform::MsgKind::Information,
                              QStringLiteral("Cannot run this analysis in batch mode."));
    return true;
}

RunErrorHost*& RunErrors() {
    static RunErrorHost* host = nullptr;
    return host;
}

bool ShowErrorFileIfPresent(const std::string& workFolder) {
    QFile file(
        QDir(QString::fromStdString(workFolder)).filePath(QString::fromLatin1(tavrel::workfiles::ErrorFile)));
    // The file's presence alone decides the result: true is returned even if it cannot be opened,
    // when the text stays empty, or if no display is set.
    if (!file.exists())
        return false;
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = platform::fromFileText(file.readAll().toStdString());
    if (RunErrors())
        RunErrors()->showRunError(text);
    return true;
}

void RefreshMatrixWindows(SlotTable& table) {
    // Slots without a matrix window give null in the cast and are passed over.
    for (int s = MainSlot; s <= TraitsSlot; ++s)
        if (auto* form = dynamic_cast<TMatrixForm*>(table.record(s).window)) {
            form->SetWidths();
            form->SetupRowCol();
            form->update();
        }
}

bool TempFolderForRemotePath(const QString& path, QString& folder) {
    const QString full = QFileInfo(path).absoluteFilePath();
    const platform::DriveKind kind = platform::systemSeams().driveKind(full.toStdString());
    // Only network and removable drives get the temporary folder; `folder` is left untouched
    // whenever false is returned.
    if (kind != platform::DriveKind::Network && kind != platform::DriveKind::Removable)
        return false;
    const QString temp = platform::specialFolders().temporary();
    if (temp.isEmpty() || !QFileInfo(temp).isDir())
        return false;
    // The result ends in '/', so a file name can be appended directly: /tmp gives /tmp/, and /tmp/
    // stays as it is.
    folder = temp.endsWith(QLatin1Char('/')) ? temp : temp + QLatin1Char('/');
    return true;
}

} // namespace tavrel::app
