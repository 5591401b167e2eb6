/*
 * Saves and opens the vector series of a graph, with the modified flag as the link between the
 * two. A successful save clears the flag, and opening reads it to decide whether to offer a save
 * and, afterwards, whether that save went through.
 */
#include "graphs/common/SuccessionalVectorFiles.h"

#include "base/FileChecks.h"
#include "base/core/FileUtils.h"
#include "graphs/common/core/SuccessionalVectorFile.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "matrix/SlotGuards.h"
#include "platform/Ui.h"

namespace graphs {

namespace app = tavrel::app;

void SaveSuccessionalVectorsAs(VectorSeriesState& vectors, int rowCount, app::AppFolders& folders) {
    // The question is passed as a function so that it can be put again after a reserved name.
    QString file = app::AskUnreservedFileName([&folders] {
        return platform::ui().saveFileName(QStringLiteral("Save Successional Vectors File As"),
                                           QString::fromStdString(app::GetDefaultFolder(folders)),
                                           QStringLiteral("Successional vectors (*.vec)"));
    });
    if (file.isEmpty())
        return;
    if (!file.contains(QLatin1Char('.')))
        file += QStringLiteral(".vec");
    app::SetLastFolder(folders, file.toStdString());
    const VectorFileResult written =
        SuccessionalVectorFile::write(file.toStdString(), rowCount, vectors.series);
    // The flag stays set on failure, which tells OpenSuccessionalVectors() that the series is
    // still unsaved.
    if (!written.ok()) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            app::WithReason(QStringLiteral("File access error ") + file, written.reason));
        return;
    }
    vectors.modified = false;
}

// The current series is replaced at the very end, so a cancel or an error on the way leaves it
// untouched.
void OpenSuccessionalVectors(VectorSeriesState& vectors, int rowCount, app::AppFolders& folders) {
    if (vectors.hasVectorSeries() && vectors.modified) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Confirmation, QStringLiteral("Do you wish to save current vectors?"),
            QString(), platform::Yes | platform::No | platform::Cancel);
        if (answer == platform::Cancel)
            return;
        if (answer == platform::Yes) {
            SaveSuccessionalVectorsAs(vectors, rowCount, folders);
            // The save returns no result. A flag still set means it was cancelled or failed, and
            // going on would lose the vectors the user asked to keep.
            if (vectors.modified)
                return;
        }
    }
    const QString path = platform::ui().openFileName(QStringLiteral("Open Successional Vectors File"),
                                                     QString::fromStdString(app::GetDefaultFolder(folders)),
                                                     QStringLiteral("Successional vectors (*.vec)"));
    if (path.isEmpty())
        return;
    app::SetLastFolder(folders, path.toStdString());
    // Read into a local list, since a file that fails part way must not disturb the series in use.
    std::vector<std::vector<std::int32_t>> series;
    const VectorFileResult r = SuccessionalVectorFile::read(path.toStdString(), rowCount, series);
    if (!r.ok()) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QString::fromStdString(SuccessionalVectorFile::message(r, path.toStdString(), rowCount)));
        return;
    }
    // The old state is cleared first and the new series moved in after it; the other order would
    // put the new one at risk of being cleared.
    vectors.clearVectorSeries();
    vectors.series = std::move(series);
}

} // namespace graphs
