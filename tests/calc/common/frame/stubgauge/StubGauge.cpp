// Every gauge entry but SAVENMS, each doing nothing.
#include "tavrel/GaugeApi.h"

// C linkage keeps the names unmangled for lookup by plain name, and default visibility exports
// them even if the build hides symbols.
#define STUB_EXPORT extern "C" __attribute__((visibility("default")))

STUB_EXPORT void UPDATE(const char*, std::int32_t*) {}
STUB_EXPORT void GAUGE(std::int32_t*, std::int32_t*) {}
STUB_EXPORT void FOCUSTHERM() {}
STUB_EXPORT void HIDENMS() {}
STUB_EXPORT void INITNMS(std::int32_t*, std::int32_t*, std::int32_t*) {}
STUB_EXPORT void UPDATENMS(std::int32_t*, std::int32_t*, std::int32_t*, float*, std::int32_t*,
                           std::int32_t*) {}
