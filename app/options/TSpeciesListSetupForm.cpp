// Species lists set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TSpeciesListSetupForm.h"

#include "options/AnalysisCommandsHost.h"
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

TSpeciesListSetupForm::TSpeciesListSetupForm(tavrel::app::OptionValues& options,
                                             tavrel::app::SlotTable& table, AnalysisCommandsHost& host,
                                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Species Lists Setup"), help::SpeciesLists, DefaultsKind::None,
                         options, table, parent) {
    const TSpeciesListOptions& v = options_.SpeciesListOptions;
    AggregateUnitsCheckBox = new QCheckBox(QStringLiteral("Aggregate sample units"), this);
    auto* include = new QGroupBox(QStringLiteral("Include in Lists"), this);
    SpeciesNumbersCheckBox = new QCheckBox(QStringLiteral("Species code numbers"), include);
    SpeciesNamesCheckBox = new QCheckBox(QStringLiteral("Species code names"), include);
    FullNamesCheckBox = new QCheckBox(QStringLiteral("Full species names"), include);
    AbundanceValuesCheckBox = new QCheckBox(QStringLiteral("Abundance Values"), include);
    auto* includeLayout = new QVBoxLayout(include);
    for (QCheckBox* c :
         {SpeciesNumbersCheckBox, SpeciesNamesCheckBox, FullNamesCheckBox, AbundanceValuesCheckBox})
        includeLayout->addWidget(c);
    BreakDownCheckBox =
        new QCheckBox(QStringLiteral("Broken down by grouping variable from second matrix"), this);
    auto* file = new QGroupBox(QStringLiteral("Species File"), this);
    RecentList& species = host.History("Species History");
    PruneRecentList(species, RecentFileExists);
    Species = new FileChoice(QString(), species, host.Folders(),
                             {false, QStringLiteral("Compact Species File"),
                              QStringLiteral("Text file (*.txt);;All files (*.*)"), QString(), false},
                             file);
    SpeciesRichEdit = new QPlainTextEdit(file);
    SpeciesRichEdit->setReadOnly(true);
    SpeciesRichEdit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* fileLayout = new QVBoxLayout(file);
    fileLayout->addWidget(Species);
    fileLayout->addWidget(SpeciesRichEdit);
    for (QWidget* w :
         std::initializer_list<QWidget*>{AggregateUnitsCheckBox, include, BreakDownCheckBox, file})
        body()->addWidget(w);

    AggregateUnitsCheckBox->setChecked(v.SpeciesListsAggregate == 1);
    SpeciesNumbersCheckBox->setChecked(v.SpeciesNumbers == 1);
    SpeciesNamesCheckBox->setChecked(v.SpeciesNames == 1);
    FullNamesCheckBox->setChecked(v.SpeciesFullNames == 1);
    AbundanceValuesCheckBox->setChecked(v.SpeciesAbundanceValues == 1);
    BreakDownCheckBox->setChecked(v.SpeciesBreakDown == 1);
    BreakDownCheckBox->setEnabled(table_.record(SecondSlot).window != nullptr);
    Species->Fill(options_.SpeciesFile);
    LoadSpeciesFile();
    connect(Species, &FileChoice::selectionChanged, this, [this] { LoadSpeciesFile(); });
    FitToScreen();
}

void TSpeciesListSetupForm::LoadSpeciesFile() {
    std::string text;
    if (Species->HasSelection() && ReadTextFile(Species->Selected(), text))
        SpeciesRichEdit->setPlainText(platform::fromFileText(text));
    else
        SpeciesRichEdit->clear();
}

bool TSpeciesListSetupForm::ChecksPass() {
    if (!Species->SelectionGiven(QStringLiteral("Species file")))
        return Refuse(Species->comboBox());
    if (CheckFileWritable(QString::fromStdString(Species->Selected())))
        return Refuse(Species->comboBox());
    return true;
}

void TSpeciesListSetupForm::Store() {
    TSpeciesListOptions& v = options_.SpeciesListOptions;
    const auto flag = [](const QCheckBox* c) -> std::uint16_t { return c->isChecked() ? 1 : 0; };
    v.SpeciesListsAggregate = flag(AggregateUnitsCheckBox);
    v.SpeciesNumbers = flag(SpeciesNumbersCheckBox);
    v.SpeciesNames = flag(SpeciesNamesCheckBox);
    v.SpeciesFullNames = flag(FullNamesCheckBox);
    v.SpeciesAbundanceValues = flag(AbundanceValuesCheckBox);
    v.SpeciesBreakDown = flag(BreakDownCheckBox);
    options_.SpeciesFile = Species->Selected();
}
