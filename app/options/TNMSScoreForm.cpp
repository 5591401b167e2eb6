// NMS scores set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TNMSScoreForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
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

#include <array>
#include <fstream>
#include <utility>

using namespace tavrel::app;

namespace {

constexpr help::Topic NmsScoresHelpContext = help::NmsScores;

// Looks at the last extension only and ignores case: "run.v2.QEL" is a matrix file, "run.qel.csv"
// and a name without a dot are not. The dot is searched in the file name alone, so one in a folder
// name does not count.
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
    // If there is no second line, the first one is used.
    const std::string& line = std::getline(in, second) ? second : first;
    std::string t = Trim(line);
    // Binary mode keeps the carriage return of a Windows line end, which would otherwise stay
    // attached to the number.
    if (!t.empty() && t.back() == '\r')
        t = Trim(t.substr(0, t.size() - 1));
    // A line "25 plots" leaves "25". Without a blank, find() gives npos and the whole text is
    // kept.
    t = t.substr(0, t.find(' '));
    long long value = 0;
    try {
        std::size_t used = 0;
        value = std::stoll(t, &used);
        // stoll stops at the first character that is no digit, so "25x" gives 25 with 2 of 3
        // characters used and is turned down here.
        if (used != t.size())
            return 0;
    } catch (...) {
        // stoll throws when there is no number at all, as with an empty line, and when the number
        // is too large for long long.
        return 0;
    }
    return value;
}

// An empty first path matches nothing, so two empty paths are not reported as the same file.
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
    // Both lists are pruned before the choosers are built on them and filled.
    PruneRecentList(data, RecentFileExists);
    PruneRecentList(scores, RecentFileExists);
    const QString graphFilter = QStringLiteral("Graph file (*.gph);;All files (*.*)");

    auto* form = new QFormLayout;
    calibrationData_ =
        NewControl<FileChoice>(this, "CalibrationDataFile", QString(), data, host.Folders(),
                               FileChoice::Browse{false, QStringLiteral("Calibration Data Set"),
                                                  QStringLiteral("Qel (*.qel)"), QString(), true});
    calibrationScores_ = NewControl<FileChoice>(
        this, "CalibrationScoresFile", QString(), scores, host.Folders(),
        FileChoice::Browse{false, QStringLiteral("Calibration Scores"), graphFilter, QString(), true});
    form->addRow(QStringLiteral("Calibration Data Set: "), calibrationData_);
    form->addRow(QStringLiteral("Calibration Scores:    "), calibrationScores_);
    body()->addLayout(form);

    auto* method = NewControl<RadioGroup>(
        this, "MethodRadioGroup", QStringLiteral("Method"),
        QStringList{QStringLiteral("Simultaneous"), QStringLiteral("One axis at a time")});
    auto* poorFit =
        NewControl<RadioGroup>(this, "FlagRadioGroup", QStringLiteral("Flag For Poor Fit"),
                               QStringList{QStringLiteral("Autoselect"), QStringLiteral("User defined")});
    limit_ = NewControl<QLineEdit>(this, "LimitEdit");
    limit_->setMaxLength(8);
    SetRealFilter(limit_, host.DecimalSeparator());
    auto* limit = new QFormLayout;
    limit->addRow(QStringLiteral("Extrapolation limit (% of axis length) ="), limit_);
    distance_ = NewControl<RadioGroup>(this, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    ties_ = NewControl<RadioGroup>(
        this, "NMSTieHandlingRadioGroup", QStringLiteral("Tie Handling"),
        QStringList{QStringLiteral("No penalty"), QStringLiteral("Penalize unequal ordination distance")});
    auto* intermediate =
        NewControl<QCheckBox>(this, "IntermediateCheckBox", QStringLiteral("List intermediate results"));
    body()->addWidget(method);
    body()->addWidget(poorFit);
    body()->addLayout(limit);
    body()->addWidget(distance_);
    body()->addWidget(ties_);
    body()->addWidget(intermediate);

    auto* writeTo = new QGroupBox(QStringLiteral("Write Scores To"), this);
    auto* writeLayout = new QVBoxLayout(writeTo);
    auto* resultsFile =
        NewControl<QCheckBox>(writeTo, "ScoresResultsFileCheckBox", QStringLiteral("Results file"));
    graph_ = NewControl<FileChoice>(
        writeTo, "GraphFile", QStringLiteral("Graph file:"), host.History("Scores GraphFile History"),
        host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Scores Graph File"), graphFilter, QString(), true});
    text_ = NewControl<FileChoice>(writeTo, "TextFile", QStringLiteral("Text file:"),
                                   host.History("Scores TextFile History"), host.Folders(),
                                   FileChoice::Browse{true, QStringLiteral("Scores Text File"),
                                                      QStringLiteral("Text file (*.txt);;All files (*.*)"),
                                                      QString(), true});
    RecentList& sheets = host.History("Scores SpreadsheetFile History");
    spreadsheet_ = NewControl<FileChoice>(
        writeTo, "SpreadsheetFile", QStringLiteral("Spreadsheet:"), sheets, host.Folders(),
        FileChoice::Browse{true, QStringLiteral("Scores Spreadsheet File"),
                           QStringLiteral("Qel (*.qel);;Comma-delimited (*.csv)"),
                           QString::fromStdString(FileTitle(FirstListEntry(sheets))), true});
    for (QWidget* w : std::initializer_list<QWidget*>{resultsFile, graph_, text_, spreadsheet_})
        writeLayout->addWidget(w);
    body()->addWidget(writeTo);
    auto* sheetGroup = new QGroupBox(QStringLiteral("Spreadsheet"), this);
    headerRows_ = NewControl<QCheckBox>(sheetGroup, "SpreadsheetHeaderRowsCheckBox",
                                        QStringLiteral("Write Tavrel header rows"));
    (new QVBoxLayout(sheetGroup))->addWidget(headerRows_);
    body()->addWidget(sheetGroup);

    // Only members of TNmsScoresOptions are bound here. The distance measure and tie handling
    // belong to NmsOptions, so LoadChoices and Store handle them separately.
    fields_.choice(method, &TNmsScoresOptions::Method);
    fields_.choice(poorFit, &TNmsScoresOptions::Flag);
    // The limit is kept as typed.
    fields_.typedText(limit_, &TNmsScoresOptions::Limit, 2);
    fields_.flag(intermediate, &TNmsScoresOptions::Intermediate);
    fields_.flag(resultsFile, &TNmsScoresOptions::ScoresResultsFile);
    fields_.flag(graph_->checkBox(), &TNmsScoresOptions::ScoresGraphFile);
    fields_.flag(text_->checkBox(), &TNmsScoresOptions::ScoresTextFile);
    fields_.flag(spreadsheet_->checkBox(), &TNmsScoresOptions::ScoresSpreadsheet);
    fields_.flag(headerRows_, &TNmsScoresOptions::SpreadsheetHeaderRows);

    const OptionValues& ov = options_;
    // LoadChoices already applies the enable rules, but at that point no spreadsheet file has been
    // filled in. The rules are therefore applied again at the end of the constructor, when the
    // file's extension is known.
    LoadChoices(ov.NmsScoresOptions, ov.NmsOptions.NmsDistance, ov.NmsOptions.NmsTieHandling);
    calibrationData_->Fill(ov.CalibrationDataFile);
    calibrationScores_->Fill(ov.CalibrationScoresFile);
    graph_->Fill(ov.NmsScoresOptions.ScoresGraphFileName);
    text_->Fill(ov.NmsScoresOptions.ScoresTextFileName);
    spreadsheet_->Fill(ov.NmsScoresOptions.ScoresSpreadsheetFileName);

    // toggled is also emitted when a box is changed by code, so loading values updates the
    // choosers too.
    for (FileChoice* f : {graph_, text_, spreadsheet_})
        connect(f->checkBox(), &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    // The header row box depends on the extension of the chosen file as well as on the spreadsheet
    // switch.
    connect(spreadsheet_, &FileChoice::selectionChanged, this, [this] { ApplyEnableRules(); });
    // Gives early notice only: neither the warning nor a row count mismatch undoes the choice
    // here. ChecksPass repeats both tests and refuses to go on.
    connect(calibrationData_->browseButton(), &QPushButton::clicked, this, [this] {
        if (ExtractFileName(calibrationData_->Selected()) == table_.record(MainSlot).fileName &&
            calibrationData_->HasSelection())
            platform::ui().messageBox(
                platform::MsgKind::Warning,
                QStringLiteral("Calibration data file and main matrix can't be the same file."));
        RowCountsMatch();
    });
    connect(calibrationScores_->browseButton(), &QPushButton::clicked, this, [this] { RowCountsMatch(); });
    ApplyEnableRules();
    FitToScreen();
}

// Takes the values as arguments instead of reading options_, so the constructor can pass the
// stored settings and LoadDefaults the default ones.
void TNMSScoreForm::LoadChoices(const TNmsScoresOptions& v, std::uint16_t distance, std::uint16_t ties) {
    fields_.load(v);
    distance_->setIndex(distance);
    ties_->setIndex(ties);
    ApplyEnableRules();
}

// Can be called at any time, as it works out the states from the controls alone. A file chooser is
// usable only while its own box is ticked.
void TNMSScoreForm::ApplyEnableRules() {
    for (FileChoice* f : {graph_, text_, spreadsheet_})
        f->SetChoiceEnabled(f->checkBox()->isChecked());
    const bool sheet = spreadsheet_->checkBox()->isChecked();
    // A matrix file always carries the header rows.
    if (sheet && spreadsheet_->HasSelection() && isMatrixFile(spreadsheet_->Selected())) {
        // The tick is forced and locked for a matrix file. Changing to a ".csv" file unlocks the
        // box but leaves it ticked until the user clears it.
        headerRows_->setChecked(true);
        headerRows_->setEnabled(false);
    } else {
        headerRows_->setEnabled(sheet);
    }
}

// Compares the number of rows in the data set with the number of points in the scores file. The
// result is false only when both counts are known and differ; a missing selection gives true, and
// so does a file without a usable count, after an error message.
bool TNMSScoreForm::RowCountsMatch() {
    if (!calibrationData_->HasSelection() || !calibrationScores_->HasSelection())
        return true;
    const std::string dataPath = calibrationData_->Selected();
    const std::string scoresPath = calibrationScores_->Selected();
    // The scan reads the data file, so the wait cursor is shown around it and restored before any
    // message can appear.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool openFailed = false;
    const QelScanResult scan = QelScanner::scanFile(dataPath, &openFailed);
    QApplication::restoreOverrideCursor();
    // A file that cannot be opened and one without rows both give 0 and are reported in the same
    // way.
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
    // With 40 rows and 38 points, the message below names both files with their counts and the
    // result is false.
    if (points == rows)
        return true;
    const std::string text = ExtractFileName(dataPath) + "\r" + std::to_string(rows) +
                             " rows\rdoes not match\r" + ExtractFileName(scoresPath) + "\r" +
                             std::to_string(points) + " rows";
    platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(text));
    return false;
}

// Tests run in a fixed order and stop at the first failure. Both calibration files must be given
// before their names and row counts are compared, since RowCountsMatch lets a missing selection
// pass.
bool TNMSScoreForm::ChecksPass() {
    if (!DistanceMeasureAccepted(table_, distance_->index()))
        return Refuse(distance_);
    if (!calibrationData_->SelectionGiven())
        return Refuse(calibrationData_->comboBox());
    if (!calibrationScores_->SelectionGiven())
        return Refuse(calibrationScores_->comboBox());
    // The folder is left out of the comparison, so a file in another folder with the same name as
    // the main matrix is refused too.
    if (ExtractFileName(calibrationData_->Selected()) == table_.record(MainSlot).fileName) {
        platform::ui().messageBox(
            platform::MsgKind::Warning,
            QStringLiteral("Calibration data file and main matrix can't be the same file."));
        return Refuse(calibrationData_->comboBox());
    }
    // RowCountsMatch has already shown its message, and no single control is singled out as the
    // wrong one.
    if (!RowCountsMatch())
        return false;
    // The limit is a percentage of the axis length, and the bounds given are 0 and 50.
    if (!CheckRealEdit(limit_->text(), false, 0.0f, 50.0f))
        return Refuse(limit_);
    // A file written needs a name, and not one of the windows' files it
    // could overwrite (-1: no window).
    const std::pair<FileChoice*, std::array<int, 2>> outputs[] = {
        {graph_, {RowSlot, ColumnSlot}}, {text_, {ResultSlot, -1}}, {spreadsheet_, {MainSlot, SecondSlot}}};
    // Each output is compared only with the windows listed beside it: a graph file with the row
    // and column files, a text file with the result file, a spreadsheet with the main and second
    // matrices. An output whose box is not ticked is skipped, even if a file is selected.
    for (const auto& [file, windows] : outputs) {
        if (!file->checkBox()->isChecked())
            continue;
        if (!file->SelectionGiven())
            return Refuse(file->comboBox());
        const std::string path = file->Selected();
        // The test for slot >= 0 has to come first, because -1 only fills the second place for the
        // text file and is no valid slot to look up.
        for (int slot : windows)
            if (slot >= 0 && samePathIgnoringCase(path, table_.record(slot).path)) {
                platform::ui().messageBox(platform::MsgKind::Error,
                                          QString::fromStdString(path) + QStringLiteral(" in use"));
                return Refuse(file->comboBox());
            }
        // Only the spreadsheet gets this further test, where a true result means refusal.
        if (file == spreadsheet_ && CheckFileWritable(QString::fromStdString(path)))
            return Refuse(file->comboBox());
    }
    return true;
}

void TNMSScoreForm::Store() {
    OptionValues& ov = options_;
    TNmsScoresOptions& v = ov.NmsScoresOptions;
    // Both calibration paths are written without a test for a selection, since ChecksPass has
    // already required them.
    ov.CalibrationDataFile = calibrationData_->Selected();
    ov.CalibrationScoresFile = calibrationScores_->Selected();
    fields_.store(v);
    // An index of -1, meaning no button is chosen, is stored as 0 instead of wrapping round to
    // 65535 in the unsigned field.
    ov.NmsOptions.NmsDistance = static_cast<std::uint16_t>(std::max(distance_->index(), 0));
    ov.NmsOptions.NmsTieHandling = static_cast<std::uint16_t>(std::max(ties_->index(), 0));
    // The three output names are replaced only when something is selected, so an empty chooser
    // leaves the name from earlier in the options. The tick box plays no part in this.
    if (graph_->HasSelection())
        v.ScoresGraphFileName = graph_->Selected();
    if (text_->HasSelection())
        v.ScoresTextFileName = text_->Selected();
    if (spreadsheet_->HasSelection()) {
        v.ScoresSpreadsheetFileName = spreadsheet_->Selected();
        // Filename follows the spreadsheet alone; without a selected spreadsheet it keeps its
        // earlier value.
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
    // The values go to the controls only. The options keep their settings until Store runs, and
    // the measure and tie handling come from the defaults of NmsOptions, not from the scores
    // record.
    LoadChoices(v, ov.DefaultNmsOptions.NmsDistance, ov.DefaultNmsOptions.NmsTieHandling);
}
