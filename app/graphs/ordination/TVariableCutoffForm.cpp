#include "graphs/ordination/TVariableCutoffForm.h"

#include "base/DialogButtons.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/ordination/core/JointPlotList.h"
#include "base/Locale.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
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
    VariableCutoffEdit = new QLineEdit(QString::fromStdString(state_.graphOptionExtras.VariableCutoff), this);
    VariableCutoffEdit->setMaxLength(4);
    // Only numeric keys: digits and either decimal separator.
    VariableCutoffEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), VariableCutoffEdit));
    grid->addWidget(VariableCutoffEdit, 0, 1);
    auto* scaleLabel = new QLabel(QStringLiteral("Vector scaling:"), this);
    grid->addWidget(scaleLabel, 1, 0);
    VectorScaleSpinEdit = new QSpinBox(this);
    VectorScaleSpinEdit->setRange(1, 1000);
    VectorScaleSpinEdit->setSingleStep(5);
    VectorScaleSpinEdit->setSuffix(QStringLiteral(" %"));
    VectorScaleSpinEdit->setValue(std::clamp(state_.graphOptionExtras.VectorScale, 1, 1000));
    grid->addWidget(VectorScaleSpinEdit, 1, 1);
    scaleLabel->setEnabled(!biplot);
    VectorScaleSpinEdit->setEnabled(!biplot);
    outer->addLayout(grid);
    outer->addWidget(makeOkCancelHelpBox(*this, help::VariableCutoff));
}

bool TVariableCutoffForm::FormCloseQuery() {
    const char sep = tavrel::app::LocaleDecimalSeparator();
    float value = 0;
    if (!ParseJointPlotCutoff(VariableCutoffEdit->text().toStdString(), sep, value)) {
        VariableCutoffEdit->setFocus();
        VariableCutoffEdit->selectAll();
        return false;
    }
    state_.graphOptionExtras.VariableCutoff = FormatJointPlotCutoff(value, sep);
    state_.graphOptionExtras.VectorScale = VectorScaleSpinEdit->value();
    return true;
}

void TVariableCutoffForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
