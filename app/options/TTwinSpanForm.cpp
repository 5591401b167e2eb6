// TWINSPAN set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TTwinSpanForm.h"

#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

using namespace tavrel::app;

namespace {

constexpr help::Topic TwinspanHelpContext = help::Twinspan;

QLineEdit* entry(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

TTwinSpanForm::TTwinSpanForm(tavrel::app::OptionValues& options, char decimalSeparator, QWidget* parent)
    : OptionsDialog(QStringLiteral("TWINSPAN Setup"), TwinspanHelpContext, DefaultsKind::Single, options,
                    parent),
      decimal_(decimalSeparator) {
    CutLevelsRadioGroup =
        new RadioGroup(QStringLiteral("Pseudospecies Cut Levels"),
                       {QStringLiteral("0    2    5   10   20"), QStringLiteral("0  .02  .05  .10  .20"),
                        QStringLiteral("0 (ie. presence/absence)"), QStringLiteral("User defined below")},
                       this);
    body()->addWidget(CutLevelsRadioGroup);
    body()->addWidget(new QLabel(QStringLiteral("User defined cutoff levels (up to nine):"), this));
    auto* cuts = new QGridLayout;
    for (std::size_t k = 0; k < CutLevelEdits.size(); ++k) {
        QLineEdit* e = entry(this, 8);
        e->setObjectName(QStringLiteral("Edit") + QString::number(k + 1));
        SetRealFilter(e, decimalSeparator);
        cuts->addWidget(e, 0, static_cast<int>(k));
        CutLevelEdits[k] = e;
    }
    body()->addLayout(cuts);

    IndicatorsEdit = entry(this, 2);
    DivisionsEdit = entry(this, 2);
    GroupSizeEdit = entry(this, 3);
    SpeciesEdit = entry(this, 4);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Maximum number of indicators per division ="), IndicatorsEdit);
    form->addRow(QStringLiteral("Maximum level of divisions                        ="), DivisionsEdit);
    form->addRow(QStringLiteral("Minimum group size for division                 ="), GroupSizeEdit);
    form->addRow(QStringLiteral("Maximum number of species in final table  ="), SpeciesEdit);
    for (QLineEdit* e : {IndicatorsEdit, DivisionsEdit, GroupSizeEdit, SpeciesEdit})
        SetDigitFilter(e);
    body()->addLayout(form);

    LoadChoices(options_.TwinspanOptions);
}

void TTwinSpanForm::LoadChoices(const TTwinspanOptions& v) {
    CutLevelsRadioGroup->setIndex(v.TwinSpanCutLevel);
    for (std::size_t k = 0; k < CutLevelEdits.size(); ++k)
        CutLevelEdits[k]->setText(platform::fromFileText(v.NineUserCutLevels[k]));
    IndicatorsEdit->setText(platform::fromFileText(v.Indicators));
    DivisionsEdit->setText(platform::fromFileText(v.Divisions));
    GroupSizeEdit->setText(platform::fromFileText(v.GroupSize));
    SpeciesEdit->setText(platform::fromFileText(v.Species));
}

void TTwinSpanForm::LoadDefaults() {
    TTwinspanOptions defaults = options_.DefaultTwinspanOptions;
    defaults.NineUserCutLevels = {};
    LoadChoices(defaults);
}

bool TTwinSpanForm::CutLevelsPass() {
    double previous = -1.0;
    QString previousText = QStringLiteral("-1");
    bool any = false;
    for (QLineEdit* e : CutLevelEdits) {
        if (!CheckRealEdit(e->text(), true, 0.0f, 1000000.0f))
            return Refuse(e);
        const QString text = e->text().trimmed();
        if (text.isEmpty())
            continue;
        double value = 0.0;
        ParseWholeReal(LocalDecimalToDot(platform::toFileText(text), decimal_), value);
        if (value <= previous) {
            const platform::MsgButton answer = platform::ui().messageBox(
                platform::MsgKind::Error,
                QStringLiteral("User defined cutoff levels must be in ascending order. The values ") +
                    previousText + QStringLiteral(" and ") + text +
                    QStringLiteral(" are in descending order."),
                QString(), platform::Ok | platform::Cancel, platform::Ok);
            if (answer == platform::Cancel)
                reject();
            return Refuse(e);
        }
        previous = value;
        previousText = text;
        any = true;
    }
    if (!any) {
        const platform::MsgButton answer = platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("User defined cutoff levels is selected, but cutoff is blank."), QString(),
            platform::Ok | platform::Cancel, platform::Ok);
        if (answer == platform::Cancel)
            reject();
        return Refuse(CutLevelEdits[0]);
    }
    return true;
}

bool TTwinSpanForm::ChecksPass() {
    if (CutLevelsRadioGroup->index() == UserDefined && !CutLevelsPass())
        return false;
    if (!CheckIntegerEdit(IndicatorsEdit->text(), 1, 15, false))
        return Refuse(IndicatorsEdit);
    if (!CheckIntegerEdit(DivisionsEdit->text(), 1, MaxDivisions, false))
        return Refuse(DivisionsEdit);
    if (!CheckIntegerEdit(GroupSizeEdit->text(), 2, 100, false))
        return Refuse(GroupSizeEdit);
    if (!CheckIntegerEdit(SpeciesEdit->text(), 1, 9999, false))
        return Refuse(SpeciesEdit);
    return true;
}

void TTwinSpanForm::Store() {
    TTwinspanOptions& v = options_.TwinspanOptions;
    v.TwinSpanCutLevel = static_cast<std::uint16_t>(std::max(CutLevelsRadioGroup->index(), 0));
    v.Indicators = platform::toFileText(IndicatorsEdit->text(), 2);
    v.Divisions = platform::toFileText(DivisionsEdit->text(), 2);
    v.GroupSize = platform::toFileText(GroupSizeEdit->text(), 3);
    v.Species = platform::toFileText(SpeciesEdit->text(), 4);
    if (v.TwinSpanCutLevel != UserDefined)
        return;
    // The values go to the first places in entry order, the rest emptied.
    std::size_t next = 0;
    CutLevelTexts packed;
    for (QLineEdit* e : CutLevelEdits) {
        const QString text = e->text().trimmed();
        if (!text.isEmpty())
            packed[next++] = platform::toFileText(text, 8);
    }
    v.NineUserCutLevels = packed;
}
