// The main window's status bar: one panel per slot showing the slot's file
// (a click opens a new file, files dropped on it open there) and the
// Append Results button, laid out so that each file name shows whole where
// the bar allows.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QPushButton;
class QStatusBar;
class SlotPanel;

namespace tavrel::app {
struct SlotTable;
}

class SlotStatusBar {
  public:
    // What the bar does for the window: its clicks and drops, and the menu
    // items whose captions follow the slots' file names.
    struct Actions {
        std::function<void(int slot)> panelClicked;
        std::function<void(int slot, const QStringList& files)> filesDropped;
        std::function<void()> appendResults;
        std::function<QAction*(const QString& name)> action;
    };

    // The panels show the records of `table`, which outlives the bar.
    SlotStatusBar(QStatusBar& bar, tavrel::app::SlotTable& table, Actions actions);

    // The panels' texts and hints and the Save As items' captions from the
    // slot records, then the panels' widths.
    void UpdatePanels();
    // The panels' and the button's places in the bar.
    void FormResize();

    SlotPanel* panel(int slot) const { return panels_[slot]; }
    QPushButton* appendButton() const { return appendBtn_; }

  private:
    tavrel::app::SlotTable& table_;
    Actions actions_;
    SlotPanel* panels_[6] = {};
    QPushButton* appendBtn_ = nullptr;
};
