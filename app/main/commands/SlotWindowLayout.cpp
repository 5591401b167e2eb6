/*
 * Places the slots' child windows inside the MDI area, either at computed default rectangles or by
 * Qt's own tiling and cascading. The default layout works from the viewport size and looks each
 * window up in the slot table again on every call, so closed slots are simply passed over. Full
 * arranging places the matrices first and then the two text windows, while tiling and cascading
 * set the stacking order beforehand.
 */
#include "main/commands/SlotWindowLayout.h"

#include "main/commands/SlotFileCommands.h"
#include "main/project/TTextForm.h"
#include "main/core/MainWindowLayout.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QWidget>

#include <array>

namespace app = tavrel::app;

void SlotWindowLayout::ArrangeMatrices() {
    // Pending events are delivered first, so that a resize still in the queue is reflected in the
    // viewport size read next.
    QCoreApplication::processEvents();
    const QSize client = mdi_->viewport()->size();
    const std::array<app::LayoutRect, 3> rects =
        app::MatrixLayout(client.width(), client.height(), table_.record(app::TraitsSlot).window != nullptr);
    for (int k = 0; k < 3; ++k) {
        QWidget* sub = SlotFileCommands::subWindowOf(dynamic_cast<QWidget*>(table_.record(k).window));
        if (!sub)
            continue;
        // A maximized or minimized window must return to its normal state first, or the rectangle
        // would not show as its place.
        sub->showNormal();
        sub->setGeometry(rects[k].left, rects[k].top, rects[k].width, rects[k].height);
    }
}

void SlotWindowLayout::ArrangeClick() {
    ArrangeMatrices();
    const QSize client = mdi_->viewport()->size();
    const std::array<app::LayoutRect, 2> rects = app::TextLayout(client.width(), client.height());
    if (QWidget* sub = SlotFileCommands::subWindowOf(SlotFileCommands::graphTextForm(table_))) {
        sub->showNormal();
        sub->setGeometry(rects[0].left, rects[0].top, rects[0].width, rects[0].height);
    }
    if (QWidget* sub =
            SlotFileCommands::subWindowOf(dynamic_cast<QWidget*>(table_.record(app::ResultSlot).window))) {
        sub->showNormal();
        sub->setGeometry(rects[1].left, rects[1].top, rects[1].width, rects[1].height);
    }
    QCoreApplication::processEvents();
}

// Each raise puts its window above the ones before it, so the list runs from back to front and the
// main matrix ends on top.
void SlotWindowLayout::ToFront() {
    for (int slot :
         {app::ResultSlot, app::ColumnSlot, app::RowSlot, app::TraitsSlot, app::SecondSlot, app::MainSlot})
        if (QWidget* sub = SlotFileCommands::subWindowOf(dynamic_cast<QWidget*>(table_.record(slot).window)))
            sub->raise();
}

void SlotWindowLayout::Tile1Click() {
    ToFront();
    mdi_->tileSubWindows();
}

void SlotWindowLayout::Cascade1Click() {
    ToFront();
    mdi_->cascadeSubWindows();
}
