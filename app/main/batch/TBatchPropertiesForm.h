// The properties of one batch command: how the command treats its
// matrices and results inside a batch, for an analysis ("Default"), a
// gleaning ("Glean") or an import, export or save ("Import/Export"). The
// recorder opens it for the command being recorded; the batch window opens
// it on a command of the set and saves what is shown back into its file.
#pragma once

#include "base/FieldBindings.h"
#include "main/core/BatchCommandFile.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QLineEdit;
class QListWidget;
class QStackedWidget;

namespace tavrel::app {
struct AppFolders;
struct SharedSettings;
} // namespace tavrel::app

class TBatchPropertiesForm : public QDialog {
    Q_OBJECT
  public:
    // `histories` holds the batch history lists (newest first), which the
    // browse buttons extend; they start in the default folder of `folders`
    // when the field is empty.
    TBatchPropertiesForm(tavrel::app::SharedSettings& histories, tavrel::app::AppFolders& folders,
                         const QString& batchFolder, QWidget* parent = nullptr);

    // Shows the properties of the command being recorded; cancelling then
    // asks before discarding it.
    void recordCommand(const tavrel::app::BatchCommandRecord& record);
    // Shows the properties of command `row` of `names` (a set's commands),
    // read from its command file, with Previous and Next stepping through
    // the others; OK writes them back. False when the file can't be read.
    bool editCommand(const QStringList& names, int row);

    // The values shown; their `recordingType` chooses the page.
    const tavrel::app::BatchCommandRecord& values() const { return values_; }
    // Puts other values into the controls.
    void showValues(const tavrel::app::BatchCommandRecord& record);

    // Loads the values into the controls of the page of their type.
    void UpdateProperties();
    // The OK check of the shown page; false after showing why.
    bool CkProperties();
    // Takes the controls' choices into the values.
    void collect();
    // Editing: reads / writes the command file of the command shown.
    bool LoadProperties();
    bool SaveProperties();
    void UpdatePrevNext();
    // The sheet list of a workbook import: filled from the workbook, the
    // stored sheet selected (the first when there are fewer sheets).
    void UpdateSheet();
    void PreviousNextButtonClick(int step);

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QWidget* makeDefaultPage();
    QWidget* makeGleanPage();
    QWidget* makeImportExportPage();
    using Page = FieldBindings<tavrel::app::BatchCommandRecord>;
    QWidget* fileRow(Page& page, const char* name, const char* history,
                     std::string tavrel::app::BatchCommandRecord::*field, const QString& title, bool save,
                     bool results);
    QGroupBox* resultsBox(Page& fields, QWidget* page, const char* group, const char* edit,
                          const QStringList& choices, bool hint);
    QButtonGroup* optionGroup(QGroupBox* box, const char* name, const QStringList& items);
    // A file chosen with Browse or typed: `chosen` passes the reserved-name
    // check, a file to write is made when absent, and it tops its history.
    enum class Taken { Yes, Again, No };
    Taken takeFile(const char* history, std::string tavrel::app::BatchCommandRecord::*field, bool save,
                   const QString& chosen);
    // Takes the name typed into `edit`; a name without a folder goes where
    // the shown file was. A file the command reads must be there, the
    // folder of one it writes too (`save`: a results file, made when
    // absent). False, after saying why, when it was not taken.
    bool takeTyped(QLineEdit* edit, const char* history, std::string tavrel::app::BatchCommandRecord::*field,
                   bool save);
    Taken takeTypedPath(const QString& typed, const char* history,
                        std::string tavrel::app::BatchCommandRecord::*field, bool save);
    // Whether the command reads the file of `field` (else it writes it).
    bool readsFile(std::string tavrel::app::BatchCommandRecord::*field) const;
    // The name an export writes for `chosen`: a workbook is written as
    // .xlsx, which the user is told.
    QString writtenExportName(const QString& chosen) const;
    bool takingTyped_ = false;
    void updateEnabling();
    std::string commandPath() const;

    tavrel::app::SharedSettings& histories_;
    tavrel::app::AppFolders& folders_;
    QString batchFolder_;
    bool editing_ = false;
    int commandIndex_ = 0;
    bool recordingCommand_ = false;
    QStringList commandNames_;
    tavrel::app::BatchCommandRecord values_;
    // Each page shows and collects the fields it edits.
    Page pageFields_[3];
    // The typed file entries by page, each taking what was typed.
    std::vector<std::pair<int, std::function<bool()>>> typedFiles_;
    // A file box is enabled while its option chooses a file.
    std::vector<std::function<void()>> enablings_;
    QStackedWidget* pages_;
    QGroupBox* sheetBox_;
    QListWidget* sheets_;
    QPushButton* previous_;
    QPushButton* next_;
};
