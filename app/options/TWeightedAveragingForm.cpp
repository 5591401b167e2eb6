#include "options/TWeightedAveragingForm.h"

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
    WARadioGroup = new RadioGroup(QStringLiteral("Weights for ") +
                                      platform::fromFileText(table.record(MainSlot).columnEntity) +
                                      QStringLiteral(" are in which matrix?"),
                                  {QStringLiteral("Second Matrix"), QStringLiteral("Traits Matrix")}, this);
    body()->addWidget(WARadioGroup);
    // The matrix that is open; the second when both are.
    WARadioGroup->setIndex(!table.record(SecondSlot).window && table.record(TraitsSlot).window ? 1 : 0);
}
