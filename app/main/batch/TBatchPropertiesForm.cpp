#include "main/batch/TBatchPropertiesForm.h"

#include "help/HelpService.h"
#include "base/RecentMenus.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "base/core/RecentFileList.h"
#include "base/core/IniFile.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "workbook/core/WorkbookFileTypes.h"
#include "workbook/core/WorkbookReader.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace app = tavrel::app;
using Record = app::BatchCommandRecord;
using platform::MsgKind;

namespace {

const QString EmptyResultsHint = QStringLiteral("Click Browse for a new or existing file.");

QButtonGroup* radioGroup(QGroupBox* box, const QStringList& items) {
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], box);
        group->addButton(b, i);
        layout->addWidget(b);
    }
    return group;
}

void check(QButtonGroup* group, int index) {
    if (QAbstractButton* b = group->button(index))
        b->setChecked(true);
}

void error(const QString& text) {
    platform::ui().messageBox(MsgKind::Error, text);
}

} // namespace

TBatchPropertiesForm::TBatchPropertiesForm(app::SharedSettings& histories, app::AppFolders& folders,
                                           const QString& batchFolder, QWidget* parent)
    : QDialog(parent), histories_(histories), folders_(folders), batchFolder_(batchFolder) {
    setObjectName(QStringLiteral("BatchPropertiesForm"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    Pages->addWidget(makeDefaultPage());
    Pages->addWidget(makeGleanPage());
    Pages->addWidget(makeImportExportPage());
    layout->addWidget(Pages);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    PreviousButton = buttons->addButton(QStringLiteral("^ Prev"), QDialogButtonBox::ActionRole);
    NextButton = buttons->addButton(QStringLiteral("Next v"), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    help::connectHelp(*this, buttons->button(QDialogButtonBox::Help), help::BatchProperties);
    connect(PreviousButton, &QPushButton::clicked, this, [this] { PreviousNextButtonClick(-1); });
    connect(NextButton, &QPushButton::clicked, this, [this] { PreviousNextButtonClick(1); });
    for (QButtonGroup* g : {MainMatrixOptionsRadioGroup, SecondMatrixOptionsRadioGroup,
                            ResultsOptionsRadioGroup, GleanOptionsRadioGroup, ImportExportOptionsRadioGroup})
        connect(g, &QButtonGroup::idClicked, this, [this] { updateEnabling(); });
    UpdatePrevNext();
}

QWidget* TBatchPropertiesForm::fileRow(QLineEdit*& edit, const char* history, std::string Record::*field,
                                       const QString& title, bool save) {
    auto* row = new QWidget;
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    edit = new QLineEdit(row);
    edit->setReadOnly(true);
    auto* combo = new QComboBox(row);
    auto* browse = new QPushButton(QStringLiteral("Browse"), row);
    grid->addWidget(edit, 0, 0);
    grid->addWidget(browse, 0, 1);
    grid->addWidget(combo, 1, 0, 1, 2);
    std::vector<std::string>& list = histories_.histories[history];
    for (const std::string& entry : list)
        combo->addItem(platform::fromFileText(app::ExtractFileName(entry)), QString::fromStdString(entry));
    combo->setCurrentIndex(-1);
    connect(combo, &QComboBox::activated, this, [this, combo, field](int index) {
        values.*field = combo->itemData(index).toString().toStdString();
        if (field == &Record::excelFile)
            values.sheet = 1;
        UpdateProperties();
    });
    connect(browse, &QPushButton::clicked, this, [this, history, field, title, save] {
        std::vector<std::string>& list = histories_.histories[history];
        for (;;) {
            const QString start = QString::fromStdString(values.*field).isEmpty()
                                      ? QString::fromStdString(app::GetDefaultFolder(folders_))
                                      : QString::fromStdString(values.*field);
            QString filter = QStringLiteral("Result file (*.txt);;All files (*)");
            QString caption = title;
            if (field == &Record::mainMatrix || field == &Record::secondMatrix ||
                (field == &Record::excelFile && values.recordingType == app::BatchSaveAsQel))
                filter = QStringLiteral("Tavrel matrix (*.qel);;All files (*)");
            else if (field == &Record::excelFile && values.recordingType >= app::BatchImportCsv)
                filter = QStringLiteral("Comma-delimited (*.csv);;Text file (*.txt)");
            else if (field == &Record::excelFile && values.recordingType == app::BatchImportExcel)
                filter = QStringLiteral("Microsoft Excel (*.xls);;Microsoft Excel 2007-10 (*.xlsx)");
            else if (field == &Record::excelFile)
                filter = QStringLiteral("Microsoft Excel 2007-10 (*.xlsx)");
            if (field == &Record::excelFile)
                caption = MainSecondRadioGroup->checkedId() == 1 ? QStringLiteral("Second File")
                                                                 : QStringLiteral("Main File");
            QString chosen = save ? platform::ui().saveFileName(caption, start, filter, nullptr)
                                  : platform::ui().openFileName(caption, start, filter, nullptr);
            if (chosen.isEmpty())
                return;
            // The exports write .xlsx only (see the export dialogs).
            if (field == &Record::excelFile &&
                (values.recordingType == app::BatchExportExcel ||
                 values.recordingType == app::BatchExportSimple) &&
                app::IsXlsFile(chosen.toStdString())) {
                const QString written = QString::fromStdString(app::XlsxExportName(chosen.toStdString()));
                platform::ui().messageBox(platform::MsgKind::Information,
                                          QString::fromStdString(app::XlsxRenameMessage(
                                              chosen.toStdString(), written.toStdString())));
                chosen = written;
            }
            const int answer = app::CheckReservedFileName(chosen);
            if (answer == 6)
                continue;
            if (answer == 2)
                return;
            // A results file that does not exist yet is made at once, so
            // that it can be chosen again from the history.
            if (save && !QFileInfo::exists(chosen)) {
                QFile made(chosen);
                if (!made.open(QIODevice::WriteOnly)) {
                    error(QStringLiteral("File access error ") + chosen);
                    return;
                }
            }
            values.*field = chosen.toStdString();
            if (field == &Record::excelFile)
                values.sheet = 1;
            app::AddToHistoryList(list, values.*field, 10);
            UpdateProperties();
            return;
        }
    });
    return row;
}

QWidget* TBatchPropertiesForm::makeDefaultPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    const QStringList matrixChoices = {QStringLiteral("Reopen matrix before each loop iteration"),
                                       QStringLiteral("Use temporary matrix generated in previous step"),
                                       QStringLiteral("Not applicable")};
    struct Part {
        const char* title;
        QButtonGroup** group;
        QLineEdit** edit;
        const char* history;
        std::string Record::*field;
        QList<QWidget*>* controls;
    };
    const Part parts[2] = {{"Main", &MainMatrixOptionsRadioGroup, &MainMatrixEdit,
                            "Batch Main Matrix History", &Record::mainMatrix, &mainFileControls_},
                           {"Second", &SecondMatrixOptionsRadioGroup, &SecondMatrixEdit,
                            "Batch Second Matrix History", &Record::secondMatrix, &secondFileControls_}};
    for (const Part& p : parts) {
        auto* box = new QGroupBox(QString::fromLatin1(p.title) + QStringLiteral(" Matrix"), page);
        auto* boxLayout = new QHBoxLayout(box);
        auto* options = new QGroupBox(QStringLiteral("Options"), box);
        *p.group = radioGroup(options, matrixChoices);
        auto* fileBox = new QGroupBox(QString::fromLatin1(p.title) + QStringLiteral(" File"), box);
        auto* fileLayout = new QVBoxLayout(fileBox);
        fileLayout->addWidget(fileRow(*p.edit, p.history, p.field,
                                      QString::fromLatin1(p.title) + QStringLiteral(" Matrix"), false));
        *p.controls << fileBox;
        boxLayout->addWidget(options);
        boxLayout->addWidget(fileBox);
        layout->addWidget(box);
    }
    auto* results = new QGroupBox(QStringLiteral("Results"), page);
    auto* resultsLayout = new QHBoxLayout(results);
    auto* options = new QGroupBox(results);
    ResultsOptionsRadioGroup =
        radioGroup(options, {QStringLiteral("Append generated files in each subsequent iteration"),
                             QStringLiteral("Discard")});
    auto* fileBox = new QGroupBox(QStringLiteral("Results File"), results);
    fileBox->setToolTip(EmptyResultsHint);
    (new QVBoxLayout(fileBox))
        ->addWidget(fileRow(ResultsFileEdit, "Batch Result History", &Record::resultsFile,
                            QStringLiteral("Result File"), true));
    resultsControls_ << fileBox;
    resultsLayout->addWidget(options);
    resultsLayout->addWidget(fileBox);
    layout->addWidget(results);
    return page;
}

QWidget* TBatchPropertiesForm::makeGleanPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* from = new QGroupBox(QStringLiteral("Glean Statistics From"), page);
    (new QVBoxLayout(from))
        ->addWidget(fileRow(StatisticsFromEdit, "Batch Glean History", &Record::gleanFrom,
                            QStringLiteral("Result File"), true));
    layout->addWidget(from);
    auto* results = new QGroupBox(QStringLiteral("Results"), page);
    auto* resultsLayout = new QHBoxLayout(results);
    auto* options = new QGroupBox(results);
    GleanOptionsRadioGroup =
        radioGroup(options, {QStringLiteral("New or Append"), QStringLiteral("Temporary (RESULTS.TXT)")});
    auto* fileBox = new QGroupBox(QStringLiteral("Results File"), results);
    (new QVBoxLayout(fileBox))
        ->addWidget(fileRow(GleanResultsFileEdit, "Batch Result History", &Record::resultsFile,
                            QStringLiteral("Result File"), true));
    resultsControls_ << fileBox;
    resultsLayout->addWidget(options);
    resultsLayout->addWidget(fileBox);
    layout->addWidget(results);
    auto* analysis = new QGroupBox(QStringLiteral("Analysis"), page);
    QStringList names;
    for (const char* n : app::BatchGleanAnalyses)
        names << QString::fromLatin1(n);
    AnalysisRadioGroup = radioGroup(analysis, names);
    layout->addWidget(analysis);
    return page;
}

QWidget* TBatchPropertiesForm::makeImportExportPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* results = new QGroupBox(QStringLiteral("Results"), page);
    auto* resultsLayout = new QHBoxLayout(results);
    auto* options = new QGroupBox(results);
    ImportExportOptionsRadioGroup =
        radioGroup(options, {QStringLiteral("Append generated files in each subsequent iteration"),
                             QStringLiteral("Discard")});
    auto* fileBox = new QGroupBox(QStringLiteral("Results File"), results);
    (new QVBoxLayout(fileBox))
        ->addWidget(fileRow(ImportExportResultsFileEdit, "Batch Result History", &Record::resultsFile,
                            QStringLiteral("Result File"), true));
    resultsControls_ << fileBox;
    resultsLayout->addWidget(options);
    resultsLayout->addWidget(fileBox);
    layout->addWidget(results);
    ImportExportGroupBox = new QGroupBox(page);
    auto* ieLayout = new QHBoxLayout(ImportExportGroupBox);
    auto* mainSecond = new QGroupBox(ImportExportGroupBox);
    MainSecondRadioGroup = radioGroup(mainSecond, {QStringLiteral("Main"), QStringLiteral("Second")});
    SourceDestinationGroupBox = new QGroupBox(ImportExportGroupBox);
    (new QVBoxLayout(SourceDestinationGroupBox))
        ->addWidget(fileRow(ExcelToFromFileEdit, "Batch Excel History", &Record::excelFile,
                            QStringLiteral("Main File"), false));
    ieLayout->addWidget(mainSecond);
    ieLayout->addWidget(SourceDestinationGroupBox);
    layout->addWidget(ImportExportGroupBox);
    SheetGroupBox = new QGroupBox(QStringLiteral("Workbook Sheets"), page);
    SheetListBox = new QListWidget(SheetGroupBox);
    (new QVBoxLayout(SheetGroupBox))->addWidget(SheetListBox);
    connect(SheetListBox, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            values.sheet = row + 1;
    });
    layout->addWidget(SheetGroupBox);
    return page;
}

void TBatchPropertiesForm::UpdateProperties() {
    const int type = values.recordingType;
    Pages->setCurrentIndex(type == 0 ? 0 : type == 1 ? 1 : 2);
    auto show = [](QLineEdit* edit, const std::string& path, bool results) {
        edit->setText(platform::fromFileText(app::ExtractFileName(path)));
        edit->setToolTip(path.empty() && results ? EmptyResultsHint : QString::fromStdString(path));
    };
    show(MainMatrixEdit, values.mainMatrix, false);
    show(SecondMatrixEdit, values.secondMatrix, false);
    for (QLineEdit* e : {ResultsFileEdit, GleanResultsFileEdit, ImportExportResultsFileEdit})
        show(e, values.resultsFile, true);
    show(StatisticsFromEdit, values.gleanFrom, false);
    show(ExcelToFromFileEdit, values.excelFile, false);
    check(MainMatrixOptionsRadioGroup, values.mainOption);
    check(SecondMatrixOptionsRadioGroup, values.secondOption);
    check(ResultsOptionsRadioGroup, values.resultsOption);
    check(GleanOptionsRadioGroup, values.resultsOption);
    check(ImportExportOptionsRadioGroup, values.resultsOption);
    check(MainSecondRadioGroup, values.mainOrSecond);
    AnalysisRadioGroup->setExclusive(false);
    for (QAbstractButton* b : AnalysisRadioGroup->buttons())
        b->setChecked(b->text().toStdString() == values.gleanAnalysis);
    AnalysisRadioGroup->setExclusive(true);
    if (type >= 2) {
        const bool importing = type == app::BatchImportExcel || type == app::BatchImportCsv;
        ImportExportGroupBox->setTitle(QString::fromLatin1(app::BatchRecordingTypeName(type)));
        static_cast<QGroupBox*>(MainSecondRadioGroup->button(0)->parentWidget())
            ->setTitle(importing ? QStringLiteral("To") : QStringLiteral("From"));
        SourceDestinationGroupBox->setTitle(importing ? QStringLiteral("From File")
                                                      : QStringLiteral("To File"));
        UpdateSheet();
    }
    updateEnabling();
}

void TBatchPropertiesForm::UpdateSheet() {
    const int type = values.recordingType;
    const QString lower = QString::fromStdString(values.excelFile).toLower();
    const bool workbook = lower.endsWith(QStringLiteral(".xls")) || lower.endsWith(QStringLiteral(".xlsx"));
    SheetListBox->blockSignals(true);
    SheetListBox->clear();
    SheetListBox->blockSignals(false);
    if (type != app::BatchImportExcel || !workbook) {
        SheetGroupBox->setVisible(false);
        values.sheet = 1;
        return;
    }
    SheetGroupBox->setVisible(true);
    app::WorkbookReader reader;
    if (!reader.open(values.excelFile)) {
        error(QStringLiteral("File access error ") + QString::fromStdString(values.excelFile));
        SheetGroupBox->setEnabled(false);
        values.sheet = 1;
        return;
    }
    const std::vector<std::string>& sheets = reader.sheetNames();
    if (sheets.size() <= 1) {
        values.sheet = 1;
        SheetGroupBox->setEnabled(false);
        return;
    }
    for (const std::string& name : sheets)
        SheetListBox->addItem(platform::fromFileText(name));
    if (values.sheet < 1 || values.sheet > static_cast<int>(sheets.size()))
        values.sheet = 1;
    SheetListBox->setCurrentRow(values.sheet - 1);
    SheetGroupBox->setEnabled(true);
}

void TBatchPropertiesForm::updateEnabling() {
    const bool mainFile = MainMatrixOptionsRadioGroup->checkedId() == 0;
    const bool secondFile = SecondMatrixOptionsRadioGroup->checkedId() == 0;
    for (QWidget* w : mainFileControls_)
        w->setEnabled(mainFile);
    for (QWidget* w : secondFileControls_)
        w->setEnabled(secondFile);
    const int page = Pages->currentIndex();
    const QButtonGroup* results = page == 0   ? ResultsOptionsRadioGroup
                                  : page == 1 ? GleanOptionsRadioGroup
                                              : ImportExportOptionsRadioGroup;
    for (QWidget* w : resultsControls_)
        w->setEnabled(results->checkedId() == 0);
}

void TBatchPropertiesForm::collect() {
    const int page = Pages->currentIndex();
    if (page == 0) {
        values.mainOption = std::max(0, MainMatrixOptionsRadioGroup->checkedId());
        values.secondOption = std::max(0, SecondMatrixOptionsRadioGroup->checkedId());
        values.resultsOption = std::max(0, ResultsOptionsRadioGroup->checkedId());
    } else if (page == 1) {
        values.resultsOption = std::max(0, GleanOptionsRadioGroup->checkedId());
        const int chosen = AnalysisRadioGroup->checkedId();
        values.gleanAnalysis = chosen < 0 ? std::string() : app::BatchGleanAnalyses[chosen];
    } else {
        values.resultsOption = std::max(0, ImportExportOptionsRadioGroup->checkedId());
        values.mainOrSecond = std::max(0, MainSecondRadioGroup->checkedId());
        values.sheet =
            SheetGroupBox->isVisibleTo(this) && SheetGroupBox->isEnabled() && SheetListBox->currentRow() >= 0
                ? SheetListBox->currentRow() + 1
                : 1;
    }
}

bool TBatchPropertiesForm::CkProperties() {
    collect();
    const int page = Pages->currentIndex();
    if (page == 0) {
        if (values.mainOption == 0 && values.mainMatrix.empty()) {
            error(QStringLiteral("Choose a Main Matrix"));
            return false;
        }
        if (values.secondOption == 0 && values.secondMatrix.empty()) {
            error(QStringLiteral("Choose a Second Matrix"));
            return false;
        }
    } else if (page == 1) {
        if (values.gleanFrom.empty()) {
            error(QStringLiteral("Choose a Glean Results File"));
            return false;
        }
        if (values.gleanAnalysis.empty()) {
            error(QStringLiteral("Choose an Analysis"));
            return false;
        }
    } else if (values.excelFile.empty()) {
        error(QStringLiteral("Choose a ") +
              QString::fromLatin1(app::BatchRecordingTypeName(values.recordingType)) +
              QStringLiteral(" File"));
        return false;
    }
    if (values.resultsOption == 0 && values.resultsFile.empty()) {
        error(QStringLiteral("Choose a Results File"));
        return false;
    }
    return true;
}

std::string TBatchPropertiesForm::commandPath() const {
    if (CommandIndex < 0 || CommandIndex >= CommandNames.size())
        return {};
    return (batchFolder_ + CommandNames[CommandIndex]).toStdString() + app::BatchCommandExtension;
}

bool TBatchPropertiesForm::LoadProperties() {
    app::IniFile ini;
    if (!ini.load(commandPath()))
        return false;
    values = app::ReadBatchSection(ini);
    UpdateProperties();
    setWindowTitle(QString::number(CommandIndex + 1) + QLatin1Char(' ') + CommandNames.value(CommandIndex) +
                   QStringLiteral(" Properties"));
    return true;
}

bool TBatchPropertiesForm::SaveProperties() {
    collect();
    const std::string path = commandPath();
    app::IniFile ini;
    if (!ini.load(path))
        return false;
    const char* s = app::BatchSection;
    const int page = Pages->currentIndex();
    if (page == 0) {
        ini.writeInteger(s, "Main Option", values.mainOption);
        ini.writeInteger(s, "Second Option", values.secondOption);
        ini.writeInteger(s, "Results Option", values.resultsOption);
        ini.writeString(s, "Main Matrix", values.mainMatrix);
        ini.writeString(s, "Second Matrix", values.secondMatrix);
    } else if (page == 1) {
        ini.writeString(s, "Glean From", values.gleanFrom);
        ini.writeString(s, "Glean Analysis", values.gleanAnalysis);
        ini.writeInteger(s, "Results Option", values.resultsOption);
    } else {
        ini.writeInteger(s, "Main or Second", values.mainOrSecond);
        ini.writeString(s, "Excel File", values.excelFile);
        ini.writeInteger(s, "Sheet", values.sheet);
        ini.writeInteger(s, "Results Option", values.resultsOption);
    }
    ini.writeString(s, "Results File", values.resultsFile);
    if (!ini.save(path)) {
        error(QStringLiteral("File access error ") + QString::fromStdString(path));
        return false;
    }
    return true;
}

void TBatchPropertiesForm::UpdatePrevNext() {
    PreviousButton->setEnabled(Editing && CommandIndex > 0);
    NextButton->setEnabled(Editing && CommandIndex < CommandNames.size() - 1);
}

void TBatchPropertiesForm::PreviousNextButtonClick(int step) {
    const int target = CommandIndex + step;
    if (!Editing || target < 0 || target >= CommandNames.size() || !CkProperties())
        return;
    if (!SaveProperties())
        return;
    CommandIndex = target;
    LoadProperties();
    UpdatePrevNext();
}

void TBatchPropertiesForm::keyPressEvent(QKeyEvent* event) {
    if (Editing) {
        const int last = static_cast<int>(CommandNames.size()) - 1;
        switch (event->key()) {
        case Qt::Key_PageUp:
            PreviousNextButtonClick(-1);
            return;
        case Qt::Key_PageDown:
            PreviousNextButtonClick(1);
            return;
        case Qt::Key_Home:
            PreviousNextButtonClick(-CommandIndex);
            return;
        case Qt::Key_End:
            PreviousNextButtonClick(last - CommandIndex);
            return;
        default:
            break;
        }
    }
    QDialog::keyPressEvent(event);
}

void TBatchPropertiesForm::done(int result) {
    if (result == QDialog::Accepted) {
        if (!CkProperties())
            return;
        if (Editing && !SaveProperties())
            return;
    } else if (RecordingCommand) {
        if (platform::ui().messageBox(MsgKind::Confirmation,
                                      QStringLiteral("Do you wish to discard the command?"), QString(),
                                      platform::Yes | platform::No) != platform::Yes)
            return;
    }
    QDialog::done(result);
}
