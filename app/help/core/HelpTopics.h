// Every help request of the program names one of these topics. The topic
// table maps each to a page of the help folder (and, where the page has one,
// a section anchor) and keeps the context number the topic had in the help
// file of earlier versions, which the advisor's query file still uses.
// Nothing else in the program writes a help context as a number.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace help {

enum Topic : int {
    // Help menu, start-up and the main window
    Contents,
    FrequentlyAskedQuestions,
    WhatsNew,
    TechnicalHelp,
    About,
    InternetSupport,
    GettingStarted,
    Introduction,
    DataPreparation,
    MainPreferences,
    HelpSystemPreferences,
    NumberFormat,
    MemoryRequirements,
    ClearHistories,
    RestoreAnalysisDefaults,
    RestoreGraphsDefaults,
    ImportVersion6Options,
    PrintSetup,
    SoftwareUpdate,
    AddRemoveModule,
    MatrixToGraph,
    FileMenu,
    EditMenu,
    ModifyMenu,
    SummaryMenu,
    AdvisorMenu,
    OrdinationMenu,
    GraphMenu,
    GroupsMenu,
    TraitsMenu,
    ToolsMenu,
    WindowMenu,
    OptionsMenu,
    HelpMenu,
    // Hints shown after a run
    OrdinationGraphHint,
    NmsScoresHint,
    DendrogramGraphHint,
    SpeciesAreaGraphHint,
    NmsStressGraphHint,
    MatchingNamesHint,
    // Files, projects and batches
    ImportFileType,
    ImportUnrecognizedFile,
    ExportFileType,
    ImportWk1,
    ImportCompact,
    ImportCondensed,
    ImportDatabaseList,
    ImportCsv,
    ImportExcel,
    ImportSimpleExcel,
    ExportCompact,
    ExportDatabaseList,
    ExportSimpleExcel,
    ReservedFileName,
    SwitchMatrix,
    NewProject,
    NewProjectExcelType,
    SaveAll,
    ExportProject,
    BatchProperties,
    Batch,
    GleanResults,
    // Matrices
    MatrixParameters,
    MatrixErrors,
    DuplicateNames,
    ColumnTypeRefusal,
    GoToCell,
    FindReplace,
    MainMatrixNotSaved,
    SecondMatrixNotSaved,
    GraphFileNotSaved,
    ResultsNotSaved,
    UseTemporaryFile,
    MatrixSizeWarning,
    // Modifying data
    PowerTransformation,
    LogTransformation,
    ArcsineTransformation,
    ArcsineSquareRootTransformation,
    PresenceAbsenceTransformation,
    GeneralRelativization,
    RelativizeByMaximum,
    AdjustToMean,
    AdjustToStandardDeviate,
    BinaryToMean,
    RankAdjustment,
    BinaryToMedian,
    WeightByUbiquity,
    InformationOfUbiquity,
    BealsSmoothing,
    DeleteFewerThanN,
    DeleteRowsColumns,
    DeleteFiltered,
    MultiplyOrAddConstant,
    ShuffleData,
    RandomSample,
    Transpose,
    MultiplyMatrices,
    AppendMatrix,
    AugmentMatrix,
    CategoricalToBinary,
    CategoricalToQuantitative,
    QuantitativeToCategorical,
    RecodeCategories,
    // Traits
    TraitsToBinary,
    CombineTraits,
    SuByTraits,
    TraitDistances,
    FunctionalDiversity,
    FourthCorner,
    // Summaries
    CompactSummary,
    RowColumnSummary,
    CategoricalCounts,
    OutlierAnalysis,
    SpeciesArea,
    SpeciesLists,
    WriteDistanceMatrix,
    Distributions,
    Describe,
    Profiler,
    Advisor,
    // Ordinations
    BrayCurtis,
    Cca,
    CompareScores,
    Dca,
    Nms,
    NmsRandomNumbers,
    NmsScores,
    Pca,
    Pcoa,
    Ra,
    Rda,
    WeightedAveraging,
    FuzzySetOrdination,
    // Groups
    ClusterAnalysis,
    TwoWayCluster,
    Twinspan,
    Mrpp,
    BlockedMrpp,
    IndicatorSpecies,
    BlockedIndicatorSpecies,
    MantelTest,
    PerManova,
    SumF,
    // Graph windows and their dialogs
    OrdinationGraphPreferences,
    CustomizeToolbar,
    Envelope,
    GridLines,
    PercentOfVariance,
    RotateByAngle,
    RotateGraph,
    RotateByVariable,
    SpeciesFrequencyCutoff,
    SuccessionalVectors,
    TickInterval,
    VariableCutoff,
    Vectors,
    ConvexHullsIntersection,
    GroupColors,
    HideCategories,
    ReorderCategories,
    ColorOrder,
    LegendSymbolOrder,
    EnvelopeFlexibility,
    ContourOverlay,
    HillTops,
    ConvexHulls,
    HideConvexHulls,
    Graph3DPreferences,
    Animation,
    DendrogramPreferences,
    DendrogramOutline,
    DendrogramPages,
    Scatterplot,
    DominanceCurves,
    ScatterplotPreferences,
    ScatterplotCategories,
    ScatterplotGroupColors,
    ScatterplotRange,
    LabelPoints,
    SelectBox,
    SpreadParameters,
    ScatterMatrixSetup,
    ScatterMatrixPreferences,
    BoxplotSetup,
    OutliersCutoff,
    BoxplotRange,
    BoxplotPreferences,
    DistributionsPreferences,
    DistributionsCategoryOrder,
    DistributionsRange,
    SpeciesCurvesPreferences,
    SpeciesCurvesRange,
    StressPreferences,
    NmsStressChart,
    SaveGraph,
    GraphFonts,
    AllFonts,
    Resolution,
    GrayScale,
    PageSetup,
    JpegCompression,
    TiffCompression,
    TopicCount
};

struct TopicPage {
    Topic topic;
    // The context number of the earlier help file; 0 for topics that were
    // named by text there.
    int number;
    std::string_view page;   // a file of the help folder
    std::string_view anchor; // an id in that page, or empty
};

// The whole table, one row per topic in the order of the enumeration.
std::span<const TopicPage> topicTable();

const TopicPage& topicPage(Topic topic);

// "page.html" or "page.html#anchor".
std::string pageReference(Topic topic);

// The topic of a context number read from a file (the advisor's queries);
// none when the number names no topic.
std::optional<Topic> topicForNumber(int number);

} // namespace help
