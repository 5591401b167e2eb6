// Graph settings that the settings file keeps outside the graph preference
// sections: the successional-vector choices (section "Vectors"), the
// picture type of the last "Save Graph As" (section "Graphs") and the
// grouping variable last chosen in the ordination graphs and in the
// scatterplot (section "Group Variables").
#pragma once

#include <cstdint>
#include <string>

namespace graphs {

struct TGraphSharedSettings {
    // Rows grouped by sample unit (0) or by time (1).
    std::int32_t RowGrouping = 0;
    // 0 none, 1 to origin, 2 to origin and set to unit length.
    std::int32_t VectorTranslation = 0;
    bool TranslateAllAxes = true;
    // Filter position of the last "Save Graph As": 1 EMF, 2 WMF, 3 BMP,
    // 4 JPEG, 5 GIF, 6 TIFF.
    std::int32_t SaveType = 4;
    std::string OrdinationGroupVariableName;
    std::string ScatterplotGroupVariableName;

    friend bool operator==(const TGraphSharedSettings&, const TGraphSharedSettings&) = default;
};

} // namespace graphs
