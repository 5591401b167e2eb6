// Write distance matrix set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TWriteDistanceMatrixSetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/FileChecks.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic WriteDistanceHelpContext = help::WriteDistanceMatrix;
constexpr help::Topic TraitDistanceHelpContext = help::TraitDistances;
constexpr int FirstGowerMeasure = 9;

QString lowerSuffix(const std::string& path) {
    const QString p = QString::fromStdString(path).toLower();
    const qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
    return dot < 0 || p.indexOf(QLatin1Char('/'), dot) >= 0 ? QString() : p.mid(dot + 1);
}

bool isMatrixFile(const std::string& path) {
    return lowerSuffix(path) == QLatin1String("qel");
}

bool isCsvFile(const std::string& path) {
    return lowerSuffix(path) == QLatin1String("csv");
}

bool isWorkbook(const std::string& path) {
    const QString s = lowerSuffix(path);
    return s == QLatin1String("xls") || s == QLatin1String("xlsx");
}

std::uint16_t held(const RadioGroup* g) {
    return static_cast<std::uint16_t>(std::max(g->index(), 0));
}

} // namespace

TWriteDistanceMatrixSetupForm::TWriteDistanceMatrixSetupForm(tavrel::app::OptionValues& options,
                                                             tavrel::app::SlotTable& table,
                                                             AnalysisCommandsHost& host, int matrixSlot,
                                                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Write Distance ") +
                             QString::fromStdString(table.record(matrixSlot).name) +
                             QStringLiteral(" Matrix"),
                         matrixSlot == TraitsSlot ? TraitDistanceHelpContext : WriteDistanceHelpContext,
                         DefaultsKind::Single, options, table, parent),
      MatrixSlot(matrixSlot) {
    const OptionValues& ov = options_;
    WriteToRadioGroup = new RadioGroup(
        QStringLiteral("Write to"),
        {QStringLiteral("Result file"), QStringLiteral("Spreadsheet file"), QStringLiteral("Both files")},
        this);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    DistanceMatrixFormatRadioGroup = new RadioGroup(
        QStringLiteral("Distance Matrix Format"),
        {QStringLiteral("Full matrix"), QStringLiteral("List by numbers (row number, column number, value)"),
         QStringLiteral("List by names (row name, column name, value)")},
        this);
    DistanceCorrelationRadioGroup =
        new RadioGroup(QStringLiteral("Distance or Correlation Matrix"),
                       {QStringLiteral("Distance"), QStringLiteral("Correlation")}, this);
    SpreadSheetMatrixGroupBox = new QGroupBox(QStringLiteral("Spreadsheet File"), this);
    SpreadSheetMatrix =
        new FileChoice(QString(), host.History("Write SpreadSheet History"), host.Folders(),
                       {true, QStringLiteral("Save Distance Matrix Spreadsheet As"),
                        QStringLiteral("Qel (*.qel);;Comma-delimited (*.csv)"), QString(), false, true},
                       SpreadSheetMatrixGroupBox);
    IncludeTavrelHeaderRowsCheckBox = new QCheckBox(QStringLiteral("Include Tavrel header rows"), this);
    auto* sheetLayout = new QVBoxLayout(SpreadSheetMatrixGroupBox);
    sheetLayout->addWidget(SpreadSheetMatrix);
    sheetLayout->addWidget(IncludeTavrelHeaderRowsCheckBox);
    TraitWeightCheckBox = new QCheckBox(QStringLiteral("Use weight for each trait"), this);
    TraitWeightsFileGroupBox = new QGroupBox(QStringLiteral("Trait Weights File"), this);
    TraitWeights = new FileChoice(QString(), host.History("Traits Weight History"), host.Folders(),
                                  {false, QStringLiteral("Trait Weights File"),
                                   QStringLiteral("Comma-delimited (*.csv)"), QString(), false},
                                  TraitWeightsFileGroupBox);
    (new QVBoxLayout(TraitWeightsFileGroupBox))->addWidget(TraitWeights);
    ListFormatRadioGroup = new RadioGroup(
        QStringLiteral("List Format"),
        {QStringLiteral("Write all nonredundant values"), QStringLiteral("Only write subdiagonal values"),
         QStringLiteral("Only write every other subdiagonal value (for paired samples)")},
        this);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(WriteToRadioGroup);
    left->addWidget(DistanceRadioGroup);
    right->addWidget(DistanceCorrelationRadioGroup);
    right->addWidget(DistanceMatrixFormatRadioGroup);
    right->addWidget(ListFormatRadioGroup);
    right->addWidget(SpreadSheetMatrixGroupBox);
    right->addWidget(TraitWeightCheckBox);
    right->addWidget(TraitWeightsFileGroupBox);
    columns->addLayout(left);
    columns->addLayout(right);
    body()->addLayout(columns);

    const bool traits = matrixSlot == TraitsSlot;
    TraitWeightCheckBox->setVisible(traits);
    TraitWeightsFileGroupBox->setVisible(traits);
    TraitWeightCheckBox->setChecked(ov.Weight == 1);
    DistanceRadioGroup->setIndex(DistanceItem());
    SpreadSheetMatrix->Fill(ov.WriteSpreadsheetFile);
    TraitWeights->Fill(ov.Trait);
    LoadChoices(ov.DistanceMatrixOptions);

    // A file chosen, in a history box or through Browse, is the file used.
    connect(SpreadSheetMatrix, &FileChoice::selectionChanged, this, [this] {
        if (SpreadSheetMatrix->HasSelection())
            options_.WriteSpreadsheetFile = SpreadSheetMatrix->Selected();
        ControlClick();
    });
    connect(TraitWeights, &FileChoice::selectionChanged, this, [this] {
        if (TraitWeights->HasSelection())
            options_.Trait = TraitWeights->Selected();
        ControlClick();
    });
    for (RadioGroup* g : {WriteToRadioGroup, DistanceMatrixFormatRadioGroup, DistanceCorrelationRadioGroup})
        connect(g, &RadioGroup::indexChanged, this, [this] { ControlClick(); });
    connect(TraitWeightCheckBox, &QCheckBox::toggled, this, [this] { ControlClick(); });
    ControlClick();
    FitToScreen();
}

std::uint16_t& TWriteDistanceMatrixSetupForm::DistanceItem() {
    TDistanceMeasureOptions& d = options_.DistanceMeasureOptions;
    return MatrixSlot == SecondSlot ? d.Second : MatrixSlot == TraitsSlot ? d.Traits : d.Main;
}

void TWriteDistanceMatrixSetupForm::LoadChoices(const TDistanceMatrixOptions& v) {
    WriteToRadioGroup->setIndex(v.WriteTo);
    IncludeTavrelHeaderRowsCheckBox->setChecked(v.IncludeTavrelHeader == 1);
    DistanceMatrixFormatRadioGroup->setIndex(v.DistanceMatrixFormat);
    DistanceCorrelationRadioGroup->setIndex(v.DistanceCorrelation);
    ListFormatRadioGroup->setIndex(v.List);
    ControlClick();
}

void TWriteDistanceMatrixSetupForm::ControlClick() {
    const bool sheet = WriteToRadioGroup->index() == 1 || WriteToRadioGroup->index() == 2;
    const bool matrixFile = isMatrixFile(options_.WriteSpreadsheetFile);
    SpreadSheetMatrixGroupBox->setEnabled(sheet);
    SpreadSheetMatrix->SetChoiceEnabled(sheet);
    IncludeTavrelHeaderRowsCheckBox->setEnabled(sheet && !matrixFile);
    DistanceRadioGroup->setEnabled(DistanceCorrelationRadioGroup->index() == 0);
    // A matrix file holds the full matrix with its header rows.
    if (sheet && matrixFile) {
        IncludeTavrelHeaderRowsCheckBox->setChecked(true);
        DistanceMatrixFormatRadioGroup->setIndex(0);
        DistanceMatrixFormatRadioGroup->setEnabled(false);
    } else {
        DistanceMatrixFormatRadioGroup->setEnabled(true);
    }
    ListFormatRadioGroup->setEnabled(DistanceMatrixFormatRadioGroup->index() > 0);
    const bool weights = MatrixSlot == TraitsSlot && TraitWeightCheckBox->isChecked();
    TraitWeightsFileGroupBox->setEnabled(weights);
    TraitWeights->SetChoiceEnabled(weights);
}

void TWriteDistanceMatrixSetupForm::LoadDefaults() {
    DistanceRadioGroup->setIndex(DistanceItem());
    LoadChoices(options_.DefaultDistanceMatrixOptions);
}

bool TWriteDistanceMatrixSetupForm::ChecksPass() {
    OptionValues& ov = options_;
    TDistanceMatrixOptions& v = ov.DistanceMatrixOptions;
    if (DistanceRadioGroup->isEnabled() && DistanceRadioGroup->index() < FirstGowerMeasure &&
        RejectCategoricalForDistance(table_, MatrixSlot))
        return Refuse(DistanceRadioGroup);
    v.WriteTo = held(WriteToRadioGroup);
    if (v.WriteTo != 0) {
        if (!SpreadSheetMatrix->HasSelection()) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Spreadsheet file is blank"));
            return Refuse(SpreadSheetMatrix->comboBox());
        }
        const std::string sheet = SpreadSheetMatrix->Selected();
        if (isWorkbook(sheet) && CheckFileWritable(QString::fromStdString(sheet)))
            return Refuse(SpreadSheetMatrix->comboBox());
    }
    v.IncludeTavrelHeader = IncludeTavrelHeaderRowsCheckBox->isChecked() ? 1 : 0;
    v.SpreadsheetFileType = isMatrixFile(ov.WriteSpreadsheetFile) ? 0
                            : isCsvFile(ov.WriteSpreadsheetFile)  ? 1
                                                                  : 2;
    v.DistanceMatrixFormat = held(DistanceMatrixFormatRadioGroup);
    v.DistanceCorrelation = held(DistanceCorrelationRadioGroup);
    v.List = held(ListFormatRadioGroup);
    if (MatrixSlot == TraitsSlot) {
        ov.Weight = TraitWeightCheckBox->isChecked() ? 1 : 0;
        if (ov.Weight == 1 && !TraitWeights->HasSelection()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Traits weight file is blank"));
            return Refuse(TraitWeights->comboBox());
        }
    }
    DistanceItem() = held(DistanceRadioGroup);
    return true;
}

void TWriteDistanceMatrixSetupForm::done(int result) {
    // The result file names the spreadsheet file by this item, whether
    // the dialog was left with OK or Cancel.
    options_.Filename = options_.WriteSpreadsheetFile;
    SetupDialog::done(result);
}
