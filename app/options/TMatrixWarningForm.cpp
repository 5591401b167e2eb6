/*
 * Shows why two matrices cannot be multiplied, with their current dimensions. The constructor
 * creates each text line as a label with an object name, and the setters find the labels again
 * through line() by that same name, so a name has to be changed in both places. The matrix
 * selector decides which slot the second count line describes. Counts are read from the slot table
 * again each time the window is shown, so one window can be kept and reused.
 */
#include "options/TMatrixWarningForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "matrix/core/SlotTable.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

// Gives, for example, "Main matrix has 12 rows and 5 columns."
QString countsLine(const char* matrix, const TChildParams& r) {
    return QString::fromLatin1(matrix) + QStringLiteral(" matrix has ") + QString::number(r.dataRows) +
           QStringLiteral(" rows and ") + QString::number(r.dataColumns) + QStringLiteral(" columns.");
}

} // namespace

TMatrixWarningForm::TMatrixWarningForm(tavrel::app::SlotTable& table, QWidget* parent)
    : QDialog(parent), table_(table) {
    setWindowTitle(QStringLiteral("Matrix Incompatibility Warning"));
    auto* outer = new QVBoxLayout(this);
    auto label = [this, outer](const char* name, const QString& text) {
        outer->addWidget(NewControl<QLabel>(this, name, text));
    };
    label("RowsLabel1", QStringLiteral("The number of rows in the main and"));
    label("RowsLabel2", QStringLiteral("second matrices must be the same OR"));
    label("ColsLabel1", QStringLiteral("The number of columns in main and the"));
    label("ColsLabel2", QStringLiteral("number of rows in second matrix must"));
    label("TypeLabel1", QStringLiteral("be the same for "));
    outer->addSpacing(6);
    // The two count labels start empty and get their text from UpdateCounts at the end of the
    // constructor, which can only run once they exist.
    label("MainLabel", QString());
    label("SecondLabel", QString());
    outer->addSpacing(6);
    label("TypeLabel2", QStringLiteral(" is not possible."));

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    help->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(help);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // The topic is read when help is asked for, so a later SetHelpContext still takes effect.
    help::connectHelp(*this, help, [this] { return helpContext_; });
    UpdateCounts();
}

void TMatrixWarningForm::SetMatrix(int matrix) {
    // Values other than 2 fall back to 1, so matrix_ is always one of the two that UpdateCounts
    // tells apart.
    matrix_ = matrix == 2 ? 2 : 1;
    line("ColsLabel2")
        ->setText(matrix_ == 2 ? QStringLiteral("number of rows in traits matrix must")
                               : QStringLiteral("number of rows in second matrix must"));
    UpdateCounts();
}

// Each text is joined to a fixed part without adding a space or full stop, so forOperation has to
// bring its own closing punctuation.
void TMatrixWarningForm::SetOperation(const QString& forOperation, const QString& operation) {
    line("TypeLabel1")->setText(QStringLiteral("be the same for ") + forOperation);
    line("TypeLabel2")->setText(operation + QStringLiteral(" is not possible."));
}

void TMatrixWarningForm::SetRowLabelsVisible(bool visible) {
    line("RowsLabel1")->setVisible(visible);
    line("RowsLabel2")->setVisible(visible);
}

void TMatrixWarningForm::UpdateCounts() {
    line("MainLabel")->setText(countsLine("Main", table_.record(MainSlot)));
    line("SecondLabel")
        ->setText(matrix_ == 2 ? countsLine("Traits", table_.record(TraitsSlot))
                               : countsLine("Second", table_.record(SecondSlot)));
}

QLabel* TMatrixWarningForm::line(const char* name) const {
    return ControlOf<QLabel>(*this, name);
}

void TMatrixWarningForm::showEvent(QShowEvent* event) {
    // Done before the base class handles the event, as the matrices may have changed since the
    // window was built.
    UpdateCounts();
    QDialog::showEvent(event);
}
