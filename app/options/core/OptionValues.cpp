#include "options/core/OptionValues.h"

#include "tavrel/OptionItems.h"

#include <stdexcept>

namespace tavrel::app {

namespace to = tavrel::options;

OptionSlots OptionValues::itemSlots(int number) {
    OptionValues& v = *this;
    switch (number) {
    case 1:
        return {&v.Description, {}};
    case 2:
        return {&v.TransOption, {}};
    case 3:
        return {&v.PowerPValue, {}};
    case 4:
        return {&v.RelativizeOptions.RelPValue, {}};
    case 5:
        return {&v.RelativizeOptions.RowCol, {}};
    case 6:
        return {&v.NValue, {}};
    case 7:
        return {&v.MulAddOptions.Operator, {}};
    case 8:
        return {&v.MulAddOptions.Constant, {}};
    case 11:
        return {&v.RowColOutliersOption, {}};
    case 12:
        return {&v.RowColOption, {}};
    case 13:
        return {&v.OutlierOptions.OutliersOption, &v.DefaultOutlierOptions.OutliersOption};
    case 14:
        return {&v.OutlierOptions.Outlier, &v.DefaultOutlierOptions.Outlier};
    case 15:
        return {&v.OutlierOptions.OutlierDistance, &v.DefaultOutlierOptions.OutlierDistance};
    case 16:
        return {&v.OutlierOptions.Cutoff, &v.DefaultOutlierOptions.Cutoff};
    case 17:
        return {&v.PcaOptions.PCAOption, &v.DefaultPcaOptions.PCAOption};
    case 18:
        return {&v.PcaOptions.PCAPrint, &v.DefaultPcaOptions.PCAPrint};
    case 19:
        return {&v.ClusterOptions.ClustrDistance, &v.DefaultClusterOptions.ClustrDistance};
    case 20:
        return {&v.ClusterOptions.ClustrMethod, &v.DefaultClusterOptions.ClustrMethod};
    case 21:
        return {&v.ClusterOptions.DendrogramWidth, &v.DefaultClusterOptions.DendrogramWidth};
    case 22:
        return {&v.ClusterOptions.DendrogramSpacing, &v.DefaultClusterOptions.DendrogramSpacing};
    case 23:
        return {&v.ClusterOptions.ClustrInfo, &v.DefaultClusterOptions.ClustrInfo};
    case 24:
        return {&v.ClusterOptions.DendrogramLog, &v.DefaultClusterOptions.DendrogramLog};
    case 25:
        return {&v.ClusterOptions.PrintDistanceMatrix, &v.DefaultClusterOptions.PrintDistanceMatrix};
    case 26:
        return {&v.ClusterOptions.AddGroup, &v.DefaultClusterOptions.AddGroup};
    case 27:
        return {&v.ClusterGroupOptions.GroupLevel, {}};
    case 28:
        return {&v.ClusterGroupOptions.GroupName, {}};
    case 29:
        return {&v.ClusterGroupOptions.LevelCheck, {}};
    case 30:
        return {&v.ClustrBetaValue, {}};
    case 31:
        return {&v.ImportExportOption, {}};
    case 32:
        return {&v.ImportName, {}};
    case 33:
        return {&v.ExportName, {}};
    case 34:
        return {&v.ImportExportWorkFile, {}};
    case 35:
        return {&v.FileType, {}};
    case 36:
        return {&v.DCARA, {}};
    case 37:
        return {&v.SpeciesFile, {}};
    case 38:
        return {&v.SummaryType, {}};
    case 39:
        return {&v.CompactImportOptions.CompactDataType, &v.DefaultCompactImportOptions.CompactDataType};
    case 40:
        return {&v.CompactImportOptions.CompactAggregate, &v.DefaultCompactImportOptions.CompactAggregate};
    case 41:
        return {&v.CompactImportOptions.SpeciesList, &v.DefaultCompactImportOptions.SpeciesList};
    case 42:
        return {&v.CompactImportOptions.CompactRowName, &v.DefaultCompactImportOptions.CompactRowName};
    case 43:
        return {&v.CompactImportOptions.CompactColName, &v.DefaultCompactImportOptions.CompactColName};
    case 44:
        return {&v.CompactImportOptions.Statistical, &v.DefaultCompactImportOptions.Statistical};
    case 45:
        return {&v.CompactImportOptions.Verification, &v.DefaultCompactImportOptions.Verification};
    case 46:
        return {&v.CompactImportOptions.TreeList, &v.DefaultCompactImportOptions.TreeList};
    case 47:
        return {&v.CompactImportOptions.Breakpoints, &v.DefaultCompactImportOptions.Breakpoints};
    case 48:
        return {&v.ImportOptions.ImportDataType, {}};
    case 49:
        return {&v.ImportOptions.ImportAggregate, {}};
    case 50:
        return {&v.ImportOptions.SpeciesList, {}};
    case 51:
        return {&v.ImportOptions.ImportRowName, {}};
    case 52:
        return {&v.ImportOptions.ImportColName, {}};
    case 53:
        return {&v.TreeDataOptions.TreeDataUnits, {}};
    case 54:
        return {&v.TreeDataOptions.QuadratSize, {}};
    case 55:
        return {&v.TreeDataOptions.ExcludeTrees, {}};
    case 56:
        return {&v.TreeDataOptions.TreeCutOff, {}};
    case 57:
        return {&v.TreeDataMain, {}};
    case 58:
        return {&v.NmsOptions.NmsDistance, &v.DefaultNmsOptions.NmsDistance};
    case 59:
        return {&v.NmsOptions.Coordinates, &v.DefaultNmsOptions.Coordinates};
    case 60:
        return {&v.NmsOptions.Axes, &v.DefaultNmsOptions.Axes};
    case 61:
        return {&v.NmsOptions.MaxIterations, &v.DefaultNmsOptions.MaxIterations};
    case 62:
        return {&v.NmsOptions.Reduction, &v.DefaultNmsOptions.Reduction};
    case 63:
        return {&v.NmsOptions.StepLength, &v.DefaultNmsOptions.StepLength};
    case 64:
        return {&v.NmsOptions.WriteDistance, &v.DefaultNmsOptions.WriteDistance};
    case 65:
        return {&v.NmsOptions.WriteCoordinates, &v.DefaultNmsOptions.WriteCoordinates};
    case 66:
        return {&v.NmsOptions.ListStress, &v.DefaultNmsOptions.ListStress};
    case 67:
        return {&v.NmsOptions.WriteConfiguration, &v.DefaultNmsOptions.WriteConfiguration};
    case 68:
        return {&v.NmsOptions.PlotDistance, &v.DefaultNmsOptions.PlotDistance};
    case 69:
        return {&v.NmsOptions.Rotation, &v.DefaultNmsOptions.Rotation};
    case 70:
        return {&v.NmsOptions.NMSRandomOption, &v.DefaultNmsOptions.NMSRandomOption};
    case 71:
        return {&v.NmsOptions.NMSRandomSeeds, &v.DefaultNmsOptions.NMSRandomSeeds};
    case 72:
        return {&v.NMSRandomFile, {}};
    case 73:
        return {&v.NmsOptions.NmsRandomizationTest, &v.DefaultNmsOptions.NmsRandomizationTest};
    case 74:
        return {&v.NmsOptions.NmsRandomizationRuns, &v.DefaultNmsOptions.NmsRandomizationRuns};
    case 75:
        return {&v.MRPPGroupingMatrix, {}};
    case 76:
        return {&v.MRPPVarName, {}};
    case 77:
        return {&v.MrppOptions.MRPPDistance, &v.DefaultMrppOptions.MRPPDistance};
    case 78:
        return {&v.MrppOptions.MRPPWeight, &v.DefaultMrppOptions.MRPPWeight};
    case 79:
        return {&v.MrppOptions.MRPPExclude, &v.DefaultMrppOptions.MRPPExclude};
    case 80:
        return {&v.MrppOptions.MRPPTransform, &v.DefaultMrppOptions.MRPPTransform};
    case 81:
        return {&v.TwinspanOptions.TwinSpanCutLevel, &v.DefaultTwinspanOptions.TwinSpanCutLevel};
    case 82:
        return {&v.TwinspanOptions.NineUserCutLevels, &v.DefaultTwinspanOptions.NineUserCutLevels};
    case 83:
        return {&v.TwinspanOptions.GroupSize, &v.DefaultTwinspanOptions.GroupSize};
    case 84:
        return {&v.TwinspanOptions.Indicators, &v.DefaultTwinspanOptions.Indicators};
    case 85:
        return {&v.TwinspanOptions.Species, &v.DefaultTwinspanOptions.Species};
    case 86:
        return {&v.TwinspanOptions.Divisions, &v.DefaultTwinspanOptions.Divisions};
    case 87:
        return {&v.BcordOptions.BcordDistance, &v.DefaultBcordOptions.BcordDistance};
    case 88:
        return {&v.BcordOptions.BcordEndPoint, &v.DefaultBcordOptions.BcordEndPoint};
    case 89:
        return {&v.BcordOptions.AxisProjection, &v.DefaultBcordOptions.AxisProjection};
    case 90:
        return {&v.BcordOptions.ResidualDistances, &v.DefaultBcordOptions.ResidualDistances};
    case 91:
        return {&v.BcordOptions.Axes, &v.DefaultBcordOptions.Axes};
    case 92:
        return {&v.BcordOptions.ListResidual, &v.DefaultBcordOptions.ListResidual};
    case 93:
        return {&v.BcordOptions.ListDistance, &v.DefaultBcordOptions.ListDistance};
    case 94:
        return {&v.BcordMinimizing, {}};
    case 95:
        return {&v.BcordNSEPA, {}};
    case 96:
        return {&v.BcordNonSubjective, {}};
    case 97:
        return {&v.DcaOptions.DcaDownWeight, &v.DefaultDcaOptions.DcaDownWeight};
    case 98:
        return {&v.DcaOptions.DcaRescale, &v.DefaultDcaOptions.DcaRescale};
    case 99:
        return {&v.DcaOptions.DcaThreshold, &v.DefaultDcaOptions.DcaThreshold};
    case 100:
        return {&v.DcaOptions.DcaSegments, &v.DefaultDcaOptions.DcaSegments};
    case 101:
        return {&v.RaDownWeight, {}};
    case 102:
        return {&v.MultiplyOptions.MultiplyType, {}};
    case 103:
        return {&v.MultiplyOptions.Normalize, {}};
    case 104:
        return {&v.MultiplyOptions.Divide, {}};
    case 105:
        return {&v.CcaOptions.CcaScaledBy, &v.DefaultCcaOptions.CcaScaledBy};
    case 106:
        return {&v.CcaOptions.CcaScalingScores, &v.DefaultCcaOptions.CcaScalingScores};
    case 107:
        return {&v.CcaOptions.CcaScoreGraph, &v.DefaultCcaOptions.CcaScoreGraph};
    case 108:
        return {&v.CcaOptions.CcaCorr, &v.DefaultCcaOptions.CcaCorr};
    case 109:
        return {&v.CcaOptions.CcaHypothesis, &v.DefaultCcaOptions.CcaHypothesis};
    case 110:
        return {&v.CcaOptions.CcaRandomOption, &v.DefaultCcaOptions.CcaRandomOption};
    case 111:
        return {&v.CcaOptions.CcaRandomSeeds, &v.DefaultCcaOptions.CcaRandomSeeds};
    case 112:
        return {&v.CcaOptions.CcaRandomizationTest, &v.DefaultCcaOptions.CcaRandomizationTest};
    case 113:
        return {&v.CcaOptions.CcaRandomizationRuns, &v.DefaultCcaOptions.CcaRandomizationRuns};
    case 114:
        return {&v.SpeciesListOptions.SpeciesListsAggregate, {}};
    case 115:
        return {&v.SpeciesListOptions.SpeciesNumbers, {}};
    case 116:
        return {&v.SpeciesListOptions.SpeciesNames, {}};
    case 117:
        return {&v.SpeciesListOptions.SpeciesFullNames, {}};
    case 118:
        return {&v.SpeciesListOptions.SpeciesAbundanceValues, {}};
    case 119:
        return {&v.SpeciesListOptions.SpeciesAggregateAverages, {}};
    case 120:
        return {&v.SpeciesListOptions.SpeciesAggregateCounts, {}};
    case 121:
        return {&v.SpeciesListOptions.SpeciesAggregatePercentages, {}};
    case 122:
        return {&v.SpeciesListOptions.SpeciesBreakDown, {}};
    case 123:
        return {&v.IndicatorOptions.IndicatorRandomOption, &v.DefaultIndicatorOptions.IndicatorRandomOption};
    case 124:
        return {&v.IndicatorOptions.IndicatorRandomSeeds, &v.DefaultIndicatorOptions.IndicatorRandomSeeds};
    case 125:
        return {&v.IndicatorOptions.IndicatorRandomizationTest,
                &v.DefaultIndicatorOptions.IndicatorRandomizationTest};
    case 126:
        return {&v.IndicatorOptions.IndicatorRandomizationRuns,
                &v.DefaultIndicatorOptions.IndicatorRandomizationRuns};
    case 127:
        return {&v.MantelTestOptions.MainMantelDistance, &v.DefaultMantelTestOptions.MainMantelDistance};
    case 128:
        return {&v.MantelTestOptions.MantelMainMatrix, &v.DefaultMantelTestOptions.MantelMainMatrix};
    case 129:
        return {&v.MantelTestOptions.MantelSecondMatrix, &v.DefaultMantelTestOptions.MantelSecondMatrix};
    case 130:
        return {&v.MantelTestOptions.MantelListFirst, &v.DefaultMantelTestOptions.MantelListFirst};
    case 131:
        return {&v.MantelTestOptions.MantelListSecond, &v.DefaultMantelTestOptions.MantelListSecond};
    case 132:
        return {&v.MantelTestOptions.MantelRandomizationTest,
                &v.DefaultMantelTestOptions.MantelRandomizationTest};
    case 133:
        return {&v.MantelTestOptions.MantelRandomizationRuns,
                &v.DefaultMantelTestOptions.MantelRandomizationRuns};
    case 134:
        return {&v.MantelTestOptions.MantelRandomOption, &v.DefaultMantelTestOptions.MantelRandomOption};
    case 135:
        return {&v.MantelTestOptions.MantelRandomSeeds, &v.DefaultMantelTestOptions.MantelRandomSeeds};
    case 136:
        return {&v.CalibrationDataFile, {}};
    case 137:
        return {&v.CalibrationScoresFile, {}};
    case 138:
        return {&v.NmsScoresOptions.Method, &v.DefaultNmsScoresOptions.Method};
    case 139:
        return {&v.NmsScoresOptions.Flag, &v.DefaultNmsScoresOptions.Flag};
    case 140:
        return {&v.NmsScoresOptions.Limit, &v.DefaultNmsScoresOptions.Limit};
    case 141:
        return {&v.NmsScoresOptions.UserFlag, &v.DefaultNmsScoresOptions.UserFlag};
    case 142:
        return {&v.NmsScoresOptions.Intermediate, &v.DefaultNmsScoresOptions.Intermediate};
    case 143:
        return {&v.BlockedMrppOptions.BMRPPDistance, &v.DefaultBlockedMrppOptions.BMRPPDistance};
    case 144:
        return {&v.BlockedMrppOptions.BMRPPAverage, &v.DefaultBlockedMrppOptions.BMRPPAverage};
    case 145:
        return {&v.BlockedMrppOptions.BMRPPMedian, &v.DefaultBlockedMrppOptions.BMRPPMedian};
    case 146:
        return {&v.BMRPPVarName, {}};
    case 147:
        return {&v.BcordOptions.BcordGraphCol, &v.DefaultBcordOptions.BcordGraphCol};
    case 148:
        return {&v.NmsOptions.NMSGraphCol, &v.DefaultNmsOptions.NMSGraphCol};
    case 149:
        return {&v.PcaOptions.PCAGraphCol, &v.DefaultPcaOptions.PCAGraphCol};
    case 150:
        return {&v.NmsOptions.NMSRealRuns, &v.DefaultNmsOptions.NMSRealRuns};
    case 151:
        return {&v.NmsOptions.NMSStable, &v.DefaultNmsOptions.NMSStable};
    case 152:
        return {&v.NmsOptions.NMSLastN, &v.DefaultNmsOptions.NMSLastN};
    case 153:
        return {&v.NmsOptions.NMSStepDown, &v.DefaultNmsOptions.NMSStepDown};
    case 154:
        return {&v.NmsOptions.NMSLogList, &v.DefaultNmsOptions.NMSLogList};
    case 155:
        return {&v.NmsOptions.NMSStress, &v.DefaultNmsOptions.NMSStress};
    case 156:
        return {&v.NmsOptions.NMSSpeed, &v.DefaultNmsOptions.NMSSpeed};
    case 157:
        return {&v.NmsOptions.NMSAutopilot, &v.DefaultNmsOptions.NMSAutopilot};
    case 158:
        return {&v.MantelTestOptions.SecondMantelDistance, &v.DefaultMantelTestOptions.SecondMantelDistance};
    case 159:
        return {&v.MantelTestOptions.WriteMantelList, &v.DefaultMantelTestOptions.WriteMantelList};
    case 160:
        return {&v.DatabaseImportOptions.ImpDbsMethod, {}};
    case 161:
        return {&v.DatabaseImportOptions.ImpDbsFirstLine, {}};
    case 162:
        return {&v.DatabaseImportOptions.ImpDbsRows, {}};
    case 163:
        return {&v.DatabaseImportOptions.ImpDbsCols, {}};
    case 164:
        return {&v.DatabaseImportOptions.ImpDbsTab, {}};
    case 165:
        return {&v.DatabaseImportOptions.ImpDbsComma, {}};
    case 166:
        return {&v.DatabaseImportOptions.ImpDbsSpace, {}};
    case 167:
        return {&v.DatabaseImportOptions.ImpDbsSemicolon, {}};
    case 168:
        return {&v.DatabaseImportOptions.ImpDbsDoubleQuotes, {}};
    case 169:
        return {&v.DatabaseImportOptions.ImpDbsSingleQuotes, {}};
    case 170:
        return {&v.DatabaseExportOptions.ExpDbsNumbers, {}};
    case 171:
        return {&v.DatabaseExportOptions.ExpDbsDelimiter, {}};
    case 172:
        return {&v.DatabaseExportOptions.ExpDbsQuotedStrings, {}};
    case 173:
        return {&v.DatabaseExportOptions.ExpDbsOmitZeros, {}};
    case 174:
        return {&v.SpeciesAreaOptions.SpeciesAreaDistance, &v.DefaultSpeciesAreaOptions.SpeciesAreaDistance};
    case 175:
        return {&v.MatrixOption, {}};
    case 176:
        return {&v.ClusterTwoWay, {}};
    case 177:
        return {&v.ClusterOptions.CrudeDen, &v.DefaultClusterOptions.CrudeDen};
    case 178:
        return {&v.ClusterOptions.ColumnRel, &v.DefaultClusterOptions.ColumnRel};
    case 179:
        return {&v.DistanceMatrixOptions.WriteTo, &v.DefaultDistanceMatrixOptions.WriteTo};
    case 180:
        return {&v.DistanceMatrixOptions.IncludeTavrelHeader,
                &v.DefaultDistanceMatrixOptions.IncludeTavrelHeader};
    case 181:
        return {&v.DistanceMatrixOptions.SpreadsheetFileType,
                &v.DefaultDistanceMatrixOptions.SpreadsheetFileType};
    case 182:
        return {&v.WriteSpreadsheetFile, {}};
    case 183:
        return {&v.DistanceMatrixOptions.DistanceMatrixFormat,
                &v.DefaultDistanceMatrixOptions.DistanceMatrixFormat};
    case 184:
        return {&v.DistanceMatrixOptions.DistanceCorrelation,
                &v.DefaultDistanceMatrixOptions.DistanceCorrelation};
    case 185:
        return {&v.DistanceMeasureOptions.Main, {}};
    case 186:
        return {&v.TwoWayMainFileAge, {}};
    case 187:
        return {&v.PcaOptions.PCARandomizationTest, &v.DefaultPcaOptions.PCARandomizationTest};
    case 188:
        return {&v.PcaOptions.PcaRandomOption, &v.DefaultPcaOptions.PcaRandomOption};
    case 189:
        return {&v.PcaOptions.PcaRandomSeeds, &v.DefaultPcaOptions.PcaRandomSeeds};
    case 190:
        return {&v.PcaOptions.PcaRandomizationRuns, &v.DefaultPcaOptions.PcaRandomizationRuns};
    case 191:
        return {&v.DistributionsOptions.DistributionVariable, {}};
    case 192:
        return {&v.DistributionsOptions.DistributionType, {}};
    case 193:
        return {&v.DistributionsOptions.LognormalMethod, {}};
    case 194:
        return {&v.DistributionsOptions.LognormalConstant, {}};
    case 195:
        return {&v.DistributionsOptions.CurveSteps, {}};
    case 196:
        return {&v.RandomSampleOptions.SimpleOrStratified, {}};
    case 197:
        return {&v.RandomSampleOptions.RowsSimple, {}};
    case 198:
        return {&v.RandomSampleOptions.RowsStatified, {}};
    case 199:
        return {&v.RandomSampleOptions.StratificationVariable, {}};
    case 200:
        return {&v.PerMANOVAOptions.PerMANOVADesign, &v.DefaultPerMANOVAOptions.PerMANOVADesign};
    case 201:
        return {&v.PerMANOVAOptions.PerMANOVADistance, &v.DefaultPerMANOVAOptions.PerMANOVADistance};
    case 202:
        return {&v.PerMANOVAOptions.PerMANOVAPairwise, &v.DefaultPerMANOVAOptions.PerMANOVAPairwise};
    case 203:
        return {&v.PerMANOVAOptions.PerMANOVAFactor1, &v.DefaultPerMANOVAOptions.PerMANOVAFactor1};
    case 204:
        return {&v.PerMANOVAOptions.PerMANOVAFactor2, &v.DefaultPerMANOVAOptions.PerMANOVAFactor2};
    case 205:
        return {&v.PerMANOVAOptions.PerMANOVAFactor3, &v.DefaultPerMANOVAOptions.PerMANOVAFactor3};
    case 206:
        return {&v.PerMANOVAOptions.PerMANOVARandomOption, &v.DefaultPerMANOVAOptions.PerMANOVARandomOption};
    case 207:
        return {&v.PerMANOVAOptions.PerMANOVARandomSeeds, &v.DefaultPerMANOVAOptions.PerMANOVARandomSeeds};
    case 208:
        return {&v.PerMANOVAOptions.PerMANOVARandomizationTest,
                &v.DefaultPerMANOVAOptions.PerMANOVARandomizationTest};
    case 209:
        return {&v.PerMANOVAOptions.PerMANOVARandomizationRuns,
                &v.DefaultPerMANOVAOptions.PerMANOVARandomizationRuns};
    case 210:
        return {&v.PerMANOVAOptions.PerMANOVAWriteFStatistics,
                &v.DefaultPerMANOVAOptions.PerMANOVAWriteFStatistics};
    case 211:
        return {&v.PerMANOVAOptions.PerMANOVACountUniqueValues,
                &v.DefaultPerMANOVAOptions.PerMANOVACountUniqueValues};
    case 212:
        return {&v.NmsScoresOptions.ScoresResultsFile, &v.DefaultNmsScoresOptions.ScoresResultsFile};
    case 213:
        return {&v.NmsScoresOptions.ScoresGraphFile, &v.DefaultNmsScoresOptions.ScoresGraphFile};
    case 214:
        return {&v.NmsScoresOptions.ScoresTextFile, &v.DefaultNmsScoresOptions.ScoresTextFile};
    case 215:
        return {&v.NmsScoresOptions.ScoresSpreadsheet, &v.DefaultNmsScoresOptions.ScoresSpreadsheet};
    case 216:
        return {&v.NmsScoresOptions.SpreadsheetHeaderRows, &v.DefaultNmsScoresOptions.SpreadsheetHeaderRows};
    case 217:
        return {&v.NmsScoresOptions.ScoresGraphFileName, &v.DefaultNmsScoresOptions.ScoresGraphFileName};
    case 218:
        return {&v.NmsScoresOptions.ScoresTextFileName, &v.DefaultNmsScoresOptions.ScoresTextFileName};
    case 219:
        return {&v.NmsScoresOptions.ScoresSpreadsheetFileName,
                &v.DefaultNmsScoresOptions.ScoresSpreadsheetFileName};
    case 220:
        return {&v.ClusterOptions.MainDistanceMatrix, &v.DefaultClusterOptions.MainDistanceMatrix};
    case 221:
        return {&v.ClusterOptions.MainDistancesSquared, &v.DefaultClusterOptions.MainDistancesSquared};
    case 222:
        return {&v.AppendAugmentOptions.AppendMatrixFile, {}};
    case 223:
        return {&v.ExecutablePath, {}};
    case 224:
        return {&v.SummaryBreakDown, {}};
    case 225:
        return {&v.DistributionsOptions.FixedPercent, {}};
    case 226:
        return {&v.MrppOptions.MRPPPairwise, &v.DefaultMrppOptions.MRPPPairwise};
    case 227:
        return {&v.DatabaseExportOptions.ExpSingleLine, {}};
    case 228:
        return {&v.GleanAnalysis, {}};
    case 229:
        return {&v.GleanStatisticsFrom, {}};
    case 230:
        return {&v.RandomSampleOptions.SampleReplacement, {}};
    case 231:
        return {&v.IndicatorOptions.IndicatorAnalysis, &v.DefaultIndicatorOptions.IndicatorAnalysis};
    case 232:
        return {&v.IndicatorOptions.IndicatorGroupSizeMethod,
                &v.DefaultIndicatorOptions.IndicatorGroupSizeMethod};
    case 233:
        return {&v.IndicatorOptions.IndicatorGroupSize, &v.DefaultIndicatorOptions.IndicatorGroupSize};
    case 234:
        return {&v.BlockedISA, {}};
    case 235:
        return {&v.MantelTestOptions.ControlMantelDistance,
                &v.DefaultMantelTestOptions.ControlMantelDistance};
    case 236:
        return {&v.MantelTestOptions.MantelControlMatrix, &v.DefaultMantelTestOptions.MantelControlMatrix};
    case 237:
        return {&v.MantelTestOptions.MantelListControl, &v.DefaultMantelTestOptions.MantelListControl};
    case 238:
        return {&v.MantelTestOptions.PartialMantel, &v.DefaultMantelTestOptions.PartialMantel};
    case 239:
        return {&v.MantelTestOptions.ControlMatrixFile, &v.DefaultMantelTestOptions.ControlMatrixFile};
    case 240:
        return {&v.PCoAOptions.PCoADistance, &v.DefaultPCoAOptions.PCoADistance};
    case 241:
        return {&v.PCoAOptions.PCoACalculateScoresFor, &v.DefaultPCoAOptions.PCoACalculateScoresFor};
    case 242:
        return {&v.PCoAOptions.PCoAListSquaredDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListSquaredDistanceMatrix};
    case 243:
        return {&v.PCoAOptions.PCoAListAdjustedDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListAdjustedDistanceMatrix};
    case 244:
        return {&v.PCoAOptions.PCoAListCenteredDistanceMatrix,
                &v.DefaultPCoAOptions.PCoAListCenteredDistanceMatrix};
    case 245:
        return {&v.PCoAOptions.PCoAListListRawEigenvectors,
                &v.DefaultPCoAOptions.PCoAListListRawEigenvectors};
    case 246:
        return {&v.PCoAOptions.PCoAListScaledEigenvectors, &v.DefaultPCoAOptions.PCoAListScaledEigenvectors};
    case 247:
        return {&v.PCoAOptions.PCoARandomizationTest, &v.DefaultPCoAOptions.PCoARandomizationTest};
    case 248:
        return {&v.PCoAOptions.PCoARandomOption, &v.DefaultPCoAOptions.PCoARandomOption};
    case 249:
        return {&v.PCoAOptions.PCoARandomSeeds, &v.DefaultPCoAOptions.PCoARandomSeeds};
    case 250:
        return {&v.PCoAOptions.PCoARandomizationRuns, &v.DefaultPCoAOptions.PCoARandomizationRuns};
    case 251:
        return {&v.Filename, {}};
    case 252:
        return {&v.NmsOptions.NmsTieHandling, &v.DefaultNmsOptions.NmsTieHandling};
    case 253:
        return {&v.PcaOptions.PCAListStatistics, &v.DefaultPcaOptions.PCAListStatistics};
    case 254:
        return {&v.PCoAOptions.PCoAListStatistics, &v.DefaultPCoAOptions.PCoAListStatistics};
    case 255:
        return {&v.LogOptions.LogForm, {}};
    case 256:
        return {&v.LogOptions.LogBase, {}};
    case 257:
        return {&v.DcaOptions.DcaRaRandomizationTest, &v.DefaultDcaOptions.DcaRaRandomizationTest};
    case 258:
        return {&v.DcaOptions.DcaRandomOption, &v.DefaultDcaOptions.DcaRandomOption};
    case 259:
        return {&v.DcaOptions.DcaRandomSeeds, &v.DefaultDcaOptions.DcaRandomSeeds};
    case 260:
        return {&v.DcaOptions.DcaRandomizationRuns, &v.DefaultDcaOptions.DcaRandomizationRuns};
    case 261:
        return {&v.MantelFlag, {}};
    case 262:
        return {&v.CompareScores1stFile, {}};
    case 263:
        return {&v.CompareScores2ndFile, {}};
    case 264:
        return {&v.Axes1stFile, {}};
    case 265:
        return {&v.Axes2ndFile, {}};
    case 266:
        return {&v.PerMANOVASumF, {}};
    case 267:
        return {&v.PerMANOVAOptions.SumFWriteFRatios, &v.DefaultPerMANOVAOptions.SumFWriteFRatios};
    case 268:
        return {&v.SpeciesListOptions.SpeciesAggregateSD, {}};
    case 269:
        return {&v.CCA, {}};
    case 270:
        return {&v.RdaOptions.RdaSiteScores, &v.DefaultRdaOptions.RdaSiteScores};
    case 271:
        return {&v.RdaOptions.RdaScaling, &v.DefaultRdaOptions.RdaScaling};
    case 272:
        return {&v.RdaOptions.RdaStandardization, &v.DefaultRdaOptions.RdaStandardization};
    case 273:
        return {&v.RdaOptions.RdaCenteredResponse, &v.DefaultRdaOptions.RdaCenteredResponse};
    case 274:
        return {&v.RdaOptions.RdaCenteredPredictor, &v.DefaultRdaOptions.RdaCenteredPredictor};
    case 275:
        return {&v.RdaOptions.RdaCovarianceCorrelation, &v.DefaultRdaOptions.RdaCovarianceCorrelation};
    case 276:
        return {&v.RdaOptions.RdaUnstandardizedRegression, &v.DefaultRdaOptions.RdaUnstandardizedRegression};
    case 277:
        return {&v.RdaOptions.RdaStandardizedRegression, &v.DefaultRdaOptions.RdaStandardizedRegression};
    case 278:
        return {&v.RdaOptions.RdaRawRSquared, &v.DefaultRdaOptions.RdaRawRSquared};
    case 279:
        return {&v.RdaOptions.RdaFittedValues, &v.DefaultRdaOptions.RdaFittedValues};
    case 280:
        return {&v.RdaOptions.RdaResiduals, &v.DefaultRdaOptions.RdaResiduals};
    case 281:
        return {&v.RdaOptions.RdaCorrelation, &v.DefaultRdaOptions.RdaCorrelation};
    case 282:
        return {&v.RdaOptions.RdaRandomOption, &v.DefaultRdaOptions.RdaRandomOption};
    case 283:
        return {&v.RdaOptions.RdaRandomSeeds, &v.DefaultRdaOptions.RdaRandomSeeds};
    case 284:
        return {&v.RdaOptions.RdaRandomizationTest, &v.DefaultRdaOptions.RdaRandomizationTest};
    case 285:
        return {&v.RdaOptions.RdaRandomizationRuns, &v.DefaultRdaOptions.RdaRandomizationRuns};
    case 286:
        return {&v.Suppress, {}};
    case 287:
        return {&v.NmsOptions.NMSMainMatrix, &v.DefaultNmsOptions.NMSMainMatrix};
    case 288:
        return {&v.PcaOptions.PCAWriteEquations, &v.DefaultPcaOptions.PCAWriteEquations};
    case 289:
        return {&v.PcaOptions.PCAPredictionFileName, &v.DefaultPcaOptions.PCAPredictionFileName};
    case 290:
        return {&v.PcaOptions.PCAWriteRandomization, &v.DefaultPcaOptions.PCAWriteRandomization};
    case 291:
        return {&v.PcaOptions.PCARandomizationFileName, &v.DefaultPcaOptions.PCARandomizationFileName};
    case 292:
        return {&v.AppendAugmentOptions.AllowMissing, {}};
    case 293:
        return {&v.AppendAugmentOptions.QuantitativeMissing, {}};
    case 294:
        return {&v.AppendAugmentOptions.CategoricalMissing, {}};
    case 295:
        return {&v.AppendAugmentOptions.QuantitativeValue, {}};
    case 296:
        return {&v.AppendAugmentOptions.CategoricalValue, {}};
    case 297:
        return {&v.PCoAOptions.PCoAWriteRandomization, &v.DefaultPCoAOptions.PCoAWriteRandomization};
    case 298:
        return {&v.PCoAOptions.PCoARandomizationFileName, &v.DefaultPCoAOptions.PCoARandomizationFileName};
    case 299:
        return {&v.TraitsComboName, {}};
    case 300:
        return {&v.MultiplyOptions.Multiply, {}};
    case 301:
        return {&v.TraitsMultiplyOptions.TraitsCalculationType,
                &v.DefaultTraitsMultiplyOptions.TraitsCalculationType};
    case 302:
        return {&v.TraitsMultiplyOptions.TraitsStandardizeBy,
                &v.DefaultTraitsMultiplyOptions.TraitsStandardizeBy};
    case 303:
        return {&v.TraitsMultiplyOptions.MultiplyTraitsOutputMatrix,
                &v.DefaultTraitsMultiplyOptions.MultiplyTraitsOutputMatrix};
    case 304:
        return {&v.AppendToResults, {}};
    case 305:
        return {&v.DistanceMeasureOptions.Second, {}};
    case 306:
        return {&v.DistanceMeasureOptions.Traits, {}};
    case 307:
        return {&v.Weight, {}};
    case 308:
        return {&v.Trait, {}};
    case 309:
        return {&v.DistanceMatrixOptions.List, &v.DefaultDistanceMatrixOptions.List};
    case 310:
        return {&v.Matrix, {}};
    case 311:
        return {&v.Project, {}};
    case 312:
        return {&v.MainMatrix, {}};
    case 313:
        return {&v.SecondMatrix, {}};
    case 314:
        return {&v.TraitsMatrix, {}};
    case 315:
        return {&v.FunctionalDiversityOptions.TraitsDMeas, &v.DefaultFunctionalDiversityOptions.TraitsDMeas};
    case 316:
        return {&v.FunctionalDiversityOptions.FuncDivStand,
                &v.DefaultFunctionalDiversityOptions.FuncDivStand};
    case 317:
        return {&v.FunctionalDiversityOptions.ListTraitDist,
                &v.DefaultFunctionalDiversityOptions.ListTraitDist};
    case 318:
        return {&v.FunctionalDiversityOptions.ListCSVTraitDist,
                &v.DefaultFunctionalDiversityOptions.ListCSVTraitDist};
    case 319:
        return {&v.FunctionalDiversityOptions.TraitDistFile,
                &v.DefaultFunctionalDiversityOptions.TraitDistFile};
    case 320:
        return {&v.FunctionalDiversityOptions.ListCWM, &v.DefaultFunctionalDiversityOptions.ListCWM};
    case 321:
        return {&v.FunctionalDiversityOptions.CWMOutfile, &v.DefaultFunctionalDiversityOptions.CWMOutfile};
    case 322:
        return {&v.FunctionalDiversityOptions.DoQ, &v.DefaultFunctionalDiversityOptions.DoQ};
    case 323:
        return {&v.FunctionalDiversityOptions.DoQseparate, &v.DefaultFunctionalDiversityOptions.DoQseparate};
    case 324:
        return {&v.FunctionalDiversityOptions.DoQseparateOutfile,
                &v.DefaultFunctionalDiversityOptions.DoQseparateOutfile};
    case 325:
        return {&v.FunctionalDiversityOptions.DoBasicDiv, &v.DefaultFunctionalDiversityOptions.DoBasicDiv};
    case 326:
        return {&v.FunctionalDiversityOptions.DoFDis, &v.DefaultFunctionalDiversityOptions.DoFDis};
    case 327:
        return {&v.FunctionalDiversityOptions.FDisPCoA, &v.DefaultFunctionalDiversityOptions.FDisPCoA};
    case 328:
        return {&v.FunctionalDiversityOptions.ListPCoAMatrix,
                &v.DefaultFunctionalDiversityOptions.ListPCoAMatrix};
    case 329:
        return {&v.FunctionalDiversityOptions.PCoAOutfile, &v.DefaultFunctionalDiversityOptions.PCoAOutfile};
    case 330:
        return {&v.FunctionalDiversityOptions.NonEuclidAdj,
                &v.DefaultFunctionalDiversityOptions.NonEuclidAdj};
    case 331:
        return {&v.RdaOptions.dbRDA, &v.DefaultRdaOptions.dbRDA};
    case 332:
        return {&v.SpeciesAreaOptions.ResamplingMethod, &v.DefaultSpeciesAreaOptions.ResamplingMethod};
    case 333:
        return {&v.SpeciesAreaOptions.Replicates, &v.DefaultSpeciesAreaOptions.Replicates};
    case 334:
        return {&v.SpeciesAreaOptions.IncludeDistanceCurves,
                &v.DefaultSpeciesAreaOptions.IncludeDistanceCurves};
    case 9:
    case 10:
        return {};
    default:
        break;
    }
    throw std::out_of_range("option item number out of range");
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
