/*
 * Lists the rows or columns that a constant may go to and lets the caller put the operation above
 * them through ShowOperation.
 */
#include "modify/TMulAddListForm.h"

#include "base/DialogControls.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

TMulAddListForm::TMulAddListForm(std::vector<tavrel::app::ChoiceItem>& list,
                                 const std::vector<std::string>& types, int rowCol, QWidget* parent)
    : ChoiceListDialog(
          QString(), help::MultiplyOrAddConstant, Kind::KeepMarks, list, types,
          [rowCol, shows = ColumnsNotOfType(types, "C")](int e) { return rowCol == 0 || shows(e); }, parent) {
    // The label goes above the list and has no text until ShowOperation sets it.
    body()->insertWidget(0, NewControl<QLabel>(this, "MulAddLabel"));
}

void TMulAddListForm::ShowOperation(const QString& operation, const QString& word) {
    ControlOf<QLabel>(*this, "ActionLabel")->hide();
    ControlOf<QLabel>(*this, "MulAddLabel")->setText(operation);
    ControlOf<QPushButton>(*this, "AllColumnsButton")->setText(QStringLiteral("All ") + word);
}
