// One status-bar panel of the main window: shows a slot's file, opens a new
// file on a click and takes files dropped on it from the desktop.
#pragma once

#include <QLabel>
#include <QStringList>

class SlotPanel : public QLabel {
    Q_OBJECT
  public:
    SlotPanel(int slot, const QString& caption, QWidget* parent = nullptr);
    int slot() const { return slot_; }

  signals:
    void clicked(int slot);
    void filesDropped(int slot, const QStringList& files);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int slot_;
};
