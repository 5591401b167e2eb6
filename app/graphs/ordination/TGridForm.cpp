/*
 * Lets the user pick how many consecutive spreadsheet rows form one group and keeps the answer in
 * the shared graph state. The constructor fills the list with the permitted lengths and marks the
 * current one. OK runs through accept() and FormCloseQuery(), which writes the state only when
 * ChosenObservationUnit() returns an item; otherwise the dialog is not accepted.
 */
#include "graphs/ordination/TGridForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace graphs {

QListWidgetItem* ChosenObservationUnit(QDialog& dialog, QListWidget& list) {
    QListWidgetItem* item = list.currentItem();
    // A list can keep a current item after the user has deselected it, so being current is not
    // enough.
    if (item && item->isSelected())
        return item;
    if (platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("You selected 0 observations.\nYou must select exactly ONE observation unit."),
            QString(), platform::Ok | platform::Cancel) == platform::Cancel)
        dialog.reject();
    else
        list.setFocus();
    return nullptr;
}

void OfferBlockLengths(QListWidget& list, const std::vector<int>& lengths, int selected) {
    // Row 0 stands in when no length matches: with 2, 3, 6 and selected 3, row 1 is chosen; with
    // selected 4, row 0.
    int select = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        list.addItem(QString::number(lengths[i]));
        if (lengths[i] == selected)
            select = static_cast<int>(i);
    }
    if (!lengths.empty())
        list.setCurrentRow(select);
}

TGridForm::TGridForm(GraphState& state, const std::vector<int>& choices, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(QStringLiteral("Grid"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Rows in your spreadsheet are in groups of:"), this));
    observations_ = NewControl<QListWidget>(this, "ObservationsListBox");
    outer->addWidget(observations_);
    for (const char* text :
         {"a rectangular or square grid of sample points,", "generally only used with simulated data.",
          "To connect points with a grid, data must be as follows:"})
        outer->addWidget(new QLabel(QString::fromLatin1(text), this));
    outer->addWidget(makeOkCancelHelpBox(*this, help::GridLines));
    OfferBlockLengths(*observations_, choices, state_.vectorSeries.rowGroupSize);
}

bool TGridForm::FormCloseQuery() {
    QListWidgetItem* item = ChosenObservationUnit(*this, *observations_);
    if (!item)
        return false;
    // The item text was made by QString::number() in OfferBlockLengths(), so toInt() gives back
    // the same number.
    state_.vectorSeries.rowGroupSize = item->text().toInt();
    return true;
}

void TGridForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
