// The option records of the analyses: every value of the analysis options
// file lives in one of these records or among the loose values of
// OptionValues. Each field bears the name of its options-file item (item
// number in the comment). Choices are held counted from 0, integers as they
// are, and texts and reals as text (reals in the user's decimal notation);
// the options file writes them in file terms (see tavrel/OptionItems.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavrel::app {

// The nine user-defined TWINSPAN pseudospecies cut levels (item 82).
using CutLevelTexts = std::array<std::string, 9>;

// PCA.
struct TPcaOptions {
    std::uint16_t PCAPrint = 0;              // 18
    std::uint16_t PCAGraphCol = 0;           // 149
    std::uint16_t PCAOption = 0;             // 17
    std::uint16_t PCAListStatistics = 0;     // 253
    std::uint16_t PCARandomizationTest = 0;  // 187
    std::string PcaRandomizationRuns;        // 190
    std::uint16_t PcaRandomOption = 0;       // 188
    std::string PcaRandomSeeds;              // 189
    std::uint16_t PCAWriteEquations = 0;     // 288
    std::string PCAPredictionFileName;       // 289
    std::uint16_t PCAWriteRandomization = 0; // 290
    std::string PCARandomizationFileName;    // 291

    bool operator==(const TPcaOptions&) const = default;
};

// PCoA.
struct TPCoAOptions {
    std::uint16_t PCoADistance = 0;                   // 240
    std::uint16_t PCoACalculateScoresFor = 0;         // 241
    std::uint16_t PCoAListSquaredDistanceMatrix = 0;  // 242
    std::uint16_t PCoAListAdjustedDistanceMatrix = 0; // 243
    std::uint16_t PCoAListCenteredDistanceMatrix = 0; // 244
    std::uint16_t PCoAListListRawEigenvectors = 0;    // 245
    std::uint16_t PCoAListScaledEigenvectors = 0;     // 246
    std::uint16_t PCoAListStatistics = 0;             // 254
    std::uint16_t PCoARandomizationTest = 0;          // 247
    std::uint16_t PCoAWriteRandomization = 0;         // 297
    std::string PCoARandomizationFileName;            // 298
    std::string PCoARandomizationRuns;                // 250
    std::uint16_t PCoARandomOption = 0;               // 248
    std::string PCoARandomSeeds;                      // 249

    bool operator==(const TPCoAOptions&) const = default;
};

// NMS.
struct TNmsOptions {
    std::uint16_t NmsDistance = 0;          // 58
    std::uint16_t NMSMainMatrix = 0;        // 287
    std::uint16_t NmsTieHandling = 0;       // 252
    std::uint16_t Coordinates = 0;          // 59
    std::string Axes;                       // 60
    std::string MaxIterations;              // 61
    std::string Reduction;                  // 62
    std::string StepLength;                 // 63
    std::uint16_t WriteDistance = 0;        // 64
    std::uint16_t WriteCoordinates = 0;     // 65
    std::uint16_t ListStress = 0;           // 66
    std::uint16_t WriteConfiguration = 0;   // 67
    std::uint16_t PlotDistance = 0;         // 68
    std::uint16_t Rotation = 0;             // 69
    std::uint16_t NmsRandomizationTest = 0; // 73
    std::string NmsRandomizationRuns;       // 74
    std::uint16_t NMSRandomOption = 0;      // 70
    std::string NMSRandomSeeds;             // 71
    std::uint16_t NMSGraphCol = 0;          // 148
    std::string NMSRealRuns;                // 150
    std::string NMSStable;                  // 151
    std::string NMSLastN;                   // 152
    std::uint16_t NMSStepDown = 0;          // 153
    std::uint16_t NMSLogList = 0;           // 154
    std::uint16_t NMSStress = 0;            // 155
    std::uint16_t NMSSpeed = 0;             // 156
    std::uint16_t NMSAutopilot = 0;         // 157

    bool operator==(const TNmsOptions&) const = default;
};

// NMS scores for new points.
struct TNmsScoresOptions {
    std::uint16_t Method = 0;                // 138
    std::uint16_t Flag = 0;                  // 139
    std::string Limit;                       // 140
    std::string UserFlag;                    // 141
    std::uint16_t Intermediate = 0;          // 142
    std::uint16_t ScoresResultsFile = 0;     // 212
    std::uint16_t ScoresGraphFile = 0;       // 213
    std::uint16_t ScoresTextFile = 0;        // 214
    std::uint16_t ScoresSpreadsheet = 0;     // 215
    std::uint16_t SpreadsheetHeaderRows = 0; // 216
    std::string ScoresGraphFileName;         // 217
    std::string ScoresTextFileName;          // 218
    std::string ScoresSpreadsheetFileName;   // 219

    bool operator==(const TNmsScoresOptions&) const = default;
};

// CCA.
struct TCcaOptions {
    std::uint16_t CcaScaledBy = 0;          // 105
    std::uint16_t CcaScalingScores = 0;     // 106
    std::uint16_t CcaScoreGraph = 0;        // 107
    std::uint16_t CcaCorr = 0;              // 108
    std::uint16_t CcaHypothesis = 0;        // 109
    std::uint16_t CcaRandomizationTest = 0; // 112
    std::string CcaRandomizationRuns;       // 113
    std::uint16_t CcaRandomOption = 0;      // 110
    std::string CcaRandomSeeds;             // 111

    bool operator==(const TCcaOptions&) const = default;
};

// RDA and dbRDA.
struct TRdaOptions {
    std::uint16_t dbRDA = 0;                       // 331
    std::uint16_t RdaSiteScores = 0;               // 270
    std::uint16_t RdaScaling = 0;                  // 271
    std::uint16_t RdaStandardization = 0;          // 272
    std::uint16_t RdaCenteredResponse = 0;         // 273
    std::uint16_t RdaCenteredPredictor = 0;        // 274
    std::uint16_t RdaCovarianceCorrelation = 0;    // 275
    std::uint16_t RdaUnstandardizedRegression = 0; // 276
    std::uint16_t RdaStandardizedRegression = 0;   // 277
    std::uint16_t RdaRawRSquared = 0;              // 278
    std::uint16_t RdaFittedValues = 0;             // 279
    std::uint16_t RdaResiduals = 0;                // 280
    std::uint16_t RdaCorrelation = 0;              // 281
    std::uint16_t RdaRandomizationTest = 0;        // 284
    std::string RdaRandomizationRuns;              // 285
    std::uint16_t RdaRandomOption = 0;             // 282
    std::string RdaRandomSeeds;                    // 283

    bool operator==(const TRdaOptions&) const = default;
};

// DCA and RA.
struct TDcaOptions {
    std::uint16_t DcaDownWeight = 0;          // 97
    std::uint16_t DcaRescale = 0;             // 98
    std::string DcaThreshold;                 // 99
    std::string DcaSegments;                  // 100
    std::uint16_t DcaRaRandomizationTest = 0; // 257
    std::string DcaRandomizationRuns;         // 260
    std::uint16_t DcaRandomOption = 0;        // 258
    std::string DcaRandomSeeds;               // 259

    bool operator==(const TDcaOptions&) const = default;
};

// Bray-Curtis ordination.
struct TBcordOptions {
    std::uint16_t BcordDistance = 0;     // 87
    std::uint16_t BcordEndPoint = 0;     // 88
    std::uint16_t AxisProjection = 0;    // 89
    std::uint16_t ResidualDistances = 0; // 90
    std::string Axes;                    // 91
    std::string ListResidual;            // 92
    std::uint16_t ListDistance = 0;      // 93
    std::uint16_t BcordGraphCol = 0;     // 147

    bool operator==(const TBcordOptions&) const = default;
};

// Cluster analysis.
struct TClusterOptions {
    std::uint16_t ClustrDistance = 0;       // 19
    std::uint16_t ClustrMethod = 0;         // 20
    std::uint16_t DendrogramWidth = 0;      // 21
    std::uint16_t DendrogramSpacing = 0;    // 22
    std::uint16_t ClustrInfo = 0;           // 23
    std::uint16_t DendrogramLog = 0;        // 24
    std::uint16_t PrintDistanceMatrix = 0;  // 25
    std::uint16_t AddGroup = 0;             // 26
    std::uint16_t CrudeDen = 0;             // 177
    std::uint16_t ColumnRel = 0;            // 178
    std::uint16_t MainDistanceMatrix = 0;   // 220
    std::uint16_t MainDistancesSquared = 0; // 221

    bool operator==(const TClusterOptions&) const = default;
};

// TWINSPAN.
struct TTwinspanOptions {
    std::uint16_t TwinSpanCutLevel = 0; // 81
    CutLevelTexts NineUserCutLevels;    // 82
    std::string Indicators;             // 84
    std::string Divisions;              // 86
    std::string GroupSize;              // 83
    std::string Species;                // 85

    bool operator==(const TTwinspanOptions&) const = default;
};

// MRPP.
struct TMrppOptions {
    std::uint16_t MRPPDistance = 0;  // 77
    std::uint16_t MRPPWeight = 0;    // 78
    std::uint16_t MRPPExclude = 0;   // 79
    std::uint16_t MRPPPairwise = 0;  // 226
    std::uint16_t MRPPTransform = 0; // 80

    bool operator==(const TMrppOptions&) const = default;
};

// Blocked MRPP.
struct TBlockedMrppOptions {
    std::uint16_t BMRPPDistance = 0; // 143
    std::uint16_t BMRPPAverage = 0;  // 144
    std::uint16_t BMRPPMedian = 0;   // 145

    bool operator==(const TBlockedMrppOptions&) const = default;
};

// Indicator species analysis.
struct TIndicatorOptions {
    std::uint16_t IndicatorAnalysis = 0;          // 231
    std::uint16_t IndicatorRandomizationTest = 0; // 125
    std::string IndicatorRandomizationRuns;       // 126
    std::uint16_t IndicatorRandomOption = 0;      // 123
    std::string IndicatorRandomSeeds;             // 124
    std::uint16_t IndicatorGroupSizeMethod = 0;   // 232
    std::string IndicatorGroupSize;               // 233

    bool operator==(const TIndicatorOptions&) const = default;
};

// Mantel test.
struct TMantelTestOptions {
    std::uint16_t MainMantelDistance = 0;      // 127
    std::uint16_t SecondMantelDistance = 0;    // 158
    std::uint16_t ControlMantelDistance = 0;   // 235
    std::uint16_t MantelMainMatrix = 0;        // 128
    std::uint16_t MantelSecondMatrix = 0;      // 129
    std::uint16_t MantelControlMatrix = 0;     // 236
    std::uint16_t MantelListFirst = 0;         // 130
    std::uint16_t MantelListSecond = 0;        // 131
    std::uint16_t MantelListControl = 0;       // 237
    std::uint16_t WriteMantelList = 0;         // 159
    std::uint16_t MantelRandomizationTest = 0; // 132
    std::uint16_t PartialMantel = 0;           // 238
    std::string ControlMatrixFile;             // 239
    std::string MantelRandomizationRuns;       // 133
    std::uint16_t MantelRandomOption = 0;      // 134
    std::string MantelRandomSeeds;             // 135

    bool operator==(const TMantelTestOptions&) const = default;
};

// PerMANOVA and Sum F.
struct TPerMANOVAOptions {
    std::uint16_t PerMANOVADesign = 0;            // 200
    std::uint16_t PerMANOVADistance = 0;          // 201
    std::uint16_t PerMANOVAPairwise = 0;          // 202
    std::uint16_t PerMANOVAWriteFStatistics = 0;  // 210
    std::uint16_t PerMANOVACountUniqueValues = 0; // 211
    std::uint16_t SumFWriteFRatios = 0;           // 267
    std::string PerMANOVAFactor1;                 // 203
    std::string PerMANOVAFactor2;                 // 204
    std::string PerMANOVAFactor3;                 // 205
    std::uint16_t PerMANOVARandomizationTest = 0; // 208
    std::string PerMANOVARandomizationRuns;       // 209
    std::uint16_t PerMANOVARandomOption = 0;      // 206
    std::string PerMANOVARandomSeeds;             // 207

    bool operator==(const TPerMANOVAOptions&) const = default;
};

// Outlier analysis.
struct TOutlierOptions {
    std::uint16_t OutliersOption = 0;  // 13
    std::uint16_t OutlierDistance = 0; // 15
    std::uint16_t Outlier = 0;         // 14
    std::string Cutoff;                // 16

    bool operator==(const TOutlierOptions&) const = default;
};

// Compact-format import.
struct TCompactImportOptions {
    std::uint16_t CompactDataType = 0;  // 39
    std::uint16_t CompactAggregate = 0; // 40
    std::uint16_t SpeciesList = 0;      // 41
    std::string CompactRowName;         // 42
    std::string CompactColName;         // 43
    std::uint16_t Statistical = 0;      // 44
    std::uint16_t Breakpoints = 0;      // 47
    std::uint16_t Verification = 0;     // 45
    std::uint16_t TreeList = 0;         // 46

    bool operator==(const TCompactImportOptions&) const = default;
};

// Species-area curves.
struct TSpeciesAreaOptions {
    std::uint16_t ResamplingMethod = 0;      // 332
    std::string Replicates;                  // 333
    std::uint16_t IncludeDistanceCurves = 0; // 334
    std::uint16_t SpeciesAreaDistance = 0;   // 174

    bool operator==(const TSpeciesAreaOptions&) const = default;
};

// Distance matrix output.
struct TDistanceMatrixOptions {
    std::uint16_t WriteTo = 0;              // 179
    std::uint16_t IncludeTavrelHeader = 0;  // 180
    std::uint16_t SpreadsheetFileType = 0;  // 181
    std::uint16_t DistanceMatrixFormat = 0; // 183
    std::uint16_t DistanceCorrelation = 0;  // 184
    std::uint16_t List = 0;                 // 309

    bool operator==(const TDistanceMatrixOptions&) const = default;
};

// Multiplication by traits.
struct TTraitsMultiplyOptions {
    std::uint16_t TraitsCalculationType = 0;      // 301
    std::uint16_t TraitsStandardizeBy = 0;        // 302
    std::uint16_t MultiplyTraitsOutputMatrix = 0; // 303

    bool operator==(const TTraitsMultiplyOptions&) const = default;
};

// Functional diversity.
struct TFunctionalDiversityOptions {
    std::uint16_t TraitsDMeas = 0;      // 315
    std::uint16_t FuncDivStand = 0;     // 316
    std::uint16_t ListTraitDist = 0;    // 317
    std::uint16_t ListCSVTraitDist = 0; // 318
    std::string TraitDistFile;          // 319
    std::uint16_t ListCWM = 0;          // 320
    std::string CWMOutfile;             // 321
    std::uint16_t DoQ = 0;              // 322
    std::uint16_t DoQseparate = 0;      // 323
    std::string DoQseparateOutfile;     // 324
    std::uint16_t DoBasicDiv = 0;       // 325
    std::uint16_t DoFDis = 0;           // 326
    std::uint16_t FDisPCoA = 0;         // 327
    std::uint16_t ListPCoAMatrix = 0;   // 328
    std::string PCoAOutfile;            // 329
    std::uint16_t NonEuclidAdj = 0;     // 330

    bool operator==(const TFunctionalDiversityOptions&) const = default;
};

// Distributions.
struct TDistributionsOptions {
    std::string CurveSteps;             // 195
    std::string DistributionVariable;   // 191
    std::uint16_t DistributionType = 0; // 192
    std::uint16_t LognormalMethod = 0;  // 193
    std::string LognormalConstant;      // 194
    std::string FixedPercent;           // 225

    bool operator==(const TDistributionsOptions&) const = default;
};

// Random sample.
struct TRandomSampleOptions {
    std::uint16_t SimpleOrStratified = 0; // 196
    std::string RowsSimple;               // 197
    std::string RowsStatified;            // 198
    std::string StratificationVariable;   // 199
    std::uint16_t SampleReplacement = 0;  // 230

    bool operator==(const TRandomSampleOptions&) const = default;
};

// Append and augment.
struct TAppendAugmentOptions {
    std::uint16_t AllowMissing = 0;        // 292
    std::uint16_t QuantitativeMissing = 0; // 293
    std::uint16_t CategoricalMissing = 0;  // 294
    std::string QuantitativeValue;         // 295
    std::string CategoricalValue;          // 296
    std::string AppendMatrixFile;          // 222

    bool operator==(const TAppendAugmentOptions&) const = default;
};

// Species lists.
struct TSpeciesListOptions {
    std::uint16_t SpeciesListsAggregate = 0;       // 114
    std::uint16_t SpeciesNumbers = 0;              // 115
    std::uint16_t SpeciesNames = 0;                // 116
    std::uint16_t SpeciesFullNames = 0;            // 117
    std::uint16_t SpeciesAbundanceValues = 0;      // 118
    std::uint16_t SpeciesAggregateAverages = 0;    // 119
    std::uint16_t SpeciesAggregateCounts = 0;      // 120
    std::uint16_t SpeciesAggregatePercentages = 0; // 121
    std::uint16_t SpeciesAggregateSD = 0;          // 268
    std::uint16_t SpeciesBreakDown = 0;            // 122

    bool operator==(const TSpeciesListOptions&) const = default;
};

// Import in database formats.
struct TDatabaseImportOptions {
    std::uint16_t ImpDbsMethod = 0;       // 160
    std::uint16_t ImpDbsFirstLine = 0;    // 161
    std::string ImpDbsRows;               // 162
    std::string ImpDbsCols;               // 163
    std::uint16_t ImpDbsTab = 0;          // 164
    std::uint16_t ImpDbsComma = 0;        // 165
    std::uint16_t ImpDbsSpace = 0;        // 166
    std::uint16_t ImpDbsSemicolon = 0;    // 167
    std::uint16_t ImpDbsDoubleQuotes = 0; // 168
    std::uint16_t ImpDbsSingleQuotes = 0; // 169

    bool operator==(const TDatabaseImportOptions&) const = default;
};

// Export in database formats.
struct TDatabaseExportOptions {
    std::uint16_t ExpDbsNumbers = 0;       // 170
    std::uint16_t ExpDbsDelimiter = 0;     // 171
    std::uint16_t ExpDbsQuotedStrings = 0; // 172
    std::uint16_t ExpDbsOmitZeros = 0;     // 173
    std::uint16_t ExpSingleLine = 0;       // 227

    bool operator==(const TDatabaseExportOptions&) const = default;
};

// Imported matrices.
struct TImportOptions {
    std::uint16_t ImportDataType = 0;  // 48
    std::uint16_t ImportAggregate = 0; // 49
    std::uint16_t SpeciesList = 0;     // 50
    std::string ImportRowName;         // 51
    std::string ImportColName;         // 52

    bool operator==(const TImportOptions&) const = default;
};

// Tree data.
struct TTreeDataOptions {
    std::uint16_t TreeDataUnits = 0; // 53
    std::string QuadratSize;         // 54
    std::uint16_t ExcludeTrees = 0;  // 55
    std::string TreeCutOff;          // 56

    bool operator==(const TTreeDataOptions&) const = default;
};

// Matrix multiplication.
struct TMultiplyOptions {
    std::uint16_t MultiplyType = 0; // 102
    std::uint16_t Normalize = 0;    // 103
    std::uint16_t Divide = 0;       // 104
    std::uint16_t Multiply = 0;     // 300

    bool operator==(const TMultiplyOptions&) const = default;
};

// Distances of the distance matrix output.
struct TDistanceMeasureOptions {
    std::uint16_t Main = 0;   // 185
    std::uint16_t Second = 0; // 305
    std::uint16_t Traits = 0; // 306

    bool operator==(const TDistanceMeasureOptions&) const = default;
};

// Group membership variable of cluster analysis.
struct TClusterGroupOptions {
    std::string GroupLevel;       // 27
    std::string GroupName;        // 28
    std::uint16_t LevelCheck = 0; // 29

    bool operator==(const TClusterGroupOptions&) const = default;
};

// General relativization.
struct TRelativizeOptions {
    std::string RelPValue;    // 4
    std::uint16_t RowCol = 0; // 5

    bool operator==(const TRelativizeOptions&) const = default;
};

// Multiply or add a constant.
struct TMulAddOptions {
    std::string Constant;       // 8
    std::uint16_t Operator = 0; // 7

    bool operator==(const TMulAddOptions&) const = default;
};

// Log transformation.
struct TLogOptions {
    std::uint16_t LogForm = 0; // 255
    std::uint16_t LogBase = 0; // 256

    bool operator==(const TLogOptions&) const = default;
};

} // namespace tavrel::app
