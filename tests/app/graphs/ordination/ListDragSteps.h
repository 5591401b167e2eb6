// Drags between list views delivered as the toolkit delivers them: the
// source list makes its drag data from its selection, and the target's
// viewport gets the drag's enter, move and drop events.
#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QMimeData>

#include <initializer_list>
#include <memory>

namespace listdrag {

// What a list hands to a drag started on item `pressed` with its current
// selection, as the view makes it when the mouse starts dragging.
inline QMimeData* dragFrom(QListWidget& list, int pressed) {
    list.setCurrentRow(pressed, QItemSelectionModel::NoUpdate);
    return list.model()->mimeData(list.selectionModel()->selectedIndexes());
}

// Delivers a drag to `list` as the toolkit does: it enters, moves to `at`
// and drops there. True when the list took the drop.
inline bool dropOn(QListWidget& list, QMimeData* data, QPoint at) {
    const std::unique_ptr<QMimeData> owned(data);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    if (!move.isAccepted()) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(list.viewport(), &leave);
        return false;
    }
    QDropEvent drop(QPointF(at), actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &drop);
    return drop.isAccepted();
}

inline QPoint itemCentre(QListWidget& list, int row) {
    return list.visualItemRect(list.item(row)).center();
}

inline QPoint belowLast(QListWidget& list) {
    return QPoint(5, list.viewport()->height() - 3);
}

inline void selectRows(QListWidget& list, std::initializer_list<int> rows) {
    list.clearSelection();
    for (int r : rows)
        list.item(r)->setSelected(true);
}

} // namespace listdrag
