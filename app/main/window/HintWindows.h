// The small message windows the main window shows on its own: the graph
// hints after a run (ordination, dendrogram, species-area, NMS stress), each
// with its "don't show again" box, and the matching row names message,
// whose details button lists the unmatched names.
#pragma once

#include "main/runner/core/RunOutcome.h"

#include <QStringList>

class NameCommands;
class QWidget;
class TAnalysisRunner;

namespace tavrel::app {
struct ProgramOptions;
}

class HintWindows {
  public:
    using Hint = tavrel::app::RunHint;
    // The windows run modally through ModalDialogs; `parent` is their parent.
    HintWindows(tavrel::app::ProgramOptions& options, TAnalysisRunner& runner, NameCommands* nameCommands,
                QWidget* parent)
        : options_(options), runner_(runner), nameCommands_(nameCommands), parent_(parent) {}

    // The user asked not to see this hint again.
    bool HintSuppressed(Hint hint);
    void ShowHint(Hint hint);
    // "Matching Row Names Message" with the given lines, and with its
    // standing explanation.
    void MatchingNamesMsg(const QStringList& lines);
    void OpeningMatchingNamesMsg();

  private:
    tavrel::app::ProgramOptions& options_;
    TAnalysisRunner& runner_;
    NameCommands* nameCommands_;
    QWidget* parent_;
};
