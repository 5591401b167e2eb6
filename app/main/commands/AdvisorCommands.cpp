/*
 * Carries one advisor session from start to end. WizardClick prepares the work folder with the
 * options and copies of the open matrices, shows the wizard, then runs the step codes it returns
 * one after another through WizardTable. Afterwards it may offer to put the log of the steps into
 * the results, which copyStepsToResults does. The RunCompleted flag of the runner links these
 * parts: it decides whether the next code runs and how the log is combined with the results.
 */
#include "options/core/OptionValues.h"

#include "main/commands/AdvisorCommands.h"

#include "main/runner/TAnalysisRunner.h"
#include "main/project/TTextForm.h"
#include "main/commands/TWizardForm.h"
#include "main/hosts/SlotGuard.h"
#include "base/Locale.h"
#include "base/FileChecks.h"
#include "matrix/core/TChildParams.h"
#include "options/core/AdvisorOptionsFile.h"
#include "options/core/OptionsFileWriter.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/TextLines.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

// A file that cannot be opened gives an empty list, the same as an empty file.
std::vector<std::string> readQueryLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return tavrel::SplitLines(file.readAll().toStdString());
}

// Null when the result slot has no window or one of another type, so callers test it before use.
TTextForm* resultWindow(tavrel::app::Session& session) {
    return dynamic_cast<TTextForm*>(session.slotTable().record(app::ResultSlot).window);
}

} // namespace

void AdvisorCommands::WizardClick() {
    TAnalysisRunner& runner = work_.runner();
    const QString queries = program_.programFolder() + QLatin1String(wf::AdvisorQueries);
    if (!QFileInfo::exists(queries)) {
        platform::ui().messageBox(MsgKind::Error, queries + QStringLiteral(" not found"));
        return;
    }
    // Asked before any work file is touched, so a refusal leaves the work folder as it was.
    if (!work_.slotGuard().ModifiedOK(app::ResultSlot))
        return;
    // Removes the log of an earlier session, which could otherwise be copied into the results as
    // this one's.
    QFile::remove(runner.workFile(wf::WizardLog));
    const app::OptionsFileResult written =
        app::WriteOptionsFile(runner.session().options(), runner.workFile(wf::OptionsFile).toStdString(),
                              app::LocaleDecimalSeparator());
    if (!written) {
        platform::ui().messageBox(MsgKind::Error, platform::fromFileText(written.message));
        return;
    }
    // The copies of the open matrices, for the advisor library.
    if (!session_.slotTable().record(app::SecondSlot).window)
        QFile::remove(runner.workFile(wf::WorkMatrix2));
    // A slot without a window is skipped. With only the main matrix open, the second copy has just
    // been removed, so no stale second matrix remains.
    const std::pair<int, const char*> copies[] = {{app::MainSlot, wf::WorkMatrix},
                                                  {app::SecondSlot, wf::WorkMatrix2}};
    for (const auto& [slot, name] : copies)
        if (session_.slotTable().record(slot).window)
            runner.CopyFile(QString::fromStdString(session_.slotTable().record(slot).path),
                            runner.workFile(name));

    app::WizardPlace& place = session_.places().wizard;
    // Node 0 counts as step 1 whatever step is stored. The value is taken before the wizard
    // receives place, and is compared with the final step below to see whether the user moved.
    const int openingStep = place.node == 0 ? 1 : place.step;
    QStringList codes;
    int result = QDialog::Rejected;
    int finalStep = openingStep;
    {
        // The wizard lives only in this block, so it is gone before the steps run; its position,
        // final step and codes are copied out first.
        TWizardForm wizard(
            readQueryLines(queries), queries, program_.programFolder() + QStringLiteral("advisorcore7.so"),
            session_.folders().workFolder, place.node, place.step, place, windows_.MainWindow());
        // A width of 0 means no geometry has been stored, and the window keeps its own.
        if (place.width > 0)
            wizard.setGeometry(place.left, place.top, place.width, place.height);
        if (!wizard.Open()) {
            wizard.done(QDialog::Rejected);
        } else {
            result = windows_.ExecModal(wizard);
            // A test's answer may leave the window open: it closes here.
            if (wizard.isVisible() || result != wizard.result())
                wizard.done(result);
            const QRect g = wizard.geometry();
            place.top = g.top();
            place.left = g.left();
            place.width = g.width();
            place.height = g.height();
            finalStep = wizard.currentStep();
            codes = wizard.runCodes();
        }
    }
    // Cleared so that the flag speaks only for the steps below: a first code that starts nothing
    // leaves it false and ends the loop.
    runner.state().RunCompleted = false;
    if (result == TWizardForm::Run) {
        for (const QString& code : codes) {
            // Asked again for each code, because the step before may have left new results in the
            // slot. A refusal ends the loop, but the question about copying the steps still
            // follows.
            if (!work_.slotGuard().ModifiedOK(app::ResultSlot))
                break;
            bool ok = false;
            const int number = code.toInt(&ok);
            if (!ok) {
                platform::ui().messageBox(MsgKind::Error, QStringLiteral("Advisor step \"") + code +
                                                              QStringLiteral("\" is not a step code."));
                break;
            }
            const auto shownName = [this](int slot) {
                const app::TChildParams& s = session_.slotTable().record(slot);
                return s.window ? s.fileName : std::string();
            };
            // Written inside the loop, so each step gets the names of the matrices open at that
            // moment; a slot without a window gives an empty name.
            app::WriteAdvisorOptions(
                session_.advisorOptions(),
                QFileInfo(runner.workFile(wf::AdvisorAnswers)).absolutePath().toStdString(),
                shownName(app::MainSlot), shownName(app::SecondSlot));
            mainCommands_.WizardTable(number);
            // The next code runs only after a completed run that left no error file.
            if (!runner.state().RunCompleted || QFileInfo::exists(runner.workFile(wf::ErrorFile)))
                break;
        }
    }
    // A Run result asks in any case, the other two only when the step changed: opened at step 3
    // and saved at step 5 asks, saved at step 3 does not.
    const bool ask =
        result == TWizardForm::Run ||
        ((result == TWizardForm::SaveAndExit || result == QDialog::Accepted) && finalStep != openingStep);
    if (ask &&
        platform::ui().messageBox(MsgKind::Confirmation, QStringLiteral("Copy Wizard steps to results file?"),
                                  QString(), platform::Yes | platform::No) == platform::Yes)
        copyStepsToResults(runner.state().RunCompleted);
    menus_.UpdateMenus();
}

// After a completed run the report is appended to the log and the log then replaces the result
// file, which puts the steps above the report. Otherwise the log alone becomes the result file. A
// failed copy returns before the window is reloaded.
void AdvisorCommands::copyStepsToResults(bool runCompleted) {
    TAnalysisRunner& runner = work_.runner();
    const QString log = runner.workFile(wf::WizardLog);
    const QString result = runner.workFile(wf::ResultFile);
    if (runCompleted) {
        TTextForm* shown = resultWindow(session_);
        const int before = shown ? shown->half(0)->document()->blockCount() : 0;
        if (!app::AppendFile(result, log) || !runner.CopyFile(log, result))
            return;
        work_.slotGuard().OpenResultFile();
        // The window is looked up again, since opening the result file may have replaced the one
        // in shown.
        if (TTextForm* window = resultWindow(session_)) {
            // The analysis's own report stays in view below the steps.
            QScrollBar* bar = window->half(0)->verticalScrollBar();
            const int now = window->half(0)->document()->blockCount();
            // Moves down by the number of blocks added: 40 before and 100 now scrolls 60 further.
            // A shorter text gives 0 instead of scrolling up.
            bar->setValue(bar->value() + std::max(0, now - before));
        }
    } else {
        if (!runner.CopyFile(log, result))
            return;
        work_.slotGuard().OpenResultFile();
    }
    if (TTextForm* window = resultWindow(session_))
        window->half(0)->setLineWrapMode(QPlainTextEdit::WidgetWidth);
}
