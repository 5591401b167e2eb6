// NMS set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TNMSSetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/RecentMenus.h"
#include "base/EntryEdits.h"
#include "base/core/RecentFileList.h"
#include "matrix/core/TChildParams.h"
#include "options/DistanceMeasures.h"
#include "options/FileChoice.h"
#include "options/RadioGroup.h"
#include "platform/TextCodec.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/SlotTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

constexpr help::Topic NmsHelpContext = help::Nms;

QWidget* page(QTabWidget* tabs, const QString& title, QLayout*& layout, bool form = false) {
    auto* w = new QWidget(tabs);
    if (form)
        layout = new QFormLayout(w);
    else
        layout = new QVBoxLayout(w);
    tabs->addTab(w, title);
    return w;
}

QLineEdit* entry(QWidget* parent, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    return e;
}

std::uint16_t flag(const QCheckBox* c) {
    return c->isChecked() ? 1 : 0;
}

std::string cut(const QLineEdit* e, std::size_t width) {
    return platform::toFileText(e->text(), width);
}

} // namespace

int& TNMSSetupForm::RememberedPage() {
    static int page = AutopilotPage;
    return page;
}

TNMSSetupForm::TNMSSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("NMS Setup"), NmsHelpContext, DefaultsKind::Paged, options, table,
                         parent) {
    const TChildParams& main = table_.record(MainSlot);
    squareMain_ = main.dataRows == main.dataColumns && main.dataRows > 0;
    const QString columns = platform::fromFileText(main.columnEntity);
    const char decimal = host.DecimalSeparator();

    NMSPageControl = new QTabWidget(this);
    body()->addWidget(NMSPageControl);
    QLayout* l = nullptr;

    QWidget* p0 = page(NMSPageControl, QStringLiteral("Autopilot"), l);
    AutopilotCheckBox = new QCheckBox(QStringLiteral("Autopilot mode"), p0);
    SpeedRadioGroup = new RadioGroup(
        QStringLiteral("Speed vs Thoroughness"),
        {QStringLiteral("Quick and dirty"), QStringLiteral("Medium"), QStringLiteral("Slow and thorough")},
        p0);
    l->addWidget(AutopilotCheckBox);
    l->addWidget(SpeedRadioGroup);

    QWidget* p1 = page(NMSPageControl, QStringLiteral("Distance Measure"), l);
    DistanceRadioGroup = new RadioGroup(QStringLiteral("Distance Measure"), DistanceMeasureNames(), p1);
    NMSTieHandlingRadioGroup = new RadioGroup(
        QStringLiteral("Tie Handling"),
        {QStringLiteral("Do not penalize (Kruskal's primary approach)"),
         QStringLiteral("Penalize unequal ordination distance (Kruskal's secondary approach)")},
        p1);
    MainMatrixCheckBox = new QCheckBox(QStringLiteral("Main matrix is already a distance matrix"), p1);
    l->addWidget(DistanceRadioGroup);
    l->addWidget(NMSTieHandlingRadioGroup);
    l->addWidget(MainMatrixCheckBox);

    QWidget* p2 = page(NMSPageControl, QStringLiteral("Parameter Setup"), l, true);
    auto* form = static_cast<QFormLayout*>(l);
    AxesEdit = entry(p2, 2);
    RealRunsEdit = entry(p2, 4);
    StableEdit = entry(p2, 9);
    LastNEdit = entry(p2, 3);
    // Three digits are enough for the largest count accepted (500).
    MaxIterationsEdit = entry(p2, 3);
    StepLengthEdit = entry(p2, 8);
    for (QLineEdit* e : {AxesEdit, RealRunsEdit, LastNEdit})
        SetDigitFilter(e);
    for (QLineEdit* e : {StableEdit, StepLengthEdit})
        SetRealFilter(e, decimal);
    StepDownCheckBox = new QCheckBox(QStringLiteral("Step down in dimensionality"), p2);
    CoordinatesRadioGroup =
        new RadioGroup(QStringLiteral("Source"),
                       {QStringLiteral("Random numbers"), QStringLiteral("Read from graph file")}, p2);
    tavrel::app::RecentList& coordinates = host.History("Coordinates History");
    PruneRecentList(coordinates, RecentFileExists);
    GraphFile = new FileChoice(QString(), coordinates, host.Folders(),
                               {false, QStringLiteral("Starting Coordinates File"),
                                QStringLiteral("Graph file (*.gph);;All files (*.*)"), QString(), true},
                               p2);
    form->addRow(QStringLiteral("Number of axes k"), AxesEdit);
    form->addRow(QStringLiteral("Number of runs with real data"), RealRunsEdit);
    form->addRow(QStringLiteral("Stability criterion"), StableEdit);
    form->addRow(QStringLiteral("Iterations to evaluate stability"), LastNEdit);
    form->addRow(QStringLiteral("Maximum number of iterations"), MaxIterationsEdit);
    form->addRow(StepDownCheckBox);
    form->addRow(QStringLiteral("Initial step length"), StepLengthEdit);
    form->addRow(QStringLiteral("Starting Coordinates"), CoordinatesRadioGroup);
    form->addRow(GraphFile);

    QWidget* p3 = page(NMSPageControl, QStringLiteral("Output Options"), l);
    WriteDistanceCheckBox = new QCheckBox(QStringLiteral("Write distance matrix"), p3);
    WriteCoordinatesCheckBox = new QCheckBox(QStringLiteral("Write starting coordinates"), p3);
    ListStressCheckBox = new QCheckBox(QStringLiteral("List stress, etc. for each iteration"), p3);
    WriteConfigurationCheckBox = new QCheckBox(QStringLiteral("Write final configuration for each run"), p3);
    PlotDistanceCheckBox = new QCheckBox(QStringLiteral("Plot distance vs dissimilarity"), p3);
    RandomizationTestCheckBox = new QCheckBox(QStringLiteral("Randomization test"), p3);
    LogListCheckBox = new QCheckBox(QStringLiteral("Run log"), p3);
    StressCheckBox = new QCheckBox(QStringLiteral("Plot stress vs iteration"), p3);
    GraphColCheckBox = new QCheckBox(
        QStringLiteral("Calculate scores for ") + columns + QStringLiteral(" by weighted averaging"), p3);
    RotationRadioGroup = new RadioGroup(
        QStringLiteral("Rotation"),
        {QStringLiteral("None"), QStringLiteral("Varimax"), QStringLiteral("Orthogonal principal axes")}, p3);
    for (QWidget* w : std::initializer_list<QWidget*>{
             WriteDistanceCheckBox, WriteCoordinatesCheckBox, ListStressCheckBox, WriteConfigurationCheckBox,
             PlotDistanceCheckBox, RandomizationTestCheckBox, LogListCheckBox, StressCheckBox,
             GraphColCheckBox, RotationRadioGroup})
        l->addWidget(w);

    const OptionValues& ov = options_;
    for (int p = AutopilotPage; p <= OutputPage; ++p)
        LoadPage(p, ov.NmsOptions);
    GraphFile->Fill(ov.NMSRandomFile);
    NMSPageControl->setCurrentIndex(RememberedPage());

    for (QCheckBox* c : {AutopilotCheckBox, MainMatrixCheckBox})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    connect(CoordinatesRadioGroup, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
}

TNMSSetupForm::~TNMSSetupForm() = default;

void TNMSSetupForm::done(int result) {
    RememberedPage() = NMSPageControl->currentIndex();
    SetupDialog::done(result);
}

void TNMSSetupForm::LoadPage(int p, const TNmsOptions& v) {
    switch (p) {
    case AutopilotPage:
        AutopilotCheckBox->setChecked(v.NMSAutopilot == 1);
        SpeedRadioGroup->setIndex(v.NMSSpeed);
        break;
    case DistancePage:
        DistanceRadioGroup->setIndex(v.NmsDistance);
        NMSTieHandlingRadioGroup->setIndex(v.NmsTieHandling);
        // A distance matrix is square: on any other main matrix the flag
        // cannot be set.
        MainMatrixCheckBox->setChecked(squareMain_ && v.NMSMainMatrix == 1);
        break;
    case ParameterPage:
        AxesEdit->setText(platform::fromFileText(v.Axes));
        RealRunsEdit->setText(platform::fromFileText(v.NMSRealRuns));
        StableEdit->setText(platform::fromFileText(v.NMSStable));
        LastNEdit->setText(platform::fromFileText(v.NMSLastN));
        MaxIterationsEdit->setText(platform::fromFileText(v.MaxIterations));
        StepDownCheckBox->setChecked(v.NMSStepDown == 1);
        StepLengthEdit->setText(platform::fromFileText(v.StepLength));
        CoordinatesRadioGroup->setIndex(v.Coordinates);
        break;
    case OutputPage:
        WriteDistanceCheckBox->setChecked(v.WriteDistance == 1);
        WriteCoordinatesCheckBox->setChecked(v.WriteCoordinates == 1);
        ListStressCheckBox->setChecked(v.ListStress == 1);
        WriteConfigurationCheckBox->setChecked(v.WriteConfiguration == 1);
        PlotDistanceCheckBox->setChecked(v.PlotDistance == 1);
        RandomizationTestCheckBox->setChecked(v.NmsRandomizationTest == 1);
        LogListCheckBox->setChecked(v.NMSLogList == 1);
        StressCheckBox->setChecked(v.NMSStress == 1);
        GraphColCheckBox->setChecked(v.NMSGraphCol == 1);
        RotationRadioGroup->setIndex(v.Rotation);
        break;
    default:
        break;
    }
}

void TNMSSetupForm::ApplyEnableRules() {
    MainMatrixCheckBox->setEnabled(squareMain_);
    if (!squareMain_)
        MainMatrixCheckBox->setChecked(false);
    const bool distanceMatrix = MainMatrixCheckBox->isEnabled() && MainMatrixCheckBox->isChecked();
    DistanceRadioGroup->setEnabled(!distanceMatrix);
    GraphColCheckBox->setEnabled(!distanceMatrix);
    RandomizationTestCheckBox->setEnabled(!distanceMatrix);

    const bool autopilot = AutopilotCheckBox->isChecked();
    NMSPageControl->setTabEnabled(ParameterPage, !autopilot);
    NMSPageControl->setTabEnabled(OutputPage, !autopilot);
    NMSPageControl->widget(ParameterPage)->setEnabled(!autopilot);
    NMSPageControl->widget(OutputPage)->setEnabled(!autopilot);
    SpeedRadioGroup->setEnabled(autopilot);

    GraphFile->SetChoiceEnabled(CoordinatesRadioGroup->index() == 1);
}

bool TNMSSetupForm::RefuseOn(int p, QWidget* widget) {
    NMSPageControl->setCurrentIndex(p);
    return Refuse(widget);
}

bool TNMSSetupForm::ChecksPass() {
    if (DistanceRadioGroup->isEnabled() && !DistanceMeasureAccepted(table_, DistanceRadioGroup->index()))
        return RefuseOn(DistancePage, DistanceRadioGroup);
    if (AutopilotCheckBox->isChecked())
        return true;
    if (!CheckIntegerEdit(AxesEdit->text(), 1, 6, false))
        return RefuseOn(ParameterPage, AxesEdit);
    if (!CheckIntegerEdit(MaxIterationsEdit->text(), 1, 500, false))
        return RefuseOn(ParameterPage, MaxIterationsEdit);
    if (!CheckRealEdit(StepLengthEdit->text(), false, 0.0f, 5.0f))
        return RefuseOn(ParameterPage, StepLengthEdit);
    if (!CheckIntegerEdit(RealRunsEdit->text(), 1, 9999, false))
        return RefuseOn(ParameterPage, RealRunsEdit);
    if (!CheckRealEdit(StableEdit->text(), false, 0.0f, 99.0f))
        return RefuseOn(ParameterPage, StableEdit);
    if (!CheckIntegerEdit(LastNEdit->text(), 2, 999, false))
        return RefuseOn(ParameterPage, LastNEdit);
    if (CoordinatesRadioGroup->index() == 1 && !GraphFile->SelectionGiven())
        return RefuseOn(ParameterPage, GraphFile->comboBox());
    return true;
}

void TNMSSetupForm::Store() {
    OptionValues& ov = options_;
    TNmsOptions& v = ov.NmsOptions;
    if (!AutopilotCheckBox->isChecked())
        ov.NMSRandomFile = GraphFile->Selected();
    v.NMSAutopilot = flag(AutopilotCheckBox);
    v.NMSSpeed = static_cast<std::uint16_t>(std::max(SpeedRadioGroup->index(), 0));
    v.NmsDistance = static_cast<std::uint16_t>(std::max(DistanceRadioGroup->index(), 0));
    v.NmsTieHandling = static_cast<std::uint16_t>(std::max(NMSTieHandlingRadioGroup->index(), 0));
    v.NMSMainMatrix = flag(MainMatrixCheckBox);
    v.Axes = cut(AxesEdit, 2);
    v.NMSRealRuns = cut(RealRunsEdit, 4);
    v.NMSStable = cut(StableEdit, 9);
    v.NMSLastN = cut(LastNEdit, 3);
    v.MaxIterations = cut(MaxIterationsEdit, 4);
    v.NMSStepDown = flag(StepDownCheckBox);
    v.StepLength = cut(StepLengthEdit, 8);
    v.Coordinates = static_cast<std::uint16_t>(std::max(CoordinatesRadioGroup->index(), 0));
    v.WriteDistance = flag(WriteDistanceCheckBox);
    v.WriteCoordinates = flag(WriteCoordinatesCheckBox);
    v.ListStress = flag(ListStressCheckBox);
    v.WriteConfiguration = flag(WriteConfigurationCheckBox);
    v.PlotDistance = flag(PlotDistanceCheckBox);
    v.NmsRandomizationTest = flag(RandomizationTestCheckBox);
    v.NMSLogList = flag(LogListCheckBox);
    v.NMSStress = flag(StressCheckBox);
    v.NMSGraphCol = flag(GraphColCheckBox);
    v.Rotation = static_cast<std::uint16_t>(std::max(RotationRadioGroup->index(), 0));
}

void TNMSSetupForm::LoadDefaults() {
    LoadPage(NMSPageControl->currentIndex(), options_.DefaultNmsOptions);
    ApplyEnableRules();
}

void TNMSSetupForm::LoadAllDefaults() {
    for (int p = AutopilotPage; p <= OutputPage; ++p)
        LoadPage(p, options_.DefaultNmsOptions);
    ApplyEnableRules();
}
