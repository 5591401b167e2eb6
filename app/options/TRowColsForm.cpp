// Row/column summary set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TRowColsForm.h"

#include "base/DialogControls.h"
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

// Asks for the scope of a row/column summary and whether to break it down by a second-matrix
// variable. Both constructors go through build, which makes the controls and loads them from the
// options; the other constructor then hides the scope choice. ChecksPass guards the break-down,
// and Store writes both values back.
TRowColsForm::TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Row/Column Summary"), help::RowColumnSummary, DefaultsKind::None,
                         options, table, parent) {
    build();
}

TRowColsForm::TRowColsForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           const QString& caption, help::Topic helpContext, QWidget* parent)
    : TableOptionsDialog(caption, helpContext, DefaultsKind::None, options, table, parent) {
    // build has to run first, since it creates the group hidden below. The hidden group keeps its
    // loaded index, so Store writes the same RowColOption back.
    build();
    // The break-down check box takes the top place of the hidden group.
    rowsColumns_->hide();
}

void TRowColsForm::build() {
    // The choices are worded with the main matrix's own names for its rows and columns.
    const TChildParams& main = table_.record(MainSlot);
    const QString rows = platform::fromFileText(main.rowEntity);
    const QString columns = platform::fromFileText(main.columnEntity);
    rowsColumns_ = NewControl<RadioGroup>(
        this, "RowColOptionRadioGroup", QString(),
        QStringList{QStringLiteral("Only Rows:         ") + rows,
                    QStringLiteral("Only Columns:    ") + columns,
                    QStringLiteral("Both Rows/Cols: ") + rows + QLatin1Char('/') + columns});
    breakDown_ = NewControl<QCheckBox>(this, "BreakDownCheckbox",
                                       QStringLiteral("Break down by grouping variable from second matrix"));
    body()->addWidget(rowsColumns_);
    body()->addWidget(breakDown_);
    const OptionValues& ov = options_;
    rowsColumns_->setIndex(ov.RowColOption);
    breakDown_->setChecked(ov.SummaryBreakDown == 1);
    // Without a second matrix the box is greyed but keeps its loaded mark, which Store then saves
    // again.
    breakDown_->setEnabled(table_.record(SecondSlot).window != nullptr);
}

bool TRowColsForm::ChecksPass() {
    // A mark left on a greyed box is not tested, so it cannot block the dialog while no second
    // matrix is open.
    if (breakDown_->isEnabled() && breakDown_->isChecked() && !HasCategoricalColumns(table_, SecondSlot)) {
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
    // An index of -1, no choice, is stored as 0, only rows.
    ov.RowColOption = static_cast<std::uint16_t>(std::max(rowsColumns_->index(), 0));
    ov.SummaryBreakDown = breakDown_->isChecked() ? 1 : 0;
}
