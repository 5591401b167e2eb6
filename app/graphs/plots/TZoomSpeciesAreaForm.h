// The range dialog of the species-area curves window: rows "Subplots",
// "Species" and, when the file has a distance curve, "Distance".
#pragma once

#include "graphs/common/AxisRangeDialog.h"
#include "graphs/common/core/TSpeciesCurvesOptions.h"
#include "graphs/plots/core/SpeciesAreaFileReader.h"
#include "graphs/plots/core/SpeciesCurvesScales.h"

namespace graphs {

class TZoomSpeciesAreaForm : public AxisRangeDialog {
    Q_OBJECT
  public:
    TZoomSpeciesAreaForm(const SpeciesAreaData& data, const TSpeciesCurvesOptions& options,
                         const SpeciesAreaRange& range, QWidget* parent = nullptr);

    // After OK: the plot range, intervals, range method and tick options
    // into the window's range and options.
    void Store(SpeciesAreaRange& range, TSpeciesCurvesOptions& options) const;

  private:
    static std::vector<AxisRangeRow> makeRows(const SpeciesAreaData& data, const SpeciesAreaRange& range);
};

} // namespace graphs
