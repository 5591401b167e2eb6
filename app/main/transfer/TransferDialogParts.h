// Controls the import and export dialogs of the data transfers have in
// common: the row-names source group, the two entity-name edits and the
// OK, Cancel and Help buttons.
#pragma once

#include <QString>
#include "help/core/HelpTopics.h"

namespace tavrel::app {
struct SlotTable;
struct ProgramSettings;
} // namespace tavrel::app

class QBoxLayout;
class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QFormLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace transfer_dialogs {

// "Source For Row Names": read from the file (id 0) or generated from a
// prefix and the row number (id 1).
struct RowNamesSource {
    QGroupBox* box;
    QButtonGroup* group;
    QLineEdit* prefix;
    QLabel* rowNumberLabel;
};
RowNamesSource MakeRowNamesSource(QWidget* parent);

// The generated-names prefix must not be blank and must leave room for the
// row number within `maximum` bytes; false, with the message shown and the
// edit focused, otherwise.
bool CheckRowNamesPrefix(QLineEdit* prefix, int maximum);

// The "Rows are" and "Columns are" edits (12 characters at most), added as
// rows of `form`.
struct EntityNameEdits {
    QLineEdit* rows;
    QLineEdit* cols;
};
EntityNameEdits AddEntityNameEdits(QFormLayout* form, QWidget* parent);

// The row names and the entity names of a simple import, as its format
// dialogs ask them: filled from the settings, the entity names checked not
// blank (rows first; false, with the message shown and the edit focused,
// otherwise), and written back, the names cut to 12 characters.
void LoadImportNames(const RowNamesSource& source, const EntityNameEdits& names,
                     const tavrel::app::ProgramSettings& settings);
bool ImportNamesGiven(const EntityNameEdits& names);
void StoreImportNames(const RowNamesSource& source, const EntityNameEdits& names,
                      tavrel::app::ProgramSettings& settings);

// What to do with the file the user named in a transfer's open dialog, or
// its save dialog (`save`): a reserved device name, and on save a file
// another program holds open, asks again (answer 6) or gives up (answer 2);
// a file that cannot be written is given up.
enum class ChosenFile { Use, AskAgain, GiveUp };
ChosenFile CheckChosenFile(tavrel::app::SlotTable& table, const QString& file, bool save);

// OK (the default), Cancel and "&Help" (opening `helpTopic`) added to the
// end of `layout`.
QDialogButtonBox* AddOkCancelHelp(QDialog& dialog, QBoxLayout* layout, help::Topic helpTopic);

} // namespace transfer_dialogs
