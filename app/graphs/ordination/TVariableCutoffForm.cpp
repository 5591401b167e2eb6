/*
 * Edits the r-squared cutoff and the vector scaling of a joint plot, or the cutoff alone for a
 * biplot. The constructor shows the values from the shared graph state; accept() closes the dialog
 * only if FormCloseQuery() can parse the cutoff, and that method also writes both settings back.
 */
#include "graphs/ordination/TVariableCutoffForm.h"

#include "base/DialogButtons.h"
#include "base/DecimalEntry.h"
#include "base/DialogControls.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/JointPlotList.h"
#include "base/Locale.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace graphs {

TVariableCutoffForm::TVariableCutoffForm(GraphState& state, bool biplot, QWidget* parent)
    : QDialog(parent), state_(state) {
    setWindowTitle(biplot ? QStringLiteral("Biplot Cutoff")
                          : QStringLiteral("Joint Plot Cutoff And Vector Scaling"));
    auto* outer = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Cutoff r\u00B2 value:"), this), 0, 0);
    cutoff_ = NewControl<QLineEdit>(this, "VariableCutoffEdit",
                                    QString::fromStdString(state_.graphOptionExtras.VariableCutoff));
    // Four characters just fit the stored form, a separator and three decimals, as in ".200"; a
    // longer stored text is cut.
    cutoff_->setMaxLength(4);
    tavrel::app::SetDecimalEntry(cutoff_, tavrel::app::DecimalEntryValidator::Keys::Unsigned);
    grid->addWidget(cutoff_, 0, 1);
    auto* scaleLabel = new QLabel(QStringLiteral("Vector scaling:"), this);
    grid->addWidget(scaleLabel, 1, 0);
    scale_ = NewControl<QSpinBox>(this, "VectorScaleSpinEdit");
    scale_->setRange(1, 1000);
    scale_->setSingleStep(5);
    scale_->setSuffix(QStringLiteral(" %"));
    // A stored scale outside the range shows as the nearest bound, so 0 appears as 1 and OK then
    // stores 1.
    scale_->setValue(std::clamp(state_.graphOptionExtras.VectorScale, 1, 1000));
    grid->addWidget(scale_, 1, 1);
    scaleLabel->setEnabled(!biplot);
    scale_->setEnabled(!biplot);
    outer->addLayout(grid);
    outer->addWidget(makeOkCancelHelpBox(*this, help::VariableCutoff));
}

bool TVariableCutoffForm::FormCloseQuery() {
    const char sep = tavrel::app::LocaleDecimalSeparator();
    float value = 0;
    // The parse comes before both stores, so a rejected cutoff leaves the old cutoff and the old
    // scale in place. The text is selected for retyping.
    if (!ParseJointPlotCutoff(cutoff_->text().toStdString(), sep, value)) {
        cutoff_->setFocus();
        cutoff_->selectAll();
        return false;
    }
    state_.graphOptionExtras.VariableCutoff = FormatJointPlotCutoff(value, sep);
    // In biplot mode the box is disabled but still holds the value it was given, which is written
    // back here.
    state_.graphOptionExtras.VectorScale = scale_->value();
    return true;
}

void TVariableCutoffForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
