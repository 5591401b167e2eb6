// The settings file's records that windows outside the main window use
// (window places, the animated-GIF recorder, the deletion filters, the
// graph settings beside the graph sections, the flexibility question's
// switch) are held for the run in the session's own stores. These two copy
// them between the settings records and those stores: after reading and
// before writing.
#pragma once

#include "options/core/SettingsRecords.h"

namespace tavrel::app {
class Session;
}

namespace SettingsGlobals {

void publish(tavrel::app::Session& session, const tavrel::app::ProgramSettings& settings,
             const tavrel::app::SharedSettings& shared);
void collect(tavrel::app::Session& session, tavrel::app::ProgramSettings& settings,
             tavrel::app::SharedSettings& shared);

} // namespace SettingsGlobals
