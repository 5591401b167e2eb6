// The checks that keep a file out of a slot: reserved work-file names and
// files another slot already holds; and the message of a second-matrix
// column with too many categories.
#pragma once

#include <QString>
#include <functional>

namespace tavrel::app {

struct SlotTable;

// 1 when the file name is no reserved work-file name; otherwise asks
// whether to pick another file and returns 6 (Yes) or 2 (Cancel).
int CheckReservedFileName(const QString& path);

// Asks for a file with `ask` until the name given is no reserved one; empty
// when the user cancels the file dialog or gives up at the question.
QString AskUnreservedFileName(const std::function<QString()>& ask);

// 0 when the file name is none of the work files a user might open by
// mistake; otherwise offers to copy it to another file (through Save As of
// `slot`) and returns 1.
int ReservedFileNameMsg(SlotTable& table, const QString& path, int slot);

// 1 when no slot holds `path`; otherwise asks whether to select another file
// and returns 6 (Yes) or 2 (Cancel). The record of `exceptSlot` (none when
// -1) does not count.
int IsFileInUse(SlotTable& table, const QString& path, int exceptSlot = -1);

// `column`: 0-based position among the second matrix's column names.
void TooManyCategoriesMsg(SlotTable& table, int column);

} // namespace tavrel::app
