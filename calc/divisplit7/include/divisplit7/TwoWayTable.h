// Ordered lists, the two-way table and SAMCLASS.TXT. Samples and species
// are ordered as the leaves of their classification trees lie; the species
// order is reversed when it runs against the sample order over the
// occurrences, so the table runs from top left to bottom right. Sorting
// compares (left-aligned group, item) pairs, so there is no limit on the
// numbers of samples or species.
#pragma once

#include "divisplit7/ItemLists.h"

#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace divisplit {

// ORDERITEMS: 0-based items ordered by their group number left-aligned to
// depth maxLevel + 1 (group 0 first), then by item number.
std::vector<std::int32_t> ORDERITEMS(const std::vector<std::int32_t>& group, std::int32_t maxLevel);

struct TableInput {
    const ItemLists* pairs = nullptr; // per sample: 0-based species
    const std::vector<std::int8_t>* pairLevel = nullptr;
    const std::vector<std::int32_t>* sampleGroup = nullptr;
    const std::vector<std::int32_t>* speciesGroup = nullptr;
    const std::vector<std::string>* sampleNames = nullptr;
    const std::vector<std::string>* speciesNames = nullptr;
    const std::vector<std::int32_t>* speciesColumn = nullptr; // 1-based
    std::int32_t maxLevel = 1;
};

struct Orders {
    std::vector<std::int32_t> samples;     // 0-based samples in order
    std::vector<std::int32_t> species;     // 0-based species in order
    std::vector<std::int64_t> totalLevels; // per species
    bool reversed = false;
};

// Orders both, reverses the species when D - A B / C is not above 0, and
// writes "ORDER OF SPECIES INCLUDING RARER ONES" and "ORDER OF SAMPLES".
Orders orderAndWrite(const TableInput& in, calc::TextFile& out);

// The table species (the first min(S, maxSpecies) by decreasing total level
// count, ties by species number) in species order, then the other species.
std::vector<std::int32_t> tableOrder(const Orders& orders, std::int32_t maxSpecies, std::int32_t& tableCount);

// Writes the two-way table in blocks of 100 samples and the SAMCLASS.TXT
// lines, one per sample in table order.
void writeTwoWayTable(const TableInput& in, const Orders& orders, const std::vector<std::int32_t>& table,
                      std::int32_t tableCount, calc::TextFile& out, calc::TextFile& samclass);

} // namespace divisplit
