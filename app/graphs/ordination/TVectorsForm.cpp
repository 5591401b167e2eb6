#include "graphs/ordination/TVectorsForm.h"

#include "base/DialogButtons.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/TGraphOptions.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/core/RowPattern.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

namespace graphs {

namespace {

QGroupBox* translationBoxImpl(const GraphState& state, QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Translation"), parent);
    auto* l = new QVBoxLayout(box);
    const char* texts[3] = {"None", "To origin", "To origin and set to unit length"};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(QString::fromLatin1(texts[i]), box);
        b->setObjectName(QStringLiteral("Translation%1").arg(i));
        b->setChecked(i == std::clamp<std::int32_t>(state.graphSharedSettings.VectorTranslation, 0, 2));
        l->addWidget(b);
    }
    return box;
}

} // namespace

QGroupBox* makeVectorTranslationBox(const GraphState& state, QWidget* parent) {
    return translationBoxImpl(state, parent);
}

int chosenTranslation(const QGroupBox* box) {
    for (int i = 0; i < 3; ++i)
        if (auto* b = box->findChild<QRadioButton*>(QStringLiteral("Translation%1").arg(i));
            b && b->isChecked())
            return i;
    return 0;
}

bool ConfirmVectorTranslation(int translation, std::int16_t& axisScaling, bool& plotPointsCol,
                              bool& labelPointsCol) {
    if (translation == TranslationNone)
        return true;
    if (plotPointsCol || labelPointsCol) {
        const QString text =
            QStringLiteral("Vector translation requires ") +
            (axisScaling != 0 ? QStringLiteral("scaling from raw scores,\nand both ") : QString()) +
            QStringLiteral("column points and labels options be disabled.\nDo you wish those settings "
                           "made for you now and continue?");
        if (platform::ui().messageBox(platform::MsgKind::Information, text, QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return false;
        plotPointsCol = false;
        labelPointsCol = false;
    } else if (axisScaling != 0 &&
               platform::ui().messageBox(
                   platform::MsgKind::Warning,
                   QStringLiteral("Vector translation requires scaling from raw scores.\nDo you "
                                  "wish that setting made for you now and continue?"),
                   QString(), platform::Yes | platform::No) != platform::Yes) {
        return false;
    }
    axisScaling = 0;
    return true;
}

bool ApplyVectorTranslation(GraphState& state, int translation, bool allAxes) {
    TGraphOptions& o = state.graphOptions;
    if (!ConfirmVectorTranslation(translation, state.graphOptionExtras.AxisScaling, o.PlotPointsCol,
                                  o.LabelPointsCol))
        return false;
    state.graphSharedSettings.VectorTranslation = translation;
    state.graphSharedSettings.TranslateAllAxes = allAxes;
    return true;
}

TVectorsForm::TVectorsForm(GraphState& state, const std::vector<int>& choices, int rows, QWidget* parent)
    : QDialog(parent), state_(state), choices_(choices), rows_(rows) {
    setWindowTitle(QStringLiteral("Row Pattern Successional Vectors"));
    VectorSeriesState& v = state_.vectorSeries;
    remembered_ = v.rowGroupSize;
    auto* outer = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    ObservationsLabel = new QLabel(QStringLiteral("Number of observations per sample unit:"), this);
    left->addWidget(ObservationsLabel);
    ObservationsListBox = new QListWidget(this);
    left->addWidget(ObservationsListBox);
    EntitesGroupedByRadioGroup = new QGroupBox(QStringLiteral("Rows in main matrix are grouped by:"), this);
    auto* gl = new QVBoxLayout(EntitesGroupedByRadioGroup);
    SampleUnitButton = new QRadioButton(QStringLiteral("Sample unit"), EntitesGroupedByRadioGroup);
    TimeButton = new QRadioButton(QStringLiteral("Time"), EntitesGroupedByRadioGroup);
    gl->addWidget(SampleUnitButton);
    gl->addWidget(TimeButton);
    left->addWidget(EntitesGroupedByRadioGroup);
    TranslationRadioGroup = makeVectorTranslationBox(state_, this);
    left->addWidget(TranslationRadioGroup);
    TranslateAllAxesCheckBox = new QCheckBox(QStringLiteral("Translate all three axes"), this);
    TranslateAllAxesCheckBox->setChecked(state_.graphSharedSettings.TranslateAllAxes);
    auto enableAllAxes = [this] {
        TranslateAllAxesCheckBox->setEnabled(state_.points.axisCount >= 3 &&
                                             chosenTranslation(TranslationRadioGroup) != TranslationNone);
    };
    for (QRadioButton* b : TranslationRadioGroup->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::toggled, this, enableAllAxes);
    enableAllAxes();
    left->addWidget(TranslateAllAxesCheckBox);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* about = new QGroupBox(this);
    auto* al = new QVBoxLayout(about);
    for (const char* text : {"Sample units are sampled at repeated times, and each",
                             "sample unit must be sampled the same number of times.",
                             "This is most often true with permanent plot data.",
                             "To connect points with vectors, data must be as follows:"})
        al->addWidget(new QLabel(QString::fromLatin1(text), about));
    auto* examples = new QGroupBox(QStringLiteral(" Examples"), this);
    auto* el = new QHBoxLayout(examples);
    for (const auto& column :
         {std::vector<const char*>{"Rows grouped", "by sample unit", "Unit 1 t=1", "Unit 1 t=2", "Unit 1 t=3",
                                   "Unit 2 t=1", "Unit 2 t=2", "etc."},
          std::vector<const char*>{"Rows grouped", "by time", "Unit 1 t=1", "Unit 2 t=1", "Unit 3 t=1",
                                   "Unit 1 t=2", "Unit 2 t=2", "etc."}}) {
        auto* cl = new QVBoxLayout;
        for (const char* text : column)
            cl->addWidget(new QLabel(QString::fromLatin1(text), examples));
        el->addLayout(cl);
    }
    right->addWidget(about);
    right->addWidget(examples);
    right->addWidget(makeOkCancelHelpBox(*this, help::Vectors));
    outer->addLayout(right);

    const bool grid = state_.coding.vectors.gridShown;
    EntitesGroupedByRadioGroup->setVisible(!grid);
    ((state_.graphSharedSettings.RowGrouping != 0) ? TimeButton : SampleUnitButton)->setChecked(true);
    connect(SampleUnitButton, &QRadioButton::toggled, this, [this] { UpdateObservationsList(); });
    connect(ObservationsListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            remembered_ = ObservationsListBox->item(row)->text().toInt();
    });
    UpdateObservationsList();
}

void TVectorsForm::UpdateObservationsList() {
    const bool byTime = TimeButton->isChecked();
    ObservationsLabel->setText(byTime ? QStringLiteral("Number of sample units per time")
                                      : QStringLiteral("Number of observations per sample unit"));
    const int keep = remembered_;
    ObservationsListBox->clear();
    int select = 0;
    const std::vector<int> items = RowPattern::observationItems(choices_, rows_, byTime);
    for (std::size_t i = 0; i < items.size(); ++i) {
        ObservationsListBox->addItem(QString::number(items[i]));
        if (items[i] == keep)
            select = static_cast<int>(i);
    }
    if (!items.empty())
        ObservationsListBox->setCurrentRow(select);
}

bool TVectorsForm::FormCloseQuery() {
    QListWidgetItem* item = ObservationsListBox->currentItem();
    if (!item || !item->isSelected()) {
        const auto answer = platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("You selected 0 observations.\nYou must select exactly ONE observation unit."),
            QString(), platform::Ok | platform::Cancel);
        if (answer == platform::Cancel)
            QDialog::reject();
        else
            ObservationsListBox->setFocus();
        return false;
    }
    VectorSeriesState& v = state_.vectorSeries;
    v.rowGroupSize = item->text().toInt();
    if (!state_.coding.vectors.gridShown) {
        v.rowGrouping = TimeButton->isChecked() ? GroupedByTime : GroupedBySampleUnit;
        state_.graphSharedSettings.RowGrouping = TimeButton->isChecked() ? 1 : 0;
    }
    const int translation =
        state_.coding.vectors.gridShown ? TranslationNone : chosenTranslation(TranslationRadioGroup);
    return ApplyVectorTranslation(state_, translation, TranslateAllAxesCheckBox->isChecked());
}

void TVectorsForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
