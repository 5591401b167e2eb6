// Fourth-corner analysis set-up dialog.
#include "options/TFourthCornerForm.h"

#include "base/DialogControls.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "options/RadioGroup.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>

using namespace tavrel::app;

TFourthCornerForm::TFourthCornerForm(tavrel::app::TraitEnvLinkSettings& links, QWidget* parent)
    : SetupDialog(QStringLiteral("Fourth Corner Analysis Setup"), help::FourthCorner, DefaultsKind::Single,
                  parent),
      links_(links) {
    // The settings hold the position of the chosen button, so the order of these names is part of
    // the stored value. FactoryModel 5 is the sixth name, "Combined"; a name inserted before it
    // would change what stored numbers mean.
    auto* model = NewControl<RadioGroup>(
        this, "RandomModelRadioGroup", QStringLiteral("Randomization Model"),
        QStringList{QStringLiteral("Row"), QStringLiteral("Column"), QStringLiteral("Within Columns"),
                    QStringLiteral("Within Rows"), QStringLiteral("Lottery"), QStringLiteral("Combined")});
    // A radio button shows "&&" as one ampersand.
    auto* adjustment = NewControl<RadioGroup>(
        this, "PAdjustmentRadioGroup", QStringLiteral("p Adjustment for False Discovery Rate"),
        QStringList{QStringLiteral("Bonferroni"), QStringLiteral("Holm"),
                    QStringLiteral("Benjamini && Hochberg")});
    body()->addWidget(model);
    body()->addWidget(adjustment);
    fields_.choice(model, &TraitEnvLinkSettings::Model);
    fields_.choice(adjustment, &TraitEnvLinkSettings::Adjustment);
    // Both bindings must exist before this load, which sets the two groups from the caller's
    // settings.
    fields_.load(links_);
}

void TFourthCornerForm::Store() {
    fields_.store(links_);
}

void TFourthCornerForm::LoadDefaults() {
    // Works on a copy, so links_ stays as it is until Store runs and the fields other than these
    // two keep their present values.
    TraitEnvLinkSettings factory = links_;
    factory.Model = FactoryModel;
    factory.Adjustment = FactoryAdjustment;
    fields_.load(factory);
}
