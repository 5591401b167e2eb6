#include "options/core/OptionValues.h"

#include "options/TFuzzyOrderForm.h"

#include "options/core/OutsideModuleOptionFiles.h"
#include "matrix/core/TChildParams.h"
#include "options/RadioGroup.h"
#include "options/core/FuzzyOrderFiles.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace tavrel::app;

namespace {
constexpr help::Topic FuzzyHelpContext = help::FuzzySetOrdination;

QStringList distanceNames() {
    QStringList names;
    for (const std::string& n : FuzzyDistanceNames())
        names << QString::fromStdString(n);
    return names;
}

void writeFile(const QString& path, const std::string& text) {
    // A file that cannot be written is skipped; the module reports what it
    // misses.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.data(), static_cast<qint64>(text.size()));
}
} // namespace

TFuzzyOrderForm::TFuzzyOrderForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                 const QString& workFolder, SetGradientSettings& settings, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Fuzzy Set Ordination Setup"), FuzzyHelpContext, DefaultsKind::None,
                         options, table, parent),
      workFolder_(workFolder), settings_(settings) {
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Drag"), this));
    VariablesLabel = new QLabel(platform::fromFileText(table_.record(SecondSlot).columnEntity), this);
    top->addWidget(VariablesLabel);
    top->addWidget(new QLabel(QStringLiteral("to order analysis"), this));
    top->addStretch();
    body()->addLayout(top);
    FuzzyOrderListBox = new QListWidget(this);
    FuzzyOrderListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FuzzyOrderListBox->setDragDropMode(QAbstractItemView::InternalMove);
    FuzzyOrderListBox->setDefaultDropAction(Qt::MoveAction);
    body()->addWidget(FuzzyOrderListBox);
    MatrixOrderButton = new QPushButton(QStringLiteral("Reset to column order in matrix"), this);
    MatrixOrderButton->setAutoDefault(false);
    body()->addWidget(MatrixOrderButton);

    auto* predictors = new QGroupBox(QStringLiteral("Predictors"), this);
    auto* p = new QVBoxLayout(predictors);
    auto* spinRow = new QHBoxLayout;
    spinRow->addWidget(new QLabel(QStringLiteral("Number included in model:"), predictors));
    PredictorsSpinEdit = new QSpinBox(predictors);
    PredictorsSpinEdit->setMinimum(0);
    spinRow->addWidget(PredictorsSpinEdit);
    p->addLayout(spinRow);
    AnalyseLabel = new QLabel(predictors);
    QPalette green = AnalyseLabel->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    AnalyseLabel->setPalette(green);
    p->addWidget(AnalyseLabel);
    auto* buttons = new QHBoxLayout;
    AllButton = new QPushButton(QStringLiteral("All"), predictors);
    DefaultButton = new QPushButton(QStringLiteral("Default"), predictors);
    for (QPushButton* b : {AllButton, DefaultButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    p->addLayout(buttons);
    body()->addWidget(predictors);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), distanceNames(), this);
    body()->addWidget(DistanceRadioGroup);
    RandomizationTestCheckBox =
        new QCheckBox(QStringLiteral("Randomization test for 1-predictor screening"), this);
    body()->addWidget(RandomizationTestCheckBox);

    ReadOrderFile();
    const std::vector<std::string>& names = FuzzyDistanceNames();
    const auto found = std::find(names.begin(), names.end(), settings_.Distance);
    DistanceRadioGroup->setIndex(found == names.end() ? 0 : static_cast<int>(found - names.begin()));
    RandomizationTestCheckBox->setChecked(settings_.RandomizationTest == 1);

    connect(MatrixOrderButton, &QPushButton::clicked, this, &TFuzzyOrderForm::ResetToMatrixOrder);
    connect(AllButton, &QPushButton::clicked, this,
            [this] { PredictorsSpinEdit->setValue(FuzzyOrderListBox->count()); });
    connect(DefaultButton, &QPushButton::clicked, this,
            [this] { PredictorsSpinEdit->setValue(DefaultFuzzyPredictors(FuzzyOrderListBox->count())); });
    connect(PredictorsSpinEdit, &QSpinBox::valueChanged, this, [this] { UpdateAnalyseLabel(); });
    // A drop changes the order: the matrix order can be had back.
    connect(FuzzyOrderListBox->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        MatrixOrderButton->setEnabled(true);
        UpdateAnalyseLabel();
    });
}

void TFuzzyOrderForm::AddEntry(int column, const QString& name) {
    auto* item = new QListWidgetItem(name, FuzzyOrderListBox);
    item->setData(Qt::UserRole, column);
}

void TFuzzyOrderForm::ReadOrderFile() {
    const TChildParams& second = table_.record(SecondSlot);
    QFile file(workFolder_ + QLatin1String(FuzzyOrderFile));
    if (!file.open(QIODevice::ReadOnly)) {
        ResetToMatrixOrder();
        return;
    }
    const QByteArray bytes = file.readAll();
    const FuzzyOrderRead read = ParseFuzzyOrder(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), second.columnNames);
    const std::size_t quantitative = QuantitativePredictors(second.columnNames, second.columnTypes).size();
    if (read.predictors < 0 || read.list.size() != quantitative) {
        ResetToMatrixOrder();
        return;
    }
    FuzzyOrderListBox->clear();
    for (const FuzzyPredictor& p : read.list)
        AddEntry(p.column, platform::fromFileText(p.name));
    PredictorsSpinEdit->setMaximum(FuzzyOrderListBox->count());
    if (static_cast<int>(read.list.size()) >= read.predictors)
        PredictorsSpinEdit->setValue(read.predictors);
    MatrixOrderButton->setEnabled(FuzzyOrderListBox->count() > 1);
    UpdateAnalyseLabel();
}

void TFuzzyOrderForm::ResetToMatrixOrder() {
    const TChildParams& second = table_.record(SecondSlot);
    FuzzyOrderListBox->clear();
    for (const FuzzyPredictor& p : QuantitativePredictors(second.columnNames, second.columnTypes))
        AddEntry(p.column, platform::fromFileText(p.name));
    PredictorsSpinEdit->setMaximum(FuzzyOrderListBox->count());
    PredictorsSpinEdit->setValue(DefaultFuzzyPredictors(FuzzyOrderListBox->count()));
    MatrixOrderButton->setEnabled(false);
    UpdateAnalyseLabel();
}

void TFuzzyOrderForm::UpdateAnalyseLabel() {
    const int n = PredictorsSpinEdit->value();
    if (FuzzyOrderListBox->count() == 0 || n < 1) {
        AnalyseLabel->clear();
        return;
    }
    AnalyseLabel->setText(FuzzyOrderListBox->item(0)->text() + QStringLiteral(" - ") +
                          FuzzyOrderListBox->item(std::min(n, FuzzyOrderListBox->count()) - 1)->text());
}

void TFuzzyOrderForm::Store() {
    std::vector<FuzzyPredictor> list;
    for (int i = 0; i < FuzzyOrderListBox->count(); ++i)
        list.push_back({FuzzyOrderListBox->item(i)->data(Qt::UserRole).toInt(),
                        platform::toFileText(FuzzyOrderListBox->item(i)->text())});
    const int n = PredictorsSpinEdit->value();
    writeFile(workFolder_ + QLatin1String(FuzzyOrderFile), FormatFuzzyOrder(n, list));
    writeFile(workFolder_ + QLatin1String(FuzzyKeepFile),
              FormatFuzzyKeep(n, list, table_.record(SecondSlot).columnNames));
    const int distance = std::max(DistanceRadioGroup->index(), 0);
    options_.DistanceMeasureOptions.Main = static_cast<std::uint16_t>(FuzzyDistanceMeasure(distance));
    settings_.Distance = FuzzyDistanceNames()[static_cast<std::size_t>(distance)];
    settings_.RandomizationTest = RandomizationTestCheckBox->isChecked() ? 1 : 0;
}
