// The option store: initial values, the defaults records and the factory
// settings built from them.
#include "options/core/OptionValues.h"

#include "tavrel/OptionItems.h"

#include <gtest/gtest.h>

#include <set>

using tavrel::app::OptionValues;
namespace to = tavrel::options;

// The expected numbers are the held ones. A choice is one less than in the file, so BMRPPDistance
// 3 is written as 4 and Second 9 as 10, while plain integers and texts need no shift.
TEST(OptionValues, InitialValuesAreHeldFromZeroAndAsTextWhereTheItemIsText) {
    const OptionValues v = OptionValues::initial();
    EXPECT_EQ(v.Description, "");
    EXPECT_EQ(v.TransOption, 0);
    EXPECT_EQ(v.RowColOutliersOption, 1);          // an integer, held as written
    EXPECT_EQ(v.RowColOption, 2);                  // choice 3 of the file
    EXPECT_EQ(v.OutlierOptions.OutliersOption, 0); // written 4
    EXPECT_EQ(v.OutlierOptions.Cutoff, "2.0");
    EXPECT_EQ(v.ClusterOptions.ClustrInfo, 1); // the short version
    EXPECT_EQ(v.ClustrBetaValue, "-.25");
    EXPECT_EQ(v.NmsOptions.Axes, "3");
    EXPECT_EQ(v.NmsOptions.MaxIterations, "500");
    EXPECT_EQ(v.NmsOptions.StepLength, ".20");
    EXPECT_EQ(v.NmsOptions.NMSLastN, "10");
    EXPECT_EQ(v.NmsOptions.NMSRandomSeeds, "");
    EXPECT_EQ(v.BlockedMrppOptions.BMRPPDistance, 3); // Euclidean
    EXPECT_EQ(v.DistanceMeasureOptions.Second, 9);    // Gower
    EXPECT_EQ(v.Axes1stFile, 0);
    EXPECT_EQ(v.FunctionalDiversityOptions.DoQ, 1);
    EXPECT_EQ(v.AppendAugmentOptions.CategoricalValue, "Missing");
    EXPECT_EQ(v.AppendAugmentOptions.QuantitativeValue, "0");
    for (const auto& level : v.TwinspanOptions.NineUserCutLevels)
        EXPECT_EQ(level, "");
}

TEST(OptionValues, NmsDefaultsDifferFromTheFreshValuesOnlyInFourFields) {
    const OptionValues v = OptionValues::initial();
    // A fresh program: no tie penalty, no column scores, 200 runs, autopilot on.
    EXPECT_EQ(v.NmsOptions.NmsTieHandling, 0);
    EXPECT_EQ(v.NmsOptions.NMSGraphCol, 0);
    EXPECT_EQ(v.NmsOptions.NMSRealRuns, "200");
    EXPECT_EQ(v.NmsOptions.NMSAutopilot, 1);
    // Its Defaults buttons restore the other values.
    EXPECT_EQ(v.DefaultNmsOptions.NmsTieHandling, 1);
    EXPECT_EQ(v.DefaultNmsOptions.NMSGraphCol, 1);
    EXPECT_EQ(v.DefaultNmsOptions.NMSRealRuns, "100");
    EXPECT_EQ(v.DefaultNmsOptions.NMSAutopilot, 0);

    // Only the four known differences are evened out before the whole records are compared, so a
    // fifth field that differed would fail here without being named.
    auto nms = v.DefaultNmsOptions;
    nms.NmsTieHandling = v.NmsOptions.NmsTieHandling;
    nms.NMSGraphCol = v.NmsOptions.NMSGraphCol;
    nms.NMSRealRuns = v.NmsOptions.NMSRealRuns;
    nms.NMSAutopilot = v.NmsOptions.NMSAutopilot;
    EXPECT_EQ(nms, v.NmsOptions);

    EXPECT_EQ(v.DefaultPcaOptions, v.PcaOptions);
    EXPECT_EQ(v.DefaultMantelTestOptions, v.MantelTestOptions);
    EXPECT_EQ(v.DefaultPerMANOVAOptions.PerMANOVARandomizationRuns, "4999");
}

TEST(OptionValues, FactorySettingsAreTheDefaultsRecords) {
    // The factory store has its working records filled from the defaults records. That is why its
    // real runs are 100 where a fresh program has 200.
    const OptionValues f = OptionValues::factory();
    EXPECT_EQ(f.NmsOptions, f.DefaultNmsOptions);
    EXPECT_EQ(f.NmsOptions.NMSRealRuns, "100");
    EXPECT_EQ(f.CcaOptions, f.DefaultCcaOptions);
    // Loose values and records without defaults keep their initial values.
    const OptionValues i = OptionValues::initial();
    EXPECT_EQ(f.TreeDataOptions, i.TreeDataOptions);
    EXPECT_EQ(f.ClustrBetaValue, i.ClustrBetaValue);
}

TEST(OptionValues, EveryItemButTheTwoUnusedOnesHasAPlace) {
    OptionValues v = OptionValues::initial();
    for (const auto& item : to::optionItems()) {
        // A slot is a set of pointers into `v`, of which the one matching the item's kind is set.
        // `current` leads to the working value and `defaults` to the defaults record, where the
        // item has one.
        const auto s = v.itemSlots(item.number);
        const bool unused = item.kind == to::ProgramKind::NotUsed;
        EXPECT_EQ(s.current.empty(), unused) << item.number;
        if (unused)
            continue;
        // The whole-number kinds share the 16-bit pointer except Integer32. The default branch
        // takes the text kinds: short and long texts, seeds and reals.
        switch (item.kind) {
        case to::ProgramKind::Choice:
        case to::ProgramKind::OffsetChoice:
        case to::ProgramKind::Integer:
            EXPECT_TRUE(s.current.u16) << item.number;
            break;
        case to::ProgramKind::Integer32:
            EXPECT_TRUE(s.current.i32) << item.number;
            break;
        case to::ProgramKind::CutLevels:
            EXPECT_TRUE(s.current.cuts) << item.number;
            break;
        default:
            EXPECT_TRUE(s.current.text) << item.number;
            break;
        }
        // Every run-count item reaches the defaults record it falls back to.
        if (item.fallbackFromDefaults) {
            EXPECT_TRUE(s.defaults.text) << item.number;
        }
    }
    // Addresses are compared, not values, so a slot that led to another field holding the same
    // text would still fail.
    EXPECT_EQ(v.itemSlots(to::Item::NmsRandomizationRuns).defaults.text,
              &v.DefaultNmsOptions.NmsRandomizationRuns);
    EXPECT_EQ(v.itemSlots(to::Item::Log255).current.u16, &v.LogOptions.LogForm);
    EXPECT_EQ(v.itemSlots(to::Item::Log256).current.u16, &v.LogOptions.LogBase);
    // Items are numbered from 1 to 334, so 335 is the first number past the end.
    EXPECT_THROW(v.itemSlots(335), std::out_of_range);
}

TEST(OptionValues, RealsTravelBetweenTheUsersNotationAndTheFiles) {
    using tavrel::app::localizeReal;
    using tavrel::app::realToFileText;
    // Writing turns the user's separator into a point and gives a whole number a point of its own,
    // so "5" becomes "5.". An empty text stays empty rather than turning into a zero.
    EXPECT_EQ(realToFileText("2,5", ','), "2.5");
    EXPECT_EQ(realToFileText("5", ','), "5.");
    EXPECT_EQ(realToFileText("100", '.'), "100.");
    EXPECT_EQ(realToFileText("-.25", '.'), "-.25");
    EXPECT_EQ(realToFileText("", ','), "");
    // The point goes before the exponent, where the libraries read it.
    EXPECT_EQ(realToFileText("1E-6", '.'), "1.E-6");
    EXPECT_EQ(realToFileText("2e3", ','), "2.e3");
    EXPECT_EQ(realToFileText("2,5E3", ','), "2.5E3");
    // The way back only swaps the point for the separator: the point added to a whole number
    // stays, so "5" written and read under a comma comes back as "5,".
    EXPECT_EQ(localizeReal("2.5", ','), "2,5");
    EXPECT_EQ(localizeReal("5.", ','), "5,");
    EXPECT_EQ(localizeReal("2.5", '.'), "2.5");
}

TEST(OptionValues, EachItemHasItsOwnFieldAndItsChangeIsSeen) {
    const OptionValues base = OptionValues::factory();
    std::set<const void*> places;
    for (const auto& item : to::optionItems()) {
        // Each item changes its own copy, so the comparison with `base` below depends on that one
        // field alone.
        OptionValues changed = base;
        const auto s = changed.itemSlots(item.number);
        if (s.current.empty())
            continue;
        // One pointer of the slot is set. Casting it to void lets addresses of different field
        // types go into one set.
        const void* place = s.current.u16    ? static_cast<const void*>(s.current.u16)
                            : s.current.i32  ? static_cast<const void*>(s.current.i32)
                            : s.current.text ? static_cast<const void*>(s.current.text)
                                             : static_cast<const void*>(s.current.cuts);
        EXPECT_TRUE(places.insert(place).second) << "item " << item.number << " shares its field";
        if (s.current.u16)
            *s.current.u16 += 1;
        if (s.current.i32)
            *s.current.i32 += 1;
        if (s.current.text)
            *s.current.text += "x";
        // Index 8 is the last of the nine levels, so a comparison that stopped short of the end
        // would miss this change.
        if (s.current.cuts)
            (*s.current.cuts)[8] += "x";
        // Fails if the store's comparison leaves this item's field out, which would let a changed
        // setting pass for an unchanged one.
        EXPECT_NE(changed, base) << item.number;
        // The defaults record, where the item has one, is a field of its own.
        if (s.defaults.u16) {
            EXPECT_NE(static_cast<void*>(s.defaults.u16), static_cast<void*>(s.current.u16));
        }
    }
    // All items but the two unused ones were counted: 334 - 2 = 332 places.
    EXPECT_EQ(places.size(), static_cast<std::size_t>(to::ItemCount - 2));
}
