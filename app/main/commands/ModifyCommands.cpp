/*
 * Carries out the commands that change matrices: transformations, relativizations, deletions,
 * sampling, conversions, appending, trait products, multiplication and shuffling. A command writes
 * its slot and settings into the session options, checks the data, shows its dialogs and then
 * starts a module. Most go through Run, which takes a number for the operation and, where needed,
 * a list of marked rows or columns. The options are shared and are often written before the
 * checks, so a cancelled command can leave them changed. A target of 3 stands for the main and
 * second matrices together, and a rowCol of 0 for rows, 1 for columns.
 */
#include "options/core/OptionValues.h"

#include "main/commands/ModifyCommands.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/runner/GaugeLoader.h"
#include "main/hosts/RunQuestions.h"
#include "main/core/MatchingNamesPause.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/FileUtils.h"
#include "matrix/SlotRefusals.h"
#include "matrix/core/SlotColumnTypes.h"
#include "matrix/core/TChildParams.h"
#include "modify/ModifyDialogParts.h"
#include "modify/TAppendAugmentMatrixForm.h"
#include "modify/TCategoricalToBinaryForm.h"
#include "modify/TCategoricaltoQuantitativeForm.h"
#include "modify/TCombineTraitsForm.h"
#include "modify/TDeleteFForm.h"
#include "modify/TDeleteNForm.h"
#include "modify/TDeleteSForm.h"
#include "modify/TLogTypeForm.h"
#include "modify/core/LogTransformCheck.h"
#include "matrix/core/MatrixSingles.h"
#include "modify/TMulAddConstantForm.h"
#include "modify/TMulAddListForm.h"
#include "modify/TMultiplyTypeForm.h"
#include "modify/TQuantitativetoCategoricalForm.h"
#include "modify/TRandomSampleForm.h"
#include "modify/TRelGeneralForm.h"
#include "modify/TRelOptionsForm.h"
#include "modify/TShuffleForm.h"
#include "modify/TTraitsMultiplyTypeForm.h"
#include "modify/TTransArcForm.h"
#include "modify/TTransForm.h"
#include "modify/TTransPowerForm.h"
#include "modify/TTransposeForm.h"
#include "options/TDescribeForm.h"
#include "options/TMatrixWarningForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace tavrel::app;

namespace {

QString modifySlotName(tavrel::app::Session& session, int slot) {
    return platform::fromFileText(session.slotTable().record(slot).name);
}

// Trimming matters beyond looks: Relativization compares the result with a fixed word, and a
// trailing blank would make that comparison fail.
QString entity(const std::string& text) {
    return platform::fromFileText(text).trimmed();
}

// The tag is both the key that Relativization searches for and the operation number it passes to
// Run. Tags 7 and 17 have no entry because they are handled in branches of their own; any other
// tag without an entry ends the command with nothing run.
struct Relativization {
    int tag;
    const char* name;
    help::Topic help;
    const char* formula;
};

// The relativizations with a dialog: caption name, help context, formula.
constexpr Relativization Relativizations[] = {
    {6, "Beals Smoothing", help::BealsSmoothing, "b = (1/S) sum over species k in the unit of M(j,k) / N(k)"},
    {8, "Relativization By Maximum", help::RelativizeByMaximum, "b = x / max"},
    {10, "Adjustment To Mean", help::AdjustToMean, "b = x / mean"},
    {11, "Adjustment To Standard Deviate", help::AdjustToStandardDeviate, "b = (x - mean) / s"},
    {12, "Binary With Respect To Mean", help::BinaryToMean, "b = 1 if x > mean b = 0 if x <= mean"},
    {13, "Rank Adjustment", help::RankAdjustment, "Matrix elements are assigned ranks"},
    {14, "Binary With Respect To Median", help::BinaryToMedian, "b = 1 if X > median, b = 0 if X <= median"},
    {15, "Variates Weighted By Ubiquity", help::WeightByUbiquity, "b = (x / max) (N(k) / N)"},
    {16, "Information Function Of Ubiquity", help::InformationOfUbiquity,
     "b = x I, I = -p ln p - (1 - p) ln (1 - p)"},
};

// True, after saying so, when the chosen columns of `slot` hold a value the
// chosen log form cannot take: the module's own refusal, given before the
// unsaved results are asked about, since the run could only fail.
bool logRefused(Session& session, int slot, const std::vector<ChoiceItem>& list) {
    const TChildParams& record = session.slotTable().record(slot);
    std::vector<bool> chosen(list.size(), false);
    // Categorical columns are left out of the test even when marked: with types Q, C, Q and all
    // three marked, only the first and third are examined. A column beyond the end of the type
    // list counts as not categorical.
    for (std::size_t j = 0; j < list.size(); ++j)
        chosen[j] = list[j].chosen && (j >= record.columnTypes.size() || record.columnTypes[j] != "C");
    MatrixSingles values;
    // If the values cannot be loaded, nothing is refused here and the command goes on to the run.
    if (!LoadMatrixSingles(values, session.slotTable(), slot))
        return false;
    const auto form = static_cast<LogForm>(session.options().LogOptions.LogForm);
    if (!LogTransformRefused(values, chosen, form))
        return false;
    platform::ui().messageBox(platform::MsgKind::Error,
                              QStringLiteral("Cannot log-transform zeros or negative numbers."));
    return true;
}

} // namespace

ModifyCommands::ModifyCommands(TAnalysisRunner& runner, SlotGuard& slotGuard, AnalysisCommandsHost& host)
    : runner_(runner), slotGuard_(slotGuard), host_(host), checks_(runner, host) {}

bool ModifyCommands::Show(QDialog& dialog) {
    return host_.ExecDialog(dialog) == QDialog::Accepted;
}

std::vector<ChoiceItem> ModifyCommands::Choices(int slot, int rowCol) {
    const TChildParams& record = runner_.session().slotTable().record(slot);
    const std::vector<std::string>& names = rowCol == 0 ? record.rowNames : record.columnNames;
    // Marks are remembered by name, separately for each slot and direction, so they survive a
    // change in the order of rows or columns. Entries that share a name are marked together. The
    // first use of a slot and direction creates an empty set, which leaves everything unmarked.
    const std::set<std::string>& marked = marks_[{slot, rowCol}];
    std::vector<ChoiceItem> list;
    list.reserve(names.size());
    for (const std::string& name : names)
        list.push_back({name, marked.count(name) > 0});
    return list;
}

void ModifyCommands::KeepMarks(int slot, int rowCol, const std::vector<ChoiceItem>& list) {
    std::set<std::string>& marked = marks_[{slot, rowCol}];
    // The set is replaced, not added to: a name that the user has just cleared, or that is no
    // longer in the matrix, must not come back marked the next time.
    marked.clear();
    for (const ChoiceItem& entry : list)
        if (entry.chosen)
            marked.insert(entry.name);
}

void ModifyCommands::Run(int trans, std::vector<ChoiceItem>* list) {
    OptionValues& ov = runner_.session().options();
    // The operation number is stored before the question about unsaved results, so it stays in the
    // options even when the user declines.
    ov.TransOption = static_cast<std::uint16_t>(trans);
    // A recorded launch runs nothing and replaces no results.
    if (!runner_.state().BatchRecording && !AskRunQuestions(slotGuard_, runner_, {ResultSlot}))
        return;
    // The main and second matrices are offered one after the other; in
    // between their rows cannot match, and saying so would interrupt the
    // command with a warning about its own half-done work.
    std::optional<MatchingNamesPause> bothOfferedInTurn;
    // The pause is held in an optional so that it lasts until Run returns, covering the whole
    // module run, but exists only when both matrices are the target.
    if (ov.MatrixOption == 3)
        bothOfferedInTurn.emplace();
    // The runner gets a bare pointer to a list that belongs to the calling command, often a local
    // variable. It is valid only during DoFunction and is reset right after, or the runner state
    // would keep pointing at a list that is gone. Commands that mark nothing pass null.
    runner_.state().ChoiceList = list;
    runner_.DoFunction(QStringLiteral("DATAMODIFY7"));
    runner_.state().ChoiceList = nullptr;
}

// ---- Transformations ----------------------------------------------------------

void ModifyCommands::Transformation(int slot, int tag) {
    OptionValues& ov = runner_.session().options();
    // The slot must be in the options before Run, which reads MatrixOption to decide on the pause
    // and takes no slot of its own.
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    if (!checks_.DataOK(slot) || RejectAllCategorical(runner_.session().slotTable(), slot))
        return;
    // Both tables are indexed by the tag itself, 1 to 5. The entry at 0 is only there to make the
    // places agree: tag 3 finds Arcsine and its help topic without a shift.
    static const char* const names[] = {
        "", "Power", "Logarithmic", "Arcsine", "Arcsine Squareroot", "Presence-absence"};
    static const help::Topic helps[] = {help::PowerTransformation,
                                        help::PowerTransformation,
                                        help::LogTransformation,
                                        help::ArcsineTransformation,
                                        help::ArcsineSquareRootTransformation,
                                        help::PresenceAbsenceTransformation};
    // The first dialog depends on the tag and settles how the values are transformed; the second,
    // shared by all tags, settles which columns. Cancelling either ends the command before
    // anything is run or any mark is kept.
    if (tag == 1) {
        TTransPowerForm power(runner_.session().options(), host_.DialogParent());
        power.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + power.windowTitle());
        if (!Show(power))
            return;
    } else if (tag == 2) {
        TLogTypeForm log(runner_.session().options(), host_.DialogParent());
        log.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + log.windowTitle());
        if (!Show(log))
            return;
    } else if (tag == 3 || tag == 4) {
        // One form serves both arcsine transformations, so its formula, caption and help topic are
        // set from the tag.
        TTransArcForm arc(tag == 3 ? QStringLiteral("b = (2/pi) arcsin(x)")
                                   : QStringLiteral("b = (2/pi) arcsin(sqrt(x))"),
                          host_.DialogParent());
        arc.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) +
                           QString::fromLatin1(names[tag]) + QStringLiteral(" Transformation"));
        arc.setHelpContext(helps[tag]);
        if (!Show(arc))
            return;
    } else if (tag == 5) {
        // Presence-absence has no dialog of its own: it is the power transformation with a power
        // of 0. The last line of this method therefore passes operation 1 for tag 5. The power set
        // here replaces the one last chosen for tag 1.
        ov.PowerPValue = "0";
    }
    std::vector<ChoiceItem> list = Choices(slot, 1);
    TTransForm form(list, runner_.session().slotTable().record(slot).columnTypes, host_.DialogParent());
    form.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) +
                        QString::fromLatin1(names[tag]) + QStringLiteral(" Transformation"));
    form.setHelpContext(helps[tag]);
    form.SetEntity(entity(runner_.session().slotTable().record(slot).columnEntity));
    if (!Show(form))
        return;
    // The marks are kept before the logarithm check, so a user who is refused finds the same
    // columns marked on the next try and only has to clear the offending ones.
    KeepMarks(slot, 1, list);
    // The tag is tested first because logRefused loads the matrix values, which the other
    // transformations do not need. A recorded launch skips the check since it runs nothing.
    if (tag == 2 && !runner_.state().BatchRecording && logRefused(runner_.session(), slot, list))
        return;
    // Tags 1 to 4 are also the operation numbers; only tag 5 is translated, to 1, to use the power
    // of 0 set above.
    Run(tag == 5 ? 1 : tag, &list);
}

// ---- Relativizations ----------------------------------------------------------

void ModifyCommands::Relativization(int slot, int tag) {
    OptionValues& ov = runner_.session().options();
    // Beals smoothing works on the main matrix whatever slot was passed in, so slot itself is
    // changed and the checks, captions and run below all follow. It also refuses categorical
    // columns at once, before any dialog and whichever direction is set.
    if (tag == 6) {
        slot = MainSlot;
        ov.MatrixOption = 0;
        if (RejectCategoricalForMath(runner_.session().slotTable(), MainSlot))
            return;
    }
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    if (!checks_.DataOK(slot) || RejectAllCategorical(runner_.session().slotTable(), slot))
        return;
    if (tag == 7) {
        TRelGeneralForm form(runner_.session().options(), runner_.session().slotTable(), slot,
                             host_.DialogParent());
        form.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + form.windowTitle());
        if (!Show(form))
            return;
    } else if (tag == 17) {
        // Hellinger runs along the sample units, the rows, whatever
        // direction an earlier relativization or deletion left behind.
        ov.RelativizeOptions.RowCol = 0;
    } else {
        const auto* r = std::find_if(std::begin(Relativizations), std::end(Relativizations),
                                     [tag](const auto& e) { return e.tag == tag; });
        // A tag that is not in the table must stop here, because the entry is dereferenced just
        // below for the caption, help and formula.
        if (r == std::end(Relativizations))
            return;
        TRelOptionsForm form(runner_.session().options(), runner_.session().slotTable(), slot,
                             host_.DialogParent());
        form.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) +
                            QString::fromLatin1(r->name));
        form.setHelpContext(r->help);
        form.SetFormula(QString::fromLatin1(r->formula));
        // The argument is true when the row entity of the main matrix reads as species in any
        // letter case, so "Species" and "SPECIES" have the same effect.
        if (tag == 6)
            form.AskWhichAreSpecies(
                entity(runner_.session().slotTable().record(MainSlot).rowEntity).toUpper() ==
                QLatin1String("SPECIES"));
        if (!Show(form))
            return;
    }
    // Along rows every column enters; along columns categorical ones can be
    // passed over when the user agrees.
    if (ov.RelativizeOptions.RowCol == 0) {
        // The direction is read only now because the dialog works on the same options and may have
        // changed it. Hellinger comes this way as well, since its branch sets the direction to
        // rows.
        if (RejectCategoricalForMath(runner_.session().slotTable(), slot))
            return;
    } else if (HasCategoricalColumns(runner_.session().slotTable(), slot) &&
               !AskRelativizeQuantitativeOnly(runner_.session().slotTable(), slot)) {
        return;
    }
    // No list is handed on: a relativization covers the matrix as a whole, guided by the options
    // alone.
    Run(tag, nullptr);
}

void ModifyCommands::Transpose(int slot) {
    runner_.session().options().MatrixOption = static_cast<std::uint16_t>(slot);
    if (!checks_.DataOK(slot) || RejectCategoricalForMath(runner_.session().slotTable(), slot))
        return;
    TTransposeForm form(QStringLiteral("Transpose ") + modifySlotName(runner_.session(), slot) +
                            QStringLiteral(" Matrix"),
                        host_.DialogParent());
    if (!Show(form))
        return;
    // Operation 18 takes no list, as the whole matrix is turned.
    Run(18, nullptr);
}

// ---- Deletions ----------------------------------------------------------------

bool ModifyCommands::PrepareDeletion(int target, int rowCol) {
    // The direction goes into the same field that the relativizations use. A deletion therefore
    // changes what they find there next, and both the target and the direction stay set even when
    // the check below fails.
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = static_cast<std::uint16_t>(target);
    ov.RelativizeOptions.RowCol = static_cast<std::uint16_t>(rowCol);
    return TargetDataOK(target);
}

bool ModifyCommands::TargetDataOK(int target) {
    // For both matrices the match of their rows is tested first, and the data of each only after
    // that. The first check to fail ends the chain, so the later ones are not run.
    if (target == 3)
        return checks_.StandsMatch(MainSlot, SecondSlot) && checks_.DataOK(MainSlot) &&
               checks_.DataOK(SecondSlot);
    return checks_.DataOK(target);
}

QString ModifyCommands::TargetCaption(int target) {
    return target == 3 ? QStringLiteral("Main And Second Matrices ")
                       : modify::SlotCaption(runner_.session().slotTable(), target);
}

void ModifyCommands::DeleteFewerThanN(int target, int rowCol) {
    if (!PrepareDeletion(target, rowCol))
        return;
    // There is no slot record for target 3, so the main matrix stands in for the pair when sizes
    // and names are needed. The real target still goes to the form and the caption.
    const int shown = target == 3 ? MainSlot : target;
    const TChildParams& t = runner_.session().slotTable().record(shown);
    // The limit is the number of values in one row or column, which is the size in the other
    // direction. With 30 rows and 12 columns it is 12 when deleting rows and 30 when deleting
    // columns.
    const int largest = static_cast<int>(rowCol == 0 ? t.columnNames.size() : t.rowNames.size());
    // The form receives the match check as a callback, so it can test the main matrix against the
    // traits matrix while it is open. The callback captures this object, which outlives the form
    // because the form is local to the call.
    TDeleteNForm form(
        runner_.session().options(), runner_.session().slotTable(), target, rowCol, largest,
        [this] { return checks_.MainAndTraitsMatch(); }, host_.DialogParent());
    form.setWindowTitle(TargetCaption(target) + form.windowTitle());
    if (!Show(form))
        return;
    Run(20, nullptr);
}

void ModifyCommands::DeleteYouSpecify(int target, int rowCol) {
    if (!PrepareDeletion(target, rowCol))
        return;
    const int shown = target == 3 ? MainSlot : target;
    // For target 3 the list shows the names of the main matrix, and the marks are read and later
    // erased under the main slot.
    std::vector<ChoiceItem> list = Choices(shown, rowCol);
    TDeleteSForm form(
        runner_.session().options(), runner_.session().slotTable(), list,
        runner_.session().slotTable().record(shown).columnTypes, target, rowCol,
        [this] { return checks_.MainAndTraitsMatch(); }, host_.DialogParent());
    const QString word = rowCol == 0 ? QStringLiteral("Rows") : QStringLiteral("Columns");
    form.setWindowTitle(TargetCaption(target) + QStringLiteral("Delete ") + word +
                        QStringLiteral(" You Specify"));
    form.SetEntity(entity(rowCol == 0 ? runner_.session().slotTable().record(shown).rowEntity
                                      : runner_.session().slotTable().record(shown).columnEntity));
    form.SetMarkText(QStringLiteral("Mark ") + word);
    if (!Show(form))
        return;
    // Deleted rows or columns leave the matrix, or the user discards the
    // result: either way the marks have no use next time, and kept they
    // would turn a click meant to mark into one that clears.
    marks_.erase({shown, rowCol});
    // Operation 21 deletes the marked entries. DeleteFiltered ends in the same operation, so the
    // two differ only in how the marks come about.
    Run(21, &list);
}

void ModifyCommands::DeleteFiltered(int filter) {
    OptionValues& ov = runner_.session().options();
    // The target is not a parameter: it is read from the member, which has to be set before this
    // command is called. Copying it once keeps the checks, caption and run below on the same
    // target.
    const int target = deleteRowsTarget_;
    ov.MatrixOption = static_cast<std::uint16_t>(target);
    ov.RelativizeOptions.RowCol = 0;
    if (target < 3) {
        // Marks are carried from filter to target by position, so the rows of two different
        // matrices must match. A matrix filtered by itself needs no such check.
        if (filter != target && !checks_.StandsMatch(target, filter))
            return;
        if (!checks_.DataOK(target))
            return;
    } else if (!checks_.DataOK(MainSlot) || !checks_.DataOK(SecondSlot)) {
        return;
    }
    if (!checks_.DataOK(filter))
        return;
    // Rows leave the main and the second matrix together: theirs must be
    // the same rows, whichever matrix filters them.
    if (target == 3 && !checks_.StandsMatch(MainSlot, SecondSlot))
        return;
    std::vector<ChoiceItem> list = Choices(filter, 0);
    // Choices brings back row marks kept by other commands, such as MultiplyOrAddConstant. They
    // are cleared so that only rows marked for this filter are deleted.
    for (ChoiceItem& entry : list)
        entry.chosen = false;
    const QString word = QStringLiteral("Rows");
    TDeleteFForm form(
        runner_.session().options(), runner_.session().slotTable(), runner_.session().deleteFilterOptions(),
        filter, word, target, 0, list, [this] { return checks_.MainAndTraitsMatch(); }, host_.DialogParent());
    form.setWindowTitle(form.windowTitle() + word +
                        (target == 3 ? QStringLiteral(" Main And Second Matrices")
                                     : QStringLiteral(" ") + modifySlotName(runner_.session(), target) +
                                           QStringLiteral(" Matrix")) +
                        QStringLiteral(" Filtered By ") + modifySlotName(runner_.session(), filter) +
                        QStringLiteral(" Matrix"));
    if (!Show(form))
        return;
    // The marked rows of F are the rows of T at the same places: the names
    // handed on are T's (the stands were checked to match).
    const int named = target == 3 ? MainSlot : target;
    // If the fourth row of the filter matrix is marked, the fourth row name of the target is what
    // the module receives. For both matrices the names are those of the main one.
    const std::vector<std::string>& names = runner_.session().slotTable().record(named).rowNames;
    for (std::size_t i = 0; i < list.size() && i < names.size(); ++i)
        list[i].name = names[i];
    Run(21, &list);
}

void ModifyCommands::MultiplyOrAddConstant(int slot) {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    if (!checks_.DataOK(slot))
        return;
    TMulAddConstantForm constant(runner_.session().options(), runner_.session().slotTable(), slot,
                                 host_.DialogParent());
    constant.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) +
                            constant.windowTitle());
    if (!Show(constant))
        return;
    // Any direction other than 0 is taken as columns, so the value can be used for the marks and
    // captions below, which know only 0 and 1.
    const int rowCol = ov.RelativizeOptions.RowCol == 0 ? 0 : 1;
    // This check has to follow the first dialog, since the direction chosen there decides how
    // strict it is. A row runs across all columns, so the categorical ones matter; along columns
    // they can simply be left unmarked, and only a matrix with no other kind is refused.
    if (rowCol == 0 ? RejectCategoricalForMath(runner_.session().slotTable(), slot)
                    : RejectAllCategorical(runner_.session().slotTable(), slot))
        return;
    const TChildParams& t = runner_.session().slotTable().record(slot);
    const QString word = rowCol == 0 ? QStringLiteral("Rows") : QStringLiteral("Columns");
    const QString operation =
        ov.MulAddOptions.Operator == 0 ? QStringLiteral("Multiply") : QStringLiteral("Add");
    std::vector<ChoiceItem> list = Choices(slot, rowCol);
    // Types belong to columns. For rows the form gets an empty type list, so that a row is not
    // taken as categorical because of the column at the same place.
    TMulAddListForm form(list, rowCol == 1 ? t.columnTypes : std::vector<std::string>{}, rowCol,
                         host_.DialogParent());
    form.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + operation +
                        QStringLiteral(" Constant To ") + word);
    form.SetEntity(entity(rowCol == 0 ? t.rowEntity : t.columnEntity));
    form.SetMarkText(QStringLiteral("Mark ") + word);
    form.ShowOperation(operation + QStringLiteral(": ") + platform::fromFileText(ov.MulAddOptions.Constant),
                       word);
    if (!Show(form))
        return;
    // Kept only after the second dialog is accepted, and under the direction in use, so row marks
    // and column marks do not replace each other.
    KeepMarks(slot, rowCol, list);
    Run(22, &list);
}

// ---- Random sample --------------------------------------------------------------

void ModifyCommands::RandomSample(int target) {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = static_cast<std::uint16_t>(target);
    if (!TargetDataOK(target))
        return;
    TRandomSampleForm form(runner_.session().options(), runner_.session().slotTable(), host_.DialogParent());
    form.setWindowTitle(TargetCaption(target) + form.windowTitle());
    if (!Show(form))
        return;
    // Only a stratified sample needs a grouping variable, and it is taken from the second matrix
    // whatever the target is.
    if (ov.RandomSampleOptions.SimpleOrStratified == 1) {
        // The stratification variable is tested like a grouping variable.
        const TChildParams& second = runner_.session().slotTable().record(SecondSlot);
        const int column = form.StratificationColumn();
        // The position is tested at both ends before the type is read. A negative position, or one
        // past the type list, counts as not categorical and goes on to the test of the values.
        const bool categorical = column >= 0 &&
                                 static_cast<std::size_t>(column) < second.columnTypes.size() &&
                                 second.columnTypes[static_cast<std::size_t>(column)] == "C";
        // Values with decimals are not refused, but the user has to agree: 2.2 and 2.7 would both
        // be truncated to 2 and fall into the same stratum.
        if (!categorical && !checks_.GroupVarIntegers(SecondSlot, column)) {
            const QString text =
                QStringLiteral(
                    "This action requires either a\ncategorical variable or a class\nvariable (such as "
                    "presence/absence\nor cover classes) as the grouping\nvariable. If you use "
                    "continuous data\nto define groups, those values are\ntruncated after the decimal "
                    "point to\ndetermine group membership.\n\n") +
                platform::fromFileText(ov.RandomSampleOptions.StratificationVariable) +
                QStringLiteral("\n\nDo you wish to continue?");
            if (platform::ui().messageBox(platform::MsgKind::Warning, text,
                                          QStringLiteral("Random Sample Incompatibility Warning"),
                                          platform::Ok | platform::Cancel, platform::Ok) != platform::Ok)
                return;
        }
    }
    // Run pauses the name check only for target 3. This one covers a single matrix too and lasts
    // until the method returns, after the run has ended.
    const MatchingNamesPause sampledMatricesOpenInTurn;
    Run(19, nullptr);
}

// ---- Conversions ----------------------------------------------------------------

void ModifyCommands::Conversion(int slot, int trans) {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    // Operation 26 turns categorical columns into quantitative ones, 27 does the reverse and 28
    // makes binary columns from categorical ones. Only 27 starts from quantitative columns.
    const bool wantsQuantitative = trans == 27;
    if (trans == 28 && (RefuseInBatchMode() || !checks_.MatrixOpen(slot, help::TraitsToBinary)))
        return;
    // A matrix without a column of the kind to be converted is turned away here, since the list
    // shown next would offer nothing that could be converted.
    if (!(wantsQuantitative ? HasQuantitativeColumns(runner_.session().slotTable(), slot)
                            : HasCategoricalColumns(runner_.session().slotTable(), slot))) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  wantsQuantitative ? QStringLiteral("Requires at least one 'Q' variable.")
                                                    : QStringLiteral("Requires at least one 'C' variable."));
        return;
    }
    // Operation 26 is the one conversion that goes on without the data check.
    if (trans != 26 && !checks_.DataOK(slot))
        return;
    const TChildParams& t = runner_.session().slotTable().record(slot);
    std::vector<ChoiceItem> list = Choices(slot, 1);
    // The three dialogs share a base class, so the caption, entity and result are handled once
    // below. The list is filled in before the dialog is made and holds the user's marks
    // afterwards.
    std::unique_ptr<ChoiceListDialog> form;
    if (trans == 26)
        form = std::make_unique<TCategoricaltoQuantitativeForm>(list, t.columnTypes, host_.DialogParent());
    else if (trans == 27)
        form = std::make_unique<TQuantitativetoCategoricalForm>(list, t.columnTypes, host_.DialogParent());
    else
        form = std::make_unique<TCategoricalToBinaryForm>(list, t.columnTypes, host_.DialogParent());
    form->setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + form->windowTitle());
    form->SetEntity(entity(t.columnEntity));
    if (!Show(*form))
        return;
    if (trans == 27) {
        // The question is asked once, at the first marked column that fails the test, and covers
        // the rest: if columns 2 and 5 both hold decimals, only column 2 leads to a message. An
        // answer other than Ok ends the command.
        for (std::size_t j = 0; j < list.size(); ++j)
            if (list[j].chosen && !checks_.GroupVarIntegers(slot, static_cast<int>(j))) {
                if (platform::ui().messageBox(
                        platform::MsgKind::Confirmation,
                        QStringLiteral("Numerical values will be truncated at the decimal "
                                       "point.\r\rContinue?"),
                        QString(), platform::Ok | platform::Cancel | platform::Help, platform::Ok,
                        help::helpFor(help::QuantitativeToCategorical)) != platform::Ok)
                    return;
                break;
            }
    }
    // Unlike in Transformation, the marks are kept only after the last question, so declining the
    // truncation leaves the earlier marks as they were.
    KeepMarks(slot, 1, list);
    Run(trans, &list);
}

// ---- Append and augment -----------------------------------------------------------

void ModifyCommands::AppendMatrix(int slot) {
    AppendOrAugment(slot, true);
}

void ModifyCommands::AugmentMatrix(int slot) {
    AppendOrAugment(slot, false);
}

void ModifyCommands::AppendOrAugment(int slot, bool append) {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    runner_.session().currentSlot() = &runner_.session().slotTable().record(slot);
    // The data check is made for augmenting only; appending goes straight to the dialog.
    if (!append && !checks_.DataOK(slot))
        return;
    // Both commands share one history, so a file used for appending is also offered for
    // augmenting.
    RecentList& history = host_.History("Append/Augment History");
    // The folder passed to the form comes from the history of the main matrix, even when the
    // second or traits matrix is the one being enlarged.
    TAppendAugmentMatrixForm form(
        runner_.session().options(), runner_.session().slotTable(), append, slot, history,
        platform::fromFileText(FolderOfFirstEntry(runner_.session().folders(),
                                                  runner_.session().slotTable().record(MainSlot).history)),
        host_.DialogParent());
    if (!Show(form))
        return;
    // Operation 24 appends and 25 augments. The other matrix reaches the module through the
    // options, not through a list.
    Run(append ? 24 : 25, nullptr);
}

// ---- Traits -----------------------------------------------------------------------

void ModifyCommands::CreateTraitCombinations() {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = 2;
    if (RefuseInBatchMode() || !checks_.MatrixOpen(TraitsSlot, help::CombineTraits) ||
        !checks_.DataOK(TraitsSlot))
        return;
    if (!HasSeveralCategoricalColumns(runner_.session().slotTable(), TraitsSlot)) {
        platform::ui().messageBox(platform::MsgKind::Information,
                                  QStringLiteral("Requires at least one 'C' variable."));
        return;
    }
    const TChildParams& t = runner_.session().slotTable().record(TraitsSlot);
    // The list starts from marks that other commands kept for the traits columns, but the choice
    // made here is not kept in turn.
    std::vector<ChoiceItem> list = Choices(TraitsSlot, 1);
    TCombineTraitsForm form(runner_.session().options(), list, t.columnTypes, host_.DialogParent());
    form.SetEntity(entity(t.columnEntity));
    if (!Show(form))
        return;
    Run(29, &list);
}

void ModifyCommands::CreateSUxTraitMatrix() {
    OptionValues& ov = runner_.session().options();
    // The order of these checks matters: both matrices must be open before their columns, match
    // and data are examined, and the first failure ends the command so that the later checks are
    // not made.
    if (RefuseInBatchMode() || !checks_.MatrixOpen(MainSlot, help::SuByTraits) ||
        !checks_.MatrixOpen(TraitsSlot, help::SuByTraits) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), TraitsSlot) ||
        !checks_.MainAndTraitsMatch() || !checks_.DataOK(MainSlot) || !checks_.DataOK(TraitsSlot))
        return;
    // A product needs as many columns in the main matrix as there are rows in the traits matrix:
    // 20 by 15 times 15 by 4 gives 20 by 4. The matching warning form is used to show a mismatch,
    // with its row labels hidden.
    if (runner_.session().slotTable().record(MainSlot).columnNames.size() !=
        runner_.session().slotTable().record(TraitsSlot).rowNames.size()) {
        TMatrixWarningForm warning(runner_.session().slotTable(), host_.DialogParent());
        warning.SetMatrix(2);
        warning.SetRowLabelsVisible(false);
        warning.SetOperation(QStringLiteral("matrix multiplication."), QStringLiteral("Multiplication"));
        warning.SetHelpContext(help::SuByTraits);
        host_.ExecDialog(warning);
        return;
    }
    TTraitsMultiplyTypeForm form(runner_.session().options(), runner_.session().slotTable(),
                                 host_.DialogParent());
    if (!Show(form))
        return;
    TDescribeForm title(runner_.session().options(), QStringLiteral("Create SU x Traits Matrix"),
                        host_.DescriptionHistory(), host_.DialogParent());
    if (!Show(title) || !AskRunQuestions(slotGuard_, runner_, {ResultSlot}))
        return;
    // The product augments the second matrix unless it is the output: then
    // the two libraries show one bar, half each, as each goes once over
    // the matrices.
    std::optional<GaugeChain> chain;
    // An output option of 0 means that the product is added to the second matrix, which takes two
    // module runs; only then is the gauge shared. The chain lives until the method returns and so
    // spans both runs.
    if (ov.TraitsMultiplyOptions.MultiplyTraitsOutputMatrix == 0)
        chain.emplace(runner_.gauge(), std::vector<double>{1, 1});
    // These fixed values select the trait product in MATMULTIPLY7. MultiplyMatrices uses the same
    // module with Multiply set to 1, so each command must set the field itself before its run.
    ov.MultiplyOptions.MultiplyType = 3;
    ov.MultiplyOptions.Multiply = 2;
    runner_.DoFunction(QStringLiteral("MATMULTIPLY7"));
    // The second step goes ahead only when the product is meant for the second matrix and the
    // module left no error file. Without this stop, a failed product would still be followed by an
    // augmentation.
    if (ov.TraitsMultiplyOptions.MultiplyTraitsOutputMatrix != 0 ||
        QFileInfo::exists(runner_.workFile(tavrel::workfiles::ErrorFile)))
        return;
    // The product augments the second matrix.
    ov.AppendToResults = 1;
    // From here the options are set as an augmentation of the second matrix, with the work file of
    // the product as the matrix to add. The name stored for it says that it is a temporary file.
    ov.AppendAugmentOptions.AllowMissing = 0;
    ov.AppendAugmentOptions.AppendMatrixFile = tavrel::workfiles::AugmentFile;
    ov.Filename = std::string(tavrel::workfiles::AugmentFile) + " a temporary file";
    ov.MatrixOption = 1;
    // This is the operation that AppendOrAugment uses for augmenting. It is started directly and
    // not through Run, which would ask about unsaved results again although the user answered
    // before the product was made.
    ov.TransOption = 25;
    runner_.ContinueCommand();
    runner_.DoFunction(QStringLiteral("DATAMODIFY7"));
}

void ModifyCommands::MultiplyMatrices() {
    OptionValues& ov = runner_.session().options();
    ov.MatrixOption = 0;
    if (!checks_.DataOK(MainSlot) || !checks_.DataOK(SecondSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), MainSlot) ||
        RejectCategoricalForMath(runner_.session().slotTable(), SecondSlot))
        return;
    const TChildParams& a = runner_.session().slotTable().record(MainSlot);
    const TChildParams& e = runner_.session().slotTable().record(SecondSlot);
    // The second matrix may match the main one by rows or by columns. With a main matrix of 20 by
    // 15, a second matrix of 20 or of 15 rows is accepted; with 18 rows neither product can be
    // formed, and the warning is shown.
    if (e.rowNames.size() != a.rowNames.size() && e.rowNames.size() != a.columnNames.size()) {
        TMatrixWarningForm warning(runner_.session().slotTable(), host_.DialogParent());
        warning.SetOperation(QStringLiteral("matrix multiplication."), QStringLiteral("Multiplication"));
        host_.ExecDialog(warning);
        return;
    }
    TMultiplyTypeForm form(runner_.session().options(), runner_.session().slotTable(), host_.DialogParent());
    if (!Show(form))
        return;
    // Type 4 writes a graph file as well. That is why it alone asks for a title here, and why the
    // row graph slot is then included in the question about unsaved results.
    const bool graph = ov.MultiplyOptions.MultiplyType == 4;
    if (graph) {
        TDescribeForm title(runner_.session().options(), QStringLiteral("Matrix Multiplication"),
                            host_.DescriptionHistory(), host_.DialogParent());
        if (!Show(title))
            return;
    }
    // While recording nothing is replaced, so nothing is asked about.
    if (!runner_.state().BatchRecording &&
        !(graph ? AskRunQuestions(slotGuard_, runner_, {ResultSlot, RowSlot})
                : AskRunQuestions(slotGuard_, runner_, {ResultSlot})))
        return;
    ov.MultiplyOptions.Multiply = 1;
    // Set in both cases, so that a true from an earlier graph run does not carry over to a plain
    // multiplication.
    runner_.state().GraphExpected = graph;
    runner_.DoFunction(QStringLiteral("MATMULTIPLY7"));
}

void ModifyCommands::ShuffleData(int slot) {
    // The slot is the only option that this command writes itself; the form is given no options to
    // work on.
    runner_.session().options().MatrixOption = static_cast<std::uint16_t>(slot);
    if (!checks_.DataOK(slot))
        return;
    TShuffleForm form(host_.DialogParent());
    form.setWindowTitle(modify::SlotCaption(runner_.session().slotTable(), slot) + form.windowTitle());
    if (!Show(form))
        return;
    runner_.DoFunction(QStringLiteral("PERMUTEDATA7"));
}
