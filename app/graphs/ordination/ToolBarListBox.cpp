/*
 * Turns drag, drop and Delete key events into calls to the owner's callbacks and moves no entries
 * itself. Drags that do not start in a list widget of this application have no usable source and
 * are refused.
 */
#include "graphs/ordination/ToolBarListBox.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QKeyEvent>

namespace graphs {

ToolBarListBox::ToolBarListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

void ToolBarListBox::dragEnterEvent(QDragEnterEvent* e) {
    auto* source = qobject_cast<QListWidget*>(e->source());
    // The row is not known yet, so -1 is asked. A refusal here also stops the move events, so the
    // callback must accept -1 for a list that may drop on some entry.
    if (source && (!acceptsDrop || acceptsDrop(source, -1)))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ToolBarListBox::dragMoveEvent(QDragMoveEvent* e) {
    auto* source = qobject_cast<QListWidget*>(e->source());
    const QModelIndex at = indexAt(e->position().toPoint());
    if (source && (!acceptsDrop || acceptsDrop(source, at.isValid() ? at.row() : -1)))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ToolBarListBox::dropEvent(QDropEvent* e) {
    auto* source = qobject_cast<QListWidget*>(e->source());
    const QModelIndex at = indexAt(e->position().toPoint());
    // The dialog rebuilds the lists itself; Qt's own moving stays out.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    if (source && dropped)
        dropped(source, at.isValid() ? at.row() : -1);
}

void ToolBarListBox::keyPressEvent(QKeyEvent* e) {
    // Without a callback, Delete goes to the base class like other keys.
    if (e->key() == Qt::Key_Delete && deletePressed) {
        deletePressed();
        return;
    }
    QListWidget::keyPressEvent(e);
}

} // namespace graphs
