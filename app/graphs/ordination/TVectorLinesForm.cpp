#include "graphs/ordination/TVectorLinesForm.h"

#include "base/DialogButtons.h"
#include "base/core/GraphFileReader.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/TGraphOptions.h"
#include "options/core/TGraphSharedSettings.h"
#include "graphs/ordination/TVectorsForm.h"
#include "graphs/ordination/core/RowPattern.h"
#include "help/core/HelpTopics.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace {

const QString kPointsMime = QStringLiteral("application/x-tavrel-vector-points");

enum PointListRole : qint8 { FromAvailable = 0, FromSeries = 1 };

// What a drag between the two point lists carries: the list it left, the
// item pressed to start it and the rows of the items selected there, in
// list order. The drop reads everything from here, so a drop does what the
// drag started with whatever the lists show meanwhile.
struct PointDrag {
    qint8 from = -1;
    qint32 start = -1;
    QList<qint32> rows;
};

bool readDrag(const QMimeData* data, PointDrag& drag) {
    if (!data || !data->hasFormat(kPointsMime))
        return false;
    QDataStream in(data->data(kPointsMime));
    in >> drag.from >> drag.start >> drag.rows;
    return in.status() == QDataStream::Ok && (drag.from == FromAvailable || drag.from == FromSeries);
}

// A list of points that drags its selected items as a PointDrag and asks
// its dialog whether, and what, to drop.
class PointListBox : public QListWidget {
  public:
    PointListBox(PointListRole role, QWidget* parent) : QListWidget(parent), role_(role) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setDragDropMode(QAbstractItemView::DragDrop);
        // Never Move: a drop must not take items out of the list they left.
        setDefaultDropAction(Qt::CopyAction);
    }
    // `at` is null while the drag enters: the list then only says whether
    // it takes drops of that kind at all.
    std::function<bool(const PointDrag&, const QPoint* at)> canDrop;
    std::function<void(const PointDrag&, QPoint at)> dropped;

  protected:
    QStringList mimeTypes() const override { return {kPointsMime}; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QList<qint32> rows;
        for (QListWidgetItem* item : items)
            rows << row(item);
        std::sort(rows.begin(), rows.end());
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << static_cast<qint8>(role_) << static_cast<qint32>(currentRow()) << rows;
        auto* data = new QMimeData;
        data->setData(kPointsMime, bytes);
        return data;
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        QListWidget::dragEnterEvent(e);
        decide(*e, true);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        // The view's own handling scrolls the list near its edges.
        QListWidget::dragMoveEvent(e);
        decide(*e, false);
    }
    void dropEvent(QDropEvent* e) override {
        stopAutoScroll();
        setState(NoState);
        PointDrag drag;
        const QPoint at = e->position().toPoint();
        if (readDrag(e->mimeData(), drag) && canDrop && canDrop(drag, &at)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
            if (dropped)
                dropped(drag, at);
        } else {
            e->ignore();
        }
        viewport()->update();
    }

  private:
    void decide(QDragMoveEvent& e, bool entering) {
        PointDrag drag;
        const QPoint at = e.position().toPoint();
        if (readDrag(e.mimeData(), drag) && canDrop && canDrop(drag, entering ? nullptr : &at)) {
            e.setDropAction(Qt::CopyAction);
            e.accept();
        } else {
            e.ignore();
        }
    }
    PointListRole role_;
};

} // namespace

TVectorLinesForm::TVectorLinesForm(GraphState& state, const QStringList& pointNames,
                                   std::function<void()> openFile, std::function<void()> saveFile,
                                   QWidget* parent, VectorDialogOwner owner)
    : QDialog(parent), state_(state), owner_(owner), opened_(state_.vectorSeries) {
    setWindowTitle(QStringLiteral("Manual Successional Vectors"));
    auto* outer = new QVBoxLayout(this);
    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Available Points"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Series"), this), 0, 2);
    lists->addWidget(new QLabel(QStringLiteral("Series Points"), this), 0, 3);
    auto* available = new PointListBox(FromAvailable, this);
    AvailablePointsListBox = available;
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
    auto* seriesPoints = new PointListBox(FromSeries, this);
    LinePointsListBox = seriesPoints;
    lists->addWidget(LinePointsListBox, 1, 3);
    outer->addLayout(lists);

    // Series points dragged back to the available points are removed.
    available->canDrop = [this](const PointDrag& drag, const QPoint*) {
        return drag.from == FromSeries && LinePointsListBox->count() > 0;
    };
    available->dropped = [this](const PointDrag&, QPoint) { RemoveButtonClick(); };
    // Available points go into the selected series at the item under the
    // mouse, or after the last; series points move within it, but not onto
    // the item the drag started from or onto one of those moving.
    seriesPoints->canDrop = [this](const PointDrag& drag, const QPoint* at) {
        if (drag.from == FromAvailable)
            return current() >= 0;
        if (!at)
            return true;
        const QModelIndex under = LinePointsListBox->indexAt(*at);
        const int target = under.isValid() ? under.row() : LinePointsListBox->count() - 1;
        return target >= 0 && target != drag.start && !LinePointsListBox->item(target)->isSelected();
    };
    seriesPoints->dropped = [this](const PointDrag& drag, QPoint at) {
        const QModelIndex under = LinePointsListBox->indexAt(at);
        if (drag.from == FromAvailable)
            InsertAvailablePoints(QList<int>(drag.rows.begin(), drag.rows.end()),
                                  under.isValid() ? under.row() : -1);
        else
            MovePoints(drag.start, under.isValid() ? under.row() : LinePointsListBox->count());
    };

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

    auto* lower = new QHBoxLayout;
    auto* translation = new QVBoxLayout;
    TranslationRadioGroup = makeVectorTranslationBox(state_, this);
    translation->addWidget(TranslationRadioGroup);
    TranslateAllAxesCheckBox = new QCheckBox(QStringLiteral("Translate all three axes"), this);
    translation->addWidget(TranslateAllAxesCheckBox);
    lower->addLayout(translation);
    InstructionsLabel =
        new QLabel(QStringLiteral("Drag Available Points\nto Series Points.\n\nClick Add Series to\n"
                                  "start a new series.\n\nMinimum of two points\nrequired per series."),
                   this);
    InstructionsLabel->setFrameShape(QFrame::StyledPanel);
    InstructionsLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lower->addWidget(InstructionsLabel);
    outer->addLayout(lower);
    outer->addWidget(makeOkCancelHelpBox(*this, help::Vectors));

    // The three-dimensional graph translates in all of its axes.
    if (owner_ == VectorDialogOwner::Graph3D)
        state_.graphSharedSettings.TranslateAllAxes = true;
    TranslateAllAxesCheckBox->setChecked(state_.graphSharedSettings.TranslateAllAxes);
    for (QRadioButton* b : TranslationRadioGroup->findChildren<QRadioButton*>())
        connect(b, &QRadioButton::toggled, this, [this] { UpdateTranslateAllAxes(); });
    UpdateTranslateAllAxes();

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
    if (state_.vectorSeries.series.empty())
        state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
}

int TVectorLinesForm::current() const {
    const int row = LinesListBox->currentRow();
    return row >= 0 && row < static_cast<int>(state_.vectorSeries.series.size()) ? row : -1;
}

void TVectorLinesForm::UpdateTranslateAllAxes() {
    TranslateAllAxesCheckBox->setEnabled(owner_ != VectorDialogOwner::Graph3D &&
                                         state_.points.axisCount >= 3 &&
                                         chosenTranslation(TranslationRadioGroup) != TranslationNone);
}

void TVectorLinesForm::UpdateLinesList() {
    const int keep = std::max(0, LinesListBox->currentRow());
    LinesListBox->blockSignals(true);
    LinesListBox->clear();
    for (std::size_t k = 0; k < state_.vectorSeries.series.size(); ++k)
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
        for (std::int32_t p : state_.vectorSeries.series[static_cast<std::size_t>(k)]) {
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
    std::vector<std::int32_t>& s = state_.vectorSeries.series[static_cast<std::size_t>(k)];
    s.clear();
    for (int i = 0; i < LinePointsListBox->count(); ++i)
        s.push_back(LinePointsListBox->item(i)->data(Qt::UserRole).toInt());
}

void TVectorLinesForm::UpdateButtons() {
    const bool has = state_.vectorSeries.hasVectorSeries();
    SaveButton->setEnabled(has);
    ClearAllButton->setEnabled(has);
    DeleteSeriesButton->setEnabled(LinesListBox->count() > 0);
    AddAllButton->setEnabled(LinesListBox->count() > 0);
    RemoveAllButton->setEnabled(LinePointsListBox->count() > 0);
    RemoveButton->setEnabled(!LinePointsListBox->selectedItems().isEmpty());
    AddButton->setEnabled(LinesListBox->count() > 0 && !AvailablePointsListBox->selectedItems().isEmpty());
}

void TVectorLinesForm::InsertAvailablePoints(const QList<int>& rows, int at) {
    if (current() < 0)
        return;
    LinePointsListBox->clearSelection();
    int to = at < 0 || at > LinePointsListBox->count() ? LinePointsListBox->count() : at;
    for (int r : rows) {
        if (r < 0 || r >= AvailablePointsListBox->count())
            continue;
        auto* item = new QListWidgetItem(AvailablePointsListBox->item(r)->text());
        item->setData(Qt::UserRole, r);
        LinePointsListBox->insertItem(to++, item);
        item->setSelected(true);
    }
    UpdateCurrentLinesList();
    // A single point is no vector yet.
    state_.vectorSeries.modified = LinePointsListBox->count() > 1;
    UpdateButtons();
}

void TVectorLinesForm::AddButtonClick() {
    QList<int> rows;
    for (int i = 0; i < AvailablePointsListBox->count(); ++i)
        if (AvailablePointsListBox->item(i)->isSelected())
            rows << i;
    InsertAvailablePoints(rows, -1);
}

void TVectorLinesForm::RemoveButtonClick() {
    int first = -1;
    for (int i = LinePointsListBox->count() - 1; i >= 0; --i)
        if (LinePointsListBox->item(i)->isSelected()) {
            delete LinePointsListBox->takeItem(i);
            first = i;
        }
    // The item before the removed ones, or the first, is selected next.
    if (first >= 0 && LinePointsListBox->count() > 0)
        LinePointsListBox->item(std::max(0, std::min(first - 1, LinePointsListBox->count() - 1)))
            ->setSelected(true);
    UpdateCurrentLinesList();
    state_.vectorSeries.modified = true;
    UpdateButtons();
}

void TVectorLinesForm::AddSeriesClick() {
    state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
    LinesListBox->setCurrentRow(LinesListBox->count() - 1);
}

void TVectorLinesForm::DeleteSeriesClick() {
    const int k = current();
    if (k < 0)
        return;
    auto& s = state_.vectorSeries.series;
    s.erase(s.begin() + k);
    state_.vectorSeries.modified = true;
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
    if (platform::ui().messageBox(platform::MsgKind::Confirmation,
                                  QStringLiteral("Do you wish to remove all vectors?"), QString(),
                                  platform::Yes | platform::No) != platform::Yes)
        return;
    state_.vectorSeries.clearVectorSeries();
    state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
}

void TVectorLinesForm::AddAllClick() {
    if (current() < 0)
        return;
    LinePointsListBox->clear();
    QList<int> rows;
    for (int i = 0; i < AvailablePointsListBox->count(); ++i)
        rows << i;
    InsertAvailablePoints(rows, -1);
    state_.vectorSeries.modified = true;
}

void TVectorLinesForm::RemoveAllClick() {
    LinePointsListBox->clear();
    UpdateCurrentLinesList();
    state_.vectorSeries.modified = true;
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
        state_.vectorSeries.series[static_cast<std::size_t>(k)] = items;
    state_.vectorSeries.modified = true;
    UpdateLinePointsList();
}

bool TVectorLinesForm::FormCloseQuery() {
    if (!state_.vectorSeries.hasVectorSeries()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Requires at least two points in one series."));
        return false;
    }
    const int translation = chosenTranslation(TranslationRadioGroup);
    return ApplyVectorTranslation(state_, translation, TranslateAllAxesCheckBox->isChecked());
}

void TVectorLinesForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

void TVectorLinesForm::reject() {
    // Everything done since the dialog opened is undone, "Clear All" too.
    state_.vectorSeries = opened_;
    QDialog::reject();
}

} // namespace graphs
