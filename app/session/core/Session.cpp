#include "session/core/Session.h"

#include <cassert>

namespace tavrel::app {

namespace {

Session* currentSession = nullptr;

} // namespace

Session::Session() : replaced_(currentSession), options_(OptionValues::initial()) { currentSession = this; }

Session::~Session() {
    // Sessions end in the reverse order of their start.
    assert(currentSession == this);
    currentSession = replaced_;
}

Session& Session::current() {
    if (currentSession)
        return *currentSession;
    // A process that made no session of its own (a window-free test) gets
    // one that lives to the end of the process.
    static Session* processSession = new Session;
    return *processSession;
}

// The modules' accessors answer with the current session's state.

SlotTable& SessionSlots() { return Session::current().slotTable(); }
std::array<TChildParams, SlotCount>& ChildParams() { return Session::current().slotRecords(); }
TChildParams*& CurrentSlot() { return Session::current().currentSlot(); }
std::array<std::vector<TMatrixError>, SlotCount>& MatrixErrorList() { return Session::current().matrixErrors(); }
TMatrixError& FirstMatrixError() { return Session::current().firstMatrixError(); }
std::array<std::uint64_t, SlotCount>& MatrixUnlistedErrors() { return Session::current().unlistedMatrixErrors(); }
OptionValues& optionValues() { return Session::current().options(); }
ProgramOptions& ProgramOptionValues() { return Session::current().settings(); }
WindowPlaces& windowPlaces() { return Session::current().places(); }
AppFolders& appFolders() { return Session::current().folders(); }

MatrixSingles& TheMatrixSingles() { return Session::current().theMatrixSingles(); }
ColumnRange& ColumnMinMaxResult() { return Session::current().columnMinMaxResult(); }
PlottedPointSource& ColumnMinMaxPoints() { return Session::current().columnMinMaxPoints(); }
CellNumberFormatting& CellNumberFormat() { return Session::current().cellNumberFormat(); }
TDeleteFilterOptions& DeleteFilterOptions() { return Session::current().deleteFilterOptions(); }
GroupingSelection& groupingSelection() { return Session::current().groupingSelection(); }
AdvisorOptions& advisorOptions() { return Session::current().advisorOptions(); }
TraitEnvLinkSettings& traitEnvLinkSettings() { return Session::current().traitEnvLinkSettings(); }
SetGradientSettings& setGradientSettings() { return Session::current().setGradientSettings(); }
TChildFontSet& ChildFonts() { return Session::current().childFonts(); }

void SetLastFolder(std::string_view path) { SetLastFolder(Session::current().folders(), path); }
std::string GetDefaultFolder() { return GetDefaultFolder(Session::current().folders()); }
std::string FolderOfFile(std::string_view path) { return FolderOfFile(Session::current().folders(), path); }
std::string FolderOfFirstEntry(const std::vector<std::string>& list) {
    return FolderOfFirstEntry(Session::current().folders(), list);
}

TChildParams& SlotRecord(int slot) { return Session::current().slotTable().record(slot); }

void AddMatrixError(int slot, std::int32_t row, std::int32_t column, std::uint8_t kind) {
    Session::current().slotTable().addError(slot, row, column, kind);
}

void FreeMatrixErrors(int slot) { Session::current().slotTable().freeErrors(slot); }

void SetMatrixErrors(int slot, const std::vector<QelFormatError>& errors, std::uint64_t unlisted) {
    Session::current().slotTable().setErrors(slot, errors, unlisted);
}

void ResetFirstMatrixError() { Session::current().slotTable().resetFirstError(); }

bool LoadMatrixSingles(int slot) {
    Session& session = Session::current();
    return LoadMatrixSingles(session.theMatrixSingles(), session.slotTable(), slot);
}

void FreeMatrixSingles() { Session::current().theMatrixSingles().free(); }

void ColumnMinMax(int column) {
    Session& session = Session::current();
    ColumnMinMax(session.theMatrixSingles(), session.columnMinMaxPoints(), session.columnMinMaxResult(), column);
}

} // namespace tavrel::app

namespace graphs {

GraphState& graphState() { return tavrel::app::Session::current().graph(); }
GraphPoints& graphPoints() { return tavrel::app::Session::current().points(); }
GroupCodingState& groupCoding() { return tavrel::app::Session::current().coding(); }
GraphReadResult readGraphFiles(const std::string& rowPath, const std::string& columnPath,
                               const std::function<bool()>& userAborted) {
    return readGraphFiles(tavrel::app::Session::current().points(), rowPath, columnPath, userAborted);
}
TGraphOptions& GraphOptions() { return tavrel::app::Session::current().graphOptions(); }
TGraphOptionExtras& GraphOptionExtras() { return tavrel::app::Session::current().graphOptionExtras(); }
GraphFontArray& GraphFonts() { return tavrel::app::Session::current().graphFonts(); }
TBoxplotOptions& BoxplotOptions() { return tavrel::app::Session::current().boxplotOptions(); }
BoxplotFontArray& BoxplotFonts() { return tavrel::app::Session::current().boxplotFonts(); }
TDendrogramOptions& DendrogramOptions() { return tavrel::app::Session::current().dendrogramOptions(); }
std::int32_t& DendrogramPrintingPages() { return tavrel::app::Session::current().dendrogramPrintingPages(); }
DendrogramFontArray& DendrogramFonts() { return tavrel::app::Session::current().dendrogramFonts(); }
TDistributionsPlotOptions& DistributionsPlotOptions() { return tavrel::app::Session::current().distributionsPlotOptions(); }
DistributionsPlotFontArray& DistributionsPlotFonts() { return tavrel::app::Session::current().distributionsPlotFonts(); }
TOrdination3DOptions& Ordination3DOptions() { return tavrel::app::Session::current().ordination3DOptions(); }
Ordination3DFontArray& Ordination3DFonts() { return tavrel::app::Session::current().ordination3DFonts(); }
TScatterMatrixOptions& ScatterMatrixOptions() { return tavrel::app::Session::current().scatterMatrixOptions(); }
ScatterMatrixFontArray& ScatterMatrixFonts() { return tavrel::app::Session::current().scatterMatrixFonts(); }
TScatterplotOptions& ScatterplotOptions() { return tavrel::app::Session::current().scatterplotOptions(); }
ScatterplotFontArray& ScatterplotFonts() { return tavrel::app::Session::current().scatterplotFonts(); }
TSpeciesCurvesOptions& SpeciesCurvesOptions() { return tavrel::app::Session::current().speciesCurvesOptions(); }
SpeciesCurvesFontArray& SpeciesCurvesFonts() { return tavrel::app::Session::current().speciesCurvesFonts(); }
TStressOptions& StressOptions() { return tavrel::app::Session::current().stressOptions(); }
StressFontArray& StressFonts() { return tavrel::app::Session::current().stressFonts(); }
TGraphSharedSettings& GraphSharedSettings() { return tavrel::app::Session::current().graphSharedSettings(); }
TOutputSettings& OutputSettings() { return tavrel::app::Session::current().outputSettings(); }
VectorSeriesState& vectorSeries() { return tavrel::app::Session::current().vectorSeries(); }
GraphDrawState& graphDrawState() { return tavrel::app::Session::current().graphDrawState(); }
ColorTables& colorTables() { return tavrel::app::Session::current().colorTables(); }
TEnvelopeCurvesOptions& EnvelopeCurvesOptions() { return tavrel::app::Session::current().envelopeCurvesOptions(); }
TAnimatedGifOptions& AnimatedGifOptions() { return tavrel::app::Session::current().animatedGifOptions(); }
TScatterMatrixRecord& ScatterMatrixRecord() { return tavrel::app::Session::current().scatterMatrixRecord(); }

} // namespace graphs
