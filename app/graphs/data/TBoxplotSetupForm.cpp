#include "graphs/data/TBoxplotSetupForm.h"

#include "base/DialogButtons.h"
#include "base/EntryEdits.h"
#include "graphs/common/core/TBoxplotOptions.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace app = tavrel::app;

namespace graphs {

namespace {

QString slotName(int slot) {
    static const char* const names[3] = {"Main", "Second", "Traits"};
    return QString::fromLatin1(names[slot < 0 || slot > 2 ? 0 : slot]);
}

void fillColumns(app::SlotTable& table, QComboBox* box, int slot, const char* type) {
    box->clear();
    const app::TChildParams& r = table.record(slot);
    for (std::size_t c = 0; c < r.columnNames.size() && c < r.columnTypes.size(); ++c)
        if (r.columnTypes[c] == type)
            box->addItem(platform::fromFileText(r.columnNames[c]), static_cast<int>(c));
}

void selectName(QComboBox* box, const std::string& name) {
    const int i = box->findText(platform::fromFileText(name));
    if (i >= 0)
        box->setCurrentIndex(i);
    else if (box->count() == 1)
        box->setCurrentIndex(0);
    else
        box->setCurrentIndex(-1);
}

} // namespace

bool TBoxplotSetupForm::GroupingChoiceOffered(int slot) const {
    if (slot != app::MainSlot && slot != app::SecondSlot)
        return false;
    const app::TChildParams& a = table_.record(app::MainSlot);
    const app::TChildParams& b = table_.record(app::SecondSlot);
    return !a.fileName.empty() && !b.fileName.empty() && a.rowNames == b.rowNames;
}

TBoxplotSetupForm::TBoxplotSetupForm(TBoxplotOptions& options, app::SlotTable& table, int slot,
                                     QWidget* parent)
    : QDialog(parent), options_(options), table_(table), slot_(slot) {
    setObjectName(QStringLiteral("BoxplotSetupForm"));
    setWindowTitle(slotName(slot) + QStringLiteral(" Matrix Boxplot Setup"));
    const TBoxplotOptions& o = options_;
    auto* outer = new QVBoxLayout(this);

    BoxMatrixVarGroupBox = new QGroupBox(slotName(slot) + QStringLiteral(" Matrix Variable"), this);
    auto* vl = new QVBoxLayout(BoxMatrixVarGroupBox);
    BoxMatrixVarComboBox = new QComboBox(BoxMatrixVarGroupBox);
    BoxMatrixVarComboBox->setObjectName(QStringLiteral("BoxMatrixVarComboBox"));
    vl->addWidget(BoxMatrixVarComboBox);
    outer->addWidget(BoxMatrixVarGroupBox);

    GroupingMatrixRadioGroup = new QGroupBox(QStringLiteral("Grouping Matrix"), this);
    auto* gl = new QHBoxLayout(GroupingMatrixRadioGroup);
    GroupingMatrixButtons[0] = new QRadioButton(QStringLiteral("Main Matrix"), GroupingMatrixRadioGroup);
    GroupingMatrixButtons[1] = new QRadioButton(QStringLiteral("Second Matrix"), GroupingMatrixRadioGroup);
    gl->addWidget(GroupingMatrixButtons[0]);
    gl->addWidget(GroupingMatrixButtons[1]);
    outer->addWidget(GroupingMatrixRadioGroup);

    GroupingGroupBox = new QGroupBox(this);
    auto* grid = new QGridLayout(GroupingGroupBox);
    GroupingVar0ComboBox = new QComboBox(GroupingGroupBox);
    GroupingVar0ComboBox->setObjectName(QStringLiteral("GroupingVar0ComboBox"));
    UseGroupingVar0CheckBox = new QCheckBox(QStringLiteral("Use variable"), GroupingGroupBox);
    GroupingVar1ComboBox = new QComboBox(GroupingGroupBox);
    GroupingVar1ComboBox->setObjectName(QStringLiteral("GroupingVar1ComboBox"));
    UseGroupingVar1CheckBox = new QCheckBox(QStringLiteral("Use variable"), GroupingGroupBox);
    grid->addWidget(new QLabel(QStringLiteral("Grouping Variable"), GroupingGroupBox), 0, 0);
    grid->addWidget(GroupingVar0ComboBox, 1, 0);
    grid->addWidget(UseGroupingVar0CheckBox, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("2nd Grouping Variable"), GroupingGroupBox), 2, 0);
    grid->addWidget(GroupingVar1ComboBox, 3, 0);
    grid->addWidget(UseGroupingVar1CheckBox, 3, 1);
    outer->addWidget(GroupingGroupBox);

    auto* spread = new QGroupBox(QStringLiteral("Measure Of Spread"), this);
    auto* sl = new QVBoxLayout(spread);
    const char* const measures[3] = {"Percentiles", "Standard deviations", "Standard errors"};
    for (int i = 0; i < 3; ++i) {
        MeasureButtons[i] = new QRadioButton(QString::fromLatin1(measures[i]), spread);
        sl->addWidget(MeasureButtons[i]);
    }
    outer->addWidget(spread);
    ShowOutliersCheckBox = new QCheckBox(QStringLiteral("Show outliers"), this);
    outer->addWidget(ShowOutliersCheckBox);
    auto* cut = new QGridLayout;
    InterquartileCutoffLabel = new QLabel(QStringLiteral("Cutoff (interquartile ranges)"), this);
    InterquartileCutoffEdit = new QLineEdit(this);
    SDCutoffLabel = new QLabel(QStringLiteral("Cutoff (standard deviates)"), this);
    SDCutoffEdit = new QLineEdit(this);
    for (QLineEdit* e : {InterquartileCutoffEdit, SDCutoffEdit}) {
        e->setMaxLength(8);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), e));
    }
    cut->addWidget(InterquartileCutoffLabel, 0, 0);
    cut->addWidget(InterquartileCutoffEdit, 0, 1);
    cut->addWidget(SDCutoffLabel, 1, 0);
    cut->addWidget(SDCutoffEdit, 1, 1);
    outer->addLayout(cut);
    outer->addWidget(makeOkCancelHelpBox(*this, help::BoxplotSetup));

    fillColumns(table_, BoxMatrixVarComboBox, slot, "Q");
    const bool offered = GroupingChoiceOffered(slot);
    GroupingMatrixRadioGroup->setEnabled(offered);
    GroupingMatrix = offered ? app::SecondSlot : slot;
    GroupingMatrixButtons[GroupingMatrix == app::MainSlot ? 0 : 1]->setChecked(true);
    MeasureButtons[std::clamp<int>(o.MeasureOfSpread, 0, 2)]->setChecked(true);
    InterquartileCutoffEdit->setText(QString::fromStdString(o.InterquartileCutoff));
    SDCutoffEdit->setText(QString::fromStdString(o.SDCutoff));
    ShowOutliersCheckBox->setChecked(o.ShowOutliers);
    UseGroupingVar0CheckBox->setChecked(o.UseGroupingVar);
    UseGroupingVar1CheckBox->setChecked(o.UseNestingVar);
    selectName(BoxMatrixVarComboBox, o.BoxMatrixVar);
    GroupingMatrixRadioGroupClick();

    for (int i = 0; i < 2; ++i)
        connect(GroupingMatrixButtons[i], &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                GroupingMatrixRadioGroupClick();
        });
    for (QCheckBox* c : {UseGroupingVar0CheckBox, UseGroupingVar1CheckBox, ShowOutliersCheckBox})
        connect(c, &QCheckBox::toggled, this, [this] { UpdateEnabling(); });
    for (QRadioButton* b : MeasureButtons)
        connect(b, &QRadioButton::toggled, this, [this] { UpdateEnabling(); });
}

int TBoxplotSetupForm::measure() const {
    for (int i = 0; i < 3; ++i)
        if (MeasureButtons[i]->isChecked())
            return i;
    return 0;
}

void TBoxplotSetupForm::GroupingMatrixRadioGroupClick() {
    if (GroupingMatrixRadioGroup->isEnabled())
        GroupingMatrix = GroupingMatrixButtons[0]->isChecked() ? app::MainSlot : app::SecondSlot;
    GroupingGroupBox->setTitle(slotName(GroupingMatrix) + QStringLiteral(" Matrix"));
    const TBoxplotOptions& o = options_;
    fillColumns(table_, GroupingVar0ComboBox, GroupingMatrix, "C");
    fillColumns(table_, GroupingVar1ComboBox, GroupingMatrix, "C");
    selectName(GroupingVar0ComboBox, o.GroupingVar);
    selectName(GroupingVar1ComboBox, o.NestingVar);
    UpdateEnabling();
}

void TBoxplotSetupForm::UpdateEnabling() {
    const int n = GroupingVar0ComboBox->count();
    const bool use0 = UseGroupingVar0CheckBox->isChecked();
    GroupingVar0ComboBox->setEnabled(n > 0 && use0);
    UseGroupingVar0CheckBox->setEnabled(n > 0);
    GroupingVar1ComboBox->setEnabled(n > 1 && use0 && UseGroupingVar1CheckBox->isChecked());
    UseGroupingVar1CheckBox->setEnabled(n > 1 && use0);
    const bool outliers = ShowOutliersCheckBox->isChecked();
    const int m = measure();
    InterquartileCutoffEdit->setEnabled(m == 0 && outliers);
    InterquartileCutoffLabel->setEnabled(m == 0 && outliers);
    SDCutoffEdit->setEnabled(m != 0 && outliers);
    SDCutoffLabel->setEnabled(m != 0 && outliers);
}

void TBoxplotSetupForm::accept() {
    auto fail = [](QWidget* focus, const QString& text) {
        if (!text.isEmpty())
            platform::ui().messageBox(platform::MsgKind::Error, text);
        focus->setFocus();
    };
    if (InterquartileCutoffEdit->isEnabled() &&
        !tavrel::app::CheckRealEdit(InterquartileCutoffEdit->text(), false, 0, 999.9f))
        return fail(InterquartileCutoffEdit, QString());
    if (SDCutoffEdit->isEnabled() && !tavrel::app::CheckRealEdit(SDCutoffEdit->text(), false, 0, 999.9f))
        return fail(SDCutoffEdit, QString());
    if (BoxMatrixVarComboBox->currentIndex() < 0)
        return fail(BoxMatrixVarComboBox,
                    QStringLiteral("No ") + slotName(slot_) + QStringLiteral(" Variable"));
    const bool use0 = UseGroupingVar0CheckBox->isChecked() && UseGroupingVar0CheckBox->isEnabled();
    if (use0 && GroupingVar0ComboBox->count() > 0 && GroupingVar0ComboBox->currentIndex() < 0)
        return fail(GroupingVar0ComboBox, QStringLiteral("No Grouping Variable"));
    const bool use1 = use0 && UseGroupingVar1CheckBox->isEnabled() && UseGroupingVar1CheckBox->isChecked();
    if (use1 && GroupingVar1ComboBox->count() > 0 && GroupingVar1ComboBox->currentIndex() < 0)
        return fail(GroupingVar1ComboBox, QStringLiteral("No 2nd Grouping Variable"));
    if (use1 && GroupingVar0ComboBox->currentIndex() == GroupingVar1ComboBox->currentIndex())
        return fail(GroupingVar1ComboBox, QStringLiteral("Grouping Variables can not be the same"));

    TBoxplotOptions& o = options_;
    o.MeasureOfSpread = static_cast<std::int16_t>(measure());
    o.InterquartileCutoff = InterquartileCutoffEdit->text().toStdString();
    o.SDCutoff = SDCutoffEdit->text().toStdString();
    o.ShowOutliers = ShowOutliersCheckBox->isChecked();
    o.UseGroupingVar = UseGroupingVar0CheckBox->isChecked();
    o.UseNestingVar = UseGroupingVar1CheckBox->isChecked();
    o.BoxMatrixVar = platform::toFileText(BoxMatrixVarComboBox->currentText());
    o.BoxMatrixVarColumn = BoxMatrixVarComboBox->currentData().toInt();
    if (GroupingVar0ComboBox->currentIndex() >= 0)
        o.GroupingVar = platform::toFileText(GroupingVar0ComboBox->currentText());
    if (GroupingVar1ComboBox->currentIndex() >= 0)
        o.NestingVar = platform::toFileText(GroupingVar1ComboBox->currentText());
    GroupingVariableCount = use1 ? 2 : use0 ? 1 : 0;
    QDialog::accept();
}

} // namespace graphs
