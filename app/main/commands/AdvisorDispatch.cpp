/*
 * Turns an advisor step code into a run of a main menu command. WizardTable stores the matrix in
 * the session's options first, because the command reads it from there, and then starts the
 * command by name through RunMenuCommand.
 */
#include "main/commands/AdvisorDispatch.h"

#include "options/core/OptionValues.h"

#include "options/AnalysisCommandsHost.h"
#include "main/commands/ModifyCommands.h"
#include "main/commands/ModifyMenus.h"
#include "main/runner/TPrerequisiteChecks.h"
#include "main/core/AdvisorStepTable.h"
#include "base/core/CommandTable.h"
#include "matrix/core/TChildParams.h"
#include "help/HelpService.h"
#include "main/runner/TAnalysisRunner.h"
#include "session/core/Session.h"

namespace app = tavrel::app;

bool AdvisorDispatch::RunMenuCommand(const std::string& name) {
    return menuCommands_.run(name) == app::CommandRun::Ran;
}

void AdvisorDispatch::WizardTable(int code) {
    const std::optional<app::AdvisorStep> step = app::AdvisorStepFor(code);
    app::OptionValues& ov = runner_.session().options();
    // Step codes come in bands, one per matrix the step works on; each
    // command reads that matrix from MatrixOption.
    const int band = code < 200 ? 0 : code < 300 ? 1 : 3;
    // Code 150 gives 0, 250 gives 1 and 300 or more gives 3. It is set even when the code turns
    // out to be unlisted.
    ov.MatrixOption = static_cast<std::uint16_t>(band);
    // One open matrix, main or second, is enough here.
    if (band != 0 || code == 16) {
        TPrerequisiteChecks checks(runner_, commandsHost_);
        if (!checks.MatrixOpen(app::MainSlot, help::Advisor) &&
            !checks.MatrixOpen(app::SecondSlot, help::Advisor))
            return;
    }
    if (!step)
        return;
    if (step->setsDeleteTarget)
        modify_.commands().DeleteRowsTarget() = step->matrixOption;
    RunMenuCommand(step->command);
}
