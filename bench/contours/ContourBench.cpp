// The ordination graph's fitted-surface overlays on 5,000 points: the
// contour grid (with and without the standard-deviation term), one fit at
// the points with its leave-one-out values, the search for the best
// flexibility, the line pieces of 20 levels
// over the grid, and the plexus classes of 500 species over 5,000 rows.
#include "graphs/ordination/core/ContourLines.h"
#include "graphs/ordination/core/ContourSurface.h"
#include "graphs/ordination/core/PlexusAssociation.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <string>

namespace {

// Uses no random generator, so the same n gives the same points. The height follows 3x + y squared
// plus a small step of 0 to 0.6 that the surface cannot fit smoothly. Point 0, for example, has x
// = 1, y = 0.3 and z = 3.09.
graphs::SurfaceData cloud(int n) {
    graphs::SurfaceData d;
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.37;
        const float x = static_cast<float>(std::cos(t) * (1 + (i % 17) * 0.1) + std::sin(i * 12.9898) * 0.3);
        const float y =
            static_cast<float>(std::sin(t * 1.3) * (1 + (i % 11) * 0.1) + std::cos(i * 78.233) * 0.3);
        d.x.push_back(x);
        d.y.push_back(y);
        d.z.push_back(x * 3 + y * y + static_cast<float>(i % 7) * 0.1f);
    }
    return d;
}

void BM_ContourGrid(benchmark::State& state) {
    const graphs::SurfaceData d = cloud(static_cast<int>(state.range(0)));
    const float sd = static_cast<float>(state.range(1));
    graphs::ContourGrid g;
    std::string message;
    for (auto _ : state) {
        // The third argument grows with the square root of the number of points: 5,000 points give
        // about 35.4.
        if (!graphs::calcContourGrid(d, 8.2f, 0.5f * std::sqrt(static_cast<float>(d.size())), sd, g, message))
            state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(g.nodes.data());
    }
}
BENCHMARK(BM_ContourGrid)->Args({5000, 0})->Args({5000, 2})->Unit(benchmark::kMillisecond);

void BM_ContourFitAtPoints(benchmark::State& state) {
    const graphs::SurfaceData d = cloud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // With the flag false the fit uses the given 8.2 and makes no search; BM_ContourOptimize
        // passes true.
        const graphs::ContourFit f = graphs::fitContourSurface(d, false, 8.2f, 3.0f, d.size());
        benchmark::DoNotOptimize(f.r2);
    }
}
BENCHMARK(BM_ContourFitAtPoints)->Arg(5000)->Unit(benchmark::kMillisecond);

// The search over the 20 flexibilities followed by the fit at the best one.
void BM_ContourOptimize(benchmark::State& state) {
    const graphs::SurfaceData d = cloud(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const graphs::ContourFit f = graphs::fitContourSurface(d, true, 1.0f, 3.0f, d.size());
        if (!f.ok)
            state.SkipWithError(f.message.c_str());
        benchmark::DoNotOptimize(f.r2);
    }
}
// Wall-clock time is used because the default, the CPU time of the main thread, would leave out
// work done on other threads.
BENCHMARK(BM_ContourOptimize)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ContourLineSegments(benchmark::State& state) {
    const graphs::SurfaceData d = cloud(5000);
    graphs::ContourGrid g;
    std::string message;
    // Grid and levels are made once before the loop, so only the tracing of the lines is timed.
    graphs::calcContourGrid(d, 8.2f, 1.0f, 0.0f, g, message);
    const std::vector<float> levels = graphs::contourLevels(g.minimum, g.maximum, {});
    std::vector<graphs::CellSegment> segments;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later passes seldom have to allocate.
        segments.clear();
        // Each cell needs the nodes at i + 1 and j + 1, so 99 cells a side reach node 99. With 20
        // levels that makes 99 x 99 x 20 = 196,020 calls.
        for (int i = 0; i < 99; ++i)
            for (int j = 0; j < 99; ++j)
                for (float level : levels)
                    graphs::cellSegments(g.at(j, i), g.at(j + 1, i), g.at(j, i + 1), g.at(j + 1, i + 1),
                                         level, segments);
        benchmark::DoNotOptimize(segments.data());
    }
}
BENCHMARK(BM_ContourLineSegments)->Unit(benchmark::kMillisecond);

void BM_PlexusClasses(benchmark::State& state) {
    const std::size_t species = 500, rows = 5000;
    std::vector<float> values(rows * species);
    unsigned seed = 12345;
    for (float& v : values) {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. The upper bits are
        // taken because the low bits of such a generator repeat after short cycles. About 30
        // percent of the cells become 1: the first draw gives 54236, whose remainder 36 is not
        // below 30, so that cell is 0.
        seed = seed * 1103515245u + 12345u;
        v = ((seed >> 16) % 100) < 30 ? 1.0f : 0.0f;
    }
    for (auto _ : state) {
        // Built inside the loop, so the time covers preparing the presence data as well as the
        // classes.
        const graphs::PlexusPresence presence(values.data(), rows, species);
        const auto classes = graphs::plexusClasses(presence, 0, 0.3, 0.5);
        benchmark::DoNotOptimize(classes.data());
    }
}
BENCHMARK(BM_PlexusClasses)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
