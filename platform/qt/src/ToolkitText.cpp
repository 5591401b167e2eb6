/*
 * Brings line ends and file filters into the form Qt uses, and reads patterns back out of Qt
 * filters. Text without a carriage return and filters without a bar pass through unchanged. The
 * default extension of a file dialog comes from the patterns that filterPatterns() takes out of a
 * filter. Nothing here keeps state between calls.
 */
#include "platform/ToolkitText.h"

#include <QStringList>

namespace platform {

QString plainTextLines(const QString& text) {
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r')) {
            out += c;
            continue;
        }
        out += QLatin1Char('\n');
        // The line feed of a CR LF pair is skipped, so the pair gives one line end: "a\r\nb\rc"
        // becomes "a\nb\nc".
        if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
            ++i;
    }
    return out;
}

QString qtFileFilter(const QString& filter) {
    if (!filter.contains(QLatin1Char('|')))
        return filter;
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in pairs, a name and then its patterns; a last name without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty())
                patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        }
        if (patterns.isEmpty())
            continue;
        QString name = parts[i].trimmed();
        // Patterns already in the name are taken off before the real ones are added: "Text
        // (*.txt)|*.txt;*.log" gives "Text (*.txt *.log)".
        if (name.endsWith(QLatin1Char(')'))) {
            const qsizetype open = name.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                name = name.left(open).trimmed();
        }
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << (name.isEmpty() ? list : name + QLatin1Char(' ') + list);
    }
    return filters.join(QStringLiteral(";;"));
}

namespace {

// The extension of a filter's first pattern, when that pattern is "*." and
// a plain extension; empty otherwise ("*", "*.*", "*.xls*", "data*").
QString firstPatternExtension(const QString& filter) {
    const QStringList patterns = filterPatterns(filter);
    if (patterns.isEmpty() || !patterns.front().startsWith(QStringLiteral("*.")))
        return {};
    const QString extension = patterns.front().mid(2);
    for (const QChar c : extension)
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') || c == QLatin1Char('.'))
            return {};
    return extension;
}

} // namespace

QStringList filterPatterns(const QString& filter) {
    // The last parentheses count, so "Text (old) (*.txt)" gives "*.txt". A filter without
    // parentheses is read as a bare list of patterns.
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    const qsizetype close = filter.lastIndexOf(QLatin1Char(')'));
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    return patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The chosen filter decides first; if its first pattern has no plain extension, the first filter
// in the list that has one does. With "*" chosen and "Text (*.txt *.log)" listed, the answer is
// "txt".
QString defaultExtension(const QStringList& filters, const QString& chosen) {
    QString extension = firstPatternExtension(chosen);
    for (qsizetype i = 0; extension.isEmpty() && i < filters.size(); ++i)
        extension = firstPatternExtension(filters[i]);
    return extension;
}

} // namespace platform
