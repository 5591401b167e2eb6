// Cluster group membership variable dialog.
#include "options/core/OptionValues.h"

#include "options/TClustrGroupForm.h"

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

TClustrGroupForm::TClustrGroupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                   QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Group Membership Variable"), help::ClusterAnalysis,
                         DefaultsKind::None, options, table, parent),
      rows_(SlotSize(table.record(MainSlot), 0)) {
    const TClusterGroupOptions& v = options_.ClusterGroupOptions;
    GroupLevelEdit = new QLineEdit(platform::fromFileText(v.GroupLevel), this);
    GroupLevelEdit->setMaxLength(8);
    SetDigitFilter(GroupLevelEdit);
    GroupNameEdit = new QLineEdit(platform::fromFileText(v.GroupName), this);
    GroupNameEdit->setMaxLength(12);
    HigherLevelCheckBox = new QCheckBox(QStringLiteral("Write all higher-level groupings"), this);
    HigherLevelCheckBox->setChecked(v.LevelCheck == 1);
    RowLabel = new QLabel(QStringLiteral("1 < group level < ") + QString::number(rows_) +
                              QStringLiteral(" (number of rows)"),
                          this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Group membership level ="), GroupLevelEdit);
    form->addRow(QString(), RowLabel);
    form->addRow(QStringLiteral("Group variable name      ="), GroupNameEdit);
    form->addRow(QString(), new QLabel(QStringLiteral("Group variable is a column name"), this));
    body()->addLayout(form);
    body()->addWidget(HigherLevelCheckBox);
}

bool TClustrGroupForm::ChecksPass() {
    if (!CheckIntegerEdit(GroupLevelEdit->text(), 2, rows_ - 1, false))
        return Refuse(GroupLevelEdit);
    QString name = GroupNameEdit->text();
    const bool given = CheckNotBlank(name);
    GroupNameEdit->setText(name);
    if (!given)
        return Refuse(GroupNameEdit);
    const TChildParams& second = table_.record(SecondSlot);
    if (second.window) {
        for (const std::string& column : second.columnNames) {
            if (platform::fromFileText(column).trimmed().compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const platform::MsgButton answer = platform::ui().messageBox(
                platform::MsgKind::Error,
                name + QStringLiteral(" column name already ") +
                    QStringLiteral("exists in Secondary Matrix.  Column name must be unique."),
                QString(), platform::Ok | platform::Cancel, platform::Ok);
            if (answer == platform::Cancel)
                reject();
            return Refuse(GroupNameEdit);
        }
    }
    return true;
}

void TClustrGroupForm::Store() {
    TClusterGroupOptions& v = options_.ClusterGroupOptions;
    v.GroupLevel = platform::toFileText(GroupLevelEdit->text(), 8);
    v.GroupName = platform::toFileText(GroupNameEdit->text(), 12);
    v.LevelCheck = HigherLevelCheckBox->isChecked() ? 1 : 0;
}
