// A calculation library never loads the progress gauge itself: the program
// has loaded it before the call, and the library finds it among the loaded
// modules by file name and binds the five entries it uses.
#pragma once

#include "tavrel/GaugeApi.h"

namespace calc {

struct GaugeProcs {
    GaugeUpdateFn update = nullptr;
    GaugeGaugeFn gauge = nullptr;
    GaugeInitNmsFn initNms = nullptr;
    GaugeUpdateNmsFn updateNms = nullptr;
    GaugeSaveNmsFn saveNms = nullptr;
};

// Which entry could not be bound, in binding order. NotLoaded: the gauge
// module is not in the process at all.
enum class GaugeBindResult { Ok = 0, NotLoaded, Update, Gauge, InitNms, UpdateNms, SaveNms };

// Binds UPDATE, GAUGE, INITNMS, UPDATENMS and SAVENMS in that order and
// stops at the first one missing. Uses dlopen(RTLD_NOLOAD), so it never
// loads a module, and never searches the whole process with a null handle.
GaugeBindResult bindGauge(GaugeProcs& procs, const char* moduleFile = nullptr);

} // namespace calc
