/*
 * Lets the user set, in percent, how frequent a column point must be for its label to show, with a
 * running count of the labels shown and hidden. The constructor builds the controls, loads the
 * stored percent and ties the spin box to one lambda that recounts after each change, only reading
 * the shared graph state. The state is written in accept(), which may first turn the column labels
 * on.
 */
#include "graphs/ordination/TSpeciesFrequencyCutoffForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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
    cutoff_ = NewControl<QSpinBox>(this, "FrequencyCutoffSpinEdit");
    cutoff_->setRange(0, 100);
    grid->addWidget(cutoff_, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    auto* visible = NewControl<QLabel>(this, "VisibleLabels");
    auto* hidden = NewControl<QLabel>(this, "HiddenLabels");
    grid->addWidget(visible, 1, 0, 1, 3);
    grid->addWidget(hidden, 2, 0, 1, 3);
    auto* zero = NewControl<QPushButton>(this, "ZeroCutoffButton", QStringLiteral("Zero Cutoff"));
    grid->addWidget(zero, 3, 0);
    QDialogButtonBox* buttons = makeOkCancelHelpBox(*this, help::SpeciesFrequencyCutoff);
    grid->addWidget(buttons, 4, 0, 1, 3);
    // How many labels of the column points the cutoff shows and hides.
    auto cutoffChanged = [this, visible, hidden, zero] {
        const int p = cutoff_->value();
        zero->setEnabled(p > 0);
        const auto& freq = state_.coding.speciesFrequencies;
        // Without frequencies there is nothing to count, so both count labels keep the text they
        // had; the Zero Cutoff button is already up to date by then.
        if (!freq)
            return;
        const int threshold = speciesFrequencyThreshold(state_.points.declaredCount(0), p);
        int shown = 0;
        // The comparison is strict: with a threshold of 3, frequencies 2, 3 and 5 add 0, 0 and 1,
        // so one label shows.
        for (std::int32_t f : *freq)
            shown += f > threshold;
        visible->setText(QStringLiteral("Visible Labels: ") + QString::number(shown));
        hidden->setText(QStringLiteral("Hidden Labels: ") +
                        QString::number(state_.points.declaredCount(1) - shown));
    };
    connect(zero, &QPushButton::clicked, this, [this] { cutoff_->setValue(0); });
    connect(cutoff_, QOverload<int>::of(&QSpinBox::valueChanged), this, cutoffChanged);
    cutoff_->setValue(state_.graphOptionExtras.SpeciesFrequency);
    // The spin box signals only real changes. A stored cutoff of 0 equals its starting value and
    // would leave the counts blank without this direct call.
    cutoffChanged();
}

void TSpeciesFrequencyCutoffForm::accept() {
    TGraphOptions& o = state_.graphOptions;
    if (!o.LabelPointsCol) {
        const QString text = entity_ + " labels are turned off.\r\rDo you want to turn them on?";
        if (platform::ui().messageBox(platform::MsgKind::Confirmation, text, QString(),
                                      platform::Yes | platform::No) == platform::Yes)
            o.LabelPointsCol = true;
    }
    // Stored whatever the answer above was: No leaves the labels off but keeps the new cutoff.
    state_.graphOptionExtras.SpeciesFrequency = cutoff_->value();
    QDialog::accept();
}

} // namespace graphs
