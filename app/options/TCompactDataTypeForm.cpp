// Compact-format summary set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TCompactDataTypeForm.h"

#include "options/AnalysisCommandsHost.h"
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
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

// A file choice with its read-only view below it, in a titled group; the
// view shows the whole chosen file.
QGroupBox* fileGroup(const QString& title, RecentList& list, AppFolders& folders, FileChoice*& choice,
                     QPlainTextEdit*& view, QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    PruneRecentList(list, RecentFileExists);
    choice = new FileChoice(
        QString(), list, folders,
        {false, title, QStringLiteral("Text file (*.txt);;All files (*.*)"), QString(), false}, group);
    view = new QPlainTextEdit(group);
    view->setReadOnly(true);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(choice);
    layout->addWidget(view);
    FileChoice* c = choice;
    QPlainTextEdit* v = view;
    const auto load = [c, v] {
        std::string text;
        if (c->HasSelection() && ReadTextFile(c->Selected(), text))
            v->setPlainText(platform::fromFileText(text));
        else
            v->clear();
    };
    QObject::connect(choice, &FileChoice::selectionChanged, group, load);
    return group;
}

std::uint16_t flag(const QCheckBox* box) {
    return box->isChecked() ? 1 : 0;
}

} // namespace

TCompactDataTypeForm::TCompactDataTypeForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                           QWidget* parent)
    : OptionsDialog(QStringLiteral("Compact Format Setup"), help::CompactSummary, DefaultsKind::Single,
                    options, parent) {
    const OptionValues& ov = options_;
    const TCompactImportOptions& v = ov.CompactImportOptions;
    body()->addWidget(fileGroup(QStringLiteral("Compact Format Data File"), host.History("Compact History"),
                                host.Folders(), Compact, CompactRichEdit, this));
    body()->addWidget(fileGroup(QStringLiteral("Compact Species File"), host.History("Species History"),
                                host.Folders(), Species, SpeciesRichEdit, this));
    DataTypeRadioGroup =
        new RadioGroup(QStringLiteral("Data Type"),
                       {QStringLiteral("List of individual trees"),
                        QStringLiteral("Quantitative (sample x species)"), QStringLiteral("Presence list")},
                       this);
    AggregateCheckBox = new QCheckBox(QStringLiteral("Aggregate sample units on entry"), this);
    SpeciesListCheckBox = new QCheckBox(QStringLiteral("List species file"), this);
    RowNameEdit = new QLineEdit(this);
    RowNameEdit->setMaxLength(12);
    ColNameEdit = new QLineEdit(this);
    ColNameEdit->setMaxLength(12);
    auto* names = new QFormLayout;
    names->addRow(QStringLiteral("Name for rows (eg. plots, stands)           ="), RowNameEdit);
    names->addRow(QStringLiteral("Name for columns (eg. lichens, species) ="), ColNameEdit);
    StatisticalCheckBox = new QCheckBox(QStringLiteral("Write statistical summaries"), this);
    BreakpointsCheckBox = new QCheckBox(QStringLiteral("Separate summary for each break group"), this);
    VerificationCheckBox = new QCheckBox(QStringLiteral("Write sample lists for verification"), this);
    TreeListCheckBox = new QCheckBox(QStringLiteral("Write data in list format"), this);
    body()->addWidget(DataTypeRadioGroup);
    body()->addWidget(AggregateCheckBox);
    body()->addWidget(SpeciesListCheckBox);
    body()->addLayout(names);
    body()->addWidget(new QLabel(QStringLiteral("Summarization Options"), this));
    for (QCheckBox* box : {StatisticalCheckBox, BreakpointsCheckBox, VerificationCheckBox, TreeListCheckBox})
        body()->addWidget(box);

    Compact->Fill(ov.ImportName);
    Species->Fill(ov.SpeciesFile);
    DataTypeRadioGroup->setIndex(v.CompactDataType);
    AggregateCheckBox->setChecked(v.CompactAggregate == 1);
    SpeciesListCheckBox->setChecked(v.SpeciesList == 1);
    RowNameEdit->setText(platform::fromFileText(v.CompactRowName));
    ColNameEdit->setText(platform::fromFileText(v.CompactColName));
    StatisticalCheckBox->setChecked(v.Statistical == 1);
    BreakpointsCheckBox->setChecked(v.Breakpoints == 1);
    VerificationCheckBox->setChecked(v.Verification == 1);
    TreeListCheckBox->setChecked(v.TreeList == 1);
    // The views show the files the choices start with.
    emit Compact->selectionChanged();
    emit Species->selectionChanged();
    FitToScreen();
}

void TCompactDataTypeForm::LoadDefaults() {
    // The two files stay as they are.
    DataTypeRadioGroup->setIndex(1);
    for (QCheckBox* box : {AggregateCheckBox, SpeciesListCheckBox, StatisticalCheckBox, BreakpointsCheckBox,
                           VerificationCheckBox, TreeListCheckBox})
        box->setChecked(false);
    RowNameEdit->clear();
    ColNameEdit->clear();
}

bool TCompactDataTypeForm::ChecksPass() {
    if (!Compact->SelectionGiven())
        return Refuse(Compact->comboBox());
    if (!Species->SelectionGiven())
        return Refuse(Species->comboBox());
    for (QLineEdit* edit : {RowNameEdit, ColNameEdit}) {
        QString text = edit->text();
        const bool given = CheckNotBlank(text);
        edit->setText(text);
        if (!given)
            return Refuse(edit);
    }
    return true;
}

void TCompactDataTypeForm::Store() {
    OptionValues& ov = options_;
    TCompactImportOptions& v = ov.CompactImportOptions;
    v.CompactDataType = static_cast<std::uint16_t>(std::max(DataTypeRadioGroup->index(), 0));
    v.CompactAggregate = flag(AggregateCheckBox);
    v.SpeciesList = flag(SpeciesListCheckBox);
    v.CompactRowName = platform::toFileText(RowNameEdit->text().trimmed().left(12));
    v.CompactColName = platform::toFileText(ColNameEdit->text().trimmed().left(12));
    v.Statistical = flag(StatisticalCheckBox);
    v.Breakpoints = flag(BreakpointsCheckBox);
    v.Verification = flag(VerificationCheckBox);
    v.TreeList = flag(TreeListCheckBox);
    ov.ImportName = Compact->Selected();
    ov.SpeciesFile = Species->Selected();
}
