// The layout of a graph window's tool bar: its items from the left in rows
// of 30 pixels, as many rows as the window's width needs, so that no button
// is ever cut off or hidden behind an overflow menu. A row breaks at a
// separator where the group after it would not fit (inside a group only
// when the group is wider than a row); a separator that ends a row is not
// shown. The bar's height follows from its width (height for width), so the
// window's layout gives it the rows it needs.
#pragma once

#include <QLayout>
#include <QList>

namespace graphs {

class ToolBarFlowLayout : public QLayout {
  public:
    static constexpr int RowHeight = 30;

    explicit ToolBarFlowLayout(QWidget* parent = nullptr);
    ~ToolBarFlowLayout() override;

    // A thin vertical line between groups of items.
    void addSeparator();
    // The number of rows the items take at `width` pixels.
    int rowsAt(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

  private:
    // Places the items in `rect` when `apply`; returns the number of rows.
    int flow(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
};

} // namespace graphs
