// NMS scores set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TNMSScoreForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/Messages.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/EntryEdits.h"
#include "base/core/RecentFileList.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "matrix/core/QelScanner.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <fstream>

using namespace tavrel::app;

namespace {

constexpr help::Topic NmsScoresHelpContext = help::NmsScores;

std::uint16_t flag(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

bool isMatrixFile(const std::string& path) {
    const std::string name = ExtractFileName(path);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".qel";
}

// The point count of a graph file: its second line (the first when it has
// only one), up to the first blank. 0 when unreadable or not a number.
long long graphFilePoints(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return 0;
    std::string first, second;
    std::getline(in, first);
    const std::string& line = std::getline(in, second) ? second : first;
    std::string t = Trim(line);
    if (!t.empty() && t.back() == '\r')
        t = Trim(t.substr(0, t.size() - 1));
    t = t.substr(0, t.find(' '));
    long long value = 0;
    try {
        std::size_t used = 0;
        value = std::stoll(t, &used);
        if (used != t.size())
            return 0;
    } catch (...) {
        return 0;
    }
    return value;
}

bool samePathIgnoringCase(const std::string& a, const std::string& b) {
    return !a.empty() &&
           QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

} // namespace

TNMSScoreForm::TNMSScoreForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("NMS Scores Setup"), NmsScoresHelpContext, DefaultsKind::Single,
                         options, table, parent) {
    RecentList& data = host.History("Calibration DataFile History");
    RecentList& scores = host.History("Calibration ScoresFile History");
    PruneRecentList(data, RecentFileExists);
    PruneRecentList(scores, RecentFileExists);
    const QString graphFilter = QStringLiteral("Graph file (*.gph);;All files (*.*)");

    auto* form = new QFormLayout;
    CalibrationDataFile = new FileChoice(
        QString(), data, host.Folders(),
        {false, QStringLiteral("Calibration Data Set"), QStringLiteral("Qel (*.qel)"), QString(), true},
        this);
    CalibrationScoresFile =
        new FileChoice(QString(), scores, host.Folders(),
                       {false, QStringLiteral("Calibration Scores"), graphFilter, QString(), true}, this);
    form->addRow(QStringLiteral("Calibration Data Set: "), CalibrationDataFile);
    form->addRow(QStringLiteral("Calibration Scores:    "), CalibrationScoresFile);
    body()->addLayout(form);

    MethodRadioGroup =
        new RadioGroup(QStringLiteral("Method"),
                       {QStringLiteral("Simultaneous"), QStringLiteral("One axis at a time")}, this);
    FlagRadioGroup = new RadioGroup(QStringLiteral("Flag For Poor Fit"),
                                    {QStringLiteral("Autoselect"), QStringLiteral("User defined")}, this);
    LimitEdit = new QLineEdit(this);
    LimitEdit->setMaxLength(8);
    SetRealFilter(LimitEdit, host.DecimalSeparator());
    auto* limit = new QFormLayout;
    limit->addRow(QStringLiteral("Extrapolation limit (% of axis length) ="), LimitEdit);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), this);
    NMSTieHandlingRadioGroup = new RadioGroup(
        QStringLiteral("Tie Handling"),
        {QStringLiteral("No penalty"), QStringLiteral("Penalize unequal ordination distance")}, this);
    IntermediateCheckBox = new QCheckBox(QStringLiteral("List intermediate results"), this);
    body()->addWidget(MethodRadioGroup);
    body()->addWidget(FlagRadioGroup);
    body()->addLayout(limit);
    body()->addWidget(DistanceRadioGroup);
    body()->addWidget(NMSTieHandlingRadioGroup);
    body()->addWidget(IntermediateCheckBox);

    auto* writeTo = new QGroupBox(QStringLiteral("Write Scores To"), this);
    auto* writeLayout = new QVBoxLayout(writeTo);
    ScoresResultsFileCheckBox = new QCheckBox(QStringLiteral("Results file"), writeTo);
    GraphFile = new FileChoice(
        QStringLiteral("Graph file:"), host.History("Scores GraphFile History"), host.Folders(),
        {true, QStringLiteral("Scores Graph File"), graphFilter, QString(), true}, writeTo);
    TextFile =
        new FileChoice(QStringLiteral("Text file:"), host.History("Scores TextFile History"), host.Folders(),
                       {true, QStringLiteral("Scores Text File"),
                        QStringLiteral("Text file (*.txt);;All files (*.*)"), QString(), true},
                       writeTo);
    RecentList& sheets = host.History("Scores SpreadsheetFile History");
    SpreadsheetFile = new FileChoice(QStringLiteral("Spreadsheet:"), sheets, host.Folders(),
                                     {true, QStringLiteral("Scores Spreadsheet File"),
                                      QStringLiteral("Qel (*.qel);;Comma-delimited (*.csv)"),
                                      QString::fromStdString(FileTitle(FirstListEntry(sheets))), true},
                                     writeTo);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ScoresResultsFileCheckBox, GraphFile, TextFile, SpreadsheetFile})
        writeLayout->addWidget(w);
    body()->addWidget(writeTo);
    auto* sheetGroup = new QGroupBox(QStringLiteral("Spreadsheet"), this);
    SpreadsheetHeaderRowsCheckBox = new QCheckBox(QStringLiteral("Write Tavrel header rows"), sheetGroup);
    (new QVBoxLayout(sheetGroup))->addWidget(SpreadsheetHeaderRowsCheckBox);
    body()->addWidget(sheetGroup);

    const OptionValues& ov = options_;
    LoadChoices(ov.NmsScoresOptions, ov.NmsOptions.NmsDistance, ov.NmsOptions.NmsTieHandling);
    CalibrationDataFile->Fill(ov.CalibrationDataFile);
    CalibrationScoresFile->Fill(ov.CalibrationScoresFile);
    GraphFile->Fill(ov.NmsScoresOptions.ScoresGraphFileName);
    TextFile->Fill(ov.NmsScoresOptions.ScoresTextFileName);
    SpreadsheetFile->Fill(ov.NmsScoresOptions.ScoresSpreadsheetFileName);

    for (FileChoice* f : {GraphFile, TextFile, SpreadsheetFile})
        connect(f->checkBox(), &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    connect(SpreadsheetFile, &FileChoice::selectionChanged, this, [this] { ApplyEnableRules(); });
    connect(CalibrationDataFile->browseButton(), &QPushButton::clicked, this, [this] {
        if (ExtractFileName(CalibrationDataFile->Selected()) == table_.record(MainSlot).fileName &&
            CalibrationDataFile->HasSelection())
            platform::ui().messageBox(
                platform::MsgKind::Warning,
                QStringLiteral("Calibration data file and main matrix can't be the same file."));
        RowCountsMatch();
    });
    connect(CalibrationScoresFile->browseButton(), &QPushButton::clicked, this, [this] { RowCountsMatch(); });
    ApplyEnableRules();
    FitToScreen();
}

void TNMSScoreForm::LoadChoices(const TNmsScoresOptions& v, std::uint16_t distance, std::uint16_t ties) {
    MethodRadioGroup->setIndex(v.Method);
    FlagRadioGroup->setIndex(v.Flag);
    LimitEdit->setText(platform::fromFileText(v.Limit));
    DistanceRadioGroup->setIndex(distance);
    NMSTieHandlingRadioGroup->setIndex(ties);
    IntermediateCheckBox->setChecked(v.Intermediate == 1);
    ScoresResultsFileCheckBox->setChecked(v.ScoresResultsFile == 1);
    GraphFile->checkBox()->setChecked(v.ScoresGraphFile == 1);
    TextFile->checkBox()->setChecked(v.ScoresTextFile == 1);
    SpreadsheetFile->checkBox()->setChecked(v.ScoresSpreadsheet == 1);
    SpreadsheetHeaderRowsCheckBox->setChecked(v.SpreadsheetHeaderRows == 1);
    ApplyEnableRules();
}

void TNMSScoreForm::ApplyEnableRules() {
    for (FileChoice* f : {GraphFile, TextFile, SpreadsheetFile})
        f->SetChoiceEnabled(f->checkBox()->isChecked());
    const bool sheet = SpreadsheetFile->checkBox()->isChecked();
    // A matrix file always carries the header rows.
    if (sheet && SpreadsheetFile->HasSelection() && isMatrixFile(SpreadsheetFile->Selected())) {
        SpreadsheetHeaderRowsCheckBox->setChecked(true);
        SpreadsheetHeaderRowsCheckBox->setEnabled(false);
    } else {
        SpreadsheetHeaderRowsCheckBox->setEnabled(sheet);
    }
}

bool TNMSScoreForm::RowCountsMatch() {
    if (!CalibrationDataFile->HasSelection() || !CalibrationScoresFile->HasSelection())
        return true;
    const std::string dataPath = CalibrationDataFile->Selected();
    const std::string scoresPath = CalibrationScoresFile->Selected();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool openFailed = false;
    const QelScanResult scan = QelScanner::scanFile(dataPath, &openFailed);
    QApplication::restoreOverrideCursor();
    const long long rows = openFailed ? 0 : static_cast<long long>(scan.rowNames.size());
    if (rows == 0) {
        FileAccessError(QString::fromStdString(dataPath));
        return true;
    }
    const long long points = graphFilePoints(scoresPath);
    if (points == 0) {
        FileAccessError(QString::fromStdString(scoresPath));
        return true;
    }
    if (points == rows)
        return true;
    const std::string text = ExtractFileName(dataPath) + "\r" + std::to_string(rows) +
                             " rows\rdoes not match\r" + ExtractFileName(scoresPath) + "\r" +
                             std::to_string(points) + " rows";
    platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(text));
    return false;
}

bool TNMSScoreForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return Refuse(DistanceRadioGroup);
    if (!CalibrationDataFile->SelectionGiven())
        return Refuse(CalibrationDataFile->comboBox());
    if (!CalibrationScoresFile->SelectionGiven())
        return Refuse(CalibrationScoresFile->comboBox());
    if (ExtractFileName(CalibrationDataFile->Selected()) == table_.record(MainSlot).fileName) {
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Calibration data file and main matrix can't be the same file."));
        return Refuse(CalibrationDataFile->comboBox());
    }
    if (!RowCountsMatch())
        return false;
    if (!CheckRealEdit(LimitEdit->text(), false, 0.0f, 50.0f))
        return Refuse(LimitEdit);
    const auto inUse = [](const std::string& path, QWidget* focus) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QString::fromStdString(path) + QStringLiteral(" in use"));
        return Refuse(focus);
    };
    if (GraphFile->checkBox()->isChecked()) {
        if (!GraphFile->SelectionGiven())
            return Refuse(GraphFile->comboBox());
        const std::string path = GraphFile->Selected();
        if (samePathIgnoringCase(path, table_.record(RowSlot).path) ||
            samePathIgnoringCase(path, table_.record(ColumnSlot).path))
            return inUse(path, GraphFile->comboBox());
    }
    if (TextFile->checkBox()->isChecked()) {
        if (!TextFile->SelectionGiven())
            return Refuse(TextFile->comboBox());
        const std::string path = TextFile->Selected();
        if (samePathIgnoringCase(path, table_.record(ResultSlot).path))
            return inUse(path, TextFile->comboBox());
    }
    if (SpreadsheetFile->checkBox()->isChecked()) {
        if (!SpreadsheetFile->SelectionGiven())
            return Refuse(SpreadsheetFile->comboBox());
        const std::string path = SpreadsheetFile->Selected();
        if (samePathIgnoringCase(path, table_.record(MainSlot).path) ||
            samePathIgnoringCase(path, table_.record(SecondSlot).path))
            return inUse(path, SpreadsheetFile->comboBox());
        if (CheckFileWritable(QString::fromStdString(path)))
            return Refuse(SpreadsheetFile->comboBox());
    }
    return true;
}

void TNMSScoreForm::Store() {
    OptionValues& ov = options_;
    TNmsScoresOptions& v = ov.NmsScoresOptions;
    ov.CalibrationDataFile = CalibrationDataFile->Selected();
    ov.CalibrationScoresFile = CalibrationScoresFile->Selected();
    v.Method = static_cast<std::uint16_t>(std::max(MethodRadioGroup->index(), 0));
    v.Flag = static_cast<std::uint16_t>(std::max(FlagRadioGroup->index(), 0));
    v.Limit = platform::toFileText(LimitEdit->text(), 2);
    ov.NmsOptions.NmsDistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    ov.NmsOptions.NmsTieHandling = static_cast<std::uint16_t>(std::max(NMSTieHandlingRadioGroup->index(), 0));
    v.Intermediate = flag(IntermediateCheckBox);
    v.ScoresResultsFile = flag(ScoresResultsFileCheckBox);
    v.ScoresGraphFile = flag(GraphFile->checkBox());
    v.ScoresTextFile = flag(TextFile->checkBox());
    v.ScoresSpreadsheet = flag(SpreadsheetFile->checkBox());
    v.SpreadsheetHeaderRows = flag(SpreadsheetHeaderRowsCheckBox);
    if (GraphFile->HasSelection())
        v.ScoresGraphFileName = GraphFile->Selected();
    if (TextFile->HasSelection())
        v.ScoresTextFileName = TextFile->Selected();
    if (SpreadsheetFile->HasSelection()) {
        v.ScoresSpreadsheetFileName = SpreadsheetFile->Selected();
        ov.Filename = v.ScoresSpreadsheetFileName;
    }
}

void TNMSScoreForm::LoadDefaults() {
    const OptionValues& ov = options_;
    const TNmsScoresOptions& d = ov.DefaultNmsScoresOptions;
    // The output file switches and names are no part of the defaults here:
    // only the method, flag, limit, measure, ties and listing are.
    TNmsScoresOptions v = ov.NmsScoresOptions;
    v.Method = d.Method;
    v.Flag = d.Flag;
    v.Limit = d.Limit;
    v.Intermediate = d.Intermediate;
    v.ScoresResultsFile = d.ScoresResultsFile;
    v.ScoresGraphFile = d.ScoresGraphFile;
    v.ScoresTextFile = d.ScoresTextFile;
    v.ScoresSpreadsheet = d.ScoresSpreadsheet;
    v.SpreadsheetHeaderRows = d.SpreadsheetHeaderRows;
    LoadChoices(v, ov.DefaultNmsOptions.NmsDistance, ov.DefaultNmsOptions.NmsTieHandling);
}
