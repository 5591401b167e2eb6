/*
 * Asks whether the second or the traits matrix holds the weights; the constructor preselects from
 * what is open, and the caller reads the index afterwards, as no option is stored.
 */
#include "options/TWeightedAveragingForm.h"

#include "base/DialogControls.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>

using namespace tavrel::app;

namespace {
constexpr help::Topic WeightedAveragingHelpContext = help::WeightedAveraging;
}

TWeightedAveragingForm::TWeightedAveragingForm(tavrel::app::SlotTable& table, QWidget* parent)
    : SetupDialog(QStringLiteral("Weighted Averaging Setup"), WeightedAveragingHelpContext,
                  DefaultsKind::None, parent) {
    // The order of the items fixes the numbers WeightsMatrix returns, so the two must change
    // together.
    weights_ = NewControl<RadioGroup>(
        this, "WARadioGroup",
        QStringLiteral("Weights for ") + platform::fromFileText(table.record(MainSlot).columnEntity) +
            QStringLiteral(" are in which matrix?"),
        QStringList{QStringLiteral("Second Matrix"), QStringLiteral("Traits Matrix")});
    body()->addWidget(weights_);
    // The matrix that is open; the second when both are.
    weights_->setIndex(!table.record(SecondSlot).window && table.record(TraitsSlot).window ? 1 : 0);
}

// The constructor sets an index, so there is a choice from the start.
int TWeightedAveragingForm::WeightsMatrix() const {
    return weights_->index();
}
