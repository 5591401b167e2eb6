// Row/column summary set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TRowColsForm.h"

#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>

using namespace tavrel::app;

TRowColsForm::TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Row/Column Summary"), help::RowColumnSummary, DefaultsKind::None,
                         options, table, parent) {
    build();
}

TRowColsForm::TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           const QString& caption, help::Topic helpContext, QWidget* parent)
    : TableOptionsDialog(caption, helpContext, DefaultsKind::None, options, table, parent) {
    build();
    // The break-down check box takes the top place of the hidden group.
    RowColOptionRadioGroup->hide();
}

void TRowColsForm::build() {
    const TChildParams& main = table_.record(MainSlot);
    const QString rows = platform::fromFileText(main.rowEntity);
    const QString columns = platform::fromFileText(main.columnEntity);
    RowColOptionRadioGroup = new RadioGroup(
        QString(),
        {QStringLiteral("Only Rows:         ") + rows, QStringLiteral("Only Columns:    ") + columns,
         QStringLiteral("Both Rows/Cols: ") + rows + QLatin1Char('/') + columns},
        this);
    BreakDownCheckbox =
        new QCheckBox(QStringLiteral("Break down by grouping variable from second matrix"), this);
    body()->addWidget(RowColOptionRadioGroup);
    body()->addWidget(BreakDownCheckbox);
    const OptionValues& ov = options_;
    RowColOptionRadioGroup->setIndex(ov.RowColOption);
    BreakDownCheckbox->setChecked(ov.SummaryBreakDown == 1);
    BreakDownCheckbox->setEnabled(table_.record(SecondSlot).window != nullptr);
}

bool TRowColsForm::ChecksPass() {
    if (BreakDownCheckbox->isEnabled() && BreakDownCheckbox->isChecked() &&
        !HasCategoricalColumns(table_, SecondSlot)) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Break down by grouping variable from second matrix \r"
                                                 "requires at least one categorical variable.\r\r"
                                                 "If you wish to do this, then convert to C variables\r"
                                                 "with Modify Data | Quantitative To Categorical."));
        return false;
    }
    return true;
}

void TRowColsForm::Store() {
    OptionValues& ov = options_;
    ov.RowColOption = static_cast<std::uint16_t>(std::max(RowColOptionRadioGroup->index(), 0));
    ov.SummaryBreakDown = BreakDownCheckbox->isChecked() ? 1 : 0;
}
