#include "graphs/ordination/TVectorLinesForm.h"

#include "graphs/common/DialogButtons.h"
#include "graphs/common/core/TGraphOptions.h"
#include "graphs/common/core/TGraphSharedSettings.h"
#include "graphs/common/core/VectorSeriesState.h"
#include "graphs/ordination/TVectorsForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

TVectorLinesForm::TVectorLinesForm(const QStringList& pointNames, std::function<void()> openFile,
                                   std::function<void()> saveFile, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("Manual Successional Vectors"));
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available Points"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Series"), this), 0, 2);
    lists->addWidget(new QLabel(QStringLiteral("Series Points"), this), 0, 3);
    AvailablePointsListBox = new QListWidget(this);
    AvailablePointsListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    AvailablePointsListBox->addItems(pointNames);
    lists->addWidget(AvailablePointsListBox, 1, 0);
    auto* arrows = new QVBoxLayout;
    AddButton = new QPushButton(QStringLiteral(">"), this);
    RemoveButton = new QPushButton(QStringLiteral("<"), this);
    arrows->addWidget(AddButton);
    arrows->addWidget(RemoveButton);
    lists->addLayout(arrows, 1, 1);
    LinesListBox = new QListWidget(this);
    lists->addWidget(LinesListBox, 1, 2);
    LinePointsListBox = new QListWidget(this);
    LinePointsListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LinePointsListBox->setDragDropMode(QAbstractItemView::DragDrop);
    LinePointsListBox->setDefaultDropAction(Qt::IgnoreAction);
    LinePointsListBox->viewport()->installEventFilter(this);
    lists->addWidget(LinePointsListBox, 1, 3);
    outer->addLayout(lists);

    auto* buttons = new QGridLayout;
    AddSeriesButton = new QPushButton(QStringLiteral("Add Series"), this);
    DeleteSeriesButton = new QPushButton(QStringLiteral("Delete Series"), this);
    LoadButton = new QPushButton(QStringLiteral("Load From File"), this);
    SaveButton = new QPushButton(QStringLiteral("Save To File"), this);
    ClearAllButton = new QPushButton(QStringLiteral("Clear All"), this);
    AddAllButton = new QPushButton(QStringLiteral("Add All"), this);
    RemoveAllButton = new QPushButton(QStringLiteral("Remove All"), this);
    buttons->addWidget(AddSeriesButton, 0, 0);
    buttons->addWidget(DeleteSeriesButton, 0, 1);
    buttons->addWidget(AddAllButton, 0, 2);
    buttons->addWidget(RemoveAllButton, 0, 3);
    buttons->addWidget(LoadButton, 1, 0);
    buttons->addWidget(SaveButton, 1, 1);
    buttons->addWidget(ClearAllButton, 1, 2);
    outer->addLayout(buttons);
    TranslationRadioGroup = makeVectorTranslationBox(this);
    outer->addWidget(TranslationRadioGroup);
    outer->addWidget(makeOkCancelHelpBox(*this, help::Vectors));

    connect(AddButton, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(RemoveButton, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    connect(AddSeriesButton, &QPushButton::clicked, this, [this] { AddSeriesClick(); });
    connect(DeleteSeriesButton, &QPushButton::clicked, this, [this] { DeleteSeriesClick(); });
    connect(ClearAllButton, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(AddAllButton, &QPushButton::clicked, this, [this] { AddAllClick(); });
    connect(RemoveAllButton, &QPushButton::clicked, this, [this] { RemoveAllClick(); });
    connect(LoadButton, &QPushButton::clicked, this, [this, openFile] {
        if (openFile)
            openFile();
        UpdateLinesList();
    });
    connect(SaveButton, &QPushButton::clicked, this, [this, saveFile] {
        if (saveFile)
            saveFile();
        UpdateButtons();
    });
    connect(LinesListBox, &QListWidget::currentRowChanged, this, [this] { UpdateLinePointsList(); });
    connect(AvailablePointsListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(LinePointsListBox, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // With no series yet the user starts in an empty first one.
    if (vectorSeries().series.empty())
        vectorSeries().series.emplace_back();
    UpdateLinesList();
}

int TVectorLinesForm::current() const {
    const int row = LinesListBox->currentRow();
    return row >= 0 && row < static_cast<int>(vectorSeries().series.size()) ? row : -1;
}

void TVectorLinesForm::UpdateLinesList() {
    const int keep = std::max(0, LinesListBox->currentRow());
    LinesListBox->blockSignals(true);
    LinesListBox->clear();
    for (std::size_t k = 0; k < vectorSeries().series.size(); ++k)
        LinesListBox->addItem(QStringLiteral("Series %1").arg(k + 1));
    if (LinesListBox->count() > 0)
        LinesListBox->setCurrentRow(std::min(keep, LinesListBox->count() - 1));
    LinesListBox->blockSignals(false);
    UpdateLinePointsList();
}

void TVectorLinesForm::UpdateLinePointsList() {
    LinePointsListBox->clear();
    const int k = current();
    if (k >= 0)
        for (std::int32_t p : vectorSeries().series[static_cast<std::size_t>(k)]) {
            auto* item = new QListWidgetItem(p < AvailablePointsListBox->count()
                                                 ? AvailablePointsListBox->item(p)->text()
                                                 : QString::number(p));
            item->setData(Qt::UserRole, p);
            LinePointsListBox->addItem(item);
        }
    UpdateButtons();
}

void TVectorLinesForm::UpdateCurrentLinesList() {
    const int k = current();
    if (k < 0)
        return;
    std::vector<std::int32_t>& s = vectorSeries().series[static_cast<std::size_t>(k)];
    s.clear();
    for (int i = 0; i < LinePointsListBox->count(); ++i)
        s.push_back(LinePointsListBox->item(i)->data(Qt::UserRole).toInt());
}

void TVectorLinesForm::UpdateButtons() {
    const bool has = vectorSeries().hasVectorSeries();
    SaveButton->setEnabled(has);
    ClearAllButton->setEnabled(has);
    DeleteSeriesButton->setEnabled(LinesListBox->count() > 0);
    AddAllButton->setEnabled(LinesListBox->count() > 0);
    RemoveAllButton->setEnabled(LinePointsListBox->count() > 0);
    RemoveButton->setEnabled(!LinePointsListBox->selectedItems().isEmpty());
    AddButton->setEnabled(LinesListBox->count() > 0 && !AvailablePointsListBox->selectedItems().isEmpty());
}

void TVectorLinesForm::AddButtonClick() {
    if (current() < 0)
        return;
    for (int i = 0; i < AvailablePointsListBox->count(); ++i)
        if (AvailablePointsListBox->item(i)->isSelected()) {
            auto* item = new QListWidgetItem(AvailablePointsListBox->item(i)->text());
            item->setData(Qt::UserRole, i);
            LinePointsListBox->addItem(item);
        }
    UpdateCurrentLinesList();
    // A single point is no vector yet.
    vectorSeries().modified = LinePointsListBox->count() > 1;
    UpdateButtons();
}

void TVectorLinesForm::RemoveButtonClick() {
    for (int i = LinePointsListBox->count() - 1; i >= 0; --i)
        if (LinePointsListBox->item(i)->isSelected())
            delete LinePointsListBox->takeItem(i);
    UpdateCurrentLinesList();
    vectorSeries().modified = true;
    UpdateButtons();
}

void TVectorLinesForm::AddSeriesClick() {
    vectorSeries().series.emplace_back();
    UpdateLinesList();
    LinesListBox->setCurrentRow(LinesListBox->count() - 1);
}

void TVectorLinesForm::DeleteSeriesClick() {
    const int k = current();
    if (k < 0)
        return;
    auto& s = vectorSeries().series;
    s.erase(s.begin() + k);
    vectorSeries().modified = true;
    // The item that took the deleted one's place is selected; the rest are
    // numbered from 1 again.
    LinesListBox->blockSignals(true);
    LinesListBox->clear();
    for (std::size_t i = 0; i < s.size(); ++i)
        LinesListBox->addItem(QStringLiteral("Series %1").arg(i + 1));
    LinesListBox->setCurrentRow(s.empty() ? -1 : std::min(k, static_cast<int>(s.size()) - 1));
    LinesListBox->blockSignals(false);
    UpdateLinePointsList();
}

void TVectorLinesForm::ClearAllClick() {
    vectorSeries().clearVectorSeries();
    vectorSeries().series.emplace_back();
    UpdateLinesList();
}

void TVectorLinesForm::AddAllClick() {
    AvailablePointsListBox->selectAll();
    AddButtonClick();
}

void TVectorLinesForm::RemoveAllClick() {
    LinePointsListBox->clear();
    UpdateCurrentLinesList();
    vectorSeries().modified = true;
    UpdateButtons();
}

void TVectorLinesForm::MovePoints(int dragStart, int drop) {
    std::vector<std::int32_t> items;
    std::vector<bool> selected;
    for (int i = 0; i < LinePointsListBox->count(); ++i) {
        items.push_back(LinePointsListBox->item(i)->data(Qt::UserRole).toInt());
        selected.push_back(LinePointsListBox->item(i)->isSelected());
    }
    const std::vector<std::int32_t> before = items;
    RowPattern::moveSelected(items, selected, dragStart, drop);
    if (items == before)
        return;
    const int k = current();
    if (k >= 0)
        vectorSeries().series[static_cast<std::size_t>(k)] = items;
    vectorSeries().modified = true;
    UpdateLinePointsList();
}

bool TVectorLinesForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == LinePointsListBox->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* e = static_cast<QMouseEvent*>(event);
            const QModelIndex at = LinePointsListBox->indexAt(e->position().toPoint());
            dragStart_ = at.isValid() ? at.row() : -1;
        } else if (event->type() == QEvent::Drop) {
            auto* e = static_cast<QDropEvent*>(event);
            if (e->source() == LinePointsListBox && dragStart_ >= 0) {
                const QModelIndex at = LinePointsListBox->indexAt(e->position().toPoint());
                MovePoints(dragStart_, at.isValid() ? at.row() : LinePointsListBox->count());
            }
            e->setDropAction(Qt::IgnoreAction);
            e->accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TVectorLinesForm::FormCloseQuery() {
    if (!vectorSeries().hasVectorSeries()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Requires at least two points in one series."));
        return false;
    }
    const int translation = chosenTranslation(TranslationRadioGroup);
    TGraphOptions& o = GraphOptions();
    if (!ConfirmVectorTranslation(translation, GraphOptionExtras().AxisScaling, o.PlotPointsCol,
                                  o.LabelPointsCol))
        return false;
    GraphSharedSettings().VectorTranslation = translation;
    return true;
}

void TVectorLinesForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

} // namespace graphs
