// Write distance matrix set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TWriteDistanceMatrixSetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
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

// Sets up the writing of a distance or correlation matrix for one slot, to the result file, a
// spreadsheet file or both. Most choices are bound to the options record; the distance measure,
// the trait weight and the file names are handled apart. One stored function, run through
// ControlClick, sets all the enabled states after each load or change. File choices go into the
// options as soon as they are made, and ChecksPass both tests and stores the rest.
constexpr help::Topic WriteDistanceHelpContext = help::WriteDistanceMatrix;
constexpr help::Topic TraitDistanceHelpContext = help::TraitDistances;
// Measures with an index below this are subject to the test for categorical variables in
// ChecksPass; from here on they are exempt.
constexpr int FirstGowerMeasure = 9;

// Returns the extension in lower case without its dot, or an empty text if there is none.
// "Out.QEL" gives "qel". In "runs.v2/out" the last dot belongs to a folder, as a slash follows it,
// so the result is empty.
QString lowerSuffix(const std::string& path) {
    const QString p = QString::fromStdString(path).toLower();
    const qsizetype dot = p.lastIndexOf(QLatin1Char('.'));
    return dot < 0 || p.indexOf(QLatin1Char('/'), dot) >= 0 ? QString() : p.mid(dot + 1);
}

// This test decides both which controls are locked and which file type is stored.
bool isDistanceMatrixFile(const std::string& path) {
    return lowerSuffix(path) == QLatin1String("qel");
}

bool isCsvFile(const std::string& path) {
    return lowerSuffix(path) == QLatin1String("csv");
}

bool isWorkbook(const std::string& path) {
    const QString s = lowerSuffix(path);
    return s == QLatin1String("xls") || s == QLatin1String("xlsx");
}

// An index of -1, no choice, becomes 0; cast directly it would become 65535.
std::uint16_t held(const RadioGroup* g) {
    return static_cast<std::uint16_t>(std::max(g->index(), 0));
}

} // namespace

// The slot is fixed for the life of the dialog. It picks the caption, the help topic and the
// stored distance item, and only the traits slot shows the weight controls.
TWriteDistanceMatrixSetupForm::TWriteDistanceMatrixSetupForm(tavrel::app::OptionValues& options,
                                                             tavrel::app::SlotTable& table,
                                                             AnalysisCommandsHost& host, int matrixSlot,
                                                             QWidget* parent)
    : TableOptionsDialog(QStringLiteral("Write Distance ") +
                             QString::fromStdString(table.record(matrixSlot).name) +
                             QStringLiteral(" Matrix"),
                         matrixSlot == TraitsSlot ? TraitDistanceHelpContext : WriteDistanceHelpContext,
                         DefaultsKind::Single, options, table, parent),
      matrixSlot_(matrixSlot) {
    const OptionValues& ov = options_;
    writeTo_ =
        NewControl<RadioGroup>(this, "WriteToRadioGroup", QStringLiteral("Write to"),
                               QStringList{QStringLiteral("Result file"), QStringLiteral("Spreadsheet file"),
                                           QStringLiteral("Both files")});
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    auto* format = NewControl<RadioGroup>(
        this, "DistanceMatrixFormatRadioGroup", QStringLiteral("Distance Matrix Format"),
        QStringList{QStringLiteral("Full matrix"),
                    QStringLiteral("List by numbers (row number, column number, value)"),
                    QStringLiteral("List by names (row name, column name, value)")});
    auto* correlation = NewControl<RadioGroup>(
        this, "DistanceCorrelationRadioGroup", QStringLiteral("Distance or Correlation Matrix"),
        QStringList{QStringLiteral("Distance"), QStringLiteral("Correlation")});
    auto* sheetGroup =
        NewControl<QGroupBox>(this, "SpreadSheetMatrixGroupBox", QStringLiteral("Spreadsheet File"));
    spreadsheet_ = NewControl<FileChoice>(
        sheetGroup, "SpreadSheetMatrix", QString(), host.History("Write SpreadSheet History"), host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Save Distance Matrix Spreadsheet As"),
                           QStringLiteral("Qel (*.qel);;Comma-delimited (*.csv)"), QString(), false, true});
    auto* headerRows = NewControl<QCheckBox>(this, "IncludeTavrelHeaderRowsCheckBox",
                                             QStringLiteral("Include Tavrel header rows"));
    auto* sheetLayout = new QVBoxLayout(sheetGroup);
    sheetLayout->addWidget(spreadsheet_);
    sheetLayout->addWidget(headerRows);
    traitWeight_ =
        NewControl<QCheckBox>(this, "TraitWeightCheckBox", QStringLiteral("Use weight for each trait"));
    auto* weightsGroup =
        NewControl<QGroupBox>(this, "TraitWeightsFileGroupBox", QStringLiteral("Trait Weights File"));
    traitWeights_ = NewControl<FileChoice>(
        weightsGroup, "TraitWeights", QString(), host.History("Traits Weight History"), host.Folders(),
        FileChoice::Browse{false, QStringLiteral("Trait Weights File"),
                           QStringLiteral("Comma-delimited (*.csv)"), QString(), false});
    (new QVBoxLayout(weightsGroup))->addWidget(traitWeights_);
    auto* listFormat = NewControl<RadioGroup>(
        this, "ListFormatRadioGroup", QStringLiteral("List Format"),
        QStringList{QStringLiteral("Write all nonredundant values"),
                    QStringLiteral("Only write subdiagonal values"),
                    QStringLiteral("Only write every other subdiagonal value (for paired samples)")});

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    left->addWidget(writeTo_);
    left->addWidget(distance_);
    for (QWidget* w : std::initializer_list<QWidget*>{correlation, format, listFormat, sheetGroup,
                                                      traitWeight_, weightsGroup})
        right->addWidget(w);
    columns->addLayout(left);
    columns->addLayout(right);
    body()->addLayout(columns);

    fields_.choice(writeTo_, &TDistanceMatrixOptions::WriteTo);
    fields_.flag(headerRows, &TDistanceMatrixOptions::IncludeTavrelHeader);
    fields_.choice(format, &TDistanceMatrixOptions::DistanceMatrixFormat);
    fields_.choice(correlation, &TDistanceMatrixOptions::DistanceCorrelation);
    fields_.choice(listFormat, &TDistanceMatrixOptions::List);

    // Kept as a function object so that it can reach the constructor's local controls, whose
    // pointers it copies. It must be assigned before LoadChoices is called below, since that runs
    // it.
    controlClick_ = [=, this] {
        const bool sheet = writeTo_->index() == 1 || writeTo_->index() == 2;
        // Reads the file name in the options, not the one in the box, so the handler for a new
        // selection has to store the name before calling ControlClick.
        const bool matrixFile = isDistanceMatrixFile(options_.WriteSpreadsheetFile);
        sheetGroup->setEnabled(sheet);
        spreadsheet_->SetChoiceEnabled(sheet);
        headerRows->setEnabled(sheet && !matrixFile);
        // A correlation matrix uses no distance measure. ChecksPass relies on this state to skip
        // the categorical test.
        distance_->setEnabled(correlation->index() == 0);
        // A matrix file holds the full matrix with its header rows.
        if (sheet && matrixFile) {
            // The box is greyed in this case, so its mark is set here for the store to pick up.
            headerRows->setChecked(true);
            format->setIndex(0);
            format->setEnabled(false);
        } else {
            format->setEnabled(true);
        }
        // Has to follow the block above, which may have reset the format. With a list format
        // chosen and then a .qel file, the format goes back to 0 and the list choice is greyed.
        listFormat->setEnabled(format->index() > 0);
        // In the other slots the weight box is hidden but may still carry a mark, so the slot is
        // tested as well.
        const bool weights = matrixSlot_ == TraitsSlot && traitWeight_->isChecked();
        weightsGroup->setEnabled(weights);
        traitWeights_->SetChoiceEnabled(weights);
    };

    const bool traits = matrixSlot == TraitsSlot;
    traitWeight_->setVisible(traits);
    weightsGroup->setVisible(traits);
    // The weight, the measure and the file names are not among the bound fields, so they are
    // loaded one by one. The signals are connected only later, so filling the boxes here writes
    // nothing back to the options.
    traitWeight_->setChecked(ov.Weight == 1);
    distance_->setIndex(DistanceItem());
    spreadsheet_->Fill(ov.WriteSpreadsheetFile);
    traitWeights_->Fill(ov.Trait);
    LoadChoices(ov.DistanceMatrixOptions);

    // A file chosen, in a history box or through Browse, is the file used.
    connect(spreadsheet_, &FileChoice::selectionChanged, this, [this] {
        // An empty selection keeps the name already in the options. A new one is stored at once,
        // because ControlClick looks at its extension next.
        if (spreadsheet_->HasSelection())
            options_.WriteSpreadsheetFile = spreadsheet_->Selected();
        ControlClick();
    });
    connect(traitWeights_, &FileChoice::selectionChanged, this, [this] {
        if (traitWeights_->HasSelection())
            options_.Trait = traitWeights_->Selected();
        ControlClick();
    });
    // ControlClick may itself set the format and so come back here; the second pass makes the same
    // settings and changes nothing more.
    for (RadioGroup* g : {writeTo_, format, correlation})
        connect(g, &RadioGroup::indexChanged, this, [this] { ControlClick(); });
    connect(traitWeight_, &QCheckBox::toggled, this, [this] { ControlClick(); });
    ControlClick();
    FitToScreen();
}

// Returns a reference into the options, so the same choice of slot serves for reading the measure
// and, in ChecksPass, for assigning it. Any slot other than the second or the traits matrix uses
// Main.
std::uint16_t& TWriteDistanceMatrixSetupForm::DistanceItem() {
    TDistanceMeasureOptions& d = options_.DistanceMeasureOptions;
    return matrixSlot_ == SecondSlot ? d.Second : matrixSlot_ == TraitsSlot ? d.Traits : d.Main;
}

void TWriteDistanceMatrixSetupForm::LoadChoices(const TDistanceMatrixOptions& v) {
    fields_.load(v);
    // The loaded values may change the format or the target, so the enabled states are worked out
    // again.
    ControlClick();
}

void TWriteDistanceMatrixSetupForm::ControlClick() {
    controlClick_();
}

void TWriteDistanceMatrixSetupForm::LoadDefaults() {
    // The measure goes back to the one stored for this slot, not to a value from the default
    // record. The file names and the trait weight are left alone.
    distance_->setIndex(DistanceItem());
    LoadChoices(options_.DefaultDistanceMatrixOptions);
}

// Tests and stores in one pass: the options are filled step by step between the checks, so the
// order of the steps matters. The measure is written last, once nothing can be refused any more.
bool TWriteDistanceMatrixSetupForm::ChecksPass() {
    OptionValues& ov = options_;
    TDistanceMatrixOptions& v = ov.DistanceMatrixOptions;
    // Skipped for correlations, where the measure is greyed, and for measures from
    // FirstGowerMeasure on.
    if (distance_->isEnabled() && distance_->index() < FirstGowerMeasure &&
        RejectCategoricalForDistance(table_, matrixSlot_))
        return Refuse(distance_);
    v.WriteTo = held(writeTo_);
    // Target 0 writes the result file alone and needs no spreadsheet name.
    if (v.WriteTo != 0) {
        if (!spreadsheet_->HasSelection()) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Spreadsheet file is blank"));
            return Refuse(spreadsheet_->comboBox());
        }
        const std::string sheet = spreadsheet_->Selected();
        // Only .xls and .xlsx files go through this test; a true result means refusal.
        if (isWorkbook(sheet) && CheckFileWritable(QString::fromStdString(sheet)))
            return Refuse(spreadsheet_->comboBox());
    }
    fields_.store(v);
    // The type follows the extension: "a.qel" gives 0, "a.csv" gives 1 and anything else, such as
    // "a.xlsx", gives 2. It is set whatever the target is, from the name held in the options.
    v.SpreadsheetFileType = isDistanceMatrixFile(ov.WriteSpreadsheetFile) ? 0
                            : isCsvFile(ov.WriteSpreadsheetFile)          ? 1
                                                                          : 2;
    // The other slots never show the weight box, so they leave the stored weight as it is.
    if (matrixSlot_ == TraitsSlot) {
        ov.Weight = traitWeight_->isChecked() ? 1 : 0;
        // A weights file is asked for only when weighting is switched on.
        if (ov.Weight == 1 && !traitWeights_->HasSelection()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Traits weight file is blank"));
            return Refuse(traitWeights_->comboBox());
        }
    }
    DistanceItem() = held(distance_);
    return true;
}

void TWriteDistanceMatrixSetupForm::done(int result) {
    // The result file names the spreadsheet file by this item, whether
    // the dialog was left with OK or Cancel.
    options_.Filename = options_.WriteSpreadsheetFile;
    SetupDialog::done(result);
}
