// Test module built as rankscaling7.so: binds the loaded progress gauge as
// a library does, reports progress until the gauge returns the cancel flag,
// and then stops with the interruption note in its report.
#include "tavrel/GaugeApi.h"

#include <dlfcn.h>
#include <fstream>

extern "C" __attribute__((visibility("default"))) void RANKSCALING7() {
    void* gauge = ::dlopen("progressgauge7.so", RTLD_NOW | RTLD_NOLOAD);
    if (!gauge) {
        std::ofstream("TAVREL.ERR", std::ios::binary) << "No progress gauge\r\n";
        return;
    }
    auto* step = reinterpret_cast<GaugeGaugeFn>(::dlsym(gauge, "GAUGE"));
    int calls = 0;
    std::int32_t cancel = 0;
    for (std::int32_t permille = 1; step && permille <= 1000 && cancel <= 0; ++permille) {
        step(&permille, &cancel);
        ++calls;
    }
    ::dlclose(gauge);
    std::ofstream("RESULT.TXT", std::ios::binary)
        << "Program interrupted by user.\r\nSteps: " << calls << "\r\n";
}
