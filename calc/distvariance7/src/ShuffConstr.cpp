// Restricted shuffling of the nested designs and the paired shuffle of the
// two-way design, drawn from the shared uniform permutation (RANDPERM).
#include "distvariance7/ShuffConstr.h"

#include "calc/ErrorReport.h"
#include "calc/Permutations.h"

#include <string>
#include <vector>

namespace distvariance {

namespace {

// Produces random rearrangements of factor labels that respect the structure of a design.
// SHUFFCONSTR either shuffles one factor's labels within the levels of another, or moves whole
// cells between higher levels and numbers them afresh; with a contrast it works on two identifiers
// found in the data. SHUFFLEPAIRS reorders two label vectors together. Both overwrite the caller's
// vectors and draw from the caller's generator, so successive calls build on each other.
void freeLine(calc::TextFile& out, const std::string& text) {
    out.writeLine(" " + text);
}

std::string vectorText(const std::int32_t* v, std::int32_t n) {
    std::string s;
    for (std::int32_t i = 0; i < n; ++i)
        s += " " + std::to_string(v[i]);
    return s;
}

// The two identifiers of a contrast: the first row's value and the first
// value that differs from it, in row order. False when there is no second
// one (or either is 0). zeroNote names the vector in the zero-value note
// (null: no note).
bool twoIdentifiers(const std::int32_t* v, std::int32_t n, std::int32_t& first, std::int32_t& second,
                    const char* zeroNote, calc::TextFile& out) {
    // Zeros are passed over for the second identifier, because second stays 0 until a nonzero
    // value is found. For 3, 3, 0, 5, 7 the result is 3 and 5, and the 7 is ignored. A zero in the
    // first row makes the function return false.
    first = n > 0 ? v[0] : 0;
    second = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        if (v[i] == 0 && zeroNote)
            freeLine(out,
                     std::string("Pre-existing zero value in ") + zeroNote + " " + std::to_string(i + 1));
        if (v[i] != first && second == 0)
            second = v[i];
    }
    return first != 0 && second != 0;
}

std::int32_t contrastError(const char* name, const std::int32_t* v, std::int32_t n, calc::TextFile& out) {
    freeLine(out, "Error forming pairwise contrast in SHUFFCONSTR.");
    freeLine(out, std::string(name) + " has only one identifier.");
    freeLine(out, std::string(name) + ":" + vectorText(v, n));
    return calc::ERRREPORT(-10, 0, 0);
}

} // namespace

// In mode 1 only groupShuff changes; in cell mode both vectors do. The work arrays need room for n
// entries. Every error return comes before the first write to the label vectors, so a failed call
// leaves them as they were.
std::int32_t SHUFFCONSTR(std::int32_t* groupShuff, std::int32_t nShuff, std::int32_t* groupWithin,
                         std::int32_t nWithin, std::int32_t mode, const ShuffleWork& work, std::int32_t n,
                         RandStreams& rng, std::int32_t contrast, calc::TextFile& out) {
    // The zeros in labels matter in mode 1: a row whose groupWithin value is not among the levels
    // is never assigned and ends with label 0.
    for (std::int32_t i = 0; i < n; ++i)
        work.list[i] = work.cells[i] = work.labels[i] = 0;

    if (mode == 1) {
        std::vector<std::int32_t> levels;
        if (contrast == 1) {
            std::int32_t first = 0, second = 0;
            // No note name is passed because the scan further down reports zeros in GroupWithin
            // with or without a contrast.
            if (!twoIdentifiers(groupWithin, n, first, second, nullptr, out))
                return contrastError("GroupWithin", groupWithin, n, out);
            levels = {first, second};
        } else {
            for (std::int32_t v = 1; v <= nWithin; ++v)
                levels.push_back(v);
        }
        for (std::int32_t i = 0; i < n; ++i)
            if (groupWithin[i] == 0)
                freeLine(out, "Pre-existing zero value in GroupWithin " + std::to_string(i + 1));
        // Each level is handled alone, so its set of labels is kept and only their order changes.
        // With groupWithin 1, 1, 2, 2 and groupShuff 1, 2, 1, 2, the first level may become 2, 1,
        // but no label crosses to the other level.
        for (const std::int32_t v : levels) {
            std::int32_t count = 0;
            for (std::int32_t i = 0; i < n; ++i)
                if (groupWithin[i] == v)
                    work.list[count++] = groupShuff[i];
            calc::RANDPERM(work.list, work.cells, nullptr, count, rng.s1, rng.s2, rng.s3);
            std::int32_t next = 0;
            // Must visit the rows by the same test as the gathering loop, so that exactly count
            // labels are handed back.
            for (std::int32_t i = 0; i < n; ++i)
                if (groupWithin[i] == v)
                    work.labels[i] = work.list[next++];
        }
        for (std::int32_t i = 0; i < n; ++i)
            groupShuff[i] = work.labels[i];
        return 0;
    }

    // Cell mode.
    std::vector<std::int32_t> levels;
    if (contrast == 1) {
        std::int32_t first = 0, second = 0;
        if (!twoIdentifiers(groupShuff, n, first, second, "GroupShuff", out))
            return contrastError("GroupShuff", groupShuff, n, out);
        levels = {first, second};
    } else {
        for (std::int32_t u = 1; u <= nShuff; ++u)
            levels.push_back(u);
    }
    const std::size_t nl = levels.size();
    const std::size_t nw = static_cast<std::size_t>(nWithin > 0 ? nWithin : 0);
    // Maps a label to its position among the levels, since the two identifiers of a contrast need
    // not be 1 and 2. A label outside the levels gives -1.
    const auto levelIndex = [&](std::int32_t u) -> std::int32_t {
        for (std::size_t k = 0; k < nl; ++k)
            if (levels[k] == u)
                return static_cast<std::int32_t>(k);
        return -1;
    };
    // Cell of every row (-1 outside the design), and each cell's first row.
    std::vector<std::int32_t> slotFirst(nl * nw, 0); // 1-based first row of (u, w)
    std::vector<std::int32_t> rowSlot(static_cast<std::size_t>(n), -1);
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t u = levelIndex(groupShuff[i]);
        const std::int32_t w = groupWithin[i];
        if (u < 0 || w < 1 || w > nWithin)
            continue;
        // Slots run through the nested labels of one level before the next: with nw = 3, level
        // index 1 and w = 2 give slot 1 * 3 + 1 = 4.
        const std::size_t slot = static_cast<std::size_t>(u) * nw + static_cast<std::size_t>(w - 1);
        rowSlot[static_cast<std::size_t>(i)] = static_cast<std::int32_t>(slot);
        // Rows are stored from 1 so that 0 can mean an empty slot.
        if (slotFirst[slot] == 0)
            slotFirst[slot] = i + 1;
    }
    std::int32_t cellCount = 0;
    std::vector<std::int32_t> slotCell(nl * nw, -1);
    // Only occupied slots get a cell number, so an unbalanced design leaves no gaps: occupied
    // slots 0, 1 and 3 become cells 0, 1 and 2.
    for (std::size_t slot = 0; slot < nl * nw; ++slot)
        if (slotFirst[slot] != 0) {
            slotCell[slot] = cellCount;
            work.cells[cellCount++] = slotFirst[slot];
        }
    for (std::int32_t k = 0; k < cellCount; ++k)
        work.list[k] = work.cells[k];
    // Shuffles the first rows that stand for the cells. Cell k then takes the higher-level label
    // found at row list[k].
    calc::RANDPERM(work.list, work.labels, nullptr, cellCount, rng.s1, rng.s2, rng.s3);

    // New higher-level label of each cell, then a fresh nested label within
    // that level, in the order of the cells.
    std::vector<std::int32_t> newShuff(static_cast<std::size_t>(cellCount));
    std::vector<std::int32_t> newWithin(static_cast<std::size_t>(cellCount));
    std::vector<std::int32_t> perLevel(nl, 0);
    for (std::int32_t k = 0; k < cellCount; ++k) {
        const std::int32_t r = work.list[k];
        // Guards the read of groupShuff[r - 1] below.
        if (r < 1 || r > n) {
            freeLine(out, "Error forming IWORK in SHUFFCONSTR");
            freeLine(out, std::to_string(k + 1) + " =ICOUNT " + std::to_string(r) + " =IWORK(ICOUNT)");
            return calc::ERRREPORT(-10, 0, 0);
        }
        // For first rows 1, 4, 7, 10 with labels 1, 1, 2, 2, the shuffled order 7, 1, 10, 4 gives
        // 2, 1, 2, 1. Each level keeps its number of cells.
        newShuff[static_cast<std::size_t>(k)] = groupShuff[r - 1];
    }
    // Numbering restarts at 1 in each level, so no two cells share a pair of labels. New labels 2,
    // 1, 2, 1 get nested labels 1, 1, 2, 2. Without this, two cells could merge.
    for (std::size_t u = 0; u < nl; ++u)
        for (std::int32_t k = 0; k < cellCount; ++k)
            if (newShuff[static_cast<std::size_t>(k)] == levels[u])
                newWithin[static_cast<std::size_t>(k)] = ++perLevel[u];
    // All rows of a cell get the same new pair, so cells move whole. Rows outside the design keep
    // their labels.
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t slot = rowSlot[static_cast<std::size_t>(i)];
        if (slot < 0)
            continue;
        const std::int32_t cell = slotCell[static_cast<std::size_t>(slot)];
        groupShuff[i] = newShuff[static_cast<std::size_t>(cell)];
        groupWithin[i] = newWithin[static_cast<std::size_t>(cell)];
    }
    return 0;
}

// Uses one random order for both vectors, so the two labels of a row stay together. With a = 1, 1,
// 2 and b = 1, 2, 1, the order 3, 1, 2 gives a = 2, 1, 1 and b = 1, 1, 2.
void SHUFFLEPAIRS(std::int32_t* a, std::int32_t* b, std::int32_t n, std::int32_t* index, std::int32_t* work,
                  RandStreams& rng) {
    for (std::int32_t i = 0; i < n; ++i)
        index[i] = i + 1;
    calc::RANDPERM(index, work, nullptr, n, rng.s1, rng.s2, rng.s3);
    // Collected in work first, because writing straight into a would overwrite labels still to be
    // read. index must stay unchanged until b has been reordered too.
    for (std::int32_t i = 0; i < n; ++i)
        work[i] = a[index[i] - 1];
    for (std::int32_t i = 0; i < n; ++i)
        a[i] = work[i];
    for (std::int32_t i = 0; i < n; ++i)
        work[i] = b[index[i] - 1];
    for (std::int32_t i = 0; i < n; ++i)
        b[i] = work[i];
}

} // namespace distvariance
