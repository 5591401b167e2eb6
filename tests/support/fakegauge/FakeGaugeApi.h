// Control entries of the test gauge, beside the seven gauge entries it
// shares with the real module. Tests reach them through FakeGauge.h.
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Which gauge entry a call log item or call count refers to.
enum FakeGaugeEntry {
    FAKEGAUGE_UPDATE = 0,
    FAKEGAUGE_GAUGE = 1,
    FAKEGAUGE_FOCUSTHERM = 2,
    FAKEGAUGE_HIDENMS = 3,
    FAKEGAUGE_INITNMS = 4,
    FAKEGAUGE_UPDATENMS = 5,
    FAKEGAUGE_SAVENMS = 6,
    FAKEGAUGE_ENTRY_COUNT = 7
};

struct FakeGaugeNmsInit {
    int32_t maxIterations;
    int32_t realRuns;
    int32_t randomizedRuns;
};

struct FakeGaugeNmsPoint {
    int32_t permille;
    int32_t run; // randomized-data flag as the scaling library passes it
    float stressTimes100;
    int32_t iteration;
    int32_t dimensions; // iteration-limit slot: the current dimensionality
};

// Forgets every record. From the `cancelAtCall`-th call on (counting the
// calls of UPDATE, GAUGE and UPDATENMS together, from 1) the gauge sets the
// cancel flag to 1; 0 never cancels. `writeCharts` non-zero makes SAVENMS
// write two small bitmaps NMSChart.bmp (4 x 3) and NMSChart2.bmp (8 x 6)
// into the current folder, as the real gauge would.
typedef void (*FakeGaugeResetFn)(int32_t cancelAtCall, int32_t writeCharts);
void FAKEGAUGE_RESET(int32_t cancelAtCall, int32_t writeCharts);

typedef int32_t (*FakeGaugeCountFn)(void);
typedef int32_t (*FakeGaugeCallsFn)(int32_t entry);
typedef const char* (*FakeGaugeTextFn)(int32_t index);
typedef int32_t (*FakeGaugeIntAtFn)(int32_t index);
typedef int32_t (*FakeGaugeInitAtFn)(int32_t index, struct FakeGaugeNmsInit* out);
typedef int32_t (*FakeGaugePointAtFn)(int32_t index, struct FakeGaugeNmsPoint* out);

// Calls of one entry since the last reset.
int32_t FAKEGAUGE_CALLS(int32_t entry);
// Every call in order: the number of calls, and the entry of the index-th.
int32_t FAKEGAUGE_LOG_COUNT(void);
int32_t FAKEGAUGE_LOG_ENTRY(int32_t index);
// UPDATE texts as received (at most 70 bytes each, cut at the NUL).
int32_t FAKEGAUGE_TEXT_COUNT(void);
const char* FAKEGAUGE_TEXT(int32_t index);
// GAUGE per-mille values as received.
int32_t FAKEGAUGE_PERMILLE_COUNT(void);
int32_t FAKEGAUGE_PERMILLE(int32_t index);
// INITNMS and UPDATENMS arguments; the accessors return 0 for a bad index.
int32_t FAKEGAUGE_INITNMS_COUNT(void);
int32_t FAKEGAUGE_INITNMS_AT(int32_t index, struct FakeGaugeNmsInit* out);
int32_t FAKEGAUGE_UPDATENMS_COUNT(void);
int32_t FAKEGAUGE_UPDATENMS_AT(int32_t index, struct FakeGaugeNmsPoint* out);

#ifdef __cplusplus
}
#endif
