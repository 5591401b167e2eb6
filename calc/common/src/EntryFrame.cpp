/*
 * Keeps the state of one run and passes its progress, status text and cancel requests between the
 * calculations and a set of optional display callbacks. BEGINRUN resets that state and has to come
 * before the run's first message or gauge value. Progress is given in thousandths, mapped into the
 * open part of the bar and handed to a callback, which can set the cancel flag; the checks then
 * turn a flag of 1 into error 50 or a true result. The rest writes stamps and labels to result
 * files and closes a run, also after an exception.
 */
#include "calc/EntryFrame.h"

#include "calc/DataRange.h"
#include "calc/GaugePart.h"
#include "calc/StatusSteps.h"

#include "calc/Clock.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/OptValues.h"
#include "calc/ValueLabels.h"
#include "tavrel/GaugeApi.h"
#include "tavrel/WorkFiles.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace calc {
namespace {

// One instance serves the whole process and nothing here locks it, so the calls are meant for one
// thread at a time.
struct RunState {
    GaugeProcs procs;
    std::int32_t cancel = 0;
    std::string errName = std::string(12, ' ');
    char status[tavrel::gauge::StatusTextCapacity] = {};
    // The open share of the bar (thousandths of the whole run), whether a
    // part is open, the last value the gauge was given and when the gauge
    // was last called.
    double partLow = 0.0, partHigh = 1000.0;
    bool partOpen = false;
    std::int32_t shown = -1;
    std::chrono::steady_clock::time_point lastCall{};
};

RunState& state() {
    static RunState s;
    return s;
}

constexpr int StatusMessageMax = tavrel::gauge::StatusTextCapacity - 1;

} // namespace

GaugeProcs& GAUGEPROCS() {
    return state().procs;
}

// NotLoaded and Update share error 1791. The return after the switch gives the same code for a
// value that matches no case.
std::int32_t BINDGAUGE() {
    switch (bindGauge(state().procs)) {
    case GaugeBindResult::Ok:
        return 0;
    case GaugeBindResult::NotLoaded:
    case GaugeBindResult::Update:
        return ERRREPORT(1791, 0, 0);
    case GaugeBindResult::Gauge:
        return ERRREPORT(1792, 0, 0);
    case GaugeBindResult::InitNms:
        return ERRREPORT(1793, 0, 0);
    case GaugeBindResult::UpdateNms:
        return ERRREPORT(1794, 0, 0);
    case GaugeBindResult::SaveNms:
        return ERRREPORT(1795, 0, 0);
    }
    return ERRREPORT(1791, 0, 0);
}

void BEGINRUN() {
    BEGINRUN(ErrTableVersion::Full);
}

// The bound callbacks are left alone, so a binding outlives the reset. Setting shown to -1 lets
// the bar start again from 0, and setting lastCall to now keeps gaugePulseCancelled quiet for the
// first 100 ms.
void BEGINRUN(ErrTableVersion version) {
    setErrTableVersion(version);
    setSquaresOfData(false);
    RunState& s = state();
    s.cancel = 0;
    s.errName.assign(12, ' ');
    std::memset(s.status, ' ', sizeof s.status);
    s.status[sizeof s.status - 1] = '\0';
    s.partLow = 0.0;
    s.partHigh = 1000.0;
    s.partOpen = false;
    s.shown = -1;
    s.lastCall = std::chrono::steady_clock::now();
    OPTVALS().clear();
    CLOSEBPMFILES();
}

std::int32_t& cancelFlag() {
    return state().cancel;
}
std::string& errorName() {
    return state().errName;
}
const char* statusText() {
    return state().status;
}

// Text longer than StatusMessageMax is cut. The message must not point into the status buffer
// itself, since that is blanked before the copy.
void UPDATE(std::string_view message, std::int32_t& cancel) {
    RunState& s = state();
    const std::size_t n = std::min<std::size_t>(message.size(), StatusMessageMax);
    std::memset(s.status, ' ', sizeof s.status);
    std::memcpy(s.status, message.data(), n);
    s.status[n] = '\0';
    if (s.procs.update)
        s.procs.update(s.status, &cancel);
    s.lastCall = std::chrono::steady_clock::now();
}

namespace {

// The value the bar shows for `permille` of the open part: its point in the
// whole run, never below what was shown before. Without an open part the
// value itself.
std::int32_t shownValue(std::int32_t permille) {
    RunState& s = state();
    // With no open part the value is neither clamped nor kept from falling, so the bar may move
    // back.
    if (!s.partOpen) {
        s.shown = permille;
        return permille;
    }
    // With a part from 200 to 600, a permille of 250 gives 200 + 400 * 0.25 = 300. If 350 was
    // already shown, the result stays 350.
    const double local = std::clamp(permille, 0, 1000) / 1000.0;
    const auto whole = static_cast<std::int32_t>(std::lround(s.partLow + (s.partHigh - s.partLow) * local));
    s.shown = std::max(std::clamp(whole, 0, 1000), s.shown);
    return s.shown;
}

} // namespace

void GAUGE(std::int32_t permille, std::int32_t& cancel) {
    RunState& s = state();
    permille = shownValue(permille);
    if (s.procs.gauge)
        s.procs.gauge(&permille, &cancel);
    s.lastCall = std::chrono::steady_clock::now();
}

// Parts nest: from and to are fractions of the part already open. Inside a part covering 200 to
// 600, a new one from 0.5 to 1 covers 400 to 600. Parts must be destroyed in reverse order of
// creation, because each restores the bounds it found.
GaugePart::GaugePart(double from, double to) {
    RunState& s = state();
    savedLow_ = s.partLow;
    savedHigh_ = s.partHigh;
    savedOpen_ = s.partOpen;
    if (!s.partOpen) {
        // A new plan of the whole run: what was shown before it does not
        // hold it back.
        s.partLow = 0.0;
        s.partHigh = 1000.0;
        s.shown = -1;
    }
    const double width = s.partHigh - s.partLow;
    const double low = s.partLow + width * std::clamp(from, 0.0, 1.0);
    const double high = s.partLow + width * std::clamp(to, 0.0, 1.0);
    s.partLow = low;
    // If to lies below from, the part gets zero width and the bar stands still at low.
    s.partHigh = std::max(low, high);
    s.partOpen = true;
}

// The shown value is not restored, so a following part inside the same outer one cannot pull the
// bar back.
GaugePart::~GaugePart() {
    RunState& s = state();
    s.partLow = savedLow_;
    s.partHigh = savedHigh_;
    s.partOpen = savedOpen_;
}

// Meant for long loops: within 100 ms of the last display call it returns false without looking at
// the cancel flag. A negative permille means the caller has no new progress but still wants the
// callback to run, so that a stop can be noticed.
bool gaugePulseCancelled(std::int32_t permille) {
    RunState& s = state();
    if (std::chrono::steady_clock::now() - s.lastCall < std::chrono::milliseconds(100))
        return false;
    if (permille >= 0) {
        GAUGE(permille, s.cancel);
    } else {
        // The shown value is already on the scale of the whole run, so it goes to the callback
        // directly; sending it through GAUGE would map it into the open part a second time.
        std::int32_t again = std::max(s.shown, 0);
        if (s.procs.gauge)
            s.procs.gauge(&again, &s.cancel);
        s.lastCall = std::chrono::steady_clock::now();
    }
    return CANCELCHECK(s.cancel) != 0;
}

void INITNMS(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns) {
    if (state().procs.initNms)
        state().procs.initNms(&maxIterations, &realRuns, &randomizedRuns);
}

void UPDATENMS(std::int32_t permille, std::int32_t& cancel, std::int32_t randomized, float stressTimes100,
               std::int32_t iteration, std::int32_t dimensions) {
    RunState& s = state();
    permille = shownValue(permille);
    if (s.procs.updateNms)
        s.procs.updateNms(&permille, &cancel, &randomized, &stressTimes100, &iteration, &dimensions);
    s.lastCall = std::chrono::steady_clock::now();
}

void SAVENMS() {
    if (state().procs.saveNms)
        state().procs.saveNms();
}

namespace {

// Needs first and last to differ, as it divides by their distance. For 1 to 8 with current 3 this
// is 1000 * 2 / 7 = 285.7, rounded to 286.
std::int32_t permilleOf(std::int32_t first, std::int32_t last, std::int32_t current) {
    const float p = 1000.0f * static_cast<float>(current - first) / static_cast<float>(last - first);
    return static_cast<std::int32_t>(std::lround(p));
}

} // namespace

// lastShown belongs to the caller and holds the value before it is mapped into the open part, so
// each loop needs its own, starting at a value such as -1 that no step yields. Steps that round to
// the same thousandth cost no callback.
void GAUGESTEP(std::int32_t first, std::int32_t last, std::int32_t current, std::int32_t& lastShown,
               std::int32_t& cancel) {
    if (first == last)
        return;
    const std::int32_t shown = permilleOf(first, last, current);
    if (shown == lastShown)
        return;
    GAUGE(shown, cancel);
    lastShown = shown;
}

// Reads the shared flag even when the gauge was not called, and raises no error 50; reporting the
// stop is left to the caller.
bool gaugeStepCancelled(std::int32_t first, std::int32_t last, std::int32_t current,
                        std::int32_t& lastShown) {
    GAUGESTEP(first, last, current, lastShown, state().cancel);
    return state().cancel == 1;
}

// Makes the same gauge calls as stepping through first to last one by one, without visiting each
// step. For 0 to 4000, steps 0 and 1 both round to 0 and step 2 gives 0.5, rounded to 1, so
// halving jumps from 0 to 2. An empty range returns false.
bool gaugeSweepCancelled(std::int32_t first, std::int32_t last, std::int32_t& lastShown) {
    if (first >= last)
        return first == last && gaugeStepCancelled(first, last, first, lastShown);
    // The shown value never falls as current rises (each step of its
    // formula keeps the order), so the next current that shows a new value
    // is found by halving; between two such the steps call nothing.
    std::int32_t current = first;
    for (;;) {
        if (gaugeStepCancelled(first, last, current, lastShown))
            return true;
        if (current == last)
            return false;
        const std::int32_t shown = permilleOf(first, last, current);
        std::int32_t low = current, high = last; // shows `shown` at low; the next change is in (low, high]
        // When the last step shows the same value as this one, no later step would call the gauge,
        // so the sweep is done.
        if (permilleOf(first, last, high) == shown)
            return false;
        while (high - low > 1) {
            const std::int32_t mid = low + (high - low) / 2;
            if (permilleOf(first, last, mid) == shown)
                low = mid;
            else
                high = mid;
        }
        current = high;
    }
}

// Exactly 1 means stop; other values, including other nonzero ones, let the run go on.
std::int32_t CANCELCHECK(std::int32_t cancel) {
    if (cancel != 1)
        return 0;
    return ERRREPORT(50, 0, 0);
}

bool updateCancelled(std::string_view text) {
    UPDATE(text, state().cancel);
    return CANCELCHECK(state().cancel) != 0;
}

// Unlike updateCancelled, this uses a flag of its own, so a stop requested here does not stay in
// the shared flag and the caller has to act on the returned code.
std::int32_t updateStatus(std::string_view text) {
    std::int32_t cancel = 0;
    UPDATE(text, cancel);
    return CANCELCHECK(cancel);
}

std::int32_t OPENRESULT(TextFile& out) {
    if (out.open(tavrel::workfiles::ResultFile, TextFile::Mode::Write))
        return 0;
    return ERRREPORT(10, 0, 0);
}

std::string dateLine(int year, int month, int day, int hour, int minute, int second) {
    static const char* const kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
    // A month outside 1 to 12 falls back to January, which keeps the offset inside the name
    // string; month 3 reads three letters from offset 6.
    const int m = month >= 1 && month <= 12 ? month : 1;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%2d %.3s %4d, %2d:%02d:%02d", day, kMonths + 3 * (m - 1), year, hour,
                  minute, second);
    return buf;
}

// The date fields are filled before anything is written, so the caller gets them even if writing
// fails. With flag 1 a version line comes first, and if it cannot be written the date line is
// skipped.
void DATESTAMP(TextFile& file, std::int32_t flag, std::int16_t& month, std::int16_t& day, std::int16_t& hour,
               std::int16_t& minute, std::int16_t& second) {
    const LocalDateTime now = localNow();
    month = static_cast<std::int16_t>(now.month);
    day = static_cast<std::int16_t>(now.day);
    hour = static_cast<std::int16_t>(now.hour);
    minute = static_cast<std::int16_t>(now.minute);
    second = static_cast<std::int16_t>(now.second);
    if (flag == 1 && !file.writeLine("Tavrel, " + fmt::A(OPTVALS().versionText(), 20)))
        return;
    file.writeLine(dateLine(now.year, now.month, now.day, now.hour, now.minute, now.second));
}

void MATNAMES(TextFile& file, std::int32_t which) {
    const char* label = nullptr;
    Item item = Item::Project;
    switch (which) {
    case 0:
        label = " Project file: ";
        item = Item::Project;
        break;
    case 1:
    case 4:
    case 5:
        label = "  Main matrix: ";
        item = Item::Main312;
        break;
    case 2:
        label = "Second matrix: ";
        item = Item::Second313;
        break;
    case 3:
        label = "Traits matrix: ";
        item = Item::Traits314;
        break;
    default:
        return;
    }
    file.writeLine(std::string(label) + std::string(fmt::trimRight(OPTVALS().text(item))));
}

// startSeconds must come from the same clock as systemSeconds; 90 seconds later the line shows
// 1.50.
void ELAPSEDTIME(TextFile& file, double startSeconds) {
    file.writeLine(fmt::F((systemSeconds() - startSeconds) / 60.0, 12, 2) + " minutes elapsed time.");
}

void COMMONEXIT() {
    CLOSEBPMFILES();
    setSquaresOfData(false);
}

// Being noexcept, it would end the process if an exception escaped, so each stage has its own
// catch. A normal return skips the report and COMMONEXIT, leaving the closing to body.
void GUARDEDENTRY(void (*body)()) noexcept {
    std::int32_t code = 0;
    try {
        body();
        return;
    } catch (const std::bad_alloc&) {
        code = 9;
    } catch (const std::length_error&) {
        code = 9; // a size beyond what a container can hold
    } catch (...) {
        code = -10;
    }
    // The report itself needs a little storage; if even that fails the run
    // still ends here, without a message.
    try {
        ERRREPORT(code, 0, 0);
    } catch (...) {
    }
    // Kept apart from the report so that a failure there does not prevent the files from being
    // closed.
    try {
        COMMONEXIT();
    } catch (...) {
    }
}

} // namespace calc
