/*
 * Shows the main window's small hint and message boxes and tells callers which graph hints are
 * switched off. HintSuppressed and ShowHint share the option flags but do not call each other, so
 * a caller that respects the user's choice asks the first before calling the second. The
 * matching-names message can lead into the name commands and come back.
 */
#include "main/window/HintWindows.h"
#include "base/ModalDialogs.h"

#include "main/commands/NameCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/window/TGraphMsgForm.h"
#include "main/window/TMatchingNamesMsgForm.h"
#include "main/core/HintMessages.h"
#include "help/core/HelpTopics.h"
#include "options/core/SettingsRecords.h"
#include "platform/TextCodec.h"

#include <memory>
#include <string>
#include <vector>

namespace app = tavrel::app;

// A hint without a case here counts as suppressed, which agrees with ShowHint, where it builds no
// form.
bool HintWindows::HintSuppressed(Hint hint) {
    const app::ProgramOptions& o = options_;
    switch (hint) {
    case Hint::Ordination:
        return o.SuppressOrdGraphMsg;
    case Hint::Dendrogram:
        return o.SuppressDendGraphMsg;
    case Hint::SpeciesArea:
        return o.SuppressSpecGraphMsg;
    case Hint::Stress:
        return o.SuppressStressGraphMsg;
    }
    return true;
}

void HintWindows::ShowHint(Hint hint) {
    const auto lines = [](const std::vector<std::string>& texts) {
        QStringList list;
        for (const std::string& t : texts)
            list << platform::fromFileText(t);
        return list;
    };
    app::ProgramOptions& o = options_;
    std::unique_ptr<TGraphMsgForm> form;
    switch (hint) {
    case Hint::Ordination:
        // The ordination text depends on GraphColumnPresent in the runner's state, read at this
        // moment, so call this while the state still belongs to the run being reported.
        form =
            std::make_unique<TGraphMsgForm>(QStringLiteral("Ordination Graph Message"),
                                            lines(app::OrdGraphMsgLines(runner_.state().GraphColumnPresent)),
                                            help::OrdinationGraphHint, o.SuppressOrdGraphMsg, parent_);
        break;
    case Hint::Dendrogram:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("Dendrogram Graph Message"),
                                               lines(app::DendGraphMsgLines()), help::DendrogramGraphHint,
                                               o.SuppressDendGraphMsg, parent_);
        break;
    case Hint::SpeciesArea:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("Species-Area Curves Graph Message"),
                                               lines(app::SpecGraphMsgLines()), help::SpeciesAreaGraphHint,
                                               o.SuppressSpecGraphMsg, parent_);
        break;
    case Hint::Stress:
        form = std::make_unique<TGraphMsgForm>(QStringLiteral("NMS Stress Graph Message"),
                                               lines(app::StressGraphMsgLines()), help::NmsStressGraphHint,
                                               o.SuppressStressGraphMsg, parent_);
        break;
    }
    // The form stays null for a hint without a case; without this return the dereference below
    // would fail.
    if (!form)
        return;
    ModalDialogs::Exec(*form);
}

void HintWindows::MatchingNamesMsg(const QStringList& lines) {
    TMatchingNamesMsgForm form(lines, options_.SuppressMatchingNamesMsg, parent_);
    // The same form is run again after each details request, so the message returns once the
    // unmatched names have been listed. Closing it without such a request ends the loop.
    // nameCommands_ must not be null when details are asked for.
    for (;;) {
        ModalDialogs::Exec(form);
        if (!form.TakeDetailsRequest())
            break;
        nameCommands_->FindUnmatched(1);
    }
}

void HintWindows::OpeningMatchingNamesMsg() {
    MatchingNamesMsg({platform::fromFileText(app::OpeningMatchingNamesLine())});
}
