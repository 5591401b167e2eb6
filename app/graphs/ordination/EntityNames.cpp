/*
 * Reads the entity names from the main slot's record on each call, so a changed record shows at
 * once, and puts a default word for an empty name.
 */
#include "graphs/ordination/EntityNames.h"

#include "graphs/ordination/GraphSessionParts.h"
#include "platform/TextCodec.h"

namespace graphs {

QString RowEntityName(const GraphSessionParts& parts) {
    const std::string& e = parts.table.record(tavrel::app::MainSlot).rowEntity;
    return e.empty() ? QStringLiteral("rows") : platform::fromFileText(e);
}

QString ColumnEntityName(const GraphSessionParts& parts) {
    const std::string& e = parts.table.record(tavrel::app::MainSlot).columnEntity;
    return e.empty() ? QStringLiteral("Species") : platform::fromFileText(e);
}

} // namespace graphs
