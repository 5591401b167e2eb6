/*
 * Lets the user build successional vectors by hand as numbered series of points, filled by buttons
 * or by dragging between two lists. Edits go straight into the shared state_.vectorSeries, with
 * opened_ holding the series to return to on Cancel. Most edits change the points list first and
 * copy it to the state through UpdateCurrentLinesList(); moves and changes to the series
 * themselves alter the state and rebuild the lists from it. Each path ends by refreshing the
 * buttons, and closing with OK needs at least one usable series.
 */
#include "graphs/ordination/TVectorLinesForm.h"

#include "base/DialogButtons.h"
#include "base/DialogControls.h"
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

// The only format the two lists offer or read, so text or files dragged in from elsewhere are
// refused.
const QString kPointsMime = QStringLiteral("application/x-tavrel-vector-points");

// These values travel in the drag data as the source list, and readDrag() accepts no others.
enum PointListRole : qint8 { FromAvailable = 0, FromSeries = 1 };

// What a drag between the two point lists carries: the list it left, the
// item pressed to start it and the rows of the items selected there, in
// list order. The drop reads everything from here, so a drop does what the
// drag started with whatever the lists show meanwhile.
struct PointDrag {
    // The defaults match neither list nor any row, so an unfilled drag cannot pass for a real one.
    qint8 from = -1;
    qint32 start = -1;
    QList<qint32> rows;
};

// Reads the fields in the order mimeData() writes them; the two must change together. It returns
// false for a foreign format, data that ends early or an unknown source list, and `drag` may then
// be partly filled.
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
    // Runs only after canDrop has agreed to the same drag at the same position.
    std::function<void(const PointDrag&, QPoint at)> dropped;

  protected:
    QStringList mimeTypes() const override { return {kPointsMime}; }
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override {
        QList<qint32> rows;
        for (QListWidgetItem* item : items)
            rows << row(item);
        // The items can come in the order they were selected. Sorting gives list order, so points
        // picked as 5, 2, 3 are inserted as 2, 3, 5.
        std::sort(rows.begin(), rows.end());
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The current row stands for the item pressed, since pressing an item makes it current.
        // The explicit casts fix the widths that readDrag() expects.
        out << static_cast<qint8>(role_) << static_cast<qint32>(currentRow()) << rows;
        auto* data = new QMimeData;
        data->setData(kPointsMime, bytes);
        return data;
    }
    void dragEnterEvent(QDragEnterEvent* e) override {
        QListWidget::dragEnterEvent(e);
        // Comes after the base handler so that this verdict on the event is the one that stands.
        decide(*e, true);
    }
    void dragMoveEvent(QDragMoveEvent* e) override {
        // The view's own handling scrolls the list near its edges.
        QListWidget::dragMoveEvent(e);
        decide(*e, false);
    }
    void dropEvent(QDropEvent* e) override {
        // The base class's dropEvent() is not called, because it would insert items by itself and
        // bypass the series. Its clean-up therefore has to be done here: stop the scrolling, leave
        // the dragging state and, at the end, repaint to remove the drop mark.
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
    // Serves both events, as a drag enter event is also a move event. The position is withheld on
    // entering because Qt sends no moves to a widget that refused the enter: a drag coming in over
    // a forbidden item could then never reach an allowed one.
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
    available->setObjectName(QStringLiteral("AvailablePointsListBox"));
    available_ = available;
    // An item's row in this list is the point's index, the number the series store. The list must
    // therefore keep the order of pointNames and never be sorted or thinned out.
    available_->addItems(pointNames);
    lists->addWidget(available_, 1, 0);
    auto* arrows = new QVBoxLayout;
    auto* add = NewControl<QPushButton>(this, "AddButton", QStringLiteral(">"));
    auto* remove = NewControl<QPushButton>(this, "RemoveButton", QStringLiteral("<"));
    arrows->addWidget(add);
    arrows->addWidget(remove);
    lists->addLayout(arrows, 1, 1);
    lines_ = NewControl<QListWidget>(this, "LinesListBox");
    lists->addWidget(lines_, 1, 2);
    auto* seriesPoints = new PointListBox(FromSeries, this);
    seriesPoints->setObjectName(QStringLiteral("LinePointsListBox"));
    seriesPoints_ = seriesPoints;
    lists->addWidget(seriesPoints_, 1, 3);
    outer->addLayout(lists);

    // Series points dragged back to the available points are removed.
    available->canDrop = [this](const PointDrag& drag, const QPoint*) {
        // Only points from the series list are taken, so dragging available points within their
        // own list does nothing.
        return drag.from == FromSeries && seriesPoints_->count() > 0;
    };
    available->dropped = [this](const PointDrag&, QPoint) { RemoveButtonClick(); };
    // Available points go into the selected series at the item under the
    // mouse, or after the last; series points move within it, but not onto
    // the item the drag started from or onto one of those moving.
    seriesPoints->canDrop = [this](const PointDrag& drag, const QPoint* at) {
        // Without a current series there is nowhere to put the points.
        if (drag.from == FromAvailable)
            return current() >= 0;
        if (!at)
            return true;
        const QModelIndex under = seriesPoints_->indexAt(*at);
        // The empty area below the items counts as the last item. With four points, a drop there
        // has target 3 and is refused if row 3 started the drag or is selected; with no points the
        // target is -1 and is refused too.
        const int target = under.isValid() ? under.row() : seriesPoints_->count() - 1;
        return target >= 0 && target != drag.start && !seriesPoints_->item(target)->isSelected();
    };
    seriesPoints->dropped = [this](const PointDrag& drag, QPoint at) {
        const QModelIndex under = seriesPoints_->indexAt(at);
        if (drag.from == FromAvailable)
            InsertAvailablePoints(QList<int>(drag.rows.begin(), drag.rows.end()),
                                  under.isValid() ? under.row() : -1);
        else
            MovePoints(drag.start, under.isValid() ? under.row() : seriesPoints_->count());
    };

    auto* buttons = new QGridLayout;
    auto* addSeries = NewControl<QPushButton>(this, "AddSeriesButton", QStringLiteral("Add Series"));
    auto* deleteSeries = NewControl<QPushButton>(this, "DeleteSeriesButton", QStringLiteral("Delete Series"));
    auto* load = NewControl<QPushButton>(this, "LoadButton", QStringLiteral("Load From File"));
    auto* save = NewControl<QPushButton>(this, "SaveButton", QStringLiteral("Save To File"));
    auto* clearAll = NewControl<QPushButton>(this, "ClearAllButton", QStringLiteral("Clear All"));
    auto* addAll = NewControl<QPushButton>(this, "AddAllButton", QStringLiteral("Add All"));
    auto* removeAll = NewControl<QPushButton>(this, "RemoveAllButton", QStringLiteral("Remove All"));
    buttons->addWidget(addSeries, 0, 0);
    buttons->addWidget(deleteSeries, 0, 1);
    buttons->addWidget(addAll, 0, 2);
    buttons->addWidget(removeAll, 0, 3);
    buttons->addWidget(load, 1, 0);
    buttons->addWidget(save, 1, 1);
    buttons->addWidget(clearAll, 1, 2);
    outer->addLayout(buttons);

    auto* lower = new QHBoxLayout;
    auto* translation = new QVBoxLayout;
    // The three-dimensional graph translates in all of its axes.
    if (owner_ == VectorDialogOwner::Graph3D)
        state_.graphSharedSettings.TranslateAllAxes = true;
    // Built after the flag above is set in the same state, so for the three-dimensional graph the
    // order of the two matters.
    translation_.emplace(state_, *this, *translation, owner_ != VectorDialogOwner::Graph3D);
    lower->addLayout(translation);
    auto* instructions = NewControl<QLabel>(
        this, "InstructionsLabel",
        QStringLiteral("Drag Available Points\nto Series Points.\n\nClick Add Series to\n"
                       "start a new series.\n\nMinimum of two points\nrequired per series."));
    instructions->setFrameShape(QFrame::StyledPanel);
    instructions->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lower->addWidget(instructions);
    outer->addLayout(lower);
    outer->addWidget(makeOkCancelHelpBox(*this, help::Vectors));

    // Kept as a function because the buttons are local to the constructor; the lambda holds copies
    // of their pointers. It must be assigned before the first UpdateLinesList(), which ends by
    // calling it.
    updateButtons_ = [=, this] {
        const bool has = state_.vectorSeries.hasVectorSeries();
        save->setEnabled(has);
        clearAll->setEnabled(has);
        deleteSeries->setEnabled(lines_->count() > 0);
        addAll->setEnabled(lines_->count() > 0);
        removeAll->setEnabled(seriesPoints_->count() > 0);
        remove->setEnabled(!seriesPoints_->selectedItems().isEmpty());
        add->setEnabled(lines_->count() > 0 && !available_->selectedItems().isEmpty());
    };
    connect(add, &QPushButton::clicked, this, [this] { AddButtonClick(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveButtonClick(); });
    connect(addSeries, &QPushButton::clicked, this, [this] { AddSeriesClick(); });
    connect(deleteSeries, &QPushButton::clicked, this, [this] { DeleteSeriesClick(); });
    connect(clearAll, &QPushButton::clicked, this, [this] { ClearAllClick(); });
    connect(addAll, &QPushButton::clicked, this, [this] { AddAllClick(); });
    connect(removeAll, &QPushButton::clicked, this, [this] { RemoveAllClick(); });
    // The callback may change the series in the state, so all lists are rebuilt from there,
    // keeping the current row where possible.
    connect(load, &QPushButton::clicked, this, [this, openFile] {
        if (openFile)
            openFile();
        UpdateLinesList();
    });
    connect(save, &QPushButton::clicked, this, [this, saveFile] {
        if (saveFile)
            saveFile();
        UpdateButtons();
    });
    // Picking another series shows its points. Code that rebuilds lines_ blocks this signal and
    // calls UpdateLinePointsList() itself.
    connect(lines_, &QListWidget::currentRowChanged, this, [this] { UpdateLinePointsList(); });
    connect(available_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    connect(seriesPoints_, &QListWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // With no series yet the user starts in an empty first one.
    if (state_.vectorSeries.series.empty())
        state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
}

// The current series as an index into the state, or -1 when no row is current or the row has no
// series behind it. Callers test for -1 before indexing.
int TVectorLinesForm::current() const {
    const int row = lines_->currentRow();
    return row >= 0 && row < static_cast<int>(state_.vectorSeries.series.size()) ? row : -1;
}

void TVectorLinesForm::UpdateLinesList() {
    // No current row gives 0, so the first series is chosen. If row 4 was current and three series
    // remain, the last one, row 2, is taken.
    const int keep = std::max(0, lines_->currentRow());
    // Clearing and refilling would otherwise report row changes while the list is half built. The
    // points are refreshed once, after the signals are back on.
    lines_->blockSignals(true);
    lines_->clear();
    for (std::size_t k = 0; k < state_.vectorSeries.series.size(); ++k)
        lines_->addItem(QStringLiteral("Series %1").arg(k + 1));
    if (lines_->count() > 0)
        lines_->setCurrentRow(std::min(keep, lines_->count() - 1));
    lines_->blockSignals(false);
    UpdateLinePointsList();
}

// Copies the current series from the state into the list, the reverse of UpdateCurrentLinesList().
// The items are made anew, so the selection is lost.
void TVectorLinesForm::UpdateLinePointsList() {
    seriesPoints_->clear();
    const int k = current();
    if (k >= 0)
        for (std::int32_t p : state_.vectorSeries.series[static_cast<std::size_t>(k)]) {
            // A series may refer to a point beyond the available ones; it then shows its number
            // instead of a name. With 10 points, index 12 appears as "12".
            auto* item = new QListWidgetItem(p < available_->count() ? available_->item(p)->text()
                                                                     : QString::number(p));
            // The index travels with the item, since names need not be unique and could not be
            // turned back into points.
            item->setData(Qt::UserRole, p);
            seriesPoints_->addItem(item);
        }
    UpdateButtons();
}

// Makes the state's series match the list after an edit made in the widget. Without this step the
// edit would vanish at the next rebuild.
void TVectorLinesForm::UpdateCurrentLinesList() {
    const int k = current();
    if (k < 0)
        return;
    std::vector<std::int32_t>& s = state_.vectorSeries.series[static_cast<std::size_t>(k)];
    s.clear();
    for (int i = 0; i < seriesPoints_->count(); ++i)
        s.push_back(seriesPoints_->item(i)->data(Qt::UserRole).toInt());
}

void TVectorLinesForm::UpdateButtons() {
    updateButtons_();
}

// Inserts copies of available points into the current series, in the order of `rows`, and leaves
// them as the only selected items. Nothing leaves the available list, and a point may occur in a
// series more than once. Inserting rows 2 and 5 at 1 into the series 7, 8 gives 7, 2, 5, 8.
void TVectorLinesForm::InsertAvailablePoints(const QList<int>& rows, int at) {
    if (current() < 0)
        return;
    seriesPoints_->clearSelection();
    // A position of -1 or beyond the end means append.
    int to = at < 0 || at > seriesPoints_->count() ? seriesPoints_->count() : at;
    for (int r : rows) {
        // Rows that do not exist are skipped without taking up a place, so `to` moves on only for
        // inserted items.
        if (r < 0 || r >= available_->count())
            continue;
        auto* item = new QListWidgetItem(available_->item(r)->text());
        item->setData(Qt::UserRole, r);
        seriesPoints_->insertItem(to++, item);
        item->setSelected(true);
    }
    UpdateCurrentLinesList();
    // A single point is no vector yet.
    state_.vectorSeries.modified = seriesPoints_->count() > 1;
    UpdateButtons();
}

// Walks the rows instead of asking for the selected items, so the points are added in list order
// and not in the order they were clicked.
void TVectorLinesForm::AddButtonClick() {
    QList<int> rows;
    for (int i = 0; i < available_->count(); ++i)
        if (available_->item(i)->isSelected())
            rows << i;
    InsertAvailablePoints(rows, -1);
}

void TVectorLinesForm::RemoveButtonClick() {
    int first = -1;
    // Going backwards keeps the rows still to be visited unchanged by each removal, and `first`
    // ends as the lowest row removed. Removing rows 2 and 4 of six leaves `first` at 2, so row 1
    // is selected next.
    for (int i = seriesPoints_->count() - 1; i >= 0; --i)
        if (seriesPoints_->item(i)->isSelected()) {
            // takeItem() hands the item over to the caller, which has to delete it.
            delete seriesPoints_->takeItem(i);
            first = i;
        }
    // The item before the removed ones, or the first, is selected next.
    if (first >= 0 && seriesPoints_->count() > 0)
        seriesPoints_->item(std::max(0, std::min(first - 1, seriesPoints_->count() - 1)))->setSelected(true);
    UpdateCurrentLinesList();
    state_.vectorSeries.modified = true;
    UpdateButtons();
}

void TVectorLinesForm::AddSeriesClick() {
    state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
    // UpdateLinesList() keeps the old row, so the new series is made current separately. The row
    // change then shows its empty points list, ready to be filled.
    lines_->setCurrentRow(lines_->count() - 1);
}

void TVectorLinesForm::DeleteSeriesClick() {
    const int k = current();
    if (k < 0)
        return;
    auto& s = state_.vectorSeries.series;
    // The series after the deleted one move down by one, so the names in the list no longer fit
    // and are rebuilt below.
    s.erase(s.begin() + k);
    state_.vectorSeries.modified = true;
    // The item that took the deleted one's place is selected; the rest are
    // numbered from 1 again.
    lines_->blockSignals(true);
    lines_->clear();
    for (std::size_t i = 0; i < s.size(); ++i)
        lines_->addItem(QStringLiteral("Series %1").arg(i + 1));
    // Deleting row 1 of three keeps row 1, now the former third series; deleting the last row
    // selects the one before it. With no series left, no row is current.
    lines_->setCurrentRow(s.empty() ? -1 : std::min(k, static_cast<int>(s.size()) - 1));
    lines_->blockSignals(false);
    UpdateLinePointsList();
}

void TVectorLinesForm::ClearAllClick() {
    if (platform::ui().messageBox(platform::MsgKind::Confirmation,
                                  QStringLiteral("Do you wish to remove all vectors?"), QString(),
                                  platform::Yes | platform::No) != platform::Yes)
        return;
    state_.vectorSeries.clearVectorSeries();
    // Leaves one empty series, as when the dialog opens with none, so points can be added at once.
    state_.vectorSeries.series.emplace_back();
    UpdateLinesList();
}

void TVectorLinesForm::AddAllClick() {
    if (current() < 0)
        return;
    // "Add All" replaces the series instead of adding to it: each available point ends up in it
    // once, in list order.
    seriesPoints_->clear();
    QList<int> rows;
    for (int i = 0; i < available_->count(); ++i)
        rows << i;
    InsertAvailablePoints(rows, -1);
    // Must follow InsertAvailablePoints(), which clears the flag when the series has fewer than
    // two points.
    state_.vectorSeries.modified = true;
}

// Empties the current series but keeps its row, so it can be filled again.
void TVectorLinesForm::RemoveAllClick() {
    seriesPoints_->clear();
    UpdateCurrentLinesList();
    state_.vectorSeries.modified = true;
    UpdateButtons();
}

// Reorders the selected points within the current series. The new order is worked out on plain
// vectors by RowPattern::moveSelected(), written to the state and then shown, so the list is never
// rearranged item by item.
void TVectorLinesForm::MovePoints(int dragStart, int drop) {
    std::vector<std::int32_t> items;
    std::vector<bool> selected;
    for (int i = 0; i < seriesPoints_->count(); ++i) {
        // Both vectors are filled in step, so entry i of each describes the same row.
        items.push_back(seriesPoints_->item(i)->data(Qt::UserRole).toInt());
        selected.push_back(seriesPoints_->item(i)->isSelected());
    }
    const std::vector<std::int32_t> before = items;
    RowPattern::moveSelected(items, selected, dragStart, drop);
    // A move that changes nothing returns early, so the series are not marked as modified and the
    // selection stays.
    if (items == before)
        return;
    const int k = current();
    if (k >= 0)
        state_.vectorSeries.series[static_cast<std::size_t>(k)] = items;
    state_.vectorSeries.modified = true;
    UpdateLinePointsList();
}

// Decides whether OK may close the dialog. The series are checked first, so the translation
// settings are not applied when no series is usable.
bool TVectorLinesForm::FormCloseQuery() {
    if (!state_.vectorSeries.hasVectorSeries()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Requires at least two points in one series."));
        return false;
    }
    // The translation is applied last and its result is passed on, so a refusal there keeps the
    // dialog open too.
    return ApplyVectorTranslation(state_, translation_->translation(), translation_->allAxes());
}

void TVectorLinesForm::accept() {
    if (FormCloseQuery())
        QDialog::accept();
}

void TVectorLinesForm::reject() {
    // Everything done since the dialog opened is undone, "Clear All" too.
    state_.vectorSeries = opened_;
    // QDialog also calls reject() for the Escape key and the window's close button, so these undo
    // the edits just as Cancel does.
    QDialog::reject();
}

} // namespace graphs
