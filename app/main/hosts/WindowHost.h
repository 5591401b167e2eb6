// The main window as the commands use it for windows: the parent of their
// dialogs and of the windows they make, the area of the slot windows, the
// menu items and menus by object name, and the modal seam through which
// every command shows its modal windows (tests answer them there, as no one
// can click them in a headless run).
#pragma once

#include "base/ModalDialogs.h"

#include <QDialog>
#include <QString>

#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QWidget;

class WindowHost {
  public:
    virtual ~WindowHost() = default;

    virtual QWidget* MainWindow() = 0;
    virtual QMdiArea* mdiArea() const = 0;
    // Menu item or menu by object name (null when there is none).
    virtual QAction* action(const QString& name) const = 0;
    virtual QMenu* menu(const QString& name) const = 0;

    // The modal seam as it is now; empty: windows run their own exec.
    virtual std::function<int(QDialog&)> ModalSeam() const = 0;
    // Shows `dialog` modally through the seam and returns its result.
    int ExecModal(QDialog& dialog) const { return ModalDialogs::Exec(dialog, ModalSeam()); }
};
