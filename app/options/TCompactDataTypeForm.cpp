// Compact-format summary set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TCompactDataTypeForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "base/RecentMenus.h"
#include "base/EntryEdits.h"
#include "base/core/RecentFileList.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>

#include <utility>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

// A file choice named `name` with its read-only view below it (named
// `name` + "RichEdit"), in a titled group; the view shows the whole chosen
// file.
QGroupBox* fileGroup(const QString& title, const char* name, RecentList& list, AppFolders& folders,
                     FileChoice*& choice, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    // The list is pruned before the FileChoice is built on it, so that entries failing
    // RecentFileExists are gone by the time the choice gets the list.
    PruneRecentList(list, RecentFileExists);
    choice = NewControl<FileChoice>(group, name, QString(), list, folders,
                                    FileChoice::Browse{false, title,
                                                       QStringLiteral("Text file (*.txt);;All files (*.*)"),
                                                       QString(), false});
    // The joined name is a temporary that lives until the end of this statement, so its constData
    // pointer must not be kept for later use.
    auto* view = NewControl<QPlainTextEdit>(group, (QByteArray(name) + "RichEdit").constData());
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(choice);
    layout->addWidget(view);
    // `choice` refers to the caller's member. The lambda below holds its own copy of the pointer
    // and so does not depend on that member later.
    FileChoice* c = choice;
    // With nothing selected, or when the file can not be read, the view is emptied, so it never
    // goes on showing the text of an earlier choice.
    const auto load = [c, view] {
        std::string text;
        if (c->HasSelection() && ReadTextFile(c->Selected(), text))
            view->setPlainText(platform::fromFileText(text));
        else
            view->clear();
    };
    // The group is the context object, so the connection ends with it. Nothing is loaded at this
    // point: the view stays empty until selectionChanged is next emitted, which the constructor
    // does once the choices are filled.
    QObject::connect(choice, &FileChoice::selectionChanged, group, load);
    return group;
}

// A row or column name: what was typed, without leading or trailing blanks.
void bindName(FieldBindings<TCompactImportOptions>& fields, QLineEdit* edit,
              std::string TCompactImportOptions::*field) {
    // Blanks are trimmed before the cut to 12 characters, so leading blanks do not use up the
    // length: "  lichens " is stored as "lichens". The edit itself is not changed by a store.
    fields.add(
        [=](const TCompactImportOptions& v) { edit->setText(platform::fromFileText(v.*field)); },
        [=](TCompactImportOptions& v) { v.*field = platform::toFileText(edit->text().trimmed().left(12)); });
}

} // namespace

// Controls are built and bound first, then the two file choices are filled and the fields loaded,
// and only then are the views brought up to date.
TCompactDataTypeForm::TCompactDataTypeForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                           QWidget* parent)
    : OptionsDialog(QStringLiteral("Compact Format Setup"), help::CompactSummary, DefaultsKind::Single,
                    options, parent) {
    const OptionValues& ov = options_;
    const TCompactImportOptions& v = ov.CompactImportOptions;
    // fileGroup sets compact_ through its reference parameter, and the next call sets species_ in
    // the same way, so neither pointer may be used before these calls.
    body()->addWidget(fileGroup(QStringLiteral("Compact Format Data File"), "Compact",
                                host.History("Compact History"), host.Folders(), compact_, this));
    body()->addWidget(fileGroup(QStringLiteral("Compact Species File"), "Species",
                                host.History("Species History"), host.Folders(), species_, this));
    // The order of the entries matters: LoadDefaults selects the quantitative type by its
    // position, 1, counting from 0.
    auto* dataType = NewControl<RadioGroup>(this, "DataTypeRadioGroup", QStringLiteral("Data Type"),
                                            QStringList{QStringLiteral("List of individual trees"),
                                                        QStringLiteral("Quantitative (sample x species)"),
                                                        QStringLiteral("Presence list")});
    auto* aggregate =
        NewControl<QCheckBox>(this, "AggregateCheckBox", QStringLiteral("Aggregate sample units on entry"));
    auto* speciesList =
        NewControl<QCheckBox>(this, "SpeciesListCheckBox", QStringLiteral("List species file"));
    rowName_ = NewControl<QLineEdit>(this, "RowNameEdit");
    // The limit of 12 matches the cut in bindName, so a name is not shortened further when it is
    // stored.
    rowName_->setMaxLength(12);
    columnName_ = NewControl<QLineEdit>(this, "ColNameEdit");
    columnName_->setMaxLength(12);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Name for rows (eg. plots, stands)           ="), rowName_);
    names->addRow(QStringLiteral("Name for columns (eg. lichens, species) ="), columnName_);
    auto* statistical =
        NewControl<QCheckBox>(this, "StatisticalCheckBox", QStringLiteral("Write statistical summaries"));
    auto* breakpoints = NewControl<QCheckBox>(this, "BreakpointsCheckBox",
                                              QStringLiteral("Separate summary for each break group"));
    auto* verification = NewControl<QCheckBox>(this, "VerificationCheckBox",
                                               QStringLiteral("Write sample lists for verification"));
    auto* treeList =
        NewControl<QCheckBox>(this, "TreeListCheckBox", QStringLiteral("Write data in list format"));
    body()->addWidget(dataType);
    body()->addWidget(aggregate);
    body()->addWidget(speciesList);
    body()->addLayout(names);
    body()->addWidget(new QLabel(QStringLiteral("Summarization Options"), this));
    for (QCheckBox* box : {statistical, breakpoints, verification, treeList})
        body()->addWidget(box);

    using R = TCompactImportOptions;
    fields_.choice(dataType, &R::CompactDataType);
    fields_.flag(aggregate, &R::CompactAggregate);
    fields_.flag(speciesList, &R::SpeciesList);
    bindName(fields_, rowName_, &R::CompactRowName);
    bindName(fields_, columnName_, &R::CompactColName);
    fields_.flag(statistical, &R::Statistical);
    fields_.flag(breakpoints, &R::Breakpoints);
    fields_.flag(verification, &R::Verification);
    fields_.flag(treeList, &R::TreeList);

    // The two paths are kept in OptionValues itself and not in the CompactImportOptions record, so
    // no binding covers them; they are filled here and written separately in Store.
    compact_->Fill(ov.ImportName);
    species_->Fill(ov.SpeciesFile);
    fields_.load(v);
    // The views show the files the choices start with.
    emit compact_->selectionChanged();
    emit species_->selectionChanged();
    FitToScreen();
}

void TCompactDataTypeForm::LoadDefaults() {
    // The two files stay as they are; quantitative data, nothing else chosen.
    TCompactImportOptions cleared = options_.CompactImportOptions;
    // Position 1 in the data type group, "Quantitative (sample x species)".
    cleared.CompactDataType = 1;
    // The copy starts from the stored options, so a flag left out of this list would come back
    // with its stored value instead of being cleared. A new check box has to be added here as well
    // as to the bindings.
    for (std::uint16_t* f : {&cleared.CompactAggregate, &cleared.SpeciesList, &cleared.Statistical,
                             &cleared.Breakpoints, &cleared.Verification, &cleared.TreeList})
        *f = 0;
    // Both names become empty, so the user has to type them again before ChecksPass lets the
    // dialog through.
    cleared.CompactRowName.clear();
    cleared.CompactColName.clear();
    // Only the controls change here. The cleared record is a local copy, and the options keep
    // their values until Store runs.
    fields_.load(cleared);
}

bool TCompactDataTypeForm::ChecksPass() {
    // The files are checked before the names, and the first failure ends the check, so the user
    // deals with one problem at a time.
    if (!compact_->SelectionGiven())
        return Refuse(compact_->comboBox());
    if (!species_->SelectionGiven())
        return Refuse(species_->comboBox());
    // Two like boxes: a refusal names the one it is about.
    for (const auto& [edit, field] : {std::pair{rowName_, QStringLiteral("Name for rows")},
                                      std::pair{columnName_, QStringLiteral("Name for columns")}}) {
        QString text = edit->text();
        const bool given = CheckNotBlank(text, field);
        // The text is put back whether or not it passed, so the edit shows what the check left in
        // it and Store reads the same text.
        edit->setText(text);
        if (!given)
            return Refuse(edit);
    }
    return true;
}

void TCompactDataTypeForm::Store() {
    OptionValues& ov = options_;
    // The bound fields go into their record, and the two file paths follow on their own because
    // they lie outside it.
    fields_.store(ov.CompactImportOptions);
    ov.ImportName = compact_->Selected();
    ov.SpeciesFile = species_->Selected();
}
