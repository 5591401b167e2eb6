// Writes the bundled example data: three matrices simulated from a small,
// fixed model of plant species responding to two environmental gradients.
// Everything is invented; no field data were used.
//
//   Community.qel    30 sample units x 16 species, percent cover
//   Environment.qel  the same 30 sample units x Elevation, Moisture, SoilpH
//                    and Grazing (categorical: Grazed / Ungrazed)
//   Traits.qel       the 16 species x Height, SLA, SeedMass and Lifeform
//                    (categorical: Forb / Grass / Shrub)
//
// The model. Sample unit i lies at elevation
//     E_i = 800 + 1200 * (i + 0.5) / 30 + 40 * (U - 0.5)    (metres)
// and soil moisture M_i = U (0 dry .. 1 wet), where each U is the next
// number of the generator below. Its standardized position on the
// elevation gradient is x_i = (E_i - 800) / 1200. Species k has an optimum
// (a_k on x, b_k on M), tolerances (s_k, t_k) and a maximum cover h_k
// (fixed table below), and its expected cover is the bivariate Gaussian
// response (Whittaker 1956; ter Braak & Looman 1986)
//     mu_ik = h_k * exp(-(x_i - a_k)^2 / (2 s_k^2) - (M_i - b_k)^2 / (2 t_k^2)).
// Observed cover is mu_ik times a noise factor 0.6 + 0.8 U, rounded to one
// decimal; a value below 0.5 is recorded as absent (0). Grazing is
// assigned to exactly half of the sample units, so that the two groups are
// balanced (a one-way PerMANOVA by Grazing needs equal group sizes): each
// unit draws a U for grazing, and the 15 units with the smallest draws are
// "Grazed" (ties go to the earlier unit). Grazing halves the cover of the
// tall species (Height above 60 cm). Soil pH = 7.2 - 1.6 x_i - 0.8 M_i + 0.3 (U - 0.5),
// two decimals. Species traits are fixed in the table; SLA falls with the
// elevation optimum, as leaves become tougher uphill.
//
// The generator is a 64-bit linear congruential generator (Knuth's MMIX
// constants: multiplier 6364136223846793005, increment 1442695040888963407)
// with seed 20240611; U is its top 53 bits divided by 2^53. The sequence is
// drawn in a fixed order (per sample unit: elevation jitter, moisture,
// grazing, pH noise, then the 16 cover noises), so the files come out the
// same on every machine.
//
//   make_examples <output folder>
#include "base/core/ProgressSink.h"
#include "matrix/core/QelMatrixWriter.h"
#include "matrix/core/QelMemoryMatrix.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace tavrel::app;

class QuietProgress : public ProgressSink {
  public:
    bool start(const std::string&) override { return true; }
    bool step(int) override { return true; }
    void finish() override {}
};

class Lcg {
  public:
    explicit Lcg(std::uint64_t seed) : state_(seed) {}
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0; // 2^53
    }

  private:
    std::uint64_t state_;
};

constexpr int kUnits = 30;
constexpr int kSpecies = 16;

struct Species {
    const char* name;
    double a, s; // elevation optimum and tolerance (standardized)
    double b, t; // moisture optimum and tolerance
    double h;    // maximum cover (%)
    double height, sla, seedMass;
    const char* lifeform;
};

// Species codes are made up (genus and epithet style, 8 characters).
const Species kTable[kSpecies] = {
    {"Quercgar", 0.05, 0.20, 0.30, 0.30, 45, 180, 14.0, 3500.0, "Shrub"},
    {"Festidah", 0.15, 0.25, 0.25, 0.35, 30, 35, 12.5, 1.20, "Grass"},
    {"Bromtect", 0.10, 0.15, 0.15, 0.25, 20, 40, 22.0, 2.60, "Grass"},
    {"Achimill", 0.40, 0.45, 0.50, 0.50, 12, 45, 19.0, 0.15, "Forb"},
    {"Lupiseri", 0.35, 0.25, 0.40, 0.30, 18, 55, 17.5, 18.0, "Forb"},
    {"Symphalb", 0.45, 0.20, 0.65, 0.25, 25, 120, 16.0, 9.50, "Shrub"},
    {"Carerost", 0.55, 0.30, 0.85, 0.25, 22, 50, 15.0, 1.80, "Grass"},
    {"Deschces", 0.65, 0.25, 0.80, 0.30, 28, 70, 13.5, 0.40, "Grass"},
    {"Veratvir", 0.60, 0.20, 0.90, 0.20, 15, 110, 18.5, 6.00, "Forb"},
    {"Erigperi", 0.70, 0.25, 0.55, 0.35, 10, 30, 14.5, 0.30, "Forb"},
    {"Vaccscop", 0.80, 0.20, 0.45, 0.30, 35, 25, 10.5, 0.25, "Shrub"},
    {"Polybist", 0.85, 0.20, 0.75, 0.25, 14, 20, 11.5, 1.10, "Forb"},
    {"Poaalpin", 0.90, 0.20, 0.50, 0.40, 18, 15, 9.5, 0.35, "Grass"},
    {"Silenaca", 0.95, 0.15, 0.30, 0.30, 12, 5, 8.0, 0.60, "Forb"},
    {"Salixret", 1.00, 0.15, 0.70, 0.25, 20, 8, 9.0, 0.10, "Shrub"},
    {"Antenalp", 0.75, 0.30, 0.20, 0.25, 16, 10, 8.5, 0.05, "Forb"},
};

std::string unitName(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "SU%02d", i + 1);
    return buf;
}

double round1(double v) {
    return std::round(v * 10.0) / 10.0;
}
double round2(double v) {
    return std::round(v * 100.0) / 100.0;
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
    Lcg rng(20240611);

    QelMemoryMatrix community(kUnits, kSpecies);
    community.rowEntity = "Sample unit";
    community.columnEntity = "Species";
    for (int k = 0; k < kSpecies; ++k)
        community.columnNames[k] = kTable[k].name;

    QelMemoryMatrix env(kUnits, 4);
    env.rowEntity = "Sample unit";
    env.columnEntity = "Variable";
    env.columnNames = {"Elevation", "Moisture", "SoilpH", "Grazing"};
    env.columnTypes = {"Q", "Q", "Q", "C"};

    // The draws of each unit in their fixed order; the covers depend on
    // grazing, which is known only once every unit has drawn.
    struct Unit {
        double elevation, moisture, grazingDraw, ph;
        double coverNoise[kSpecies];
    };
    std::vector<Unit> units(kUnits);
    for (int i = 0; i < kUnits; ++i) {
        Unit& u = units[i];
        u.elevation = std::round(800.0 + 1200.0 * (i + 0.5) / kUnits + 40.0 * (rng.next() - 0.5));
        u.moisture = round2(rng.next());
        u.grazingDraw = rng.next();
        const double x = (u.elevation - 800.0) / 1200.0;
        u.ph = round2(7.2 - 1.6 * x - 0.8 * u.moisture + 0.3 * (rng.next() - 0.5));
        for (double& noise : u.coverNoise)
            noise = rng.next();
    }
    std::vector<int> byDraw(kUnits);
    for (int i = 0; i < kUnits; ++i)
        byDraw[i] = i;
    std::stable_sort(byDraw.begin(), byDraw.end(),
                     [&](int a, int b) { return units[a].grazingDraw < units[b].grazingDraw; });
    std::vector<bool> grazedUnit(kUnits, false);
    for (int k = 0; k < kUnits / 2; ++k)
        grazedUnit[byDraw[k]] = true;

    for (int i = 0; i < kUnits; ++i) {
        const Unit& u = units[i];
        const bool grazed = grazedUnit[i];
        const double x = (u.elevation - 800.0) / 1200.0;
        community.rowNames[i] = unitName(i);
        env.rowNames[i] = unitName(i);
        env.at(i, 0).setNumber(u.elevation);
        env.at(i, 1).setNumber(u.moisture);
        env.at(i, 2).setNumber(u.ph);
        env.at(i, 3).setText(grazed ? "Grazed" : "Ungrazed");
        for (int k = 0; k < kSpecies; ++k) {
            const Species& sp = kTable[k];
            const double dx = (x - sp.a) / sp.s;
            const double dm = (u.moisture - sp.b) / sp.t;
            double mu = sp.h * std::exp(-0.5 * (dx * dx + dm * dm));
            if (grazed && sp.height > 60.0)
                mu *= 0.5;
            double cover = round1(mu * (0.6 + 0.8 * u.coverNoise[k]));
            if (cover < 0.5)
                cover = 0.0;
            community.at(i, k).setNumber(cover);
        }
    }

    QelMemoryMatrix traits(kSpecies, 4);
    traits.rowEntity = "Species";
    traits.columnEntity = "Trait";
    traits.columnNames = {"Height", "SLA", "SeedMass", "Lifeform"};
    traits.columnTypes = {"Q", "Q", "Q", "C"};
    for (int k = 0; k < kSpecies; ++k) {
        traits.rowNames[k] = kTable[k].name;
        traits.at(k, 0).setNumber(kTable[k].height);
        traits.at(k, 1).setNumber(kTable[k].sla);
        traits.at(k, 2).setNumber(kTable[k].seedMass);
        traits.at(k, 3).setText(kTable[k].lifeform);
    }

    const bool ok = save(folder / "Community.qel", community) && save(folder / "Environment.qel", env) &&
                    save(folder / "Traits.qel", traits);
    return ok ? 0 : 1;
}
