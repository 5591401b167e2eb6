/*
 * Finds the entry points of a gauge module that is already loaded in the process and hands them
 * out as typed function pointers. The caller gets the complete set or an empty one, with a result
 * that tells which lookup failed.
 */
#include "calc/GaugeBinding.h"

#include "tavrel/WorkFiles.h"

#include <dlfcn.h>

namespace calc {
namespace {

// The pointer type comes from the field passed in, and dlsym cannot check it, so the field must
// match the exported function's signature.
template <typename Fn> bool bindOne(void* handle, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(handle, name));
    return out != nullptr;
}

} // namespace

GaugeBindResult bindGauge(GaugeProcs& procs, const char* moduleFile) {
    procs = GaugeProcs{};
    void* handle =
        dlopen(moduleFile ? moduleFile : tavrel::workfiles::GaugeModuleFile, RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return GaugeBindResult::NotLoaded;
    GaugeBindResult result = GaugeBindResult::Ok;
    // The chain stops at the first entry that is missing, and that one decides the result.
    if (!bindOne(handle, tavrel::gauge::UpdateEntry, procs.update))
        result = GaugeBindResult::Update;
    else if (!bindOne(handle, tavrel::gauge::GaugeEntry, procs.gauge))
        result = GaugeBindResult::Gauge;
    else if (!bindOne(handle, tavrel::gauge::InitNmsEntry, procs.initNms))
        result = GaugeBindResult::InitNms;
    else if (!bindOne(handle, tavrel::gauge::UpdateNmsEntry, procs.updateNms))
        result = GaugeBindResult::UpdateNms;
    else if (!bindOne(handle, tavrel::gauge::SaveNmsEntry, procs.saveNms))
        result = GaugeBindResult::SaveNms;
    // RTLD_NOLOAD took a reference of its own; the program's load keeps the
    // module in memory for the whole call.
    dlclose(handle);
    if (result != GaugeBindResult::Ok)
        procs = GaugeProcs{};
    return result;
}

} // namespace calc
