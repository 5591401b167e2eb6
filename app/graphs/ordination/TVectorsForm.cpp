#include "graphs/ordination/TVectorsForm.h"

#include "graphs/common/DialogButtons.h"
#include "graphs/common/core/GroupCoding.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/core/RowPattern.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace graphs {

namespace {

// The translation of steps is not offered: vectors are drawn between the
// points as plotted.
QGroupBox* translationBoxImpl(QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Translation"), parent);
    auto* l = new QVBoxLayout(box);
    auto* none = new QRadioButton(QStringLiteral("None"), box);
    none->setChecked(true);
    l->addWidget(none);
    for (const char* text : {"To origin", "To origin and set to unit length"}) {
        auto* b = new QRadioButton(QString::fromLatin1(text), box);
        b->setEnabled(false);
        b->setToolTip(QStringLiteral("This command is not available in this version."));
        l->addWidget(b);
    }
    return box;
}

} // namespace

QGroupBox* makeVectorTranslationBox(QWidget* parent) { return translationBoxImpl(parent); }

TVectorsForm::TVectorsForm(const std::vector<int>& choices, int rows, QWidget* parent)
    : QDialog(parent), choices_(choices), rows_(rows) {
    setWindowTitle(QStringLiteral("Row Pattern Successional Vectors"));
    VectorSeriesState& v = vectorSeries();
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
    TranslationRadioGroup = makeVectorTranslationBox(this);
    left->addWidget(TranslationRadioGroup);
    TranslateAllAxesCheckBox = new QCheckBox(QStringLiteral("Translate all three axes"), this);
    TranslateAllAxesCheckBox->setChecked(v.translateAllAxes);
    TranslateAllAxesCheckBox->setEnabled(false);
    left->addWidget(TranslateAllAxesCheckBox);
    outer->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* about = new QGroupBox(this);
    auto* al = new QVBoxLayout(about);
    for (const char* text :
         {"Sample units are sampled at repeated times, and each", "sample unit must be sampled the same number of times.",
          "This is most often true with permanent plot data.", "To connect points with vectors, data must be as follows:"})
        al->addWidget(new QLabel(QString::fromLatin1(text), about));
    auto* examples = new QGroupBox(QStringLiteral(" Examples"), this);
    auto* el = new QHBoxLayout(examples);
    for (const auto& column : {std::vector<const char*>{"Rows grouped", "by sample unit", "Unit 1 t=1", "Unit 1 t=2",
                                                        "Unit 1 t=3", "Unit 2 t=1", "Unit 2 t=2", "etc."},
                               std::vector<const char*>{"Rows grouped", "by time", "Unit 1 t=1", "Unit 2 t=1",
                                                        "Unit 3 t=1", "Unit 1 t=2", "Unit 2 t=2", "etc."}}) {
        auto* cl = new QVBoxLayout;
        for (const char* text : column)
            cl->addWidget(new QLabel(QString::fromLatin1(text), examples));
        el->addLayout(cl);
    }
    right->addWidget(about);
    right->addWidget(examples);
    right->addWidget(makeOkCancelHelpBox(*this, QStringLiteral("4589")));
    outer->addLayout(right);

    const bool grid = groupCoding().vectors.gridShown;
    EntitesGroupedByRadioGroup->setVisible(!grid);
    ((v.rowGrouping & GroupedByTime) ? TimeButton : SampleUnitButton)->setChecked(true);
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
            QStringLiteral("You selected 0 observations.\nYou must select exactly ONE observation unit."), QString(),
            platform::Ok | platform::Cancel);
        if (answer == platform::Cancel)
            QDialog::reject();
        else
            ObservationsListBox->setFocus();
        return false;
    }
    VectorSeriesState& v = vectorSeries();
    v.rowGroupSize = item->text().toInt();
    if (!groupCoding().vectors.gridShown)
        v.rowGrouping = TimeButton->isChecked() ? GroupedByTime : GroupedBySampleUnit;
    v.translation = TranslationNone;
    return true;
}

void TVectorsForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
