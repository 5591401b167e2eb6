/*
 * Lets the user order the quantitative columns of the second matrix and say how many, counted from
 * the top of the list, enter the model. On opening, ReadOrderFile restores the order kept in the
 * work folder or falls back on ResetToMatrixOrder. Dragging and the spin box change only the
 * controls, and UpdateAnalyseLabel shows the resulting span. Store writes the order and keep files
 * from the list and then passes the distance and the randomization choice to the settings.
 */
#include "options/core/OptionValues.h"

#include "options/TFuzzyOrderForm.h"

#include "base/DialogControls.h"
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

// Keeps the order of FuzzyDistanceNames, because the binding below uses a button's position as the
// index into that same list.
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
    // Truncate removes the rest of a longer older file, and without the text flag the bytes are
    // written as they are, with no change of line ends.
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
    top->addWidget(NewControl<QLabel>(this, "VariablesLabel",
                                      platform::fromFileText(table_.record(SecondSlot).columnEntity)));
    top->addWidget(new QLabel(QStringLiteral("to order analysis"), this));
    top->addStretch();
    body()->addLayout(top);
    order_ = NewControl<QListWidget>(this, "FuzzyOrderListBox");
    order_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    order_->setDragDropMode(QAbstractItemView::InternalMove);
    order_->setDefaultDropAction(Qt::MoveAction);
    body()->addWidget(order_);
    matrixOrder_ =
        NewControl<QPushButton>(this, "MatrixOrderButton", QStringLiteral("Reset to column order in matrix"));
    matrixOrder_->setAutoDefault(false);
    body()->addWidget(matrixOrder_);

    auto* predictors = new QGroupBox(QStringLiteral("Predictors"), this);
    auto* p = new QVBoxLayout(predictors);
    auto* spinRow = new QHBoxLayout;
    spinRow->addWidget(new QLabel(QStringLiteral("Number included in model:"), predictors));
    predictors_ = NewControl<QSpinBox>(predictors, "PredictorsSpinEdit");
    predictors_->setMinimum(0);
    spinRow->addWidget(predictors_);
    p->addLayout(spinRow);
    analysed_ = NewControl<QLabel>(predictors, "AnalyseLabel");
    QPalette green = analysed_->palette();
    green.setColor(QPalette::WindowText, QColor(0, 128, 0));
    analysed_->setPalette(green);
    p->addWidget(analysed_);
    auto* buttons = new QHBoxLayout;
    auto* all = NewControl<QPushButton>(predictors, "AllButton", QStringLiteral("All"));
    auto* byDefault = NewControl<QPushButton>(predictors, "DefaultButton", QStringLiteral("Default"));
    for (QPushButton* b : {all, byDefault}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    p->addLayout(buttons);
    body()->addWidget(predictors);
    auto* distance = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                            distanceNames());
    body()->addWidget(distance);
    auto* randomization = NewControl<QCheckBox>(
        this, "RandomizationTestCheckBox", QStringLiteral("Randomization test for 1-predictor screening"));
    body()->addWidget(randomization);

    // The module takes the distance by name; the analysis options hold its
    // measure too.
    fields_.add(
        [distance](const SetGradientSettings& v) {
            const std::vector<std::string>& names = FuzzyDistanceNames();
            const auto found = std::find(names.begin(), names.end(), v.Distance);
            // A stored name that is not in the list selects the first distance.
            distance->setIndex(found == names.end() ? 0 : static_cast<int>(found - names.begin()));
        },
        [this, distance](SetGradientSettings& v) {
            // Raises a negative index, which means no button is chosen, to 0; turned into an
            // unsigned index it would point far outside the name list.
            const int index = std::max(distance->index(), 0);
            // Storing this dialog therefore also changes the main distance measure in the shared
            // analysis options.
            options_.DistanceMeasureOptions.Main = static_cast<std::uint16_t>(FuzzyDistanceMeasure(index));
            v.Distance = FuzzyDistanceNames()[static_cast<std::size_t>(index)];
        });
    fields_.flag(randomization, &SetGradientSettings::RandomizationTest);

    // Runs before the connections below, so filling the list and the spin box calls no handler;
    // each way through it updates the label itself.
    ReadOrderFile();
    fields_.load(settings_);

    connect(matrixOrder_, &QPushButton::clicked, this, &TFuzzyOrderForm::ResetToMatrixOrder);
    // The spin box maximum is the number of items, so this value is always within its range.
    connect(all, &QPushButton::clicked, this, [this] { predictors_->setValue(order_->count()); });
    connect(byDefault, &QPushButton::clicked, this,
            [this] { predictors_->setValue(DefaultFuzzyPredictors(order_->count())); });
    connect(predictors_, &QSpinBox::valueChanged, this, [this] { UpdateAnalyseLabel(); });
    // A drop changes the order: the matrix order can be had back.
    connect(order_->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        matrixOrder_->setEnabled(true);
        UpdateAnalyseLabel();
    });
}

// The item joins the end of the list through its constructor, and the list owns it. The column
// number travels with the item because its row no longer tells the matrix column once it has been
// dragged.
void TFuzzyOrderForm::AddEntry(int column, const QString& name) {
    auto* item = new QListWidgetItem(name, order_);
    item->setData(Qt::UserRole, column);
}

void TFuzzyOrderForm::ReadOrderFile() {
    const TChildParams& second = table_.record(SecondSlot);
    // The folder and the file name are joined as they stand, so workFolder_ has to end with a
    // separator.
    QFile file(workFolder_ + QLatin1String(FuzzyOrderFile));
    if (!file.open(QIODevice::ReadOnly)) {
        ResetToMatrixOrder();
        return;
    }
    const QByteArray bytes = file.readAll();
    const FuzzyOrderRead read = ParseFuzzyOrder(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), second.columnNames);
    const std::size_t quantitative = QuantitativePredictors(second.columnNames, second.columnTypes).size();
    // An order read from the file is used only if it has as many entries as the matrix has
    // quantitative columns. A file with 5 entries for a matrix with 6 such columns gives way to
    // the matrix order.
    if (read.predictors < 0 || read.list.size() != quantitative) {
        ResetToMatrixOrder();
        return;
    }
    order_->clear();
    for (const FuzzyPredictor& p : read.list)
        AddEntry(p.column, platform::fromFileText(p.name));
    // The maximum is set before the value because a spin box clips to its range: with the usual
    // limit of 99, a stored 120 of 150 predictors would become 99.
    predictors_->setMaximum(order_->count());
    // A stored number larger than the list is not taken, and the spin box keeps the value it has.
    if (static_cast<int>(read.list.size()) >= read.predictors)
        predictors_->setValue(read.predictors);
    // With fewer than two entries there is no other order to go back to.
    matrixOrder_->setEnabled(order_->count() > 1);
    UpdateAnalyseLabel();
}

void TFuzzyOrderForm::ResetToMatrixOrder() {
    const TChildParams& second = table_.record(SecondSlot);
    order_->clear();
    for (const FuzzyPredictor& p : QuantitativePredictors(second.columnNames, second.columnTypes))
        AddEntry(p.column, platform::fromFileText(p.name));
    // The list is already refilled here, since a change of the spin box can call
    // UpdateAnalyseLabel, which reads the items.
    predictors_->setMaximum(order_->count());
    predictors_->setValue(DefaultFuzzyPredictors(order_->count()));
    // The list now has the matrix order, so the button stays off until a drop switches it on
    // again.
    matrixOrder_->setEnabled(false);
    UpdateAnalyseLabel();
}

void TFuzzyOrderForm::UpdateAnalyseLabel() {
    const int n = predictors_->value();
    if (order_->count() == 0 || n < 1) {
        analysed_->clear();
        return;
    }
    // Names the first and the last predictor in the model: 3 of A, B, C and D gives "A - C", and 1
    // gives "A - A". The minimum keeps the row inside the list, as item returns null beyond its
    // end.
    analysed_->setText(order_->item(0)->text() + QStringLiteral(" - ") +
                       order_->item(std::min(n, order_->count()) - 1)->text());
}

void TFuzzyOrderForm::Store() {
    std::vector<FuzzyPredictor> list;
    // Goes from top to bottom, so the files get the order as dragged, each name with its matrix
    // column.
    for (int i = 0; i < order_->count(); ++i)
        list.push_back(
            {order_->item(i)->data(Qt::UserRole).toInt(), platform::toFileText(order_->item(i)->text())});
    const int n = predictors_->value();
    writeFile(workFolder_ + QLatin1String(FuzzyOrderFile), FormatFuzzyOrder(n, list));
    // Gets the same number and list as the order file, so the two files agree on the predictors.
    writeFile(workFolder_ + QLatin1String(FuzzyKeepFile),
              FormatFuzzyKeep(n, list, table_.record(SecondSlot).columnNames));
    fields_.store(settings_);
}
