// Pieces the data-modification dialogs share: the colours of categorical
// and quantitative names, the row/column item texts of a matrix, and the
// real-number edit of their parameters.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include <string>

class QLineEdit;
class QListWidgetItem;
class QWidget;

namespace tavrel::app {
struct SlotTable;
struct TChildParams;
} // namespace tavrel::app

namespace modify {

// Names of categorical ("C") columns are blue, the others green.
QColor CategoricalColor();
QColor QuantitativeColor();
// Colours a list item by its column type.
void ColourByType(QListWidgetItem* item, const std::string& type);

// "Rows:      " + the slot's row entity and "Columns: " + its column entity.
QStringList RowColItems(tavrel::app::SlotTable& table, int slot);

// An edit of at most `length` characters that takes the keys of a real
// number in the user's notation (or digits only).
QLineEdit* RealEdit(const QString& text, int length, QWidget* parent);
QLineEdit* DigitEdit(const QString& text, int length, QWidget* parent);

// The slot's name followed by " Matrix ", the start of most captions.
QString SlotCaption(tavrel::app::SlotTable& table, int slot);

// A file text without its surrounding blanks.
QString TrimmedText(const std::string& text);
// "<n> rows (<row entity>) by <m> columns (<column entity>)".
QString MatrixSizeText(const tavrel::app::TChildParams& record);
// "<rows> x <columns>" of two entities: the size of a matrix product.
QString ProductSizeText(const std::string& rowEntity, const std::string& columnEntity);

} // namespace modify
