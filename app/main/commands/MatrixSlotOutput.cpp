/*
 * Turns a block of a slot's matrix file into text for the printer or the clipboard.
 * WholeMatrixRange gives the block for a whole matrix, and both text builders walk it the same
 * way: the two count rows, the type and name rows, then the data rows. Printing feeds those lines
 * to TextPrinter and reports progress through the gauge.
 */
#include "main/commands/MatrixSlotOutput.h"

#include "main/runner/GaugeLoader.h"
#include "main/commands/TextPrinter.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"

#include <algorithm>

namespace app = tavrel::app;

MatrixRange WholeMatrixRange(const app::TChildParams& slot) {
    MatrixRange range;
    range.firstColumn = 1;
    // A matrix without rows gives a last row of 3, before the first row 4, so the row loops below
    // do nothing; 10 rows give 4 to 13.
    range.lastColumn = std::max<std::int64_t>(1, slot.dataColumns);
    range.firstRow = 4;
    range.lastRow = 3 + std::max<std::int64_t>(0, slot.dataRows);
    return range;
}

QStringList MatrixPrintLines(app::TMatrixForm& form, const MatrixRange& range) {
    QStringList lines;
    lines << platform::fromFileText(form.GetLine(0, 1, 1));
    lines << platform::fromFileText(form.GetLine(1, 1, 1));
    for (std::int64_t row = 2; row <= 3; ++row)
        lines << platform::fromFileText(form.GetLine(row, range.firstColumn, range.lastColumn));
    for (std::int64_t row = range.firstRow; row <= range.lastRow; ++row)
        lines << platform::fromFileText(form.GetLine(row, range.firstColumn, range.lastColumn));
    return lines;
}

QString MatrixCopyText(app::TMatrixForm& form, const MatrixRange& range) {
    QString text;
    const auto add = [&](const std::string& line) {
        text += platform::fromFileText(line);
        text += QStringLiteral("\r\n");
    };
    add(form.GetTabDelimitedLine(0, 1, 1));
    add(form.GetTabDelimitedLine(1, 1, 1));
    for (std::int64_t row = 2; row <= 3; ++row)
        add(form.GetTabDelimitedLine(row, range.firstColumn, range.lastColumn));
    for (std::int64_t row = range.firstRow; row <= range.lastRow; ++row)
        add(form.GetTabDelimitedLine(row, range.firstColumn, range.lastColumn));
    return text;
}

bool PrintMatrixSlot(QPrinter& printer, app::TMatrixForm& form, const MatrixRange& range,
                     const QString& fileName, const QFont& font, GaugeLoader* gauge) {
    // The gauge is unloaded at the end only if it was loaded here, so one that a caller already
    // shows stays up.
    const bool gaugeHere = gauge && !gauge->isLoaded() && gauge->LoadGauge();
    if (gauge && !gauge->isLoaded())
        return false;
    if (gauge)
        gauge->update(QStringLiteral("Printing ") + fileName);
    const QStringList lines = MatrixPrintLines(form, range);
    // Progress runs to 1000: 25 of 200 lines give 125. The 64-bit product keeps long listings from
    // overflowing.
    const bool ok = TextPrinter::Print(printer, fileName, lines, font, [gauge](int done, int total) {
        return !gauge ||
               gauge->gauge(static_cast<int>(static_cast<qint64>(done) * 1000 / std::max(1, total)));
    });
    if (gaugeHere)
        gauge->UnloadGauge();
    return ok;
}
