// The score scalings of the three-dimensional graph and the joint-plot ends
// it exports, without any window.
//
// "Raw scores" and "Proportion of max" leave the plotted coordinates as the
// scores are (the latter only labels the axes in percent of the largest
// range, see the scene's ticks); "Min to max" stretches every axis to run
// from 0 to 100 over the points of both lists.
#pragma once

#include "graphs/common/core/ScoreExport.h"
#include "base/core/TGraphRec.h"
#include "graphs/ordination/core/JointPlotList.h"

#include <vector>

namespace graphs {

class Ordination3DJointPlot;
class TOrdination3DScene;

enum Ordination3DScaling { ScaleRawScores = 0, ScaleProportionOfMax = 1, ScaleMinToMax = 2 };

class Ordination3DScoreScaling {
  public:
    // Per axis, the smallest and largest coordinate over the rows and the
    // columns (null: none) map to 0 and 100; biplot tips (null: none) move
    // with the points' minimum and range. An axis whose points all share
    // one value puts every point and tip at 0.
    static void MinToMax(std::vector<TGraphRec>& rows, std::vector<TGraphRec>* columns,
                         std::vector<JointPlotRecord>* tips);

    // Every variable of the joint plot (also those below the cutoff) with
    // the end of its vector in plotted score units: the biplot tip when the
    // tips came from the graph file, otherwise the drawn vector's GL end
    // taken back through the scene's mapping.
    static std::vector<ScoreLine> JointPlotEnds(const Ordination3DJointPlot& plot,
                                                const TOrdination3DScene& scene, int vectorScaling);
};

} // namespace graphs
