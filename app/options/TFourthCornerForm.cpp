// Fourth-corner analysis set-up dialog.
#include "options/TFourthCornerForm.h"

#include "options/core/OutsideModuleOptionFiles.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

using namespace tavrel::app;

TFourthCornerForm::TFourthCornerForm(tavrel::app::TraitEnvLinkSettings& links, QWidget* parent)
    : SetupDialog(QStringLiteral("Fourth Corner Analysis Setup"), help::FourthCorner, DefaultsKind::Single,
                  parent),
      links_(links) {
    RandomModelRadioGroup =
        new RadioGroup(QStringLiteral("Randomization Model"),
                       {QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Within Columns"),
                        QStringLiteral("Within Rows"), QStringLiteral("Lottery"), QStringLiteral("Combined")},
                       this);
    // A radio button shows "&&" as one ampersand.
    PAdjustmentRadioGroup = new RadioGroup(
        QStringLiteral("p Adjustment for False Discovery Rate"),
        {QStringLiteral("Bonferroni"), QStringLiteral("Holm"), QStringLiteral("Benjamini && Hochberg")},
        this);
    body()->addWidget(RandomModelRadioGroup);
    body()->addWidget(PAdjustmentRadioGroup);
    const TraitEnvLinkSettings& s = links_;
    RandomModelRadioGroup->setIndex(s.Model);
    PAdjustmentRadioGroup->setIndex(s.Adjustment);
}

void TFourthCornerForm::Store() {
    TraitEnvLinkSettings& s = links_;
    s.Model = static_cast<std::uint16_t>(std::max(RandomModelRadioGroup->index(), 0));
    s.Adjustment = static_cast<std::uint16_t>(std::max(PAdjustmentRadioGroup->index(), 0));
}

void TFourthCornerForm::LoadDefaults() {
    RandomModelRadioGroup->setIndex(FactoryModel);
    PAdjustmentRadioGroup->setIndex(FactoryAdjustment);
}
