// Species lists set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TSpeciesListSetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/core/RecentFileList.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "matrix/core/TChildParams.h"
#include "options/FileChoice.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

// Sets up species lists by binding check boxes to fields of the options record and previewing the
// chosen species file. The constructor builds the controls, registers the bindings, loads them,
// and only then fills the file choice and the preview. Later file changes reach LoadSpeciesFile
// through a signal. ChecksPass insists on a usable file, and Store copies the bound fields and the
// file name back to the options.
TSpeciesListSetupForm::TSpeciesListSetupForm(tavrel::app::OptionValues& options,
                                             tavrel::app::SlotTable& table, AnalysisCommandsHost& host,
                                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Species Lists Setup"), help::SpeciesLists, DefaultsKind::None,
                         options, table, parent) {
    auto* aggregate =
        NewControl<QCheckBox>(this, "AggregateUnitsCheckBox", QStringLiteral("Aggregate sample units"));
    auto* include = new QGroupBox(QStringLiteral("Include in Lists"), this);
    auto* numbers =
        NewControl<QCheckBox>(include, "SpeciesNumbersCheckBox", QStringLiteral("Species code numbers"));
    auto* names =
        NewControl<QCheckBox>(include, "SpeciesNamesCheckBox", QStringLiteral("Species code names"));
    auto* fullNames =
        NewControl<QCheckBox>(include, "FullNamesCheckBox", QStringLiteral("Full species names"));
    auto* abundances =
        NewControl<QCheckBox>(include, "AbundanceValuesCheckBox", QStringLiteral("Abundance Values"));
    auto* includeLayout = new QVBoxLayout(include);
    // The order here is the order of the boxes in the group, from top to bottom.
    for (QCheckBox* c : {numbers, names, fullNames, abundances})
        includeLayout->addWidget(c);
    auto* breakDown = NewControl<QCheckBox>(
        this, "BreakDownCheckBox", QStringLiteral("Broken down by grouping variable from second matrix"));
    auto* file = new QGroupBox(QStringLiteral("Species File"), this);
    RecentList& species = host.History("Species History");
    // The list is the host's own, held by reference, so pruning changes the shared history. It is
    // done before the file choice is built on that list, so that files no longer found are not
    // offered.
    PruneRecentList(species, RecentFileExists);
    species_ = NewControl<FileChoice>(file, "Species", QString(), species, host.Folders(),
                                      FileChoice::Browse{false, QStringLiteral("Compact Species File"),
                                                         QStringLiteral("Text file (*.txt);;All files (*.*)"),
                                                         QString(), false});
    speciesText_ = NewControl<QPlainTextEdit>(file, "SpeciesRichEdit");
    speciesText_->setReadOnly(true);
    // A fixed-width font keeps the columns of the text file aligned in the preview.
    speciesText_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* fileLayout = new QVBoxLayout(file);
    fileLayout->addWidget(species_);
    fileLayout->addWidget(speciesText_);
    for (QWidget* w : std::initializer_list<QWidget*>{aggregate, include, breakDown, file})
        body()->addWidget(w);

    // Each box is tied to one field, and load and store then work through these ties. All of them
    // must be registered before the load below, or a box would miss its stored value.
    fields_.flag(aggregate, &TSpeciesListOptions::SpeciesListsAggregate);
    fields_.flag(numbers, &TSpeciesListOptions::SpeciesNumbers);
    fields_.flag(names, &TSpeciesListOptions::SpeciesNames);
    fields_.flag(fullNames, &TSpeciesListOptions::SpeciesFullNames);
    fields_.flag(abundances, &TSpeciesListOptions::SpeciesAbundanceValues);
    fields_.flag(breakDown, &TSpeciesListOptions::SpeciesBreakDown);
    fields_.load(options_.SpeciesListOptions);
    // The break-down needs a second matrix. Greying the box does not clear it, so a stored mark
    // survives until such a matrix is open.
    breakDown->setEnabled(table_.record(SecondSlot).window != nullptr);
    species_->Fill(options_.SpeciesFile);
    // The signal is connected only on the next line, so the first preview has to be loaded by
    // hand.
    LoadSpeciesFile();
    connect(species_, &FileChoice::selectionChanged, this, [this] { LoadSpeciesFile(); });
    FitToScreen();
}

void TSpeciesListSetupForm::LoadSpeciesFile() {
    std::string text;
    // With no selection, or when reading fails, the preview is emptied, so it does not go on
    // showing the text of the file chosen before.
    if (species_->HasSelection() && ReadTextFile(species_->Selected(), text))
        speciesText_->setPlainText(platform::fromFileText(text));
    else
        speciesText_->clear();
}

bool TSpeciesListSetupForm::ChecksPass() {
    // Tested first, so that the file check below has a name to work on.
    if (!species_->SelectionGiven(QStringLiteral("Species file")))
        return Refuse(species_->comboBox());
    // A true result means the file is refused, the reverse of what the name suggests.
    if (CheckFileWritable(QString::fromStdString(species_->Selected())))
        return Refuse(species_->comboBox());
    return true;
}

void TSpeciesListSetupForm::Store() {
    fields_.store(options_.SpeciesListOptions);
    options_.SpeciesFile = species_->Selected();
}
