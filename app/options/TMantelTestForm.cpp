// Mantel test set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TMantelTestForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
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
// Position in the list of measure names from which ChecksPass leaves out its data checks: index 8
// is still checked, index 9 is not.
constexpr int FirstGowerMeasure = 9;

// A slot counts only when it has a window and at least one row, so an empty 0 x 0 record is not
// taken for a square matrix. A 12 x 12 matrix passes, a 12 x 11 matrix does not.
bool isSquare(const TChildParams& s) {
    return s.window && s.dataRows > 0 && s.dataRows == s.dataColumns;
}

// Two names of one file: compared exactly once links and relative parts
// are resolved. A path that does not exist is compared as it is written.
bool sameFile(const std::string& a, const std::string& b) {
    // Two empty paths would otherwise resolve alike and count as one file, so a slot without a
    // path matches nothing.
    if (a.empty() || b.empty())
        return false;
    const auto canonical = [](const std::string& path) {
        const QFileInfo info(QString::fromStdString(path));
        const QString c = info.canonicalFilePath();
        // canonicalFilePath() gives an empty string for a file that does not exist. Without the
        // fallback to the absolute path, two different missing files would compare as equal.
        return c.isEmpty() ? info.absoluteFilePath() : c;
    };
    return canonical(a) == canonical(b);
}

} // namespace

// The order in here matters. The controls are created first, then bound to the record's members
// through fields_, then loaded by LoadChoices, and only after that are the user signals connected.
// A control added later needs its fields_ entry before LoadChoices, or it opens without its stored
// value.
TMantelTestForm::TMantelTestForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                                 AnalysisCommandsHost& host, QWidget* parent)
    : RecordSetupDialog(QStringLiteral("Mantel Test Setup"), MantelHelpContext, options, table,
                        options.DefaultMantelTestOptions, parent),
      history_(host.History("Control Matrix History")) {
    const QStringList measures = DistanceMeasureNames();
    mainDistance_ = NewControl<RadioGroup>(this, "MainDistanceRadioGroup",
                                           QStringLiteral("Main Distance Measure"), measures);
    secondDistance_ = NewControl<RadioGroup>(this, "SecondDistanceRadioGroup",
                                             QStringLiteral("Second Distance Measure"), measures);
    auto* controlDistance = NewControl<RadioGroup>(this, "ControlDistanceRadioGroup",
                                                   QStringLiteral("Control Distance Measure"), measures);
    auto* mainMatrix = NewControl<QCheckBox>(this, "MainMatrixCheckBox",
                                             QStringLiteral("Main is already a distance matrix"));
    auto* secondMatrix = NewControl<QCheckBox>(this, "SecondMatrixCheckBox",
                                               QStringLiteral("Second is already a distance matrix"));
    auto* controlMatrix = NewControl<QCheckBox>(this, "ControlMatrixCheckBox",
                                                QStringLiteral("Control is already a distance matrix"));
    auto* output = new QGroupBox(QStringLiteral("Output Options"), this);
    auto* listFirst =
        NewControl<QCheckBox>(output, "ListFirstCheckBox", QStringLiteral("List first distance matrix"));
    auto* listSecond =
        NewControl<QCheckBox>(output, "ListSecondCheckBox", QStringLiteral("List second distance matrix"));
    auto* listControl =
        NewControl<QCheckBox>(output, "ListControlCheckBox", QStringLiteral("List control distance matrix"));
    auto* writeList =
        NewControl<QCheckBox>(output, "WriteListCheckBox", QStringLiteral("Write matrices in list format"));
    auto* outputLayout = new QVBoxLayout(output);
    for (QCheckBox* c : {listFirst, listSecond, listControl, writeList})
        outputLayout->addWidget(c);
    auto* randomization = NewControl<RadioGroup>(
        this, "RandomizationTestRadioGroup", QStringLiteral("Method for Calculating P-value"),
        QStringList{QStringLiteral("Mantel's asymptotic approximation"),
                    QStringLiteral("Randomization test")});
    partial_ =
        NewControl<QCheckBox>(this, "PartialMantelTestCheckBox", QStringLiteral("Partial mantel test"));
    auto* controlGroup = NewControl<QGroupBox>(this, "ControlMatrixGroup", QStringLiteral("Control Matrix"));
    controlFiles_ = NewControl<QComboBox>(controlGroup, "ControlMatrixHistoryComboBox");
    controlFiles_->setMinimumContentsLength(20);
    browse_ = NewControl<QPushButton>(controlGroup, "ControlMatrixBrowseBtn", tr("Browse..."));
    browse_->setAutoDefault(false);
    auto* controlLayout = new QHBoxLayout(controlGroup);
    controlLayout->addWidget(controlFiles_, 1);
    controlLayout->addWidget(browse_);

    auto* columns = new QHBoxLayout;
    const std::pair<RadioGroup*, QCheckBox*> distanceColumns[] = {
        {mainDistance_, mainMatrix}, {secondDistance_, secondMatrix}, {controlDistance, controlMatrix}};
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
    partial->addWidget(partial_);
    partial->addWidget(controlGroup);
    partial->addWidget(randomization);
    lower->addLayout(partial);
    lower->addWidget(output);
    body()->addLayout(lower);

    // Captures the local control pointers by value, since the lambda is kept in fields_ and in the
    // signal connections and runs long after the constructor's locals are gone.
    const auto applyRules = [=, this] {
        // A matrix that already holds distances needs no measure, so a ticked box turns its
        // measure group off. The box counts only while it is enabled, which it is only for a
        // square matrix.
        mainDistance_->setEnabled(!(mainMatrix->isEnabled() && mainMatrix->isChecked()));
        secondDistance_->setEnabled(!(secondMatrix->isEnabled() && secondMatrix->isChecked()));
        const bool partialTest = partial_->isChecked();
        controlDistance->setEnabled(partialTest && !controlMatrix->isChecked());
        // Everything about the control matrix follows the partial test box. The control measure
        // above has the further condition that the control file does not hold distances already.
        for (QWidget* w : std::initializer_list<QWidget*>{controlMatrix, controlGroup, controlFiles_, browse_,
                                                          listControl})
            w->setEnabled(partialTest);
        // The choice of P-value method is offered only for the plain test. Its index is still
        // loaded and stored while the group is off.
        randomization->setEnabled(!partialTest);
    };

    using R = TMantelTestOptions;
    fields_.choice(mainDistance_, &R::MainMantelDistance);
    fields_.choice(secondDistance_, &R::SecondMantelDistance);
    fields_.choice(controlDistance, &R::ControlMantelDistance);
    // Only a square matrix can be a distance matrix; the box of one that is
    // not is off and stays off.
    const std::pair<QCheckBox*, std::uint16_t R::*> distanceMatrices[] = {
        {mainMatrix, &R::MantelMainMatrix}, {secondMatrix, &R::MantelSecondMatrix}};
    for (const auto& [box, field] : distanceMatrices) {
        // Squareness is read once, while the dialog is being built, and the load step below keeps
        // that result by value.
        const bool square = isSquare(table.record(box == mainMatrix ? MainSlot : SecondSlot));
        box->setEnabled(square);
        // Loading ticks the box only if the stored value is 1 and the matrix is square. With a
        // stored 1 and a 12 x 11 matrix the box shows unticked, and the next Store writes 0.
        fields_.add([box, field, square](const R& v) { box->setChecked(square && v.*field == 1); },
                    [box, field](R& v) { v.*field = box->isChecked() ? 1 : 0; });
    }
    fields_.flag(controlMatrix, &R::MantelControlMatrix);
    fields_.flag(listFirst, &R::MantelListFirst);
    fields_.flag(listSecond, &R::MantelListSecond);
    fields_.flag(listControl, &R::MantelListControl);
    fields_.flag(writeList, &R::WriteMantelList);
    fields_.choice(randomization, &R::MantelRandomizationTest);
    fields_.flag(partial_, &R::PartialMantel);
    // QCheckBox::clicked is emitted for user actions but not for setChecked(), so loading a record
    // would leave the enabled states out of date. This entry applies the rules as a load step; its
    // store step has nothing to write.
    fields_.add([=](const R&) { applyRules(); }, [](R&) {});

    const TMantelTestOptions& v = options_.MantelTestOptions;
    // Has to be set before FillHistory, which selects the list entry equal to this path.
    controlPath_ = v.ControlMatrixFile;
    LoadChoices(v);
    FillHistory();

    for (QCheckBox* c : {mainMatrix, secondMatrix, controlMatrix, partial_})
        connect(c, &QCheckBox::clicked, this, applyRules);
    // activated is emitted only when the user picks an entry, so the selection made by FillHistory
    // does not come through here and cannot change controlPath_.
    connect(controlFiles_, &QComboBox::activated, this, [this](int i) {
        if (i < 0)
            return;
        // The visible text is only the file name, and two folders may hold files of the same name.
        // The full path is therefore taken from the item data.
        controlPath_ = controlFiles_->itemData(i).toString().toStdString();
        controlFiles_->setToolTip(QString::fromStdString(controlPath_));
    });
    connect(browse_, &QPushButton::clicked, this, &TMantelTestForm::BrowseClicked);
    FitToScreen();
}

// Rebuilds the combo box from history_ and selects the entry for controlPath_. Item i stands for
// history_[i], so the box has to be refilled whenever the list changes.
void TMantelTestForm::FillHistory() {
    // Keeps clear(), addItem() and setCurrentIndex() from sending signals while the list is half
    // built.
    const QSignalBlocker block(controlFiles_);
    controlFiles_->clear();
    int selected = -1;
    for (std::size_t i = 0; i < history_.size(); ++i) {
        const QString path = QString::fromStdString(history_[i]);
        controlFiles_->addItem(QString::fromStdString(ExtractFileName(history_[i])), path);
        controlFiles_->setItemData(static_cast<int>(i), path, Qt::ToolTipRole);
        // The first match wins if a path is listed twice. The comparison is by exact text, so
        // another spelling of the same file is not selected.
        if (selected < 0 && history_[i] == controlPath_)
            selected = static_cast<int>(i);
    }
    // With no match this is -1 and the box shows no selection, yet controlPath_ keeps its path and
    // is still the one that is checked and stored.
    controlFiles_->setCurrentIndex(selected);
}

// The path is set and the history updated before the refill, because FillHistory reads both to
// build the list and find the selected entry.
void TMantelTestForm::PickControlMatrix(const std::string& path) {
    controlPath_ = path;
    controlFiles_->setToolTip(QString::fromStdString(path));
    AddToHistoryList(history_, QString::fromStdString(path));
    FillHistory();
}

void TMantelTestForm::BrowseClicked() {
    QString start;
    if (!controlPath_.empty()) {
        const QFileInfo chosen(QString::fromStdString(controlPath_));
        // The dialog starts at the current file without its last extension: "plots/site.v2.qel"
        // gives "plots/site.v2". Without a current file, the folder of the first entry in the main
        // matrix's history is used, if there is one.
        start = chosen.dir().filePath(chosen.completeBaseName());
    } else {
        const TChildParams& main = table_.record(MainSlot);
        if (!main.history.empty())
            start = QString::fromStdString(ExtractFilePath(main.history.front()));
    }
    const QString picked = platform::ui().openFileName(QStringLiteral("Control Matrix File"), start,
                                                       QStringLiteral("Qel (*.qel)"));
    // An empty result means the user cancelled, and the earlier choice stays.
    if (!picked.isEmpty())
        PickControlMatrix(picked.toStdString());
}

// Runs the tests in order and stops at the first failure: a path is given, it is not the main or
// second matrix, and it is an existing file. The last test depends on the one before it having
// found the file.
bool TMantelTestForm::ControlMatrixOK() {
    const auto refuse = [this](const QString& text) {
        platform::ui().messageBox(platform::MsgKind::Error, text);
        return Refuse(browse_);
    };
    if (controlPath_.empty())
        return refuse(QStringLiteral("No Control Matrix File"));
    if (sameFile(controlPath_, table_.record(MainSlot).path) ||
        sameFile(controlPath_, table_.record(SecondSlot).path))
        return refuse(QStringLiteral("Control matrix has to be unique."));
    if (!QFileInfo(QString::fromStdString(controlPath_)).isFile())
        return refuse(QStringLiteral(" Matrix File does not exist"));
    // A true result here is the reason to refuse. Unlike the cases above, this one shows no
    // message of its own and only calls Refuse.
    if (CheckFileWritable(QString::fromStdString(controlPath_)))
        return Refuse(browse_);
    return true;
}

// A measure group that is off is not checked, since its matrix already holds distances. The main
// matrix is checked against the chosen measure, while the second is only checked for categorical
// variables. The control file matters only for the partial test.
bool TMantelTestForm::ChecksPass() {
    if (mainDistance_->isEnabled() && mainDistance_->index() < FirstGowerMeasure &&
        !DistanceMeasureAccepted(table_, mainDistance_->index()))
        return Refuse(mainDistance_);
    if (secondDistance_->isEnabled() && secondDistance_->index() < FirstGowerMeasure &&
        RejectCategoricalForDistance(table_, SecondSlot))
        return Refuse(secondDistance_);
    if (partial_->isChecked() && !ControlMatrixOK())
        return false;
    return true;
}

void TMantelTestForm::Store() {
    OptionValues& ov = options_;
    TMantelTestOptions& v = ov.MantelTestOptions;
    // Writes the members bound in the constructor. The control path has no entry in fields_ and is
    // therefore written separately, also when the partial test is off.
    fields_.store(v);
    v.ControlMatrixFile = controlPath_;
    // The result file names the control matrix by this item.
    ov.Filename = controlPath_;
}
