// The settings file's records that windows outside the main window use
// (window places, the animated-GIF recorder, the deletion filters, the
// graph settings beside the graph sections, the flexibility question's
// switch) are held for the run in their own stores. These two copy them
// between the settings records and those stores: after reading and before
// writing.
#pragma once

#include "options/core/SettingsRecords.h"

namespace SettingsGlobals {

void publish(const tavrel::app::ProgramSettings& settings, const tavrel::app::SharedSettings& shared);
void collect(tavrel::app::ProgramSettings& settings, tavrel::app::SharedSettings& shared);

} // namespace SettingsGlobals
