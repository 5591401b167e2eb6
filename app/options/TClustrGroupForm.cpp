// Cluster group membership variable dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrGroupForm.h"

#include "base/DialogControls.h"
#include "base/EntryEdits.h"
#include "options/core/PrerequisiteMessages.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

using namespace tavrel::app;

// The row count is taken once, when the dialog is built, and serves both the label and the level
// check, so the two agree on the limit.
TClustrGroupForm::TClustrGroupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Group Membership Variable"), help::ClusterAnalysis,
                         DefaultsKind::None, options, table, parent),
      rows_(SlotSize(table.record(MainSlot), 0)) {
    const TClusterGroupOptions& v = options_.ClusterGroupOptions;
    level_ = NewControl<QLineEdit>(this, "GroupLevelEdit", platform::fromFileText(v.GroupLevel));
    level_->setMaxLength(8);
    SetDigitFilter(level_);
    name_ = NewControl<QLineEdit>(this, "GroupNameEdit", platform::fromFileText(v.GroupName));
    name_->setMaxLength(12);
    higherLevels_ = NewControl<QCheckBox>(this, "HigherLevelCheckBox",
                                          QStringLiteral("Write all higher-level groupings"));
    // Only a stored 1 shows as checked; Store writes back nothing but 1 or 0.
    higherLevels_->setChecked(v.LevelCheck == 1);
    auto* rowLabel = NewControl<QLabel>(this, "RowLabel",
                                        QStringLiteral("1 < group level < ") + QString::number(rows_) +
                                            QStringLiteral(" (number of rows)"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group membership level ="), level_);
    form->addRow(QString(), rowLabel);
    form->addRow(QStringLiteral("Group variable name      ="), name_);
    form->addRow(QString(), new QLabel(QStringLiteral("Group variable is a column name"), this));
    body()->addLayout(form);
    body()->addWidget(higherLevels_);
}

bool TClustrGroupForm::ChecksPass() {
    // The bounds are the whole numbers strictly between 1 and the row count, as the label says:
    // with 10 rows they are 2 and 9, and with 3 rows only level 2 is left.
    if (!CheckIntegerEdit(level_->text(), 2, rows_ - 1, false))
        return Refuse(level_);
    QString name = name_->text();
    const bool given = CheckNotBlank(name);
    // The text goes back into the edit before the result is looked at, so the edit, the comparison
    // below and the later read in Store all work on the same name.
    name_->setText(name);
    if (!given)
        return Refuse(name_);
    const TChildParams& second = table_.record(SecondSlot);
    // Without a second matrix window there are no columns to clash with, and the name is accepted
    // as it is.
    if (second.window) {
        for (const std::string& column : second.columnNames) {
            // Blanks around the existing column name and differences of case are ignored, so a
            // column " GROUP1 " clashes with a new name "Group1".
            if (platform::fromFileText(column).trimmed().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const platform::MsgButton answer = platform::ui().messageBox(
                platform::MsgKind::Error,
                name + QStringLiteral(" column name already ") +
                    QStringLiteral("exists in Secondary Matrix.  Column name must be unique."),
                QString(), platform::Ok | platform::Cancel, platform::Ok);
            // A clash is refused on either answer; Cancel also closes the dialog, while OK leaves
            // it open for another name.
            if (answer == platform::Cancel)
                reject();
            return Refuse(name_);
        }
    }
    return true;
}

void TClustrGroupForm::Store() {
    TClusterGroupOptions& v = options_.ClusterGroupOptions;
    // The lengths 8 and 12 repeat the limits set on the two edits in the constructor and have to
    // change with them.
    v.GroupLevel = platform::toFileText(level_->text(), 8);
    v.GroupName = platform::toFileText(name_->text(), 12);
    v.LevelCheck = higherLevels_->isChecked() ? 1 : 0;
}
