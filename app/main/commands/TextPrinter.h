// Printing of a text slot or a selection: the file name and an empty line,
// then the lines, in the printer font, one progress step a line. A cancel
// from the progress aborts the print job after the current line.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QPrinter;

class TextPrinter {
  public:
    // `step(done, total)` returns false to cancel. Returns false when the
    // printer could not be opened or the job was cancelled.
    static bool Print(QPrinter& printer, const QString& fileName, const QStringList& lines, const QFont& font,
                      const std::function<bool(int done, int total)>& step = {});
};
