#include "options/core/OptionValues.h"

#include "tavrel/OptionItems.h"

#include <stdexcept>

namespace tavrel::app {

namespace to = tavrel::options;
using to::Item;

OptionSlots OptionValues::itemSlots(int number) {
    if (number < 1 || number > to::ItemCount)
        throw std::out_of_range("option item number out of range");
    return itemSlots(to::itemAt(number));
}

// Every item of the table has its case; the compiler reports a missing one.
OptionSlots OptionValues::itemSlots(Item item) {
    OptionValues& v = *this;
    switch (item) {
    case Item::Description:
        return {&v.Description, {}};
    case Item::TransOption:
        return {&v.TransOption, {}};
    case Item::PowerPValue:
        return {&v.PowerPValue, {}};
    case Item::RelPValue:
        return {&v.RelativizeOptions.RelPValue, {}};
    case Item::RowCol:
        return {&v.RelativizeOptions.RowCol, {}};
    case Item::NValue:
        return {&v.NValue, {}};
    case Item::Operator:
        return {&v.MulAddOptions.Operator, {}};
    case Item::Constant:
        return {&v.MulAddOptions.Constant, {}};
    case Item::RowColOutliersOption:
        return {&v.RowColOutliersOption, {}};
    case Item::RowColOption:
        return {&v.RowColOption, {}};
    case Item::OutliersOption:
        return {&v.OutlierOptions.OutliersOption, &v.DefaultOutlierOptions.OutliersOption};
    case Item::Outlier:
        return {&v.OutlierOptions.Outlier, &v.DefaultOutlierOptions.Outlier};
    case Item::OutlierDistance:
        return {&v.OutlierOptions.OutlierDistance, &v.DefaultOutlierOptions.OutlierDistance};
    case Item::Cutoff:
        return {&v.OutlierOptions.Cutoff, &v.DefaultOutlierOptions.Cutoff};
    case Item::PCAOption:
        return {&v.PcaOptions.PCAOption, &v.DefaultPcaOptions.PCAOption};
    case Item::PCAPrint:
        return {&v.PcaOptions.PCAPrint, &v.DefaultPcaOptions.PCAPrint};
    case Item::ClustrDistance:
        return {&v.ClusterOptions.ClustrDistance, &v.DefaultClusterOptions.ClustrDistance};
    case Item::ClustrMethod:
        return {&v.ClusterOptions.ClustrMethod, &v.DefaultClusterOptions.ClustrMethod};
    case Item::DendrogramWidth:
        return {&v.ClusterOptions.DendrogramWidth, &v.DefaultClusterOptions.DendrogramWidth};
    case Item::DendrogramSpacing:
        return {&v.ClusterOptions.DendrogramSpacing, &v.DefaultClusterOptions.DendrogramSpacing};
    case Item::ClustrInfo:
        return {&v.ClusterOptions.ClustrInfo, &v.DefaultClusterOptions.ClustrInfo};
    case Item::DendrogramLog:
        return {&v.ClusterOptions.DendrogramLog, &v.DefaultClusterOptions.DendrogramLog};
    case Item::PrintDistanceMatrix:
        return {&v.ClusterOptions.PrintDistanceMatrix, &v.DefaultClusterOptions.PrintDistanceMatrix};
    case Item::AddGroup:
        return {&v.ClusterOptions.AddGroup, &v.DefaultClusterOptions.AddGroup};
    case Item::GroupLevel:
        return {&v.ClusterGroupOptions.GroupLevel, {}};
    case Item::GroupName:
        return {&v.ClusterGroupOptions.GroupName, {}};
    case Item::LevelCheck:
        return {&v.ClusterGroupOptions.LevelCheck, {}};
    case Item::ClustrBetaValue:
        return {&v.ClustrBetaValue, {}};
    case Item::ImportExportOption:
        return {&v.ImportExportOption, {}};
    case Item::ImportName:
        return {&v.ImportName, {}};
    case Item::ExportName:
        return {&v.ExportName, {}};
    case Item::ImportExportWorkFile:
        return {&v.ImportExportWorkFile, {}};
    case Item::FileType:
        return {&v.FileType, {}};
    case Item::DCARA:
        return {&v.DCARA, {}};
    case Item::SpeciesFile:
        return {&v.SpeciesFile, {}};
    case Item::SummaryType:
        return {&v.SummaryType, {}};
    case Item::CompactDataType:
        return {&v.CompactImportOptions.CompactDataType, &v.DefaultCompactImportOptions.CompactDataType};
    case Item::CompactAggregate:
        return {&v.CompactImportOptions.CompactAggregate, &v.DefaultCompactImportOptions.CompactAggregate};
    case Item::SpeciesList41:
        return {&v.CompactImportOptions.SpeciesList, &v.DefaultCompactImportOptions.SpeciesList};
    case Item::CompactRowName:
        return {&v.CompactImportOptions.CompactRowName, &v.DefaultCompactImportOptions.CompactRowName};
    case Item::CompactColName:
        return {&v.CompactImportOptions.CompactColName, &v.DefaultCompactImportOptions.CompactColName};
    case Item::Statistical:
        return {&v.CompactImportOptions.Statistical, &v.DefaultCompactImportOptions.Statistical};
    case Item::Verification:
        return {&v.CompactImportOptions.Verification, &v.DefaultCompactImportOptions.Verification};
    case Item::TreeList:
        return {&v.CompactImportOptions.TreeList, &v.DefaultCompactImportOptions.TreeList};
    case Item::Breakpoints:
        return {&v.CompactImportOptions.Breakpoints, &v.DefaultCompactImportOptions.Breakpoints};
    case Item::ImportDataType:
        return {&v.ImportOptions.ImportDataType, {}};
    case Item::ImportAggregate:
        return {&v.ImportOptions.ImportAggregate, {}};
    case Item::SpeciesList50:
        return {&v.ImportOptions.SpeciesList, {}};
    case Item::ImportRowName:
        return {&v.ImportOptions.ImportRowName, {}};
    case Item::ImportColName:
        return {&v.ImportOptions.ImportColName, {}};
    case Item::TreeDataUnits:
        return {&v.TreeDataOptions.TreeDataUnits, {}};
    case Item::QuadratSize:
        return {&v.TreeDataOptions.QuadratSize, {}};
    case Item::ExcludeTrees:
        return {&v.TreeDataOptions.ExcludeTrees, {}};
    case Item::TreeCutOff:
        return {&v.TreeDataOptions.TreeCutOff, {}};
    case Item::TreeDataMain:
        return {&v.TreeDataMain, {}};
    case Item::NmsDistance:
        return {&v.NmsOptions.NmsDistance, &v.DefaultNmsOptions.NmsDistance};
    case Item::Coordinates:
        return {&v.NmsOptions.Coordinates, &v.DefaultNmsOptions.Coordinates};
    case Item::Axes60:
        return {&v.NmsOptions.Axes, &v.DefaultNmsOptions.Axes};
    case Item::MaxIterations:
        return {&v.NmsOptions.MaxIterations, &v.DefaultNmsOptions.MaxIterations};
    case Item::Reduction:
        return {&v.NmsOptions.Reduction, &v.DefaultNmsOptions.Reduction};
    case Item::StepLength:
        return {&v.NmsOptions.StepLength, &v.DefaultNmsOptions.StepLength};
    case Item::WriteDistance:
        return {&v.NmsOptions.WriteDistance, &v.DefaultNmsOptions.WriteDistance};
    case Item::WriteCoordinates:
        return {&v.NmsOptions.WriteCoordinates, &v.DefaultNmsOptions.WriteCoordinates};
    case Item::ListStress:
        return {&v.NmsOptions.ListStress, &v.DefaultNmsOptions.ListStress};
    case Item::WriteConfiguration:
        return {&v.NmsOptions.WriteConfiguration, &v.DefaultNmsOptions.WriteConfiguration};
    case Item::PlotDistance:
        return {&v.NmsOptions.PlotDistance, &v.DefaultNmsOptions.PlotDistance};
    case Item::Rotation:
        return {&v.NmsOptions.Rotation, &v.DefaultNmsOptions.Rotation};
    case Item::NMSRandomOption:
        return {&v.NmsOptions.NMSRandomOption, &v.DefaultNmsOptions.NMSRandomOption};
    case Item::NMSRandomSeeds:
        return {&v.NmsOptions.NMSRandomSeeds, &v.DefaultNmsOptions.NMSRandomSeeds};
    case Item::NMSRandomFile:
        return {&v.NMSRandomFile, {}};
    case Item::NmsRandomizationTest:
        return {&v.NmsOptions.NmsRandomizationTest, &v.DefaultNmsOptions.NmsRandomizationTest};
    case Item::NmsRandomizationRuns:
        return {&v.NmsOptions.NmsRandomizationRuns, &v.DefaultNmsOptions.NmsRandomizationRuns};
    case Item::MRPPGroupingMatrix:
        return {&v.MRPPGroupingMatrix, {}};
    case Item::MRPPVarName:
        return {&v.MRPPVarName, {}};
    case Item::MRPPDistance:
        return {&v.MrppOptions.MRPPDistance, &v.DefaultMrppOptions.MRPPDistance};
    case Item::MRPPWeight:
        return {&v.MrppOptions.MRPPWeight, &v.DefaultMrppOptions.MRPPWeight};
    case Item::MRPPExclude:
        return {&v.MrppOptions.MRPPExclude, &v.DefaultMrppOptions.MRPPExclude};
    case Item::MRPPTransform:
        return {&v.MrppOptions.MRPPTransform, &v.DefaultMrppOptions.MRPPTransform};
    case Item::TwinSpanCutLevel:
        return {&v.TwinspanOptions.TwinSpanCutLevel, &v.DefaultTwinspanOptions.TwinSpanCutLevel};
    case Item::NineUserCutLevels:
        return {&v.TwinspanOptions.NineUserCutLevels, &v.DefaultTwinspanOptions.NineUserCutLevels};
    case Item::GroupSize:
        return {&v.TwinspanOptions.GroupSize, &v.DefaultTwinspanOptions.GroupSize};
    case Item::Indicators:
        return {&v.TwinspanOptions.Indicators, &v.DefaultTwinspanOptions.Indicators};
    case Item::Species:
        return {&v.TwinspanOptions.Species, &v.DefaultTwinspanOptions.Species};
    case Item::Divisions:
        return {&v.TwinspanOptions.Divisions, &v.DefaultTwinspanOptions.Divisions};
    case Item::BcordDistance:
        return {&v.BcordOptions.BcordDistance, &v.DefaultBcordOptions.BcordDistance};
    case Item::BcordEndPoint:
        return {&v.BcordOptions.BcordEndPoint, &v.DefaultBcordOptions.BcordEndPoint};
    case Item::AxisProjection:
        return {&v.BcordOptions.AxisProjection, &v.DefaultBcordOptions.AxisProjection};
    case Item::ResidualDistances:
        return {&v.BcordOptions.ResidualDistances, &v.DefaultBcordOptions.ResidualDistances};
    case Item::Axes91:
        return {&v.BcordOptions.Axes, &v.DefaultBcordOptions.Axes};
    case Item::ListResidual:
        return {&v.BcordOptions.ListResidual, &v.DefaultBcordOptions.ListResidual};
    case Item::ListDistance:
        return {&v.BcordOptions.ListDistance, &v.DefaultBcordOptions.ListDistance};
    case Item::BcordMinimizing:
        return {&v.BcordMinimizing, {}};
    case Item::BcordNSEPA:
        return {&v.BcordNSEPA, {}};
    case Item::BcordNonSubjective:
        return {&v.BcordNonSubjective, {}};
    case Item::DcaDownWeight:
        return {&v.DcaOptions.DcaDownWeight, &v.DefaultDcaOptions.DcaDownWeight};
    case Item::DcaRescale:
        return {&v.DcaOptions.DcaRescale, &v.DefaultDcaOptions.DcaRescale};
    case Item::DcaThreshold:
        return {&v.DcaOptions.DcaThreshold, &v.DefaultDcaOptions.DcaThreshold};
    case Item::DcaSegments:
        return {&v.DcaOptions.DcaSegments, &v.DefaultDcaOptions.DcaSegments};
    case Item::RaDownWeight:
        return {&v.RaDownWeight, {}};
    case Item::MultiplyType:
        return {&v.MultiplyOptions.MultiplyType, {}};
    case Item::Normalize:
        return {&v.MultiplyOptions.Normalize, {}};
    case Item::Divide:
        return {&v.MultiplyOptions.Divide, {}};
    case Item::CcaScaledBy:
        return {&v.CcaOptions.CcaScaledBy, &v.DefaultCcaOptions.CcaScaledBy};
    case Item::CcaScalingScores:
        return {&v.CcaOptions.CcaScalingScores, &v.DefaultCcaOptions.CcaScalingScores};
    case Item::CcaScoreGraph:
        return {&v.CcaOptions.CcaScoreGraph, &v.DefaultCcaOptions.CcaScoreGraph};
    case Item::CcaCorr:
        return {&v.CcaOptions.CcaCorr, &v.DefaultCcaOptions.CcaCorr};
    case Item::CcaHypothesis:
        return {&v.CcaOptions.CcaHypothesis, &v.DefaultCcaOptions.CcaHypothesis};
    case Item::CcaRandomOption:
        return {&v.CcaOptions.CcaRandomOption, &v.DefaultCcaOptions.CcaRandomOption};
    case Item::CcaRandomSeeds:
        return {&v.CcaOptions.CcaRandomSeeds, &v.DefaultCcaOptions.CcaRandomSeeds};
    case Item::CcaRandomizationTest:
        return {&v.CcaOptions.CcaRandomizationTest, &v.DefaultCcaOptions.CcaRandomizationTest};
    case Item::CcaRandomizationRuns:
        return {&v.CcaOptions.CcaRandomizationRuns, &v.DefaultCcaOptions.CcaRandomizationRuns};
    case Item::SpeciesListsAggregate:
        return {&v.SpeciesListOptions.SpeciesListsAggregate, {}};
    case Item::SpeciesNumbers:
        return {&v.SpeciesListOptions.SpeciesNumbers, {}};
    case Item::SpeciesNames:
        return {&v.SpeciesListOptions.SpeciesNames, {}};
    case Item::SpeciesFullNames:
        return {&v.SpeciesListOptions.SpeciesFullNames, {}};
    case Item::SpeciesAbundanceValues:
        return {&v.SpeciesListOptions.SpeciesAbundanceValues, {}};
    case Item::SpeciesAggregateAverages:
        return {&v.SpeciesListOptions.SpeciesAggregateAverages, {}};
    case Item::SpeciesAggregateCounts:
        return {&v.SpeciesListOptions.SpeciesAggregateCounts, {}};
    case Item::SpeciesAggregatePercentages:
        return {&v.SpeciesListOptions.SpeciesAggregatePercentages, {}};
    case Item::SpeciesBreakDown:
        return {&v.SpeciesListOptions.SpeciesBreakDown, {}};
    case Item::IndicatorRandomOption:
        return {&v.IndicatorOptions.IndicatorRandomOption, &v.DefaultIndicatorOptions.IndicatorRandomOption};
    case Item::IndicatorRandomSeeds:
        return {&v.IndicatorOptions.IndicatorRandomSeeds, &v.DefaultIndicatorOptions.IndicatorRandomSeeds};
    case Item::IndicatorRandomizationTest:
        return {&v.IndicatorOptions.IndicatorRandomizationTest,
                &v.DefaultIndicatorOptions.IndicatorRandomizationTest};
    case Item::IndicatorRandomizationRuns:
        return {&v.IndicatorOptions.IndicatorRandomizationRuns,
                &v.DefaultIndicatorOptions.IndicatorRandomizationRuns};
    case Item::MainMantelDistance:
        return {&v.MantelTestOptions.MainMantelDistance, &v.DefaultMantelTestOptions.MainMantelDistance};
    case Item::MantelMainMatrix:
        return {&v.MantelTestOptions.MantelMainMatrix, &v.DefaultMantelTestOptions.MantelMainMatrix};
    case Item::MantelSecondMatrix:
        return {&v.MantelTestOptions.MantelSecondMatrix, &v.DefaultMantelTestOptions.MantelSecondMatrix};
    case Item::MantelListFirst:
        return {&v.MantelTestOptions.MantelListFirst, &v.DefaultMantelTestOptions.MantelListFirst};
    case Item::MantelListSecond:
        return {&v.MantelTestOptions.MantelListSecond, &v.DefaultMantelTestOptions.MantelListSecond};
    case Item::MantelRandomizationTest:
        return {&v.MantelTestOptions.MantelRandomizationTest,
                &v.DefaultMantelTestOptions.MantelRandomizationTest};
    case Item::MantelRandomizationRuns:
        return {&v.MantelTestOptions.MantelRandomizationRuns,
                &v.DefaultMantelTestOptions.MantelRandomizationRuns};
    case Item::MantelRandomOption:
        return {&v.MantelTestOptions.MantelRandomOption, &v.DefaultMantelTestOptions.MantelRandomOption};
    case Item::MantelRandomSeeds:
        return {&v.MantelTestOptions.MantelRandomSeeds, &v.DefaultMantelTestOptions.MantelRandomSeeds};
    case Item::CalibrationDataFile:
        return {&v.CalibrationDataFile, {}};
    case Item::CalibrationScoresFile:
        return {&v.CalibrationScoresFile, {}};
    case Item::Method:
        return {&v.NmsScoresOptions.Method, &v.DefaultNmsScoresOptions.Method};
    case Item::Flag:
        return {&v.NmsScoresOptions.Flag, &v.DefaultNmsScoresOptions.Flag};
    case Item::Limit:
        return {&v.NmsScoresOptions.Limit, &v.DefaultNmsScoresOptions.Limit};
    case Item::UserFlag:
        return {&v.NmsScoresOptions.UserFlag, &v.DefaultNmsScoresOptions.UserFlag};
    case Item::Intermediate:
        return {&v.NmsScoresOptions.Intermediate, &v.DefaultNmsScoresOptions.Intermediate};
    case Item::BMRPPDistance:
        return {&v.BlockedMrppOptions.BMRPPDistance, &v.DefaultBlockedMrppOptions.BMRPPDistance};
    case Item::BMRPPAverage:
        return {&v.BlockedMrppOptions.BMRPPAverage, &v.DefaultBlockedMrppOptions.BMRPPAverage};
    case Item::BMRPPMedian:
        return {&v.BlockedMrppOptions.BMRPPMedian, &v.DefaultBlockedMrppOptions.BMRPPMedian};
    case Item::BMRPPVarName:
        return {&v.BMRPPVarName, {}};
    case Item::BcordGraphCol:
        return {&v.BcordOptions.BcordGraphCol, &v.DefaultBcordOptions.BcordGraphCol};
    case Item::NMSGraphCol:
        return {&v.NmsOptions.NMSGraphCol, &v.DefaultNmsOptions.NMSGraphCol};
    case Item::PCAGraphCol:
        return {&v.PcaOptions.PCAGraphCol, &v.DefaultPcaOptions.PCAGraphCol};
    case Item::NMSRealRuns:
        return {&v.NmsOptions.NMSRealRuns, &v.DefaultNmsOptions.NMSRealRuns};
    case Item::NMSStable:
        return {&v.NmsOptions.NMSStable, &v.DefaultNmsOptions.NMSStable};
    case Item::NMSLastN:
        return {&v.NmsOptions.NMSLastN, &v.DefaultNmsOptions.NMSLastN};
    case Item::NMSStepDown:
        return {&v.NmsOptions.NMSStepDown, &v.DefaultNmsOptions.NMSStepDown};
    case Item::NMSLogList:
        return {&v.NmsOptions.NMSLogList, &v.DefaultNmsOptions.NMSLogList};
    case Item::NMSStress:
        return {&v.NmsOptions.NMSStress, &v.DefaultNmsOptions.NMSStress};
    case Item::NMSSpeed:
        return {&v.NmsOptions.NMSSpeed, &v.DefaultNmsOptions.NMSSpeed};
    case Item::NMSAutopilot:
        return {&v.NmsOptions.NMSAutopilot, &v.DefaultNmsOptions.NMSAutopilot};
    case Item::SecondMantelDistance:
        return {&v.MantelTestOptions.SecondMantelDistance, &v.DefaultMantelTestOptions.SecondMantelDistance};
    case Item::WriteMantelList:
        return {&v.MantelTestOptions.WriteMantelList, &v.DefaultMantelTestOptions.WriteMantelList};
    case Item::ImpDbsMethod:
        return {&v.DatabaseImportOptions.ImpDbsMethod, {}};
    case Item::ImpDbsFirstLine:
        return {&v.DatabaseImportOptions.ImpDbsFirstLine, {}};
    case Item::ImpDbsRows:
        return {&v.DatabaseImportOptions.ImpDbsRows, {}};
    case Item::ImpDbsCols:
        return {&v.DatabaseImportOptions.ImpDbsCols, {}};
    case Item::ImpDbsTab:
        return {&v.DatabaseImportOptions.ImpDbsTab, {}};
    case Item::ImpDbsComma:
        return {&v.DatabaseImportOptions.ImpDbsComma, {}};
    case Item::ImpDbsSpace:
        return {&v.DatabaseImportOptions.ImpDbsSpace, {}};
    case Item::ImpDbsSemicolon:
        return {&v.DatabaseImportOptions.ImpDbsSemicolon, {}};
    case Item::ImpDbsDoubleQuotes:
        return {&v.DatabaseImportOptions.ImpDbsDoubleQuotes, {}};
    case Item::ImpDbsSingleQuotes:
        return {&v.DatabaseImportOptions.ImpDbsSingleQuotes, {}};
    case Item::ExpDbsNumbers:
        return {&v.DatabaseExportOptions.ExpDbsNumbers, {}};
    case Item::ExpDbsDelimiter:
        return {&v.DatabaseExportOptions.ExpDbsDelimiter, {}};
    case Item::ExpDbsQuotedStrings:
        return {&v.DatabaseExportOptions.ExpDbsQuotedStrings, {}};
    case Item::ExpDbsOmitZeros:
        return {&v.DatabaseExportOptions.ExpDbsOmitZeros, {}};
    case Item::SpeciesAreaDistance:
        return {&v.SpeciesAreaOptions.SpeciesAreaDistance, &v.DefaultSpeciesAreaOptions.SpeciesAreaDistance};
    case Item::MatrixOption:
        return {&v.MatrixOption, {}};
    case Item::ClusterTwoWay:
        return {&v.ClusterTwoWay, {}};
    case Item::CrudeDen:
        return {&v.ClusterOptions.CrudeDen, &v.DefaultClusterOptions.CrudeDen};
    case Item::ColumnRel:
        return {&v.ClusterOptions.ColumnRel, &v.DefaultClusterOptions.ColumnRel};
    case Item::WriteTo:
        return {&v.DistanceMatrixOptions.WriteTo, &v.DefaultDistanceMatrixOptions.WriteTo};
    case Item::IncludeTavrelHeader:
        return {&v.DistanceMatrixOptions.IncludeTavrelHeader,
                &v.DefaultDistanceMatrixOptions.IncludeTavrelHeader};
    case Item::SpreadsheetFileType:
        return {&v.DistanceMatrixOptions.SpreadsheetFileType,
                &v.DefaultDistanceMatrixOptions.SpreadsheetFileType};
    case Item::WriteSpreadsheetFile:
        return {&v.WriteSpreadsheetFile, {}};
    case Item::DistanceMatrixFormat:
        return {&v.DistanceMatrixOptions.DistanceMatrixFormat,
                &v.DefaultDistanceMatrixOptions.DistanceMatrixFormat};
    case Item::DistanceCorrelation:
        return {&v.DistanceMatrixOptions.DistanceCorrelation,
                &v.DefaultDistanceMatrixOptions.DistanceCorrelation};
    case Item::Main185:
        return {&v.DistanceMeasureOptions.Main, {}};
    case Item::TwoWayMainFileAge:
        return {&v.TwoWayMainFileAge, {}};
    case Item::PCARandomizationTest:
        return {&v.PcaOptions.PCARandomizationTest, &v.DefaultPcaOptions.PCARandomizationTest};
    case Item::PcaRandomOption:
        return {&v.PcaOptions.PcaRandomOption, &v.DefaultPcaOptions.PcaRandomOption};
    case Item::PcaRandomSeeds:
        return {&v.PcaOptions.PcaRandomSeeds, &v.DefaultPcaOptions.PcaRandomSeeds};
    case Item::PcaRandomizationRuns:
        return {&v.PcaOptions.PcaRandomizationRuns, &v.DefaultPcaOptions.PcaRandomizationRuns};
    case Item::DistributionVariable:
        return {&v.DistributionsOptions.DistributionVariable, {}};
    case Item::DistributionType:
        return {&v.DistributionsOptions.DistributionType, {}};
    case Item::LognormalMethod:
        return {&v.DistributionsOptions.LognormalMethod, {}};
    case Item::LognormalConstant:
        return {&v.DistributionsOptions.LognormalConstant, {}};
    case Item::CurveSteps:
        return {&v.DistributionsOptions.CurveSteps, {}};
    case Item::SimpleOrStratified:
        return {&v.RandomSampleOptions.SimpleOrStratified, {}};
    case Item::RowsSimple:
        return {&v.RandomSampleOptions.RowsSimple, {}};
    case Item::RowsStatified:
        return {&v.RandomSampleOptions.RowsStatified, {}};
    case Item::StratificationVariable:
        return {&v.RandomSampleOptions.StratificationVariable, {}};
    case Item::PerMANOVADesign:
        return {&v.PerMANOVAOptions.PerMANOVADesign, &v.DefaultPerMANOVAOptions.PerMANOVADesign};
    case Item::PerMANOVADistance:
        return {&v.PerMANOVAOptions.PerMANOVADistance, &v.DefaultPerMANOVAOptions.PerMANOVADistance};
    case Item::PerMANOVAPairwise:
        return {&v.PerMANOVAOptions.PerMANOVAPairwise, &v.DefaultPerMANOVAOptions.PerMANOVAPairwise};
    case Item::PerMANOVAFactor1:
        return {&v.PerMANOVAOptions.PerMANOVAFactor1, &v.DefaultPerMANOVAOptions.PerMANOVAFactor1};
    case Item::PerMANOVAFactor2:
        return {&v.PerMANOVAOptions.PerMANOVAFactor2, &v.DefaultPerMANOVAOptions.PerMANOVAFactor2};
    case Item::PerMANOVAFactor3:
        return {&v.PerMANOVAOptions.PerMANOVAFactor3, &v.DefaultPerMANOVAOptions.PerMANOVAFactor3};
    case Item::PerMANOVARandomOption:
        return {&v.PerMANOVAOptions.PerMANOVARandomOption, &v.DefaultPerMANOVAOptions.PerMANOVARandomOption};
    case Item::PerMANOVARandomSeeds:
        return {&v.PerMANOVAOptions.PerMANOVARandomSeeds, &v.DefaultPerMANOVAOptions.PerMANOVARandomSeeds};
    case Item::PerMANOVARandomizationTest:
        return {&v.PerMANOVAOptions.PerMANOVARandomizationTest,
                &v.DefaultPerMANOVAOptions.PerMANOVARandomizationTest};
    case Item::PerMANOVARandomizationRuns:
        return {&v.PerMANOVAOptions.PerMANOVARandomizationRuns,
                &v.DefaultPerMANOVAOptions.PerMANOVARandomizationRuns};
    case Item::PerMANOVAWriteFStatistics:
        return {&v.PerMANOVAOptions.PerMANOVAWriteFStatistics,
                &v.DefaultPerMANOVAOptions.PerMANOVAWriteFStatistics};
    case Item::PerMANOVACountUniqueValues:
        return {&v.PerMANOVAOptions.PerMANOVACountUniqueValues,
                &v.DefaultPerMANOVAOptions.PerMANOVACountUniqueValues};
    case Item::ScoresResultsFile:
        return {&v.NmsScoresOptions.ScoresResultsFile, &v.DefaultNmsScoresOptions.ScoresResultsFile};
    case Item::ScoresGraphFile:
        return {&v.NmsScoresOptions.ScoresGraphFile, &v.DefaultNmsScoresOptions.ScoresGraphFile};
    case Item::ScoresTextFile:
        return {&v.NmsScoresOptions.ScoresTextFile, &v.DefaultNmsScoresOptions.ScoresTextFile};
    case Item::ScoresSpreadsheet:
        return {&v.NmsScoresOptions.ScoresSpreadsheet, &v.DefaultNmsScoresOptions.ScoresSpreadsheet};
    case Item::SpreadsheetHeaderRows:
        return {&v.NmsScoresOptions.SpreadsheetHeaderRows, &v.DefaultNmsScoresOptions.SpreadsheetHeaderRows};
    case Item::ScoresGraphFileName:
        return {&v.NmsScoresOptions.ScoresGraphFileName, &v.DefaultNmsScoresOptions.ScoresGraphFileName};
    case Item::ScoresTextFileName:
        return {&v.NmsScoresOptions.ScoresTextFileName, &v.DefaultNmsScoresOptions.ScoresTextFileName};
    case Item::ScoresSpreadsheetFileName:
        return {&v.NmsScoresOptions.ScoresSpreadsheetFileName,
                &v.DefaultNmsScoresOptions.ScoresSpreadsheetFileName};
    case Item::MainDistanceMatrix:
        return {&v.ClusterOptions.MainDistanceMatrix, &v.DefaultClusterOptions.MainDistanceMatrix};
    case Item::MainDistancesSquared:
        return {&v.ClusterOptions.MainDistancesSquared, &v.DefaultClusterOptions.MainDistancesSquared};
    case Item::AppendMatrixFile:
        return {&v.AppendAugmentOptions.AppendMatrixFile, {}};
    case Item::ExecutablePath:
        return {&v.ExecutablePath, {}};
    case Item::SummaryBreakDown:
        return {&v.SummaryBreakDown, {}};
    case Item::FixedPercent:
        return {&v.DistributionsOptions.FixedPercent, {}};
    case Item::MRPPPairwise:
        return {&v.MrppOptions.MRPPPairwise, &v.DefaultMrppOptions.MRPPPairwise};
    case Item::ExpSingleLine:
        return {&v.DatabaseExportOptions.ExpSingleLine, {}};
    case Item::GleanAnalysis:
        return {&v.GleanAnalysis, {}};
    case Item::GleanStatisticsFrom:
        return {&v.GleanStatisticsFrom, {}};
    case Item::SampleReplacement:
        return {&v.RandomSampleOptions.SampleReplacement, {}};
    case Item::IndicatorAnalysis:
        return {&v.IndicatorOptions.IndicatorAnalysis, &v.DefaultIndicatorOptions.IndicatorAnalysis};
    case Item::IndicatorGroupSizeMethod:
        return {&v.IndicatorOptions.IndicatorGroupSizeMethod,
                &v.DefaultIndicatorOptions.IndicatorGroupSizeMethod};
    case Item::IndicatorGroupSize:
        return {&v.IndicatorOptions.IndicatorGroupSize, &v.DefaultIndicatorOptions.IndicatorGroupSize};
    case Item::BlockedISA:
        return {&v.BlockedISA, {}};
    case Item::ControlMantelDistance:
        return {&v.MantelTestOptions.ControlMantelDistance,
                &v.DefaultMantelTestOptions.ControlMantelDistance};
    case Item::MantelControlMatrix:
        return {&v.MantelTestOptions.MantelControlMatrix, &v.DefaultMantelTestOptions.MantelControlMatrix};
    case Item::MantelListControl:
        return {&v.MantelTestOptions.MantelListControl, &v.DefaultMantelTestOptions.MantelListControl};
    case Item::PartialMantel:
        return {&v.MantelTestOptions.PartialMantel, &v.DefaultMantelTestOptions.PartialMantel};
    case Item::ControlMatrixFile:
        return {&v.MantelTestOptions.ControlMatrixFile, &v.DefaultMantelTestOptions.ControlMatrixFile};
    case Item::PCoADistance:
        return {&v.PCoAOptions.PCoADistance, &v.DefaultPCoAOptions.PCoADistance};
    case Item::PCoACalculateScoresFor:
        return {&v.PCoAOptions.PCoACalculateScoresFor, &v.DefaultPCoAOptions.PCoACalculateScoresFor};
    case Item::PCoAListSquaredDistanceMatrix:
        return {&v.PCoAOptions.PCoAListSquaredDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListSquaredDistanceMatrix};
    case Item::PCoAListAdjustedDistanceMatrix:
        return {&v.PCoAOptions.PCoAListAdjustedDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListAdjustedDistanceMatrix};
    case Item::PCoAListCenteredDistanceMatrix:
        return {&v.PCoAOptions.PCoAListCenteredDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListCenteredDistanceMatrix};
    case Item::PCoAListListRawEigenvectors:
        return {&v.PCoAOptions.PCoAListListRawEigenvectors,
                &v.DefaultPCoAOptions.PCoAListListRawEigenvectors};
    case Item::PCoAListScaledEigenvectors:
        return {&v.PCoAOptions.PCoAListScaledEigenvectors, &v.DefaultPCoAOptions.PCoAListScaledEigenvectors};
    case Item::PCoARandomizationTest:
        return {&v.PCoAOptions.PCoARandomizationTest, &v.DefaultPCoAOptions.PCoARandomizationTest};
    case Item::PCoARandomOption:
        return {&v.PCoAOptions.PCoARandomOption, &v.DefaultPCoAOptions.PCoARandomOption};
    case Item::PCoARandomSeeds:
        return {&v.PCoAOptions.PCoARandomSeeds, &v.DefaultPCoAOptions.PCoARandomSeeds};
    case Item::PCoARandomizationRuns:
        return {&v.PCoAOptions.PCoARandomizationRuns, &v.DefaultPCoAOptions.PCoARandomizationRuns};
    case Item::Filename:
        return {&v.Filename, {}};
    case Item::NmsTieHandling:
        return {&v.NmsOptions.NmsTieHandling, &v.DefaultNmsOptions.NmsTieHandling};
    case Item::PCAListStatistics:
        return {&v.PcaOptions.PCAListStatistics, &v.DefaultPcaOptions.PCAListStatistics};
    case Item::PCoAListStatistics:
        return {&v.PCoAOptions.PCoAListStatistics, &v.DefaultPCoAOptions.PCoAListStatistics};
    case Item::Log255:
        return {&v.LogOptions.LogForm, {}};
    case Item::Log256:
        return {&v.LogOptions.LogBase, {}};
    case Item::DcaRaRandomizationTest:
        return {&v.DcaOptions.DcaRaRandomizationTest, &v.DefaultDcaOptions.DcaRaRandomizationTest};
    case Item::DcaRandomOption:
        return {&v.DcaOptions.DcaRandomOption, &v.DefaultDcaOptions.DcaRandomOption};
    case Item::DcaRandomSeeds:
        return {&v.DcaOptions.DcaRandomSeeds, &v.DefaultDcaOptions.DcaRandomSeeds};
    case Item::DcaRandomizationRuns:
        return {&v.DcaOptions.DcaRandomizationRuns, &v.DefaultDcaOptions.DcaRandomizationRuns};
    case Item::MantelFlag:
        return {&v.MantelFlag, {}};
    case Item::CompareScores1stFile:
        return {&v.CompareScores1stFile, {}};
    case Item::CompareScores2ndFile:
        return {&v.CompareScores2ndFile, {}};
    case Item::Axes1stFile:
        return {&v.Axes1stFile, {}};
    case Item::Axes2ndFile:
        return {&v.Axes2ndFile, {}};
    case Item::PerMANOVASumF:
        return {&v.PerMANOVASumF, {}};
    case Item::SumFWriteFRatios:
        return {&v.PerMANOVAOptions.SumFWriteFRatios, &v.DefaultPerMANOVAOptions.SumFWriteFRatios};
    case Item::SpeciesAggregateSD:
        return {&v.SpeciesListOptions.SpeciesAggregateSD, {}};
    case Item::CCA:
        return {&v.CCA, {}};
    case Item::RdaSiteScores:
        return {&v.RdaOptions.RdaSiteScores, &v.DefaultRdaOptions.RdaSiteScores};
    case Item::RdaScaling:
        return {&v.RdaOptions.RdaScaling, &v.DefaultRdaOptions.RdaScaling};
    case Item::RdaStandardization:
        return {&v.RdaOptions.RdaStandardization, &v.DefaultRdaOptions.RdaStandardization};
    case Item::RdaCenteredResponse:
        return {&v.RdaOptions.RdaCenteredResponse, &v.DefaultRdaOptions.RdaCenteredResponse};
    case Item::RdaCenteredPredictor:
        return {&v.RdaOptions.RdaCenteredPredictor, &v.DefaultRdaOptions.RdaCenteredPredictor};
    case Item::RdaCovarianceCorrelation:
        return {&v.RdaOptions.RdaCovarianceCorrelation, &v.DefaultRdaOptions.RdaCovarianceCorrelation};
    case Item::RdaUnstandardizedRegression:
        return {&v.RdaOptions.RdaUnstandardizedRegression, &v.DefaultRdaOptions.RdaUnstandardizedRegression};
    case Item::RdaStandardizedRegression:
        return {&v.RdaOptions.RdaStandardizedRegression, &v.DefaultRdaOptions.RdaStandardizedRegression};
    case Item::RdaRawRSquared:
        return {&v.RdaOptions.RdaRawRSquared, &v.DefaultRdaOptions.RdaRawRSquared};
    case Item::RdaFittedValues:
        return {&v.RdaOptions.RdaFittedValues, &v.DefaultRdaOptions.RdaFittedValues};
    case Item::RdaResiduals:
        return {&v.RdaOptions.RdaResiduals, &v.DefaultRdaOptions.RdaResiduals};
    case Item::RdaCorrelation:
        return {&v.RdaOptions.RdaCorrelation, &v.DefaultRdaOptions.RdaCorrelation};
    case Item::RdaRandomOption:
        return {&v.RdaOptions.RdaRandomOption, &v.DefaultRdaOptions.RdaRandomOption};
    case Item::RdaRandomSeeds:
        return {&v.RdaOptions.RdaRandomSeeds, &v.DefaultRdaOptions.RdaRandomSeeds};
    case Item::RdaRandomizationTest:
        return {&v.RdaOptions.RdaRandomizationTest, &v.DefaultRdaOptions.RdaRandomizationTest};
    case Item::RdaRandomizationRuns:
        return {&v.RdaOptions.RdaRandomizationRuns, &v.DefaultRdaOptions.RdaRandomizationRuns};
    case Item::Suppress:
        return {&v.Suppress, {}};
    case Item::NMSMainMatrix:
        return {&v.NmsOptions.NMSMainMatrix, &v.DefaultNmsOptions.NMSMainMatrix};
    case Item::PCAWriteEquations:
        return {&v.PcaOptions.PCAWriteEquations, &v.DefaultPcaOptions.PCAWriteEquations};
    case Item::PCAPredictionFileName:
        return {&v.PcaOptions.PCAPredictionFileName, &v.DefaultPcaOptions.PCAPredictionFileName};
    case Item::PCAWriteRandomization:
        return {&v.PcaOptions.PCAWriteRandomization, &v.DefaultPcaOptions.PCAWriteRandomization};
    case Item::PCARandomizationFileName:
        return {&v.PcaOptions.PCARandomizationFileName, &v.DefaultPcaOptions.PCARandomizationFileName};
    case Item::AllowMissing:
        return {&v.AppendAugmentOptions.AllowMissing, {}};
    case Item::QuantitativeMissing:
        return {&v.AppendAugmentOptions.QuantitativeMissing, {}};
    case Item::CategoricalMissing:
        return {&v.AppendAugmentOptions.CategoricalMissing, {}};
    case Item::QuantitativeValue:
        return {&v.AppendAugmentOptions.QuantitativeValue, {}};
    case Item::CategoricalValue:
        return {&v.AppendAugmentOptions.CategoricalValue, {}};
    case Item::PCoAWriteRandomization:
        return {&v.PCoAOptions.PCoAWriteRandomization, &v.DefaultPCoAOptions.PCoAWriteRandomization};
    case Item::PCoARandomizationFileName:
        return {&v.PCoAOptions.PCoARandomizationFileName, &v.DefaultPCoAOptions.PCoARandomizationFileName};
    case Item::TraitsComboName:
        return {&v.TraitsComboName, {}};
    case Item::Multiply:
        return {&v.MultiplyOptions.Multiply, {}};
    case Item::TraitsCalculationType:
        return {&v.TraitsMultiplyOptions.TraitsCalculationType,
                &v.DefaultTraitsMultiplyOptions.TraitsCalculationType};
    case Item::TraitsStandardizeBy:
        return {&v.TraitsMultiplyOptions.TraitsStandardizeBy,
                &v.DefaultTraitsMultiplyOptions.TraitsStandardizeBy};
    case Item::MultiplyTraitsOutputMatrix:
        return {&v.TraitsMultiplyOptions.MultiplyTraitsOutputMatrix,
                &v.DefaultTraitsMultiplyOptions.MultiplyTraitsOutputMatrix};
    case Item::AppendToResults:
        return {&v.AppendToResults, {}};
    case Item::Second305:
        return {&v.DistanceMeasureOptions.Second, {}};
    case Item::Traits306:
        return {&v.DistanceMeasureOptions.Traits, {}};
    case Item::Weight:
        return {&v.Weight, {}};
    case Item::Trait:
        return {&v.Trait, {}};
    case Item::List:
        return {&v.DistanceMatrixOptions.List, &v.DefaultDistanceMatrixOptions.List};
    case Item::Matrix:
        return {&v.Matrix, {}};
    case Item::Project:
        return {&v.Project, {}};
    case Item::Main312:
        return {&v.MainMatrix, {}};
    case Item::Second313:
        return {&v.SecondMatrix, {}};
    case Item::Traits314:
        return {&v.TraitsMatrix, {}};
    case Item::TraitsDMeas:
        return {&v.FunctionalDiversityOptions.TraitsDMeas, &v.DefaultFunctionalDiversityOptions.TraitsDMeas};
    case Item::FuncDivStand:
        return {&v.FunctionalDiversityOptions.FuncDivStand,
                &v.DefaultFunctionalDiversityOptions.FuncDivStand};
    case Item::ListTraitDist:
        return {&v.FunctionalDiversityOptions.ListTraitDist,
                &v.DefaultFunctionalDiversityOptions.ListTraitDist};
    case Item::ListCSVTraitDist:
        return {&v.FunctionalDiversityOptions.ListCSVTraitDist,
                &v.DefaultFunctionalDiversityOptions.ListCSVTraitDist};
    case Item::TraitDistFile:
        return {&v.FunctionalDiversityOptions.TraitDistFile,
                &v.DefaultFunctionalDiversityOptions.TraitDistFile};
    case Item::ListCWM:
        return {&v.FunctionalDiversityOptions.ListCWM, &v.DefaultFunctionalDiversityOptions.ListCWM};
    case Item::CWMOutfile:
        return {&v.FunctionalDiversityOptions.CWMOutfile, &v.DefaultFunctionalDiversityOptions.CWMOutfile};
    case Item::DoQ:
        return {&v.FunctionalDiversityOptions.DoQ, &v.DefaultFunctionalDiversityOptions.DoQ};
    case Item::DoQseparate:
        return {&v.FunctionalDiversityOptions.DoQseparate, &v.DefaultFunctionalDiversityOptions.DoQseparate};
    case Item::DoQseparateOutfile:
        return {&v.FunctionalDiversityOptions.DoQseparateOutfile,
                &v.DefaultFunctionalDiversityOptions.DoQseparateOutfile};
    case Item::DoBasicDiv:
        return {&v.FunctionalDiversityOptions.DoBasicDiv, &v.DefaultFunctionalDiversityOptions.DoBasicDiv};
    case Item::DoFDis:
        return {&v.FunctionalDiversityOptions.DoFDis, &v.DefaultFunctionalDiversityOptions.DoFDis};
    case Item::FDisPCoA:
        return {&v.FunctionalDiversityOptions.FDisPCoA, &v.DefaultFunctionalDiversityOptions.FDisPCoA};
    case Item::ListPCoAMatrix:
        return {&v.FunctionalDiversityOptions.ListPCoAMatrix,
                &v.DefaultFunctionalDiversityOptions.ListPCoAMatrix};
    case Item::PCoAOutfile:
        return {&v.FunctionalDiversityOptions.PCoAOutfile, &v.DefaultFunctionalDiversityOptions.PCoAOutfile};
    case Item::NonEuclidAdj:
        return {&v.FunctionalDiversityOptions.NonEuclidAdj,
                &v.DefaultFunctionalDiversityOptions.NonEuclidAdj};
    case Item::dbRDA:
        return {&v.RdaOptions.dbRDA, &v.DefaultRdaOptions.dbRDA};
    case Item::ResamplingMethod:
        return {&v.SpeciesAreaOptions.ResamplingMethod, &v.DefaultSpeciesAreaOptions.ResamplingMethod};
    case Item::Replicates:
        return {&v.SpeciesAreaOptions.Replicates, &v.DefaultSpeciesAreaOptions.Replicates};
    case Item::IncludeDistanceCurves:
        return {&v.SpeciesAreaOptions.IncludeDistanceCurves,
                &v.DefaultSpeciesAreaOptions.IncludeDistanceCurves};
    case Item::Combine:
    case Item::Entity:
        return {};
    }
    throw std::out_of_range("option item out of range");
}

OptionValues OptionValues::initial() {
    OptionValues v;
    for (const auto& item : to::optionItems()) {
        const OptionSlots s = v.itemSlots(item.number);
        if (s.current.empty())
            continue;
        assignFileValue(s.current, item, item.initial, '.');
    }
    // The defaults records equal the initial values, except that the NMS
    // factory settings penalize ties, compute column scores, make 100 real
    // runs and leave autopilot off.
    v.DefaultPcaOptions = v.PcaOptions;
    v.DefaultPCoAOptions = v.PCoAOptions;
    v.DefaultNmsOptions = v.NmsOptions;
    v.DefaultNmsScoresOptions = v.NmsScoresOptions;
    v.DefaultCcaOptions = v.CcaOptions;
    v.DefaultRdaOptions = v.RdaOptions;
    v.DefaultDcaOptions = v.DcaOptions;
    v.DefaultBcordOptions = v.BcordOptions;
    v.DefaultClusterOptions = v.ClusterOptions;
    v.DefaultTwinspanOptions = v.TwinspanOptions;
    v.DefaultMrppOptions = v.MrppOptions;
    v.DefaultBlockedMrppOptions = v.BlockedMrppOptions;
    v.DefaultIndicatorOptions = v.IndicatorOptions;
    v.DefaultMantelTestOptions = v.MantelTestOptions;
    v.DefaultPerMANOVAOptions = v.PerMANOVAOptions;
    v.DefaultOutlierOptions = v.OutlierOptions;
    v.DefaultCompactImportOptions = v.CompactImportOptions;
    v.DefaultSpeciesAreaOptions = v.SpeciesAreaOptions;
    v.DefaultDistanceMatrixOptions = v.DistanceMatrixOptions;
    v.DefaultTraitsMultiplyOptions = v.TraitsMultiplyOptions;
    v.DefaultFunctionalDiversityOptions = v.FunctionalDiversityOptions;
    v.DefaultNmsOptions.NmsTieHandling = 1;
    v.DefaultNmsOptions.NMSGraphCol = 1;
    v.DefaultNmsOptions.NMSRealRuns = "100";
    v.DefaultNmsOptions.NMSAutopilot = 0;
    return v;
}

OptionValues OptionValues::factory() {
    OptionValues v = initial();
    v.PcaOptions = v.DefaultPcaOptions;
    v.PCoAOptions = v.DefaultPCoAOptions;
    v.NmsOptions = v.DefaultNmsOptions;
    v.NmsScoresOptions = v.DefaultNmsScoresOptions;
    v.CcaOptions = v.DefaultCcaOptions;
    v.RdaOptions = v.DefaultRdaOptions;
    v.DcaOptions = v.DefaultDcaOptions;
    v.BcordOptions = v.DefaultBcordOptions;
    v.ClusterOptions = v.DefaultClusterOptions;
    v.TwinspanOptions = v.DefaultTwinspanOptions;
    v.MrppOptions = v.DefaultMrppOptions;
    v.BlockedMrppOptions = v.DefaultBlockedMrppOptions;
    v.IndicatorOptions = v.DefaultIndicatorOptions;
    v.MantelTestOptions = v.DefaultMantelTestOptions;
    v.PerMANOVAOptions = v.DefaultPerMANOVAOptions;
    v.OutlierOptions = v.DefaultOutlierOptions;
    v.CompactImportOptions = v.DefaultCompactImportOptions;
    v.SpeciesAreaOptions = v.DefaultSpeciesAreaOptions;
    v.DistanceMatrixOptions = v.DefaultDistanceMatrixOptions;
    v.TraitsMultiplyOptions = v.DefaultTraitsMultiplyOptions;
    v.FunctionalDiversityOptions = v.DefaultFunctionalDiversityOptions;
    return v;
}

std::string localizeReal(std::string_view fileText, char decimalSeparator) {
    std::string out(fileText);
    if (decimalSeparator != '.') {
        const auto pos = out.find('.');
        if (pos != std::string::npos)
            out[pos] = decimalSeparator;
    }
    return out;
}

std::string realToFileText(std::string_view held, char decimalSeparator) {
    std::string out(held);
    if (out.empty())
        return out;
    if (decimalSeparator != '.') {
        const auto pos = out.find(decimalSeparator);
        if (pos != std::string::npos)
            out[pos] = '.';
    }
    if (out.find('.') == std::string::npos)
        out.push_back('.');
    return out;
}

void assignFileValue(const OptionSlot& slot, const to::OptionItem& item, std::string_view fileText,
                     char decimalSeparator) {
    const auto cut = [&item](std::string text) {
        if (item.capacity != 0 && text.size() > item.capacity)
            text.resize(item.capacity);
        return text;
    };
    if (slot.u16 || slot.i32) {
        const auto parsed = to::parseWhole(fileText);
        const long long held = parsed ? *parsed - to::writeOffset(item) : 0;
        if (slot.u16)
            *slot.u16 = static_cast<std::uint16_t>(held);
        else
            *slot.i32 = static_cast<std::int32_t>(held);
    } else if (slot.text) {
        if (item.kind == to::ProgramKind::Real)
            *slot.text = cut(localizeReal(fileText, decimalSeparator));
        else
            *slot.text = cut(std::string(fileText));
    } else if (slot.cuts) {
        for (auto& level : *slot.cuts)
            level = cut(localizeReal(fileText, decimalSeparator));
    }
}

} // namespace tavrel::app
