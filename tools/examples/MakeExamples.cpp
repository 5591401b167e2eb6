// Writes Meadow.qel (12 plots x 10 species, percent cover along an
// elevation gradient from dry pine woodland to subalpine fir) and
// MeadowEnv.qel (the same plots x elevation, soil depth and aspect, aspect
// being categorical). The numbers are invented for demonstration.
//
//   make_examples <output folder>
#include "main/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

using namespace tavrel::app;

class QuietProgress : public ProgressSink {
public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

constexpr int kPlots = 12;
constexpr int kSpecies = 10;

const char* const kSpeciesNames[kSpecies] = {"Pinupond", "Pseumenz", "Abiegran", "Festidah", "Pseuspic",
                                             "Achimill", "Balssagi", "Symphalb", "Carerossi", "Lupiseri"};

const double kCover[kPlots][kSpecies] = {
    {35, 0, 0, 12, 25, 2, 8, 0, 0, 0},  {40, 5, 0, 15, 20, 1, 10, 0, 0, 1}, {28, 10, 0, 10, 18, 3, 6, 2, 0, 0},
    {22, 18, 0, 8, 12, 4, 3, 4, 0, 2},  {15, 25, 2, 6, 10, 5, 2, 6, 1, 3}, {10, 30, 4, 4, 5, 6, 0, 8, 2, 5},
    {6, 35, 8, 2, 3, 4, 0, 10, 4, 6},   {2, 30, 12, 1, 0, 3, 0, 12, 6, 4}, {0, 22, 20, 0, 0, 2, 0, 15, 9, 3},
    {0, 15, 28, 0, 0, 1, 0, 14, 12, 1}, {0, 6, 35, 0, 0, 0, 0, 10, 15, 0}, {0, 0, 40, 0, 0, 0, 0, 6, 18, 0},
};

const double kElevation[kPlots] = {850, 910, 980, 1040, 1120, 1200, 1280, 1370, 1460, 1580, 1720, 1900};
const double kSoilDepth[kPlots] = {22, 18, 30, 35, 28, 45, 40, 52, 38, 48, 33, 25};
const char* const kAspect[kPlots] = {"South", "South", "West", "East", "South", "North",
                                     "East",  "North", "West", "North", "East",  "North"};

std::string plotName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Plot%02d", i + 1);
    return buf;
}

bool save(const std::filesystem::path& file, QelMemoryMatrix& m) {
    QuietProgress progress;
    const QelWriteResult r = QelMatrixWriter::write(file, m, progress);
    if (!r.ok())
        std::fprintf(stderr, "%s\n", r.message.c_str());
    return r.ok();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_examples <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];

    QelMemoryMatrix community(kPlots, kSpecies);
    community.rowEntity = "Plot";
    community.columnEntity = "Species";
    for (int s = 0; s < kSpecies; ++s)
        community.columnNames[s] = kSpeciesNames[s];
    for (int p = 0; p < kPlots; ++p) {
        community.rowNames[p] = plotName(p);
        for (int s = 0; s < kSpecies; ++s)
            community.at(p, s).setNumber(kCover[p][s]);
    }

    QelMemoryMatrix env(kPlots, 3);
    env.rowEntity = "Plot";
    env.columnEntity = "Variable";
    env.columnNames = {"Elevation", "SoilDepth", "Aspect"};
    env.columnTypes = {"Q", "Q", "C"};
    for (int p = 0; p < kPlots; ++p) {
        env.rowNames[p] = plotName(p);
        env.at(p, 0).setNumber(kElevation[p]);
        env.at(p, 1).setNumber(kSoilDepth[p]);
        env.at(p, 2).setText(kAspect[p]);
    }

    const bool ok = save(folder / "Meadow.qel", community) && save(folder / "MeadowEnv.qel", env);
    return ok ? 0 : 1;
}
