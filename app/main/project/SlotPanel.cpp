/*
 * Turns left clicks and file drops on a label into signals carrying the slot number given at
 * construction; it opens nothing itself and leaves that to the receiver.
 */
#include "main/project/SlotPanel.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

SlotPanel::SlotPanel(int slot, const QString& caption, QWidget* parent)
    : QLabel(caption, parent), slot_(slot) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setAcceptDrops(true);
    setMinimumWidth(1);
    // A file name containing markup characters is shown literally.
    setTextFormat(Qt::PlainText);
}

void SlotPanel::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging off the panel before releasing cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked(slot_);
    QLabel::mouseReleaseEvent(event);
}

void SlotPanel::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void SlotPanel::dropEvent(QDropEvent* event) {
    // Only local files are passed on, in their dropped order.
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    event->acceptProposedAction();
    if (!files.isEmpty())
        emit filesDropped(slot_, files);
}
