// The store of every analysis option value, with the factory-defaults copy of
// the records that have one. Each session holds one for as long as it runs;
// the set-up dialogs, the commands, the options file reader and the restore
// of factory settings are given the one they work on.
#pragma once

#include "options/core/OptionRecords.h"
#include "tavrel/OptionItemNames.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavrel::options {
struct OptionItem;
}

namespace tavrel::app {

// The current value of an item and, where its record has one, the field of
// the defaults record.
struct OptionSlots {
    OptionSlot current;
    OptionSlot defaults;
};

class OptionValues {
  public:
    // What a fresh program holds before any options file is read: the
    // initial values of the item table; the defaults records hold the
    // factory values (equal to the initial ones except in the NMS record).
    static OptionValues initial();

    // The factory settings: the initial values with every record that has
    // a defaults record replaced by it. DefaultAnalyses7.opt holds these.
    static OptionValues factory();

    // The place of an item.
    OptionSlots itemSlots(tavrel::options::Item item);
    // The place of the item at position `number` (1..334) in the file, for
    // walking the items in file order. Throws std::out_of_range for any other
    // number.
    OptionSlots itemSlots(int number);

    bool operator==(const OptionValues&) const = default;

    // Option records.
    TPcaOptions PcaOptions;
    TPCoAOptions PCoAOptions;
    TNmsOptions NmsOptions;
    TNmsScoresOptions NmsScoresOptions;
    TCcaOptions CcaOptions;
    TRdaOptions RdaOptions;
    TDcaOptions DcaOptions;
    TBcordOptions BcordOptions;
    TClusterOptions ClusterOptions;
    TTwinspanOptions TwinspanOptions;
    TMrppOptions MrppOptions;
    TBlockedMrppOptions BlockedMrppOptions;
    TIndicatorOptions IndicatorOptions;
    TMantelTestOptions MantelTestOptions;
    TPerMANOVAOptions PerMANOVAOptions;
    TOutlierOptions OutlierOptions;
    TCompactImportOptions CompactImportOptions;
    TSpeciesAreaOptions SpeciesAreaOptions;
    TDistanceMatrixOptions DistanceMatrixOptions;
    TTraitsMultiplyOptions TraitsMultiplyOptions;
    TFunctionalDiversityOptions FunctionalDiversityOptions;
    TDistributionsOptions DistributionsOptions;
    TRandomSampleOptions RandomSampleOptions;
    TAppendAugmentOptions AppendAugmentOptions;
    TSpeciesListOptions SpeciesListOptions;
    TDatabaseImportOptions DatabaseImportOptions;
    TDatabaseExportOptions DatabaseExportOptions;
    TImportOptions ImportOptions;
    TTreeDataOptions TreeDataOptions;
    TMultiplyOptions MultiplyOptions;
    TDistanceMeasureOptions DistanceMeasureOptions;
    TClusterGroupOptions ClusterGroupOptions;
    TRelativizeOptions RelativizeOptions;
    TMulAddOptions MulAddOptions;
    TLogOptions LogOptions;
    TPcaOptions DefaultPcaOptions;
    TPCoAOptions DefaultPCoAOptions;
    TNmsOptions DefaultNmsOptions;
    TNmsScoresOptions DefaultNmsScoresOptions;
    TCcaOptions DefaultCcaOptions;
    TRdaOptions DefaultRdaOptions;
    TDcaOptions DefaultDcaOptions;
    TBcordOptions DefaultBcordOptions;
    TClusterOptions DefaultClusterOptions;
    TTwinspanOptions DefaultTwinspanOptions;
    TMrppOptions DefaultMrppOptions;
    TBlockedMrppOptions DefaultBlockedMrppOptions;
    TIndicatorOptions DefaultIndicatorOptions;
    TMantelTestOptions DefaultMantelTestOptions;
    TPerMANOVAOptions DefaultPerMANOVAOptions;
    TOutlierOptions DefaultOutlierOptions;
    TCompactImportOptions DefaultCompactImportOptions;
    TSpeciesAreaOptions DefaultSpeciesAreaOptions;
    TDistanceMatrixOptions DefaultDistanceMatrixOptions;
    TTraitsMultiplyOptions DefaultTraitsMultiplyOptions;
    TFunctionalDiversityOptions DefaultFunctionalDiversityOptions;

    // Loose values (their items: ItemFields<OptionValues> in OptionValues.cpp).
    std::string Description;
    std::uint16_t TransOption = 0;
    std::string PowerPValue;
    std::string NValue;
    std::uint16_t RowColOutliersOption = 0;
    std::uint16_t RowColOption = 0;
    std::string ClustrBetaValue;
    std::uint16_t ImportExportOption = 0;
    std::string ImportName;
    std::string ExportName;
    std::string ImportExportWorkFile;
    std::uint16_t FileType = 0;
    std::uint16_t DCARA = 0;
    std::string SpeciesFile;
    std::uint16_t SummaryType = 0;
    std::uint16_t TreeDataMain = 0;
    std::string NMSRandomFile;
    std::uint16_t MRPPGroupingMatrix = 0;
    std::string MRPPVarName;
    std::uint16_t BcordMinimizing = 0;
    std::string BcordNSEPA;
    std::uint16_t BcordNonSubjective = 0;
    std::uint16_t RaDownWeight = 0;
    std::string CalibrationDataFile;
    std::string CalibrationScoresFile;
    std::string BMRPPVarName;
    std::uint16_t MatrixOption = 0;
    std::uint16_t ClusterTwoWay = 0;
    std::string WriteSpreadsheetFile;
    std::string TwoWayMainFileAge;
    std::uint16_t SummaryBreakDown = 0;
    std::string GleanAnalysis;
    std::string GleanStatisticsFrom;
    std::uint16_t BlockedISA = 0;
    std::string Filename;
    std::uint16_t MantelFlag = 0;
    std::string CompareScores1stFile;
    std::string CompareScores2ndFile;
    std::int32_t Axes1stFile = 0;
    std::int32_t Axes2ndFile = 0;
    std::uint16_t PerMANOVASumF = 0;
    std::uint16_t CCA = 0;
    std::uint16_t Suppress = 0;
    std::string TraitsComboName;
    std::int32_t AppendToResults = 0;
    std::uint16_t Weight = 0;
    std::string Trait;
    std::string Matrix;

    // Values the program sets itself before a run, written but never read
    // back: the program folder, the project and the three matrix files.
    std::string ExecutablePath; // 223
    std::string Project;        // 311
    std::string MainMatrix;     // 312
    std::string SecondMatrix;   // 313
    std::string TraitsMatrix;   // 314
};

// A real in file notation ('.') turned into the user's notation: the first
// '.' becomes `decimalSeparator`.
std::string localizeReal(std::string_view fileText, char decimalSeparator);

// A held real turned into file notation: the first `decimalSeparator`
// becomes '.', and a text that then has no '.' gets one appended ("5" is
// written "5."). An empty text stays empty.
std::string realToFileText(std::string_view held, char decimalSeparator);

// Sets the held value from a value-line text in file terms, without any
// check: a choice's number less its offset, a text as it stands (cut to the
// item's capacity), a real localized and cut. Used for initial values and
// for the reader's fallbacks.
void assignFileValue(const OptionSlot& slot, const tavrel::options::OptionItem& item,
                     std::string_view fileText, char decimalSeparator);

} // namespace tavrel::app
