// The progress gauge's entries, as the program, the gauge module and the
// calculation libraries all see them. Every argument is passed by pointer.
#pragma once

#include <cstdint>

extern "C" {
using GaugeUpdateFn = void (*)(const char* text, std::int32_t* cancel);
using GaugeGaugeFn = void (*)(std::int32_t* permille, std::int32_t* cancel);
using GaugeFocusThermFn = void (*)();
using GaugeHideNmsFn = void (*)();
using GaugeInitNmsFn = void (*)(std::int32_t* maxIterations, std::int32_t* realRuns,
                                std::int32_t* randomizedRuns);
using GaugeUpdateNmsFn = void (*)(std::int32_t* permille, std::int32_t* cancel, std::int32_t* run,
                                  float* stressTimes100, std::int32_t* iteration,
                                  std::int32_t* iterationLimit);
using GaugeSaveNmsFn = void (*)();
}

namespace tavrel::gauge {
inline constexpr const char* UpdateEntry = "UPDATE";
inline constexpr const char* GaugeEntry = "GAUGE";
inline constexpr const char* FocusThermEntry = "FOCUSTHERM";
inline constexpr const char* HideNmsEntry = "HIDENMS";
inline constexpr const char* InitNmsEntry = "INITNMS";
inline constexpr const char* UpdateNmsEntry = "UPDATENMS";
inline constexpr const char* SaveNmsEntry = "SAVENMS";
// Status texts from the libraries: at most 69 characters and a NUL.
inline constexpr int StatusTextCapacity = 70;
} // namespace tavrel::gauge
