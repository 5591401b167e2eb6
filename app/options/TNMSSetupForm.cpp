// NMS set-up dialog.
#include "options/core/OptionValues.h"

#include "options/TNMSSetupForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace tavrel::app;

namespace {

// Builds the NMS dialog page by page and ties its controls to TNmsOptions through one set of
// bindings per page. The constructor makes the controls, registers the bindings and parameter
// checks, sets up the enable rules, and only then loads the stored options and connects the
// signals. ChecksPass judges the distance measure first and the parameter page after it, and Store
// sends the bound values back. Loading defaults uses the same bindings and then reruns the enable
// rules. The page numbers of the Page enum index both the tabs and the bindings, so the two must
// stay in the same order.
constexpr help::Topic NmsHelpContext = help::Nms;

// The new layout comes back through the reference, so the caller's single variable points at the
// newest page after each call. Tabs are appended, which means the calls must follow the order of
// the Page enum.
QWidget* page(QTabWidget* tabs, const QString& title, QLayout*& layout, bool form = false) {
    auto* w = new QWidget(tabs);
    if (form)
        layout = new QFormLayout(w);
    else
        layout = new QVBoxLayout(w);
    tabs->addTab(w, title);
    return w;
}

QLineEdit* entry(QWidget* parent, const char* name, int maxLength) {
    auto* e = NewControl<QLineEdit>(parent, name);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

// A static inside the function gives all instances of the dialog one shared value. It is returned
// by reference so that done() can assign to it.
int& TNMSSetupForm::RememberedPage() {
    static int page = AutopilotPage;
    return page;
}

TNMSSetupForm::TNMSSetupForm(tavrel::app::OptionValues& options, tavrel::app::SlotTable& table,
                             AnalysisCommandsHost& host, QWidget* parent)
    : TableOptionsDialog(QStringLiteral("NMS Setup"), NmsHelpContext, DefaultsKind::Paged, options, table,
                         parent) {
    const TChildParams& main = table_.record(MainSlot);
    // Only the counts are compared: 20 by 20 gives true, 20 by 30 gives false, and an empty 0 by 0
    // matrix is ruled out by the second test.
    squareMain_ = main.dataRows == main.dataColumns && main.dataRows > 0;
    const QString columns = platform::fromFileText(main.columnEntity);
    const char decimal = host.DecimalSeparator();

    pages_ = NewControl<QTabWidget>(this, "NMSPageControl");
    body()->addWidget(pages_);
    QLayout* l = nullptr;

    QWidget* p0 = page(pages_, QStringLiteral("Autopilot"), l);
    autopilot_ = NewControl<QCheckBox>(p0, "AutopilotCheckBox", QStringLiteral("Autopilot mode"));
    auto* speed =
        NewControl<RadioGroup>(p0, "SpeedRadioGroup", QStringLiteral("Speed vs Thoroughness"),
                               QStringList{QStringLiteral("Quick and dirty"), QStringLiteral("Medium"),
                                           QStringLiteral("Slow and thorough")});
    l->addWidget(autopilot_);
    l->addWidget(speed);
    fields_[AutopilotPage].flag(autopilot_, &TNmsOptions::NMSAutopilot);
    fields_[AutopilotPage].choice(speed, &TNmsOptions::NMSSpeed);

    QWidget* p1 = page(pages_, QStringLiteral("Distance Measure"), l);
    distance_ = NewControl<RadioGroup>(p1, "DistanceRadioGroup", QStringLiteral("Distance Measure"),
                                       DistanceMeasureNames());
    auto* ties = NewControl<RadioGroup>(
        p1, "NMSTieHandlingRadioGroup", QStringLiteral("Tie Handling"),
        QStringList{QStringLiteral("Do not penalize (Kruskal's primary approach)"),
                    QStringLiteral("Penalize unequal ordination distance (Kruskal's secondary approach)")});
    auto* mainMatrix = NewControl<QCheckBox>(p1, "MainMatrixCheckBox",
                                             QStringLiteral("Main matrix is already a distance matrix"));
    l->addWidget(distance_);
    l->addWidget(ties);
    l->addWidget(mainMatrix);
    fields_[DistancePage].choice(distance_, &TNmsOptions::NmsDistance);
    fields_[DistancePage].choice(ties, &TNmsOptions::NmsTieHandling);
    // A distance matrix is square: on any other main matrix the flag
    // cannot be set.
    fields_[DistancePage].add(
        [this, mainMatrix](const TNmsOptions& v) {
            // A stored 1 shows as unchecked when the present matrix is not square, and storing the
            // page then writes 0.
            mainMatrix->setChecked(squareMain_ && v.NMSMainMatrix == 1);
        },
        [mainMatrix](TNmsOptions& v) { v.NMSMainMatrix = mainMatrix->isChecked() ? 1 : 0; });

    QWidget* p2 = page(pages_, QStringLiteral("Parameter Setup"), l, true);
    // The cast is valid only because page() was called with form set to true, which makes it
    // create a QFormLayout.
    auto* form = static_cast<QFormLayout*>(l);
    auto* axes = entry(p2, "AxesEdit", 2);
    auto* realRuns = entry(p2, "RealRunsEdit", 4);
    auto* stable = entry(p2, "StableEdit", 9);
    auto* lastN = entry(p2, "LastNEdit", 3);
    // Three digits are enough for the largest count accepted (500).
    auto* maxIterations = entry(p2, "MaxIterationsEdit", 3);
    auto* stepLength = entry(p2, "StepLengthEdit", 8);
    for (QLineEdit* e : {axes, realRuns, lastN})
        SetDigitFilter(e);
    for (QLineEdit* e : {stable, stepLength})
        SetRealFilter(e, decimal);
    auto* stepDown =
        NewControl<QCheckBox>(p2, "StepDownCheckBox", QStringLiteral("Step down in dimensionality"));
    auto* coordinates = NewControl<RadioGroup>(
        p2, "CoordinatesRadioGroup", QStringLiteral("Source"),
        QStringList{QStringLiteral("Random numbers"), QStringLiteral("Read from graph file")});
    tavrel::app::RecentList& coordinateFiles = host.History("Coordinates History");
    // The shared history is pruned before the file chooser below is given it.
    PruneRecentList(coordinateFiles, RecentFileExists);
    graphFile_ = NewControl<FileChoice>(
        p2, "GraphFile", QString(), coordinateFiles, host.Folders(),
        FileChoice::Browse{false, QStringLiteral("Starting Coordinates File"),
                           QStringLiteral("Graph file (*.gph);;All files (*.*)"), QString(), true});
    form->addRow(QStringLiteral("Number of axes k"), axes);
    form->addRow(QStringLiteral("Number of runs with real data"), realRuns);
    form->addRow(QStringLiteral("Stability criterion"), stable);
    form->addRow(QStringLiteral("Iterations to evaluate stability"), lastN);
    form->addRow(QStringLiteral("Maximum number of iterations"), maxIterations);
    form->addRow(stepDown);
    form->addRow(QStringLiteral("Initial step length"), stepLength);
    form->addRow(QStringLiteral("Starting Coordinates"), coordinates);
    form->addRow(graphFile_);
    FieldBindings<TNmsOptions>& parameters = fields_[ParameterPage];
    parameters.typedText(axes, &TNmsOptions::Axes, 2);
    parameters.typedText(realRuns, &TNmsOptions::NMSRealRuns, 4);
    parameters.typedText(stable, &TNmsOptions::NMSStable, 9);
    parameters.typedText(lastN, &TNmsOptions::NMSLastN, 3);
    parameters.typedText(maxIterations, &TNmsOptions::MaxIterations, 4);
    parameters.flag(stepDown, &TNmsOptions::NMSStepDown);
    parameters.typedText(stepLength, &TNmsOptions::StepLength, 8);
    parameters.choice(coordinates, &TNmsOptions::Coordinates);
    // The page holds six like boxes: a refusal names the one it is about by
    // its label.
    const auto fieldOf = [form](QLineEdit* e) {
        auto* label = qobject_cast<QLabel*>(form->labelForField(e));
        return label ? label->text() : QString();
    };
    // The queued check runs long after the constructor has returned, so it copies the box, the
    // limits and fieldOf. RefuseOn is reached only when the value fails, and its result becomes
    // that of the check.
    const auto integer = [this, fieldOf](QLineEdit* e, int low, int high) {
        parameterChecks_.push_back([=, this] {
            return CheckIntegerEdit(e->text(), low, high, false, fieldOf(e)) || RefuseOn(ParameterPage, e);
        });
    };
    // Works like the integer helper, but the lower bound is fixed at 0.0 and only the upper one is
    // passed in.
    const auto real = [this, fieldOf](QLineEdit* e, float high) {
        parameterChecks_.push_back([=, this] {
            return CheckRealEdit(e->text(), false, 0.0f, high, fieldOf(e)) || RefuseOn(ParameterPage, e);
        });
    };
    // The order of these calls is the order of checking, which differs from the order of the rows
    // on the page. With 7 axes and 900 iterations only the axes are reported, because 7 is above 6
    // and the first failure ends the run.
    integer(axes, 1, 6);
    integer(maxIterations, 1, 500);
    real(stepLength, 5.0f);
    integer(realRuns, 1, 9999);
    real(stable, 99.0f);
    integer(lastN, 2, 999);
    // A starting file is required only for the second source, index 1. With random numbers the
    // first test is already true and the file is not looked at.
    parameterChecks_.push_back([this, coordinates] {
        return coordinates->index() != 1 || graphFile_->SelectionGiven() ||
               RefuseOn(ParameterPage, graphFile_->comboBox());
    });

    QWidget* p3 = page(pages_, QStringLiteral("Output Options"), l);
    // Capturing by reference is sound here because the helper is used only while the constructor
    // runs; it must not be stored for later.
    auto box = [&](const char* name, const QString& text, std::uint16_t TNmsOptions::*field) {
        auto* c = NewControl<QCheckBox>(p3, name, text);
        l->addWidget(c);
        fields_[OutputPage].flag(c, field);
        return c;
    };
    box("WriteDistanceCheckBox", QStringLiteral("Write distance matrix"), &TNmsOptions::WriteDistance);
    box("WriteCoordinatesCheckBox", QStringLiteral("Write starting coordinates"),
        &TNmsOptions::WriteCoordinates);
    box("ListStressCheckBox", QStringLiteral("List stress, etc. for each iteration"),
        &TNmsOptions::ListStress);
    box("WriteConfigurationCheckBox", QStringLiteral("Write final configuration for each run"),
        &TNmsOptions::WriteConfiguration);
    box("PlotDistanceCheckBox", QStringLiteral("Plot distance vs dissimilarity"), &TNmsOptions::PlotDistance);
    auto* randomization = box("RandomizationTestCheckBox", QStringLiteral("Randomization test"),
                              &TNmsOptions::NmsRandomizationTest);
    box("LogListCheckBox", QStringLiteral("Run log"), &TNmsOptions::NMSLogList);
    box("StressCheckBox", QStringLiteral("Plot stress vs iteration"), &TNmsOptions::NMSStress);
    auto* graphColumns =
        box("GraphColCheckBox",
            QStringLiteral("Calculate scores for ") + columns + QStringLiteral(" by weighted averaging"),
            &TNmsOptions::NMSGraphCol);
    auto* rotation = NewControl<RadioGroup>(p3, "RotationRadioGroup", QStringLiteral("Rotation"),
                                            QStringList{QStringLiteral("None"), QStringLiteral("Varimax"),
                                                        QStringLiteral("Orthogonal principal axes")});
    l->addWidget(rotation);
    fields_[OutputPage].choice(rotation, &TNmsOptions::Rotation);

    // Most of these controls have no member, so their pointers are copied into the function, which
    // outlives the constructor's locals. A capture by reference would dangle.
    enableRules_ = [=, this] {
        mainMatrix->setEnabled(squareMain_);
        // Clearing a checked box emits toggled and so runs the rules once more from within. The
        // nested run finds the box clear, no further signal follows, and the recursion ends.
        if (!squareMain_)
            mainMatrix->setChecked(false);
        // With ready-made distances there is no measure to choose. Disabling the group also makes
        // ChecksPass skip its test of the measure.
        const bool distanceMatrix = mainMatrix->isEnabled() && mainMatrix->isChecked();
        distance_->setEnabled(!distanceMatrix);
        graphColumns->setEnabled(!distanceMatrix);
        randomization->setEnabled(!distanceMatrix);

        const bool autopilot = autopilot_->isChecked();
        // Under autopilot the last two pages are closed to the user, but their controls keep their
        // values. The speed choice works the other way round and is open only under autopilot.
        pages_->setTabEnabled(ParameterPage, !autopilot);
        pages_->setTabEnabled(OutputPage, !autopilot);
        pages_->widget(ParameterPage)->setEnabled(!autopilot);
        pages_->widget(OutputPage)->setEnabled(!autopilot);
        speed->setEnabled(autopilot);

        graphFile_->SetChoiceEnabled(coordinates->index() == 1);
    };

    const OptionValues& ov = options_;
    // Loading comes before the signals are connected, so half-loaded pages do not trigger the
    // rules; the call at the end applies them once to the complete state.
    for (const auto& page : fields_)
        page.load(ov.NmsOptions);
    // The file name lies outside TNmsOptions and has no binding, so it is filled here and stored
    // separately.
    graphFile_->Fill(ov.NMSRandomFile);
    pages_->setCurrentIndex(RememberedPage());

    for (QCheckBox* c : {autopilot_, mainMatrix})
        connect(c, &QCheckBox::toggled, this, [this] { ApplyEnableRules(); });
    connect(coordinates, &RadioGroup::indexChanged, this, [this] { ApplyEnableRules(); });
    ApplyEnableRules();
}

// Defined here because the header only forward-declares TNmsOptions, the type that the bindings in
// fields_ are made for.
TNMSSetupForm::~TNMSSetupForm() = default;

void TNMSSetupForm::done(int result) {
    // A refused check may have changed the page in front. If a bad axis count brings up the
    // parameter page and the user then cancels, that page is the one remembered.
    RememberedPage() = pages_->currentIndex();
    SetupDialog::done(result);
}

// Must not be called before the constructor has assigned enableRules_, since calling an empty
// std::function throws.
void TNMSSetupForm::ApplyEnableRules() {
    enableRules_();
}

bool TNMSSetupForm::RefuseOn(int p, QWidget* widget) {
    // The page comes to the front first, because a control on a hidden page cannot take the focus.
    pages_->setCurrentIndex(p);
    return Refuse(widget);
}

bool TNMSSetupForm::ChecksPass() {
    // This test stands before the autopilot exit, so an unsuitable measure is refused in both
    // modes, unless a distance matrix has disabled the group.
    if (distance_->isEnabled() && !DistanceMeasureAccepted(table_, distance_->index()))
        return RefuseOn(DistancePage, distance_);
    // The parameter page is disabled under autopilot, so its boxes cannot hold up the dialog.
    if (autopilot_->isChecked())
        return true;
    for (const auto& check : parameterChecks_)
        if (!check())
            return false;
    return true;
}

void TNMSSetupForm::Store() {
    OptionValues& ov = options_;
    // Under autopilot the earlier file name stays as it was, while the loop below stores all pages
    // in either mode.
    if (!autopilot_->isChecked())
        ov.NMSRandomFile = graphFile_->Selected();
    for (const auto& page : fields_)
        page.store(ov.NmsOptions);
}

void TNMSSetupForm::LoadDefaults() {
    // The tab index serves directly as the index into fields_, so with the parameter page in front
    // only its controls are reset. The starting file is not bound and keeps its selection.
    fields_[pages_->currentIndex()].load(options_.DefaultNmsOptions);
    ApplyEnableRules();
}

void TNMSSetupForm::LoadAllDefaults() {
    // Resets the pages behind the front one as well, including those that autopilot has disabled.
    for (const auto& page : fields_)
        page.load(options_.DefaultNmsOptions);
    ApplyEnableRules();
}
