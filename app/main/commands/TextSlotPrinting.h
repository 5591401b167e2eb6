// "Print" of a text slot (graph row, graph column, result): the selection
// of the active half as one block, or every line of the half.
#pragma once

#include <QFont>
#include <QStringList>

class GaugeLoader;
class QPrinter;
class TTextForm;

// The lines that print: the selection of `half` when `selection` is set,
// otherwise all its lines.
QStringList TextSlotPrintLines(const TTextForm& form, int half, bool selection);

// Prints them with progress through `gauge` (loaded here when not loaded);
// `tag` 6 names the job "RESULT.FIL". False when cancelled or the printer
// failed.
bool PrintTextSlot(QPrinter& printer, const TTextForm& form, int half, bool selection, int tag,
                   const QFont& font, GaugeLoader* gauge);
