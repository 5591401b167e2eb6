/*
 * Puts message boxes around core functions that report trouble as a text or a false result, and
 * passes the outcome on to the caller. Column names, slot names and cell texts are converted with
 * toFileText and fromFileText, while paths and the readers' messages travel as UTF-8.
 */
#include "graphs/common/GraphMessages.h"

#include "base/core/GraphFileReader.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/TMyLabel.h"
#include "graphs/common/core/GraphDrawState.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>

namespace graphs {
namespace {

std::string toFile(const QString& path) {
    return path.toStdString();
}

// Failure and message are separate: a read can fail with an empty message, and then no box
// appears.
void show(const GraphReadResult& r) {
    if (r.message.empty())
        return;
    const QString text = QString::fromStdString(r.message);
    platform::ui().messageBox(platform::MsgKind::Error, text, QString(), platform::Ok);
}

} // namespace

bool ReadGraphFiles(GraphState& state, const QString& rowPath, const QString& columnPath) {
    // Reset before the read, because the callback below hands this same state to UserAborted, and
    // a value left from an earlier run would be there from the start.
    state.graphDrawState.gaugeAbortState = 0;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const GraphReadResult r = readGraphFiles(state.points, toFile(rowPath), toFile(columnPath),
                                             [&state] { return UserAborted(state.graphDrawState); });
    // Override cursors form a stack, so this undoes the one set above. It comes before show, so
    // the error box does not open under the wait cursor.
    QGuiApplication::restoreOverrideCursor();
    show(r);
    return r.ok();
}

// tavrel::app has a function of the same name that takes a long and reports only a file that
// cannot be opened. This one shows whatever message the reader returns.
bool GetGraphFileDimensions(const QString& path, int& points, int& axes) {
    const GraphReadResult r = getGraphFileDimensions(toFile(path), points, axes);
    show(r);
    return r.ok();
}

bool CheckGraphRowCount(const GraphPoints& points, const QString& slotName, int slotRows) {
    const std::string msg =
        graphRowCountMessage(platform::toFileText(slotName), slotRows, points.declaredCount(0));
    // The comparison is done in graphRowCountMessage, and an empty text means the counts agree.
    if (msg.empty())
        return true;
    platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(msg), QString(), platform::Ok);
    return false;
}

void TooManyCategoriesMsg(const QString& columnName) {
    // Takes off one override cursor, so a caller that set a wait cursor finds it gone after the
    // box. Qt ignores the call when none is set.
    QGuiApplication::restoreOverrideCursor();
    const QString text = platform::fromFileText(tooManyCategoriesMessage(platform::toFileText(columnName)));
    platform::ui().messageBox(platform::MsgKind::Information, text, QString(), platform::Ok);
}

bool MakeColorCodeList(GroupCodingState& coding, const std::vector<std::string>& cells,
                       const QString& columnName) {
    if (makeGroupCodeList(coding, cells))
        return true;
    TooManyCategoriesMsg(columnName);
    return false;
}

bool CollectGroupCategories(GroupCodingState& coding, const std::vector<std::string>& cells,
                            const std::vector<std::array<float, 3>>& coordinates, const QString& columnName,
                            int& count) {
    if (collectGroupCategories(coding, cells, coordinates, count))
        return true;
    TooManyCategoriesMsg(columnName);
    return false;
}

void LoadRowLabels(GraphPoints& points, int labelsFrom, const std::vector<std::string>* secondRowNames,
                   const std::vector<std::string>* groupCells) {
    auto& rows = points.sets[0].points;
    const std::vector<std::string> texts = rowLabelTexts(labelsFrom, rows, secondRowNames, groupCells);
    // Stops at the shorter list, so an empty list of texts leaves the labels as they were.
    for (std::size_t i = 0; i < texts.size() && i < rows.size(); ++i)
        if (rows[i].Label)
            rows[i].Label->setText(platform::fromFileText(texts[i]));
}

std::function<void(const std::string&)> errorBoxReporter() {
    // Captures nothing, so the returned function can be kept for any length of time.
    return [](const std::string& text) {
        platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(text), QString(),
                                  platform::Ok);
    };
}

bool LoadSlotMatrix(tavrel::app::MatrixSingles& singles, tavrel::app::SlotTable& table, int slot) {
    const std::string& path = table.record(slot).path;
    // An empty path skips this test and goes on to LoadMatrixSingles.
    if (!path.empty() && !QFileInfo::exists(QString::fromStdString(path))) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QString::fromStdString(path) +
                                      QStringLiteral("\rwas moved or deleted. Open the matrix from its new "
                                                     "place to use it in the graph."));
        return false;
    }
    return tavrel::app::LoadMatrixSingles(singles, table, slot);
}

} // namespace graphs
