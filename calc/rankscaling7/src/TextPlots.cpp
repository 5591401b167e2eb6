// Character plots. Scale positions round half away from zero (NINT).
#include "rankscaling7/TextPlots.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/TextFile.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rankscaling {

namespace fmt = calc::fmt;

namespace {

// Together these give 40 steps down and, from column 3, 70 steps across, which the factors 0.4 and
// 0.7 in SHEPARDPLOT rely on to map 0 to 100 percent.
constexpr int GridLines = 41;
constexpr int GridColumns = 73;

int nint(float v) {
    return static_cast<int>(std::lround(v));
}

} // namespace

// Each pair is drawn as the digits of its 1-based number, the last digit marking the point; later
// pairs overwrite earlier ones where they meet. The status is both returned and stored, and on 63
// nothing has been written to out.
std::int32_t SHEPARDPLOT(const float* delta, const float* distances, std::int32_t pairs,
                         const std::string& title, std::int32_t& status, calc::TextFile& out) {
    status = 0;
    // grid[line-1][column-1]
    std::array<std::string, GridLines> grid;
    for (auto& line : grid)
        line.assign(GridColumns, ' ');
    for (int c = 4; c <= 72; ++c) {
        grid[0][c - 1] = '-';
        grid[GridLines - 1][c - 1] = '-';
    }
    for (int r = 2; r <= 40; ++r) {
        grid[r - 1][2] = '!';
        grid[r - 1][72] = '!';
    }
    // Tick marks replace border characters, so they come after the lines. Seven columns, like four
    // rows below, are a tenth of the data range.
    for (int c = 3; c <= 73; c += 7) {
        grid[0][c - 1] = '+';
        grid[GridLines - 1][c - 1] = '+';
    }
    for (int r = 1; r <= 41; r += 4) {
        grid[r - 1][2] = '+';
        grid[r - 1][72] = '+';
    }

    float dMin = 0.0f, dMax = 0.0f, xMin = 0.0f, xMax = 0.0f;
    if (pairs > 0) {
        dMin = dMax = delta[0];
        xMin = xMax = distances[0];
        for (std::int32_t p = 1; p < pairs; ++p) {
            dMin = std::min(dMin, delta[p]);
            dMax = std::max(dMax, delta[p]);
            xMin = std::min(xMin, distances[p]);
            xMax = std::max(xMax, distances[p]);
        }
    }
    const float deltaRange = dMax - dMin;
    const float distRange = xMax - xMin;
    // Covers no pairs at all, where the limits stay zero, as well as all-equal values on either
    // axis; the scaling below divides by both ranges.
    if (deltaRange * distRange == 0.0f) {
        calc::ERRREPORT(63, 0, 0);
        return status = 63;
    }
    for (std::int32_t p = 0; p < pairs; ++p) {
        const float u = (delta[p] - dMin) * 100.0f / deltaRange;
        const float v = (distances[p] - xMin) * 100.0f / distRange;
        // The smallest distance falls in column 3 and the largest in column 73. Rows count
        // downwards, so the largest delta is in row 1 and the smallest in row 41; u = v = 50 gives
        // row 21, column 38.
        const int c = 3 + nint(0.7f * v);
        const int r = 41 - nint(0.4f * u);
        const long label = p + 1;
        std::string& line = grid[static_cast<std::size_t>(r - 1)];
        line[static_cast<std::size_t>(c - 1)] = static_cast<char>('0' + label % 10);
        // Higher digits go to the left: pair 123 at column 38 fills columns 36 to 38, and at
        // column 3 it still fits, from column 1. Pair 1234 shows as 234.
        if (label >= 10 && c >= 2)
            line[static_cast<std::size_t>(c - 2)] = static_cast<char>('0' + (label / 10) % 10);
        if (label >= 100 && c >= 3)
            line[static_cast<std::size_t>(c - 3)] = static_cast<char>('0' + (label / 100) % 10);
    }
    out.writeLine("");
    out.writeLine("");
    out.writeLine(fmt::A(title, 80));
    out.writeLine("");
    out.writeLine("Plot of distance in ordination space (horizontal axis) vs.");
    out.writeLine("    distance in original data space (vertical axis)");
    for (const auto& line : grid)
        out.writeLine(line);
    out.writeLine(fmt::X(20) + "Distance in ordination space");
    return 0;
}

void iterationPlot(const float* history, std::int32_t iterations, calc::TextFile& out) {
    if (iterations < 3)
        return;
    out.writeLine("");
    out.writeLine("");
    out.writeLine("");
    out.writeLine("      PLOT OF STRESS V. ITERATION NUMBER");
    if (iterations > 60) {
        out.writeLine("      (to prevent wrapping of wide plots when printing, use small font)");
        out.writeLine("");
    }
    float largest = history[0];
    for (std::int32_t i = 1; i < iterations; ++i)
        largest = std::max(largest, history[i]);
    const float top = 1.1f * largest;
    // 29 steps lead from top down to zero; the thirtieth row lies below that and takes a stress of
    // zero. With the 1.1 margin a positive largest stress is 2.64 steps below top, so it lands in
    // row 3.
    const float h = top / 29.0f;

    // start counts the iterations before the panel, width includes the two frame dots, and limit
    // bounds both the points and the scale labels.
    struct Panel {
        std::int32_t start, width, limit;
    };
    std::vector<Panel> panels;
    if (iterations <= 100) {
        panels.push_back({0, iterations + 2, iterations + 2});
    } else {
        // 250 iterations give panels starting at 0, 100 and 200, with widths 102, 102 and 52.
        const std::int32_t full = iterations / 100;
        for (std::int32_t p = 0; p < full; ++p)
            panels.push_back({100 * p, 102, 100 * p + 100});
        const std::int32_t rest = iterations % 100;
        if (rest != 0)
            panels.push_back({100 * full, rest + 2, 100 * full + rest + 2});
    }

    std::string work;
    for (const Panel& panel : panels) {
        const std::int32_t inner = panel.width - 2;
        out.writeLine(" " + fmt::FS(100.0f * top, 16, 7) +
                      std::string(static_cast<std::size_t>(panel.width), '.'));
        // Both bounds start one step high because each row lowers them before use.
        float upper = top + h;
        float lower = top;
        for (int row = 1; row <= 30; ++row) {
            upper -= h;
            lower -= h;
            work.assign(static_cast<std::size_t>(std::max(inner, 0)), ' ');
            // Points past the last iteration have no stress: the limit of
            // the last panel reaches two places beyond it.
            const std::int32_t last = std::min(panel.limit, iterations);
            for (std::int32_t i = panel.start + 1; i <= last; ++i) {
                const float s = history[i - 1];
                const std::int32_t pos = i - panel.start;
                // The interval is open below and closed above, so a stress equal to a row bound is
                // drawn in one row, not two.
                if (s > lower && s <= upper && pos >= 1 && pos <= inner)
                    work[static_cast<std::size_t>(pos - 1)] = '*';
            }
            // Both leads are 17 characters wide, which keeps the left frame straight.
            const std::string lead = row == 15 ? " " + fmt::X(5) + "STRESS" + fmt::X(5) : " " + fmt::X(16);
            out.writeLine(lead + "." + work + ".");
        }
        out.writeLine(" " + fmt::F(0.0, 16, 7) + std::string(static_cast<std::size_t>(panel.width), '.'));
        std::string scale = " " + fmt::X(18);
        for (std::int32_t label = panel.start + 10; label <= panel.limit; label += 10)
            scale += fmt::I(label, 10);
        out.writeLine(scale);
        out.writeLine(" " + fmt::X(20) + " ITERATION NUMBER");
        out.writeLine("");
        out.writeLine("");
    }
}

bool writeShepardFile(const float* delta, const float* distances, std::int32_t pairs) {
    calc::TextFile file;
    if (!file.open("SHEPARD.TXT", calc::TextFile::Mode::Write))
        return false;
    bool ok = file.writeLine(fmt::X(12) + "Pair" + fmt::X(8) + "Original" + fmt::X(6) + "Ordination");
    std::string line;
    // The first failed write ends the loop.
    for (std::int32_t p = 0; p < pairs && ok; ++p) {
        line = fmt::I(p + 1, 16);
        line += fmt::FS(delta[p], 16, 8);
        line += fmt::FS(distances[p], 16, 8);
        ok = file.writeLine(line);
    }
    // close() comes first in the condition so that the file is closed even after a failed write; a
    // failure of either makes the result false.
    return file.close() && ok;
}

} // namespace rankscaling
