// The item table of the analysis options file and the small checks that
// every reader of the file applies in the same way.
#include "tavrel/OptionItems.h"

#include "tavrel/CalculableValue.h"

#include <charconv>
#include <iterator>
#include <cmath>
#include <stdexcept>
#include <string>

namespace tavrel::options {

namespace {

using PK = ProgramKind;
using RR = ReadRule;
using LF = LibraryField;

// Columns: number, name, label line, program kind, capacity, read rule,
// numeric text, empty accepted, has maximum, min, max, excluded values,
// fallback, fallback from defaults record, initial, library field,
// library min, library max.
//
// Program ranges wider than the label line states, so that every value the
// set-up dialogs store survives a restart, a project and a batch:
//   23 ClustrInfo 1..3 (the long version), 60 Axes 1..6, 63 StepLength
//   0..5, 78 MRPPWeight 1..4, 140 Limit 0..100, 151 NMSStable 0..99,
//   143 BMRPPDistance 4 or 8 (Euclidean or squared Euclidean in the distance
//   codes the blocked MRPP dialog stores; falls back to Euclidean).
// The libraries read items 78 (1..4) and 143 (4..8) in the same terms; the
// blocked MRPP library refuses a distance other than 4 or 8 itself.
//   264 and 265 Axes1stFile/Axes2ndFile 0..3 (0, none chosen yet, is what a
//   fresh program holds).
// Items 140 and 141 hold up to 8 characters so that 12.5 or 100 is kept whole.
// clang-format off
constexpr std::array<OptionItem, ItemCount> kItems{{
    {1, "Description", "Description", PK::ShortText, 80, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text80, 0, 0},
    {2, "TransOption", "TransOption 1,2,3,4,6,7,8,10,11,12,13,14,15,16,17,18,19,20,21,22,24,25,26,27,28,29", PK::Integer, 0, RR::Checked, false, false, true, 0, 29, 0x800200u, "1", false, "0", LF::Integer, 0, 29},
    {3, "PowerPValue", "PowerPValue 0.0, 9.0, 0.0", PK::Real, 8, RR::Checked, false, false, true, 0.0, 9.0, 0x0u, "0", false, "0", LF::Real, 0, 9},
    {4, "RelPValue", "RelPValue 0.0001, 9.0, 1.0", PK::Real, 8, RR::Checked, false, false, true, 0.0001, 9.0, 0x0u, "1", false, "1", LF::Real, 0.0001, 9},
    {5, "RowCol", "RowCol 1, 2, 1=Row 2=Col", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {6, "NValue", "NValue 1, Range, 1", PK::ShortText, 8, RR::Checked, true, false, false, 1, 0, 0x0u, "1", false, "1", LF::Integer, 1, 64000},
    {7, "Operator", "Operator 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {8, "Constant", "Constant -100000.0, 100000.0, none", PK::Real, 8, RR::Checked, false, true, true, -100000.0, 100000.0, 0x0u, "", false, "", LF::Real, -100000, 100000},
    {9, "Combine", "Combine not used; 0", PK::NotUsed, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Integer, 0, 999999},
    {10, "Entity", "Entity not used", PK::NotUsed, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {11, "RowColOutliersOption", "RowColOutliersOption 1, 3, 1=Summary, 2=Outliers, 3=Categorical Counts", PK::Integer, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 0, 3},
    {12, "RowColOption", "RowColOption 1, 3, 1=Row 2=Col, 3=Both", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "3", LF::Integer, 1, 3},
    {13, "OutliersOption", "OutliersOption 4, 5, 4", PK::OffsetChoice, 0, RR::Checked, false, false, true, 4, 5, 0x0u, "4", false, "4", LF::Integer, 4, 5},
    {14, "Outlier", "Outlier 1, 4, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 4, 0x0u, "1", false, "1", LF::Integer, 1, 4},
    {15, "OutlierDistance", "OutlierDistance 1, 11, 4", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "4", false, "4", LF::Integer, 1, 11},
    {16, "Cutoff", "Cutoff 0.001, 100.0, 2.0", PK::Real, 8, RR::Checked, false, false, true, 0.001, 100.0, 0x0u, "2.0", false, "2.0", LF::Real, -0.001, 100},
    {17, "PCAOption", "PCAOption 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {18, "PCAPrint", "PCAPrint 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {19, "ClustrDistance", "ClustrDistance 1, 11, 4", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "4", false, "4", LF::Integer, 1, 11},
    {20, "ClustrMethod", "ClustrMethod 1, 8, 6", PK::Choice, 0, RR::Checked, false, false, true, 1, 8, 0x0u, "6", false, "6", LF::Integer, 1, 8},
    {21, "DendrogramWidth", "DendrogramWidth 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {22, "DendrogramSpacing", "DendrogramSpacing 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {23, "ClustrInfo", "ClustrInfo 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {24, "DendrogramLog", "DendrogramLog 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {25, "PrintDistanceMatrix", "PrintDistanceMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {26, "AddGroup", "AddGroup 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {27, "GroupLevel", "GroupLevel 1, Stands", PK::ShortText, 8, RR::Checked, true, true, false, 1, 0, 0x0u, "", false, "", LF::Integer, 0, 64000},
    {28, "GroupName", "GroupName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {29, "LevelCheck", "LevelCheck 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {30, "ClustrBetaValue", "ClustrBetaValue -1.0, 0.999999, -0.25", PK::Real, 8, RR::Checked, false, false, true, -1.0, 0.999999, 0x0u, "-0.25", false, "-.25", LF::Real, -1, 0.999999},
    {31, "ImportExportOption", "ImportExportOption 1, 2, 1=Import 2=Export", PK::Integer, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 0, 2},
    {32, "ImportName", "ImportName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {33, "ExportName", "ExportName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {34, "ImportExportWorkFile", "ImportExportWorkFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {35, "FileType", "FileType 1, 8", PK::Choice, 0, RR::Checked, false, false, true, 1, 8, 0x0u, "7", false, "7", LF::Integer, 1, 8},
    {36, "DCARA", "DCARA 0, 3, 0=None 1=DCA 2=RA 3=TWINSPAN", PK::Integer, 0, RR::BatchOnly, false, false, true, 0, 3, 0x0u, "0", false, "0", LF::Integer, 0, 3},
    {37, "SpeciesFile", "SpeciesFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {38, "SummaryType", "SummaryType 1, 2", PK::Integer, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 0, 2},
    {39, "CompactDataType", "CompactDataType 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {40, "CompactAggregate", "CompactAggregate 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {41, "SpeciesList", "SpeciesList 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {42, "CompactRowName", "CompactRowName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {43, "CompactColName", "CompactColName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {44, "Statistical", "Statistical 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {45, "Verification", "Verification 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {46, "TreeList", "TreeList 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {47, "Breakpoints", "Breakpoints 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {48, "ImportDataType", "ImportDataType 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {49, "ImportAggregate", "ImportAggregate 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {50, "SpeciesList", "SpeciesList 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {51, "ImportRowName", "ImportRowName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {52, "ImportColName", "ImportColName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {53, "TreeDataUnits", "TreeDataUnits 1, 5, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 5, 0x0u, "1", false, "1", LF::Integer, 1, 5},
    {54, "QuadratSize", "QuadratSize 0.000001, 10000000.0", PK::Real, 8, RR::Checked, false, true, true, 0.000001, 10000000.0, 0x0u, "", false, "", LF::Real, 0, 1.0E7},
    {55, "ExcludeTrees", "ExcludeTrees 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {56, "TreeCutOff", "TreeCutOff 0.0, 10000.0, 0.0", PK::Real, 8, RR::Checked, false, false, true, 0.0, 10000.0, 0x0u, "0", false, "0", LF::Real, 0, 10000},
    {57, "TreeDataMain", "TreeDataMain 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {58, "NmsDistance", "NmsDistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {59, "Coordinates", "Coordinates 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {60, "Axes", "Axes 1, 3, 2", PK::ShortText, 2, RR::Checked, true, false, true, 1, 6, 0x0u, "2", false, "3", LF::Integer, 1, 3},
    {61, "MaxIterations", "MaxIterations 1, 500, 250", PK::ShortText, 4, RR::Checked, true, false, true, 1, 500, 0x0u, "250", false, "500", LF::Integer, 1, 500},
    {62, "Reduction", "Reduction not used; 1", PK::ShortText, 2, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "1", LF::Integer, 0, 9999999},
    {63, "StepLength", "StepLength 0.0, 0.5, 0.20", PK::Real, 8, RR::Checked, false, false, true, 0.0, 5.0, 0x0u, "0.20", false, ".20", LF::Real, 0, 0.5},
    {64, "WriteDistance", "WriteDistance 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {65, "WriteCoordinates", "WriteCoordinates 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {66, "ListStress", "ListStress 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "1", LF::Integer, 1, 2},
    {67, "WriteConfiguration", "WriteConfiguration 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {68, "PlotDistance", "PlotDistance 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {69, "Rotation", "Rotation 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "3", LF::Integer, 1, 3},
    {70, "NMSRandomOption", "NMSRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {71, "NMSRandomSeeds", "NMSRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {72, "NMSRandomFile", "NMSRandomFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {73, "NmsRandomizationTest", "NmsRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {74, "NmsRandomizationRuns", "NmsRandomizationRuns 1, 15999, 249", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "249", true, "249", LF::Integer, 1, 15999},
    {75, "MRPPGroupingMatrix", "MRPPGroupingMatrix 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {76, "MRPPVarName", "MRPPVarName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {77, "MRPPDistance", "MRPPDistance 1, 11, 4", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "4", false, "4", LF::Integer, 1, 11},
    {78, "MRPPWeight", "MRPPWeight 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 4, 0x0u, "1", false, "1", LF::Integer, 1, 4},
    {79, "MRPPExclude", "MRPPExclude 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {80, "MRPPTransform", "MRPPTransform 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {81, "TwinSpanCutLevel", "TwinSpanCutLevel", PK::Choice, 0, RR::Checked, false, false, true, 1, 9, 0x0u, "1", false, "1", LF::Integer, 1, 4},
    {82, "NineUserCutLevels", "NineUserCutLevels", PK::CutLevels, 8, RR::Checked, false, true, true, 0, 0, 0x0u, "0", false, "", LF::NineValues, 0, 0},
    {83, "GroupSize", "GroupSize 2, 100, 5", PK::ShortText, 3, RR::Checked, true, false, true, 2, 100, 0x0u, "5", false, "5", LF::Integer, 2, 100},
    {84, "Indicators", "Indicators 1, 15, 5", PK::ShortText, 2, RR::Checked, true, false, true, 1, 15, 0x0u, "5", false, "5", LF::Integer, 1, 15},
    {85, "Species", "Species 1, 9999, 200", PK::ShortText, 4, RR::Checked, true, false, true, 1, 9999, 0x0u, "200", false, "200", LF::Integer, 1, 9999},
    {86, "Divisions", "Divisions 1, 14, 6", PK::ShortText, 2, RR::Checked, true, false, true, 1, 12, 0x0u, "6", false, "6", LF::Integer, 1, 14},
    {87, "BcordDistance", "BcordDistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {88, "BcordEndPoint", "BcordEndPoint 1, 4, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 4, 0x0u, "2", false, "2", LF::Integer, 1, 4},
    {89, "AxisProjection", "AxisProjection 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {90, "ResidualDistances", "ResidualDistances 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {91, "Axes", "Axes 1, 9, 3", PK::ShortText, 2, RR::Checked, true, false, true, 1, 9, 0x0u, "3", false, "3", LF::Integer, 1, 9},
    {92, "ListResidual", "ListResidual 0, 9, 0", PK::ShortText, 2, RR::Checked, true, false, true, 0, 9, 0x0u, "0", false, "0", LF::Integer, 0, 9},
    {93, "ListDistance", "ListDistance 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {94, "BcordMinimizing", "BcordMinimizing 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {95, "BcordNSEPA", "BcordNSEPA 0, Axes", PK::ShortText, 2, RR::Checked, true, false, true, 0, 9, 0x0u, "0", false, "0", LF::Integer, 0, 9},
    {96, "BcordNonSubjective", "BcordNonSubjective 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {97, "DcaDownWeight", "DcaDownWeight 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {98, "DcaRescale", "DcaRescale 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {99, "DcaThreshold", "DcaThreshold 0.0, 1.0, 0.0", PK::Real, 8, RR::Checked, false, false, true, 0.0, 1.0, 0x0u, "0", false, "0", LF::Real, 0, 1},
    {100, "DcaSegments", "DcaSegments 14, 50, 26", PK::ShortText, 2, RR::Checked, true, false, true, 14, 50, 0x0u, "26", false, "26", LF::Integer, 14, 50},
    {101, "RaDownWeight", "RaDownWeight 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {102, "MultiplyType", "MultiplyType 1, 5, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 5, 0x0u, "1", false, "1", LF::Integer, 1, 7},
    {103, "Normalize", "Normalize 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {104, "Divide", "Divide 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {105, "CcaScaledBy", "CcaScaledBy 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {106, "CcaScalingScores", "CcaScalingScores 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {107, "CcaScoreGraph", "CcaScoreGraph 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {108, "CcaCorr", "CcaCorr 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {109, "CcaHypothesis", "CcaHypothesis 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {110, "CcaRandomOption", "CcaRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {111, "CcaRandomSeeds", "CcaRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {112, "CcaRandomizationTest", "CcaRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {113, "CcaRandomizationRuns", "CcaRandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 15999},
    {114, "SpeciesListsAggregate", "SpeciesListsAggregate 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {115, "SpeciesNumbers", "SpeciesNumbers 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {116, "SpeciesNames", "SpeciesNames 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {117, "SpeciesFullNames", "SpeciesFullNames 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {118, "SpeciesAbundanceValues", "SpeciesAbundanceValues 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {119, "SpeciesAggregateAverages", "SpeciesAggregateAverages 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {120, "SpeciesAggregateCounts", "SpeciesAggregateCounts 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {121, "SpeciesAggregatePercentages", "SpeciesAggregatePercentages 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {122, "SpeciesBreakDown", "SpeciesBreakDown 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {123, "IndicatorRandomOption", "IndicatorRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {124, "IndicatorRandomSeeds", "IndicatorRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {125, "IndicatorRandomizationTest", "IndicatorRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {126, "IndicatorRandomizationRuns", "IndicatorRandomizationRuns 1, 15999, 4999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "4999", true, "4999", LF::Integer, 1, 15999},
    {127, "MainMantelDistance", "MainMantelDistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {128, "MantelMainMatrix", "MantelMainMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {129, "MantelSecondMatrix", "MantelSecondMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {130, "MantelListFirst", "MantelListFirst 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {131, "MantelListSecond", "MantelListSecond 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {132, "MantelRandomizationTest", "MantelRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {133, "MantelRandomizationRuns", "MantelRandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 15999},
    {134, "MantelRandomOption", "MantelRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {135, "MantelRandomSeeds", "MantelRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {136, "CalibrationDataFile", "CalibrationDataFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {137, "CalibrationScoresFile", "CalibrationScoresFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {138, "Method", "Method 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {139, "Flag", "Flag, 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {140, "Limit", "Limit 1.0, 100.0, 5.0", PK::Real, 8, RR::Checked, false, false, true, 0.0, 100.0, 0x0u, "5", false, "5", LF::Real, 1, 100},
    {141, "UserFlag", "UserFlag 1.0, 100.0, 100.0", PK::Real, 8, RR::Checked, false, false, true, 1.0, 100.0, 0x0u, "100", false, "100", LF::Real, 1, 100},
    {142, "Intermediate", "Intermediate 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {143, "BMRPPDistance", "BMRPPDistance 3, 4, 3", PK::Choice, 0, RR::Checked, false, false, true, 4, 8, 0xe0u, "4", false, "4", LF::Integer, 4, 8},
    {144, "BMRPPAverage", "BMRPPAverage 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {145, "BMRPPMedian", "BMRPPMedian 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {146, "BMRPPVarName", "BMRPPVarName", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {147, "BcordGraphCol", "BcordGraphCol 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "1", LF::Integer, 1, 2},
    {148, "NMSGraphCol", "NMSGraphCol 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {149, "PCAGraphCol", "PCAGraphCol 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {150, "NMSRealRuns", "NMSRealRuns 1, 9999, 200", PK::ShortText, 4, RR::Checked, true, false, true, 1, 9999, 0x0u, "200", false, "200", LF::Integer, 1, 9999},
    {151, "NMSStable", "NMSStable 0.0, 0.99, 0.000001", PK::Real, 9, RR::Checked, false, false, true, 0.0, 99.0, 0x0u, "0.000001", false, "0.000001", LF::Real, 0, 0.99},
    {152, "NMSLastN", "NMSLastN 2, 999, 15", PK::ShortText, 3, RR::Checked, true, false, true, 2, 999, 0x0u, "15", false, "10", LF::Integer, 2, 999},
    {153, "NMSStepDown", "NMSStepDown 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {154, "NMSLogList", "NMSLogList 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {155, "NMSStress", "NMSStress 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {156, "NMSSpeed", "NMSSpeed 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {157, "NMSAutopilot", "NMSAutopilot 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {158, "SecondMantelDistance", "SecondMantelDistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {159, "WriteMantelList", "WriteMantelList 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {160, "ImpDbsMethod", "ImpDbsMethod 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {161, "ImpDbsFirstLine", "ImpDbsFirstLine 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {162, "ImpDbsRows", "ImpDbsRows", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {163, "ImpDbsCols", "ImpDbsCols", PK::ShortText, 12, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {164, "ImpDbsTab", "ImpDbsTab 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {165, "ImpDbsComma", "ImpDbsComma 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {166, "ImpDbsSpace", "ImpDbsSpace 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {167, "ImpDbsSemicolon", "ImpDbsSemicolon 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {168, "ImpDbsDoubleQuotes", "ImpDbsDoubleQuotes 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {169, "ImpDbsSingleQuotes", "ImpDbsSingleQuotes 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "1", LF::Integer, 1, 2},
    {170, "ExpDbsNumbers", "ExpDbsNumbers 1, 3, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {171, "ExpDbsDelimiter", "ExpDbsDelimiter 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {172, "ExpDbsQuotedStrings", "ExpDbsQuotedStrings 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {173, "ExpDbsOmitZeros", "ExpDbsOmitZeros 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {174, "SpeciesAreaDistance", "SpeciesAreaDistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {175, "MatrixOption", "MatrixOption 1, 5, 1=Main, 2=Second, 3=Traits, 4=Main and Second, 5=Main and Traits", PK::Choice, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "1", LF::Integer, 1, 5},
    {176, "ClusterTwoWay", "ClusterTwoWay 1, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {177, "CrudeDen", "CrudeDen 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "1", LF::Integer, 1, 2},
    {178, "ColumnRel", "ColumnRel 1, 5, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 5, 0x0u, "1", false, "1", LF::Integer, 1, 5},
    {179, "WriteTo", "WriteTo 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "2", LF::Integer, 1, 3},
    {180, "IncludeTavrelHeader", "IncludeTavrelHeader 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {181, "SpreadsheetFileType", "SpreadsheetFileType 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "3", LF::Integer, 1, 3},
    {182, "WriteSpreadsheetFile", "WriteSpreadsheetFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {183, "DistanceMatrixFormat", "DistanceMatrixFormat 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {184, "DistanceCorrelation", "DistanceCorrelation 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {185, "Main", "Main Distance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {186, "TwoWayMainFileAge", "TwoWayMainFileAge", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text80, 0, 0},
    {187, "PCARandomizationTest", "PCARandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {188, "PcaRandomOption", "PcaRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {189, "PcaRandomSeeds", "PcaRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {190, "PcaRandomizationRuns", "PcaRandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 9999},
    {191, "DistributionVariable", "DistributionVariable", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {192, "DistributionType", "DistributionType 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {193, "LognormalMethod", "LognormalMethod 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {194, "LognormalConstant", "LognormalConstant 0.0, 2147483647.0, 1.0", PK::Real, 8, RR::Checked, false, false, false, 0.0, 0, 0x0u, "1", false, "1", LF::Real, 0, 2147483648.0},
    {195, "CurveSteps", "CurveSteps 10, 999, 100", PK::ShortText, 3, RR::Checked, true, false, true, 10, 999, 0x0u, "100", false, "100", LF::Integer, 10, 999},
    {196, "SimpleOrStratified", "SimpleOrStratified 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {197, "RowsSimple", "RowsSimple", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Integer, 0, 64000},
    {198, "RowsStatified", "RowsStatified", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Integer, 0, 64000},
    {199, "StratificationVariable", "StratificationVariable", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {200, "PerMANOVADesign", "PerMANOVADesign 1, 5, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 5, 0x0u, "1", false, "1", LF::Integer, 1, 5},
    {201, "PerMANOVADistance", "PerMANOVADistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {202, "PerMANOVAPairwise", "PerMANOVAPairwise 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {203, "PerMANOVAFactor1", "PerMANOVAFactor1", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {204, "PerMANOVAFactor2", "PerMANOVAFactor2", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {205, "PerMANOVAFactor3", "PerMANOVAFactor3", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {206, "PerMANOVARandomOption", "PerMANOVARandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {207, "PerMANOVARandomSeeds", "PerMANOVARandomSeeds 1, 9999", PK::ShortText, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::Integer, 0, 9999},
    {208, "PerMANOVARandomizationTest", "PerMANOVARandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {209, "PerMANOVARandomizationRuns", "PerMANOVARandomizationRuns 1, 15999, 4999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "4999", true, "4999", LF::Integer, 1, 15999},
    {210, "PerMANOVAWriteFStatistics", "PerMANOVAWriteFStatistics 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {211, "PerMANOVACountUniqueValues", "PerMANOVACountUniqueValues 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {212, "ScoresResultsFile", "ScoresResultsFile 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {213, "ScoresGraphFile", "ScoresGraphFile 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {214, "ScoresTextFile", "ScoresTextFile 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {215, "ScoresSpreadsheet", "ScoresSpreadsheet 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {216, "SpreadsheetHeaderRows", "SpreadsheetHeaderRows 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {217, "ScoresGraphFileName", "ScoresGraphFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {218, "ScoresTextFileName", "ScoresTextFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {219, "ScoresSpreadsheetFileName", "ScoresSpreadsheetFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {220, "MainDistanceMatrix", "MainDistanceMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {221, "MainDistancesSquared", "MainDistancesSquared 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {222, "AppendMatrixFile", "AppendMatrixFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {223, "ExecutablePath", "ExecutablePath", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {224, "SummaryBreakDown", "SummaryBreakDown 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {225, "FixedPercent", "FixedPercent 1.0, 100.0, 15.0", PK::Real, 5, RR::Checked, false, false, true, 1.0, 100.0, 0x0u, "15", false, "15", LF::Real, 1, 100},
    {226, "MRPPPairwise", "MRPPPairwise 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {227, "ExpSingleLine", "ExpSingleLine 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {228, "GleanAnalysis", "GleanAnalysis", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text4, 0, 0},
    {229, "GleanStatisticsFrom", "GleanStatisticsFrom", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {230, "SampleReplacement", "SampleReplacement 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {231, "IndicatorAnalysis", "IndicatorAnalysis 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {232, "IndicatorGroupSizeMethod", "IndicatorGroupSizeMethod 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {233, "IndicatorGroupSize", "IndicatorGroupSize 0.0, 1.0, 0.5", PK::Real, 4, RR::Checked, false, false, true, 0.0, 1.0, 0x0u, "0.5", false, "0.5", LF::Real, 0, 1},
    {234, "BlockedISA", "BlockedISA 1, 2 1=Indicator, 2=Blocked", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {235, "ControlMantelDistance", "ControlMantelDistance 1, 11, 4", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "4", false, "4", LF::Integer, 1, 11},
    {236, "MantelControlMatrix", "MantelControlMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {237, "MantelListControl", "MantelListControl 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {238, "PartialMantel", "PartialMantel 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {239, "ControlMatrixFile", "ControlMatrixFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {240, "PCoADistance", "PCoADistance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {241, "PCoACalculateScoresFor", "PCoACalculateScoresFor 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {242, "PCoAListSquaredDistanceMatrix", "PCoAListSquaredDistanceMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {243, "PCoAListAdjustedDistanceMatrix", "PCoAListAdjustedDistanceMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {244, "PCoAListCenteredDistanceMatrix", "PCoAListCenteredDistanceMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {245, "PCoAListListRawEigenvectors", "PCoAListListRawEigenvectors 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {246, "PCoAListScaledEigenvectors", "PCoAListScaledEigenvectors 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {247, "PCoARandomizationTest", "PCoARandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {248, "PCoARandomOption", "PCoARandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {249, "PCoARandomSeeds", "PCoARandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {250, "PCoARandomizationRuns", "PCoARandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 15999},
    {251, "Filename", "Filename to report to user in Results file", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {252, "NmsTieHandling", "NmsTieHandling 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {253, "PCAListStatistics", "PCAListStatistics 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {254, "PCoAListStatistics", "PCoAListStatistics 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {255, "Log", "Log Form 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {256, "Log", "Log Base 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {257, "DcaRaRandomizationTest", "DcaRaRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {258, "DcaRandomOption", "DcaRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {259, "DcaRandomSeeds", "DcaRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {260, "DcaRandomizationRuns", "DcaRandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 15999},
    {261, "MantelFlag", "MantelFlag 0, 0=Mantel Test 1=Compare Scores", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {262, "CompareScores1stFile", "CompareScores1stFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {263, "CompareScores2ndFile", "CompareScores2ndFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {264, "Axes1stFile", "Axes1stFile 1, 3", PK::Integer32, 0, RR::Checked, false, false, true, 0, 3, 0x0u, "1", false, "0", LF::Integer, 0, 3},
    {265, "Axes2ndFile", "Axes2ndFile 1, 3", PK::Integer32, 0, RR::Checked, false, false, true, 0, 3, 0x0u, "1", false, "0", LF::Integer, 0, 3},
    {266, "PerMANOVASumF", "PerMANOVASumF 0, 1, 0=PerMANOVA 1=SumF", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {267, "SumFWriteFRatios", "SumFWriteFRatios, 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {268, "SpeciesAggregateSD", "SpeciesAggregateSD 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {269, "CCA", "CCA RDA dbRDA 0=CCA 1=RDA 2=dbRDA", PK::Integer, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "0", LF::Integer, 0, 1},
    {270, "RdaSiteScores", "RdaSiteScores 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {271, "RdaScaling", "RdaScaling 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {272, "RdaStandardization", "RdaStandardization 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {273, "RdaCenteredResponse", "RdaCenteredResponse 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {274, "RdaCenteredPredictor", "RdaCenteredPredictor 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {275, "RdaCovarianceCorrelation", "RdaCovarianceCorrelation 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {276, "RdaUnstandardizedRegression", "RdaUnstandardizedRegression 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {277, "RdaStandardizedRegression", "RdaStandardizedRegression 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {278, "RdaRawRSquared", "RdaRawRSquared 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {279, "RdaFittedValues", "RdaFittedValues 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {280, "RdaResiduals", "RdaResiduals 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {281, "RdaCorrelation", "RdaCorrelation 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {282, "RdaRandomOption", "RdaRandomOption 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {283, "RdaRandomSeeds", "RdaRandomSeeds 1, 9999", PK::SeedPair, 4, RR::Checked, true, true, true, 1, 9999, 0x0u, "", false, "", LF::IntegerPair, 0, 9999},
    {284, "RdaRandomizationTest", "RdaRandomizationTest 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {285, "RdaRandomizationRuns", "RdaRandomizationRuns 1, 15999, 999", PK::ShortText, 5, RR::Checked, true, false, true, 1, 15999, 0x0u, "999", true, "999", LF::Integer, 1, 15999},
    {286, "Suppress", "Suppress Results 0, 1, 0=No 1=Yes", PK::Integer, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "0", LF::Integer, 0, 1},
    {287, "NMSMainMatrix", "NMSMainMatrix 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {288, "PCAWriteEquations", "PCAWriteEquations 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {289, "PCAPredictionFileName", "PCAPredictionFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {290, "PCAWriteRandomization", "PCAWriteRandomization 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {291, "PCARandomizationFileName", "PCARandomizationFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {292, "AllowMissing", "AllowMissing 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {293, "QuantitativeMissing", "QuantitativeMissing 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {294, "CategoricalMissing", "CategoricalMissing 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {295, "QuantitativeValue", "QuantitativeValue -9999999, 9999999, 0", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "0", LF::Real, -9999999, 9999999},
    {296, "CategoricalValue", "CategoricalValue", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "Missing", LF::Text20, 0, 0},
    {297, "PCoAWriteRandomization", "PCoAWriteRandomization 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {298, "PCoARandomizationFileName", "PCoARandomizationFileName", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {299, "TraitsComboName", "TraitsComboName", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text12, 0, 0},
    {300, "Multiply", "Multiply Second Or Traits 2, 3, 2, 2=Second, 3=Traits", PK::Choice, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "2", LF::Integer, 1, 3},
    {301, "TraitsCalculationType", "TraitsCalculationType 1, 2, 1, 1=weighted averages, 2=trait totals", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {302, "TraitsStandardizeBy", "TraitsStandardizeBy 1, 3, 2, 1=none, 2=min to max, 3=standard deviates", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {303, "MultiplyTraitsOutputMatrix", "MultiplyTraitsOutputMatrix 1, 3, 1, 1=Augment second matrix, 2=New second matrix, 3=New main matrix", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {304, "AppendToResults", "AppendToResults 0, 1, 0, 0=no, 1=yes", PK::Integer32, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "0", LF::Integer, 0, 1},
    {305, "Second", "Second Distance 1, 11, 10", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "10", LF::Integer, 1, 11},
    {306, "Traits", "Traits Distance 1, 11, 10", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "10", false, "10", LF::Integer, 1, 11},
    {307, "Weight", "Weight For Each Trait 1, 2, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "1", LF::Integer, 1, 2},
    {308, "Trait", "Trait Weights File", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {309, "List", "List Format 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {310, "Matrix", "Matrix To Gph File", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {311, "Project", "Project", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {312, "Main", "Main Matrix", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {313, "Second", "Second Matrix", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {314, "Traits", "Traits Matrix", PK::LongText, 0, RR::NotRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {315, "TraitsDMeas", "TraitsDMeas 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "1", false, "2", LF::Integer, 1, 2},
    {316, "FuncDivStand", "FuncDivStand 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "1", false, "1", LF::Integer, 1, 3},
    {317, "ListTraitDist", "ListTraitDist 0, 1, 0", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {318, "ListCSVTraitDist", "ListCSVTraitDist 0, 1, 0", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {319, "TraitDistFile", "TraitDistFile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {320, "ListCWM", "ListCWM 0, 1, 0", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {321, "CWMOutfile", "CWMOutfile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {322, "DoQ", "DoQ 0, 1, 1", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "1", LF::Integer, 0, 1},
    {323, "DoQseparate", "DoQseparate 0, 1, 0", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {324, "DoQseparateOutfile", "DoQseparateOutfile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {325, "DoBasicDiv", "DoBasicDiv 0, 1, 1", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "1", LF::Integer, 0, 1},
    {326, "DoFDis", "DoFDis 0, 1, 1", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "1", LF::Integer, 0, 1},
    {327, "FDisPCoA", "FDisPCoA 0, 1, 1", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "1", LF::Integer, 0, 1},
    {328, "ListPCoAMatrix", "ListPCoAMatrix 0, 1, 0", PK::Integer, 0, RR::Checked, false, false, true, 0, 1, 0x0u, "0", false, "0", LF::Integer, 0, 1},
    {329, "PCoAOutfile", "PCoAOutfile", PK::LongText, 0, RR::AsRead, false, false, true, 0, 0, 0x0u, "", false, "", LF::Text240, 0, 0},
    {330, "NonEuclidAdj", "NonEuclidAdj 1, 3, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 3, 0x0u, "2", false, "2", LF::Integer, 1, 3},
    {331, "dbRDA", "dbRDA Distance 1, 11, 1", PK::Choice, 0, RR::Checked, false, false, true, 1, 11, 0x0u, "1", false, "1", LF::Integer, 1, 11},
    {332, "ResamplingMethod", "ResamplingMethod 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
    {333, "Replicates", "Replicates 2, 1000, 500", PK::ShortText, 4, RR::Checked, true, false, true, 2, 1000, 0x0u, "500", false, "500", LF::Integer, 2, 1000},
    {334, "IncludeDistanceCurves", "IncludeDistanceCurves 1, 2, 2", PK::Choice, 0, RR::Checked, false, false, true, 1, 2, 0x0u, "2", false, "2", LF::Integer, 1, 2},
}};
// clang-format on

constexpr bool numbersInOrder() {
    // The check ties a row's place to its number: index 0 must hold item 1 and index 333 item 334.
    // optionItem(int) relies on this, since it takes the element at number - 1 and does not
    // search. If two rows changed places, a caller asking for one item would silently get the
    // range, kind and fallback of the other.
    for (int i = 0; i < ItemCount; ++i) {
        // The first gap, repeat or swap ends the check. If the row of item 9 were dropped, index 8
        // would hold number 10 where 9 is expected; if it were entered twice, index 9 would hold 9
        // where 10 is expected.
        if (kItems[static_cast<std::size_t>(i)].number != i + 1)
            return false;
    }
    return true;
}
// The order is checked while compiling, so a wrong table cannot reach a running program. A new
// item put at the end leaves the existing numbers alone; one put in the middle forces a new number
// on each later row, and with it changes which item a given number means in optionItem(int).
static_assert(numbersInOrder(), "option items must be listed in file order");

// Works out how many lines a complete options file has, from the table alone: one line outside the
// items, then for each item its label line and its value lines. The number of value lines depends
// on the item's kind, not on its capacity or library field. It is constexpr so that the assertion
// below can hold the result against CompleteLineCount.
constexpr int countLines() {
    // The count starts at 1 because one line of the file belongs to no item. Starting at 0 would
    // give 684 for the present table, and the assertion below would stop the build.
    int lines = 1;
    for (const auto& item : kItems) {
        // The label line is counted for each item whatever its read rule. Items marked NotRead,
        // such as 9 and 10, are counted too, because they keep their place in the file and the
        // items after them are found further down.
        lines += 1;
        // The same split by kind is made in valueLineCount, which serves callers at run time. A
        // kind that gets a different number of value lines has to be changed in both places; the
        // assertion on the line total looks at this switch and not at the other one.
        switch (item.kind) {
        case PK::SeedPair:
            // Two seeds stand on two lines of their own. Eight rows of the table have this kind
            // (71, 111, 124, 135, 189, 249, 259 and 283), which makes 16 value lines. Item 207
            // also has seeds in its name, but its kind is ShortText, so it takes the default
            // branch and counts one value line.
            lines += 2;
            break;
        case PK::CutLevels:
            // Item 82 is the one row of this kind. It has a line for each cut level, so its share
            // grows or shrinks with CutLevelCount, and CompleteLineCount has to follow such a
            // change.
            lines += CutLevelCount;
            break;
        default:
            // The remaining 325 items have one value line each. This holds for long texts such as
            // file paths as well as for numbers, and also for an item whose value is empty: its
            // line is still there, just without text.
            lines += 1;
            break;
        }
    }
    // For the present table the sum is 1 line outside the items, 334 label lines, 16 seed lines, 9
    // cut level lines and 325 single value lines, together 685.
    return lines;
}
// Ties the table to CompleteLineCount. Adding an ordinary item raises the sum by 2, from 685 to
// 687, and adding a seed pair raises it by 3, so the constant must be changed in the same step as
// the table. Changing an item's kind between SeedPair or CutLevels and one of the others moves the
// sum as well, even though the number of items stays the same.
static_assert(countLines() == CompleteLineCount, "a complete options file has 685 lines");

// The item names of tavrel/OptionItemNames.h must follow the table: one per
// item, in file order, each the table's name, with the item number appended
// where two items share a name.
struct ItemIdentifier {
    // The name as it is spelled in the names header, made into text by the macro below. The view
    // points at a string literal, so it stays valid for the whole run.
    std::string_view identifier;
    // The number the names header gives to the item. It is compared with the number in the table
    // row at the same index, so a name listed with the wrong number is noticed even where the
    // spelling is right.
    int number;
};

// Turns the list in the names header into an array: the macro is applied to each pair of name and
// number, and #name makes the name into text, so an entry (RowCol, 5) becomes {"RowCol", 5}. The
// array has no stated size and takes its length from the list. That is why identifiersFollowTable
// has to compare the lengths before it uses an index of one array in the other.
constexpr ItemIdentifier kIdentifiers[] = {
#define TAVREL_OPTION_ITEM_IDENTIFIER(name, number) {#name, number},
    TAVREL_OPTION_ITEM_NAMES(TAVREL_OPTION_ITEM_IDENTIFIER)
#undef TAVREL_OPTION_ITEM_IDENTIFIER
};

// The table's names measured once, so that comparing them stays within the
// compilers' budget for constant evaluation.
constexpr std::array<std::string_view, ItemCount> tableNames() {
    // The braces give each view a first value. A constexpr function could not leave the array
    // uninitialised before C++20, and the loop then replaces each element.
    std::array<std::string_view, ItemCount> names{};
    // The copied names keep the table's order, so one index means the same item in kNames, kItems
    // and kIdentifiers. The checks below depend on that.
    for (std::size_t i = 0; i < kItems.size(); ++i)
        names[i] = kItems[i].name;
    return names;
}
// Evaluated once while compiling and then shared by the checks below. nameShared may go through
// the whole list for each item, up to 334 times 334 or 111,556 comparisons; with the lengths
// already known, names of different length are told apart without reading their characters to the
// end.
constexpr std::array<std::string_view, ItemCount> kNames = tableNames();

// Tells whether another item has the same name as the one at index. In the present table six names
// are used twice: SpeciesList (41 and 50), Axes (60 and 91), Main (185 and 312), Log (255 and
// 256), Second (305 and 313) and Traits (306 and 314). The answer decides which spelling rule
// identifierFollowsName applies, and it is the same for both partners. The index must be below
// ItemCount.
constexpr bool nameShared(std::size_t index) {
    for (std::size_t j = 0; j < kNames.size(); ++j) {
        // The item itself has to be left out, or each name would match itself and count as shared.
        // The whole name must be equal, so Axes is not shared with Axes1stFile, and Trait is not
        // shared with Traits.
        if (j != index && kNames[index] == kNames[j])
            return true;
    }
    return false;
}

// Checks one name of the header against the table. A name that occurs once must be spelled just as
// in the table; a shared name must be followed by its item number, because two equal identifiers
// could not be told apart. So item 5 must be RowCol, and items 60 and 91 must be Axes60 and
// Axes91. The index must lie within both arrays, which the caller makes sure of by comparing their
// lengths first.
constexpr bool identifierFollowsName(std::size_t index) {
    const std::string_view name = kNames[index];
    const std::string_view identifier = kIdentifiers[index].identifier;
    // A unique name is compared as a whole and gets no number. RowCol5 would be refused for item
    // 5, because the name RowCol occurs once. If a later item takes over a name that was unique
    // until then, the older item falls under the other rule too, and its identifier must get its
    // number as well.
    if (!nameShared(index))
        return identifier == name;
    // If the identifier is shorter than the name, substr returns what there is, and the comparison
    // fails. This test must come before the digits are taken: it makes sure that the identifier is
    // at least as long as the name, and substr throws when its start lies beyond the end.
    if (identifier.substr(0, name.size()) != name)
        return false;
    // What follows the name is the number: for Log255 the name Log takes 3 characters, and "255"
    // is left.
    const std::string_view digits = identifier.substr(name.size());
    // Refuses a shared name without a number, such as plain Axes, and a number with a leading
    // zero, such as Axes060. Without the second test "060" would also be read as 60, and one item
    // could be spelled in several ways.
    if (digits.empty() || digits.front() == '0')
        return false;
    int number = 0;
    // The digits are read by hand so that the function can be evaluated while compiling. One
    // character that is not a digit refuses the identifier, so an underscore between name and
    // number, as in Axes_60, is not accepted.
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return false;
        // Each digit moves the earlier ones up one decimal place. For "255" the number goes from 0
        // to 2, then 2 * 10 + 5 = 25, then 25 * 10 + 5 = 255. A row of digits too long for an int
        // would stop the build, because an overflow is not allowed in a constant expression.
        number = number * 10 + (c - '0');
    }
    // The number must be that of the same row, not just of some item with that name. Axes91 at the
    // index of item 60 has the right name and a well formed number, but 91 is not 60, so two
    // exchanged identifiers are found.
    return number == kItems[index].number;
}

// Items [first, last) follow the table; checked in parts, each part with a
// budget of its own.
constexpr bool identifiersFollowTable(std::size_t first, std::size_t last) {
    // The lengths are compared before an element is touched. If the header listed fewer names than
    // the table has rows, kIdentifiers[i] would be read past its end; if it listed more, the extra
    // names would never be looked at. Each of the four parts makes this test again, so a wrong
    // length fails all of them.
    if (std::size(kIdentifiers) != kItems.size())
        return false;
    // The range is half open, so the end of one part is the start of the next without a row
    // checked twice. The second condition keeps a last beyond the table from reading past it.
    for (std::size_t i = first; i < last && i < kItems.size(); ++i) {
        // Both things have to agree: the number given in the header and the spelling of the name.
        // For a unique name the spelling carries no number, so the first comparison is the one
        // that notices a wrong value there.
        if (kIdentifiers[i].number != kItems[i].number || !identifierFollowsName(i))
            return false;
    }
    return true;
}
// The first of four parts, for indexes 0 to 83, which are items 1 to 84. Each part compares at
// most 84 times 334 or 28,056 pairs of names instead of the 111,556 of a single pass.
static_assert(identifiersFollowTable(0, 84), "every item name must be the table's name of that item");
// Indexes 84 to 167, items 85 to 168. The start must equal the end of the part before, or the rows
// in between would go unchecked.
static_assert(identifiersFollowTable(84, 168), "every item name must be the table's name of that item");
// Indexes 168 to 251, items 169 to 252.
static_assert(identifiersFollowTable(168, 252), "every item name must be the table's name of that item");
// The last part runs to ItemCount, at present 82 rows from item 253 to item 334. Items added at
// the end are therefore covered without a new assertion, although this part grows with them; if it
// becomes too much for a compiler's limit, it can be divided like the others.
static_assert(identifiersFollowTable(252, ItemCount),
              "every item name must be the table's name of that item");

// Drops spaces and tabs at the front and returns a view into the same characters, so the result
// lives no longer than the caller's text. Both parsers need this because from_chars does not skip
// blanks itself. Blanks at the end are left in place; they make the parsers refuse the text, since
// from_chars then stops before the end.
std::string_view skipLeadingBlanks(std::string_view text) {
    std::size_t i = 0;
    // The size is tested first, so that a text of nothing but blanks ends the loop at its end and
    // no character beyond it is read.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    // For a text of blanks i equals the size here. substr allows that start and returns an empty
    // view, which both parsers then answer with nullopt.
    return text.substr(i);
}

} // namespace

// Hands out the table itself, not a copy. It is constant and exists for the whole run, so callers
// may keep the reference or pointers into it. The elements are in file order, which means that
// going through them from front to back follows the items of the options file; the index is one
// less than the item number.
const std::array<OptionItem, ItemCount>& optionItems() {
    return kItems;
}

// The named form of the lookup. It turns the name into its number and leaves the range check to
// the function below, so an Item made by a cast from a number outside the table ends in the same
// exception and not in a read outside the array.
const OptionItem& optionItem(Item item) {
    return optionItem(itemNumber(item));
}

// Finds an item by the number it has in the file, counted from 1. It goes straight to the element,
// which is right because the table's order is checked while compiling. The returned reference
// stays valid for the whole run.
const OptionItem& optionItem(int number) {
    // Both ends are tested before the cast below. Without the lower test, number 0 would give -1,
    // which as a size_t is a huge index far outside the table. The numbers 1 and 334 are the
    // outermost that pass; 0 and 335 throw.
    if (number < 1 || number > ItemCount)
        throw std::out_of_range("option item number out of range");
    // Item numbers start at 1 and array indexes at 0: item 1 is element 0, and item 334 is element
    // 333.
    return kItems[static_cast<std::size_t>(number - 1)];
}

// Tells how many lines below the label line belong to the item's value. Code that goes through the
// file can step over a whole item with 1 plus this number: 2 lines for an ordinary item, 3 for a
// seed pair and 10 for the nine cut levels. The answer follows from the kind alone, so it is the
// same whether or not the item is read and whether or not its value is empty.
int valueLineCount(const OptionItem& item) {
    switch (item.kind) {
    case PK::SeedPair:
        return 2;
    case PK::CutLevels:
        // Uses the same constant as countLines, so the two stay equal when the number of cut
        // levels changes.
        return CutLevelCount;
    default:
        // A kind added later ends up here and counts as one line until it gets a case of its own.
        // A kind with more lines that is not named above would make a reader take its second value
        // line for the label of the next item.
        return 1;
    }
}

// Gives a number that goes by the kind of the item and by nothing else. It is not taken from the
// item's lower bound: item 13 and item 143 both start at 4, yet the first, an OffsetChoice, gives
// 4, and the second, a Choice, gives 1.
int writeOffset(const OptionItem& item) {
    switch (item.kind) {
    case PK::Choice:
        // Holds for each Choice, including those whose range does not start at 1. Changing the min
        // column of such a row therefore does not change this number.
        return 1;
    case PK::OffsetChoice:
        // Item 13 is the one row of this kind, and its range of 4 to 5 begins at this same number.
        // Another item given this kind would get 4 as well, whatever its own range.
        return 4;
    default:
        // Numbers of kind Integer and Integer32, reals and texts have no offset. Item 36 with its
        // range of 0 to 3 and item 11 with its range of 1 to 3 both give 0, because both are of
        // kind Integer.
        return 0;
    }
}

// Decides whether a whole number, in the form it has in the file, is allowed for the item. It
// applies the program's own range and the list of excluded values; the library range in the last
// two columns plays no part. Item 23 therefore takes 3, though its library columns end at 2. A row
// with both bounds 0 and a maximum, such as a file name, would accept just 0 here.
bool acceptsWhole(const OptionItem& item, long long fileValue) {
    // The bounds are stored as doubles because real items share the same columns. A whole number
    // above 2 to the power of 53 may be rounded by the cast, but the largest maximum in the table
    // is ten million, so the rounding cannot carry a value across a bound. The bound itself is
    // allowed: item 74 takes 1 and refuses 0.
    if (static_cast<double>(fileValue) < item.min)
        return false;
    // The max column counts only where hasMax is set. Item 6 has 0 there and no maximum; without
    // this test its lower bound of 1 and a maximum of 0 would leave no value that passes. Where a
    // maximum is set it is allowed itself, so item 74 takes 15999 and refuses 16000.
    if (item.hasMax && static_cast<double>(fileValue) > item.max)
        return false;
    // Bit n of excluded set means that the value n is refused although it lies in the range. For
    // item 143 the mask 0xe0 has bits 5, 6 and 7 set, so of 4 to 8 just 4 and 8 are left; for item
    // 2 the mask 0x800200 has bits 9 and 23 set. The tests for 0 and 32 come first because
    // shifting by a negative count or by the full width is undefined. Values of 32 and more cannot
    // be excluded this way.
    if (fileValue >= 0 && fileValue < 32 && (item.excluded >> fileValue) & 1u)
        return false;
    return true;
}

// The counterpart of acceptsWhole for real items. It does not look at the excluded values, which
// the table uses for the whole numbers of items 2 and 143 and for no other row. The isCalculable
// test has to stay first: a comparison with NaN is false, so NaN would pass both bound tests, and
// turning a double outside the float range into a float is undefined.
bool acceptsReal(const OptionItem& item, double value) {
    // The bounds are compared as the file's values were always compared: in
    // single precision, so that 0.0001 passes the lower bound 0.0001.
    if (!tavrel::isCalculable(value))
        return false;
    // Narrowing rounds to the nearest float, so a value that misses a bound by less than a float
    // can show counts as the bound. For item 3 with its maximum of 9, 9.0000001 becomes 9 and is
    // accepted.
    const float v = static_cast<float>(value);
    // The bound must be narrowed like the value. As a float 0.0001 is slightly below the double
    // 0.0001, so a value once held as a float would fail against the double bound of item 4. The
    // other way round, 0.001 as a float is slightly above the double, so a double value would fail
    // against a narrowed bound of item 16.
    if (v < static_cast<float>(item.min))
        return false;
    // As with whole numbers, max has a meaning just where hasMax is set. Item 194 has none, so
    // from 0 upward each value that passed the first test is accepted. Item 30 takes its maximum
    // of 0.999999 itself, since both sides round to the same float.
    if (item.hasMax && v > static_cast<float>(item.max))
        return false;
    return true;
}

// Reads a text as a whole number, or gives nullopt if some part of it is not one. Blanks and a
// plus sign at the front are allowed, so "  +12" gives 12; "12 ", "12a" and "2.0" give nullopt.
// The result is not yet checked against a range; that needs the item and is done by acceptsWhole.
// An empty optional means that the text is no number, which a caller must keep apart from the
// value 0.
std::optional<long long> parseWhole(std::string_view text) {
    text = skipLeadingBlanks(text);
    // from_chars knows a minus sign but no plus sign, so "+5" would fail without this step. The
    // text is tested for being empty first, because front() on an empty view is undefined.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // This test stands after the steps above, so that it also catches a text of blanks and a lone
    // plus sign. Whether an item may be left empty is a matter of its table row and not decided
    // here, so a caller that allows an empty value has to look for it before it takes nullopt for
    // an error.
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    const auto* first = text.data();
    // The end comes from the size, because a string_view need not be followed by a zero byte and
    // may be a part of a longer text.
    const auto* last = text.data() + text.size();
    // Reads in base 10 and without regard to the locale, so the same file gives the same numbers
    // on each system. A number too large for a long long is reported as an error and not cut off.
    const auto [end, ec] = std::from_chars(first, last, value);
    // Both tests are needed. ec reports a text that does not start with a number or one that is
    // out of range; the comparison of end with last finds something left over. For "2.0" the
    // number 2 is read without an error, but end stands at the point, so the text is refused and
    // not taken as 2.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// Works like parseWhole but for real numbers, in plain or exponent form: "0.20", ".20", "-.25" and
// "1E-3" are all read. The decimal sign is the point whatever the locale, so "0,5" is refused. The
// result can be any number the item's type can hold; the item's own range is checked afterwards by
// acceptsReal.
std::optional<double> parseReal(std::string_view text) {
    text = skipLeadingBlanks(text);
    // As in parseWhole, the plus sign has to go because from_chars does not take one in front of
    // the number. A plus sign in the exponent, as in "1E+3", is part of the number and is read by
    // from_chars itself.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return std::nullopt;
    // A leading '.' or "-." ("-.25") is a valid real here; from_chars takes
    // both in the general format.
    double value = 0.0;
    const auto* first = text.data();
    const auto* last = text.data() + text.size();
    // The general format takes both plain and exponent forms. It also takes the words for infinity
    // and NaN without reporting an error, which is one reason for the isCalculable test that
    // follows.
    const auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    // A number beyond the double range, such as "1E999", is reported in ec. Text left over is
    // found by the second test: "0.5 m" is read as 0.5 with end at the blank and is therefore
    // refused, and "0x10" stops at the x after reading 0.
    if (ec != std::errc() || end != last)
        return std::nullopt;
    // Every real item is a single in the libraries: NaN, the infinities and
    // a number beyond the single range ("3.5E+38") are no value of the item.
    if (!tavrel::isCalculable(value))
        return std::nullopt;
    // The value is returned as the double that was read and not rounded to single precision.
    // acceptsReal does its own narrowing for the comparison, so a caller that stores the number
    // keeps all the digits a double can hold.
    return value;
}

} // namespace tavrel::options
