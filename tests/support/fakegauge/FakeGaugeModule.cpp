// The test gauge: the seven gauge entries record what they receive and can
// request a cancel at a chosen call. It has no window and no Qt, so the
// sanitizer build can use it too. Built once complete and once for each
// entry left out (FAKEGAUGE_WITHOUT_<ENTRY>), for tests of a failed binding.

#include "FakeGaugeApi.h"

#include "tavrel/BmpWriter.h"
#include "tavrel/GaugeApi.h"
#include "tavrel/WorkFiles.h"

#include <cstring>
#include <string>
#include <vector>

// The gauge entries and the control functions meet in one store of records. Each gauge entry
// counts and logs its call before anything else, then keeps its arguments if it has any; the three
// that carry a cancel flag end by deciding whether to raise it. The control functions replace the
// store or read it back by index, without changing it. C linkage and default visibility keep the
// names plain, so that dlsym finds them.
#define FAKEGAUGE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct Records {
    std::int32_t cancelAtCall = 0;
    bool writeCharts = false;
    // Counts only calls of entries with a cancel argument, so it can lag behind the log: after
    // UPDATE, INITNMS, GAUGE the log holds 3 items but this is 2.
    std::int32_t cancelCarryingCalls = 0;
    std::int32_t calls[FAKEGAUGE_ENTRY_COUNT] = {};
    std::vector<std::int32_t> log;
    std::vector<std::string> texts;
    std::vector<std::int32_t> permilles;
    std::vector<FakeGaugeNmsInit> inits;
    std::vector<FakeGaugeNmsPoint> points;
};

// The store is built on first use, so an entry may be called before any explicit reset.
Records& records() {
    static Records r;
    return r;
}

void note(FakeGaugeEntry entry) {
    Records& r = records();
    ++r.calls[entry];
    r.log.push_back(entry);
}

void maybeCancel(std::int32_t* cancel) {
    Records& r = records();
    ++r.cancelCarryingCalls;
    // The test is >= so that the request persists: with cancelAtCall 3, calls 1 and 2 leave the
    // flag as the caller set it, and call 3 and later ones write 1. A null flag still counts as a
    // call.
    if (cancel && r.cancelAtCall > 0 && r.cancelCarryingCalls >= r.cancelAtCall)
        *cancel = 1;
}

// A build without SAVENMS has no caller for this, hence maybe_unused.
[[maybe_unused]] void writeChart(const char* name, int width, int height) {
    tavrel::BmpImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * height * 3, 0xFF);
    tavrel::BmpWriter::write(name, image);
}

} // namespace

#ifndef FAKEGAUGE_WITHOUT_UPDATE
FAKEGAUGE_EXPORT void UPDATE(const char* text, std::int32_t* cancel) {
    note(FAKEGAUGE_UPDATE);
    // The libraries pass a 70-byte buffer; never read past it.
    const std::size_t n = text ? strnlen(text, tavrel::gauge::StatusTextCapacity) : 0;
    // A null text is kept as an empty string, so the number of texts still equals the number of
    // UPDATE calls.
    records().texts.emplace_back(text ? text : "", n);
    maybeCancel(cancel);
}
#endif

#ifndef FAKEGAUGE_WITHOUT_GAUGE
FAKEGAUGE_EXPORT void GAUGE(std::int32_t* permille, std::int32_t* cancel) {
    note(FAKEGAUGE_GAUGE);
    // A null pointer is recorded as -1, which keeps one item per call.
    records().permilles.push_back(permille ? *permille : -1);
    maybeCancel(cancel);
}
#endif

#ifndef FAKEGAUGE_WITHOUT_FOCUSTHERM
FAKEGAUGE_EXPORT void FOCUSTHERM() {
    note(FAKEGAUGE_FOCUSTHERM);
}
#endif

#ifndef FAKEGAUGE_WITHOUT_HIDENMS
FAKEGAUGE_EXPORT void HIDENMS() {
    note(FAKEGAUGE_HIDENMS);
}
#endif

#ifndef FAKEGAUGE_WITHOUT_INITNMS
FAKEGAUGE_EXPORT void INITNMS(std::int32_t* maxIterations, std::int32_t* realRuns,
                              std::int32_t* randomizedRuns) {
    note(FAKEGAUGE_INITNMS);
    records().inits.push_back({maxIterations ? *maxIterations : -1, realRuns ? *realRuns : -1,
                               randomizedRuns ? *randomizedRuns : -1});
}
#endif

#ifndef FAKEGAUGE_WITHOUT_UPDATENMS
FAKEGAUGE_EXPORT void UPDATENMS(std::int32_t* permille, std::int32_t* cancel, std::int32_t* run,
                                float* stressTimes100, std::int32_t* iteration,
                                std::int32_t* iterationLimit) {
    note(FAKEGAUGE_UPDATENMS);
    // The values are matched to the FakeGaugeNmsPoint fields by position, so their order must
    // follow the struct; iterationLimit lands in dimensions.
    records().points.push_back({permille ? *permille : -1, run ? *run : -1,
                                stressTimes100 ? *stressTimes100 : -1.0f, iteration ? *iteration : -1,
                                iterationLimit ? *iterationLimit : -1});
    maybeCancel(cancel);
}
#endif

#ifndef FAKEGAUGE_WITHOUT_SAVENMS
FAKEGAUGE_EXPORT void SAVENMS() {
    note(FAKEGAUGE_SAVENMS);
    if (records().writeCharts) {
        writeChart(tavrel::workfiles::NmsChartFile, 4, 3);
        writeChart(tavrel::workfiles::NmsChart2File, 8, 6);
    }
}
#endif

FAKEGAUGE_EXPORT void FAKEGAUGE_RESET(std::int32_t cancelAtCall, std::int32_t writeCharts) {
    // Clearing comes first, because the assignment also resets both settings to their defaults.
    records() = Records{};
    records().cancelAtCall = cancelAtCall;
    records().writeCharts = writeCharts != 0;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_CALLS(std::int32_t entry) {
    return entry >= 0 && entry < FAKEGAUGE_ENTRY_COUNT ? records().calls[entry] : 0;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_LOG_COUNT() {
    return static_cast<std::int32_t>(records().log.size());
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_LOG_ENTRY(std::int32_t index) {
    const auto& log = records().log;
    return index >= 0 && static_cast<std::size_t>(index) < log.size() ? log[index] : -1;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_TEXT_COUNT() {
    return static_cast<std::int32_t>(records().texts.size());
}

// The pointer refers to the stored string, so copy the text before the next UPDATE or reset,
// either of which can invalidate it.
FAKEGAUGE_EXPORT const char* FAKEGAUGE_TEXT(std::int32_t index) {
    const auto& texts = records().texts;
    return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[index].c_str() : nullptr;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_PERMILLE_COUNT() {
    return static_cast<std::int32_t>(records().permilles.size());
}

// Since -1 can also be a recorded value, use the count to tell a bad index apart.
FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_PERMILLE(std::int32_t index) {
    const auto& values = records().permilles;
    return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[index] : -1;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_INITNMS_COUNT() {
    return static_cast<std::int32_t>(records().inits.size());
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_INITNMS_AT(std::int32_t index, FakeGaugeNmsInit* out) {
    const auto& inits = records().inits;
    // On a bad index or null `out`, nothing is written.
    if (!out || index < 0 || static_cast<std::size_t>(index) >= inits.size())
        return 0;
    *out = inits[index];
    return 1;
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_UPDATENMS_COUNT() {
    return static_cast<std::int32_t>(records().points.size());
}

FAKEGAUGE_EXPORT std::int32_t FAKEGAUGE_UPDATENMS_AT(std::int32_t index, FakeGaugeNmsPoint* out) {
    const auto& points = records().points;
    if (!out || index < 0 || static_cast<std::size_t>(index) >= points.size())
        return 0;
    *out = points[index];
    return 1;
}
