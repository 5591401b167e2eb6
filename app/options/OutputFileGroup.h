// An output file of a set-up dialog in a group box of its own: the file
// choice's check box says whether the file is written, and the whole group
// follows a switch of the dialog (the randomization test, say).
#pragma once

#include "base/DialogControls.h"
#include "options/FileChoice.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include <utility>

// Makes the group box `groupName` of `owner` titled `title`, holding the file
// choice `fileName` made of `args`; returns the file choice, whose parent is
// the group.
template <class... Args>
FileChoice* NewOutputFileGroup(QWidget* owner, const char* groupName, const QString& title,
                               const char* fileName, Args&&... args) {
    auto* group = NewControl<QGroupBox>(owner, groupName, title);
    auto* file = NewControl<FileChoice>(group, fileName, std::forward<Args>(args)...);
    (new QVBoxLayout(group))->addWidget(file);
    return file;
}

// The group of `file` and its check box enabled when `on`; its entry too
// when the check box is also checked.
inline void EnableOutputFileGroup(FileChoice* file, bool on) {
    file->parentWidget()->setEnabled(on);
    file->checkBox()->setEnabled(on);
    file->SetChoiceEnabled(on && file->checkBox()->isChecked());
}
