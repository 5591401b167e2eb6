/*
 * Builds the controls that import and export dialogs share, and carries their values to and from
 * the program settings. A dialog makes the row-names group and the name edits first, fills them
 * with LoadImportNames, checks them with CheckRowNamesPrefix and ImportNamesGiven when the user
 * accepts, and only then calls StoreImportNames, which checks nothing itself. The structs handed
 * between these functions hold plain pointers to widgets that Qt parents own, so they are good
 * only while the dialog lives. CheckChosenFile stands apart and turns the answers of the file
 * checks into one decision.
 */
#include "main/transfer/TransferDialogParts.h"

#include "base/FileChecks.h"
#include "base/EntryEdits.h"
#include "options/core/SettingsRecords.h"
#include "matrix/SlotGuards.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace transfer_dialogs {

// Neither radio button is ticked on return, so checkedId() gives -1 until LoadImportNames ticks
// one or the user does.
RowNamesSource MakeRowNamesSource(QWidget* parent) {
    RowNamesSource r{};
    r.box = new QGroupBox(QStringLiteral("Source For Row Names"), parent);
    auto* sourceLayout = new QVBoxLayout(r.box);
    r.group = new QButtonGroup(parent);
    r.group->setObjectName(QStringLiteral("RowNamesSourceRadioGroup"));
    auto* fromFile = new QRadioButton(QStringLiteral("Read from file"), r.box);
    auto* generate = new QRadioButton(QStringLiteral("Generate successively numbered"), r.box);
    // These ids are the values kept in settings.rowNamesSource, so changing them would change the
    // meaning of stored settings.
    r.group->addButton(fromFile, 0);
    r.group->addButton(generate, 1);
    sourceLayout->addWidget(fromFile);
    auto* prefixRow = new QHBoxLayout;
    prefixRow->addWidget(generate);
    r.prefix = new QLineEdit(r.box);
    r.prefix->setObjectName(QStringLiteral("RowNamesPrefixEdit"));
    prefixRow->addWidget(r.prefix);
    r.rowNumberLabel = new QLabel(QStringLiteral(" + row number"), r.box);
    prefixRow->addWidget(r.rowNumberLabel);
    sourceLayout->addLayout(prefixRow);
    sourceLayout->addWidget(
        new QLabel(QStringLiteral("e.g. Plot results in Plot0001, Plot0002, Plot0003, etc."), r.box));
    return r;
}

bool CheckRowNamesPrefix(QLineEdit* prefix, int maximum) {
    QString p = prefix->text();
    // The check gets a copy of the text, so whatever it does to its argument, the edit keeps what
    // the user typed.
    if (!tavrel::app::CheckNotBlank(p)) {
        prefix->setFocus();
        return false;
    }
    const QString trimmed = prefix->text().trimmed();
    // The length is measured in the file's encoding after trimming. With a maximum of 5, "Plot "
    // counts as 4 and passes, while "Sample" counts as 6 and is refused. A negative maximum is
    // taken as 0, since the cast would otherwise make it a huge number that lets every prefix
    // through.
    if (platform::toFileText(trimmed).size() > static_cast<std::size_t>(maximum < 0 ? 0 : maximum)) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  trimmed + QStringLiteral(" prefix is too long\n\rMaximum length is ") +
                                      QString::number(maximum) + QStringLiteral(" characters"));
        prefix->setFocus();
        return false;
    }
    return true;
}

EntityNameEdits AddEntityNameEdits(QFormLayout* form, QWidget* parent) {
    EntityNameEdits e{new QLineEdit(parent), new QLineEdit(parent)};
    e.rows->setObjectName(QStringLiteral("RowsNameEdit"));
    e.rows->setMaxLength(12);
    e.rows->setPlaceholderText(QStringLiteral("e.g. SUs, plots, stands"));
    e.cols->setObjectName(QStringLiteral("ColsNameEdit"));
    e.cols->setMaxLength(12);
    e.cols->setPlaceholderText(QStringLiteral("e.g. species, variables"));
    form->addRow(QStringLiteral("Rows are"), e.rows);
    form->addRow(QStringLiteral("Columns are"), e.cols);
    // They come filled with the last import's names: typing replaces them.
    tavrel::app::SelectAllOnEntry(e.rows);
    tavrel::app::SelectAllOnEntry(e.cols);
    return e;
}

void LoadImportNames(const RowNamesSource& source, const EntityNameEdits& names,
                     const tavrel::app::ProgramSettings& settings) {
    // A stored value other than 1 selects "Read from file", so an odd setting never asks for a
    // button that does not exist.
    source.group->button(settings.rowNamesSource == 1 ? 1 : 0)->setChecked(true);
    source.prefix->setText(platform::fromFileText(settings.rowNamesPrefix));
    names.rows->setText(platform::fromFileText(settings.rowsName));
    names.cols->setText(platform::fromFileText(settings.colsName));
}

bool ImportNamesGiven(const EntityNameEdits& names) {
    // The loop stops at the first blank edit, so the user gets one message and the focus lands
    // where it applies.
    for (QLineEdit* edit : {names.rows, names.cols}) {
        QString text = edit->text();
        if (!tavrel::app::CheckNotBlank(text)) {
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void StoreImportNames(const RowNamesSource& source, const EntityNameEdits& names,
                      tavrel::app::ProgramSettings& settings) {
    // With no button ticked checkedId() is -1, which is stored as 0, reading from the file.
    settings.rowNamesSource = source.group->checkedId() == 1 ? 1 : 0;
    settings.rowNamesPrefix = platform::toFileText(source.prefix->text().trimmed());
    // Trimming comes before the cut, so leading blanks do not use up the 12 places.
    settings.rowsName = platform::toFileText(names.rows->text().trimmed(), 12);
    settings.colsName = platform::toFileText(names.cols->text().trimmed(), 12);
}

// The checks run from the name alone to the file itself, and the first one that objects decides.
// An answer other than 6 or 2 lets the next check run.
ChosenFile CheckChosenFile(tavrel::app::SlotTable& table, const QString& file, bool save) {
    const int reserved = tavrel::app::CheckReservedFileName(file);
    if (reserved == 6)
        return ChosenFile::AskAgain;
    if (reserved == 2)
        return ChosenFile::GiveUp;
    if (save) {
        const int inUse = tavrel::app::IsFileInUse(table, file);
        if (inUse == 6)
            return ChosenFile::AskAgain;
        if (inUse == 2)
            return ChosenFile::GiveUp;
    }
    // CheckFileWritable returns true when the file cannot be used. It runs for a file to open as
    // well as for one to save.
    return tavrel::app::CheckFileWritable(file) ? ChosenFile::GiveUp : ChosenFile::Use;
}

QDialogButtonBox* AddOkCancelHelp(QDialog& dialog, QBoxLayout* layout, help::Topic helpTopic) {
    auto* buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    // accept() is virtual, so a dialog that overrides it gets its own checks run by the OK button.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    help::connectHelp(dialog, help, helpTopic);
    layout->addWidget(buttons);
    return buttons;
}

} // namespace transfer_dialogs
