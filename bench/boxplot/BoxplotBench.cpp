// The box plot's data work for 1,000,000 rows: coding a grouping column into
// categories, and building every box (one bucketing pass, a stable sort per
// box, statistics and outliers) without grouping and with two grouping
// variables of 8 and 4 categories; and the scatterplot matrix's layout of
// three such variables with jitter.
#include "graphs/data/core/BoxplotBoxBuilder.h"
#include "graphs/data/core/TScatterMatrixRecord.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kRows = 1000000;

// One generator with a fixed seed feeds all columns in turn, so the order of the draws within a
// row decides the table. The lognormal values have a long upper tail, which gives the boxes
// outliers to find.
struct Data {
    std::vector<double> values;
    std::vector<std::string> names;
    std::vector<std::string> site, sex;
    Data() {
        std::mt19937 random(7);
        std::lognormal_distribution<double> d(1.0, 0.8);
        values.resize(kRows);
        names.resize(kRows);
        site.resize(kRows);
        sex.resize(kRows);
        for (std::size_t r = 0; r < kRows; ++r) {
            values[r] = d(random);
            names[r] = "R" + std::to_string(r);
            site[r] = std::to_string(random() % 8);
            sex[r] = "s" + std::to_string(random() % 4);
        }
    }
};

// Built at the first call and then shared, so the million rows of strings are made once and, as
// callers fetch it before their loops, outside the timing.
const Data& data() {
    static const Data d;
    return d;
}

void BM_CategoryList(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        // A new list in each pass, so that the coding starts from nothing.
        graphs::BoxplotCategoryList l;
        benchmark::DoNotOptimize(l.Make(d.site));
    }
    state.SetLabel("1,000,000 cells, 8 categories");
}
BENCHMARK(BM_CategoryList)->Unit(benchmark::kMillisecond);

void BM_BuildBoxes(benchmark::State& state) {
    const Data& d = data();
    graphs::BoxplotCategoryList legend, group;
    legend.Make(d.sex);
    group.Make(d.site);
    // The input holds pointers to the columns and category lists, which must therefore live until
    // the last build. The lists are coded before the loop and are not timed.
    graphs::BoxplotBuildInput in;
    in.Values = &d.values;
    in.RowNames = &d.names;
    in.VariableName = "Value";
    in.LegendVariableName = "Sex";
    in.GroupVariableName = "Site";
    // 0 gives one box, 1 splits by the 4 sexes, and 2 adds the 8 sites, for 4 x 8 = 32 boxes.
    const int grouping = static_cast<int>(state.range(0));
    if (grouping >= 1)
        in.Legend = &legend;
    if (grouping >= 2)
        in.Group = &group;
    for (auto _ : state) {
        graphs::BoxplotBoxes b = graphs::BuildBoxes(in);
        benchmark::DoNotOptimize(b.Boxes.data());
    }
    state.SetLabel(grouping == 0 ? "one box" : grouping == 1 ? "4 boxes" : "32 boxes");
}
BENCHMARK(BM_BuildBoxes)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_ScatterMatrixLayout(benchmark::State& state) {
    graphs::TScatterMatrixRecord r;
    r.VariableCount = 3;
    r.Variables.resize(3);
    std::mt19937 random(3);
    std::normal_distribution<double> d(10, 3);
    for (auto& v : r.Variables) {
        v.Values.resize(kRows);
        for (double& x : v.Values)
            x = d(random);
        // The extremes come from the values, so this has to follow the filling.
        graphs::TScatterMatrixRecord::SetExtremes(v);
    }
    const bool jitter = state.range(0) != 0;
    // The same percentage for both entries: 5 with jitter, 0 without. The record is laid out again
    // in place in each pass.
    const int percent[2] = {jitter ? 5 : 0, jitter ? 5 : 0};
    for (auto _ : state)
        r.Layout(900, 900, 30, 40, 2, 1, percent, random);
    state.SetLabel(jitter ? "3 variables, jittered" : "3 variables");
}
BENCHMARK(BM_ScatterMatrixLayout)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
