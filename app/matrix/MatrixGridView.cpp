/*
 * Keeps the first rows and columns of a table in place by laying three child table views over the
 * main one: a top strip, a left strip and the corner where they cross. All four share one model
 * and selection model. Scroll values run from the main view to the strips, while a section resized
 * in one view is passed to the others, with syncing_ stopping the echo. setFrozen and syncFrozen
 * copy the sizes and end in placeOverlays, which also runs after each resize and geometry update
 * of the main view.
 */
#include "matrix/MatrixGridView.h"

#include <QHeaderView>
#include <QScrollBar>

#include <vector>

namespace tavrel::app {

MatrixGridView::MatrixGridView(QWidget* parent) : QTableView(parent) {
    top_ = makeOverlay();
    left_ = makeOverlay();
    corner_ = makeOverlay();
    // top_ lies below the main column header and left_ beside the main row header, so each hides
    // the header it would double.
    top_->horizontalHeader()->hide();
    left_->verticalHeader()->hide();

    // The overlays follow the main view's scrolling along their free axis.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, top_->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, left_->verticalScrollBar(),
            &QAbstractSlider::setValue);

    // Sizes set in any view reach the others.
    auto follow = [this](QHeaderView* from, const std::vector<QHeaderView*>& to) {
        // Resizing a section in another view fires that view's own sectionResized, which lands
        // here again; syncing_ makes those nested calls return at once.
        connect(from, &QHeaderView::sectionResized, this, [this, from, to](int logical, int, int size) {
            if (syncing_)
                return;
            syncing_ = true;
            for (QHeaderView* h : to)
                if (h != from && h->sectionSize(logical) != size)
                    h->resizeSection(logical, size);
            syncing_ = false;
            placeOverlays();
        });
    };
    const std::vector<QHeaderView*> columns = {horizontalHeader(), top_->horizontalHeader(),
                                               left_->horizontalHeader(), corner_->horizontalHeader()};
    const std::vector<QHeaderView*> rows = {verticalHeader(), top_->verticalHeader(), left_->verticalHeader(),
                                            corner_->verticalHeader()};
    for (QHeaderView* h : columns)
        follow(h, columns);
    for (QHeaderView* h : rows)
        follow(h, rows);
}

QTableView* MatrixGridView::makeOverlay() {
    auto* view = new QTableView(this);
    view->setFocusPolicy(Qt::NoFocus);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Whole rows and columns, as the main view scrolls: the scroll values
    // are then the same numbers in every view.
    view->setHorizontalScrollMode(ScrollPerItem);
    view->setVerticalScrollMode(ScrollPerItem);
    view->setWordWrap(false);
    view->setTextElideMode(Qt::ElideNone);
    // The shared cursor must not scroll an overlay along its fixed axis.
    view->setAutoScroll(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->verticalHeader()->setHighlightSections(false);
    view->hide();
    return view;
}

void MatrixGridView::setModel(QAbstractItemModel* model) {
    QTableView::setModel(model);
    for (QTableView* v : {top_, left_, corner_}) {
        // Order matters: setModel gives a view a fresh selection model, so the shared one is set
        // after it, and the main view must have its own first.
        v->setModel(model);
        v->setSelectionModel(selectionModel());
        v->setEditTriggers(editTriggers());
        v->setSelectionMode(selectionMode());
    }
}

void MatrixGridView::setItemDelegate(QAbstractItemDelegate* delegate) {
    QTableView::setItemDelegate(delegate);
    for (QTableView* v : {top_, left_, corner_})
        v->setItemDelegate(delegate);
}

void MatrixGridView::setFrozen(int rows, int columns) {
    frozenRows_ = rows;
    frozenColumns_ = columns;
    syncFrozen();
}

void MatrixGridView::syncFrozen() {
    // Keeps the sectionResized handlers quiet while widths and heights are copied, since each
    // would run placeOverlays; it runs once at the end instead.
    syncing_ = true;
    for (QTableView* v : {top_, left_, corner_}) {
        v->setFont(font());
        v->setEditTriggers(editTriggers());
        v->horizontalHeader()->setDefaultSectionSize(horizontalHeader()->defaultSectionSize());
        v->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        v->verticalHeader()->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
        v->horizontalHeader()->setMinimumHeight(horizontalHeader()->minimumHeight());
        v->horizontalHeader()->setMaximumHeight(horizontalHeader()->maximumHeight());
        v->verticalHeader()->setMaximumWidth(verticalHeader()->maximumWidth());
        // Only the frozen columns are copied one by one, capped by the model: with 1 frozen column
        // and no columns in the model nothing is set.
        for (int c = 0; c < frozenColumns_ && model() && c < model()->columnCount(); ++c)
            v->setColumnWidth(c, columnWidth(c));
        for (int r = 0; r < frozenRows_ && model() && r < model()->rowCount(); ++r)
            v->setRowHeight(r, rowHeight(r));
    }
    syncing_ = false;
    placeOverlays();
}

void MatrixGridView::placeOverlays() {
    const bool haveModel = model() && model()->rowCount() > 0 && model()->columnCount() > 0;
    // A model smaller than the frozen part limits it: 4 frozen rows in a model of 3 give 3, and an
    // overlay with nothing to show is hidden below.
    const int rows = haveModel ? std::min(frozenRows_, model()->rowCount()) : 0;
    const int columns = haveModel ? std::min(frozenColumns_, model()->columnCount()) : 0;
    int rowsHeight = 0, columnsWidth = 0;
    for (int r = 0; r < rows; ++r)
        rowsHeight += rowHeight(r);
    for (int c = 0; c < columns; ++c)
        columnsWidth += columnWidth(c);
    const int f = frameWidth();
    const int headerWidth = verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    const int headerHeight = horizontalHeader()->isVisible() ? horizontalHeader()->height() : 0;
    const QRect area = viewport()->geometry();

    top_->setVisible(rows > 0);
    left_->setVisible(columns > 0);
    corner_->setVisible(rows > 0 && columns > 0);
    for (QTableView* v : {top_, corner_}) {
        v->verticalHeader()->setVisible(verticalHeader()->isVisible());
        v->verticalHeader()->setFixedWidth(headerWidth);
    }
    for (QTableView* v : {left_, corner_}) {
        v->horizontalHeader()->setVisible(horizontalHeader()->isVisible());
        v->horizontalHeader()->setFixedHeight(headerHeight);
    }
    // With a frame of 1, a column header 20 high and a row header 40 wide, top_ starts at (1, 21)
    // and is 40 pixels wider than the viewport; its height stops at the viewport's.
    if (rows > 0)
        top_->setGeometry(f, f + headerHeight, headerWidth + area.width(),
                          std::min(rowsHeight, area.height()));
    if (columns > 0)
        left_->setGeometry(f + headerWidth, f, std::min(columnsWidth, area.width()),
                           headerHeight + area.height());
    if (rows > 0 && columns > 0)
        corner_->setGeometry(f, f, headerWidth + std::min(columnsWidth, area.width()),
                             headerHeight + std::min(rowsHeight, area.height()));
    top_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    top_->verticalScrollBar()->setValue(0);
    left_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    left_->horizontalScrollBar()->setValue(0);
    corner_->horizontalScrollBar()->setValue(0);
    corner_->verticalScrollBar()->setValue(0);
    // Keep the scroll bars above the overlays.
    top_->raise();
    left_->raise();
    // The corner goes above both strips: where they cross, top_ shows scrolled columns and left_
    // shows scrolled rows.
    corner_->raise();
    horizontalScrollBar()->raise();
    verticalScrollBar()->raise();
}

void MatrixGridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    // Saved because the base call knows nothing of the overlays and may scroll along an axis on
    // which the cell is already in sight.
    const int vertical = verticalScrollBar()->value();
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (!index.isValid())
        return;
    // Fixed cells are always in sight: no scrolling along their axis.
    if (index.row() < frozenRows_)
        verticalScrollBar()->setValue(vertical);
    if (index.column() < frozenColumns_)
        horizontalScrollBar()->setValue(horizontal);
    // A cell beyond the fixed part that now lies under it is brought out:
    // the main view scrolls by whole rows and columns.
    if (index.row() >= frozenRows_) {
        // With 4 frozen rows and a scroll value of 10, rows 10 to 13 lie under top_ and 14 is the
        // first free one. Row 12 sets the value to 8, which makes it the first row below the
        // strip.
        const int firstFree = verticalScrollBar()->value() + frozenRows_;
        if (index.row() < firstFree)
            verticalScrollBar()->setValue(std::max(index.row() - frozenRows_, 0));
    }
    if (index.column() >= frozenColumns_) {
        const int firstFree = horizontalScrollBar()->value() + frozenColumns_;
        if (index.column() < firstFree)
            horizontalScrollBar()->setValue(std::max(index.column() - frozenColumns_, 0));
    }
}

void MatrixGridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeOverlays();
}

void MatrixGridView::updateGeometries() {
    // The overlays are placed from the header sizes and the viewport that the base call settles,
    // so they have to come after it.
    QTableView::updateGeometries();
    placeOverlays();
}

} // namespace tavrel::app
