#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"

#include "base/DialogButtons.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace graphs {

TSpeciesFrequencyCutoffForm::TSpeciesFrequencyCutoffForm(GraphState& state, const QString& columnEntity,
                                                         QWidget* parent)
    : QDialog(parent), state_(state), entity_(columnEntity) {
    setWindowTitle(columnEntity + QStringLiteral(" Frequency Cutoff For Labels"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Frequency Cutoff:"), this), 0, 0);
    FrequencyCutoffSpinEdit = new QSpinBox(this);
    FrequencyCutoffSpinEdit->setRange(0, 100);
    grid->addWidget(FrequencyCutoffSpinEdit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    VisibleLabels = new QLabel(this);
    HiddenLabels = new QLabel(this);
    grid->addWidget(VisibleLabels, 1, 0, 1, 3);
    grid->addWidget(HiddenLabels, 2, 0, 1, 3);
    ZeroCutoffButton = new QPushButton(QStringLiteral("Zero Cutoff"), this);
    grid->addWidget(ZeroCutoffButton, 3, 0);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SpeciesFrequencyCutoff);
    grid->addWidget(buttons, 4, 0, 1, 3);
    connect(ZeroCutoffButton, &QPushButton::clicked, this, [this] { FrequencyCutoffSpinEdit->setValue(0); });
    connect(FrequencyCutoffSpinEdit, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &TSpeciesFrequencyCutoffForm::spinChanged);
    FrequencyCutoffSpinEdit->setValue(state_.graphOptionExtras.SpeciesFrequency);
    spinChanged();
}

void TSpeciesFrequencyCutoffForm::spinChanged() {
    const int p = FrequencyCutoffSpinEdit->value();
    ZeroCutoffButton->setEnabled(p > 0);
    const auto& freq = state_.coding.speciesFrequencies;
    if (!freq)
        return;
    const int threshold = speciesFrequencyThreshold(state_.points.declaredCount(0), p);
    int visible = 0;
    for (std::int32_t f : *freq)
        visible += f > threshold;
    VisibleLabels->setText(QStringLiteral("Visible Labels: ") + QString::number(visible));
    HiddenLabels->setText(QStringLiteral("Hidden Labels: ") +
                          QString::number(state_.points.declaredCount(1) - visible));
}

void TSpeciesFrequencyCutoffForm::accept() {
    TGraphOptions& o = state_.graphOptions;
    if (!o.LabelPointsCol) {
        const QString text = entity_ + " labels are turned off.\r\rDo you want to turn them on?";
        if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                      platform::Yes | platform::No) == platform::Yes)
            o.LabelPointsCol = true;
    }
    state_.graphOptionExtras.SpeciesFrequency = FrequencyCutoffSpinEdit->value();
    QDialog::accept();
}

} // namespace graphs
