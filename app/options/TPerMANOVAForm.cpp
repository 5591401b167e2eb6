#include "options/core/OptionValues.h"

#include "options/TPerMANOVAForm.h"

#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "options/core/GroupingSelection.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>

using namespace tavrel::app;

namespace {
constexpr help::Topic PerManovaHelpContext = help::PerManova;
constexpr help::Topic SumFHelpContext = help::SumF;
} // namespace

TPerMANOVAForm::TPerMANOVAForm(tavrel::app::GroupingSelection& selection, tavrel::app::OptionValues& options,
                               tavrel::app::SlotTable& table, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("PerMANOVA Setup"), PerManovaHelpContext, options, table,
                        options.DefaultPerMANOVAOptions, parent),
      selection_(selection) {
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    DesignRadioGroup =
        new RadioGroup(QStringLiteral("Design"),
                       {QStringLiteral("One way"), QStringLiteral("Two-way factorial"),
                        QStringLiteral("One fixed factor and one level nested"),
                        QStringLiteral("Two levels nested"), QStringLiteral("Randomized complete blocks")},
                       this);
    auto* factors = new QHBoxLayout;
    auto factorColumn = [&](QLabel*& label, QListWidget*& list, const QString& caption) {
        auto* column = new QVBoxLayout;
        label = new QLabel(caption, this);
        list = new QListWidget(this);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        for (const std::string& name : table.record(SecondSlot).columnNames)
            list->addItem(platform::fromFileText(name));
        column->addWidget(label);
        column->addWidget(list);
        factors->addLayout(column);
    };
    factorColumn(Factor1Label, Factor1VariableListBox, QStringLiteral("Factor One"));
    factorColumn(Factor2Label, Factor2VariableListBox, QStringLiteral("Factor Two"));
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), this);
    PairwiseCheckBox = new QCheckBox(QStringLiteral("Make pairwise comparisons"), this);
    WriteFStatisticsCheckBox =
        new QCheckBox(QStringLiteral("Write F statistics for each permutation (bulky output)"), this);
    CountUniqueValuesCheckBox =
        new QCheckBox(QStringLiteral("Count unique values of F (recommended for small data sets)"), this);
    WriteFRatiosCheckBox = new QCheckBox(QStringLiteral("Write F ratios for individual variables"), this);
    WriteFRatiosCheckBox->hide();
    DesignLabel = new QLabel(this);
    DesignLabel->setWordWrap(true);

    body()->addWidget(DistanceRadioGroup);
    body()->addWidget(DesignRadioGroup);
    body()->addLayout(factors);
    body()->addWidget(DesignLabel);
    // PerMANOVA shows its pairwise comparisons where Sum F shows the F
    // ratios: the last place.
    for (QWidget* w :
         std::initializer_list<QWidget*>{RandomizationTestCheckBox, WriteFStatisticsCheckBox,
                                         CountUniqueValuesCheckBox, PairwiseCheckBox, WriteFRatiosCheckBox})
        body()->addWidget(w);

    LoadChoices(options_.PerMANOVAOptions);
    connect(DesignRadioGroup, &RadioGroup::indexChanged, this, [this] { UpdateDesign(); });
    for (QListWidget* list : {Factor1VariableListBox, Factor2VariableListBox})
        connect(list, &QListWidget::itemSelectionChanged, this, [this] { UpdateDesign(); });
    FitToScreen();
}

void TPerMANOVAForm::SelectName(QListWidget* list, const std::string& name) {
    list->clearSelection();
    list->setCurrentRow(-1);
    const QString wanted = platform::fromFileText(name);
    for (int i = 0; i < list->count() && !name.empty(); ++i)
        if (list->item(i)->text() == wanted) {
            list->setCurrentRow(i);
            return;
        }
}

int TPerMANOVAForm::Selected(const QListWidget* list) {
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.front());
}

void TPerMANOVAForm::LoadChoices(const TPerMANOVAOptions& v) {
    DistanceRadioGroup->setIndex(v.PerMANOVADistance);
    DesignRadioGroup->setIndex(v.PerMANOVADesign);
    SelectName(Factor1VariableListBox, v.PerMANOVAFactor1);
    SelectName(Factor2VariableListBox, v.PerMANOVAFactor2);
    RandomizationTestCheckBox->setChecked(v.PerMANOVARandomizationTest == 1);
    PairwiseCheckBox->setChecked(v.PerMANOVAPairwise == 1);
    WriteFStatisticsCheckBox->setChecked(v.PerMANOVAWriteFStatistics == 1);
    CountUniqueValuesCheckBox->setChecked(v.PerMANOVACountUniqueValues == 1);
    WriteFRatiosCheckBox->setChecked(v.SumFWriteFRatios == 1);
    UpdateDesign();
}

void TPerMANOVAForm::SetSumF() {
    sumF_ = true;
    setWindowTitle(QStringLiteral("SumF Setup"));
    setHelpContext(SumFHelpContext);
    DistanceRadioGroup->hide();
    PairwiseCheckBox->hide();
    WriteFRatiosCheckBox->show();
}

void TPerMANOVAForm::UpdateDesign() {
    const int design = DesignRadioGroup->index();
    const bool twoFactors = design > 0;
    Factor2Label->setEnabled(twoFactors);
    Factor2VariableListBox->setEnabled(twoFactors);
    auto bracketed = [](const QListWidget* list, const QLabel* label) {
        const int row = Selected(list);
        return QStringLiteral("[") + (row >= 0 ? list->item(row)->text() : label->text()) +
               QStringLiteral("]");
    };
    const QString f1 = bracketed(Factor1VariableListBox, Factor1Label);
    const QString f2 = bracketed(Factor2VariableListBox, Factor2Label);
    QString sentence;
    switch (design) {
    case 0:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" as grouping variable.");
        break;
    case 1:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" and ") + f2 +
                   QStringLiteral(" as grouping variables.");
        break;
    case 2:
        sentence = QStringLiteral("Replicates within ") + f1 + QStringLiteral(" nested within ") + f2 +
                   QStringLiteral(" as grouping variable.");
        break;
    case 3:
        sentence = QStringLiteral("Replicates nested within ") + f1 + QStringLiteral(", nested within ") +
                   f2 + QStringLiteral(".");
        break;
    case 4:
        sentence = QStringLiteral("Blocks are ") + f1 + QStringLiteral(", fixed factor ") + f2 +
                   QStringLiteral(" is grouping variable.");
        break;
    default:
        break;
    }
    DesignLabel->setText(sentence);
}

bool TPerMANOVAForm::ChecksPass() {
    if (!sumF_ && !DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return Refuse(DistanceRadioGroup);
    auto ask = [this](const QString& text, QWidget* focus) {
        if (platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                      platform::Ok | platform::Cancel, platform::Ok) == platform::Cancel)
            reject();
        return Refuse(focus);
    };
    const QString nothing = QStringLiteral("Nothing selected.  Select one item in list.");
    if (Selected(Factor1VariableListBox) < 0)
        return ask(nothing, Factor1VariableListBox);
    if (Factor2VariableListBox->isEnabled()) {
        if (Selected(Factor2VariableListBox) < 0)
            return ask(nothing, Factor2VariableListBox);
        if (Selected(Factor1VariableListBox) == Selected(Factor2VariableListBox))
            return ask(QStringLiteral("Variables can't be the same."), Factor1VariableListBox);
    }
    return true;
}

void TPerMANOVAForm::Store() {
    GroupingSelection& s = selection_;
    s.GroupingVarColumn = Selected(Factor1VariableListBox);
    s.SecondFactorColumn = Selected(Factor2VariableListBox);
    TPerMANOVAOptions& v = options_.PerMANOVAOptions;
    auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.PerMANOVADistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    v.PerMANOVADesign = static_cast<std::uint16_t>(std::max(DesignRadioGroup->index(), 0));
    v.PerMANOVARandomizationTest = flag(RandomizationTestCheckBox);
    v.PerMANOVAPairwise = flag(PairwiseCheckBox);
    v.PerMANOVAWriteFStatistics = flag(WriteFStatisticsCheckBox);
    v.PerMANOVACountUniqueValues = flag(CountUniqueValuesCheckBox);
    v.SumFWriteFRatios = flag(WriteFRatiosCheckBox);
    const auto name = [](const QListWidget* list) {
        return platform::toFileText(list->item(Selected(list))->text());
    };
    v.PerMANOVAFactor1 = name(Factor1VariableListBox);
    if (Factor2VariableListBox->isEnabled())
        v.PerMANOVAFactor2 = name(Factor2VariableListBox);
}
