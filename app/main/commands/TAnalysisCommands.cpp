// Analysis commands of the Ordination and Groups menus.
#include "options/core/OptionValues.h"

#include "main/commands/TAnalysisCommands.h"
#include "main/core/TransferFileTypes.h"
#include "main/core/TransferOptionsLoan.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/DataConvertCsvConverter.h"
#include "main/runner/GaugeLoader.h"
#include "main/commands/SummaryCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/hosts/RunQuestions.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/FileUtils.h"
#include "options/core/OutsideModuleOptionFiles.h"
#include "options/core/PrerequisiteMessages.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "options/ClusterDistances.h"
#include "options/RadioGroup.h"
#include "options/TBMRPPGroupWeightForm.h"
#include "options/TBcordDeviationForm.h"
#include "options/TBcordEndpointMethodForm.h"
#include "options/TBcordPickListForm.h"
#include "options/TBcordSetupForm.h"
#include "options/TBcordSubjectiveForm.h"
#include "options/TCCASetupForm.h"
#include "options/TCompareScoresForm.h"
#include "options/TDecoranaSetupForm.h"
#include "options/TFuzzyOrderForm.h"
#include "options/TIndicatorSetupForm.h"
#include "options/TMRPPGroupWeightForm.h"
#include "options/TPerMANOVAForm.h"
#include "options/TRDASetupForm.h"
#include "options/TRaSetupForm.h"
#include "options/core/GroupingSelection.h"
#include "options/TClustrBetaForm.h"
#include "options/TClustrGroupForm.h"
#include "options/TClustrSetupForm.h"
#include "options/TClustrSetupTwoWayForm.h"
#include "options/TClustrWarningForm.h"
#include "options/TFourthCornerForm.h"
#include "options/TDescribeForm.h"
#include "options/TMantelTestForm.h"
#include "options/TMatrixWarningForm.h"
#include "options/TNMSScoreForm.h"
#include "options/TNMSSetupForm.h"
#include "options/TNMSUserFlagForm.h"
#include "options/TPCASetupForm.h"
#include "options/TPCoASetupForm.h"
#include "options/TRandomNumbersForm.h"
#include "options/TTwinSpanForm.h"
#include "options/TWeightedAveragingForm.h"
#include "options/core/OptionsFileWriter.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkCosts.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QThread>

using namespace tavrel::app;
namespace wf = tavrel::workfiles;

namespace {

// Distance measures by their 0-based place in the list of eleven.
constexpr int ChiSquaredDistance = 6;
constexpr int EuclideanDistance = 3;
// A value of ClustrMethod, not a distance measure. That it equals ChiSquaredDistance is chance, as
// the two count places in different lists.
constexpr int FlexibleBetaMethod = 6;

// The limit is in bytes of the file encoding, not in characters; RandomNumbers passes 4 for the
// seed and 5 for the runs.
std::string cut(const QString& text, std::size_t bytes) {
    return platform::toFileText(text, bytes);
}

// The module first writes the main matrix in the condensed format; the
// variant value tells it which analysis follows.
void SetCondensedExport(OptionValues& ov, std::uint16_t dcara) {
    // This overwrites four fields of the shared options. Both callers construct a
    // TransferOptionsLoan on the same options first, so that the loan sees the values from before
    // the change; keep that order.
    ov.ImportExportOption = 2;
    ov.FileType = StoredFileType(TransferFileType::Condensed);
    ov.DCARA = dcara;
    ov.ExportName = "DECO.FIL";
}

// The source, seed and runs a module keeps in its own settings file. The
// entries' lengths already hold seed and runs to what the file takes.
template <class Settings> TAnalysisCommands::RandomItems ModuleRandomItems(Settings& settings) {
    // RandomNumbers assigns through the first three members, so its answers land directly in
    // `settings`, and the caller can write them to the module's file without copying anything
    // back.
    return {settings.RandomSource, settings.Seed, settings.Runs, 0, QString()};
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order here. groups_
// takes checks_, and converter_ takes its first value from moduleConverter_, so checks_ and
// moduleConverter_ have to be declared before their users.
TAnalysisCommands::TAnalysisCommands(TAnalysisRunner& runner, SlotGuard& slotGuard,
                                     AnalysisCommandsHost& host)
    : runner_(runner), slotGuard_(slotGuard), host_(host), checks_(runner, host),
      groups_(host, checks_, runner), moduleConverter_(std::make_unique<DataConvertCsvConverter>(runner)),
      converter_(moduleConverter_.get()), summary_(std::make_unique<SummaryCommands>(runner, host, *this)) {}

// Defined in this file because destroying the unique_ptr members needs the full definitions of
// their classes, which the includes above provide.
TAnalysisCommands::~TAnalysisCommands() = default;

// The converter passed in is not owned here and has to outlive its use by the commands. Null goes
// back to the built-in converter, so converter_ never becomes null through this call.
void TAnalysisCommands::SetCsvConverter(MatrixCsvConverter* converter) {
    converter_ = converter ? converter : moduleConverter_.get();
}

// Anything but Accepted counts as a cancel. The commands then return at once, which is why they
// put their launch settings after the last dialog where they can.
bool TAnalysisCommands::ShowSetup(QDialog& dialog) {
    return host_.ExecDialog(dialog) == QDialog::Accepted;
}

// Asks for the run's title. The form works on the session's options, so a confirmed title needs no
// handing over to the launch.
bool TAnalysisCommands::GetDescription(const QString& caption) {
    TDescribeForm form(runner_.session().options(), caption, host_.DescriptionHistory(),
                       host_.DialogParent());
    return ShowSetup(form);
}

// Shows the seed and runs dialog and stores the answers in the fields that `items` refers to. The
// struct is const, but its source, seed and runs refer to the caller's own option fields, so the
// assignments change those. A cancel returns false before the first assignment, leaving them
// untouched.
bool TAnalysisCommands::RandomNumbers(const QString& caption, const RandomItems& items, int minimumRuns,
                                      bool runsEnabled) {
    TRandomNumbersForm form(host_.DialogParent());
    form.setWindowTitle(caption);
    form.Load(items.source, platform::fromFileText(items.seed), platform::fromFileText(items.runs));
    form.SetDefaults(items.defaultSource, items.defaultRuns);
    form.SetMinimumRuns(minimumRuns);
    form.SetRunsEnabled(runsEnabled);
    if (!ShowSetup(form))
        return false;
    items.source = form.Source();
    items.seed = cut(form.Seed(), 4);
    // With the runs entry disabled the stored count is kept. NMS relies on this: without its
    // randomization test it asks for seeds, and the runs set for an earlier test survive.
    if (runsEnabled)
        items.runs = cut(form.Runs(), 5);
    return true;
}

// Serves the setup forms that take options, slot table, host and parent in this order. The form is
// destroyed on return, before the command opens its next dialog; the commands read the choices
// from the session's options afterwards.
template <class Form> bool TAnalysisCommands::ShowHostSetup() {
    Form setup(runner_.session().options(), runner_.session().slotTable(), host_, host_.DialogParent());
    return ShowSetup(setup);
}

// The distance and the graph flag are set before the launch, so they are in place while the module
// runs. `varianceDistance` is a 0-based place in the list of distance measures, either fixed by
// the analysis or taken from its options.
void TAnalysisCommands::RunWithGraph(int varianceDistance, const QString& module) {
    host_.SetVarianceDistance(varianceDistance);
    runner_.state().GraphExpected = true;
    runner_.DoFunction(module);
}

// The last gate before a launch: each command passes through here, directly or by
// CsvWorkQuestions, before its analysis module runs. `slotList` names the windows whose files the
// run would replace. The title is asked first, so a cancel there raises no question about those
// files.
bool TAnalysisCommands::TitleAndSlots(const QString& title, std::initializer_list<int> slotList) {
    if (!GetDescription(title))
        return false;
    // While recording the launch is written down, not run: no result or
    // graph file is replaced, so none is asked about.
    if (runner_.state().BatchRecording)
        return true;
    // The files are let go only when every question passed, the launch's
    // own among them: a Cancel or a refusal at a later one leaves the
    // earlier windows with their files.
    return AskRunQuestions(slotGuard_, runner_, slotList);
}

// ---- Ordination -------------------------------------------------------------

void TAnalysisCommands::PCAClick() {
    // The order of the tests matters because || stops at the first refusal: the data are looked at
    // after the matrix is known to be open, and the user gets one message rather than several.
    if (!checks_.MatrixOpen(MainSlot, help::Pca) || !checks_.DataOK(MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    if (!ShowHostSetup<TPCASetupForm>())
        return;
    OptionValues& ov = runner_.session().options();
    TPcaOptions& o = ov.PcaOptions;
    // The randomization fields are edited in place. The dialog also gets the program's default
    // source and a default of 999 runs, and the final argument sets 1 as the fewest runs it takes.
    // Without the test the dialog is skipped and the stored seeds stay.
    if (o.PCARandomizationTest == 1 &&
        !RandomNumbers(QStringLiteral("PCA Random Numbers"),
                       {o.PcaRandomOption, o.PcaRandomSeeds, o.PcaRandomizationRuns,
                        ov.DefaultPcaOptions.PcaRandomOption, QStringLiteral("999")},
                       1))
        return;
    if (!TitleAndSlots(QStringLiteral("Principal Components Analysis"), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // PCA has no distance choice of its own, so the graph gets the Euclidean place, 3, whatever
    // other analyses have used.
    RunWithGraph(EuclideanDistance, QStringLiteral("PRINCAXES7"));
}

void TAnalysisCommands::PCoAClick() {
    // Unlike PCA, this command does not refuse categorical columns.
    if (!checks_.MatrixOpen(MainSlot, help::Pcoa) || !checks_.DataOK(MainSlot))
        return;
    if (!ShowHostSetup<TPCoASetupForm>())
        return;
    OptionValues& ov = runner_.session().options();
    TPCoAOptions& o = ov.PCoAOptions;
    if (o.PCoARandomizationTest == 1 &&
        !RandomNumbers(QStringLiteral("PCoA Random Numbers"),
                       {o.PCoARandomOption, o.PCoARandomSeeds, o.PCoARandomizationRuns,
                        ov.DefaultPCoAOptions.PCoARandomOption, QStringLiteral("999")},
                       1))
        return;
    if (!TitleAndSlots(QStringLiteral("Principal Coordinates Analysis"), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // Here the distance is the user's choice from the setup form, so the graph's variance is
    // measured with the same one as the ordination.
    RunWithGraph(o.PCoADistance, QStringLiteral("PRINCOORDS7"));
}

void TAnalysisCommands::NMSClick() {
    if (!checks_.MatrixOpen(MainSlot, help::Nms) || !checks_.DataOK(MainSlot))
        return;
    if (!ShowHostSetup<TNMSSetupForm>())
        return;
    OptionValues& ov = runner_.session().options();
    TNmsOptions& o = ov.NmsOptions;
    // Random starting coordinates need seeds; the runs entry matters only
    // with the randomization test.
    if (o.Coordinates == 0 && o.NMSAutopilot == 0 &&
        !RandomNumbers(QStringLiteral("NMS Random Numbers"),
                       {o.NMSRandomOption, o.NMSRandomSeeds, o.NmsRandomizationRuns,
                        ov.DefaultNmsOptions.NMSRandomOption, QStringLiteral("249")},
                       1, o.NmsRandomizationTest == 1))
        return;
    if (!TitleAndSlots(QStringLiteral("NMS"), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    RunWithGraph(o.NmsDistance, QStringLiteral("RANKSCALING7"));

    // The chart is kept for the Graph menu after every run that drew it; its
    // window opens by itself only when stress was to be plotted against
    // iteration (the autopilot leaves the output choices aside).
    const QString chart = runner_.workFile(wf::NmsChartFile);
    // An error file marks a failed run, so a chart file found beside it is not offered. Both tests
    // come after DoFunction because they look at what the run left in the work folder.
    if (!QFileInfo::exists(runner_.workFile(wf::ErrorFile)) && QFileInfo::exists(chart))
        host_.ShowNmsChart(chart, o.NMSStress == 1 || o.NMSAutopilot == 1);
    else
        host_.HideNmsChart();
    // Needed on both branches, since the chart may just have appeared or gone and the menus have
    // to follow.
    host_.UpdateMenus();
}

void TAnalysisCommands::NMSScoresClick() {
    if (!checks_.MatrixOpen(MainSlot, help::NmsScores) || !checks_.DataOK(MainSlot))
        return;
    // The message has to be answered with 1 to go on; once the user has suppressed it, the command
    // goes straight to the setup form.
    if (!host_.SuppressNMSScoresMsg() && host_.NMSScoresMsg() != 1)
        return;
    if (!ShowHostSetup<TNMSScoreForm>())
        return;
    // The second form is shown only for Flag 1; with another value the setup form's choices are
    // enough to launch.
    if (runner_.session().options().NmsScoresOptions.Flag == 1) {
        TNMSUserFlagForm flag(runner_.session().options(), host_.DecimalSeparator(), host_.DialogParent());
        if (!ShowSetup(flag))
            return;
    }
    // Only the result window is listed, and the module is started with DoFunction instead of
    // RunWithGraph: no graph is announced and no row or column file is put to the question.
    if (!TitleAndSlots(QStringLiteral("NMS Scores"), {ResultSlot}))
        return;
    runner_.DoFunction(QStringLiteral("PLACEROWS7"));
}

void TAnalysisCommands::BrayClick() {
    if (!checks_.MatrixOpen(MainSlot, help::BrayCurtis) || !checks_.DataOK(MainSlot))
        return;
    {
        // The braces end the form's life before the next dialog opens. The other commands use the
        // same pattern, and for this reason whatever is needed later has to be in the options or
        // copied out before the closing brace.
        TBcordSetupForm setup(runner_.session().options(), runner_.session().slotTable(),
                              host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    int subjectiveAxes = 0;
    // Endpoint choice 2 adds one form, choice 3 adds up to two forms and a pick list for each
    // subjective axis, and other choices go straight to the title. subjectiveAxes stays 0 except
    // for choice 3, and that later decides whether a list is lent to the run.
    if (ov.BcordOptions.BcordEndPoint == 2) {
        TBcordDeviationForm deviation(runner_.session().options(), host_.DialogParent());
        if (!ShowSetup(deviation))
            return;
    } else if (ov.BcordOptions.BcordEndPoint == 3) {
        {
            TBcordSubjectiveForm subjective(runner_.session().options(), host_.DialogParent());
            if (!ShowSetup(subjective))
                return;
        }
        subjectiveAxes = QString::fromStdString(ov.BcordNSEPA).toInt();
        // The method is asked only when some axes are left without endpoints picked by the user.
        // With BcordNSEPA "2" and Axes "3", 2 < 3 shows the form; with "3" and "3" it is skipped.
        // Text that is not a number reads as 0, which means no pick lists.
        if (subjectiveAxes < QString::fromStdString(ov.BcordOptions.Axes).toInt()) {
            TBcordEndpointMethodForm method(runner_.session().options(), host_.DialogParent());
            if (!ShowSetup(method))
                return;
        }
        // The list is a member and keeps the picks of the last run, so it has to be emptied before
        // the first axis. The forms share it from axis to axis. A cancel half way leaves a partial
        // list, which the next run clears here.
        bcordEndpoints_.clear();
        for (int axis = 1; axis <= subjectiveAxes; ++axis) {
            TBcordPickListForm pick(runner_.session().slotTable(), bcordEndpoints_, host_.DialogParent());
            pick.SetAxis(axis);
            if (!ShowSetup(pick))
                return;
        }
    }
    if (!TitleAndSlots(QStringLiteral("Bray-Curtis"), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // The run borrows a pointer to the member list, so the list must not change until the launch
    // returns.
    if (subjectiveAxes > 0)
        runner_.state().ChoiceList = &bcordEndpoints_;
    RunWithGraph(ov.BcordOptions.BcordDistance, QStringLiteral("ENDPOINTORD7"));
    // Taken back after each run, so that the next module launched does not find the endpoints of
    // this one.
    runner_.state().ChoiceList = nullptr;
}

// Runs CCA (0), RDA (1) or dbRDA (2). The variant picks the form, indexes the titles and is stored
// for the module, so it must stay within 0 to 2. RDA and dbRDA share one form and one set of
// options, so seeds and runs entered for one show up in the other.
void TAnalysisCommands::ConstrainedRun(std::uint16_t variant, help::Topic helpContext) {
    if (!checks_.MainAndSecondOK(helpContext) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    if (variant == 0) {
        TCCASetupForm setup(runner_.session().options(), runner_.session().slotTable(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    } else {
        TRDASetupForm setup(runner_.session().options(), runner_.session().slotTable(), host_.DialogParent());
        // Has to come before the form is shown, as it switches the RDA form to its distance-based
        // version.
        if (variant == 2)
            setup.SetDistanceBased();
        if (!ShowSetup(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    static const char* const titles[] = {"CCA", "RDA", "dbRDA"};
    if (variant == 0) {
        TCcaOptions& o = ov.CcaOptions;
        if (o.CcaRandomizationTest == 1 &&
            !RandomNumbers(QStringLiteral("CCA Random Numbers"),
                           {o.CcaRandomOption, o.CcaRandomSeeds, o.CcaRandomizationRuns,
                            ov.DefaultCcaOptions.CcaRandomOption, QStringLiteral("999")},
                           1))
            return;
    } else {
        TRdaOptions& o = ov.RdaOptions;
        if (o.RdaRandomizationTest == 1 &&
            !RandomNumbers(QStringLiteral("RDA Random Numbers"),
                           {o.RdaRandomOption, o.RdaRandomSeeds, o.RdaRandomizationRuns,
                            ov.DefaultRdaOptions.RdaRandomOption, QStringLiteral("999")},
                           1))
            return;
    }
    if (!TitleAndSlots(QString::fromLatin1(titles[variant]), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // Written after the last question, so a cancelled command leaves the previous variant. For
    // dbRDA this stores 2, the title was titles[2], and the graph gets the Euclidean distance; CCA
    // stores 0 and gets chi-squared.
    ov.CCA = variant;
    RunWithGraph(variant == 0 ? ChiSquaredDistance : EuclideanDistance, QStringLiteral("CONSTRORD7"));
}

void TAnalysisCommands::CCAClick() {
    ConstrainedRun(0, help::Cca);
}
void TAnalysisCommands::RDAClick() {
    ConstrainedRun(1, help::Rda);
}
void TAnalysisCommands::dbRDAClick() {
    ConstrainedRun(2, help::Rda);
}

void TAnalysisCommands::WeightedAveragingClick() {
    if (!checks_.MatrixOpen(MainSlot, help::WeightedAveraging) || !checks_.DataOK(MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    // A slot without a window has no open matrix. One of the two is enough at this point; whether
    // the one the user picks is open is tested after the form.
    if (!runner_.session().slotTable().record(SecondSlot).window &&
        !runner_.session().slotTable().record(TraitsSlot).window) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Second or traits matrix required for this analysis."),
                                  QString(), platform::Ok | platform::Help, platform::Ok,
                                  help::helpFor(help::WeightedAveraging));
        return;
    }
    int weights = SecondSlot;
    {
        TWeightedAveragingForm setup(runner_.session().slotTable(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
        // The form's answer is one below the slot number. Adding 1 makes it a slot, and the test
        // after the block lets only the second and traits slots through, so no other number
        // reaches the slot table as weights.
        weights = setup.WeightsMatrix() + 1;
    }
    if (weights != SecondSlot && weights != TraitsSlot)
        return;
    // The chosen matrix may be the one that is not open.
    if (!checks_.MatrixOpen(weights, help::WeightedAveraging) || !checks_.DataOK(weights) ||
        RejectCategoricalForMath(runner_.session().slotTable(), weights))
        return;
    // Weighted averages of the main matrix's columns need one weight row per
    // main column.
    if (runner_.session().slotTable().record(weights).dataRows !=
        runner_.session().slotTable().record(MainSlot).dataColumns) {
        // Reached when the sizes differ: a main matrix of 40 columns with a weight matrix of 38
        // rows stops here, while 40 rows would go on. The form only informs; the command ends
        // whatever button closes it.
        TMatrixWarningForm warning(runner_.session().slotTable(), host_.DialogParent());
        warning.SetMatrix(weights);
        warning.SetRowLabelsVisible(false);
        warning.SetOperation(QStringLiteral("weighted averaging."), QStringLiteral("Weighted averaging"));
        warning.SetHelpContext(help::WeightedAveraging);
        host_.ExecDialog(warning);
        return;
    }
    if (!TitleAndSlots(QStringLiteral("Weighted Averaging"), {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // The product AE of the main matrix and the weights, each row divided by
    // its total, is the weighted average of the weights in every row.
    TMultiplyOptions& m = runner_.session().options().MultiplyOptions;
    // For a main row of 1 and 3 with weights 10 and 20, the product is 1 x 10 + 3 x 20 = 70 and
    // the row total 4, so the score is 17.5. The fields are set after the last question, so a
    // cancel leaves the multiplication options alone.
    m.MultiplyType = 4;
    m.Normalize = 0;
    m.Divide = 2;
    m.Multiply = static_cast<std::uint16_t>(weights);
    // The flag is set directly because there is no distance measure to hand to RunWithGraph.
    runner_.state().GraphExpected = true;
    runner_.DoFunction(QStringLiteral("MATMULTIPLY7"));
}

// Shared by DCA (1) and RA (2). Each has its own setup form, but both keep their randomization
// settings in DcaOptions, so seeds and runs carry over between them. `caption` serves as the run's
// title and as the start of the random numbers caption.
void TAnalysisCommands::DetrendedRun(std::uint16_t dcara, const QString& caption, help::Topic helpContext) {
    if (!checks_.MatrixOpen(MainSlot, helpContext) || !checks_.DataOK(MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    if (dcara == 1) {
        TDecoranaSetupForm setup(runner_.session().options(), host_.DecimalSeparator(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    } else {
        TRaSetupForm setup(runner_.session().options(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    TDcaOptions& o = ov.DcaOptions;
    if (o.DcaRaRandomizationTest == 1 &&
        !RandomNumbers(caption + QStringLiteral(" Random Numbers"),
                       {o.DcaRandomOption, o.DcaRandomSeeds, o.DcaRandomizationRuns,
                        ov.DefaultDcaOptions.DcaRandomOption, QStringLiteral("999")},
                       1))
        return;
    if (!TitleAndSlots(caption, {ResultSlot, RowSlot, ColumnSlot}))
        return;
    // A named local, so it lives until the function returns and covers the whole run. An unnamed
    // temporary would end on this line, before the launch has used the changed fields.
    const TransferOptionsLoan condensedCopy(ov);
    SetCondensedExport(ov, dcara);
    RunWithGraph(ChiSquaredDistance, QStringLiteral("DETRENDORD7"));
}

void TAnalysisCommands::DCAClick() {
    DetrendedRun(1, QStringLiteral("DCA"), help::Dca);
}
void TAnalysisCommands::RAClick() {
    DetrendedRun(2, QStringLiteral("RA"), help::Ra);
}

void TAnalysisCommands::CompareScoresClick() {
    {
        TCompareScoresForm setup(runner_.session().options(), host_, host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    if (!TitleAndSlots(QStringLiteral("Compare Scores"), {ResultSlot}))
        return;
    // This module also runs the Mantel test, and the flag tells it which of the two is wanted: 1
    // here, 0 there. Each command writes it just before launching, because the options keep the
    // value of the other.
    runner_.session().options().MantelFlag = 1;
    runner_.DoFunction(QStringLiteral("MATCORRTEST7"));
}

// ---- Groups -------------------------------------------------------------------

bool TAnalysisCommands::ClusterFollowUps(bool twoWay) {
    // Asks what the setup choices still leave open: a doubtful linkage, the beta value, the
    // grouping variable. It reads the options that the setup form has just filled, so it has to
    // run after that form is accepted. False means the user cancelled one of the forms.
    const TClusterOptions& o = runner_.session().options().ClusterOptions;
    // The two-way analysis always computes its own distances, and only the
    // one-way analysis counts Gower ignore 0,0 among the unsuited measures.
    const bool distancesGiven = !twoWay && o.MainDistanceMatrix == 1;
    // A one-way run on a ready distance matrix skips the check, as the chosen measure is not used
    // to compute anything. MainDistanceMatrix may still be 1 from a one-way run when the two-way
    // command starts, hence the !twoWay in distancesGiven.
    if (!distancesGiven && ClusterLinkageIncompatible(o.ClustrDistance, o.ClustrMethod, !twoWay)) {
        TClustrWarningForm warning(o.ClustrMethod, host_.DialogParent());
        // The warning is not a refusal: accepting it keeps the chosen combination and goes on to
        // the other forms.
        if (!ShowSetup(warning))
            return false;
    }
    if (o.ClustrMethod == FlexibleBetaMethod) {
        TClustrBetaForm beta(runner_.session().options(), host_.DecimalSeparator(), host_.DialogParent());
        if (!ShowSetup(beta))
            return false;
    }
    // Adding a group variable belongs to the one-way analysis, so an AddGroup left at 1 does not
    // open this form in a two-way run.
    if (!twoWay && o.AddGroup == 1) {
        TClustrGroupForm group(runner_.session().options(), runner_.session().slotTable(),
                               host_.DialogParent());
        if (!ShowSetup(group))
            return false;
    }
    return true;
}

void TAnalysisCommands::ClusterAnalysisClick() {
    if (!checks_.MatrixOpen(MainSlot, help::ClusterAnalysis) || !checks_.DataOK(MainSlot))
        return;
    {
        // The lambda lets the form itself test whether the second matrix fits the main one and
        // passes its data check, so a run that does not need a second matrix is not refused for
        // lacking one. It captures `this`, which outlives the local form.
        TClustrSetupForm setup(
            runner_.session().options(), runner_.session().slotTable(),
            [this] { return checks_.StandsMatch(MainSlot, SecondSlot) && checks_.DataOK(SecondSlot); },
            host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    if (!ClusterFollowUps(false))
        return;
    if (!TitleAndSlots(QStringLiteral("Cluster"), {ResultSlot}))
        return;
    // One module does both cluster analyses, and the options still hold the flag of the last one,
    // so each command sets it before launching.
    runner_.session().options().ClusterTwoWay = 0;
    runner_.DoFunction(QStringLiteral("HIERJOIN7"));
}

void TAnalysisCommands::TwoWayClusterAnalysisClick() {
    if (!checks_.MatrixOpen(MainSlot, help::TwoWayCluster) || !checks_.DataOK(MainSlot))
        return;
    {
        TClustrSetupTwoWayForm setup(runner_.session().options(), runner_.session().slotTable(),
                                     host_.DialogParent());
        // && runs the follow-up forms only after the setup is accepted, since they depend on its
        // choices.
        if (!ShowSetup(setup) || !ClusterFollowUps(true))
            return;
    }
    if (!TitleAndSlots(QStringLiteral("Two-way Cluster"), {ResultSlot}))
        return;
    OptionValues& ov = runner_.session().options();
    ov.ClusterTwoWay = 1;
    // The module compares this with the age it last saw to know whether the
    // main matrix changed since the previous two-way run.
    const QFileInfo info(QString::fromStdString(runner_.session().slotTable().record(MainSlot).path));
    // The value is compared as text, so a change of format would make an unchanged matrix look
    // changed. Month, day and hour carry no leading zero and the clock has 12 hours: 14:07:09 is
    // written as 2:07:09 PM. A main matrix without a file on disk gives an empty text.
    ov.TwoWayMainFileAge =
        info.exists() ? info.lastModified().toString(QStringLiteral("M/d/yyyy h:mm:ss AP")).toStdString()
                      : "";
    runner_.DoFunction(QStringLiteral("HIERJOIN7"));
}

void TAnalysisCommands::MRPPClick() {
    const QString analysis = QStringLiteral("MRPP ");
    // Comes before the checks because the answer decides which matrices have to be checked.
    if (!groups_.ChooseGroupingMatrix(analysis, help::Mrpp))
        return;
    OptionValues& ov = runner_.session().options();
    if (!checks_.MatrixOpen(MainSlot, help::Mrpp) || !checks_.DataOK(MainSlot))
        return;
    // Value 1 takes the groups from the second matrix, which must then match the main matrix's
    // stands and have valid data. For another choice the second matrix plays no part and is not
    // tested.
    if (ov.MRPPGroupingMatrix == 1 &&
        (!checks_.StandsMatch(MainSlot, SecondSlot) || !checks_.DataOK(SecondSlot)))
        return;
    // The warning looks at the variable just chosen, so the two calls cannot change places; a
    // refusal at the first skips the second.
    if (!groups_.ChooseGroupingVariable(analysis, help::Mrpp) ||
        !groups_.GroupingVariableWarning(analysis, help::Mrpp))
        return;
    {
        TMRPPGroupWeightForm setup(runner_.session().options(), runner_.session().slotTable(),
                                   host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    // Groups can be left out only once the grouping variable is settled, so this follows the
    // choice and its warning.
    if (!groups_.ExcludeGroups(analysis, help::Mrpp))
        return;
    if (!TitleAndSlots(QStringLiteral("MRPP"), {ResultSlot}))
        return;
    runner_.DoFunction(QStringLiteral("GROUPPERM7"));
}

void TAnalysisCommands::MRBPClick() {
    if (!checks_.MainAndSecondOK(help::BlockedMrpp) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    // The second matrix is required here, so it is set as the source of the groups without asking.
    // MRPP and the indicator analyses use the same field, which therefore stays 1 after this
    // command.
    runner_.session().options().MRPPGroupingMatrix = 1;
    const QString analysis = QStringLiteral("Blocked MRPP (MRBP) ");
    // The grouping variable is chosen and checked before the blocking variable is asked for, so
    // the user settles one problem at a time. Any refusal ends the command before the weights
    // form.
    if (!groups_.ChooseGroupingVariable(analysis, help::BlockedMrpp) ||
        !groups_.GroupingVariableWarning(analysis, help::BlockedMrpp) ||
        !groups_.ChooseBlockingVariable(analysis, help::BlockedMrpp) ||
        !groups_.BlockingVariableWarning(analysis, help::BlockedMrpp))
        return;
    {
        TBMRPPGroupWeightForm setup(runner_.session().options(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    if (!groups_.ExcludeGroups(analysis, help::BlockedMrpp))
        return;
    if (!TitleAndSlots(analysis, {ResultSlot}))
        return;
    runner_.DoFunction(QStringLiteral("BLOCKPERM7"));
}

void TAnalysisCommands::TWINSPANClick() {
    // The Groups menu is enabled only while a main matrix is open.
    if (!checks_.DataOK(MainSlot) || RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    {
        TTwinSpanForm setup(runner_.session().options(), host_.DecimalSeparator(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    if (!TitleAndSlots(QStringLiteral("TWINSPAN"), {ResultSlot}))
        return;
    // Taken after the questions, so a cancelled command never touches the export fields, and
    // before the next line overwrites them.
    const TransferOptionsLoan condensedCopy(runner_.session().options());
    // 3 is the value for this analysis, beside 1 and 2 that DetrendedRun passes for DCA and RA.
    SetCondensedExport(runner_.session().options(), 3);
    runner_.DoFunction(QStringLiteral("DIVISPLIT7"));
}

void TAnalysisCommands::IndicatorSpeciesAnalysisClick() {
    if (!checks_.DataOK(MainSlot) || RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    const QString analysis = QStringLiteral("Indicator Species Analysis ");
    // The matrix comes first, because the variable is then chosen from it; the warning in turn
    // needs the variable.
    if (!groups_.ChooseGroupingMatrix(analysis, help::IndicatorSpecies) ||
        !groups_.ChooseGroupingVariable(analysis, help::IndicatorSpecies) ||
        !groups_.GroupingVariableWarning(analysis, help::IndicatorSpecies))
        return;
    {
        TIndicatorSetupForm setup(runner_.session().options(), host_.DecimalSeparator(),
                                  host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    if (!groups_.ExcludeGroups(analysis, help::IndicatorSpecies))
        return;
    // The 0 asks for the plain form of the analysis; the blocked command passes 1 to the same
    // method.
    RunIndicator(QStringLiteral("Indicator Random Numbers"), QStringLiteral("Indicator Species Analysis"), 0);
}

void TAnalysisCommands::BlockedIndicatorSpeciesAnalysisClick() {
    if (!checks_.MainAndSecondOK(help::BlockedIndicatorSpecies) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
        return;
    OptionValues& ov = runner_.session().options();
    // As for MRBP, both variables come from the second matrix, so the source is set and not asked.
    ov.MRPPGroupingMatrix = 1;
    const QString analysis = QStringLiteral("Blocked Indicator Species Analysis ");
    // This choice is given its own label to tell it from the blocking variable, which is asked for
    // next.
    if (!groups_.ChooseGroupingVariable(analysis, help::BlockedIndicatorSpecies,
                                        QStringLiteral("Grouping Var")) ||
        !groups_.GroupingVariableWarning(analysis, help::BlockedIndicatorSpecies) ||
        !groups_.ChooseBlockingVariable(analysis, help::BlockedIndicatorSpecies))
        return;
    {
        TIndicatorSetupForm setup(runner_.session().options(), host_.DecimalSeparator(),
                                  host_.DialogParent());
        // Has to precede ShowSetup, because the dialog is already closed when that returns.
        setup.SetBlocked();
        if (!ShowSetup(setup))
            return;
    }
    if (!groups_.ExcludeGroups(analysis, help::BlockedIndicatorSpecies))
        return;
    RunIndicator(QStringLiteral("Blocked Indicator Random Numbers"), analysis, 1);
}

// Both forms of indicator species analysis: random numbers when the test is
// asked for, the title, then fidelval7 with the form it is to run.
void TAnalysisCommands::RunIndicator(const QString& randomCaption, const QString& title, int blocked) {
    OptionValues& ov = runner_.session().options();
    TIndicatorOptions& o = ov.IndicatorOptions;
    // The dialog is offered 4999 default runs, where most of the ordinations offer 999; both fit
    // the 5 bytes that RandomNumbers keeps.
    if (o.IndicatorRandomizationTest == 1 &&
        !RandomNumbers(randomCaption,
                       {o.IndicatorRandomOption, o.IndicatorRandomSeeds, o.IndicatorRandomizationRuns,
                        ov.DefaultIndicatorOptions.IndicatorRandomOption, QStringLiteral("4999")},
                       1))
        return;
    if (!TitleAndSlots(title, {ResultSlot}))
        return;
    // The cast follows the field's own type, so 0 and 1 pass without a narrowing warning even if
    // that type changes. The value is written at each launch because both forms share one module.
    ov.BlockedISA = static_cast<decltype(ov.BlockedISA)>(blocked);
    runner_.DoFunction(QStringLiteral("FIDELVAL7"));
}

void TAnalysisCommands::MantelTestClick() {
    if (!checks_.MainAndSecondOK(help::MantelTest))
        return;
    {
        TMantelTestForm setup(runner_.session().options(), runner_.session().slotTable(), host_,
                              host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    OptionValues& ov = runner_.session().options();
    TMantelTestOptions& o = ov.MantelTestOptions;
    // A partial Mantel test needs random numbers even when the plain randomization test is off:
    // values 0 and 1 for the two fields still bring up the dialog.
    if ((o.MantelRandomizationTest == 1 || o.PartialMantel == 1) &&
        !RandomNumbers(QStringLiteral("Mantel Test Random Numbers"),
                       {o.MantelRandomOption, o.MantelRandomSeeds, o.MantelRandomizationRuns,
                        ov.DefaultMantelTestOptions.MantelRandomOption, QStringLiteral("999")},
                       1))
        return;
    if (!TitleAndSlots(QStringLiteral("Mantel Test"), {ResultSlot}))
        return;
    // Undoes the 1 that Compare Scores leaves behind; without it the shared module could run the
    // wrong analysis.
    ov.MantelFlag = 0;
    runner_.DoFunction(QStringLiteral("MATCORRTEST7"));
}

// Shows the setup form, then warns about each factor in use. The form gets the session's grouping
// selection, and the columns are read back from there after it closes. False means a cancel or a
// refused warning, and the caller stops.
bool TAnalysisCommands::PerMANOVASetup(std::uint16_t sumF) {
    {
        TPerMANOVAForm setup(runner_.session().groupingSelection(), runner_.session().options(),
                             runner_.session().slotTable(), host_.DialogParent());
        if (sumF)
            setup.SetSumF();
        if (!ShowSetup(setup))
            return false;
    }
    const TPerMANOVAOptions& o = runner_.session().options().PerMANOVAOptions;
    const TChildParams& second = runner_.session().slotTable().record(SecondSlot);
    // Guards the lookup against a column that is not there. With 4 column types, columns 0 to 3
    // give their type, while -1 and 4 give an empty text instead of reading outside the vector.
    const auto typeOf = [&second](int column) {
        return column >= 0 && static_cast<std::size_t>(column) < second.columnTypes.size()
                   ? second.columnTypes[static_cast<std::size_t>(column)]
                   : std::string();
    };
    const QString analysis = sumF ? QStringLiteral("SumF ") : QStringLiteral("PerMANOVA ");
    const help::Topic helpTopic = sumF ? help::SumF : help::PerManova;
    const GroupingSelection& s = runner_.session().groupingSelection();
    if (!groups_.VariableWarning(analysis, SecondSlot, s.GroupingVarColumn, typeOf(s.GroupingVarColumn),
                                 o.PerMANOVAFactor1, false, helpTopic))
        return false;
    // Design 0 uses a single factor, so the test ends there and a second factor left from an
    // earlier design is not looked at. For the other designs the second factor must pass as well.
    return o.PerMANOVADesign == 0 ||
           groups_.VariableWarning(analysis, SecondSlot, s.SecondFactorColumn, typeOf(s.SecondFactorColumn),
                                   o.PerMANOVAFactor2, false, helpTopic);
}

void TAnalysisCommands::PerMANOVAClick() {
    RunPerMANOVA(0);
}
void TAnalysisCommands::SumFClick() {
    RunPerMANOVA(1);
}

// Runs PerMANOVA (0) or SumF (1). They share the setup form, the options and the module; the flag
// changes captions and help topic, and makes categorical columns in the main matrix a reason to
// refuse.
void TAnalysisCommands::RunPerMANOVA(std::uint16_t sumF) {
    const help::Topic helpTopic = sumF ? help::SumF : help::PerManova;
    if (!checks_.MainAndSecondOK(helpTopic) ||
        (sumF && RejectCategoricalForMath(runner_.session().slotTable(), MainSlot)))
        return;
    if (!PerMANOVASetup(sumF))
        return;
    OptionValues& ov = runner_.session().options();
    TPerMANOVAOptions& o = ov.PerMANOVAOptions;
    const QString name = sumF ? QStringLiteral("SumF") : QStringLiteral("PerMANOVA");
    if (o.PerMANOVARandomizationTest == 1 &&
        !RandomNumbers(name + QStringLiteral(" Random Numbers"),
                       {o.PerMANOVARandomOption, o.PerMANOVARandomSeeds, o.PerMANOVARandomizationRuns,
                        ov.DefaultPerMANOVAOptions.PerMANOVARandomOption, QStringLiteral("4999")},
                       1))
        return;
    if (!TitleAndSlots(name, {ResultSlot}))
        return;
    // Stored on each launch, for SumF and PerMANOVA alike, because the module reads the same
    // options for both.
    ov.PerMANOVASumF = sumF;
    runner_.DoFunction(QStringLiteral("DISTVARIANCE7"));
}

// ---- Traits ---------------------------------------------------------------------

void TAnalysisCommands::FourthCornerProblemClick() {
    // Tested before anything is opened or asked, so in batch mode the user does not fill in forms
    // for a run that is then refused.
    if (RefuseInBatchMode())
        return;
    // All three matrices have to be open before the next step compares them with each other. The
    // data checks follow in a second loop, so a mismatch is reported before a fault in the data.
    for (int slot : {MainSlot, SecondSlot, TraitsSlot})
        if (!checks_.MatrixOpen(slot, help::FourthCorner))
            return;
    if (!checks_.StandsMatch(MainSlot, SecondSlot) || !checks_.MainAndTraitsMatch())
        return;
    for (int slot : {MainSlot, SecondSlot, TraitsSlot})
        if (!checks_.DataOK(slot))
            return;
    // The middle argument is 0 for rows and 1 for columns, as in SlotSize below. The main matrix
    // thus needs at least 3 rows and 2 columns, the traits matrix 2 rows and 1 column.
    if (RejectCategoricalForMath(runner_.session().slotTable(), MainSlot) ||
        !checks_.MatrixMinimum(MainSlot, 0, 3) || !checks_.MatrixMinimum(MainSlot, 1, 2) ||
        !checks_.MatrixMinimum(TraitsSlot, 0, 2) || !checks_.MatrixMinimum(TraitsSlot, 1, 1))
        return;

    const TChildParams& main = runner_.session().slotTable().record(MainSlot);
    const TChildParams& second = runner_.session().slotTable().record(SecondSlot);
    const TChildParams& traits = runner_.session().slotTable().record(TraitsSlot);
    if (traits.fileName == main.fileName || traits.fileName == second.fileName) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Species Attribute File cannot be main or second matrix"));
        return;
    }
    // Each column of the main matrix is described by one row of the traits matrix, so the counts
    // must be equal: 25 columns with 24 trait rows end in the message below.
    const long long columns = SlotSize(main, 1);
    const long long traitRows = SlotSize(traits, 0);
    if (columns != traitRows) {
        // The file and entity names are stored in the file encoding, so the message is put
        // together in that encoding and converted once when shown.
        const std::string text = main.fileName + " " + main.columnEntity + " of " + std::to_string(columns) +
                                 "\rdoes not equal \r" + traits.fileName + " " + traits.rowEntity + " of " +
                                 std::to_string(traitRows) + ".\rThey must be the same.";
        platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(text));
        return;
    }

    TraitEnvLinkSettings& settings = runner_.session().traitEnvLinkSettings();
    const std::string optionFile = runner_.workFile("Traitenvlink.opt").toStdString();
    // The module's own file, when it can be read, replaces what the session remembers. Without it
    // the session's values stand and are the ones the form shows.
    if (std::string text; ReadTextFile(optionFile, text))
        ParseTraitEnvLinkFile(text, settings);

    {
        TFourthCornerForm setup(runner_.session().traitEnvLinkSettings(), host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    // Asked without a condition, as the settings form has no test to switch off, and with at least
    // 11 runs instead of the 1 that the other modules accept.
    if (!RandomNumbers(QStringLiteral("Fourth Corner Random Numbers"), ModuleRandomItems(settings), 11))
        return;
    if (!CsvWorkQuestions(QStringLiteral("Fourth Corner Analysis")))
        return;

    // The steps follow the order of the work: the traits conversion here, then main and second in
    // ConvertMainAndSecond, then the analysis. With both of those open that makes three
    // conversions and one analysis. The chain is a local and has to last until RunOnCsvWork
    // returns, or the runs would lose their common progress.
    GaugeChain chain(runner_.gauge(), CsvWorkSteps({chainwork::Conversion}));
    // A failed conversion ends the command before the settings file is written, so the module
    // keeps its former settings.
    if (!converter_->Convert(TraitsSlot, traits.path, "WORK3.CSV"))
        return;
    // A file that cannot be written leaves the module its previous settings.
    WriteTextFile(optionFile, FormatTraitEnvLinkFile(settings, traits.path));

    RunOnCsvWork(QStringLiteral("TRAITENVLINK"));
}

// The slots are settled first, then edits in the main and the second matrix; the first refusal
// ends the questions. Callers must get true from here before they convert anything.
bool TAnalysisCommands::CsvWorkQuestions(const QString& title) {
    // Every question comes before the first library runs: the libraries
    // then follow one another under one progress window, and each matrix
    // is converted as the user chose to keep it.
    return TitleAndSlots(title, {ResultSlot, RowSlot, ColumnSlot}) && slotGuard_.EditedOK(MainSlot) &&
           slotGuard_.EditedOK(SecondSlot);
}

// `before` holds the steps that come ahead of the shared ones and is a copy, so it can be extended
// and returned. The window test has to stay the same as in ConvertMainAndSecond, otherwise the
// chain would count a conversion that never runs.
std::vector<double> TAnalysisCommands::CsvWorkSteps(std::vector<double> before) {
    for (int slot : {MainSlot, SecondSlot})
        if (runner_.session().slotTable().record(slot).window)
            before.push_back(chainwork::Conversion);
    before.push_back(chainwork::Analysis);
    return before;
}

std::vector<double> TAnalysisCommands::FuzzyOrdinationSteps(const SetGradientSettings& settings) {
    // By the time each library takes on the tables at hand: the distance
    // file of n x n values is written and read again, and swept by every
    // variable's ordination and randomizations; beside that the
    // conversions of n x p values are small, though not for few rows.
    namespace cost = tavrel::workcost;
    SlotTable& table = runner_.session().slotTable();
    const double rows = static_cast<double>(SlotSize(table.record(MainSlot), 0));
    const double columns = static_cast<double>(SlotSize(table.record(MainSlot), 1));
    const double variables = static_cast<double>(SlotSize(table.record(SecondSlot), 1));
    bool counted = false;
    // Text that is not a number leaves `counted` false and the run is weighed as one without
    // randomizations. Blanks around the number do no harm: " 999 " counts as 999.
    const double runs = QString::fromStdString(settings.Runs).trimmed().toDouble(&counted);
    const bool test = settings.RandomizationTest == 1 && counted && runs > 0;
    // Held to at least 1, so the cost functions never get a zero or negative thread count.
    const int threads = std::max(QThread::idealThreadCount(), 1);
    // The entries stand in the order in which the libraries run: distances, conversions,
    // ordination. For a main matrix of 50 x 30 and a second of 50 x 4 that gives four steps, with
    // conversions weighed as 50 x 30 and 50 x 4.
    std::vector<double> steps{cost::distanceFileWork(rows, columns, threads)};
    for (const auto& [slot, width] : {std::pair{MainSlot, columns}, std::pair{SecondSlot, variables}})
        if (table.record(slot).window)
            steps.push_back(cost::conversionWork(rows, width));
    steps.push_back(
        cost::fuzzySetOrdinationWork(rows, variables, variables, test ? runs : 0.0, test, threads).total());
    return steps;
}

// The common end of the two analyses that read CSV files. The module starts only when the
// conversions succeeded, and the graph flag is set after them, so a failed conversion does not
// leave a graph announced.
void TAnalysisCommands::RunOnCsvWork(const QString& module) {
    if (!ConvertMainAndSecond())
        return;
    runner_.state().GraphExpected = true;
    runner_.DoFunction(module);
}

bool TAnalysisCommands::ConvertMainAndSecond() {
    LaunchState& state = runner_.state();
    // Set before the pending events are handled, so that code run by those events already sees the
    // program as busy.
    state.BusyFlag = true;
    QCoreApplication::processEvents();
    // A failure does not return early: `converted` stops the second conversion, and the flow still
    // reaches the line that clears BusyFlag. A slot without a window is passed over and does not
    // count as a failure.
    bool converted = true;
    const std::pair<int, const char*> csvFiles[] = {{MainSlot, "WORK.CSV"}, {SecondSlot, "WORK2.CSV"}};
    for (const auto& [slot, name] : csvFiles)
        if (converted && runner_.session().slotTable().record(slot).window)
            converted = converter_->Convert(slot, runner_.session().slotTable().record(slot).path, name);
    state.BusyFlag = false;
    return converted;
}

void TAnalysisCommands::FuzzyOrdClick() {
    if (RefuseInBatchMode())
        return;
    if (!HasQuantitativeColumns(runner_.session().slotTable(), SecondSlot)) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Second Matrix requires at least one 'Q' variable."));
        return;
    }
    // Fuzzy set ordination needs both matrices with matching stands, and a main matrix of at least
    // 3 rows and 2 columns. The cheap tests of what is open stand before those that compare or
    // read the data.
    if (!checks_.MatrixOpen(MainSlot, help::FuzzySetOrdination) ||
        !checks_.MatrixOpen(SecondSlot, help::FuzzySetOrdination) ||
        !checks_.StandsMatch(MainSlot, SecondSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot) || !checks_.DataOK(MainSlot) ||
        !checks_.DataOK(SecondSlot) || !checks_.MatrixMinimum(MainSlot, 0, 3) ||
        !checks_.MatrixMinimum(MainSlot, 1, 2))
        return;

    SetGradientSettings& settings = runner_.session().setGradientSettings();
    const std::string optionFile = runner_.workFile("Setgradient.opt").toStdString();
    // As in the fourth corner analysis, a readable file from the work folder overrides the
    // session's settings before the form shows them.
    if (std::string text; ReadTextFile(optionFile, text))
        ParseSetGradientFile(text, settings);

    {
        TFuzzyOrderForm setup(runner_.session().options(), runner_.session().slotTable(),
                              runner_.workFile(""), settings, host_.DialogParent());
        if (!ShowSetup(setup))
            return;
    }
    // Random numbers are wanted only for the test, and then with at least 11 runs; otherwise the
    // stored seed and runs are written back unchanged.
    if (settings.RandomizationTest == 1 &&
        !RandomNumbers(QStringLiteral("Fuzzy Set Ordination Random Numbers"), ModuleRandomItems(settings),
                       11))
        return;
    if (!CsvWorkQuestions(QStringLiteral("Fuzzy Set Ordination")))
        return;
    // A file that cannot be written leaves the module its previous settings.
    WriteTextFile(optionFile, FormatSetGradientFile(settings));

    OptionValues& ov = runner_.session().options();
    TDistanceMatrixOptions& d = ov.DistanceMatrixOptions;
    // These fix the layout of the distance file whatever the user last chose for distance
    // matrices, because it is read by the next module and not by a person.
    d.WriteTo = 1;
    d.IncludeTavrelHeader = 1;
    d.SpreadsheetFileType = 1;
    d.DistanceMatrixFormat = 0;
    d.DistanceCorrelation = 0;

    // Created before the first library runs and kept to the end of the function, so the distances,
    // the conversions and the ordination share one progress display.
    GaugeChain chain(runner_.gauge(), FuzzyOrdinationSteps(settings));
    // DISTWRITER7 is started with RunDll and not DoFunction, so this command puts its input in
    // place itself: the matrices under their work names here, the options file below. A failed
    // copy ends the command before any library has run.
    const std::pair<int, const char*> copies[] = {{MainSlot, wf::WorkMatrix}, {SecondSlot, wf::WorkMatrix2}};
    for (const auto& [slot, name] : copies)
        if (runner_.session().slotTable().record(slot).window &&
            !runner_.CopyFile(QString::fromStdString(runner_.session().slotTable().record(slot).path),
                              runner_.workFile(name)))
            return;

    // The distance matrix of the main matrix, for the module to read.
    const std::string keptSpreadsheet = ov.WriteSpreadsheetFile;
    // The output name is changed just for the options file written next; the user's own name was
    // saved on the line above.
    ov.WriteSpreadsheetFile = "DIS.csv";
    ov.Suppress = 1;
    ov.MatrixOption = 0;
    const OptionsFileResult written =
        WriteOptionsFile(ov, runner_.workFile(wf::OptionsFile).toStdString(), host_.DecimalSeparator());
    // Put back before the result is tested, so the user's file name returns after a failed write
    // as well.
    ov.WriteSpreadsheetFile = keptSpreadsheet;
    if (!written) {
        platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(written.message));
        return;
    }
    const QString distances = runner_.workFile("DIS.csv");
    // A file left by an earlier run goes first; otherwise, if this run wrote nothing, the module
    // could read old distances as new ones.
    QFile::remove(distances);
    // The distances are this run's alone (n x n values: hundreds of
    // megabytes for a large survey); whichever way the command ends, they
    // go with it.
    const auto dropDistances = qScopeGuard([&distances] { QFile::remove(distances); });
    runner_.state().AddInMode = false;
    // A run can fail in two ways, by its return value or by leaving an error file, and both are
    // tested before the distances are used. The guard above removes the file on this return too.
    if (!runner_.RunDll(QStringLiteral("DISTWRITER7")) ||
        ShowErrorFileIfPresent(runner_.session().folders().workFolder))
        return;

    // The guard and the progress chain are still in scope during this call, so the distance file
    // exists while the module runs and is deleted when the function ends.
    RunOnCsvWork(QStringLiteral("SETGRADIENT"));
}
