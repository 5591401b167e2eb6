/*
 * Turns one half of a text window into lines and hands them to the text printer, with a gauge that
 * shows progress and passes back a cancel.
 */
#include "main/commands/TextSlotPrinting.h"

#include "main/runner/GaugeLoader.h"
#include "main/project/TTextForm.h"
#include "main/commands/TextPrinter.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>

QStringList TextSlotPrintLines(const TTextForm& form, int half, bool selection) {
    const QPlainTextEdit* edit = form.half(half);
    QString text = selection ? edit->textCursor().selectedText() : edit->toPlainText();
    // Qt separates the paragraphs of a selection with U+2029, so without this the split would give
    // one long line.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    if (selection)
        return QStringList{text.split(QLatin1Char('\n'))};
    QStringList lines = text.split(QLatin1Char('\n'));
    // A closing newline leaves an empty last piece: "a\nb\n" splits into three, and the third is
    // dropped.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

bool PrintTextSlot(QPrinter& printer, const TTextForm& form, int half, bool selection, int tag,
                   const QFont& font, GaugeLoader* gauge) {
    const QString name = tag == 6 ? QStringLiteral("RESULT.FIL") : QFileInfo(form.filePath(half)).fileName();
    // Remembers whether the gauge was loaded here, so that one the caller had already loaded stays
    // loaded.
    const bool gaugeHere = gauge && !gauge->isLoaded() && gauge->LoadGauge();
    if (gauge && !gauge->isLoaded())
        return false;
    if (gauge)
        gauge->update(QStringLiteral("Printing ") + name);
    const QStringList lines = TextSlotPrintLines(form, half, selection);
    const bool ok = TextPrinter::Print(printer, name, lines, font, [gauge](int done, int total) {
        return !gauge ||
               gauge->gauge(static_cast<int>(static_cast<qint64>(done) * 1000 / std::max(1, total)));
    });
    if (gaugeHere)
        gauge->UnloadGauge();
    return ok;
}
