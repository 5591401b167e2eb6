// Mantel test set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TMantelTestForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/FileChecks.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/RadioGroup.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic MantelHelpContext = help::MantelTest;
constexpr int FirstGowerMeasure = 9;

std::uint16_t flag(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

std::uint16_t held(const RadioGroup* g) {
    return static_cast<std::uint16_t>(std::max(g->index(), 0));
}

bool isSquare(const TChildParams& s) {
    return s.window && s.dataRows > 0 && s.dataRows == s.dataColumns;
}

// Two names of one file: compared exactly once links and relative parts
// are resolved. A path that does not exist is compared as it is written.
bool sameFile(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty())
        return false;
    const auto canonical = [](const std::string& path) {
        const QFileInfo info(QString::fromStdString(path));
        const QString c = info.canonicalFilePath();
        return c.isEmpty() ? info.absoluteFilePath() : c;
    };
    return canonical(a) == canonical(b);
}

} // namespace

TMantelTestForm::TMantelTestForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                 AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Mantel Test Setup"), MantelHelpContext, options, table,
                        options.DefaultMantelTestOptions, parent),
      history_(host.History("Control Matrix History")), squareMain_(isSquare(table.record(MainSlot))),
      squareSecond_(isSquare(table.record(SecondSlot))) {
    const QStringList measures = DistanceMeasureNames();
    MainDistanceRadioGroup = new RadioGroup(QStringLiteral("Main Distance Measure"), measures, this);
    SecondDistanceRadioGroup = new RadioGroup(QStringLiteral("Second Distance Measure"), measures, this);
    ControlDistanceRadioGroup = new RadioGroup(QStringLiteral("Control Distance Measure"), measures, this);
    MainMatrixCheckBox = new QCheckBox(QStringLiteral("Main is already a distance matrix"), this);
    SecondMatrixCheckBox = new QCheckBox(QStringLiteral("Second is already a distance matrix"), this);
    ControlMatrixCheckBox = new QCheckBox(QStringLiteral("Control is already a distance matrix"), this);
    auto* output = new QGroupBox(QStringLiteral("Output Options"), this);
    ListFirstCheckBox = new QCheckBox(QStringLiteral("List first distance matrix"), output);
    ListSecondCheckBox = new QCheckBox(QStringLiteral("List second distance matrix"), output);
    ListControlCheckBox = new QCheckBox(QStringLiteral("List control distance matrix"), output);
    WriteListCheckBox = new QCheckBox(QStringLiteral("Write matrices in list format"), output);
    auto* outputLayout = new QVBoxLayout(output);
    for (QCheckBox* c : {ListFirstCheckBox, ListSecondCheckBox, ListControlCheckBox, WriteListCheckBox})
        outputLayout->addWidget(c);
    RandomizationTestRadioGroup = new RadioGroup(
        QStringLiteral("Method for Calculating P-value"),
        {QStringLiteral("Mantel's asymptotic approximation"), QStringLiteral("Randomization test")}, this);
    PartialMantelTestCheckBox = new QCheckBox(QStringLiteral("Partial mantel test"), this);
    ControlMatrixGroup = new QGroupBox(QStringLiteral("Control Matrix"), this);
    ControlMatrixHistoryComboBox = new QComboBox(ControlMatrixGroup);
    ControlMatrixHistoryComboBox->setMinimumContentsLength(20);
    ControlMatrixBrowseBtn = new QPushButton(tr("Browse..."), ControlMatrixGroup);
    ControlMatrixBrowseBtn->setAutoDefault(false);
    auto* controlLayout = new QHBoxLayout(ControlMatrixGroup);
    controlLayout->addWidget(ControlMatrixHistoryComboBox, 1);
    controlLayout->addWidget(ControlMatrixBrowseBtn);

    auto* columns = new QHBoxLayout;
    const std::pair<RadioGroup*, QCheckBox*> distanceColumns[] = {
        {MainDistanceRadioGroup, MainMatrixCheckBox},
        {SecondDistanceRadioGroup, SecondMatrixCheckBox},
        {ControlDistanceRadioGroup, ControlMatrixCheckBox}};
    for (const auto& [group, box] : distanceColumns) {
        auto* column = new QVBoxLayout;
        column->addWidget(group);
        column->addWidget(box);
        column->addStretch();
        columns->addLayout(column);
    }
    body()->addLayout(columns);
    auto* lower = new QHBoxLayout;
    auto* partial = new QVBoxLayout;
    partial->addWidget(PartialMantelTestCheckBox);
    partial->addWidget(ControlMatrixGroup);
    partial->addWidget(RandomizationTestRadioGroup);
    lower->addLayout(partial);
    lower->addWidget(output);
    body()->addLayout(lower);

    const TMantelTestOptions& v = options_.MantelTestOptions;
    controlPath_ = v.ControlMatrixFile;
    LoadChoices(v);
    FillHistory();

    for (QCheckBox* c :
         {MainMatrixCheckBox, SecondMatrixCheckBox, ControlMatrixCheckBox, PartialMantelTestCheckBox})
        connect(c, &QCheckBox::clicked, this, [this] { ApplyEnableRules(); });
    connect(ControlMatrixHistoryComboBox, &QComboBox::activated, this, [this](int i) {
        if (i < 0)
            return;
        controlPath_ = ControlMatrixHistoryComboBox->itemData(i).toString().toStdString();
        ControlMatrixHistoryComboBox->setToolTip(QString::fromStdString(controlPath_));
    });
    connect(ControlMatrixBrowseBtn, &QPushButton::clicked, this, &TMantelTestForm::BrowseClicked);
    FitToScreen();
}

void TMantelTestForm::LoadChoices(const TMantelTestOptions& v) {
    MainDistanceRadioGroup->setIndex(v.MainMantelDistance);
    SecondDistanceRadioGroup->setIndex(v.SecondMantelDistance);
    ControlDistanceRadioGroup->setIndex(v.ControlMantelDistance);
    // Only a square matrix can be a distance matrix; the box of one that is
    // not is off and stays off.
    MainMatrixCheckBox->setEnabled(squareMain_);
    MainMatrixCheckBox->setChecked(squareMain_ && v.MantelMainMatrix == 1);
    SecondMatrixCheckBox->setEnabled(squareSecond_);
    SecondMatrixCheckBox->setChecked(squareSecond_ && v.MantelSecondMatrix == 1);
    ControlMatrixCheckBox->setChecked(v.MantelControlMatrix == 1);
    ListFirstCheckBox->setChecked(v.MantelListFirst == 1);
    ListSecondCheckBox->setChecked(v.MantelListSecond == 1);
    ListControlCheckBox->setChecked(v.MantelListControl == 1);
    WriteListCheckBox->setChecked(v.WriteMantelList == 1);
    RandomizationTestRadioGroup->setIndex(v.MantelRandomizationTest);
    PartialMantelTestCheckBox->setChecked(v.PartialMantel == 1);
    ApplyEnableRules();
}

void TMantelTestForm::FillHistory() {
    const QSignalBlocker block(ControlMatrixHistoryComboBox);
    ControlMatrixHistoryComboBox->clear();
    int selected = -1;
    for (std::size_t i = 0; i < history_.size(); ++i) {
        const QString path = QString::fromStdString(history_[i]);
        ControlMatrixHistoryComboBox->addItem(QString::fromStdString(ExtractFileName(history_[i])), path);
        ControlMatrixHistoryComboBox->setItemData(static_cast<int>(i), path, Qt::ToolTipRole);
        if (selected < 0 && history_[i] == controlPath_)
            selected = static_cast<int>(i);
    }
    ControlMatrixHistoryComboBox->setCurrentIndex(selected);
}

void TMantelTestForm::ApplyEnableRules() {
    MainDistanceRadioGroup->setEnabled(!(MainMatrixCheckBox->isEnabled() && MainMatrixCheckBox->isChecked()));
    SecondDistanceRadioGroup->setEnabled(
        !(SecondMatrixCheckBox->isEnabled() && SecondMatrixCheckBox->isChecked()));
    const bool partial = PartialMantelTestCheckBox->isChecked();
    ControlDistanceRadioGroup->setEnabled(partial && !ControlMatrixCheckBox->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{ControlMatrixCheckBox, ControlMatrixGroup,
                                                      ControlMatrixHistoryComboBox, ControlMatrixBrowseBtn,
                                                      ListControlCheckBox})
        w->setEnabled(partial);
    RandomizationTestRadioGroup->setEnabled(!partial);
}

void TMantelTestForm::PickControlMatrix(const std::string& path) {
    controlPath_ = path;
    ControlMatrixHistoryComboBox->setToolTip(QString::fromStdString(path));
    AddToHistoryList(history_, QString::fromStdString(path));
    FillHistory();
}

void TMantelTestForm::BrowseClicked() {
    QString start;
    if (!controlPath_.empty()) {
        const QFileInfo chosen(QString::fromStdString(controlPath_));
        start = chosen.dir().filePath(chosen.completeBaseName());
    } else {
        const TChildParams& main = table_.record(MainSlot);
        if (!main.history.empty())
            start = QString::fromStdString(ExtractFilePath(main.history.front()));
    }
    const QString picked = platform::ui().openFileName(QStringLiteral("Control Matrix File"), start,
                                                       QStringLiteral("Qel (*.qel)"));
    if (!picked.isEmpty())
        PickControlMatrix(picked.toStdString());
}

bool TMantelTestForm::ControlMatrixOK() {
    const auto refuse = [this](const QString& text) {
        platform::ui().messageBox(platform::MsgKind::Error, text);
        return Refuse(ControlMatrixBrowseBtn);
    };
    if (controlPath_.empty())
        return refuse(QStringLiteral("No Control Matrix File"));
    if (sameFile(controlPath_, table_.record(MainSlot).path) ||
        sameFile(controlPath_, table_.record(SecondSlot).path))
        return refuse(QStringLiteral("Control matrix has to be unique."));
    if (!QFileInfo(QString::fromStdString(controlPath_)).isFile())
        return refuse(QStringLiteral(" Matrix File does not exist"));
    if (CheckFileWritable(QString::fromStdString(controlPath_)))
        return Refuse(ControlMatrixBrowseBtn);
    return true;
}

bool TMantelTestForm::ChecksPass() {
    if (MainDistanceRadioGroup->isEnabled() && MainDistanceRadioGroup->index() < FirstGowerMeasure &&
        !DistanceMeasureAccepted(table_, MainDistanceRadioGroup->index()))
        return Refuse(MainDistanceRadioGroup);
    if (SecondDistanceRadioGroup->isEnabled() && SecondDistanceRadioGroup->index() < FirstGowerMeasure &&
        RejectCategoricalForDistance(table_, SecondSlot))
        return Refuse(SecondDistanceRadioGroup);
    if (PartialMantelTestCheckBox->isChecked() && !ControlMatrixOK())
        return false;
    return true;
}

void TMantelTestForm::Store() {
    OptionValues& ov = options_;
    TMantelTestOptions& v = ov.MantelTestOptions;
    v.MainMantelDistance = held(MainDistanceRadioGroup);
    v.SecondMantelDistance = held(SecondDistanceRadioGroup);
    v.ControlMantelDistance = held(ControlDistanceRadioGroup);
    v.MantelMainMatrix = flag(MainMatrixCheckBox);
    v.MantelSecondMatrix = flag(SecondMatrixCheckBox);
    v.MantelControlMatrix = flag(ControlMatrixCheckBox);
    v.MantelListFirst = flag(ListFirstCheckBox);
    v.MantelListSecond = flag(ListSecondCheckBox);
    v.MantelListControl = flag(ListControlCheckBox);
    v.WriteMantelList = flag(WriteListCheckBox);
    v.MantelRandomizationTest = held(RandomizationTestRadioGroup);
    v.PartialMantel = flag(PartialMantelTestCheckBox);
    v.ControlMatrixFile = controlPath_;
    // The result file names the control matrix by this item.
    ov.Filename = controlPath_;
}
