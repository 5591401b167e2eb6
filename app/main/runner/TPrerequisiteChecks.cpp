// Prerequisite checks with their message boxes.
#include "main/runner/TPrerequisiteChecks.h"

#include "options/AnalysisCommandsHost.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/Messages.h"
#include "base/core/FileUtils.h"
#include "options/core/PrerequisiteMessages.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"
#include "session/core/Session.h"

#include <QFileInfo>

using namespace tavrel::app;

namespace {

platform::MsgButton prerequisiteErrorBox(const std::string& text, unsigned buttons = platform::Ok) {
    return platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(text), QString(),
                                     buttons);
}

} // namespace

// A slot counts as open when its record has a window. An open slot's answer is that of
// MatrixFilePresent, so a failure gives a single message, either the one here or the one about the
// missing file.
bool TPrerequisiteChecks::MatrixOpen(int slot, help::Topic helpContext) {
    const TChildParams& r = runner_.session().slotTable().record(slot);
    if (r.window)
        return MatrixFilePresent(slot);
    platform::ui().messageBox(platform::MsgKind::Information, platform::fromFileText(MatrixOpenMessage(r)),
                              QString(), platform::Ok | platform::Help, platform::Ok,
                              help::helpFor(helpContext));
    return false;
}

bool TPrerequisiteChecks::MatrixFilePresent(int slot) {
    const TChildParams& r = runner_.session().slotTable().record(slot);
    // A closed slot or a matrix without a path has no file to miss, so both pass. A caller that
    // needs an open slot has to ask MatrixOpen.
    if (!r.window || r.path.empty() || QFileInfo::exists(QString::fromStdString(r.path)))
        return true;
    platform::ui().messageBox(platform::MsgKind::Error,
                              QString::fromStdString(MatrixFileGoneMessage(r.path)));
    return false;
}

bool TPrerequisiteChecks::DataOK(int slot) {
    if (!MatrixFilePresent(slot))
        return false;
    // The errors are indexed by slot number, so the slot has to be a valid index; an empty entry
    // means no data errors are recorded.
    if (runner_.session().matrixErrors()[static_cast<std::size_t>(slot)].empty())
        return true;
    const TChildParams& r = runner_.session().slotTable().record(slot);
    if (prerequisiteErrorBox(DataErrorsMessage(r), platform::Yes | platform::No) != platform::No)
        host_.RepairDataClick(slot);
    // The repair changes the matrix: the user starts the command again.
    return false;
}

// The chain stops at the first failure, so names are compared only once both slots are known to be
// open, and a repair is offered only for matrices that match.
bool TPrerequisiteChecks::MainAndSecondOK(help::Topic helpContext) {
    return MatrixOpen(MainSlot, helpContext) && MatrixOpen(SecondSlot, helpContext) &&
           StandsMatch(MainSlot, SecondSlot) && DataOK(MainSlot) && DataOK(SecondSlot);
}

bool TPrerequisiteChecks::StandsMatch(int a, int b) {
    const TChildParams& ra = runner_.session().slotTable().record(a);
    const TChildParams& rb = runner_.session().slotTable().record(b);
    if (ra.rowNames.size() != rb.rowNames.size()) {
        prerequisiteErrorBox(StandsCountMessage(ra, rb));
        return false;
    }
    // Graph labels taken from the second matrix make the order of the main
    // matrix's names irrelevant.
    if (b == SecondSlot && host_.LabelsFrom() == 1)
        return true;
    // Zero means no name differs. The lists have equal length here, because unequal counts, say 10
    // against 12, were turned away above.
    const std::size_t p = FirstNameMismatch(ra.rowNames, rb.rowNames);
    if (p == 0)
        return true;
    // Yes only starts the search for unmatched names; the check still fails, so the command ends
    // either way.
    if (prerequisiteErrorBox(StandsNameMessage(ra, rb, p), platform::Yes | platform::No) == platform::Yes)
        host_.FindUnmatched(1);
    return false;
}

// The main matrix's columns are set against the rows of the traits matrix: 12 main columns need 12
// traits rows with matching names. Whether the slots are open is not asked here.
bool TPrerequisiteChecks::MainAndTraitsMatch() {
    const TChildParams& m = runner_.session().slotTable().record(MainSlot);
    const TChildParams& t = runner_.session().slotTable().record(TraitsSlot);
    if (m.columnNames.size() != t.rowNames.size()) {
        prerequisiteErrorBox(TraitsCountMessage(m, t));
        return false;
    }
    const std::size_t p = FirstNameMismatch(m.columnNames, t.rowNames);
    if (p == 0)
        return true;
    if (prerequisiteErrorBox(TraitsNameMessage(m, t, p), platform::Yes | platform::No) == platform::Yes)
        host_.FindUnmatched(2);
    return false;
}

// Only kinds 0 and 1 are held to a minimum; another kind passes unchecked. The minimum itself is
// enough: with a minimum of 3, a count of 3 passes and 2 brings the message.
bool TPrerequisiteChecks::MatrixMinimum(int slot, int kind, int minimum) {
    if (kind != 0 && kind != 1)
        return true;
    const TChildParams& r = runner_.session().slotTable().record(slot);
    const long long count = SlotSize(r, kind);
    if (count >= minimum)
        return true;
    prerequisiteErrorBox(MatrixMinimumMessage(r, kind, count, minimum));
    return false;
}

// A warning, not a refusal: long identifiers still pass when the user answers Yes. The condensed
// export asks this before it asks for a file name.
bool TPrerequisiteChecks::OldNameLengthIdentifiers(int slot) {
    const TChildParams& r = runner_.session().slotTable().record(slot);
    if (!HasLongIdentifiers(r))
        return true;
    return platform::ui().messageBox(platform::MsgKind::Warning,
                                     platform::fromFileText(CondensedNamesMessage(r)), QString(),
                                     platform::Yes | platform::No) == platform::Yes;
}

bool TPrerequisiteChecks::GroupVarIntegers(int slot, int column) {
    if (column < 0)
        return true;
    TChildParams& r = runner_.session().slotTable().record(slot);
    if (!r.window)
        return true;
    runner_.WorkingMsg(true);
    // The cells are judged by their value: a stored 0.5 is no class number
    // however it was typed.
    MatrixSingles cells;
    // Turns false at the first cell that fails, which also ends the loop.
    bool whole = true;
    if (r.window->ReadMatrix(cells) && column < cells.dataColumns()) {
        for (std::int64_t row = 0; row < cells.dataRows() && whole; ++row)
            whole = GroupCellNumberPasses(cells.value(row, column));
    }
    runner_.WorkingMsg(false);
    return whole;
}

bool TPrerequisiteChecks::CkThreeAxes(int slot) {
    const TChildParams& r = runner_.session().slotTable().record(slot);
    switch (ReadThreeAxes(r.window ? r.path : std::string())) {
    case ThreeAxesResult::Present:
        return true;
    case ThreeAxesResult::Missing:
        platform::ui().messageBox(platform::MsgKind::Information,
                                  platform::fromFileText(ThreeAxesMessage(ExtractFileName(r.path))));
        return false;
    case ThreeAxesResult::Unreadable:
        break;
    }
    // Reached only when the file could not be read; a file that lacks the axes was answered above
    // with an information box.
    FileAccessError(platform::fromFileText(r.window ? r.path : std::string()));
    return false;
}

bool TPrerequisiteChecks::Graph3Axes() {
    if (!CkThreeAxes(RowSlot))
        return false;
    // The column graph is optional: with its slot closed, the row graph alone decides.
    return !runner_.session().slotTable().record(ColumnSlot).window || CkThreeAxes(ColumnSlot);
}
