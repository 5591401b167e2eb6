// Functional diversity set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TFunctionalDiversityForm.h"

#include "options/AnalysisCommandsHost.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic FunctionalDiversityHelpContext = help::FunctionalDiversity;
constexpr int Euclidean = 0;
constexpr int Gower = 1;
constexpr int TraitsDirectly = 0;
constexpr int PrincipalCoordinates = 1;

const QString CsvFilter = QStringLiteral("Comma-delimited (*.csv)");

std::uint16_t flag(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

} // namespace

TFunctionalDiversityForm::TFunctionalDiversityForm(tavrel::app::OptionValues& options,
                                                   tavrel::app::SlotTable& table, AnalysisCommandsHost& host,
                                                   QWidget* parent)
    : OptionsDialog(QStringLiteral("Traits Functional Diversity"), FunctionalDiversityHelpContext,
                    DefaultsKind::Single, options, parent),
      categoricalTraits_(HasCategoricalColumns(table, TraitsSlot)) {
    const QString traitRows = platform::fromFileText(table.record(TraitsSlot).rowEntity);
    const QString traitColumns = platform::fromFileText(table.record(TraitsSlot).columnEntity);
    const QString mainRows = platform::fromFileText(table.record(MainSlot).rowEntity);
    const QString rowsByTraits =
        QStringLiteral("(") + mainRows + QStringLiteral(" x ") + traitColumns + QStringLiteral(")");

    ColumnSpaceGroupBox =
        new QGroupBox(traitRows + QStringLiteral(" in ") + traitColumns + QStringLiteral(" space"), this);
    TraitsDMeasureRadioGroup =
        new RadioGroup(QStringLiteral("Distances Between Taxa In Trait Space"),
                       {QStringLiteral("Euclidean"), QStringLiteral("Gower")}, ColumnSpaceGroupBox);
    FuncDivStandRadioGroup = new RadioGroup(
        QStringLiteral("Standardize Traits"),
        {QStringLiteral("By Range"), QStringLiteral("By Standard Deviates"), QStringLiteral("None")},
        ColumnSpaceGroupBox);
    auto* space = new QVBoxLayout(ColumnSpaceGroupBox);
    space->addWidget(TraitsDMeasureRadioGroup);
    space->addWidget(FuncDivStandRadioGroup);

    TraitDistanceGroupBox = new QGroupBox(QStringLiteral("Write ") + traitRows + QStringLiteral(" x ") +
                                              traitRows + QStringLiteral(" Distance Matrix"),
                                          this);
    ListTraitDistCheckBox = new QCheckBox(QStringLiteral("Result file"), TraitDistanceGroupBox);
    ListCSVTraitDist = new FileChoice(QStringLiteral("Spreadsheet"),
                                      host.History("List CSV Trait Dist History"), host.Folders(),
                                      {true, QStringLiteral("Trait Rows x Trait Rows Distance Matrix File"),
                                       CsvFilter, QStringLiteral("SppDistanceTraits.csv"), false},
                                      TraitDistanceGroupBox);
    auto* distance = new QVBoxLayout(TraitDistanceGroupBox);
    distance->addWidget(ListTraitDistCheckBox);
    distance->addWidget(ListCSVTraitDist);

    WriteMainRowsGroupBox = new QGroupBox(QStringLiteral("Write for ") + mainRows, this);
    DoQCheckBox = new QCheckBox(QStringLiteral("Rao's Q for all traits combined "), WriteMainRowsGroupBox);
    DoBasicDivCheckBox = new QCheckBox(QStringLiteral("Richness, Shannon, and Simpson from CWM matrix"),
                                       WriteMainRowsGroupBox);
    DoFDisCheckBox = new QCheckBox(QStringLiteral("FDis (functional dispersion)"), WriteMainRowsGroupBox);
    ListCWM = new FileChoice(
        QStringLiteral("CWM matrix ") + rowsByTraits, host.History("List CWM History"), host.Folders(),
        {true, QStringLiteral("CWM Matrix File"), QStringLiteral("Qel (*.qel);;") + CsvFilter,
         QStringLiteral("CWMmatrix"), false},
        WriteMainRowsGroupBox);
    DoQseparate = new FileChoice(QStringLiteral("Rao's Q for each trait separately ") + rowsByTraits,
                                 host.History("DoQ separate History"), host.Folders(),
                                 {true, QStringLiteral("Rao's Q For Each Trait Separately File"), CsvFilter,
                                  QStringLiteral("RaoQmatrix.csv"), false},
                                 WriteMainRowsGroupBox);
    auto* rows = new QVBoxLayout(WriteMainRowsGroupBox);
    for (QWidget* w : std::initializer_list<QWidget*>{DoQCheckBox, DoBasicDivCheckBox, DoFDisCheckBox,
                                                      ListCWM, DoQseparate})
        rows->addWidget(w);

    FDisGroupBox = new QGroupBox(QStringLiteral("FDis Preprocessing "), this);
    FDisPCoARadioGroup = new RadioGroup(QStringLiteral("Options"),
                                        {QStringLiteral("None (use trait variables directly)"),
                                         QStringLiteral("Use Principal Coordinates Of Traits")},
                                        FDisGroupBox);
    ListPCoAMatrix = new FileChoice(QStringLiteral("Write principal coordinates matrix"),
                                    host.History("List PCoA Matrix History"), host.Folders(),
                                    {true, QStringLiteral("Principal Coordinates Matrix File"), CsvFilter,
                                     QStringLiteral("PrincCoord.csv"), false},
                                    FDisGroupBox);
    auto* fdis = new QVBoxLayout(FDisGroupBox);
    fdis->addWidget(FDisPCoARadioGroup);
    fdis->addWidget(ListPCoAMatrix);

    for (QWidget* w : std::initializer_list<QWidget*>{ColumnSpaceGroupBox, TraitDistanceGroupBox,
                                                      WriteMainRowsGroupBox, FDisGroupBox})
        body()->addWidget(w);

    const TFunctionalDiversityOptions& v = options_.FunctionalDiversityOptions;
    ListCSVTraitDist->Fill(v.TraitDistFile);
    ListCWM->Fill(v.CWMOutfile);
    DoQseparate->Fill(v.DoQseparateOutfile);
    ListPCoAMatrix->Fill(v.PCoAOutfile);
    LoadChoices(v);

    for (QCheckBox* c :
         {ListCSVTraitDist->checkBox(), ListCWM->checkBox(), DoQseparate->checkBox(),
          ListPCoAMatrix->checkBox(), DoQCheckBox, DoBasicDivCheckBox, DoFDisCheckBox, ListTraitDistCheckBox})
        connect(c, &QCheckBox::toggled, this, [this] { ControlClick(); });
    for (RadioGroup* g : {TraitsDMeasureRadioGroup, FDisPCoARadioGroup})
        connect(g, &RadioGroup::indexChanged, this, [this] { ControlClick(); });
    FitToScreen();
}

void TFunctionalDiversityForm::LoadChoices(const TFunctionalDiversityOptions& v) {
    TraitsDMeasureRadioGroup->setIndex(v.TraitsDMeas);
    FuncDivStandRadioGroup->setIndex(v.FuncDivStand);
    ListTraitDistCheckBox->setChecked(v.ListTraitDist == 1);
    ListCSVTraitDist->checkBox()->setChecked(v.ListCSVTraitDist == 1);
    DoQCheckBox->setChecked(v.DoQ == 1);
    DoBasicDivCheckBox->setChecked(v.DoBasicDiv == 1);
    DoFDisCheckBox->setChecked(v.DoFDis == 1);
    ListCWM->checkBox()->setChecked(v.ListCWM == 1);
    DoQseparate->checkBox()->setChecked(v.DoQseparate == 1);
    FDisPCoARadioGroup->setIndex(v.FDisPCoA);
    ListPCoAMatrix->checkBox()->setChecked(v.ListPCoAMatrix == 1);
    // Only Gower distances and principal coordinates handle categorical
    // traits, and their weighted means make no sense.
    if (categoricalTraits_) {
        TraitsDMeasureRadioGroup->button(Euclidean)->setEnabled(false);
        TraitsDMeasureRadioGroup->setIndex(Gower);
        DoBasicDivCheckBox->setEnabled(false);
        ListCWM->checkBox()->setEnabled(false);
    }
    ControlClick();
}

void TFunctionalDiversityForm::ControlClick() {
    const bool fdis = DoFDisCheckBox->isChecked();
    TraitDistanceGroupBox->setEnabled(DoQCheckBox->isChecked() || DoQseparate->checkBox()->isChecked() ||
                                      fdis);
    FuncDivStandRadioGroup->setEnabled(TraitsDMeasureRadioGroup->index() == Euclidean);
    ListCSVTraitDist->SetChoiceEnabled(ListCSVTraitDist->checkBox()->isChecked());
    ListCWM->SetChoiceEnabled(ListCWM->checkBox()->isEnabled() && ListCWM->checkBox()->isChecked());
    DoQseparate->SetChoiceEnabled(DoQseparate->checkBox()->isChecked());
    FDisPCoARadioGroup->setEnabled(fdis);
    ListPCoAMatrix->checkBox()->setEnabled(fdis);
    ListPCoAMatrix->SetChoiceEnabled(fdis && ListPCoAMatrix->checkBox()->isChecked());
    if (categoricalTraits_) {
        FDisPCoARadioGroup->button(TraitsDirectly)->setEnabled(false);
        FDisPCoARadioGroup->setIndex(PrincipalCoordinates);
    } else {
        FDisPCoARadioGroup->button(TraitsDirectly)->setEnabled(FDisPCoARadioGroup->isEnabled());
    }
}

bool TFunctionalDiversityForm::ChecksPass() {
    const auto given = [](FileChoice* choice, bool needed) { return !needed || choice->SelectionGiven(); };
    if (!given(ListCSVTraitDist, ListCSVTraitDist->checkBox()->isChecked()))
        return Refuse(ListCSVTraitDist->comboBox());
    if (!given(ListCWM, ListCWM->checkBox()->isEnabled() && ListCWM->checkBox()->isChecked()))
        return Refuse(ListCWM->comboBox());
    if (!given(DoQseparate, DoQseparate->checkBox()->isChecked()))
        return Refuse(DoQseparate->comboBox());
    if (!given(ListPCoAMatrix,
               ListPCoAMatrix->checkBox()->isEnabled() && ListPCoAMatrix->checkBox()->isChecked()))
        return Refuse(ListPCoAMatrix->comboBox());
    return true;
}

void TFunctionalDiversityForm::Store() {
    TFunctionalDiversityOptions& v = options_.FunctionalDiversityOptions;
    v.TraitsDMeas = static_cast<std::uint16_t>(std::max(TraitsDMeasureRadioGroup->index(), 0));
    v.FuncDivStand = static_cast<std::uint16_t>(std::max(FuncDivStandRadioGroup->index(), 0));
    v.ListTraitDist = flag(ListTraitDistCheckBox);
    v.ListCSVTraitDist = flag(ListCSVTraitDist->checkBox());
    v.DoQ = flag(DoQCheckBox);
    v.DoBasicDiv = flag(DoBasicDivCheckBox);
    v.DoFDis = flag(DoFDisCheckBox);
    v.ListCWM = flag(ListCWM->checkBox());
    v.DoQseparate = flag(DoQseparate->checkBox());
    v.FDisPCoA = static_cast<std::uint16_t>(std::max(FDisPCoARadioGroup->index(), 0));
    v.ListPCoAMatrix = flag(ListPCoAMatrix->checkBox());
    // The module corrects non-Euclidean trait distances.
    v.NonEuclidAdj = 1;
    const std::pair<FileChoice*, std::string*> files[] = {{ListCSVTraitDist, &v.TraitDistFile},
                                                          {ListCWM, &v.CWMOutfile},
                                                          {DoQseparate, &v.DoQseparateOutfile},
                                                          {ListPCoAMatrix, &v.PCoAOutfile}};
    for (const auto& [choice, file] : files)
        if (choice->HasSelection())
            *file = choice->Selected();
}

void TFunctionalDiversityForm::LoadDefaults() {
    LoadChoices(options_.DefaultFunctionalDiversityOptions);
}
