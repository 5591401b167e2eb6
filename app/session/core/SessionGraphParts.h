// The parts of a session that an ordination graph window reads besides its
// graph state, for the code that opens one on that session.
#pragma once

#include "graphs/ordination/GraphSessionParts.h"
#include "session/core/Session.h"

namespace tavrel::app {

inline graphs::GraphSessionParts GraphPartsOf(Session& session) {
    return {session.slotTable(),        session.theMatrixSingles(),   session.options(),
            session.settings(),         session.childFonts(),         session.folders(),
            session.cellNumberFormat(), session.places().printPreview};
}

} // namespace tavrel::app
