#include "modify/TDeleteFForm.h"

#include "base/Locale.h"
#include "base/EntryEdits.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "matrix/core/TDeleteFilterOptions.h"
#include "modify/DeleteCorresponding.h"
#include "modify/ModifyDialogParts.h"
#include "modify/core/DeleteFilterRows.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace tavrel::app;

namespace {

QString typeOf(const TChildParams& r, int column) {
    return column >= 0 && static_cast<std::size_t>(column) < r.columnTypes.size()
               ? QString::fromStdString(r.columnTypes[static_cast<std::size_t>(column)])
               : QString();
}

} // namespace

TDeleteFForm::TDeleteFForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                           tavrel::app::TDeleteFilterOptions& lastFilter, int filterSlot, const QString& word,
                           int target, int rowCol, std::vector<ChoiceItem>& list,
                           std::function<bool()> mainAndTraitsMatch, QWidget* parent)
    : SetupDialog(QStringLiteral("Delete "), help::DeleteFiltered, DefaultsKind::None, parent),
      filterSlot_(filterSlot), table_(table), lastFilter_(lastFilter), word_(word), rowCol_(rowCol),
      target_(target), list_(list), mainAndTraitsMatch_(std::move(mainAndTraitsMatch)) {
    RowColLabel = new QLabel(this);
    MarkLabel = new QLabel(this);
    auto* grid = new QGridLayout;
    NumericListBox = new QListWidget(this);
    TextListBox = new QListWidget(this);
    NumericLogicComboBox = new QComboBox(this);
    for (const char* op : NumericOperators)
        NumericLogicComboBox->addItem(QString::fromLatin1(op));
    TextLogicComboBox = new QComboBox(this);
    for (const char* op : TextOperators)
        TextLogicComboBox->addItem(QString::fromLatin1(op));
    NumericCompareEdit = modify::RealEdit(QString(), 20, this);
    TextCompareEdit = new QLineEdit(this);
    TextCompareEdit->setMaxLength(20);
    CaseSensitiveCheckBox = new QCheckBox(QStringLiteral("Case Sensitive"), this);
    NumericEvaluateButton = new QPushButton(QStringLiteral("Evaluate"), this);
    TextEvaluateButton = new QPushButton(QStringLiteral("Evaluate"), this);
    grid->addWidget(new QLabel(QStringLiteral("Numeric Columns"), this), 0, 0);
    grid->addWidget(NumericListBox, 1, 0);
    grid->addWidget(NumericLogicComboBox, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("Numeric Compare Value"), this), 3, 0);
    grid->addWidget(NumericCompareEdit, 4, 0);
    grid->addWidget(NumericEvaluateButton, 5, 0);
    grid->addWidget(new QLabel(QStringLiteral("Text Columns"), this), 0, 1);
    grid->addWidget(TextListBox, 1, 1);
    grid->addWidget(TextLogicComboBox, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Text Compare Value"), this), 3, 1);
    grid->addWidget(TextCompareEdit, 4, 1);
    grid->addWidget(CaseSensitiveCheckBox, 5, 1);
    grid->addWidget(TextEvaluateButton, 6, 1);
    ResultListBox = new QListWidget(this);
    ResultListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    RemoveSelectedButton = new QPushButton(QStringLiteral("Remove Selected"), this);
    RowsToDeleteLabel = new QLabel(this);
    SelectedColNameLabel = new QLabel(this);
    grid->addWidget(SelectedColNameLabel, 0, 2);
    grid->addWidget(ResultListBox, 1, 2);
    grid->addWidget(RowsToDeleteLabel, 2, 2);
    grid->addWidget(RemoveSelectedButton, 3, 2);
    body()->addWidget(RowColLabel);
    body()->addWidget(MarkLabel);
    body()->addLayout(grid);
    for (QPushButton* b : {NumericEvaluateButton, TextEvaluateButton, RemoveSelectedButton})
        b->setAutoDefault(false);
    QStringList steps = {QStringLiteral("Select:"),
                         QString(),
                         QStringLiteral("1. Filter column name"),
                         QStringLiteral("2. Filter logic"),
                         QStringLiteral("3. Compare value"),
                         QStringLiteral("4. Click Evaluate"),
                         QString(),
                         QStringLiteral("You can then select any "),
                         QStringLiteral("you do not want deleted and click "),
                         QStringLiteral("Remove Selected."),
                         QString(),
                         QStringLiteral("5. Click OK to start row deletion process.")};
    steps[7] += word_.toLower() + QStringLiteral(" that");
    StepsLabel = new QLabel(steps.join(QLatin1Char('\n')), this);
    body()->addWidget(StepsLabel);
    body()->addWidget(
        new QLabel(QStringLiteral("Categorical variables that contain only numerical values appear in "
                                  "the numeric column, while those with text appear in the text column."),
                   this));
    DeleteCoorespoindingCheckBox = new DeleteCorresponding(options, table, target, rowCol, true, this);
    body()->addWidget(DeleteCoorespoindingCheckBox);

    // The columns of F into the two lists, each item carrying its column.
    const TChildParams& f = table_.record(filterSlot_);
    auto* window = dynamic_cast<TMatrixForm*>(f.window);
    const char decimal = LocaleDecimalSeparator();
    for (std::size_t j = 0; j < f.columnNames.size(); ++j) {
        std::vector<std::string> categories;
        if (window)
            if (const auto* list = window->CategoriesOf(static_cast<std::int64_t>(j) + 1))
                for (const QelCategory& c : *list)
                    categories.push_back(c.name);
        const bool text = !categories.empty() && IsTextFilterColumn(categories, decimal);
        auto* item = new QListWidgetItem(platform::fromFileText(f.columnNames[j]).trimmed(),
                                         text ? TextListBox : NumericListBox);
        item->setData(Qt::UserRole, static_cast<int>(j));
        modify::ColourByType(item, j < f.columnTypes.size() ? f.columnTypes[j] : std::string());
    }

    // The last filter.
    const TDeleteFilterOptions& last = lastFilter_;
    const auto select = [](QListWidget* box, const std::string& name) {
        for (int r = 0; r < box->count(); ++r)
            if (box->item(r)->text() == platform::fromFileText(name).trimmed())
                box->setCurrentRow(r);
    };
    select(NumericListBox, last.NumericColName);
    select(TextListBox, last.TextColName);
    NumericLogicComboBox->setCurrentIndex(std::clamp(last.NumericLogic, 0, 5));
    TextLogicComboBox->setCurrentIndex(std::clamp(last.TextLogic, 0, 1));
    NumericCompareEdit->setText(platform::fromFileText(last.NumericCompare));
    TextCompareEdit->setText(platform::fromFileText(last.TextCompare));
    CaseSensitiveCheckBox->setChecked(last.TextCase);
    SelectedColNameLabel->setText(platform::fromFileText(last.SelectedColName));
    lastKind_ = last.EvaluateList == 1 ? 1 : 0;
    updateCount();

    connect(NumericListBox, &QListWidget::itemClicked, this, [this] {
        TextListBox->clearSelection();
        TextListBox->setCurrentRow(-1);
        updateEnabling();
    });
    connect(TextListBox, &QListWidget::itemClicked, this, [this] {
        NumericListBox->clearSelection();
        NumericListBox->setCurrentRow(-1);
        updateEnabling();
    });
    connect(ResultListBox, &QListWidget::itemSelectionChanged, this, [this] { updateEnabling(); });
    connect(NumericCompareEdit, &QLineEdit::textChanged, this, [this] { updateEnabling(); });
    connect(TextCompareEdit, &QLineEdit::textChanged, this, [this] { updateEnabling(); });
    connect(NumericEvaluateButton, &QPushButton::clicked, this, [this] { NumericEvaluate(); });
    connect(TextEvaluateButton, &QPushButton::clicked, this, [this] { TextEvaluate(); });
    connect(RemoveSelectedButton, &QPushButton::clicked, this, [this] {
        qDeleteAll(ResultListBox->selectedItems());
        updateCount();
        updateEnabling();
    });
    updateEnabling();
}

std::vector<std::string> TDeleteFForm::columnCells(int column) const {
    std::vector<std::string> cells;
    auto* window = dynamic_cast<TMatrixForm*>(table_.record(filterSlot_).window);
    const auto rows = static_cast<std::int64_t>(table_.record(filterSlot_).rowNames.size());
    for (std::int64_t i = 0; i < rows; ++i)
        cells.push_back(window && window->GetCell(column + 1, i + 4) ? window->CellBuffer() : std::string());
    return cells;
}

void TDeleteFForm::fillResult(const std::vector<int>& rows) {
    const TChildParams& f = table_.record(filterSlot_);
    for (int i : rows) {
        auto* item = new QListWidgetItem(
            platform::fromFileText(f.rowNames[static_cast<std::size_t>(i)]).trimmed(), ResultListBox);
        item->setData(Qt::UserRole, i);
        if (rowCol_ == 1) {
            const TChildParams& t = table_.record(target_ == 3 ? MainSlot : target_);
            modify::ColourByType(item, static_cast<std::size_t>(i) < t.columnTypes.size()
                                           ? t.columnTypes[static_cast<std::size_t>(i)]
                                           : std::string());
        }
    }
    updateCount();
    updateEnabling();
}

void TDeleteFForm::NumericEvaluate() {
    QListWidgetItem* column = NumericListBox->currentItem();
    if (!column)
        return;
    lastKind_ = 0;
    ResultListBox->clear();
    const int j = column->data(Qt::UserRole).toInt();
    SelectedColNameLabel->setText(column->text());
    SelectedColNameLabel->setStyleSheet(
        QStringLiteral("color: %1")
            .arg((typeOf(table_.record(filterSlot_), j) == QLatin1String("C") ? modify::CategoricalColor()
                                                                              : modify::QuantitativeColor())
                     .name()));
    if (!CheckRealEdit(NumericCompareEdit->text(), false, -2147483648.0f, 2147483648.0f)) {
        NumericCompareEdit->setFocus();
        updateCount();
        return;
    }
    double value = 0.0;
    QString typed = NumericCompareEdit->text().trimmed();
    typed.replace(QChar::fromLatin1(LocaleDecimalSeparator()), QLatin1Char('.'));
    value = typed.toDouble();
    fillResult(NumericFilterRows(columnCells(j), NumericLogicComboBox->currentIndex(), value,
                                 LocaleDecimalSeparator()));
}

void TDeleteFForm::TextEvaluate() {
    QListWidgetItem* column = TextListBox->currentItem();
    if (!column)
        return;
    lastKind_ = 1;
    ResultListBox->clear();
    const int j = column->data(Qt::UserRole).toInt();
    SelectedColNameLabel->setText(column->text());
    // The text filter's label takes the other pair of colours.
    SelectedColNameLabel->setStyleSheet(
        QStringLiteral("color: %1")
            .arg((typeOf(table_.record(filterSlot_), j) == QLatin1String("C") ? modify::QuantitativeColor()
                                                                              : modify::CategoricalColor())
                     .name()));
    fillResult(TextFilterRows(columnCells(j), TextLogicComboBox->currentIndex(),
                              platform::toFileText(TextCompareEdit->text()),
                              CaseSensitiveCheckBox->isChecked()));
}

void TDeleteFForm::updateCount() {
    RowsToDeleteLabel->setText(
        QString::fromStdString(RowsToDeleteText(ResultListBox->count(), word_.toStdString())));
}

void TDeleteFForm::updateEnabling() {
    NumericEvaluateButton->setEnabled(NumericListBox->currentItem() &&
                                      NumericListBox->currentItem()->isSelected() &&
                                      !NumericCompareEdit->text().isEmpty());
    TextEvaluateButton->setEnabled(TextListBox->currentItem() && TextListBox->currentItem()->isSelected() &&
                                   !TextCompareEdit->text().trimmed().isEmpty());
    RemoveSelectedButton->setEnabled(!ResultListBox->selectedItems().isEmpty());
}

void TDeleteFForm::showEvent(QShowEvent* event) {
    SetupDialog::showEvent(event);
    // The filter of the last kind runs again when it can.
    if (lastKind_ == 0 && NumericListBox->currentItem() && !NumericCompareEdit->text().isEmpty())
        NumericEvaluate();
    else if (lastKind_ == 1 && TextListBox->currentItem() && !TextCompareEdit->text().isEmpty())
        TextEvaluate();
}

bool TDeleteFForm::ChecksPass() {
    const int rows = static_cast<int>(table_.record(filterSlot_).rowNames.size());
    const std::string refusal = FilterResultRefusal(ResultListBox->count(), rows, word_.toStdString());
    if (!refusal.empty()) {
        platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(refusal));
        if (ResultListBox->count() == rows && rows > 0) {
            ResultListBox->clear();
            updateCount();
        }
        return false;
    }
    return DeleteCoorespoindingCheckBox->Passes(mainAndTraitsMatch_);
}

void TDeleteFForm::Store() {
    for (ChoiceItem& entry : list_)
        entry.chosen = false;
    for (int r = 0; r < ResultListBox->count(); ++r) {
        const auto i = static_cast<std::size_t>(ResultListBox->item(r)->data(Qt::UserRole).toInt());
        if (i < list_.size())
            list_[i].chosen = true;
    }
    TDeleteFilterOptions& last = lastFilter_;
    if (QListWidgetItem* n = NumericListBox->currentItem(); n && n->isSelected())
        last.NumericColName = platform::toFileText(n->text());
    if (QListWidgetItem* t = TextListBox->currentItem(); t && t->isSelected())
        last.TextColName = platform::toFileText(t->text());
    last.NumericLogic = NumericLogicComboBox->currentIndex();
    last.TextLogic = TextLogicComboBox->currentIndex();
    last.NumericCompare = platform::toFileText(NumericCompareEdit->text());
    last.TextCompare = platform::toFileText(TextCompareEdit->text());
    last.TextCase = CaseSensitiveCheckBox->isChecked();
    last.EvaluateList = lastKind_;
    last.SelectedColName = platform::toFileText(SelectedColNameLabel->text());
}
