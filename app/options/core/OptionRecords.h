// The option records of the analyses: every value of the analysis options
// file lives in one of these records or among the loose values of
// OptionValues. Each field bears the name of its options-file item. Choices
// are held counted from 0, integers as they are, and texts and reals as text
// (reals in the user's decimal notation); the options file writes them in
// file terms (see tavrel/OptionItems.h).
//
// Each record is followed by its one description: the item whose value each
// field holds. The item table gives the item's label, kind, initial value
// and checks; this description ties them to the field, and drives the
// reading, writing, initial and factory values of the record.
#pragma once

#include "tavrel/OptionItemNames.h"

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {

// The nine user-defined TWINSPAN pseudospecies cut levels (item 82).
using CutLevelTexts = std::array<std::string, 9>;

// Where the value of one options-file item is held: exactly one pointer is
// set, or none for the two unused items.
struct OptionSlot {
    // Leaves all four pointers null, which empty() reports as no value held. Code that is handed a
    // slot must allow for this before it follows a pointer.
    OptionSlot() = default;
    // The one-argument constructors are implicit, so ItemField::in can return a plain field
    // address and have it become a slot. The type of the address picks the pointer that is set:
    // the address of a std::uint16_t sets u16 and leaves the other three null. A bare nullptr fits
    // all four equally well and does not compile.
    OptionSlot(std::uint16_t* p) : u16(p) {}
    OptionSlot(std::int32_t* p) : i32(p) {}
    OptionSlot(std::string* p) : text(p) {}
    // Takes the address of the whole array, so the nine cut levels travel as one slot, and code
    // that follows it has nine texts to handle instead of one.
    OptionSlot(CutLevelTexts* p) : cuts(p) {}

    // A new kind of value needs its pointer tested here too; otherwise a slot that holds one would
    // be taken for an unused item.
    bool empty() const { return !u16 && !i32 && !text && !cuts; }

    // None of these pointers owns its target. They lead into the record that was given to
    // ItemField::in, so a slot is good only while that record exists and stays where it is, and
    // writing through the slot changes the record itself.
    std::uint16_t* u16 = nullptr;
    std::int32_t* i32 = nullptr;
    std::string* text = nullptr;
    CutLevelTexts* cuts = nullptr;
};

// One field of a record R: the item it holds and the member that holds it.
template <class R> struct ItemField {
    // The declared type of the field selects the constructor, and with it the one member pointer
    // that is set. Changing a field from std::string to std::uint16_t therefore makes its list
    // entry pick another constructor with no edit to the list, while the kind given in the item
    // table stays as it was; the two must be changed together. The constructors are constexpr so
    // that the lists can be compile-time constants.
    constexpr ItemField(tavrel::options::Item i, std::uint16_t R::*m) : item(i), u16(m) {}
    constexpr ItemField(tavrel::options::Item i, std::int32_t R::*m) : item(i), i32(m) {}
    constexpr ItemField(tavrel::options::Item i, std::string R::*m) : item(i), text(m) {}
    constexpr ItemField(tavrel::options::Item i, CutLevelTexts R::*m) : item(i), cuts(m) {}

    // The field in one record.
    OptionSlot in(R& record) const {
        // A null member pointer is distinct from a pointer to the first field, so a field at the
        // very start of a record, such as PCAPrint, still passes this test. The record is taken by
        // non-const reference because the slot allows writing; a caller that has only a constant
        // record needs a copy.
        if (u16)
            return &(record.*u16);
        if (i32)
            return &(record.*i32);
        if (text)
            return &(record.*text);
        // Reached when the three tests above fail, which leaves cuts as the pointer the
        // constructor set. A further kind of field needs its own test before this line, or its
        // entries would be followed through a null cuts.
        return &(record.*cuts);
    }

    // Names the item table entry that goes with the field. The item and the member are passed
    // separately, so the compiler cannot tell whether the two belong together.
    tavrel::options::Item item;
    // These say where a field lies within R, not where it is in memory. One constant list can thus
    // serve any number of records of the type; in() joins an entry with a given record to get a
    // real address.
    std::uint16_t R::*u16 = nullptr;
    std::int32_t R::*i32 = nullptr;
    std::string R::*text = nullptr;
    CutLevelTexts R::*cuts = nullptr;
};

// The description of record R: `list`, its fields in declaration order.
template <class R> struct ItemFields;

// PCA.
struct TPcaOptions {
    // The zeros here and in the records below only give a new record defined values. The program's
    // initial settings come from the item table by way of the list, so changing a 0 here is not
    // the way to change a default. For a choice, 0 means the first one offered.
    std::uint16_t PCAPrint = 0;
    std::uint16_t PCAGraphCol = 0;
    std::uint16_t PCAOption = 0;
    std::uint16_t PCAListStatistics = 0;
    std::uint16_t PCARandomizationTest = 0;
    // Held as text, so code that needs a number must convert it and be ready for text that is not
    // one.
    std::string PcaRandomizationRuns;
    std::uint16_t PcaRandomOption = 0;
    std::string PcaRandomSeeds;
    std::uint16_t PCAWriteEquations = 0;
    std::string PCAPredictionFileName;
    std::uint16_t PCAWriteRandomization = 0;
    std::string PCARandomizationFileName;

    // Compares the fields one by one in declaration order, and a newly added field joins in by
    // itself. Texts are compared character by character: "0.5" and "0.50" make two records
    // different although the numbers are equal. The same holds for the other records.
    bool operator==(const TPcaOptions&) const = default;
};

// The general template is declared but not defined, so using a record that has no such
// specialization stops the compilation instead of silently handling no fields. The specialization
// must come before the first code that uses it.
template <> struct ItemFields<TPcaOptions> {
    using R = TPcaOptions;
    using I = tavrel::options::Item;
    // Walking this array and calling in() on each entry reaches the whole record: the first entry
    // gives a slot whose u16 points at PCAPrint, the sixth one whose text points at
    // PcaRandomizationRuns. A field added above but not here still compiles, yet it is neither
    // read nor written and gets no initial value from the item table. As a static constexpr member
    // the array is implicitly inline, so the header can be included in many places.
    static constexpr ItemField<R> list[] = {
        {I::PCAPrint, &R::PCAPrint},
        {I::PCAGraphCol, &R::PCAGraphCol},
        {I::PCAOption, &R::PCAOption},
        {I::PCAListStatistics, &R::PCAListStatistics},
        {I::PCARandomizationTest, &R::PCARandomizationTest},
        {I::PcaRandomizationRuns, &R::PcaRandomizationRuns},
        {I::PcaRandomOption, &R::PcaRandomOption},
        {I::PcaRandomSeeds, &R::PcaRandomSeeds},
        {I::PCAWriteEquations, &R::PCAWriteEquations},
        {I::PCAPredictionFileName, &R::PCAPredictionFileName},
        {I::PCAWriteRandomization, &R::PCAWriteRandomization},
        {I::PCARandomizationFileName, &R::PCARandomizationFileName},
    };
};

// PCoA.
struct TPCoAOptions {
    // This distance choice belongs to PCoA alone. NMS, Bray-Curtis ordination, cluster analysis
    // and others each have a distance field of their own, so setting one leaves the rest as they
    // are.
    std::uint16_t PCoADistance = 0;
    std::uint16_t PCoACalculateScoresFor = 0;
    std::uint16_t PCoAListSquaredDistanceMatrix = 0;
    std::uint16_t PCoAListAdjustedDistanceMatrix = 0;
    std::uint16_t PCoAListCenteredDistanceMatrix = 0;
    std::uint16_t PCoAListListRawEigenvectors = 0;
    std::uint16_t PCoAListScaledEigenvectors = 0;
    std::uint16_t PCoAListStatistics = 0;
    std::uint16_t PCoARandomizationTest = 0;
    // The write flag and its file name stand between the randomization test and its number of runs
    // here, while in TPcaOptions they close the record. The entries of one record can therefore
    // not be copied to another by changing the prefix alone.
    std::uint16_t PCoAWriteRandomization = 0;
    std::string PCoARandomizationFileName;
    std::string PCoARandomizationRuns;
    std::uint16_t PCoARandomOption = 0;
    std::string PCoARandomSeeds;

    bool operator==(const TPCoAOptions&) const = default;
};

template <> struct ItemFields<TPCoAOptions> {
    using R = TPCoAOptions;
    using I = tavrel::options::Item;
    // Fourteen entries in the order of the fields above. The array takes its length from the
    // entries, so adding one needs no count to be updated.
    static constexpr ItemField<R> list[] = {
        {I::PCoADistance, &R::PCoADistance},
        {I::PCoACalculateScoresFor, &R::PCoACalculateScoresFor},
        {I::PCoAListSquaredDistanceMatrix, &R::PCoAListSquaredDistanceMatrix},
        {I::PCoAListAdjustedDistanceMatrix, &R::PCoAListAdjustedDistanceMatrix},
        {I::PCoAListCenteredDistanceMatrix, &R::PCoAListCenteredDistanceMatrix},
        {I::PCoAListListRawEigenvectors, &R::PCoAListListRawEigenvectors},
        {I::PCoAListScaledEigenvectors, &R::PCoAListScaledEigenvectors},
        {I::PCoAListStatistics, &R::PCoAListStatistics},
        {I::PCoARandomizationTest, &R::PCoARandomizationTest},
        {I::PCoAWriteRandomization, &R::PCoAWriteRandomization},
        {I::PCoARandomizationFileName, &R::PCoARandomizationFileName},
        {I::PCoARandomizationRuns, &R::PCoARandomizationRuns},
        {I::PCoARandomOption, &R::PCoARandomOption},
        {I::PCoARandomSeeds, &R::PCoARandomSeeds},
    };
};

// NMS.
struct TNmsOptions {
    // The prefix is written both Nms and NMS in this record, and the item names follow the same
    // spelling field by field. A name in the wrong case does not compile.
    std::uint16_t NmsDistance = 0;
    std::uint16_t NMSMainMatrix = 0;
    std::uint16_t NmsTieHandling = 0;
    std::uint16_t Coordinates = 0;
    // TBcordOptions has an Axes field too. The records keep the two apart, but names within Item
    // must differ, so this one is tied to Axes60 and the other to Axes91.
    std::string Axes;
    std::string MaxIterations;
    std::string Reduction;
    std::string StepLength;
    std::uint16_t WriteDistance = 0;
    std::uint16_t WriteCoordinates = 0;
    std::uint16_t ListStress = 0;
    std::uint16_t WriteConfiguration = 0;
    std::uint16_t PlotDistance = 0;
    std::uint16_t Rotation = 0;
    std::uint16_t NmsRandomizationTest = 0;
    // The test flag, the runs, the random option and the seeds form a group of four that recurs in
    // several records. Each record holds its own copy, so runs entered for NMS do not reach CCA or
    // PCA.
    std::string NmsRandomizationRuns;
    std::uint16_t NMSRandomOption = 0;
    std::string NMSRandomSeeds;
    std::uint16_t NMSGraphCol = 0;
    std::string NMSRealRuns;
    std::string NMSStable;
    std::string NMSLastN;
    std::uint16_t NMSStepDown = 0;
    std::uint16_t NMSLogList = 0;
    std::uint16_t NMSStress = 0;
    std::uint16_t NMSSpeed = 0;
    std::uint16_t NMSAutopilot = 0;

    bool operator==(const TNmsOptions&) const = default;
};

template <> struct ItemFields<TNmsOptions> {
    using R = TNmsOptions;
    using I = tavrel::options::Item;
    // Many neighbouring fields have the same type, so a mix-up such as I::NMSStress with
    // &R::NMSSpeed would compile and exchange two settings without a message. When editing, check
    // that both halves of an entry name the same thing; Axes60 with Axes is the one pair here
    // whose names differ.
    static constexpr ItemField<R> list[] = {
        {I::NmsDistance, &R::NmsDistance},
        {I::NMSMainMatrix, &R::NMSMainMatrix},
        {I::NmsTieHandling, &R::NmsTieHandling},
        {I::Coordinates, &R::Coordinates},
        {I::Axes60, &R::Axes},
        {I::MaxIterations, &R::MaxIterations},
        {I::Reduction, &R::Reduction},
        {I::StepLength, &R::StepLength},
        {I::WriteDistance, &R::WriteDistance},
        {I::WriteCoordinates, &R::WriteCoordinates},
        {I::ListStress, &R::ListStress},
        {I::WriteConfiguration, &R::WriteConfiguration},
        {I::PlotDistance, &R::PlotDistance},
        {I::Rotation, &R::Rotation},
        {I::NmsRandomizationTest, &R::NmsRandomizationTest},
        {I::NmsRandomizationRuns, &R::NmsRandomizationRuns},
        {I::NMSRandomOption, &R::NMSRandomOption},
        {I::NMSRandomSeeds, &R::NMSRandomSeeds},
        {I::NMSGraphCol, &R::NMSGraphCol},
        {I::NMSRealRuns, &R::NMSRealRuns},
        {I::NMSStable, &R::NMSStable},
        {I::NMSLastN, &R::NMSLastN},
        {I::NMSStepDown, &R::NMSStepDown},
        {I::NMSLogList, &R::NMSLogList},
        {I::NMSStress, &R::NMSStress},
        {I::NMSSpeed, &R::NMSSpeed},
        {I::NMSAutopilot, &R::NMSAutopilot},
    };
};

// NMS scores for new points.
struct TNmsScoresOptions {
    // The names in this record are general ones without a prefix. The item names are equally
    // short, and since Item is shared by all records, no other record can use I::Method or I::Flag
    // for a different item.
    std::uint16_t Method = 0;
    std::uint16_t Flag = 0;
    std::string Limit;
    std::string UserFlag;
    std::uint16_t Intermediate = 0;
    std::uint16_t ScoresResultsFile = 0;
    // The graph, text and spreadsheet flags match the three file names at the end of the record,
    // in the same order. ScoresResultsFile has no name field beside it. Nothing in the record ties
    // a name to its flag, so a name stays stored while its flag is off.
    std::uint16_t ScoresGraphFile = 0;
    std::uint16_t ScoresTextFile = 0;
    std::uint16_t ScoresSpreadsheet = 0;
    std::uint16_t SpreadsheetHeaderRows = 0;
    std::string ScoresGraphFileName;
    std::string ScoresTextFileName;
    std::string ScoresSpreadsheetFileName;

    bool operator==(const TNmsScoresOptions&) const = default;
};

template <> struct ItemFields<TNmsScoresOptions> {
    using R = TNmsScoresOptions;
    using I = tavrel::options::Item;
    // Thirteen entries; the three file names come last, away from the flags they go with, just as
    // in the record.
    static constexpr ItemField<R> list[] = {
        {I::Method, &R::Method},
        {I::Flag, &R::Flag},
        {I::Limit, &R::Limit},
        {I::UserFlag, &R::UserFlag},
        {I::Intermediate, &R::Intermediate},
        {I::ScoresResultsFile, &R::ScoresResultsFile},
        {I::ScoresGraphFile, &R::ScoresGraphFile},
        {I::ScoresTextFile, &R::ScoresTextFile},
        {I::ScoresSpreadsheet, &R::ScoresSpreadsheet},
        {I::SpreadsheetHeaderRows, &R::SpreadsheetHeaderRows},
        {I::ScoresGraphFileName, &R::ScoresGraphFileName},
        {I::ScoresTextFileName, &R::ScoresTextFileName},
        {I::ScoresSpreadsheetFileName, &R::ScoresSpreadsheetFileName},
    };
};

// CCA.
struct TCcaOptions {
    // The first six fields are numbers, followed by the runs, the random option and the seeds, so
    // two texts are split by a number at the end of the record.
    std::uint16_t CcaScaledBy = 0;
    std::uint16_t CcaScalingScores = 0;
    std::uint16_t CcaScoreGraph = 0;
    std::uint16_t CcaCorr = 0;
    std::uint16_t CcaHypothesis = 0;
    std::uint16_t CcaRandomizationTest = 0;
    std::string CcaRandomizationRuns;
    std::uint16_t CcaRandomOption = 0;
    std::string CcaRandomSeeds;

    bool operator==(const TCcaOptions&) const = default;
};

template <> struct ItemFields<TCcaOptions> {
    using R = TCcaOptions;
    using I = tavrel::options::Item;
    // Item names and field names agree throughout this list, so an entry whose two halves differ
    // is a slip.
    static constexpr ItemField<R> list[] = {
        {I::CcaScaledBy, &R::CcaScaledBy},
        {I::CcaScalingScores, &R::CcaScalingScores},
        {I::CcaScoreGraph, &R::CcaScoreGraph},
        {I::CcaCorr, &R::CcaCorr},
        {I::CcaHypothesis, &R::CcaHypothesis},
        {I::CcaRandomizationTest, &R::CcaRandomizationTest},
        {I::CcaRandomizationRuns, &R::CcaRandomizationRuns},
        {I::CcaRandomOption, &R::CcaRandomOption},
        {I::CcaRandomSeeds, &R::CcaRandomSeeds},
    };
};

// RDA and dbRDA.
struct TRdaOptions {
    // One record serves both RDA and dbRDA, with this field as the first of its settings. The
    // remaining values are shared, so what is set for one is also found by the other.
    std::uint16_t dbRDA = 0;
    std::uint16_t RdaSiteScores = 0;
    std::uint16_t RdaScaling = 0;
    std::uint16_t RdaStandardization = 0;
    std::uint16_t RdaCenteredResponse = 0;
    std::uint16_t RdaCenteredPredictor = 0;
    std::uint16_t RdaCovarianceCorrelation = 0;
    std::uint16_t RdaUnstandardizedRegression = 0;
    std::uint16_t RdaStandardizedRegression = 0;
    std::uint16_t RdaRawRSquared = 0;
    std::uint16_t RdaFittedValues = 0;
    std::uint16_t RdaResiduals = 0;
    std::uint16_t RdaCorrelation = 0;
    std::uint16_t RdaRandomizationTest = 0;
    std::string RdaRandomizationRuns;
    std::uint16_t RdaRandomOption = 0;
    std::string RdaRandomSeeds;

    bool operator==(const TRdaOptions&) const = default;
};

template <> struct ItemFields<TRdaOptions> {
    using R = TRdaOptions;
    using I = tavrel::options::Item;
    // The first fourteen entries are all std::uint16_t fields, a long run in which the compiler
    // cannot notice two that have changed places.
    static constexpr ItemField<R> list[] = {
        {I::dbRDA, &R::dbRDA},
        {I::RdaSiteScores, &R::RdaSiteScores},
        {I::RdaScaling, &R::RdaScaling},
        {I::RdaStandardization, &R::RdaStandardization},
        {I::RdaCenteredResponse, &R::RdaCenteredResponse},
        {I::RdaCenteredPredictor, &R::RdaCenteredPredictor},
        {I::RdaCovarianceCorrelation, &R::RdaCovarianceCorrelation},
        {I::RdaUnstandardizedRegression, &R::RdaUnstandardizedRegression},
        {I::RdaStandardizedRegression, &R::RdaStandardizedRegression},
        {I::RdaRawRSquared, &R::RdaRawRSquared},
        {I::RdaFittedValues, &R::RdaFittedValues},
        {I::RdaResiduals, &R::RdaResiduals},
        {I::RdaCorrelation, &R::RdaCorrelation},
        {I::RdaRandomizationTest, &R::RdaRandomizationTest},
        {I::RdaRandomizationRuns, &R::RdaRandomizationRuns},
        {I::RdaRandomOption, &R::RdaRandomOption},
        {I::RdaRandomSeeds, &R::RdaRandomSeeds},
    };
};

// DCA and RA.
struct TDcaOptions {
    // DCA and RA share this record. Only the name of the randomization test field mentions both;
    // the runs, the option and the seeds after it carry the Dca prefix alone and belong to the
    // same shared group.
    std::uint16_t DcaDownWeight = 0;
    std::uint16_t DcaRescale = 0;
    // The threshold and the segments are texts between numeric fields, so their entries below
    // select the text constructor while their neighbours select the std::uint16_t one.
    std::string DcaThreshold;
    std::string DcaSegments;
    std::uint16_t DcaRaRandomizationTest = 0;
    std::string DcaRandomizationRuns;
    std::uint16_t DcaRandomOption = 0;
    std::string DcaRandomSeeds;

    bool operator==(const TDcaOptions&) const = default;
};

template <> struct ItemFields<TDcaOptions> {
    using R = TDcaOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::DcaDownWeight, &R::DcaDownWeight},
        {I::DcaRescale, &R::DcaRescale},
        {I::DcaThreshold, &R::DcaThreshold},
        {I::DcaSegments, &R::DcaSegments},
        {I::DcaRaRandomizationTest, &R::DcaRaRandomizationTest},
        {I::DcaRandomizationRuns, &R::DcaRandomizationRuns},
        {I::DcaRandomOption, &R::DcaRandomOption},
        {I::DcaRandomSeeds, &R::DcaRandomSeeds},
    };
};

// Bray-Curtis ordination.
struct TBcordOptions {
    std::uint16_t BcordDistance = 0;
    std::uint16_t BcordEndPoint = 0;
    std::uint16_t AxisProjection = 0;
    std::uint16_t ResidualDistances = 0;
    std::string Axes;
    // This is a text, while ListDistance just below is a number, in spite of the similar names.
    // Code that handles the two must not treat them alike.
    std::string ListResidual;
    std::uint16_t ListDistance = 0;
    std::uint16_t BcordGraphCol = 0;

    bool operator==(const TBcordOptions&) const = default;
};

template <> struct ItemFields<TBcordOptions> {
    using R = TBcordOptions;
    using I = tavrel::options::Item;
    // The fifth entry ties Axes91 to the field called plainly Axes; using Axes60 by mistake would
    // compile and give this record the NMS item.
    static constexpr ItemField<R> list[] = {
        {I::BcordDistance, &R::BcordDistance},
        {I::BcordEndPoint, &R::BcordEndPoint},
        {I::AxisProjection, &R::AxisProjection},
        {I::ResidualDistances, &R::ResidualDistances},
        {I::Axes91, &R::Axes},
        {I::ListResidual, &R::ListResidual},
        {I::ListDistance, &R::ListDistance},
        {I::BcordGraphCol, &R::BcordGraphCol},
    };
};

// Cluster analysis.
struct TClusterOptions {
    std::uint16_t ClustrDistance = 0;
    std::uint16_t ClustrMethod = 0;
    // ApplyDendrogramSpacingRule sets this to 0 when the main matrix has 24 rows or fewer and
    // leaves it alone above that. A width chosen earlier is therefore lost when a small matrix is
    // opened but survives a large one.
    std::uint16_t DendrogramWidth = 0;
    // Overwritten by the same rule for a matrix of any size: 0 above 24 rows, 1 otherwise. A
    // choice made here lasts only until the rule is next applied.
    std::uint16_t DendrogramSpacing = 0;
    std::uint16_t ClustrInfo = 0;
    std::uint16_t DendrogramLog = 0;
    std::uint16_t PrintDistanceMatrix = 0;
    std::uint16_t AddGroup = 0;
    std::uint16_t CrudeDen = 0;
    std::uint16_t ColumnRel = 0;
    // The last two fields describe the main matrix itself and are independent numbers; nothing
    // here keeps the second consistent with the first.
    std::uint16_t MainDistanceMatrix = 0;
    std::uint16_t MainDistancesSquared = 0;

    bool operator==(const TClusterOptions&) const = default;
};

template <> struct ItemFields<TClusterOptions> {
    using R = TClusterOptions;
    using I = tavrel::options::Item;
    // Twelve numeric entries and no text. The group level and name of cluster analysis are not
    // here but in TClusterGroupOptions.
    static constexpr ItemField<R> list[] = {
        {I::ClustrDistance, &R::ClustrDistance},
        {I::ClustrMethod, &R::ClustrMethod},
        {I::DendrogramWidth, &R::DendrogramWidth},
        {I::DendrogramSpacing, &R::DendrogramSpacing},
        {I::ClustrInfo, &R::ClustrInfo},
        {I::DendrogramLog, &R::DendrogramLog},
        {I::PrintDistanceMatrix, &R::PrintDistanceMatrix},
        {I::AddGroup, &R::AddGroup},
        {I::CrudeDen, &R::CrudeDen},
        {I::ColumnRel, &R::ColumnRel},
        {I::MainDistanceMatrix, &R::MainDistanceMatrix},
        {I::MainDistancesSquared, &R::MainDistancesSquared},
    };
};

// TWINSPAN.
struct TTwinspanOptions {
    std::uint16_t TwinSpanCutLevel = 0;
    // The only field in these records with the array type. It has nine places at all times, so a
    // level that is not used is an empty text and not a missing element, and comparing two records
    // compares all nine.
    CutLevelTexts NineUserCutLevels;
    std::string Indicators;
    std::string Divisions;
    std::string GroupSize;
    std::string Species;

    bool operator==(const TTwinspanOptions&) const = default;
};

template <> struct ItemFields<TTwinspanOptions> {
    using R = TTwinspanOptions;
    using I = tavrel::options::Item;
    // The second entry is the one for which in() gets past its three tests and returns the address
    // of the array. The remaining entries are one number and four texts.
    static constexpr ItemField<R> list[] = {
        {I::TwinSpanCutLevel, &R::TwinSpanCutLevel},
        {I::NineUserCutLevels, &R::NineUserCutLevels},
        {I::Indicators, &R::Indicators},
        {I::Divisions, &R::Divisions},
        {I::GroupSize, &R::GroupSize},
        {I::Species, &R::Species},
    };
};

// MRPP.
struct TMrppOptions {
    // Blocked MRPP has a distance field of its own in TBlockedMrppOptions, so the two tests can
    // use different measures.
    std::uint16_t MRPPDistance = 0;
    std::uint16_t MRPPWeight = 0;
    std::uint16_t MRPPExclude = 0;
    std::uint16_t MRPPPairwise = 0;
    std::uint16_t MRPPTransform = 0;

    bool operator==(const TMrppOptions&) const = default;
};

template <> struct ItemFields<TMrppOptions> {
    using R = TMrppOptions;
    using I = tavrel::options::Item;
    // The entries are set two to a line and read from left to right, then down; read that way they
    // follow the fields above.
    static constexpr ItemField<R> list[] = {
        {I::MRPPDistance, &R::MRPPDistance},   {I::MRPPWeight, &R::MRPPWeight},
        {I::MRPPExclude, &R::MRPPExclude},     {I::MRPPPairwise, &R::MRPPPairwise},
        {I::MRPPTransform, &R::MRPPTransform},
    };
};

// Blocked MRPP.
struct TBlockedMrppOptions {
    std::uint16_t BMRPPDistance = 0;
    std::uint16_t BMRPPAverage = 0;
    std::uint16_t BMRPPMedian = 0;

    bool operator==(const TBlockedMrppOptions&) const = default;
};

template <> struct ItemFields<TBlockedMrppOptions> {
    using R = TBlockedMrppOptions;
    using I = tavrel::options::Item;
    // Three numeric entries, each with the BMRPP prefix that keeps its item name apart from those
    // of plain MRPP.
    static constexpr ItemField<R> list[] = {
        {I::BMRPPDistance, &R::BMRPPDistance},
        {I::BMRPPAverage, &R::BMRPPAverage},
        {I::BMRPPMedian, &R::BMRPPMedian},
    };
};

// Indicator species analysis.
struct TIndicatorOptions {
    std::uint16_t IndicatorAnalysis = 0;
    std::uint16_t IndicatorRandomizationTest = 0;
    std::string IndicatorRandomizationRuns;
    std::uint16_t IndicatorRandomOption = 0;
    std::string IndicatorRandomSeeds;
    // The method is a number and the size that follows it a text. Both are kept side by side, so
    // changing the method does not by itself clear the size.
    std::uint16_t IndicatorGroupSizeMethod = 0;
    std::string IndicatorGroupSize;

    bool operator==(const TIndicatorOptions&) const = default;
};

template <> struct ItemFields<TIndicatorOptions> {
    using R = TIndicatorOptions;
    using I = tavrel::options::Item;
    // The group size method and the size come after the randomization group here, so this list
    // does not end with the seeds as the CCA, RDA and DCA lists do.
    static constexpr ItemField<R> list[] = {
        {I::IndicatorAnalysis, &R::IndicatorAnalysis},
        {I::IndicatorRandomizationTest, &R::IndicatorRandomizationTest},
        {I::IndicatorRandomizationRuns, &R::IndicatorRandomizationRuns},
        {I::IndicatorRandomOption, &R::IndicatorRandomOption},
        {I::IndicatorRandomSeeds, &R::IndicatorRandomSeeds},
        {I::IndicatorGroupSizeMethod, &R::IndicatorGroupSizeMethod},
        {I::IndicatorGroupSize, &R::IndicatorGroupSize},
    };
};

// Mantel test.
struct TMantelTestOptions {
    // The first nine fields are three groups of three, each in the order main or first, second,
    // control: the distances, the matrix settings and the list settings. Keeping to this order
    // makes a missing or exchanged entry easier to see.
    std::uint16_t MainMantelDistance = 0;
    std::uint16_t SecondMantelDistance = 0;
    std::uint16_t ControlMantelDistance = 0;
    std::uint16_t MantelMainMatrix = 0;
    std::uint16_t MantelSecondMatrix = 0;
    std::uint16_t MantelControlMatrix = 0;
    std::uint16_t MantelListFirst = 0;
    std::uint16_t MantelListSecond = 0;
    std::uint16_t MantelListControl = 0;
    std::uint16_t WriteMantelList = 0;
    std::uint16_t MantelRandomizationTest = 0;
    // The partial test flag and the control matrix file stand between the randomization test and
    // its runs, so the usual group of four is split in this record.
    std::uint16_t PartialMantel = 0;
    std::string ControlMatrixFile;
    std::string MantelRandomizationRuns;
    std::uint16_t MantelRandomOption = 0;
    std::string MantelRandomSeeds;

    bool operator==(const TMantelTestOptions&) const = default;
};

template <> struct ItemFields<TMantelTestOptions> {
    using R = TMantelTestOptions;
    using I = tavrel::options::Item;
    // Sixteen entries, three of them texts: the control matrix file, the runs and the seeds.
    static constexpr ItemField<R> list[] = {
        {I::MainMantelDistance, &R::MainMantelDistance},
        {I::SecondMantelDistance, &R::SecondMantelDistance},
        {I::ControlMantelDistance, &R::ControlMantelDistance},
        {I::MantelMainMatrix, &R::MantelMainMatrix},
        {I::MantelSecondMatrix, &R::MantelSecondMatrix},
        {I::MantelControlMatrix, &R::MantelControlMatrix},
        {I::MantelListFirst, &R::MantelListFirst},
        {I::MantelListSecond, &R::MantelListSecond},
        {I::MantelListControl, &R::MantelListControl},
        {I::WriteMantelList, &R::WriteMantelList},
        {I::MantelRandomizationTest, &R::MantelRandomizationTest},
        {I::PartialMantel, &R::PartialMantel},
        {I::ControlMatrixFile, &R::ControlMatrixFile},
        {I::MantelRandomizationRuns, &R::MantelRandomizationRuns},
        {I::MantelRandomOption, &R::MantelRandomOption},
        {I::MantelRandomSeeds, &R::MantelRandomSeeds},
    };
};

// PerMANOVA and Sum F.
struct TPerMANOVAOptions {
    std::uint16_t PerMANOVADesign = 0;
    std::uint16_t PerMANOVADistance = 0;
    std::uint16_t PerMANOVAPairwise = 0;
    std::uint16_t PerMANOVAWriteFStatistics = 0;
    std::uint16_t PerMANOVACountUniqueValues = 0;
    std::uint16_t SumFWriteFRatios = 0;
    // The three factors are held as texts. The column indices of the first two are kept in
    // GroupingSelection, which lasts only while the program runs, so after a restart the texts can
    // be present while the indices are still -1.
    std::string PerMANOVAFactor1;
    std::string PerMANOVAFactor2;
    std::string PerMANOVAFactor3;
    std::uint16_t PerMANOVARandomizationTest = 0;
    std::string PerMANOVARandomizationRuns;
    std::uint16_t PerMANOVARandomOption = 0;
    std::string PerMANOVARandomSeeds;

    bool operator==(const TPerMANOVAOptions&) const = default;
};

template <> struct ItemFields<TPerMANOVAOptions> {
    using R = TPerMANOVAOptions;
    using I = tavrel::options::Item;
    // SumFWriteFRatios is listed among the PerMANOVA entries because Sum F shares this record; it
    // has no randomization fields of its own here.
    static constexpr ItemField<R> list[] = {
        {I::PerMANOVADesign, &R::PerMANOVADesign},
        {I::PerMANOVADistance, &R::PerMANOVADistance},
        {I::PerMANOVAPairwise, &R::PerMANOVAPairwise},
        {I::PerMANOVAWriteFStatistics, &R::PerMANOVAWriteFStatistics},
        {I::PerMANOVACountUniqueValues, &R::PerMANOVACountUniqueValues},
        {I::SumFWriteFRatios, &R::SumFWriteFRatios},
        {I::PerMANOVAFactor1, &R::PerMANOVAFactor1},
        {I::PerMANOVAFactor2, &R::PerMANOVAFactor2},
        {I::PerMANOVAFactor3, &R::PerMANOVAFactor3},
        {I::PerMANOVARandomizationTest, &R::PerMANOVARandomizationTest},
        {I::PerMANOVARandomizationRuns, &R::PerMANOVARandomizationRuns},
        {I::PerMANOVARandomOption, &R::PerMANOVARandomOption},
        {I::PerMANOVARandomSeeds, &R::PerMANOVARandomSeeds},
    };
};

// Outlier analysis.
struct TOutlierOptions {
    std::uint16_t OutliersOption = 0;
    std::uint16_t OutlierDistance = 0;
    std::uint16_t Outlier = 0;
    // A real number kept in the user's decimal notation, so "2" and "2.0" are different values to
    // the comparison below, and converting it must respect the decimal sign in use.
    std::string Cutoff;

    bool operator==(const TOutlierOptions&) const = default;
};

template <> struct ItemFields<TOutlierOptions> {
    using R = TOutlierOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::OutliersOption, &R::OutliersOption},
        {I::OutlierDistance, &R::OutlierDistance},
        {I::Outlier, &R::Outlier},
        {I::Cutoff, &R::Cutoff},
    };
};

// Compact-format import.
struct TCompactImportOptions {
    std::uint16_t CompactDataType = 0;
    std::uint16_t CompactAggregate = 0;
    // TImportOptions has a field of the same name. They are separate settings, tied to the items
    // SpeciesList41 and SpeciesList50.
    std::uint16_t SpeciesList = 0;
    std::string CompactRowName;
    std::string CompactColName;
    std::uint16_t Statistical = 0;
    std::uint16_t Breakpoints = 0;
    std::uint16_t Verification = 0;
    std::uint16_t TreeList = 0;

    bool operator==(const TCompactImportOptions&) const = default;
};

template <> struct ItemFields<TCompactImportOptions> {
    using R = TCompactImportOptions;
    using I = tavrel::options::Item;
    // Only the third entry has an item name that differs from its field name.
    static constexpr ItemField<R> list[] = {
        {I::CompactDataType, &R::CompactDataType},
        {I::CompactAggregate, &R::CompactAggregate},
        {I::SpeciesList41, &R::SpeciesList},
        {I::CompactRowName, &R::CompactRowName},
        {I::CompactColName, &R::CompactColName},
        {I::Statistical, &R::Statistical},
        {I::Breakpoints, &R::Breakpoints},
        {I::Verification, &R::Verification},
        {I::TreeList, &R::TreeList},
    };
};

// Species-area curves.
struct TSpeciesAreaOptions {
    std::uint16_t ResamplingMethod = 0;
    // A text between numeric fields, to be converted and checked before it is used as a count.
    std::string Replicates;
    std::uint16_t IncludeDistanceCurves = 0;
    std::uint16_t SpeciesAreaDistance = 0;

    bool operator==(const TSpeciesAreaOptions&) const = default;
};

template <> struct ItemFields<TSpeciesAreaOptions> {
    using R = TSpeciesAreaOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::ResamplingMethod, &R::ResamplingMethod},
        {I::Replicates, &R::Replicates},
        {I::IncludeDistanceCurves, &R::IncludeDistanceCurves},
        {I::SpeciesAreaDistance, &R::SpeciesAreaDistance},
    };
};

// Distance matrix output.
struct TDistanceMatrixOptions {
    // No field here says which matrix is meant. TWriteDistanceMatrixSetupForm binds its controls
    // to this record and is told the matrix separately, as its matrix slot; the measures chosen
    // for the matrices are in TDistanceMeasureOptions.
    std::uint16_t WriteTo = 0;
    std::uint16_t IncludeTavrelHeader = 0;
    std::uint16_t SpreadsheetFileType = 0;
    std::uint16_t DistanceMatrixFormat = 0;
    std::uint16_t DistanceCorrelation = 0;
    std::uint16_t List = 0;

    bool operator==(const TDistanceMatrixOptions&) const = default;
};

template <> struct ItemFields<TDistanceMatrixOptions> {
    using R = TDistanceMatrixOptions;
    using I = tavrel::options::Item;
    // Six numeric entries. The last one ties the item List to a field of the same name; neither is
    // related to the array's own name, `list`, which differs only in case.
    static constexpr ItemField<R> list[] = {
        {I::WriteTo, &R::WriteTo},
        {I::IncludeTavrelHeader, &R::IncludeTavrelHeader},
        {I::SpreadsheetFileType, &R::SpreadsheetFileType},
        {I::DistanceMatrixFormat, &R::DistanceMatrixFormat},
        {I::DistanceCorrelation, &R::DistanceCorrelation},
        {I::List, &R::List},
    };
};

// Multiplication by traits.
struct TTraitsMultiplyOptions {
    std::uint16_t TraitsCalculationType = 0;
    std::uint16_t TraitsStandardizeBy = 0;
    std::uint16_t MultiplyTraitsOutputMatrix = 0;

    bool operator==(const TTraitsMultiplyOptions&) const = default;
};

template <> struct ItemFields<TTraitsMultiplyOptions> {
    using R = TTraitsMultiplyOptions;
    using I = tavrel::options::Item;
    // With three numeric entries the compiler offers no help against exchanging them, since any
    // order and pairing has valid types.
    static constexpr ItemField<R> list[] = {
        {I::TraitsCalculationType, &R::TraitsCalculationType},
        {I::TraitsStandardizeBy, &R::TraitsStandardizeBy},
        {I::MultiplyTraitsOutputMatrix, &R::MultiplyTraitsOutputMatrix},
    };
};

// Functional diversity.
struct TFunctionalDiversityOptions {
    std::uint16_t TraitsDMeas = 0;
    std::uint16_t FuncDivStand = 0;
    std::uint16_t ListTraitDist = 0;
    std::uint16_t ListCSVTraitDist = 0;
    // Four file name texts are spread through this record, each right after the flag it goes with:
    // TraitDistFile follows ListCSVTraitDist, CWMOutfile follows ListCWM, DoQseparateOutfile
    // follows DoQseparate and PCoAOutfile follows ListPCoAMatrix. A flag and its name are set
    // independently.
    std::string TraitDistFile;
    std::uint16_t ListCWM = 0;
    std::string CWMOutfile;
    std::uint16_t DoQ = 0;
    std::uint16_t DoQseparate = 0;
    std::string DoQseparateOutfile;
    std::uint16_t DoBasicDiv = 0;
    std::uint16_t DoFDis = 0;
    std::uint16_t FDisPCoA = 0;
    std::uint16_t ListPCoAMatrix = 0;
    std::string PCoAOutfile;
    std::uint16_t NonEuclidAdj = 0;

    bool operator==(const TFunctionalDiversityOptions&) const = default;
};

template <> struct ItemFields<TFunctionalDiversityOptions> {
    using R = TFunctionalDiversityOptions;
    using I = tavrel::options::Item;
    // Sixteen entries, two to a line. A field inserted in the middle shifts the layout of all
    // lines after it, so compare the order with the record after such an edit.
    static constexpr ItemField<R> list[] = {
        {I::TraitsDMeas, &R::TraitsDMeas},     {I::FuncDivStand, &R::FuncDivStand},
        {I::ListTraitDist, &R::ListTraitDist}, {I::ListCSVTraitDist, &R::ListCSVTraitDist},
        {I::TraitDistFile, &R::TraitDistFile}, {I::ListCWM, &R::ListCWM},
        {I::CWMOutfile, &R::CWMOutfile},       {I::DoQ, &R::DoQ},
        {I::DoQseparate, &R::DoQseparate},     {I::DoQseparateOutfile, &R::DoQseparateOutfile},
        {I::DoBasicDiv, &R::DoBasicDiv},       {I::DoFDis, &R::DoFDis},
        {I::FDisPCoA, &R::FDisPCoA},           {I::ListPCoAMatrix, &R::ListPCoAMatrix},
        {I::PCoAOutfile, &R::PCoAOutfile},     {I::NonEuclidAdj, &R::NonEuclidAdj},
    };
};

// Distributions.
struct TDistributionsOptions {
    std::string CurveSteps;
    std::string DistributionVariable;
    std::uint16_t DistributionType = 0;
    std::uint16_t LognormalMethod = 0;
    std::string LognormalConstant;
    std::string FixedPercent;

    bool operator==(const TDistributionsOptions&) const = default;
};

template <> struct ItemFields<TDistributionsOptions> {
    using R = TDistributionsOptions;
    using I = tavrel::options::Item;
    // Four texts and two numbers; the texts come both before and after the numeric pair.
    static constexpr ItemField<R> list[] = {
        {I::CurveSteps, &R::CurveSteps},
        {I::DistributionVariable, &R::DistributionVariable},
        {I::DistributionType, &R::DistributionType},
        {I::LognormalMethod, &R::LognormalMethod},
        {I::LognormalConstant, &R::LognormalConstant},
        {I::FixedPercent, &R::FixedPercent},
    };
};

// Random sample.
struct TRandomSampleOptions {
    std::uint16_t SimpleOrStratified = 0;
    // The simple and the stratified sample keep their row texts in separate fields, so switching
    // SimpleOrStratified does not overwrite what was entered for the other kind.
    std::string RowsSimple;
    std::string RowsStatified;
    std::string StratificationVariable;
    std::uint16_t SampleReplacement = 0;

    bool operator==(const TRandomSampleOptions&) const = default;
};

template <> struct ItemFields<TRandomSampleOptions> {
    using R = TRandomSampleOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::SimpleOrStratified, &R::SimpleOrStratified},
        {I::RowsSimple, &R::RowsSimple},
        {I::RowsStatified, &R::RowsStatified},
        {I::StratificationVariable, &R::StratificationVariable},
        {I::SampleReplacement, &R::SampleReplacement},
    };
};

// Append and augment.
struct TAppendAugmentOptions {
    std::uint16_t AllowMissing = 0;
    // The quantitative and categorical settings are numbers, and the values that go with them are
    // texts two fields further on, in the same order. Both kinds are stored together whatever
    // AllowMissing holds.
    std::uint16_t QuantitativeMissing = 0;
    std::uint16_t CategoricalMissing = 0;
    std::string QuantitativeValue;
    std::string CategoricalValue;
    std::string AppendMatrixFile;

    bool operator==(const TAppendAugmentOptions&) const = default;
};

template <> struct ItemFields<TAppendAugmentOptions> {
    using R = TAppendAugmentOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::AllowMissing, &R::AllowMissing},
        {I::QuantitativeMissing, &R::QuantitativeMissing},
        {I::CategoricalMissing, &R::CategoricalMissing},
        {I::QuantitativeValue, &R::QuantitativeValue},
        {I::CategoricalValue, &R::CategoricalValue},
        {I::AppendMatrixFile, &R::AppendMatrixFile},
    };
};

// Species lists.
struct TSpeciesListOptions {
    std::uint16_t SpeciesListsAggregate = 0;
    std::uint16_t SpeciesNumbers = 0;
    std::uint16_t SpeciesNames = 0;
    std::uint16_t SpeciesFullNames = 0;
    std::uint16_t SpeciesAbundanceValues = 0;
    std::uint16_t SpeciesAggregateAverages = 0;
    std::uint16_t SpeciesAggregateCounts = 0;
    std::uint16_t SpeciesAggregatePercentages = 0;
    std::uint16_t SpeciesAggregateSD = 0;
    std::uint16_t SpeciesBreakDown = 0;

    bool operator==(const TSpeciesListOptions&) const = default;
};

template <> struct ItemFields<TSpeciesListOptions> {
    using R = TSpeciesListOptions;
    using I = tavrel::options::Item;
    // Ten numeric entries, and the record has no text at all. Despite its name it is not connected
    // to the SpeciesList fields of the two import records.
    static constexpr ItemField<R> list[] = {
        {I::SpeciesListsAggregate, &R::SpeciesListsAggregate},
        {I::SpeciesNumbers, &R::SpeciesNumbers},
        {I::SpeciesNames, &R::SpeciesNames},
        {I::SpeciesFullNames, &R::SpeciesFullNames},
        {I::SpeciesAbundanceValues, &R::SpeciesAbundanceValues},
        {I::SpeciesAggregateAverages, &R::SpeciesAggregateAverages},
        {I::SpeciesAggregateCounts, &R::SpeciesAggregateCounts},
        {I::SpeciesAggregatePercentages, &R::SpeciesAggregatePercentages},
        {I::SpeciesAggregateSD, &R::SpeciesAggregateSD},
        {I::SpeciesBreakDown, &R::SpeciesBreakDown},
    };
};

// Import in database formats.
struct TDatabaseImportOptions {
    std::uint16_t ImpDbsMethod = 0;
    std::uint16_t ImpDbsFirstLine = 0;
    std::string ImpDbsRows;
    std::string ImpDbsCols;
    // Each separator has its own number, so several can be on at once, as can both kinds of
    // quotes. The export record holds its delimiter as a single value instead.
    std::uint16_t ImpDbsTab = 0;
    std::uint16_t ImpDbsComma = 0;
    std::uint16_t ImpDbsSpace = 0;
    std::uint16_t ImpDbsSemicolon = 0;
    std::uint16_t ImpDbsDoubleQuotes = 0;
    std::uint16_t ImpDbsSingleQuotes = 0;

    bool operator==(const TDatabaseImportOptions&) const = default;
};

template <> struct ItemFields<TDatabaseImportOptions> {
    using R = TDatabaseImportOptions;
    using I = tavrel::options::Item;
    // Rows and columns are the only two texts in this list; the entries on either side of them are
    // numbers.
    static constexpr ItemField<R> list[] = {
        {I::ImpDbsMethod, &R::ImpDbsMethod},
        {I::ImpDbsFirstLine, &R::ImpDbsFirstLine},
        {I::ImpDbsRows, &R::ImpDbsRows},
        {I::ImpDbsCols, &R::ImpDbsCols},
        {I::ImpDbsTab, &R::ImpDbsTab},
        {I::ImpDbsComma, &R::ImpDbsComma},
        {I::ImpDbsSpace, &R::ImpDbsSpace},
        {I::ImpDbsSemicolon, &R::ImpDbsSemicolon},
        {I::ImpDbsDoubleQuotes, &R::ImpDbsDoubleQuotes},
        {I::ImpDbsSingleQuotes, &R::ImpDbsSingleQuotes},
    };
};

// Export in database formats.
struct TDatabaseExportOptions {
    std::uint16_t ExpDbsNumbers = 0;
    // One value for the delimiter, so exactly one choice is held, unlike the separate separator
    // fields of the import record.
    std::uint16_t ExpDbsDelimiter = 0;
    std::uint16_t ExpDbsQuotedStrings = 0;
    std::uint16_t ExpDbsOmitZeros = 0;
    std::uint16_t ExpSingleLine = 0;

    bool operator==(const TDatabaseExportOptions&) const = default;
};

template <> struct ItemFields<TDatabaseExportOptions> {
    using R = TDatabaseExportOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::ExpDbsNumbers, &R::ExpDbsNumbers},
        {I::ExpDbsDelimiter, &R::ExpDbsDelimiter},
        {I::ExpDbsQuotedStrings, &R::ExpDbsQuotedStrings},
        {I::ExpDbsOmitZeros, &R::ExpDbsOmitZeros},
        {I::ExpSingleLine, &R::ExpSingleLine},
    };
};

// Imported matrices.
struct TImportOptions {
    std::uint16_t ImportDataType = 0;
    std::uint16_t ImportAggregate = 0;
    std::uint16_t SpeciesList = 0;
    std::string ImportRowName;
    std::string ImportColName;

    bool operator==(const TImportOptions&) const = default;
};

template <> struct ItemFields<TImportOptions> {
    using R = TImportOptions;
    using I = tavrel::options::Item;
    // The third entry pairs SpeciesList50 with the field SpeciesList. Writing SpeciesList41 there
    // would compile too, but would tie this field to the compact import's item.
    static constexpr ItemField<R> list[] = {
        {I::ImportDataType, &R::ImportDataType}, {I::ImportAggregate, &R::ImportAggregate},
        {I::SpeciesList50, &R::SpeciesList},     {I::ImportRowName, &R::ImportRowName},
        {I::ImportColName, &R::ImportColName},
    };
};

// Tree data.
struct TTreeDataOptions {
    std::uint16_t TreeDataUnits = 0;
    std::string QuadratSize;
    std::uint16_t ExcludeTrees = 0;
    // Kept whether or not ExcludeTrees is set, so a limit entered once is still there when the
    // exclusion is turned on again.
    std::string TreeCutOff;

    bool operator==(const TTreeDataOptions&) const = default;
};

template <> struct ItemFields<TTreeDataOptions> {
    using R = TTreeDataOptions;
    using I = tavrel::options::Item;
    static constexpr ItemField<R> list[] = {
        {I::TreeDataUnits, &R::TreeDataUnits},
        {I::QuadratSize, &R::QuadratSize},
        {I::ExcludeTrees, &R::ExcludeTrees},
        {I::TreeCutOff, &R::TreeCutOff},
    };
};

// Matrix multiplication.
struct TMultiplyOptions {
    std::uint16_t MultiplyType = 0;
    std::uint16_t Normalize = 0;
    std::uint16_t Divide = 0;
    std::uint16_t Multiply = 0;

    bool operator==(const TMultiplyOptions&) const = default;
};

template <> struct ItemFields<TMultiplyOptions> {
    using R = TMultiplyOptions;
    using I = tavrel::options::Item;
    // The item Multiply and the record's other names are plain words shared by the whole Item
    // type, so a new item elsewhere cannot reuse them.
    static constexpr ItemField<R> list[] = {
        {I::MultiplyType, &R::MultiplyType},
        {I::Normalize, &R::Normalize},
        {I::Divide, &R::Divide},
        {I::Multiply, &R::Multiply},
    };
};

// Distances of the distance matrix output.
struct TDistanceMeasureOptions {
    // One measure for each matrix, so choosing one for the second matrix does not change the main
    // one.
    std::uint16_t Main = 0;
    std::uint16_t Second = 0;
    std::uint16_t Traits = 0;

    bool operator==(const TDistanceMeasureOptions&) const = default;
};

template <> struct ItemFields<TDistanceMeasureOptions> {
    using R = TDistanceMeasureOptions;
    using I = tavrel::options::Item;
    // The fields have plain names while their items carry a number: Main185, Second305 and
    // Traits306.
    static constexpr ItemField<R> list[] = {
        {I::Main185, &R::Main},
        {I::Second305, &R::Second},
        {I::Traits306, &R::Traits},
    };
};

// Group membership variable of cluster analysis.
struct TClusterGroupOptions {
    std::string GroupLevel;
    std::string GroupName;
    std::uint16_t LevelCheck = 0;

    bool operator==(const TClusterGroupOptions&) const = default;
};

template <> struct ItemFields<TClusterGroupOptions> {
    using R = TClusterGroupOptions;
    using I = tavrel::options::Item;
    // The level and the name are texts, and LevelCheck is the only number in this record.
    static constexpr ItemField<R> list[] = {
        {I::GroupLevel, &R::GroupLevel},
        {I::GroupName, &R::GroupName},
        {I::LevelCheck, &R::LevelCheck},
    };
};

// General relativization.
struct TRelativizeOptions {
    std::string RelPValue;
    std::uint16_t RowCol = 0;

    bool operator==(const TRelativizeOptions&) const = default;
};

template <> struct ItemFields<TRelativizeOptions> {
    using R = TRelativizeOptions;
    using I = tavrel::options::Item;
    // RelPValue is a text and RowCol a number, so exchanging the two fields here would select the
    // wrong constructors, yet still compile.
    static constexpr ItemField<R> list[] = {
        {I::RelPValue, &R::RelPValue},
        {I::RowCol, &R::RowCol},
    };
};

// Multiply or add a constant.
struct TMulAddOptions {
    std::string Constant;
    std::uint16_t Operator = 0;

    bool operator==(const TMulAddOptions&) const = default;
};

template <> struct ItemFields<TMulAddOptions> {
    using R = TMulAddOptions;
    using I = tavrel::options::Item;
    // The constant is text in the user's decimal notation; the operator is a choice counted from
    // 0.
    static constexpr ItemField<R> list[] = {
        {I::Constant, &R::Constant},
        {I::Operator, &R::Operator},
    };
};

// Log transformation.
struct TLogOptions {
    std::uint16_t LogForm = 0;
    std::uint16_t LogBase = 0;

    bool operator==(const TLogOptions&) const = default;
};

template <> struct ItemFields<TLogOptions> {
    using R = TLogOptions;
    using I = tavrel::options::Item;
    // These item names tell nothing but a number, so the pairing has to be checked against the
    // item table: exchanging Log255 and Log256 would swap the form and the base, and both are
    // std::uint16_t.
    static constexpr ItemField<R> list[] = {
        {I::Log255, &R::LogForm},
        {I::Log256, &R::LogBase},
    };
};

} // namespace tavrel::app
