/*
 * Turns the stream of iterations of a scaling run into lines of points and works out the axes to
 * draw them on. A call of init empties the chart and sets the announced counts; addPoint then
 * appends to the last line or opens a new one, and keeps the highest values seen. The axis methods
 * and runsAnnounced derive their answers from that state at each call and store nothing.
 */
#include "NmsChartModel.h"

#include <algorithm>
#include <cmath>

namespace progressgauge {

void NmsChartModel::init(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns) {
    runs_.clear();
    maxIterations_ = std::max<std::int32_t>(0, maxIterations);
    realRuns_ = std::max<std::int32_t>(0, realRuns);
    randomizedRuns_ = std::max<std::int32_t>(0, randomizedRuns);
    realSeen_ = randomizedSeen_ = 0;
    stepDown_ = StepDown::Unknown;
    highestIteration_ = 0;
    highestStress_ = 0;
}

void NmsChartModel::addPoint(bool randomized, float stress, std::int32_t iteration, std::int32_t dimensions) {
    // Were an infinity let in, it would stay the highest stress until the next init, and niceAxis
    // would fall back to a maximum of 1.
    if (!std::isfinite(stress))
        return;
    const bool newRun = runs_.empty() || runs_.back().randomized != randomized ||
                        runs_.back().dimensions != dimensions || runs_.back().points.empty() ||
                        iteration <= runs_.back().points.back().iteration;
    if (newRun) {
        // One dimension below the line before: the same run stepping down.
        const bool nextStep = !runs_.empty() && runs_.back().randomized == randomized &&
                              dimensions == runs_.back().dimensions - 1;
        // The second line settles this until the next init: 3 dimensions and then 2 is stepping
        // down, 3 and then 3 is not.
        if (!runs_.empty() && stepDown_ == StepDown::Unknown)
            stepDown_ = nextStep ? StepDown::Yes : StepDown::No;
        if (!nextStep)
            ++(randomized ? randomizedSeen_ : realSeen_);
        NmsChartRun run;
        run.randomized = randomized;
        run.dimensions = dimensions;
        if (maxIterations_ > 0)
            run.points.reserve(static_cast<std::size_t>(maxIterations_));
        runs_.push_back(std::move(run));
    }
    runs_.back().points.push_back({iteration, stress});
    highestIteration_ = std::max(highestIteration_, iteration);
    highestStress_ = std::max(highestStress_, stress);
}

std::int32_t NmsChartModel::runsAnnounced(std::int32_t dimensionRuns) const {
    // Stepping down, a run makes one line for each dimensionality from the
    // first line's down to 1.
    const std::int32_t firstDimensions = runs_.empty() ? 0 : std::max(1, runs_.front().dimensions);
    switch (stepDown_) {
    case StepDown::Yes:
        return dimensionRuns / firstDimensions;
    case StepDown::No:
        return dimensionRuns;
    case StepDown::Unknown:
        break;
    }
    // Still undecided: after a first line of 3 dimensions, 10 cannot be split into whole runs and
    // so means 10 runs, while 12 could mean 4 or 12 and gives 0. With no line yet, the tests stop
    // before dividing by 0.
    return firstDimensions == 1 || (firstDimensions > 1 && dimensionRuns % firstDimensions != 0)
               ? dimensionRuns
               : 0;
}

NmsAxisTicks NmsChartModel::niceAxis(double maximum, int maxTicks) {
    NmsAxisTicks axis;
    if (!(maximum > 0) || !std::isfinite(maximum))
        maximum = 1;
    maxTicks = std::max(1, maxTicks);
    const double rough = maximum / maxTicks;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    // For a maximum of 250 and 10 ticks, power is 10: steps of 10 and 20 reach 100 and 200, so 50
    // is taken.
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (power * factor * maxTicks >= maximum * (1 - 1e-12)) {
            step = power * factor;
            break;
        }
    }
    axis.step = step;
    axis.first = 0;
    axis.last = std::ceil(maximum / step - 1e-9) * step;
    return axis;
}

NmsAxisTicks NmsChartModel::iterationAxis() const {
    return niceAxis(
        std::max<double>({1.0, static_cast<double>(maxIterations_), static_cast<double>(highestIteration_)}),
        10);
}

NmsAxisTicks NmsChartModel::stressAxis() const {
    return niceAxis(std::max(1.0, static_cast<double>(highestStress_)), 8);
}

} // namespace progressgauge
