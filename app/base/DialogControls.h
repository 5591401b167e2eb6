// A dialog's controls are reached by their object names rather than through
// public members: the dialog keeps as members only the few controls its own
// checks and slots use after it is built, and a caller (a test answering the
// dialog, or a command that presets one control) finds a control by name.
#pragma once

#include <QObject>
#include <QWidget>

#include <stdexcept>
#include <string>
#include <utility>

// Makes a control of `owner` named `name`: `args` are the control's own
// constructor arguments before its parent.
template <class W, class... Args> W* NewControl(QWidget* owner, const char* name, Args&&... args) {
    auto* control = new W(std::forward<Args>(args)..., owner);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// The control of `dialog` named `name`. Asking for one that does not exist
// (or is of another kind) is a programming error, reported as an exception
// naming the control.
template <class W> W* ControlOf(const QObject& dialog, const char* name) {
    if (auto* control = dialog.findChild<W*>(QString::fromLatin1(name)))
        return control;
    throw std::logic_error(std::string("no control named ") + name);
}
