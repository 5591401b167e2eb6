/*
 * Helpers that turn matrix records and column types into the texts, colours and edits of the
 * modification dialogs. Record texts go through the file codec first, and the size texts also trim
 * them, while captions and row/column items keep their blanks. The two edit makers differ only in
 * the key filter they install.
 */
#include "modify/ModifyDialogParts.h"

#include "base/Locale.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/SetupDialog.h"
#include "platform/TextCodec.h"

#include <QLineEdit>
#include <QListWidgetItem>

namespace modify {

QColor CategoricalColor() {
    return QColor(0, 0, 255);
}

QColor QuantitativeColor() {
    return QColor(0, 128, 0);
}

void ColourByType(QListWidgetItem* item, const std::string& type) {
    // Just the exact type "C" gives blue; an empty or unknown type falls to green, so callers may
    // pass an empty string for a column without a type.
    item->setForeground(type == "C" ? CategoricalColor() : QuantitativeColor());
}

QStringList RowColItems(tavrel::app::SlotTable& table, int slot) {
    const tavrel::app::TChildParams& record = table.record(slot);
    return {QStringLiteral("Rows:      ") + platform::fromFileText(record.rowEntity),
            QStringLiteral("Columns: ") + platform::fromFileText(record.columnEntity)};
}

QLineEdit* RealEdit(const QString& text, int length, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    // A starting text longer than the limit is cut here to its first `length` characters.
    edit->setMaxLength(length);
    SetupDialog::SetRealFilter(edit, tavrel::app::LocaleDecimalSeparator());
    return edit;
}

QLineEdit* DigitEdit(const QString& text, int length, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setMaxLength(length);
    SetupDialog::SetDigitFilter(edit);
    return edit;
}

QString SlotCaption(tavrel::app::SlotTable& table, int slot) {
    return platform::fromFileText(table.record(slot).name) + QStringLiteral(" Matrix ");
}

QString TrimmedText(const std::string& text) {
    return platform::fromFileText(text).trimmed();
}

QString MatrixSizeText(const tavrel::app::TChildParams& r) {
    return QString::number(r.rowNames.size()) + QStringLiteral(" rows (") + TrimmedText(r.rowEntity) +
           QStringLiteral(") by ") + QString::number(r.columnNames.size()) + QStringLiteral(" columns (") +
           TrimmedText(r.columnEntity) + QStringLiteral(")");
}

QString ProductSizeText(const std::string& rowEntity, const std::string& columnEntity) {
    return TrimmedText(rowEntity) + QStringLiteral(" x ") + TrimmedText(columnEntity);
}

} // namespace modify
