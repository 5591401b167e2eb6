/*
 * Asks for the N below which a row or column is picked, and whether the corresponding items go
 * too. The constructor fills the N field from the options and builds its labels from the record of
 * the target matrix. ChecksPass tests N first, writes it to the options, and leaves the last word
 * to the DeleteCorresponding control.
 */
#include "options/core/OptionValues.h"

#include "modify/TDeleteNForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "modify/DeleteCorresponding.h"
#include "modify/ModifyDialogParts.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TDeleteNForm::TDeleteNForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, int target,
                           int rowCol, int largestN, std::function<bool()> mainAndTraitsMatch,
                           QWidget* parent)
    : OptionsDialog(QStringLiteral("Fewer Than N Non-Zero Values"), help::DeleteFewerThanN,
                    DefaultsKind::None, options, parent),
      largestN_(largestN), mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    // Main and second together count the values of the main matrix.
    const tavrel::app::TChildParams& t = table.record(target == 3 ? tavrel::app::MainSlot : target);
    // rowCol 0 means rows, and the other value columns; it chooses both the word and the entity
    // name in the label.
    body()->addWidget(NewControl<QLabel>(
        this, "DeleteLabel",
        QStringLiteral("Delete ") + (rowCol == 0 ? QStringLiteral("Rows") : QStringLiteral("Columns")) +
            QStringLiteral(" (") + modify::TrimmedText(rowCol == 0 ? t.rowEntity : t.columnEntity) +
            QStringLiteral(") with")));
    body()->addWidget(NewControl<QLabel>(this, "FewerLabel",
                                         target == 3
                                             ? QStringLiteral("FEWER than N non-zero values in main matrix.")
                                             : QStringLiteral("FEWER than N non-zero values.")));
    auto* form = new QFormLayout;
    // NValue is kept as text in the file's encoding, so it is decoded here and encoded again in
    // ChecksPass, both with the length 8.
    n_ = modify::DigitEdit(platform::fromFileText(options_.NValue), 8, this);
    n_->setObjectName(QStringLiteral("NValueEdit"));
    form->addRow(QStringLiteral("N ="), n_);
    body()->addLayout(form);
    corresponding_ = NewControl<DeleteCorresponding>(this, "DeleteCoorespoindingCheckBox", options, table,
                                                     target, rowCol, false);
    body()->addWidget(corresponding_);
}

bool TDeleteNForm::ChecksPass() {
    // The bounds are 1 and the number of values an item has. For rows of a matrix with 12 columns,
    // N = 1 picks rows without a non-zero value, and N = 12 picks rows with at least one zero.
    if (!tavrel::app::CheckIntegerEdit(n_->text(), 1, largestN_, false))
        return Refuse(n_);
    // N is written before the last check, so it is already in options_ when Passes runs, whatever
    // that returns.
    options_.NValue = platform::toFileText(n_->text(), 8);
    return corresponding_->Passes(mainAndTraitsMatch_);
}
