// Fixed names of the files exchanged through the work folder. Every piece of
// code that opens one of these files takes its spelling from here, so each
// name exists in exactly one spelling.
#pragma once

namespace tavrel::workfiles {

// Analysis files.
inline constexpr const char* OptionsFile = "TAVREL7.OPT";
inline constexpr const char* DefaultOptionsFile = "DefaultAnalyses7.opt";
inline constexpr const char* PreviousOptionsFile = "TAVREL6.opt";
inline constexpr const char* SettingsFile = "TAVREL7.ini";
inline constexpr const char* DefaultGraphsFile = "DefaultGraphs7.ini";
inline constexpr const char* AdvisorQueries = "Queries7.txt";
inline constexpr const char* AdvisorAnswers = "Advisor7.opt";
inline constexpr const char* WizardLog = "WIZARD.LOG";
inline constexpr const char* ChoicesFile = "CHOICES.TMP";
inline constexpr const char* GroupsFile = "GROUPS.TMP";
inline constexpr const char* Groups2File = "GROUPS2.TMP";
inline constexpr const char* Groups3File = "GROUPS3.TMP";
inline constexpr const char* UpdateHandOff = "QelUpdate.txt";
inline constexpr const char* TraitEnvLinkOptions = "Traitenvlink.opt";
inline constexpr const char* SetGradientOptions = "Setgradient.opt";
// The user's analysis options while a batch play puts its commands' options
// in the options file; removed when the play ends, so a start that finds it
// knows the play was cut short and takes the user's options back from it.
inline constexpr const char* BatchPlayOptionsFile = "BatchPlay7.opt";

// Matrices and results.
inline constexpr const char* WorkMatrix = "WORK.QEL";
inline constexpr const char* WorkMatrix2 = "WORK2.QEL";
inline constexpr const char* WorkMatrix3 = "WORK3.QEL";
inline constexpr const char* TempMatrix = "TEMP.QEL";
inline constexpr const char* TempMatrix2 = "TEMP2.QEL";
inline constexpr const char* TempMatrix3 = "TEMP3.QEL";
inline constexpr const char* ResultFile = "RESULT.TXT";
inline constexpr const char* ErrorFile = "TAVREL.ERR";

// Graph and plot files.
inline constexpr const char* GraphRowFile = "GRAPHROW.GPH";
inline constexpr const char* GraphColFile = "GRAPHCOL.GPH";
inline constexpr const char* NestRowsFile = "NestRows.GPH";
inline constexpr const char* NestColsFile = "NestCols.GPH";
inline constexpr const char* DendrogramFile = "DENDPREP.DEN";
inline constexpr const char* TwoWayDendrogramFile = "DENDPREP.TWD";
inline constexpr const char* TempStressFile = "TEMP.STR";
inline constexpr const char* StressFile = "STRESS.STR";
inline constexpr const char* SpeciesAreaFile = "SPPAREA.SPA";
inline constexpr const char* DistributionsFile = "Distrib.gr";
inline constexpr const char* DominanceMatrix = "DOMIN.QEL";
inline constexpr const char* DominanceCsv = "Domin.CSV";

// Reports left for the user.
inline constexpr const char* SampleClassFile = "SAMCLASS.TXT";
inline constexpr const char* ProfilesFile = "PROFILES.TXT";
inline constexpr const char* DiscrepanciesFile = "DISCREPANCIES.TXT";
inline constexpr const char* PcaPredictionFile = "PCAPredictionEqn.txt";
inline constexpr const char* RandomEigenvaluesFile = "RandEigs.CSV";
inline constexpr const char* SortedMatrixFile = "SortedMatrix.QEL";
inline constexpr const char* AugmentFile = "AUGMENT.QEL";
inline constexpr const char* NmsChartFile = "NMSChart.bmp";
inline constexpr const char* NmsChart2File = "NMSChart2.bmp";

// Transfers: the copy of an imported comma-separated file that the
// conversion module reads in the user file's place.
inline constexpr const char* ConversionCopy = "Conversion.tmp";

// The progress gauge, as a shared object in the program folder.
inline constexpr const char* GaugeModuleFile = "progressgauge7.so";

} // namespace tavrel::workfiles
