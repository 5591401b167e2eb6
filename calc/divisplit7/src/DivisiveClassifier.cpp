// The divisive classification loop, axis refinement, polarity, indicators,
// the best split and the division report.
#include "divisplit7/DivisiveClassifier.h"

#include "divisplit7/GroupCode.h"
#include "divisplit7/ReciprocalAveraging.h"

#include "calc/EntryFrame.h"
#include "calc/ErrorReport.h"
#include "calc/FieldFormat.h"
#include "calc/GaugePart.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numeric>

namespace divisplit {

namespace fmt = calc::fmt;

namespace division {

// Replaces the scores in place with sharper ones: the old scores split the members into two ends,
// the attributes are rated by how strongly they prefer one end, and the members are rescored from
// those ratings. scores must run parallel to the group's members and hold at least one value,
// since its extremes are dereferenced.
void REFINEAXIS(const LocalGroup& group, const std::vector<double>& memberWeight,
                const std::vector<double>& attributeWeight, std::vector<double>& scores) {
    const std::size_t n = static_cast<std::size_t>(group.members());
    const std::size_t a = static_cast<std::size_t>(group.attributes());
    const auto [loIt, hiIt] = std::minmax_element(scores.begin(), scores.end());
    const double lo = *loIt, hi = *hiIt;
    const double centre = (lo + hi) / 2.0;
    // Half the width of a central band covering 20 % of the score range. The small addend keeps
    // the division below finite when all scores are equal.
    const double half = 0.2 * (hi - lo) / 2.0 + 1.0e-10;

    std::vector<double> pos(a, 0.0), neg(a, 0.0);
    double posTotal = 0.0, negTotal = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // A ramp instead of a hard cut: members inside the band count only in part. With scores
        // from 0 to 10 the centre is 5 and half is 1, so 5.5 counts 0.5 for the positive end and 7
        // counts fully.
        const double dd = std::clamp((scores[i] - centre) / half, -1.0, 1.0);
        const double d = memberWeight[i] * dd;
        if (dd > 0.0) {
            for (std::int64_t e = group.start[i]; e < group.start[i + 1]; ++e)
                pos[static_cast<std::size_t>(group.entries[static_cast<std::size_t>(e)])] += d;
            posTotal += d;
        } else {
            // Here d is zero or negative, so subtracting it adds a positive amount. A member
            // exactly at the centre lands here with d = 0 and changes nothing.
            for (std::int64_t e = group.start[i]; e < group.start[i + 1]; ++e)
                neg[static_cast<std::size_t>(group.entries[static_cast<std::size_t>(e)])] -= d;
            negTotal -= d;
        }
    }
    // Preference of each attribute for one end: H = (p - q)/(p + q) capped at
    // (3 - 1)/(3 + 1) = 0.5 (a preference ratio of 3), weighted by the
    // fourth power of its strength and by its frequency up to 20 %.
    std::vector<double> preference(a), refineWeight(a);
    for (std::size_t k = 0; k < a; ++k) {
        const double p = posTotal > 0.0 ? pos[k] / posTotal : 0.0;
        const double q = negTotal > 0.0 ? neg[k] / negTotal : 0.0;
        const double g = p + q;
        // With p = 0.3 and q = 0.2, h is 0.1 / 0.5 = 0.2, which gives preference 0.4 and strength
        // 0.4; the fourth power cuts that to 0.0256. With p = 0.6 and q = 0.2, h reaches the cap
        // 0.5 and both become 1.
        double h = g > 0.0 ? std::clamp((p - q) / g, -0.5, 0.5) : 0.001;
        // An indifferent attribute gets a tiny positive preference whatever the sign of h was, so
        // no preference is exactly zero.
        if (std::fabs(h) < 0.001)
            h = 0.001;
        preference[k] = h / 0.5;
        const double strength = std::fabs(h) / 0.5;
        refineWeight[k] =
            attributeWeight[k] * (std::min(0.2, g) / 0.2) * strength * strength * strength * strength;
    }
    std::vector<double> y(n, 0.0);
    for (std::size_t i = 0; i < n; ++i)
        for (std::int64_t e = group.start[i]; e < group.start[i + 1]; ++e) {
            const std::size_t k = static_cast<std::size_t>(group.entries[static_cast<std::size_t>(e)]);
            y[i] += preference[k] * refineWeight[k];
        }
    // Dividing by the largest magnitude brings the sums into -1..1, the same range as the mean
    // added below, so that neither part swamps the other. When all sums are 0 they stay as they
    // are.
    if (n > 0) {
        const auto [yLo, yHi] = std::minmax_element(y.begin(), y.end());
        const double scale = std::max(std::fabs(*yLo), *yHi);
        if (scale > 0.0)
            for (double& v : y)
                v /= scale;
    }
    // The second part is the mean preference of the member's attributes under their plain weights,
    // without the fourth power, so it does not grow with the length of the list. A member without
    // entries gets only y[i], which is 0.
    for (std::size_t i = 0; i < n; ++i) {
        double num = 0.0, den = 0.0;
        for (std::int64_t e = group.start[i]; e < group.start[i + 1]; ++e) {
            const std::size_t k = static_cast<std::size_t>(group.entries[static_cast<std::size_t>(e)]);
            num += preference[k] * attributeWeight[k];
            den += attributeWeight[k];
        }
        scores[i] = y[i] + (den > 0.0 ? num / den : 0.0);
    }
}

std::int32_t ordinationClass(double score, double lo, double hi, double zl, double zu) {
    auto cls = [](double offset, double width, std::int32_t classes) {
        // The clamp keeps rounding at the ends of a part, such as a score equal to hi, from
        // leaving that part's classes. The 1.0e-10 added to the widths avoids a division by zero
        // for an empty part.
        const double v = std::floor(offset / width) + 1.0;
        return static_cast<std::int32_t>(std::clamp(v, 1.0, static_cast<double>(classes)));
    };
    if (score < zl)
        return cls(score - lo, (zl - lo) / (4.0 + 1.0e-10) + 1.0e-10, 4);
    if (score <= zu)
        return 4 + cls(score - zl, (zu - zl) / (8.0 + 1.0e-10) + 1.0e-10, 8);
    return 12 + cls(score - zu, (hi - zu) / (4.0 + 1.0e-10) + 1.0e-10, 4);
}

// Tries every pair of axis split s and score threshold j and returns the one where axis and
// indicator score disagree least. Rows of the table are score classes and columns are ordination
// classes, both counted from 1 in the result.
SplitChoice BESTSPLIT(const std::vector<std::array<std::int32_t, 16>>& table, std::int32_t scoreClasses,
                      std::int32_t neutral) {
    // cum[j][o]: members with score class <= j and ordination class <= o.
    std::vector<std::array<std::int32_t, 17>> cum(static_cast<std::size_t>(scoreClasses) + 1);
    // Row 0 and column 0 stay zero, so the running sums below need no special case at the edges.
    for (auto& row : cum)
        row.fill(0);
    for (std::int32_t j = 1; j <= scoreClasses; ++j)
        for (std::int32_t o = 1; o <= 16; ++o)
            cum[static_cast<std::size_t>(j)][static_cast<std::size_t>(o)] =
                table[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(o - 1)] +
                cum[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(o)] +
                cum[static_cast<std::size_t>(j)][static_cast<std::size_t>(o - 1)] -
                cum[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(o - 1)];
    const auto all = [&](std::int32_t j, std::int32_t o) {
        return cum[static_cast<std::size_t>(j)][static_cast<std::size_t>(o)];
    };
    const std::int32_t kc = scoreClasses;
    SplitChoice best;
    best.misclassified = INT_MAX;
    double bestH = 0.0;
    // For a split s, classes up to s - 4 are negative, the next four are borderline and the rest
    // positive: s = 10 gives 1-6, 7-10 and 11-16. Borderline members are left out of the
    // misclassified count, since the indicator score decides them.
    for (std::int32_t s = 8; s <= 12; ++s) {
        const std::int32_t nNeg = all(kc, s - 4);
        const std::int32_t nPos = all(kc, 16) - all(kc, s);
        // Imbalance of the two clear sides, used only to break ties: 6 against 2 members gives 4 /
        // 8 = 0.5.
        const double h = nNeg + nPos > 0 ? std::fabs(static_cast<double>(nNeg - nPos)) / (nNeg + nPos) : 0.0;
        for (std::int32_t j = 1; j <= kc; ++j) {
            // Negative by the axis but above the threshold, plus positive by
            // the axis but at or below it.
            const std::int32_t mis = (nNeg - all(j, s - 4)) + (all(j, 16) - all(j, s));
            bool take = mis < best.misclassified;
            // Among equal counts the better balanced split wins. If the balance is equal too,
            // either a threshold nearer to the neutral class or a split nearer to 10.5 is enough
            // to replace the choice; on a full tie the earlier one stays.
            if (!take && mis == best.misclassified)
                take = h < bestH ||
                       (h == bestH && (std::abs(j - neutral) < std::abs(best.thresholdClass - neutral) ||
                                       std::abs(21 - 2 * s) < std::abs(21 - 2 * best.splitClass)));
            if (take) {
                best.misclassified = mis;
                best.splitClass = s;
                best.thresholdClass = j;
                bestH = h;
            }
        }
    }
    return best;
}

// Fills chosen with local attribute numbers, strongest first, and sign with +1 or -1 in parallel.
// The order matters to the caller, which tries the first k of them for growing k.
void CHOOSEINDICATORS(const std::vector<double>& value, const std::vector<std::int32_t>& species,
                      std::int32_t maxNumber, std::vector<std::int32_t>& chosen,
                      std::vector<std::int32_t>& sign) {
    // Indicator values are differences of frequency shares, often of whole
    // counts (3/10 - 2/10): a value that is 0.1 in exact arithmetic may
    // come out a rounding step below it. The slack lets such a value count
    // as reaching the limit and sort with its exact key, and is far below
    // any difference the data can make.
    constexpr double Slack = 1.0e-9;
    const std::size_t a = value.size();
    std::vector<std::int32_t> order(a);
    std::iota(order.begin(), order.end(), 0);
    // By |I| at a resolution of 1/500, larger first; ties in local order.
    std::vector<std::int64_t> key(a);
    // In floating point 0.3 - 0.2 falls just short of 0.1, so 500 times it would be cut to 49;
    // with the slack it gives 50. Values such as 0.1225 and 0.1234 both give 61 and count as tied.
    for (std::size_t k = 0; k < a; ++k)
        key[k] = static_cast<std::int64_t>(500.0 * std::fabs(value[k]) + Slack);
    // The stable sort is what keeps tied attributes in local order, so equal input gives the same
    // indicators each run.
    std::stable_sort(order.begin(), order.end(), [&](std::int32_t l, std::int32_t r) {
        return key[static_cast<std::size_t>(l)] > key[static_cast<std::size_t>(r)];
    });
    chosen.clear();
    sign.clear();
    std::vector<std::int32_t> takenSpecies;
    for (std::int32_t k : order) {
        if (static_cast<std::int32_t>(chosen.size()) >= maxNumber)
            break;
        const double v = value[static_cast<std::size_t>(k)];
        if (std::fabs(v) + Slack < 0.1)
            continue;
        // One indicator per species: its other levels say the same thing.
        const std::int32_t sp = species[static_cast<std::size_t>(k)];
        if (std::find(takenSpecies.begin(), takenSpecies.end(), sp) != takenSpecies.end())
            continue;
        takenSpecies.push_back(sp);
        chosen.push_back(k);
        sign.push_back(v < 0.0 ? -1 : 1);
    }
}

// Returns 3 for a preference for the positive side, 2 for the negative side, 1 for no clear
// preference and 0 when the attribute reaches 20 % on neither side. Both totals must be above
// zero; report() makes sure of that before calling.
std::int32_t preferenceCode(double negativeFreq, double negativeTotal, double positiveFreq,
                            double positiveTotal) {
    const double p = positiveFreq / positiveTotal;
    const double q = negativeFreq / negativeTotal;
    const double u = p + q > 0.0 ? (p - q) / (p + q) : 0.0;
    // As a factor of the codes below, r = 0 turns each of them into 0, a code that is not listed
    // in the report.
    const std::int32_t r = (p >= 0.2 || q >= 0.2) ? 1 : 0;
    // More than twice as frequent on one side: (2 - 1)/(2 + 1).
    const double limit = (2.0 - 1.0) / (2.0 + 1.0) - 0.0001;
    // Because of the 0.0001, a share exactly twice the other also counts: p = 0.4 and q = 0.2 give
    // u = 0.3333 against a limit of 0.3332, so the result is 3.
    if (u > limit)
        return 3 * r;
    if (u < -limit)
        return 2 * r;
    return r;
}

} // namespace division

namespace {

using division::SplitChoice;

// Divides the items level by level. An item's group number is its place in a binary tree: the
// children of g are 2g and 2g + 1. Groups that will not be divided again carry terminal_ on top of
// their number until run() ends.
class Classifier {
  public:
    // The input, the output and the group vector are held by reference, so they must outlive the
    // classifier; in.lists must not be null.
    Classifier(const ClassifierInput& in, calc::TextFile& out, std::vector<std::int32_t>& group)
        : in_(in), out_(out), group_(group), lists_(*in.lists) {}

    std::int32_t run();

  private:
    void collect(std::int32_t g);
    std::int32_t divide(std::int32_t g, bool& divided);
    double polarityScore(std::int32_t target);
    std::int32_t report(std::int32_t g, bool indicators, std::int32_t negLimit, std::int32_t posLimit,
                        std::int32_t threshold, std::int32_t neutral);
    void listItems(std::int32_t c1, std::int32_t c2, std::int32_t c3);
    void listPreferentials(std::int32_t code, const std::vector<std::int32_t>& codes,
                           const std::vector<double>& neg, const std::vector<double>& pos);
    void writeIndicators(std::int32_t k);

    const ClassifierInput& in_;
    calc::TextFile& out_;
    std::vector<std::int32_t>& group_;
    const ItemLists& lists_;
    // Offset marking finished groups, set by run() above the numbers the divisions can produce.
    std::int32_t terminal_ = 0;

    // The group being divided, with attributes renumbered from 0. The vectors x_, ordClass_,
    // scoreClass_, category_ and side_ run parallel to its members, so they are valid only until
    // the next collect().
    LocalGroup grp_;
    std::vector<std::int32_t> localOf_; // global attribute -> local number, -1 when absent
    RaWeights weights_;
    RaResult ra_;
    std::vector<double> localAttrWeight_;
    std::vector<double> x_;
    std::vector<std::int32_t> ordClass_, scoreClass_, category_;
    std::vector<std::int8_t> side_;
    // Polarity sums per species.
    std::vector<double> spPos_, spNeg_, spTarget_;
    // Weights of the members at the two ends of the current axis. divide() fills them together
    // with spPos_ and spNeg_ before it calls polarityScore().
    double posTotal_ = 0.0, negTotal_ = 0.0;
    // Chosen indicators.
    std::vector<std::int32_t> indicator_, sign_;
};

// Builds grp_ from the items whose number is g. The entries of member i are those from start[i] up
// to, but not including, start[i + 1].
void Classifier::collect(std::int32_t g) {
    grp_.member.clear();
    grp_.attribute.clear();
    grp_.start.assign(1, 0);
    grp_.entries.clear();
    const std::int32_t n = lists_.items();
    for (std::int32_t i = 0; i < n; ++i)
        if (group_[static_cast<std::size_t>(i)] == g)
            grp_.member.push_back(i);
    // Attributes occurring in the group, numbered locally in global order.
    for (std::int32_t i : grp_.member)
        for (const std::int32_t* e = lists_.begin(i); e != lists_.end(i); ++e)
            localOf_[static_cast<std::size_t>(*e)] = 0;
    // The first pass marked the present attributes with 0; numbering from 1 here keeps a number
    // distinct from that mark, and the entries below take the 1 off again. Global attributes 2, 7
    // and 9 become local 0, 1 and 2.
    for (std::size_t k = 0; k < localOf_.size(); ++k)
        if (localOf_[k] == 0) {
            localOf_[k] = static_cast<std::int32_t>(grp_.attribute.size()) + 1;
            grp_.attribute.push_back(static_cast<std::int32_t>(k));
        }
    for (std::int32_t i : grp_.member) {
        for (const std::int32_t* e = lists_.begin(i); e != lists_.end(i); ++e)
            grp_.entries.push_back(localOf_[static_cast<std::size_t>(*e)] - 1);
        grp_.start.push_back(static_cast<std::int64_t>(grp_.entries.size()));
    }
    // Puts back the -1 that the next call relies on; a leftover number would not equal 0, but a
    // mark left over would add an attribute foreign to the group.
    for (std::int32_t k : grp_.attribute)
        localOf_[static_cast<std::size_t>(k)] = -1;
}

// Tells which end of the current axis the target group resembles: positive for the positive end,
// negative for the other, and 0 when the target has no weight. Needs grp_ and the species sums of
// the group being divided.
double Classifier::polarityScore(std::int32_t target) {
    // Weighted presence of each species among the target group, its
    // children and its grandchildren.
    std::fill(spTarget_.begin(), spTarget_.end(), 0.0);
    double m = 0.0;
    const std::int32_t n = lists_.items();
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t q = group_[static_cast<std::size_t>(i)];
        // Takes the mark off finished groups. Items without attributes hold exactly terminal_ and
        // keep it, so neither the number nor its halves can match a target and their weight stays
        // out of m.
        if (q > terminal_)
            q -= terminal_;
        // The target may have been divided already. When group 7 is divided, its uncle 2 has
        // become 4 and 5, and these may have become 8 to 11; the shifts by one and two lead all of
        // them back to 2.
        if (q != target && (q >> 1) != target && (q >> 2) != target)
            continue;
        const double w = in_.itemWeight[static_cast<std::size_t>(i)];
        m += w;
        for (const std::int32_t* e = lists_.begin(i); e != lists_.end(i); ++e)
            spTarget_[static_cast<std::size_t>(in_.speciesOf[static_cast<std::size_t>(*e)])] +=
                w * in_.attributeWeight[static_cast<std::size_t>(*e)];
    }
    if (m <= 0.0)
        return 0.0;
    double sp = 0.0, sn = 0.0, bp = 0.0, bn = 0.0, sc = 0.0, tc = 0.0;
    for (std::int32_t global : grp_.attribute) {
        const std::int32_t species = in_.speciesOf[static_cast<std::size_t>(global)];
        // The sums are per species, so a species must be taken once only: at the attribute whose
        // number equals the species number.
        if (global != species)
            continue;
        const std::size_t s = static_cast<std::size_t>(species);
        const double f = spTarget_[s];
        const double p = posTotal_ > 0.0 ? spPos_[s] / posTotal_ : 0.0;
        const double q = negTotal_ > 0.0 ? spNeg_[s] / negTotal_ : 0.0;
        // How decisive the species is, reaching 1 when the shares differ by 0.3 of their sum. With
        // p = 0.3 and q = 0.2 it is 0.2 / 0.3 = 0.67, and the fourth power lowers that to about
        // 0.2; the rest, c = 0.8, goes to the indifferent sums.
        const double w = std::min(1.0, p + q > 0.0 ? std::fabs(q - p) / (q + p) / 0.3 : 0.0);
        const double b = w * w * w * w;
        const double c = 1.0 - b;
        if (p > q) {
            sp += f / m * b;
            bp += b * (p + q);
        } else {
            sn += f / m * b;
            bn += b * (p + q);
        }
        sc += c * f / m;
        tc += c * (p + q);
    }
    // Evens out the two ends when one has more decisive species: the indifferent presence sc is
    // credited to the weaker end in the proportion o / tc, limited to -1..1. With bp = 0.5, bn =
    // 0.3, tc = 0.4 and sc = 0.6, a is 0.6 * (-0.2) / 0.4 = -0.3. The test on tc also rules out a
    // division by zero.
    const double o = bn - bp;
    double a;
    if (bp > bn) {
        a = -sc;
        if (tc > -o)
            a = sc * o / tc;
    } else {
        a = sc;
        if (tc > o)
            a = sc * o / tc;
    }
    // The factor m lets a heavy neighbour outweigh a light one when the caller adds sibling and
    // uncle.
    return (sp - sn + a) * m;
}

// Splits the group in grp_. On success divided is true and side_ holds 0 or 1 per member; a group
// without a usable axis returns 0 with divided still false, and a nonzero result is an error that
// ends the run.
std::int32_t Classifier::divide(std::int32_t g, bool& divided) {
    divided = false;
    const std::size_t n = static_cast<std::size_t>(grp_.members());
    RAWEIGHTS(grp_, in_.itemWeight, in_.attributeWeight, weights_);
    if (const std::int32_t st = RECIPAVG(grp_, weights_, ra_, &out_); st != 0)
        return st;
    if (!ra_.divisible)
        return 0;
    x_ = ra_.scores;

    // The end with the larger magnitude becomes the positive end.
    {
        const auto [lo, hi] = std::minmax_element(x_.begin(), x_.end());
        if (!(*hi > -*lo))
            for (double& v : x_)
                v = -v;
    }
    localAttrWeight_.resize(static_cast<std::size_t>(grp_.attributes()));
    for (std::size_t k = 0; k < localAttrWeight_.size(); ++k)
        localAttrWeight_[k] = in_.attributeWeight[static_cast<std::size_t>(grp_.attribute[k])];
    // The second pass starts from the scores of the first, so the preferences are taken from an
    // axis that is already sharpened.
    for (int pass = 0; pass < 2; ++pass)
        division::REFINEAXIS(grp_, weights_.w, localAttrWeight_, x_);

    auto extremes = [&](double& lo, double& hi) {
        const auto [l, h] = std::minmax_element(x_.begin(), x_.end());
        lo = *l;
        hi = *h;
    };
    double lo, hi;
    extremes(lo, hi);
    const double centre = (lo + hi) / 2.0;
    const double halfZone = 0.2 * (hi - lo) / 2.0;
    // The middle fifth of the axis, where the split is sought: scores from -1 to 1 give a zone
    // from -0.2 to 0.2.
    double zl = centre - halfZone, zu = centre + halfZone;

    // The first group has no neighbours to compare with and keeps its direction.
    if (g != 1) {
        // Turn the axis so that its positive end faces the neighbouring
        // groups that resemble it: the sibling, weighted by the uncle.
        std::fill(spPos_.begin(), spPos_.end(), 1.0e-7);
        // The small start value keeps p + q above zero in polarityScore() for species that have no
        // weight in this group.
        std::fill(spNeg_.begin(), spNeg_.end(), 1.0e-7);
        posTotal_ = negTotal_ = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = weights_.w[i];
            // A member exactly at the centre counts for both ends.
            const bool pos = x_[i] >= centre, neg = x_[i] <= centre;
            if (pos)
                posTotal_ += w;
            if (neg)
                negTotal_ += w;
            for (std::int64_t e = grp_.start[i]; e < grp_.start[i + 1]; ++e) {
                const std::int32_t global =
                    grp_.attribute[static_cast<std::size_t>(grp_.entries[static_cast<std::size_t>(e)])];
                const std::size_t s =
                    static_cast<std::size_t>(in_.speciesOf[static_cast<std::size_t>(global)]);
                const double v = w * in_.attributeWeight[static_cast<std::size_t>(global)];
                if (pos)
                    spPos_[s] += v;
                if (neg)
                    spNeg_[s] += v;
            }
        }
        const std::int32_t sibling = (g % 2 == 0) ? g + 1 : g - 1;
        const double siblingScore = polarityScore(sibling);
        double uncleScore = 0.0;
        // Groups 2 and 3 are children of group 1, which has no sibling, so they have no uncle.
        if (g > 3) {
            const std::int32_t parent = g / 2;
            uncleScore = polarityScore(parent % 2 == 0 ? parent + 1 : parent - 1);
        }
        // The uncle counts half, with a plus sign when it lies on the same side as the sibling.
        // For group 4 both 5 and 3 lie to the right, so +0.5; for group 5 the sibling 4 lies left
        // and the uncle 3 right, so -0.5.
        const double e = (g % 4 == 1 || g % 4 == 2) ? -0.5 : 0.5;
        const double combined = e * uncleScore + siblingScore;
        // An even sibling lies to the left and must face the negative end, an odd one the positive
        // end. Members of 4 that resemble 5 thus go to 9, and members of 5 that resemble 4 go to
        // 10, which puts like groups side by side in the tree order.
        const bool keep = (sibling % 2 == 0) ? combined <= 0.0 : combined >= 0.0;
        if (!keep) {
            for (double& v : x_)
                v = -v;
            // Negating the axis mirrors the zone too, so its limits swap as well as change sign:
            // 0.1..0.5 becomes -0.5..-0.1.
            const double l = zl;
            zl = -zu;
            zu = -l;
        }
    }

    // The axis may have been turned since the extremes were taken, so they are read again before
    // the classes are formed.
    extremes(lo, hi);
    ordClass_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        ordClass_[i] = division::ordinationClass(x_[i], lo, hi, zl, zu);

    // Indicators and the split.
    scoreClass_.assign(n, 0);
    bool indicators = false;
    // These defaults serve a division without indicators. With score class 0 and threshold 0 no
    // member is above the threshold, so report() gives category 1 to classes 1-8 and 6 to classes
    // 9-16: the axis alone decides, at the middle of the zone.
    std::int32_t negLimit = 8, posLimit = 8, threshold = 0, neutral = 0;
    if (in_.maxIndicators > 0) {
        const std::size_t a = static_cast<std::size_t>(grp_.attributes());
        const double c = (zl + zu) / 2.0;
        // A narrower ramp than the zone: about its middle half, or -0.1..0.1 for a zone of
        // -0.2..0.2. Members beyond it count fully for their end.
        const double lower = c - (zu - zl) * 0.5 * 4.0 / (8.0 + 0.001);
        const double upper = 2.0 * c - lower;
        const double mid = (lower + upper) / 2.0;
        const double half = (upper - lower) / 2.0 + 1.0e-10;
        std::vector<double> pos(a, 0.0), neg(a, 0.0);
        double pt = 0.0, nt = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double dd = std::clamp((x_[i] - mid) / half, -1.0, 1.0);
            const double d = weights_.w[i] * dd;
            if (dd > 0.0) {
                for (std::int64_t e = grp_.start[i]; e < grp_.start[i + 1]; ++e)
                    pos[static_cast<std::size_t>(grp_.entries[static_cast<std::size_t>(e)])] += d;
                pt += d;
            } else {
                for (std::int64_t e = grp_.start[i]; e < grp_.start[i + 1]; ++e)
                    neg[static_cast<std::size_t>(grp_.entries[static_cast<std::size_t>(e)])] -= d;
                nt -= d;
            }
        }
        std::vector<double> value(a);
        // Share at the positive end minus share at the negative end, so the sign tells which end
        // the attribute indicates and the size how well.
        for (std::size_t k = 0; k < a; ++k)
            value[k] = (pt > 0.0 ? pos[k] / pt : 0.0) - (nt > 0.0 ? neg[k] / nt : 0.0);

        std::vector<std::int32_t> speciesOfLocal(a);
        for (std::size_t k = 0; k < a; ++k)
            speciesOfLocal[k] = in_.speciesOf[static_cast<std::size_t>(grp_.attribute[k])];
        division::CHOOSEINDICATORS(value, speciesOfLocal, in_.maxIndicators, indicator_, sign_);
        const std::int32_t kMax = static_cast<std::int32_t>(indicator_.size());
        if (kMax == 0) {
            out_.writeLine("(NO INDICATORS)");
        } else {
            indicators = true;
            // Indicator patterns as bit sets: one pass per trial k.
            std::vector<std::uint32_t> pattern(n, 0u);
            std::vector<std::int32_t> bitOf(a, -1);
            for (std::int32_t j = 0; j < kMax; ++j)
                bitOf[static_cast<std::size_t>(indicator_[static_cast<std::size_t>(j)])] = j;
            for (std::size_t i = 0; i < n; ++i)
                for (std::int64_t e = grp_.start[i]; e < grp_.start[i + 1]; ++e)
                    if (const std::int32_t b =
                            bitOf[static_cast<std::size_t>(grp_.entries[static_cast<std::size_t>(e)])];
                        b >= 0)
                        pattern[i] |= 1u << b;
            // Score class of member i under the first k indicators. As b is one more than the
            // number of negative ones, the classes run from 1 to k + 1. With signs +, -, - b is 3:
            // a member with only the first gets 4, one with both negatives gets 1.
            auto classOf = [&](std::size_t i, std::int32_t k, std::int32_t b) {
                std::int32_t sc = b;
                for (std::int32_t j = 0; j < k; ++j)
                    if (pattern[i] & (1u << j))
                        sc += sign_[static_cast<std::size_t>(j)];
                return sc;
            };
            std::int32_t bestMis = INT_MAX, keptK = 1;
            SplitChoice kept;
            std::int32_t keptB = 1;
            for (std::int32_t k = 1; k <= kMax; ++k) {
                std::int32_t b = 1;
                for (std::int32_t j = 0; j < k; ++j)
                    if (sign_[static_cast<std::size_t>(j)] < 0)
                        ++b;
                std::vector<std::array<std::int32_t, 16>> table(static_cast<std::size_t>(k) + 1);
                for (auto& row : table)
                    row.fill(0);
                for (std::size_t i = 0; i < n; ++i)
                    ++table[static_cast<std::size_t>(classOf(i, k, b) - 1)]
                           [static_cast<std::size_t>(ordClass_[i] - 1)];
                const SplitChoice choice = division::BESTSPLIT(table, k + 1, b);
                // Only a strictly lower count replaces the choice, so the smallest number of
                // indicators wins a tie.
                if (choice.misclassified < bestMis) {
                    bestMis = choice.misclassified;
                    kept = choice;
                    keptK = k;
                    keptB = b;
                }
            }
            // The classes must be formed again with the kept k and b, because the threshold passed
            // to report() belongs to that trial and not to the last one.
            for (std::size_t i = 0; i < n; ++i)
                scoreClass_[i] = classOf(i, keptK, keptB);
            writeIndicators(keptK);
            negLimit = kept.splitClass - 4;
            posLimit = kept.splitClass;
            threshold = kept.thresholdClass;
            neutral = keptB;
        }
    }

    if (const std::int32_t st = report(g, indicators, negLimit, posLimit, threshold, neutral); st != 0)
        return st;
    side_.resize(n);
    // Relies on the categories that report() has just set: 4 to 6 are the positive side.
    for (std::size_t i = 0; i < n; ++i)
        side_[i] = category_[i] > 3 ? 1 : 0;
    divided = true;
    return 0;
}

void Classifier::writeIndicators(std::int32_t k) {
    out_.writeLine("INDICATORS and their signs:");
    std::string line;
    for (std::int32_t j = 0; j < k; ++j) {
        const std::int32_t global =
            grp_.attribute[static_cast<std::size_t>(indicator_[static_cast<std::size_t>(j)])];
        const std::int32_t species = in_.speciesOf[static_cast<std::size_t>(global)];
        line += fmt::A((*in_.speciesNames)[static_cast<std::size_t>(species)], 12) +
                fmt::I(in_.levelOf[static_cast<std::size_t>(global)], 2) + "(" +
                (sign_[static_cast<std::size_t>(j)] < 0 ? "-" : "+") + ")" + fmt::X(3);
        if ((j + 1) % 5 == 0 || j + 1 == k) {
            out_.writeLine(line);
            line.clear();
        }
    }
}

// Lists the members whose category is one of the three codes, eight names to a line. A single
// category is asked for by giving its code three times.
void Classifier::listItems(std::int32_t c1, std::int32_t c2, std::int32_t c3) {
    std::string line;
    int onLine = 0;
    for (std::size_t i = 0; i < category_.size(); ++i) {
        const std::int32_t c = category_[i];
        if (c != c1 && c != c2 && c != c3)
            continue;
        if (onLine > 0)
            line += ' ';
        line += fmt::A((*in_.itemNames)[static_cast<std::size_t>(grp_.member[i])], 12);
        if (++onLine == 8) {
            out_.writeLine(line);
            line.clear();
            onLine = 0;
        }
    }
    if (onLine > 0)
        out_.writeLine(line);
}

void Classifier::listPreferentials(std::int32_t code, const std::vector<std::int32_t>& codes,
                                   const std::vector<double>& neg, const std::vector<double>& pos) {
    out_.writeLine("                Freq.in   Freq.in");
    out_.writeLine("Pseudospecies   Neg.Grp.  Pos.Grp.");
    for (std::size_t k = 0; k < codes.size(); ++k) {
        if (codes[k] != code)
            continue;
        const std::size_t global = static_cast<std::size_t>(grp_.attribute[k]);
        const std::int32_t species = in_.speciesOf[global];
        // The sums are cut to whole numbers; the 0.001 keeps a sum that rounding left just below a
        // whole number, such as 2.9999999, from being printed as 2.
        out_.writeLine(fmt::A((*in_.speciesNames)[static_cast<std::size_t>(species)], 12) +
                       fmt::I(in_.levelOf[global], 1) +
                       fmt::I(static_cast<long long>(std::trunc(neg[k] + 0.001)), 10) +
                       fmt::I(static_cast<long long>(std::trunc(pos[k] + 0.001)), 10));
    }
}

std::int32_t Classifier::report(std::int32_t g, bool indicators, std::int32_t negLimit, std::int32_t posLimit,
                                std::int32_t threshold, std::int32_t neutral) {
    const std::size_t n = static_cast<std::size_t>(grp_.members());
    category_.resize(n);
    std::int32_t count[7] = {0, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < n; ++i) {
        const std::int32_t o = ordClass_[i];
        const bool above = scoreClass_[i] > threshold;
        std::int32_t c;
        // The axis decides the outer classes and the indicator score the borderline ones. With
        // limits 6 and 10, class 5 is negative even when above the threshold (3, misclassified),
        // class 8 goes by its score (2 or 5), and class 12 is positive even when below (6).
        if (o <= negLimit)
            c = above ? 3 : 1;
        else if (o <= posLimit)
            c = above ? 5 : 2;
        else
            c = above ? 4 : 6;
        category_[i] = c;
        ++count[c];
    }
    const std::size_t a = static_cast<std::size_t>(grp_.attributes());
    std::vector<double> pos(a, 0.0), neg(a, 0.0);
    double pt = 0.0, nt = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = weights_.w[i];
        std::vector<double>& side = category_[i] > 3 ? pos : neg;
        (category_[i] > 3 ? pt : nt) += w;
        for (std::int64_t e = grp_.start[i]; e < grp_.start[i + 1]; ++e)
            side[static_cast<std::size_t>(grp_.entries[static_cast<std::size_t>(e)])] += w;
    }
    // A side without weight is an error and not just an undivided group. Leaving here also
    // protects the divisions by nt and pt in preferenceCode().
    if (pt == 0.0 || nt == 0.0) {
        out_.writeLine("");
        out_.writeLine("Division resulted in no items in one group");
        out_.writeLine("");
        return calc::ERRREPORT(63, 0, 0);
    }
    if (indicators) {
        // Subtracting the neutral class turns a class back into a signed score: threshold class 2
        // with neutral class 3 prints a maximum of -1 for the negative group and a minimum of 0
        // for the positive one.
        out_.writeLine("Maximum indicator score for negative group:" + fmt::I(threshold - neutral, 6));
        out_.writeLine("Minimum indicator score for positive group:" + fmt::I(threshold - neutral + 1, 6));
    }
    out_.writeLine("");
    out_.writeLine("ITEMS IN NEGATIVE GROUP" + fmt::I(2 * g, 4) +
                   "  (N =" + fmt::I(count[1] + count[2] + count[3], 8) + ")" + fmt::X(9) + "i.e. group " +
                   groupCode(2 * g));
    listItems(1, 2, 3);
    if (indicators) {
        if (count[2] > 0) {
            out_.writeLine("");
            out_.writeLine("BORDERLINE NEGATIVES    (N =" + fmt::I(count[2], 8) + ")");
            listItems(2, 2, 2);
        }
        if (count[3] > 0) {
            out_.writeLine("");
            out_.writeLine("MISCLASSIFIED NEGATIVES (N =" + fmt::I(count[3], 8) + ")");
            listItems(3, 3, 3);
        }
    }
    out_.writeLine("");
    out_.writeLine("ITEMS IN POSITIVE GROUP" + fmt::I(2 * g + 1, 4) +
                   "  (N =" + fmt::I(count[4] + count[5] + count[6], 8) + ")" + fmt::X(9) + "i.e. group " +
                   groupCode(2 * g + 1));
    listItems(4, 5, 6);
    if (indicators) {
        if (count[5] > 0) {
            out_.writeLine("");
            out_.writeLine("BORDERLINE POSITIVES    (N =" + fmt::I(count[5], 8) + ")");
            listItems(5, 5, 5);
        }
        if (count[6] > 0) {
            out_.writeLine("");
            out_.writeLine("MISCLASSIFIED POSITIVES (N =" + fmt::I(count[6], 8) + ")");
            listItems(6, 6, 6);
        }
    }
    if (in_.mode == ClassifyMode::Samples) {
        std::vector<std::int32_t> codes(a);
        for (std::size_t k = 0; k < a; ++k)
            codes[k] = division::preferenceCode(neg[k], nt, pos[k], pt);
        out_.writeLine("");
        out_.writeLine("NEGATIVE PREFERENTIALS");
        listPreferentials(2, codes, neg, pos);
        out_.writeLine("");
        out_.writeLine("POSITIVE PREFERENTIALS");
        listPreferentials(3, codes, neg, pos);
        out_.writeLine("");
        out_.writeLine("NON-PREFERENTIALS");
        listPreferentials(1, codes, neg, pos);
    }
    return 0;
}

// Takes the groups in rising number, which means level by level and from left to right. Neighbours
// on the level above are therefore already divided when polarityScore() looks at them.
std::int32_t Classifier::run() {
    const std::int32_t n = lists_.items();
    const std::int32_t maxLevel = in_.maxLevel;
    // Numbers after the last level stay below 2 to the power maxLevel + 1, so the offset is clear
    // of them: with maxLevel = 6 they reach at most 127 and terminal_ is 256.
    terminal_ = std::int32_t{1} << (maxLevel + 2);
    localOf_.assign(in_.attributeWeight.size(), -1);
    spPos_.assign(static_cast<std::size_t>(in_.speciesCount), 0.0);
    spNeg_.assign(static_cast<std::size_t>(in_.speciesCount), 0.0);
    spTarget_.assign(static_cast<std::size_t>(in_.speciesCount), 0.0);
    group_.assign(static_cast<std::size_t>(n), 1);
    // Items without attributes are finished from the start, and end as group 0 once the offset is
    // taken off.
    for (std::int32_t i = 0; i < n; ++i)
        if (lists_.length(i) == 0)
            group_[static_cast<std::size_t>(i)] = terminal_;

    // Each level of divisions sweeps the items once more: the bar counts
    // the items' levels, a division by its members, and the members of a
    // group that is not divided count for the levels they will not see.
    std::int32_t g = 1, level = 1;
    double done = 0.0;
    for (std::int32_t q : group_)
        if (q == terminal_)
            done += maxLevel;
    const double itemLevels = std::max(1.0, static_cast<double>(n) * maxLevel);
    for (;;) {
        collect(g);
        const double from = done / itemLevels;
        done += grp_.members();
        calc::GaugePart bar(from, std::min(done / itemLevels, 1.0));
        // The bar stands at the division's start also when the group is
        // too small for a reciprocal averaging of its own.
        if (std::int32_t shown = -1; calc::gaugeStepCancelled(0, 1, 0, shown))
            return calc::CANCELCHECK(1);
        out_.writeLine(std::string(76, '*'));
        out_.writeLine("");
        out_.writeLine("DIVISION" + fmt::I(g, 5) + "  (N=" + fmt::I(grp_.members(), 8) + ")" + fmt::X(9) +
                       "i.e. group " + groupCode(g));
        bool divided = false;
        if (grp_.members() < in_.minGroupSize) {
            out_.writeLine("Group too small for further division.");
        } else if (const std::int32_t st = divide(g, divided); st != 0) {
            return st;
        }
        // Without this the bar would fall short of its end: a group of 10 given up at level 2 of 6
        // adds 10 * 4 item levels at once.
        if (!divided)
            done += static_cast<double>(grp_.members()) * (maxLevel - level);

        // ENDOFLEVEL.
        for (std::size_t i = 0; i < grp_.member.size(); ++i) {
            std::int32_t& q = group_[static_cast<std::size_t>(grp_.member[i])];
            // side_ is read only after a division, since it otherwise still holds the values of an
            // earlier group.
            q = divided ? 2 * g + side_[i] : q + terminal_;
        }
        // Finished groups lie at or above terminal_, so a smaller minimum is the next group still
        // open; if there is none, the loop ends.
        std::int32_t next = terminal_;
        for (std::int32_t q : group_)
            next = std::min(next, q);
        bool end = next >= terminal_;
        // Level L holds the numbers from 2 to the power L - 1 up to 2 to the power L, less 1. At
        // level 2, with groups 2 and 3, a next group of 4 or more shows that the level is
        // complete.
        if (!end && next >= (std::int32_t{1} << level)) {
            out_.writeLine("");
            out_.writeLine(fmt::X(15) + "--------  E N D   O F   L E V E L " + fmt::I(level, 3) +
                           " --------");
            out_.writeLine("");
            out_.writeLine("");
            ++level;
            end = level > maxLevel;
        }
        if (end)
            break;
        g = next;
    }
    out_.writeLine("");
    out_.writeLine(std::string(16, '*') + " THIS IS THE END OF THE DIVISIONS REQUESTED " +
                   std::string(16, '*'));
    out_.writeLine(std::string(76, '*'));
    // Groups made by the last level were not given the offset because the loop stopped before
    // visiting them, hence the test.
    for (std::int32_t& q : group_)
        if (q >= terminal_)
            q -= terminal_;
    return 0;
}

} // namespace

// Overwrites groupNumber with one final group per item, 0 for items without attributes. After a
// nonzero result the numbers are unfinished and may still carry the offset, so they must not be
// used.
std::int32_t DIVIDEGROUP(const ClassifierInput& input, calc::TextFile& out,
                         std::vector<std::int32_t>& groupNumber) {
    Classifier classifier(input, out, groupNumber);
    return classifier.run();
}

} // namespace divisplit
