// Fidelity attributes of the species, their weights, and the sample pairs.
#include "divisplit7/SpeciesAttributes.h"

#include "calc/ErrorReport.h"

#include <algorithm>
#include <cmath>

namespace divisplit {

namespace {

// Returns the report's status so that callers can leave with it in one statement.
std::int32_t spaceStop(calc::TextFile& out) {
    out.writeLine("Program stopped. Insufficient matrix space to continue.");
    return calc::ERRREPORT(9, 0, 0);
}

} // namespace

// Single precision on purpose: the counts are whole numbers, so ratios of
// exactly 0.8, 2 or 6 are common, and the 1e-7 guard against a zero
// denominator must not push them below their limit. In single precision
// it vanishes against any denominator of 2 or more; in double it would
// quietly drop those attributes.
float fidelityRatio(float total, float nodeSize, float inNode, float speciesTotal) {
    // Compares the species' density inside the node with its density outside. With 100 occurrences
    // in all, 20 in the node, and 8 of the species' 16 in it, the ratio is 80 * 8 / (20 * 8) = 4.
    // The root and empty nodes have a zero numerator and give 0.
    return (total - nodeSize) * inNode / (nodeSize * (speciesTotal - inNode) + 1.0e-7f);
}

// The depth is the position of the highest set bit: node 1 has depth 0 and node 5 depth 2, giving
// 1.414^9 (about 22.6) and 1.414^7 (about 11.3). From depth 9 downwards the factor stays 1.
double nodeWeightFactor(std::int32_t node) {
    std::int32_t depth = 0;
    while ((node >> (depth + 1)) > 0)
        ++depth;
    return std::pow(1.414, std::max(0, 9 - depth));
}

// sampleGroup is changed in place, and the caller goes on to use the changed numbers for its
// tables.
std::int32_t prepareSpeciesData(const PseudoSpeciesTable& table, const std::vector<double>& pseudoWeight,
                                const std::vector<double>& sampleWeight, std::int64_t matrixSpace,
                                std::int64_t halfLength, std::vector<std::int32_t>& sampleGroup,
                                SpeciesData& data, calc::TextFile& out) {
    const std::int32_t n = table.lists.items();
    const std::int32_t s = table.speciesCount;
    if (table.usedLength > halfLength)
        return spaceStop(out);

    std::int32_t g = 0;
    for (std::int32_t& q : sampleGroup) {
        // Each node takes three attribute numbers, so a group too deep for the space is moved to
        // its parent until it fits. With a space of 100, group 70 becomes 35 (105 is still too
        // many) and then 17.
        while (3 * static_cast<std::int64_t>(q) > matrixSpace)
            q /= 2;
        g = std::max(g, q);
    }
    data.nodes = g;

    // Occurrences per node and per (species, node); node sizes up the tree.
    std::vector<std::int64_t> nodeSize(static_cast<std::size_t>(g) + 1, 0);
    std::vector<std::int64_t> occStart(static_cast<std::size_t>(s) + 1, 0);
    data.pairs.clear();
    data.pairLevel.clear();
    data.speciesWeight.assign(static_cast<std::size_t>(s), 0.0);
    std::int64_t occurrences = 0;
    for (std::int32_t i = 0; i < n; ++i) {
        const std::int32_t q = sampleGroup[static_cast<std::size_t>(i)];
        std::int32_t previous = -1;
        for (const std::int32_t* e = table.lists.begin(i); e != table.lists.end(i); ++e) {
            const std::int32_t species = table.speciesOf[static_cast<std::size_t>(*e)];
            // Node sizes count pseudospecies occurrences, not samples.
            ++nodeSize[static_cast<std::size_t>(q)];
            ++occStart[static_cast<std::size_t>(species) + 1];
            ++occurrences;
            // Relies on MAKEPSEUDO writing the levels of one occurrence next to each other. A
            // species reaching level 3 has three entries in a row and becomes one pair of level 3.
            if (species == previous) {
                ++data.pairLevel.back();
            } else {
                // Indexing the pseudospecies weights by species works because level 1 is numbered
                // first, in species order.
                data.speciesWeight[static_cast<std::size_t>(species)] +=
                    pseudoWeight[static_cast<std::size_t>(species)] *
                    sampleWeight[static_cast<std::size_t>(i)];
                data.pairs.entries.push_back(species);
                data.pairLevel.push_back(1);
                previous = species;
            }
        }
        data.pairs.endItem();
    }
    // The keys (one per occurrence and one end key per species) share the
    // half-length array with the species lists.
    const std::int64_t keys = occurrences + s;
    if (keys > halfLength)
        return spaceStop(out);
    for (double& w : data.speciesWeight)
        w += 0.00001;

    // Group the occurrences by species: node of each occurrence.
    for (std::int32_t k = 0; k < s; ++k)
        occStart[static_cast<std::size_t>(k) + 1] += occStart[static_cast<std::size_t>(k)];
    std::vector<std::int32_t> occNode(static_cast<std::size_t>(occurrences));
    {
        // A moving copy of the starts, since occStart itself is needed again below.
        std::vector<std::int64_t> fill(occStart.begin(), occStart.end() - 1);
        for (std::int32_t i = 0; i < n; ++i)
            for (const std::int32_t* e = table.lists.begin(i); e != table.lists.end(i); ++e)
                occNode[static_cast<std::size_t>(
                    fill[static_cast<std::size_t>(table.speciesOf[static_cast<std::size_t>(*e)])]++)] =
                    sampleGroup[static_cast<std::size_t>(i)];
    }
    // Descending order completes each node before it is added to its parent k / 2; nodeSize[1]
    // then covers the whole tree.
    for (std::int32_t k = g; k >= 2; --k)
        nodeSize[static_cast<std::size_t>(k / 2)] += nodeSize[static_cast<std::size_t>(k)];
    const float total = g >= 1 ? static_cast<float>(nodeSize[1]) : 0.0f;

    data.attributes.clear();
    std::vector<std::int64_t> f(static_cast<std::size_t>(g) + 1, 0);
    for (std::int32_t sp = 0; sp < s; ++sp) {
        std::fill(f.begin(), f.end(), 0);
        for (std::int64_t o = occStart[static_cast<std::size_t>(sp)];
             o < occStart[static_cast<std::size_t>(sp) + 1]; ++o)
            if (const std::int32_t q = occNode[static_cast<std::size_t>(o)]; q >= 1)
                ++f[static_cast<std::size_t>(q)];
        for (std::int32_t k = g; k >= 2; --k)
            f[static_cast<std::size_t>(k / 2)] += f[static_cast<std::size_t>(k)];
        const float e = g >= 1 ? static_cast<float>(f[1]) : 0.0f;
        for (std::int32_t k = 1; k <= g; ++k) {
            const float ratio =
                fidelityRatio(total, static_cast<float>(nodeSize[static_cast<std::size_t>(k)]),
                              static_cast<float>(f[static_cast<std::size_t>(k)]), e);
            if (ratio >= 0.8f) {
                // Attributes are nested: passing a higher limit includes the lower ones. Node 4
                // with a ratio of 2.5 gives attributes 9 and 10 but not 11.
                data.attributes.entries.push_back(3 * k - 3);
                if (ratio >= 2.0f)
                    data.attributes.entries.push_back(3 * k - 2);
                if (ratio >= 6.0f)
                    data.attributes.entries.push_back(3 * k - 1);
            }
        }
        data.attributes.endItem();
        // The lists so far, one end mark per species done and the keys must together fit the half
        // length.
        if (static_cast<std::int64_t>(data.attributes.entries.size()) + sp + 1 + keys > halfLength)
            return spaceStop(out);
    }

    data.attributeWeight.assign(3 * static_cast<std::size_t>(g), 0.0);
    for (std::int32_t k = 1; k <= g; ++k) {
        const double base = nodeWeightFactor(k) * static_cast<double>(nodeSize[static_cast<std::size_t>(k)]);
        // The two stricter attributes count double, so a ratio of 6 or more contributes five times
        // the base in all.
        data.attributeWeight[3 * static_cast<std::size_t>(k) - 3] = base;
        data.attributeWeight[3 * static_cast<std::size_t>(k) - 2] = base * 2.0;
        data.attributeWeight[3 * static_cast<std::size_t>(k) - 1] = base * 2.0;
    }
    return 0;
}

} // namespace divisplit
