// A file choice of a set-up dialog: an optional check box that switches it
// on, a combo box listing a recent-file list by file name (the full path is
// the entry's tool tip), and a Browse button that opens the open or save
// dialog and puts the picked file at the top of the list.
#pragma once

#include "base/core/RecentFileList.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QPushButton;

class FileChoice : public QWidget {
    Q_OBJECT
  public:
    struct Browse {
        bool save = true;
        QString title;
        QString filter; // Qt filter text
        QString defaultName;
        // Reserved work-file names are put to the user before being taken.
        bool checkReserved = false;
        // Save dialogs: the filters are kinds of file. The dialog starts on
        // the proposed file's kind, and a chosen name whose extension names
        // no kind of the list gets the chosen filter's extension.
        bool kindFromFilter = false;
    };

    // Browsing starts in the folder of the list's first entry, else in the
    // default folder of `folders`.
    FileChoice(const QString& checkCaption, tavrel::app::RecentList& list, tavrel::app::AppFolders& folders,
               Browse browse, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return check_; }
    QComboBox* comboBox() const { return combo_; }
    QPushButton* browseButton() const { return button_; }

    // Fills the combo box with the list, selecting `chosen` when it is in it.
    void Fill(const std::string& chosen);
    // The selected entry's full path, or "" when none is selected.
    std::string Selected() const;
    bool HasSelection() const;
    // Checks for a set-up dialog's OK; a failed one has shown its message.
    // SelectionGiven: a selected entry, else "Entry is blank", or
    // "<entry>: the entry is blank" when the entry is named. OutputFileOK:
    // when the check box is enabled and ticked, a selected file that may be
    // written.
    bool SelectionGiven(const QString& entry = QString()) const;
    bool OutputFileOK() const;
    // Enables the combo box and Browse button.
    void SetChoiceEnabled(bool on);
    // Adds a path at the top of the list and selects it (what Browse does).
    void Pick(const std::string& path);

  signals:
    void selectionChanged();

  private:
    void BrowseClicked();

    QCheckBox* check_ = nullptr;
    QComboBox* combo_;
    QPushButton* button_;
    tavrel::app::RecentList& list_;
    tavrel::app::AppFolders& folders_;
    Browse browse_;
};
