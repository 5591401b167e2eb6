// The slot record's counts, entities, names and types as a scan of its
// matrix file found them. A scan passed as an rvalue gives up its names
// (no copy of a long name list); an lvalue is copied from.
#pragma once

#include "matrix/core/QelScanResult.h"
#include "matrix/core/TChildParams.h"

#include <cstdint>
#include <type_traits>
#include <utility>

namespace tavrel::app {

template <class Scan>
requires std::is_same_v<std::remove_cvref_t<Scan>, QelScanResult>
void SetSlotShapeFromScan(TChildParams& slot, Scan&& scan) {
    slot.dataRows = static_cast<std::int32_t>(scan.declaredRows);
    slot.dataColumns = static_cast<std::int32_t>(scan.declaredColumns);
    slot.rowEntity = std::forward<Scan>(scan).rowEntity;
    slot.columnEntity = std::forward<Scan>(scan).columnEntity;
    slot.rowNames = std::forward<Scan>(scan).rowNames;
    slot.columnNames = std::forward<Scan>(scan).columnNames;
    slot.columnTypes.clear();
    slot.columnTypes.reserve(scan.columnTypes.size());
    for (char t : scan.columnTypes)
        slot.columnTypes.emplace_back(1, t);
}

} // namespace tavrel::app
