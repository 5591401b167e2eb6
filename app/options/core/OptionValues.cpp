/*
 * Ties each option item to the field that holds it and builds the two starting sets of values. An
 * item is looked up through the field lists of the records and then of the loose values, which
 * yields slots pointing into the store itself. The initial set is made by assigning table texts
 * through those slots and then copying records to their defaults records; the factory set starts
 * from it and copies them back. The free functions convert reals between file and user notation
 * and put a file text into a slot without checking it.
 */
#include "options/core/OptionValues.h"

#include "tavrel/OptionItems.h"

#include <stdexcept>
#include <type_traits>

namespace tavrel::app {

namespace to = tavrel::options;
using to::Item;

// The loose values of the store, described as the records are.
template <> struct ItemFields<OptionValues> {
    using R = OptionValues;
    using I = tavrel::options::Item;
    // The last entries pair items with fields of other names, such as Main312 with MainMatrix. A
    // loose value missing from this list makes itemSlots throw for its item, which also stops
    // initial().
    static constexpr ItemField<R> list[] = {
        {I::Description, &R::Description},
        {I::TransOption, &R::TransOption},
        {I::PowerPValue, &R::PowerPValue},
        {I::NValue, &R::NValue},
        {I::RowColOutliersOption, &R::RowColOutliersOption},
        {I::RowColOption, &R::RowColOption},
        {I::ClustrBetaValue, &R::ClustrBetaValue},
        {I::ImportExportOption, &R::ImportExportOption},
        {I::ImportName, &R::ImportName},
        {I::ExportName, &R::ExportName},
        {I::ImportExportWorkFile, &R::ImportExportWorkFile},
        {I::FileType, &R::FileType},
        {I::DCARA, &R::DCARA},
        {I::SpeciesFile, &R::SpeciesFile},
        {I::SummaryType, &R::SummaryType},
        {I::TreeDataMain, &R::TreeDataMain},
        {I::NMSRandomFile, &R::NMSRandomFile},
        {I::MRPPGroupingMatrix, &R::MRPPGroupingMatrix},
        {I::MRPPVarName, &R::MRPPVarName},
        {I::BcordMinimizing, &R::BcordMinimizing},
        {I::BcordNSEPA, &R::BcordNSEPA},
        {I::BcordNonSubjective, &R::BcordNonSubjective},
        {I::RaDownWeight, &R::RaDownWeight},
        {I::CalibrationDataFile, &R::CalibrationDataFile},
        {I::CalibrationScoresFile, &R::CalibrationScoresFile},
        {I::BMRPPVarName, &R::BMRPPVarName},
        {I::MatrixOption, &R::MatrixOption},
        {I::ClusterTwoWay, &R::ClusterTwoWay},
        {I::WriteSpreadsheetFile, &R::WriteSpreadsheetFile},
        {I::TwoWayMainFileAge, &R::TwoWayMainFileAge},
        {I::SummaryBreakDown, &R::SummaryBreakDown},
        {I::GleanAnalysis, &R::GleanAnalysis},
        {I::GleanStatisticsFrom, &R::GleanStatisticsFrom},
        {I::BlockedISA, &R::BlockedISA},
        {I::Filename, &R::Filename},
        {I::MantelFlag, &R::MantelFlag},
        {I::CompareScores1stFile, &R::CompareScores1stFile},
        {I::CompareScores2ndFile, &R::CompareScores2ndFile},
        {I::Axes1stFile, &R::Axes1stFile},
        {I::Axes2ndFile, &R::Axes2ndFile},
        {I::PerMANOVASumF, &R::PerMANOVASumF},
        {I::CCA, &R::CCA},
        {I::Suppress, &R::Suppress},
        {I::TraitsComboName, &R::TraitsComboName},
        {I::AppendToResults, &R::AppendToResults},
        {I::Weight, &R::Weight},
        {I::Trait, &R::Trait},
        {I::Matrix, &R::Matrix},
        {I::ExecutablePath, &R::ExecutablePath},
        {I::Project, &R::Project},
        {I::Main312, &R::MainMatrix},
        {I::Second313, &R::SecondMatrix},
        {I::Traits314, &R::TraitsMatrix},
    };
};

namespace {

// Every record of the store with its defaults record, or nullptr where it
// has none: the item look-up and the initial and factory values walk this
// one list.
template <class F> void forEachRecord(OptionValues& v, const F& visit) {
    // Both arguments of a pair must have the same record type, because initial() and factory()
    // assign one to the other whole. A record left out here is neither found by item nor filled
    // with its initial values.
    visit(v.PcaOptions, &v.DefaultPcaOptions);
    visit(v.PCoAOptions, &v.DefaultPCoAOptions);
    visit(v.NmsOptions, &v.DefaultNmsOptions);
    visit(v.NmsScoresOptions, &v.DefaultNmsScoresOptions);
    visit(v.CcaOptions, &v.DefaultCcaOptions);
    visit(v.RdaOptions, &v.DefaultRdaOptions);
    visit(v.DcaOptions, &v.DefaultDcaOptions);
    visit(v.BcordOptions, &v.DefaultBcordOptions);
    visit(v.ClusterOptions, &v.DefaultClusterOptions);
    visit(v.TwinspanOptions, &v.DefaultTwinspanOptions);
    visit(v.MrppOptions, &v.DefaultMrppOptions);
    visit(v.BlockedMrppOptions, &v.DefaultBlockedMrppOptions);
    visit(v.IndicatorOptions, &v.DefaultIndicatorOptions);
    visit(v.MantelTestOptions, &v.DefaultMantelTestOptions);
    visit(v.PerMANOVAOptions, &v.DefaultPerMANOVAOptions);
    visit(v.OutlierOptions, &v.DefaultOutlierOptions);
    visit(v.CompactImportOptions, &v.DefaultCompactImportOptions);
    visit(v.SpeciesAreaOptions, &v.DefaultSpeciesAreaOptions);
    visit(v.DistanceMatrixOptions, &v.DefaultDistanceMatrixOptions);
    visit(v.TraitsMultiplyOptions, &v.DefaultTraitsMultiplyOptions);
    visit(v.FunctionalDiversityOptions, &v.DefaultFunctionalDiversityOptions);
    // A literal nullptr reaches the visitor as std::nullptr_t, so the visitors can drop their
    // defaults branch at compile time; a typed null pointer would be dereferenced.
    visit(v.DistributionsOptions, nullptr);
    visit(v.RandomSampleOptions, nullptr);
    visit(v.AppendAugmentOptions, nullptr);
    visit(v.SpeciesListOptions, nullptr);
    visit(v.DatabaseImportOptions, nullptr);
    visit(v.DatabaseExportOptions, nullptr);
    visit(v.ImportOptions, nullptr);
    visit(v.TreeDataOptions, nullptr);
    visit(v.MultiplyOptions, nullptr);
    visit(v.DistanceMeasureOptions, nullptr);
    visit(v.ClusterGroupOptions, nullptr);
    visit(v.RelativizeOptions, nullptr);
    visit(v.MulAddOptions, nullptr);
    visit(v.LogOptions, nullptr);
}

} // namespace

OptionSlots OptionValues::itemSlots(int number) {
    // Positions count from 1, and the check has to come before itemAt turns the number into an
    // item.
    if (number < 1 || number > to::ItemCount)
        throw std::out_of_range("option item number out of range");
    return itemSlots(to::itemAt(number));
}

// Searches the field lists one after another. The slots point into this object, so they must not
// outlive it, and a copy of the store needs a look-up of its own.
OptionSlots OptionValues::itemSlots(Item item) {
    OptionSlots found;
    bool done = false;
    const auto look = [&](auto& record, auto defaults) {
        using R = std::remove_reference_t<decltype(record)>;
        for (const ItemField<R>& f : ItemFields<R>::list) {
            // The walk over the records cannot be stopped early, so once a field is found the
            // remaining ones are passed over and the first match stands.
            if (done || f.item != item)
                continue;
            found.current = f.in(record);
            // The same field description is applied to the defaults record, so both slots refer to
            // the same field in two records. Without a defaults record this slot stays empty.
            if constexpr (!std::is_null_pointer_v<decltype(defaults)>)
                found.defaults = f.in(*defaults);
            done = true;
        }
    };
    forEachRecord(*this, look);
    // The store itself serves as the last record, with its loose values as fields and no defaults.
    look(*this, nullptr);
    // Combine and Entity may have no field: they return empty slots instead of throwing, which
    // lets initial() and the file writer walk the whole item table.
    if (!done && item != Item::Combine && item != Item::Entity)
        throw std::out_of_range("option item out of range");
    return found;
}

OptionValues OptionValues::initial() {
    OptionValues v;
    for (const auto& item : to::optionItems()) {
        const OptionSlots s = v.itemSlots(item.number);
        if (s.current.empty())
            continue;
        // The point as separator leaves the reals in file notation, since the user's separator is
        // not known here.
        assignFileValue(s.current, item, item.initial, '.');
    }
    // The defaults records equal the initial values, except that the NMS
    // factory settings penalize ties, compute column scores, make 100 real
    // runs and leave autopilot off.
    forEachRecord(v, [](auto& record, auto defaults) {
        if constexpr (!std::is_null_pointer_v<decltype(defaults)>)
            *defaults = record;
    });
    // These must follow the copy above, which would overwrite them. Only the defaults record
    // changes; NmsOptions keeps its initial values.
    v.DefaultNmsOptions.NmsTieHandling = 1;
    v.DefaultNmsOptions.NMSGraphCol = 1;
    v.DefaultNmsOptions.NMSRealRuns = "100";
    v.DefaultNmsOptions.NMSAutopilot = 0;
    return v;
}

// Copies in the opposite direction to initial(). Loose values and records without defaults keep
// their initial values.
OptionValues OptionValues::factory() {
    OptionValues v = initial();
    forEachRecord(v, [](auto& record, auto defaults) {
        if constexpr (!std::is_null_pointer_v<decltype(defaults)>)
            record = *defaults;
    });
    return v;
}

std::string localizeReal(std::string_view fileText, char decimalSeparator) {
    std::string out(fileText);
    if (decimalSeparator != '.') {
        // Only one character is swapped, so the length stays the same: with ',' the text "12.5"
        // becomes "12,5".
        const auto pos = out.find('.');
        if (pos != std::string::npos)
            out[pos] = decimalSeparator;
    }
    return out;
}

std::string realToFileText(std::string_view held, char decimalSeparator) {
    std::string out(held);
    // Without this return the point rule below would turn an empty text into a lone ".".
    if (out.empty())
        return out;
    if (decimalSeparator != '.') {
        const auto pos = out.find(decimalSeparator);
        if (pos != std::string::npos)
            out[pos] = '.';
    }
    // The libraries read a real with implied decimals unless it has a
    // point, so one is always written: in exponent form before the
    // exponent ("1E-6" as "1.E-6"), where a point after it would not read.
    if (out.find('.') == std::string::npos) {
        // With no exponent letter the point goes at the end, so "5" becomes "5.".
        const auto exponent = out.find_first_of("EeDd");
        out.insert(exponent == std::string::npos ? out.size() : exponent, 1, '.');
    }
    return out;
}

void assignFileValue(const OptionSlot& slot, const to::OptionItem& item, std::string_view fileText,
                     char decimalSeparator) {
    const auto cut = [&item](std::string text) {
        // A capacity of 0 means no limit.
        if (item.capacity != 0 && text.size() > item.capacity)
            text.resize(item.capacity);
        return text;
    };
    if (slot.u16 || slot.i32) {
        const auto parsed = to::parseWhole(fileText);
        // The file number is the held number plus the item's offset, so with an offset of 1 a file
        // "3" is held as 2. A text that does not parse gives 0, with no offset taken off.
        const long long held = parsed ? *parsed - to::writeOffset(item) : 0;
        if (slot.u16)
            *slot.u16 = static_cast<std::uint16_t>(held);
        else
            *slot.i32 = static_cast<std::int32_t>(held);
    } else if (slot.text) {
        // Only reals are localized; in any other text, such as a file name, a '.' has to stay.
        if (item.kind == to::ProgramKind::Real)
            *slot.text = cut(localizeReal(fileText, decimalSeparator));
        else
            *slot.text = cut(std::string(fileText));
    } else if (slot.cuts) {
        // The one text is given to every cut level.
        for (auto& level : *slot.cuts)
            level = cut(localizeReal(fileText, decimalSeparator));
    }
}

} // namespace tavrel::app
