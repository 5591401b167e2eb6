// The batch's side of a run without the main window: the consumer that
// applies a played command's outcome, with stand-ins for the windows and
// services it calls, and the recorder that turns an armed launch into a
// batch command.
#include "main/batch/BatchCommandRecorder.h"
#include "main/batch/BatchPlaybackConsumer.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/LaunchState.h"
#include "main/hosts/BatchRecorder.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/OptionValues.h"

#include "FakeUi.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace app = tavrel::app;
using testsupport::TempDir;

namespace {

// Every call the consumer makes, in order, as one line each.
class PlaybackStandIns {
  public:
    PlaybackServices services() {
        PlaybackServices s;
        s.openResultFile = [this] { calls.push_back("result"); };
        s.showRunError = [this](const QString& text) { calls.push_back("error " + text.toStdString()); };
        s.copyFile = [this](const QString& from, const QString& to) {
            calls.push_back("copy " + from.toStdString() + " > " + to.toStdString());
            return copies;
        };
        s.openText = [this](int slot) { calls.push_back("text " + std::to_string(slot)); };
        s.takeTempMatrix = [this](int slot) { calls.push_back("temp " + std::to_string(slot)); };
        s.stopBatch = [this] { calls.push_back("stop"); };
        s.refresh = [this] { calls.push_back("refresh"); };
        return s;
    }
    PlaybackWindows windows() {
        auto to = [this](const char* name) {
            return [this, name](const QString& path) {
                calls.push_back(std::string(name) + " " + path.toStdString());
            };
        };
        return {to("dendrogram"), to("twoway"), to("speciesarea"), to("stress"),
                [this] { calls.push_back("front"); }};
    }

    std::vector<std::string> calls;
    bool copies = true;
};

struct Consumer {
    Consumer() : consumer(table, standIns.services()) { consumer.SetWindows(standIns.windows()); }

    app::SlotTable table;
    PlaybackStandIns standIns;
    BatchPlaybackConsumer consumer;
};

app::AnalysisRequest playedRequest() {
    app::AnalysisRequest request;
    request.module = "PRINCAXES7";
    request.workFolder = "/w/";
    request.batchPlaying = true;
    return request;
}

} // namespace

// What each outcome of a played run leaves: the result first, then the
// output windows, the graph slots and the temporary matrices, each taken
// without a question or a hint; a failed run stops the batch before its
// result and error are shown and takes nothing up.
TEST(BatchPlaybackConsumer, AppliesEachOutcomeWithoutQuestions) {
    struct Case {
        const char* name;
        app::RunOutcome outcome;
        bool copies;
        std::vector<std::string> calls;
    };
    std::vector<Case> cases;
    {
        app::RunOutcome o;
        o.called = true;
        o.resultFile = "/w/RESULT.TXT";
        o.graphRowFile = "/w/GRAPHROW.GPH";
        o.graphColumnFile = "/w/GRAPHCOL.GPH";
        o.tempMatrices[app::MainSlot] = "/w/TEMP.QEL";
        o.tempMatrices[app::TraitsSlot] = "/w/TEMP3.QEL";
        o.hints = {app::RunHint::Ordination};
        cases.push_back(
            {"graph and temporary matrices", o, true, {"result", "text 3", "text 4", "temp 0", "temp 2"}});
    }
    {
        app::RunOutcome o;
        o.called = true;
        o.dendrogramFile = "/w/DENDPREP.DEN";
        o.speciesAreaFile = "/w/SPECAREA.GR";
        o.tempStressFile = "/w/TEMP.STR";
        o.dominanceFile = "/w/DOMIN.QEL";
        o.distributionsFile = "/w/Distrib.gr";
        o.hints = {app::RunHint::Dendrogram, app::RunHint::SpeciesArea, app::RunHint::Stress};
        cases.push_back({"output windows; no dominance curves or distributions shown",
                         o,
                         true,
                         {"result", "dendrogram /w/DENDPREP.DEN", "speciesarea /w/SPECAREA.GR",
                          "copy /w/TEMP.STR > /w/STRESS.STR", "stress /w/STRESS.STR"}});
    }
    {
        app::RunOutcome o;
        o.called = true;
        o.twoWayDendrogramFile = "/w/TWOWAY.DEN";
        o.tempStressFile = "/w/TEMP.STR";
        o.graphRowFile = "/w/GRAPHROW.GPH";
        o.tempMatrices[app::SecondSlot] = "/w/TEMP2.QEL";
        cases.push_back({"a stress copy that fails ends the take-up",
                         o,
                         false,
                         {"result", "twoway /w/TWOWAY.DEN", "copy /w/TEMP.STR > /w/STRESS.STR"}});
    }
    {
        app::RunOutcome o;
        o.called = true;
        o.failed = true;
        o.errorText = "Operation failed";
        o.resultFile = "/w/RESULT.TXT";
        o.graphRowFile = "/w/GRAPHROW.GPH";
        o.tempMatrices[app::MainSlot] = "/w/TEMP.QEL";
        cases.push_back({"failed", o, true, {"stop", "result", "error Operation failed"}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Consumer t;
        t.standIns.copies = c.copies;
        t.consumer.Apply(playedRequest(), c.outcome);
        EXPECT_EQ(t.standIns.calls, c.calls);
        if (!c.outcome.failed && c.copies && !c.outcome.graphRowFile.empty()) {
            const app::TChildParams& row = t.table.record(app::RowSlot);
            EXPECT_EQ(row.path, c.outcome.graphRowFile);
            EXPECT_TRUE(row.modified);
        }
        if (c.outcome.failed) {
            EXPECT_TRUE(t.table.record(app::RowSlot).path.empty()) << "a failed run fills no graph slot";
        }
    }
}

// An add-in's graph file stands in for the graph of the run.
TEST(BatchPlaybackConsumer, TheAddInGraphFileFillsTheGraphRowSlot) {
    Consumer t;
    app::RunOutcome o;
    o.called = true;
    o.addInGraphFile = "/w/ADDIN.GPH";
    t.consumer.Apply(playedRequest(), o);
    EXPECT_EQ(t.standIns.calls, (std::vector<std::string>{"text 3", "result"}));
    EXPECT_EQ(t.table.record(app::RowSlot).path, "/w/ADDIN.GPH");
}

// The end of a played launch closes no graph slot (even when the expected
// graph was not written); the result comes to the front only when shown.
TEST(BatchPlaybackConsumer, FinishingRefreshesAndClosesNothing) {
    struct ResultWindow : app::SlotWindow {};
    ResultWindow window;
    for (const bool shown : {false, true}) {
        Consumer t;
        t.table.record(app::RowSlot).path = "/w/GRAPHROW.GPH";
        t.table.record(app::ResultSlot).window = shown ? &window : nullptr;
        t.consumer.Finish(true);
        const std::vector<std::string> expected =
            shown ? std::vector<std::string>{"refresh", "front"} : std::vector<std::string>{"refresh"};
        EXPECT_EQ(t.standIns.calls, expected);
        EXPECT_EQ(t.table.record(app::RowSlot).path, "/w/GRAPHROW.GPH");
        t.table.record(app::ResultSlot).window = nullptr;
    }
}

namespace {

class RecordingStandIn final : public BatchRecorder {
  public:
    void GetRecording(const QString& module, int type) override {
        calls.push_back("record " + module.toStdString() + " " + std::to_string(type));
    }
    void Batch() override { calls.push_back("batch window"); }
    std::vector<std::string>& calls;
    explicit RecordingStandIn(std::vector<std::string>& into) : calls(into) {}
};

} // namespace

// Armed, a launch becomes a batch command of the kind its module gives;
// the launch ends before the batch window comes back; unarmed, nothing is
// taken and the request runs.
TEST(BatchCommandRecorder, ArmedLaunchesBecomeCommandsOfTheirKind) {
    struct Case {
        const char* module;
        int dcara;
        int armedType;
        int recorded;
    };
    const Case cases[] = {
        {"PRINCAXES7", 0, 0, app::BatchAnalysis},
        {"BATCHHARVEST7", 0, 0, app::BatchGlean},
        {"DATACONVERT7", 0, app::BatchImportCsv, app::BatchImportCsv},
        {"DATACONVERT7", 0, app::BatchExportCsv, app::BatchExportCsv},
        // The conversion run inside an analysis records the analysis kind.
        {"DATACONVERT7", 1, app::BatchImportCsv, app::BatchAnalysis},
    };
    TempDir work;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        for (const bool fromWindow : {false, true}) {
            std::vector<std::string> calls;
            RecordingStandIn batch(calls);
            app::LaunchState state;
            state.BatchRecording = true;
            state.BatchWindowRecording = fromWindow;
            state.RecordingType = c.armedType;
            app::OptionValues options;
            options.DCARA = static_cast<std::uint16_t>(c.dcara);
            app::AnalysisRequest request;
            request.module = c.module;
            request.workFolder = work.path().string() + "/";
            request.options = &options;
            BatchCommandRecorder recorder(state, batch);
            EXPECT_TRUE(recorder.Record(request, [&calls] { calls.push_back("end launch"); }));
            std::vector<std::string> expected = {
                "record " + std::string(c.module) + " " + std::to_string(c.recorded), "end launch"};
            if (fromWindow)
                expected.push_back("batch window");
            EXPECT_EQ(calls, expected);
            EXPECT_FALSE(state.BatchWindowRecording);
        }
    }
    std::vector<std::string> calls;
    RecordingStandIn batch(calls);
    app::LaunchState idle;
    app::AnalysisRequest request;
    request.module = "PRINCAXES7";
    EXPECT_FALSE(
        BatchCommandRecorder(idle, batch).Record(request, [&calls] { calls.push_back("end launch"); }));
    EXPECT_TRUE(calls.empty());
}

// The chosen names go to CHOICES.TMP while recording (the command plays
// them back); an add-in is refused and nothing is recorded.
TEST(BatchCommandRecorder, WritesTheChoicesAndRefusesAddIns) {
    TempDir work;
    testsupport::FakeUi ui;
    platform::ScopedUi scoped{ui};
    std::vector<std::string> calls;
    RecordingStandIn batch(calls);
    app::LaunchState state;
    state.BatchRecording = true;
    app::OptionValues options;
    const std::vector<app::ChoiceItem> choices = {{"Abies", true}, {"Betula", false}, {"Carex", true}};
    app::AnalysisRequest request;
    request.module = "ENDPOINTORD7";
    request.workFolder = work.path().string() + "/";
    request.options = &options;
    request.choices = &choices;
    EXPECT_TRUE(BatchCommandRecorder(state, batch).Record(request, [] {}));
    EXPECT_EQ(testsupport::readFileBytes(work.file("CHOICES.TMP")), "Abies\r\nCarex\r\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"record ENDPOINTORD7 0"}));

    calls.clear();
    request.addIn = true;
    request.module = "/opt/addins/mine.so";
    request.choices = nullptr;
    EXPECT_TRUE(
        BatchCommandRecorder(state, batch).Record(request, [&calls] { calls.push_back("end launch"); }));
    EXPECT_TRUE(calls.empty());
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(ui.lastMessage(), QStringLiteral("Add-ins cannot be recorded as batch commands."));
}
