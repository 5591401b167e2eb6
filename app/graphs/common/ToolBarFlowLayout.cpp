/*
 * Lays items out from the left in rows of fixed height and wraps them to the width given. One
 * routine, flow, both counts the rows and places the items, so the height promised for a width and
 * the positions set later follow the same rules. Separators are ordinary widgets in the same item
 * list, told apart by a dynamic property.
 */
#include "graphs/common/ToolBarFlowLayout.h"

#include <QFrame>
#include <QWidget>

#include <algorithm>

namespace graphs {

namespace {

constexpr int kSeparatorWidth = 5;
constexpr int kItemHeight = 26;

bool isSeparator(const QLayoutItem* item) {
    const QWidget* w = item->widget();
    return w && w->property("toolBarSeparator").toBool();
}

int itemWidth(const QLayoutItem* item) {
    return isSeparator(item) ? kSeparatorWidth : item->sizeHint().width();
}

} // namespace

ToolBarFlowLayout::ToolBarFlowLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(4, 0, 4, 0);
    setSpacing(2);
}

ToolBarFlowLayout::~ToolBarFlowLayout() {
    // takeAt gives null once the list is empty, which ends the loop. The layout owns its items,
    // while the widgets behind them belong to their parent.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void ToolBarFlowLayout::addSeparator() {
    QWidget* owner = parentWidget();
    auto* line = new QFrame(owner);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // isSeparator looks for this property; without it the line would be placed like a button, at
    // its own hinted width.
    line->setProperty("toolBarSeparator", true);
    addWidget(line);
}

void ToolBarFlowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
}

int ToolBarFlowLayout::count() const {
    return static_cast<int>(items_.size());
}

QLayoutItem* ToolBarFlowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* ToolBarFlowLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

Qt::Orientations ToolBarFlowLayout::expandingDirections() const {
    return {};
}

bool ToolBarFlowLayout::hasHeightForWidth() const {
    return true;
}

int ToolBarFlowLayout::heightForWidth(int width) const {
    return rowsAt(width) * RowHeight;
}

int ToolBarFlowLayout::rowsAt(int width) const {
    return flow(QRect(0, 0, width, RowHeight), false);
}

QSize ToolBarFlowLayout::sizeHint() const {
    // All items in one row.
    const QMargins m = contentsMargins();
    int width = 0;
    // The gap after the last item has to be counted: flow includes it when it measures a group, so
    // a width 2 pixels less would push the last group to a second row.
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            width += itemWidth(item) + spacing();
    return QSize(m.left() + width + m.right(), RowHeight);
}

QSize ToolBarFlowLayout::minimumSize() const {
    // The widest item alone in a row; the rows follow the width.
    const QMargins m = contentsMargins();
    int widest = 0;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty() && !isSeparator(item))
            widest = std::max(widest, item->minimumSize().width());
    return QSize(m.left() + widest + m.right(), RowHeight);
}

void ToolBarFlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    flow(rect, true);
}

int ToolBarFlowLayout::flow(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const int left = rect.left() + m.left();
    // QRect::right() is the last pixel inside, hence the + 1. At width 100 the row runs from 4 to
    // 96. The max leaves at least one pixel when the margins use up the width.
    const int right = std::max(rect.right() + 1 - m.right(), left + 1);
    const int gap = spacing();
    std::vector<const QLayoutItem*> shown;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty())
            shown.push_back(item);
    int x = left, row = 0;
    // Reads row by reference, so it follows newRow. An item 26 high sits 2 pixels below the top of
    // its row.
    const auto top = [&](int height) { return rect.top() + row * RowHeight + (RowHeight - height) / 2; };
    const auto newRow = [&] {
        ++row;
        x = left;
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        QLayoutItem* item = const_cast<QLayoutItem*>(shown[i]);
        if (isSeparator(item)) {
            int group = 0;
            for (std::size_t j = i + 1; j < shown.size() && !isSeparator(shown[j]); ++j)
                group += itemWidth(shown[j]) + gap;
            // With right at 96, a separator at x = 60 before two 20 pixel buttons needs 60 + 5 + 2
            // + 44 = 111, so the row breaks. At the start of a row it never breaks, which would
            // leave an empty row.
            if (x > left && x + kSeparatorWidth + gap + group > right) {
                // The group after it starts a row of its own; the separator
                // would only end this one.
                newRow();
                // An empty rectangle makes the line vanish; skipping the call would leave it where
                // an earlier layout put it.
                if (apply)
                    item->setGeometry(QRect(x, top(0), 0, 0));
                continue;
            }
            if (apply)
                item->setGeometry(QRect(x, top(kItemHeight), kSeparatorWidth, kItemHeight));
            x += kSeparatorWidth + gap;
            continue;
        }
        // An item wider than a whole row is cut to the row, and as the first in its row it does
        // not wrap again.
        const int width = std::min(itemWidth(item), right - left);
        if (x > left && x + width > right)
            newRow();
        if (apply) {
            const int height = std::min(item->sizeHint().height(), kItemHeight);
            item->setGeometry(QRect(x, top(height), width, height));
        }
        x += width + gap;
    }
    // row counts from 0, so a bar without items still takes one row.
    return row + 1;
}

} // namespace graphs
