/*
 * Offers text lines to a Qt view, one row per line, decoding a line only when the view asks for
 * it, or all of them joined into one string.
 */
#include "matrix/TextLinesModel.h"

#include "platform/TextCodec.h"

#include <climits>

TextLinesModel::TextLinesModel(const std::vector<std::string>& lines, QObject* parent)
    : QAbstractListModel(parent), lines_(lines) {}

int TextLinesModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    // Qt counts rows in int, so a longer list stops at INT_MAX instead of overflowing.
    return lines_.size() > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(lines_.size());
}

QVariant TextLinesModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() < 0)
        return {};
    return platform::fromFileText(lines_[static_cast<std::size_t>(index.row())]);
}

QString TextLinesModel::joined() const {
    QString text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // The break goes before each line but the first, so none trails at the end.
        if (i)
            text += QLatin1Char('\n');
        text += platform::fromFileText(lines_[i]);
    }
    return text;
}
