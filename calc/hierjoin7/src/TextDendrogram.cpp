/*
 * Keeps the fusions of a clustering run and draws them as a character-cell dendrogram. Each fusion
 * goes through record, in cycle order, into arrays indexed by cycle and into the dendrogram file.
 * Once the last one is in, draw writes the item chain to that file and, if a picture is wanted,
 * gives items and groups their lines, has SCALECOLUMNS turn objective values into columns, and
 * prints row by row. A wide picture is 128 columns: its left half goes straight to the report
 * while its right half waits in a scratch file to be printed below.
 */
#include "hierjoin7/TextDendrogram.h"

#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <new>

namespace hierjoin {

namespace fmt = calc::fmt;

// Maps B[1..] linearly onto columns 1..W, truncating: with min 2, max 10 and W 64, a value of 5
// gives 3/8 * 64 = column 24. Entry 0 is unused and just keeps W.
void SCALECOLUMNS(float max, float min, std::vector<std::int32_t>& columns, const std::vector<float>& B,
                  std::int32_t W, float& range) {
    range = max - min;
    const std::size_t count = B.size();
    columns.assign(count, W);
    // Written as a negated test so that a NaN range also leaves here, before the division.
    if (!(range > 0.0f))
        return; // one value for every fusion: all stand at the right end
    const float w = static_cast<float>(W);
    for (std::size_t t = 1; t < count; ++t) {
        const float q = (B[t] - min) / range;
        const float p = q * w;
        std::int32_t c = static_cast<std::int32_t>(p);
        // The minimum itself maps to 0, which is off the picture, so it is moved to column 1.
        if (c < 1)
            c = 1;
        if (c > W)
            c = W;
        columns[t] = c;
    }
}

// Cycles run from 1 to n-1, so n entries suffice with index 0 left spare.
TextDendrogram::TextDendrogram(std::int32_t n)
    : n_(n), survivor_(static_cast<std::size_t>(n), 0), absorbed_(static_cast<std::size_t>(n), 0),
      sizeI_(static_cast<std::size_t>(n), 0), sizeJ_(static_cast<std::size_t>(n), 0),
      B_(static_cast<std::size_t>(n), 0.0f) {}

// The sizes must be those from before the merge, because draw takes a size of 1 to mean a single
// item. t is not range-checked and must lie in 1..n-1.
bool TextDendrogram::record(std::int32_t t, std::int32_t i, std::int32_t j, std::int32_t ni, std::int32_t nj,
                            float objective, tavrel::dendro::DendrogramWriter& file) {
    const std::size_t k = static_cast<std::size_t>(t);
    survivor_[k] = i;
    absorbed_[k] = j;
    sizeI_[k] = ni;
    sizeJ_[k] = nj;
    B_[k] = objective;
    return file.fusion(i, j, objective);
}

std::int32_t TextDendrogram::draw(const ClusterState& s, tavrel::dendro::DendrogramWriter& file,
                                  calc::TextFile& out, const std::vector<std::string>& labels,
                                  DrawOptions& options) {
    const std::int32_t n = n_;
    // The chain is written even when no picture is asked for.
    for (std::int32_t k = 1; k <= n; ++k)
        if (!file.next(s.chain[static_cast<std::size_t>(k)]))
            break;
    if (!options.draw || n < 2)
        return 0;

    const std::int32_t W = options.wide ? 128 : 64;
    const std::int32_t step = options.doubled ? 2 : 1;
    // Doubled spacing puts items on odd lines with one line between neighbours, so 5 items take 9
    // lines.
    const std::int32_t L = options.doubled ? 2 * n - 1 : n;
    const std::size_t cycles = static_cast<std::size_t>(n); // 1..n-1, index 0 unused

    std::vector<std::int32_t> position, lastFormed, y1, y2, u1, u2, col;
    try {
        position.assign(static_cast<std::size_t>(n) + 1, 0);
        lastFormed.assign(static_cast<std::size_t>(n) + 1, 0);
        y1.assign(cycles, 0);
        y2.assign(cycles, 0);
        u1.assign(cycles, 0);
        u2.assign(cycles, 0);
    } catch (const std::bad_alloc&) {
        return calc::ERRREPORT(9, 0, 0);
    }
    calc::TextFile pict;
    if (options.wide && !pict.open(PictureScratchFile, calc::TextFile::Mode::Write))
        return calc::ERRREPORT(10, 0, 0);

    // Leaves: items on lines 1..n (or the odd lines) in dendrogram order.
    std::int32_t p = options.doubled ? -1 : 0;
    // Follows the links from item 1 to the negative one that ends the chain, so all items must
    // already be joined into one chain headed by item 1.
    for (std::int32_t k = 1;;) {
        p += step;
        position[static_cast<std::size_t>(k)] = p;
        const std::int32_t next = s.chain[static_cast<std::size_t>(k)];
        if (next < 0)
            break;
        k = next;
    }
    // Branches: a single item at its own line, a group midway between the
    // two branches of the cycle that last formed it.
    for (std::size_t t = 1; t < cycles; ++t) {
        for (int b = 0; b < 2; ++b) {
            const std::int32_t g = b == 0 ? survivor_[t] : absorbed_[t];
            const std::int32_t size = b == 0 ? sizeI_[t] : sizeJ_[t];
            std::int32_t y = 0, u = 0;
            if (size == 1) {
                y = position[static_cast<std::size_t>(g)];
            } else {
                u = lastFormed[static_cast<std::size_t>(g)];
                y = (y1[static_cast<std::size_t>(u)] + y2[static_cast<std::size_t>(u)]) / 2;
            }
            (b == 0 ? y1 : y2)[t] = y;
            (b == 0 ? u1 : u2)[t] = u;
        }
        // Set only after both branches are placed, since they need the earlier cycle that formed
        // each group.
        lastFormed[static_cast<std::size_t>(survivor_[t])] = static_cast<std::int32_t>(t);
        lastFormed[static_cast<std::size_t>(absorbed_[t])] = static_cast<std::int32_t>(t);
    }

    // Scale from the first fusion's value (not from an arbitrary large
    // start, which would leave min wrong when every value exceeds it).
    std::vector<float> B = B_;
    float mx = B[1], mn = B[1];
    for (std::size_t t = 2; t < cycles; ++t) {
        if (B[t] > mx)
            mx = B[t];
        if (B[t] < mn)
            mn = B[t];
    }
    float range = 0.0f;
    SCALECOLUMNS(mx, mn, col, B, W, range);
    bool ok = true;
    const auto line = [&](const std::string& text) {
        if (ok)
            ok = out.writeLine(text);
    };
    // The columns are already scaled linearly, so a refused log transform can simply keep them.
    // Logarithms preserve order, so the old extremes remain the extremes.
    if (options.logFlag == 2) {
        if (mn > 0.0f) {
            for (std::size_t t = 1; t < cycles; ++t)
                B[t] = std::log(B[t]);
            mn = std::log(mn);
            mx = std::log(mx);
            SCALECOLUMNS(mx, mn, col, B, W, range);
        } else {
            // options belongs to the caller, who therefore sees the fallback to the linear scale
            // too.
            options.logFlag = 1;
            line("");
            line("");
            line("Cannot log transform distance less than or equal to zero.");
            line("Dendrogram scaled normally.");
        }
    }
    const bool logScale = options.logFlag == 2;

    std::string ruler(static_cast<std::size_t>(W) + 1, '-'); // positions 1..W at [1..W]
    for (std::int32_t k = W / 8; k <= W; k += W / 8)
        ruler[static_cast<std::size_t>(k)] = '+';
    // Starts at position 64, not 65, so that the right half opens with the '+' that closes the
    // left half.
    if (options.wide)
        pict.writeLine(ruler.substr(64, 65));

    float tick[9];
    tick[0] = mn;
    const float spread = mx - mn;
    for (int k = 1; k <= 8; ++k)
        tick[k] = mn + (static_cast<float>(k) * spread) / 8.0f;

    // Fields after the first are 16 wide, the distance between printed ticks: W/8 when wide, and
    // every second tick of 8 columns otherwise.
    const auto labelsLine = [&](int firstWidth, std::initializer_list<double> values, const char* lead) {
        std::string text = lead;
        int w = firstWidth;
        for (double v : values) {
            text += fmt::FS(v, w, 3);
            w = 16;
        }
        return text;
    };
    line("");
    line("");
    line("");
    line("");
    line(logScale ? std::string(15, ' ') + "Log of Distance (ln of objective function)"
                  : std::string(25, ' ') + "Distance (Objective Function)");
    if (options.wide)
        line(labelsLine(14, {tick[0], tick[1], tick[2], tick[3], tick[4]}, "    "));
    else
        line(labelsLine(14, {tick[0], tick[2], tick[4], tick[6], tick[8]}, "    "));
    const std::string rulerLine = std::string(14, ' ') + "|" + ruler.substr(1, 64);
    // The percentages fall evenly from 100 to 0 across the ruler, which fits only the linear
    // scale.
    if (!logScale) {
        line(rulerLine);
        line(std::string(25, ' ') + "Information remaining (%)");
        if (options.wide)
            line(labelsLine(14, {100.0, 87.5, 75.0, 62.5, 50.0}, "    "));
        else
            line(labelsLine(14, {100.0, 75.0, 50.0, 25.0, 0.0}, "    "));
    }
    line(rulerLine);

    // Index 0 is padding, so columns 1..W index the buffer directly.
    std::string buf(static_cast<std::size_t>(W) + 1, ' ');
    std::size_t nextLabel = 0;
    for (std::int32_t r = 1; r <= L; ++r) {
        std::fill(buf.begin(), buf.end(), ' ');
        for (std::size_t t = 1; t < cycles; ++t) {
            const std::int32_t c = col[t];
            // MERGEGROUPS appends the absorbed chain after the survivor's, so y1 lies above y2 and
            // the bar spans the lines between them.
            if (y1[t] <= r && r <= y2[t])
                buf[static_cast<std::size_t>(c)] = '|';
            for (int b = 0; b < 2; ++b) {
                if (r != (b == 0 ? y1[t] : y2[t]))
                    continue;
                const std::int32_t size = b == 0 ? sizeI_[t] : sizeJ_[t];
                // A branch starts just right of the bar that formed its group: from column 10 to a
                // fusion at 24, dashes fill 11 to 23. If the earlier bar is not at least two
                // columns to the left, nothing is drawn.
                const std::int32_t from =
                    size == 1 ? 1 : col[static_cast<std::size_t>(b == 0 ? u1[t] : u2[t])] + 1;
                for (std::int32_t q = from; q < c; ++q)
                    buf[static_cast<std::size_t>(q)] = '-';
            }
        }
        std::string label(12, ' ');
        // Labels are used up in sequence, so they must arrive in dendrogram order. In doubled mode
        // the even lines hold no item and stay blank.
        if (!options.doubled || r % 2 == 1) {
            if (nextLabel < labels.size())
                label = fmt::A(labels[nextLabel], 12);
            ++nextLabel;
        }
        line(label + "  " + buf.substr(1, 64));
        // The leading space stands under the ruler's position 64, keeping columns 65 to 128
        // aligned with their ticks.
        if (options.wide)
            pict.writeLine(std::string(1, ' ').append(buf, 65, 64));
    }

    if (options.wide) {
        for (int k = 0; k < 8; ++k)
            line("");
        // Closed before reopening, so that all rows written are there to be read back.
        pict.close();
        calc::TextFile back;
        if (back.open(PictureScratchFile, calc::TextFile::Mode::Read)) {
            line(logScale ? std::string(25, ' ') + "Log of Distance (ln of objective function)"
                          : std::string(25, ' ') + "Distance (Objective Function)");
            line(labelsLine(12, {tick[4], tick[5], tick[6], tick[7], tick[8]}, ""));
            std::string record;
            // The first record is the ruler half, written ahead of the rows; the picture rows
            // follow it.
            back.readLine(record);
            const std::string rulerHalf = std::string(8, ' ') + record;
            if (!logScale) {
                line(rulerHalf);
                line(std::string(25, ' ') + "Information remaining (%)");
                line(labelsLine(12, {50.0, 37.5, 25.0, 12.5, 0.0}, ""));
            }
            line(rulerHalf);
            for (std::int32_t r = 1; r <= L && back.readLine(record); ++r)
                line(std::string(8, ' ') + record);
            back.close();
        }
        std::remove(PictureScratchFile);
    }
    return 0;
}

} // namespace hierjoin
