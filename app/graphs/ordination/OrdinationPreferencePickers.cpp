/*
 * Lets the user choose symbols, sizes, weights, arrowheads and colours from a pop-up grid, with a
 * sample beside each button. Rows are registered with add(), filled from their getters by load()
 * and written back through their setters by store(); between the two, a choice lives only in the
 * row's working value. open() builds the grid for one row, and close() turns the current cell back
 * into a value and redraws the samples. The event filter on the grid maps keys and loss of focus
 * to close(). Grid, shown row and cancel flag are shared by these three, and at most one grid is
 * open at a time.
 */
#include "graphs/ordination/OrdinationPreferencePickers.h"

#include "graphs/common/GdiCanvas.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/ColorTables.h"
#include "graphs/common/core/GraphState.h"
#include "graphs/common/core/PreferencePickerGrid.h"
#include "platform/Ui.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>

namespace graphs {
namespace {

// Colour number `index` as the samples show it: a shade of the one-colour
// ramp when lines take shades and one-colour shading is on.
TColor sampleColor(const GraphState& state, int index, int background, bool oneColour) {
    // The range test guards the shade table: value() gives -1 for an unknown setting, and such an
    // index must go to colorOfIndex instead.
    if (oneColour && state.graphOptionExtras.ShadesForLines && index >= 0 && index < kCategoryCount)
        return state.colorTables.shade[static_cast<std::size_t>(index)];
    return colorOfIndex(state.colorTables, index, background);
}

QPixmap pickerSymbolIcon(int symbol, int size, TColor colour, TColor background, int side = 24) {
    QPixmap pixmap(side, side);
    pixmap.fill(toQColor(background));
    QPainter p(&pixmap);
    GdiCanvas canvas(p);
    DrawPlotSymbol(canvas, QPoint(side / 2 - 1, side / 2 - 1), symbol, size, colour);
    return pixmap;
}

// The bar keeps two pixels free at each side. QRect built from two points includes both corners,
// hence the -1 at the lower edge: weight 3 in height 16 gives y = 8 - 1 - 1 = 6 and fills rows 6
// to 8.
QPixmap barIcon(int weight, QColor colour, int width = 40, int height = 16) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    const int y = height / 2 - weight / 2 - 1;
    p.fillRect(QRect(QPoint(2, y), QPoint(width - 3, y + weight - 1)), colour);
    return pixmap;
}

// Size 0 gives f = 1, so the head starts at x = 21 - 8 = 13 and reaches 3 pixels up and down; size
// 3 gives f = 2, a start at 5 and 6 pixels. The tip stays at x = 21, and larger heads grow to the
// left.
QPixmap arrowIcon(int size, int weight, QColor colour) {
    // The arrow of the samples: a shaft and a head of 8f by 3f, f = size / 3 + 1.
    QPixmap pixmap(26, 16);
    // A new pixmap has undefined contents, so it must be cleared before anything is painted.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    const int cy = 8, tip = 21;
    const double f = size / 3.0 + 1.0;
    const int base = tip - static_cast<int>(std::nearbyint(8 * f));
    // The shaft ends at x = 14, which lies inside even the smallest head, so no gap shows between
    // the two.
    p.fillRect(QRect(QPoint(1, cy - weight / 2), QPoint(tip - 7, cy - weight / 2 + weight - 1)), colour);
    p.setPen(colour);
    p.setBrush(colour);
    const int half = static_cast<int>(std::nearbyint(3 * f));
    const QPoint head[4] = {{base, cy}, {base, cy - half}, {tip, cy}, {base, cy + half}};
    p.drawPolygon(head, 4);
    return pixmap;
}

} // namespace

OrdinationPreferencePickers::OrdinationPreferencePickers(GraphState& state, QWidget* dialog)
    : QObject(dialog), state_(state), dialog_(dialog) {}

// The group box must already have a QGridLayout, as the cast is not checked. The setting name is
// the key for every later lookup and should be unique, because find() stops at the first match.
void OrdinationPreferencePickers::add(QGroupBox* parent, const QString& caption, const QString& setting,
                                      Kind kind, std::function<int()> get, std::function<void(int)> set) {
    auto* l = static_cast<QGridLayout*>(parent->layout());
    // Read before the button goes in: adding it can raise the row count, and the sample would then
    // land one row lower.
    const int row = l->rowCount();
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(setting);
    auto* sample = new QLabel(parent);
    sample->setFixedSize(kind == WeightPicker ? 44 : 30, kind == WeightPicker ? 18 : 26);
    l->addWidget(b, row, 0);
    l->addWidget(sample, row, 1);
    // The working value is 0 until load() asks the getter.
    picks_.push_back({setting, kind, b, sample, 0, std::move(get), std::move(set)});
    // The click carries the name and looks the row up afresh, so it does not depend on where the
    // entry lies while later calls extend the list.
    connect(b, &QPushButton::clicked, this, [this, setting] { open(setting); });
}

OrdinationPreferencePickers::Pick* OrdinationPreferencePickers::find(const QString& setting) {
    for (Pick& p : picks_)
        if (p.setting == setting)
            return &p;
    return nullptr;
}

// Reuses the search above, which changes nothing, and returns the result as const.
const OrdinationPreferencePickers::Pick* OrdinationPreferencePickers::find(const QString& setting) const {
    return const_cast<OrdinationPreferencePickers*>(this)->find(setting);
}

QPushButton* OrdinationPreferencePickers::button(const QString& setting) const {
    const Pick* p = find(setting);
    return p ? p->button : nullptr;
}

// Gives the working value, which may differ from the stored setting until store() runs; -1 means
// that no such row was added.
int OrdinationPreferencePickers::value(const QString& setting) const {
    const Pick* p = find(setting);
    return p ? p->value : -1;
}

// Replaces the working values, dropping choices not yet stored. The samples are not redrawn here;
// drawSamples() does that.
void OrdinationPreferencePickers::load() {
    for (Pick& p : picks_)
        p.value = p.get();
}

// Calls the setter of each row, whether or not its value changed.
void OrdinationPreferencePickers::store() const {
    for (const Pick& p : picks_)
        p.set(p.value);
}

// Redraws all samples instead of one, because rows depend on each other: a new row symbol or row
// colour also changes the sample of the size rows.
void OrdinationPreferencePickers::drawSamples() {
    // Without a hook the background is number 0. A hook must return a valid index into the
    // background table, since the next line uses it unchecked.
    const int bg = hooks_.background ? hooks_.background() : 0;
    const TColor back = state_.colorTables.background[static_cast<std::size_t>(bg)];
    const int rowColour = value(QStringLiteral("Color Symbols Row"));
    const bool shades = hooks_.oneColour && hooks_.oneColour();
    const int rowSymbol = value(QStringLiteral("Symbols Row"));
    for (Pick& p : picks_) {
        switch (p.kind) {
        case SymbolPicker: {
            // Only the column symbol takes the column colour; the other symbol rows, group
            // centroids included, use the row colour.
            const int colour = p.setting == QStringLiteral("Symbols Col")
                                   ? value(QStringLiteral("Color Symbols Col"))
                                   : rowColour;
            // A symbol value packs two numbers, symbol * 32 + size: 70 is symbol 2 at size 6.
            p.sample->setPixmap(pickerSymbolIcon(p.value / 32, p.value % 32,
                                                 sampleColor(state_, colour, bg, shades), back, 26));
            break;
        }
        case SizePicker:
            // The size rows borrow only the shape from the row symbol and take the size from their
            // own value. If that row is missing, -1 / 32 is 0 and symbol 0 is drawn.
            p.sample->setPixmap(pickerSymbolIcon(rowSymbol / 32, p.value,
                                                 sampleColor(state_, rowColour, bg, shades), back, 26));
            break;
        case WeightPicker:
            p.sample->setPixmap(barIcon(p.value, Qt::black, 44, 18));
            break;
        case ArrowheadPicker:
            p.sample->setPixmap(arrowIcon(p.value, 2, Qt::black));
            break;
        case ColorPicker: {
            QPixmap pixmap(30, 26);
            pixmap.fill(toQColor(sampleColor(state_, p.value, bg, shades)));
            p.sample->setPixmap(pixmap);
            break;
        }
        }
    }
}

// A grid still in view is closed first, which accepts its current cell as the choice for the
// earlier row. An unknown name then opens nothing.
void OrdinationPreferencePickers::open(const QString& setting) {
    if (grid_ && grid_->isVisible())
        close();
    Pick* p = find(setting);
    if (!p)
        return;
    shown_ = p;
    cancelled_ = false;
    // After close() the pointer is null and this does nothing; it removes a grid that was no
    // longer visible and that close() therefore passed over.
    delete grid_;
    grid_ = new QTableWidget(dialog_);
    grid_->setObjectName(QStringLiteral("Picker"));
    grid_->horizontalHeader()->hide();
    grid_->verticalHeader()->hide();
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setIconSize(QSize(22, 22));
    const int bg = hooks_.background ? hooks_.background() : 0;
    const bool shades = hooks_.oneColour && hooks_.oneColour();
    PickerCell cell;
    auto iconItem = [](const QPixmap& pixmap) {
        auto* item = new QTableWidgetItem;
        item->setIcon(QIcon(pixmap));
        return item;
    };
    switch (p->kind) {
    case SymbolPicker:
        grid_->setColumnCount(PreferencePickerGrid::SymbolColumns);
        grid_->setRowCount(PreferencePickerGrid::SymbolRows);
        // Columns are symbols and rows are sizes, the order in which close() packs them again. The
        // icons use plain colours, not those of the row being set.
        for (int c = 0; c < PreferencePickerGrid::SymbolColumns; ++c)
            for (int r = 0; r < PreferencePickerGrid::SymbolRows; ++r)
                grid_->setItem(r, c, iconItem(pickerSymbolIcon(c, r, 0, 0xFFFFFF)));
        cell = PreferencePickerGrid::Symbol(p->value);
        break;
    case SizePicker: {
        grid_->setColumnCount(1);
        grid_->setRowCount(PreferencePickerGrid::SizeRows);
        const int shape = value(QStringLiteral("Symbols Row")) / 32;
        for (int r = 0; r < PreferencePickerGrid::SizeRows; ++r)
            grid_->setItem(r, 0, iconItem(pickerSymbolIcon(shape, r, 0, 0xFFFFFF)));
        cell = PreferencePickerGrid::Size(p->value);
        break;
    }
    case WeightPicker:
        grid_->setColumnCount(1);
        grid_->setRowCount(9);
        for (int r = 0; r < 9; ++r)
            grid_->setItem(r, 0, iconItem(barIcon(r + 1, Qt::black)));
        // Weights start at 1 and rows at 0. The clamp keeps the current cell inside the grid:
        // weight 3 selects row 2, weight 12 the last row, 8.
        cell.row = std::clamp(p->value - 1, 0, 8);
        break;
    case ArrowheadPicker:
        grid_->setColumnCount(1);
        grid_->setRowCount(4);
        for (int r = 0; r < 4; ++r)
            grid_->setItem(r, 0, iconItem(arrowIcon(r, 2, Qt::black)));
        cell.row = std::clamp(p->value, 0, 3);
        break;
    case ColorPicker:
        grid_->setColumnCount(PreferencePickerGrid::ColorColumns);
        grid_->setRowCount(PreferencePickerGrid::ColorRows);
        for (int r = 0; r < PreferencePickerGrid::ColorRows; ++r)
            for (int c = 0; c < PreferencePickerGrid::ColorColumns; ++c) {
                QPixmap pixmap(18, 18);
                // The cells show the same colours as the samples, shades included, so the choice
                // looks alike in both places.
                pixmap.fill(
                    toQColor(sampleColor(state_, PreferencePickerGrid::ColorNumber(c, r), bg, shades)));
                grid_->setItem(r, c, iconItem(pixmap));
            }
        cell = PreferencePickerGrid::Color(p->value);
        break;
    }
    // Eight columns and six rows in view; the scroll bars page through the rest.
    constexpr int cellSide = 28;
    grid_->horizontalHeader()->setDefaultSectionSize(
        p->kind == WeightPicker || p->kind == ArrowheadPicker ? 48 : cellSide);
    grid_->verticalHeader()->setDefaultSectionSize(cellSide);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->setHorizontalScrollBarPolicy(grid_->columnCount() > 8 ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAlwaysOff);
    // Up to nine rows are shown whole, so the weight list needs no bar; from ten rows on, six are
    // in view and the bar is there.
    grid_->setVerticalScrollBarPolicy(grid_->rowCount() > 9 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int frame = 2 * grid_->frameWidth();
    const int columnsShown = std::min(grid_->columnCount(), 8);
    const int rowsShown = grid_->rowCount() > 9 ? 6 : grid_->rowCount();
    // A scroll bar takes its room from the cells, so the width grows by the vertical bar and the
    // height by the horizontal one. The weight grid has neither: 48 wide and 9 * 28 = 252 high,
    // plus the frame.
    grid_->resize(columnsShown * grid_->horizontalHeader()->defaultSectionSize() + frame +
                      (grid_->rowCount() > 9 ? grid_->verticalScrollBar()->sizeHint().width() : 0),
                  rowsShown * cellSide + frame +
                      (grid_->columnCount() > 8 ? grid_->horizontalScrollBar()->sizeHint().height() : 0));
    // The grid is a child of the dialog, so the button's position is converted to dialog
    // coordinates; it opens 5 pixels to the right of the button.
    const QPoint at = p->button->mapTo(dialog_, QPoint(p->button->width() + 5, 0));
    grid_->move(at);
    grid_->installEventFilter(this);
    // The press has already made the clicked cell current, so close() can read the choice from the
    // grid.
    connect(grid_, &QTableWidget::cellClicked, this, [this] { close(); });
    grid_->show();
    grid_->raise();
    grid_->setCurrentCell(cell.row, cell.column);
    // Set after the current cell, since making a cell current can itself scroll the table and
    // would undo the intended page.
    grid_->horizontalScrollBar()->setValue(cell.firstColumn);
    grid_->verticalScrollBar()->setValue(cell.firstRow);
    // The grid needs the focus to receive the keys, and its later loss of focus is what closes it.
    grid_->setFocus();
}

// Takes over the current cell unless the choice was cancelled, then takes the grid down. Without a
// visible grid it does nothing, so a repeated call does no harm.
void OrdinationPreferencePickers::close() {
    if (!grid_ || !shown_ || !grid_->isVisible())
        return;
    Pick* p = shown_;
    if (!cancelled_) {
        const int r = grid_->currentRow(), c = grid_->currentColumn();
        int chosen = p->value;
        // Each case reverses the mapping used in open(); the two must change together.
        switch (p->kind) {
        case SymbolPicker:
            chosen = PreferencePickerGrid::SymbolCode(c, r);
            break;
        case SizePicker:
            chosen = r;
            break;
        case WeightPicker:
            chosen = r + 1;
            break;
        case ArrowheadPicker:
            chosen = r;
            break;
        case ColorPicker:
            chosen = PreferencePickerGrid::ColorNumber(c, r);
            break;
        }
        // The value is set before the hook runs, so the hook sees the new one; choosing the old
        // value again raises no change.
        if (chosen != p->value) {
            p->value = chosen;
            if (hooks_.changed)
                hooks_.changed();
        }
        // Compares the packed codes, so the sizes count too: 70 and 71 are the same symbol at
        // sizes 6 and 7 and give no message. It applies only while both buttons are enabled, and
        // both rows must have been added by then.
        if (p->kind == SymbolPicker && p->setting != QStringLiteral("Group Centroids Symbol") &&
            button(QStringLiteral("Symbols Row"))->isEnabled() &&
            button(QStringLiteral("Symbols Col"))->isEnabled() &&
            value(QStringLiteral("Symbols Row")) == value(QStringLiteral("Symbols Col")))
            platform::ui().messageBox(platform::MsgKind::Information,
                                      QStringLiteral("Row and column symbols are the same"));
    }
    shown_ = nullptr;
    // Hiding a focused widget makes it lose the focus. With the filter gone and the shown row
    // cleared, that event cannot start a second close().
    grid_->removeEventFilter(this);
    grid_->hide();
    // Deletion waits for the event loop because close() can be running inside the grid's own click
    // signal or key event.
    grid_->deleteLater();
    grid_ = nullptr;
    cancelled_ = false;
    // Needed after a cancel as well as a choice only in that it is harmless then; after a choice
    // it brings the dependent samples up to date.
    drawSamples();
}

// Returning true keeps Escape and Enter from travelling on to the dialog, where they could close
// it as well. Loss of focus is passed on after the grid has closed.
bool OrdinationPreferencePickers::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && grid_) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                // Must be set before close(), which otherwise accepts the current cell.
                cancelled_ = true;
                close();
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Closing first puts the choice into the working value, so the hook finds it
                // there.
                close();
                if (hooks_.enter)
                    hooks_.enter(); // Enter anywhere in the dialog means OK
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Clicking elsewhere accepts the current cell, just as Enter does, but leaves the
            // dialog open.
            close();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace graphs
