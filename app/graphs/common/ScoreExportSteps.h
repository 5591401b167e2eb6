// The steps that the ordination graphs' score exports and "Add To Second"
// share between the two-dimensional and the three-dimensional window: the
// save dialogs with their checks, the writes through the window-free core
// with their messages, and the addition of the row scores to the second
// matrix with the refresh of its window.
#pragma once

#include "graphs/common/core/ScoreExport.h"

#include <QString>

#include <functional>

class QWidget;

namespace tavrel::app {
struct AppFolders;
struct CellNumberFormatting;
class MatrixSingles;
class ProgressSink;
struct SlotTable;
} // namespace tavrel::app

namespace graphs {

struct GraphPoints;

// A progress sink over a window's gauge callbacks; silent where they are
// not installed.
struct GaugeCallbacks {
    std::function<bool()> load;
    std::function<void()> unload;
    std::function<void(const QString&)> text;
    std::function<bool(int)> position; // false: the user cancelled
};

// The save dialog of a score export: a graph file (`sheet` false) or a
// spreadsheet (comma-separated text or .xlsx). Reserved work-file names and
// files open in a slot ask for another name; a missing extension gets the
// chosen kind's. Empty when cancelled.
// `table`: the slots whose files may not be overwritten; the dialog starts
// in the default folder of `folders`, whose last folder it sets.
QString AskScoreFileName(tavrel::app::SlotTable& table, tavrel::app::AppFolders& folders,
                         const QString& title, bool sheet);

// Writes the export, with a busy cursor; a failure is shown. True when
// written.
bool SaveScoreText(const QString& path, const ScoreTextTable& table);
bool SaveScoreSheet(const QString& path, const ScoreSheet& sheet, const GaugeCallbacks& gauge);

// The parameters dialog for a spreadsheet export; false when cancelled.
bool AskSheetNames(QWidget* parent, const QString& path, bool hasY, bool hasZ, bool showSpecies,
                   ScoreSheetNames& names);

// "Add To Second": appends the row coordinates of `points` to the second
// matrix of `table` as one new "Q" column per axis, named in the parameters
// dialog. `alreadyAdded` (the window's flag) asks first whether to append
// again; it is set only when the new matrix has replaced the old one. The
// second matrix's window then shows the new file and the in-memory matrix
// (`singles`) is read again when next wanted. The old cells are read in
// `cellFormat`. `busy` is told true before the new matrix is written and
// false after it: the window stays drawn while the dialog asks. True when
// the scores were added.
bool AddScoresToSecondMatrix(QWidget* parent, tavrel::app::SlotTable& table,
                             tavrel::app::MatrixSingles& singles,
                             const tavrel::app::CellNumberFormatting& cellFormat, const GraphPoints& points,
                             bool hasY, bool hasZ, bool& alreadyAdded, const GaugeCallbacks& gauge,
                             const std::function<void(bool)>& busy);

// The caption of the "Add To Second" menu item, and whether it can run.
QString AddToSecondCaption(tavrel::app::SlotTable& table);
bool SecondMatrixOpen(tavrel::app::SlotTable& table);

} // namespace graphs
