/*
 * Answers two questions from one constant table: which page and section belong to a topic, and
 * which topic an old context number meant. The first is a direct lookup, with the topic's
 * enumeration value as the row index, and pageReference builds its text on top of it. The second
 * is a search through the rows in order. The two are not inverses of each other, because several
 * numbers stand in more than one row and some rows have no number, written as 0. The table never
 * changes after compilation, so the functions can be called in any order and from several threads
 * at once.
 */
#include "help/core/HelpTopics.h"

#include <array>

namespace help {
namespace {

// Where a context number served two dialogs in the earlier help file (the
// technical help and the box plot preferences, fuzzy set ordination and
// SumF), each dialog now has its own topic and page.
constexpr std::array<TopicPage, TopicCount> Table{{
    {Contents, 1, "index.html", ""},
    {FrequentlyAskedQuestions, 2010, "faq.html", ""},
    {WhatsNew, 2507, "whats-new.html", ""},
    {TechnicalHelp, 11004, "main-window.html", ""},
    {About, 11005, "main-window.html", ""},
    {InternetSupport, 11006, "main-window.html", ""},
    {GettingStarted, 6002, "main-window.html", ""},
    {Introduction, 2002, "index.html", ""},
    {DataPreparation, 10002, "data-preparing.html", ""},
    {MainPreferences, 6001, "main-window.html", ""},
    {HelpSystemPreferences, 11003, "index.html", ""},
    {NumberFormat, 6013, "data-preparing.html", ""},
    {MemoryRequirements, 1014, "main-window.html", ""},
    {ClearHistories, 11519, "main-window.html", ""},
    {RestoreAnalysisDefaults, 11521, "main-window.html", ""},
    {RestoreGraphsDefaults, 11523, "main-window.html", ""},
    {ImportVersion6Options, 11522, "main-window.html", ""},
    {PrintSetup, 4511, "main-window.html", ""},
    {SoftwareUpdate, 11002, "main-window.html", ""},
    {AddRemoveModule, 11511, "main-window.html", ""},
    {MatrixToGraph, 11501, "data-modification.html", ""},
    {FileMenu, 1004, "main-window.html", ""},
    {EditMenu, 10501, "data-editing.html", ""},
    {ModifyMenu, 3002, "data-modification.html", ""},
    {SummaryMenu, 3501, "summary-row-column.html", ""},
    {AdvisorMenu, 1502, "advisor.html", ""},
    {OrdinationMenu, 4001, "ordination-overview.html", ""},
    {GraphMenu, 4503, "graph-ordination.html", ""},
    {GroupsMenu, 5001, "cluster-analysis.html", ""},
    {TraitsMenu, 3522, "traits.html", ""},
    {ToolsMenu, 11501, "main-window.html", ""},
    {WindowMenu, 5501, "main-window.html", ""},
    {OptionsMenu, 6001, "main-window.html", ""},
    {HelpMenu, 11001, "index.html", ""},

    {OrdinationGraphHint, 6003, "graph-ordination.html", ""},
    {NmsScoresHint, 6004, "nms-scores.html", ""},
    {DendrogramGraphHint, 6005, "graph-dendrogram.html", ""},
    {SpeciesAreaGraphHint, 6006, "species-area.html", ""},
    {NmsStressGraphHint, 6007, "graph-nms-plots.html", ""},
    {MatchingNamesHint, 6009, "data-preparing.html", ""},

    {ImportFileType, 1010, "data-importing.html", ""},
    {ImportUnrecognizedFile, 1010, "data-importing.html", ""},
    {ExportFileType, 1011, "data-importing.html", ""},
    {ImportWk1, 10023, "data-importing.html", ""},
    {ImportCompact, 10012, "data-importing.html", ""},
    {ImportCondensed, 10026, "data-importing.html", ""},
    {ImportDatabaseList, 10028, "data-importing.html", ""},
    {ImportCsv, 10029, "data-importing.html", ""},
    {ImportExcel, 10025, "data-importing.html", ""},
    {ImportSimpleExcel, 10033, "data-importing.html", ""},
    {ExportCompact, 1031, "data-importing.html", ""},
    {ExportDatabaseList, 1032, "data-importing.html", ""},
    {ExportSimpleExcel, 1034, "data-importing.html", ""},
    {ReservedFileName, 1021, "data-importing.html", ""},
    {SwitchMatrix, 1015, "data-importing.html", ""},
    {NewProject, 1037, "projects.html", ""},
    {NewProjectExcelType, 1011, "projects.html", ""},
    {SaveAll, 1036, "projects.html", ""},
    {ExportProject, 1040, "projects.html", ""},
    {BatchProperties, 43, "batch.html", ""},
    {Batch, 43, "batch.html", ""},
    {GleanResults, 48, "batch.html", ""},

    {MatrixParameters, 10504, "data-preparing.html", ""},
    {MatrixErrors, 10036, "data-preparing.html", ""},
    {DuplicateNames, 11509, "data-preparing.html", ""},
    {ColumnTypeRefusal, 8515, "data-preparing.html", ""},
    {GoToCell, 11510, "data-editing.html", ""},
    {FindReplace, 10512, "data-editing.html", ""},
    {MainMatrixNotSaved, 3030, "data-modification.html", ""},
    {SecondMatrixNotSaved, 3031, "data-modification.html", ""},
    {GraphFileNotSaved, 3032, "data-modification.html", ""},
    {ResultsNotSaved, 3029, "data-editing.html", ""},
    {UseTemporaryFile, 3028, "data-modification.html", ""},
    {MatrixSizeWarning, 3004, "data-preparing.html", ""},

    {PowerTransformation, 3014, "transformations.html", ""},
    {LogTransformation, 3015, "transformations.html", ""},
    {ArcsineTransformation, 3016, "transformations.html", ""},
    {ArcsineSquareRootTransformation, 3017, "transformations.html", ""},
    {PresenceAbsenceTransformation, 3040, "transformations.html", ""},
    {GeneralRelativization, 3018, "relativizations.html", ""},
    {RelativizeByMaximum, 3019, "relativizations.html", ""},
    {AdjustToMean, 3020, "relativizations.html", ""},
    {AdjustToStandardDeviate, 3021, "relativizations.html", ""},
    {BinaryToMean, 3022, "relativizations.html", ""},
    {RankAdjustment, 3023, "relativizations.html", ""},
    {BinaryToMedian, 3024, "relativizations.html", ""},
    {WeightByUbiquity, 3025, "relativizations.html", ""},
    {InformationOfUbiquity, 3026, "relativizations.html", ""},
    {BealsSmoothing, 3027, "data-modification.html", ""},
    {DeleteFewerThanN, 3008, "data-modification.html", ""},
    {DeleteRowsColumns, 3009, "data-modification.html", ""},
    {DeleteFiltered, 3038, "data-modification.html", ""},
    {MultiplyOrAddConstant, 3010, "data-modification.html", ""},
    {ShuffleData, 3011, "data-modification.html", ""},
    {RandomSample, 3037, "data-modification.html", ""},
    {Transpose, 3005, "data-modification.html", ""},
    {MultiplyMatrices, 3004, "data-modification.html", ""},
    {AppendMatrix, 3039, "data-modification.html", ""},
    {AugmentMatrix, 3043, "data-modification.html", ""},
    {CategoricalToBinary, 3044, "data-modification.html", ""},
    {CategoricalToQuantitative, 3045, "data-modification.html", ""},
    {QuantitativeToCategorical, 3046, "data-modification.html", ""},
    {RecodeCategories, 3002, "data-modification.html", ""},

    {TraitsToBinary, 67, "traits.html", ""},
    {CombineTraits, 68, "traits.html", ""},
    {SuByTraits, 69, "traits.html", ""},
    {TraitDistances, 70, "traits.html", ""},
    {FunctionalDiversity, 71, "functional-diversity.html", ""},
    {FourthCorner, 72, "fourth-corner.html", ""},

    {CompactSummary, 3501, "summary-compact.html", ""},
    {RowColumnSummary, 3502, "summary-row-column.html", ""},
    {CategoricalCounts, 3522, "summary-row-column.html", ""},
    {OutlierAnalysis, 3508, "outlier-analysis.html", ""},
    {SpeciesArea, 3514, "species-area.html", ""},
    {SpeciesLists, 3515, "species-lists.html", ""},
    {WriteDistanceMatrix, 3521, "write-distance-matrix.html", ""},
    {Distributions, 3530, "graph-distributions.html", ""},
    {Describe, 4072, "summary-row-column.html", ""},
    {Profiler, 3146, "advisor.html", ""},
    {Advisor, 1503, "advisor.html", ""},

    {BrayCurtis, 4002, "bray-curtis.html", ""},
    {Cca, 4016, "cca.html", ""},
    {CompareScores, 4019, "compare-scores.html", ""},
    {Dca, 4025, "dca.html", ""},
    {Nms, 4028, "nms.html", ""},
    {NmsRandomNumbers, 4071, "randomization-tests.html", ""},
    {NmsScores, 4049, "nms-scores.html", ""},
    {Pca, 4037, "pca.html", ""},
    {Pcoa, 4060, "pcoa.html", ""},
    {Ra, 4040, "ra.html", ""},
    {Rda, 4067, "rda.html", ""},
    {WeightedAveraging, 4055, "weighted-averaging.html", ""},
    {FuzzySetOrdination, 56, "fso.html", ""},

    {ClusterAnalysis, 5003, "cluster-analysis.html", ""},
    {TwoWayCluster, 5048, "two-way-cluster.html", ""},
    {Twinspan, 5052, "twinspan.html", ""},
    {Mrpp, 5014, "mrpp.html", ""},
    {BlockedMrpp, 5037, "mrpp.html", ""},
    {IndicatorSpecies, 5010, "indicator-species.html", ""},
    {BlockedIndicatorSpecies, 16001, "indicator-species.html", ""},
    {MantelTest, 5033, "mantel.html", ""},
    {PerManova, 1001, "permanova.html", ""},
    {SumF, 56, "sumf.html", ""},

    {OrdinationGraph, 0, "graph-ordination.html", ""},
    {Graph3D, 0, "graph-3d.html", ""},
    {DendrogramWindow, 0, "graph-dendrogram.html", ""},
    {TwoWayDendrogram, 0, "graph-two-way.html", ""},
    {OrderedMatrix, 0, "graph-two-way.html", ""},
    {ScatterMatrix, 0, "graph-scatter-matrix.html", ""},
    {Boxplot, 40, "graph-boxplot.html", ""},
    {DistributionsPlot, 501, "graph-distributions.html", ""},
    {NmsScreePlot, 0, "graph-nms-plots.html", "scree-plot"},
    {SpeciesAreaCurves, 0, "species-area.html", ""},
    {OrdinationGraphPreferences, 0, "graph-ordination.html", ""},
    {CustomizeToolbar, 9502, "graph-ordination.html", ""},
    {Envelope, 38, "graph-ordination.html", ""},
    {GridLines, 4521, "graph-ordination.html", ""},
    {PercentOfVariance, 0, "graph-ordination.html", ""},
    {RotateByAngle, 0, "graph-ordination.html", ""},
    {RotateGraph, 0, "graph-ordination.html", ""},
    {RotateByVariable, 0, "graph-ordination.html", ""},
    {SpeciesFrequencyCutoff, 0, "graph-ordination.html", ""},
    {SuccessionalVectors, 0, "graph-ordination.html", ""},
    {TickInterval, 0, "graph-ordination.html", ""},
    {VariableCutoff, 0, "graph-ordination.html", ""},
    {Vectors, 4589, "graph-ordination.html", ""},
    {ConvexHullsIntersection, 0, "graph-ordination.html", ""},
    {GroupColors, 0, "graph-ordination.html", ""},
    {HideCategories, 0, "graph-ordination.html", ""},
    {ReorderCategories, 0, "graph-ordination.html", ""},
    {ColorOrder, 0, "graph-ordination.html", ""},
    {LegendSymbolOrder, 0, "graph-ordination.html", ""},
    {EnvelopeFlexibility, 0, "graph-ordination.html", ""},
    {ContourOverlay, 9013, "graph-ordination.html", ""},
    {HillTops, 9015, "graph-ordination.html", ""},
    {ConvexHulls, 9507, "graph-ordination.html", ""},
    {HideConvexHulls, 9510, "graph-ordination.html", ""},
    {Graph3DPreferences, 4523, "graph-3d.html", ""},
    {Animation, 34, "graph-3d.html", ""},
    {DendrogramPreferences, 4570, "graph-dendrogram.html", ""},
    {DendrogramOutline, 39, "graph-dendrogram.html", ""},
    {DendrogramPages, 0, "graph-dendrogram.html", ""},
    {Scatterplot, 2, "graph-scatterplot.html", ""},
    {DominanceCurves, 16, "graph-scatterplot.html", "dominance-curves"},
    {ScatterplotPreferences, 2, "graph-scatterplot.html", "preferences"},
    {ScatterplotCategories, 9501, "graph-scatterplot.html", "menus"},
    {ScatterplotGroupColors, 4543, "graph-scatterplot.html", "menus"},
    {ScatterplotRange, 5532, "graph-scatterplot.html", "menus"},
    {LabelPoints, 0, "graph-scatterplot.html", "working"},
    {SelectBox, 15, "graph-scatterplot.html", "working"},
    {SpreadParameters, 0, "graph-ordination.html", "saving"},
    {ScatterMatrixSetup, 4505, "graph-scatter-matrix.html", "opening"},
    {ScatterMatrixPreferences, 4511, "graph-scatter-matrix.html", "preferences"},
    {BoxplotSetup, 41, "graph-boxplot.html", "setup"},
    {OutliersCutoff, 0, "graph-boxplot.html", "reading"},
    {BoxplotRange, 4507, "graph-boxplot.html", "menus"},
    {BoxplotPreferences, 11004, "graph-boxplot.html", "preferences"},
    {DistributionsPreferences, 4523, "graph-distributions.html", "preferences"},
    {DistributionsCategoryOrder, 510, "graph-distributions.html", "menus"},
    {DistributionsRange, 4510, "graph-distributions.html", "menus"},
    {SpeciesCurvesPreferences, 4555, "species-area.html", ""},
    {SpeciesCurvesRange, 6, "species-area.html", ""},
    {StressPreferences, 4565, "graph-nms-plots.html", "scree-preferences"},
    {NmsStressChart, 14004, "graph-nms-plots.html", "stress-by-iteration"},
    {SaveGraph, 4506, "graph-output.html", "saving"},
    {GraphFonts, 4514, "graph-output.html", "fonts"},
    {AllFonts, 4570, "graph-output.html", "fonts"},
    {Resolution, 37, "graph-output.html", "resolution"},
    {GrayScale, 0, "graph-output.html", "black-and-white"},
    {PageSetup, 4512, "graph-output.html", "page-setup"},
    {JpegCompression, 0, "graph-output.html", "saving"},
    {TiffCompression, 0, "graph-output.html", "saving"},
}};

} // namespace

// Gives a view of the constant table without copying it. The table has static storage and its page
// and anchor texts are string literals, so the span, its rows and their string views stay valid
// for the whole run of the program. The array takes its length from TopicCount, not from the rows
// written out: a row left out would still compile, leaving a last row of zeros with an empty page,
// so a new topic needs its row added at the same time.
std::span<const TopicPage> topicTable() {
    return Table;
}

// Finds the row by position and does not look at the row's own topic field. This is right only
// while the rows stand in the order of the enumeration, so a topic inserted or moved in one must
// be inserted or moved at the same place in the other; otherwise the topics after it would open
// their neighbours' pages. For example, WhatsNew has the value 2 and takes the third row,
// "whats-new.html". The reference returned is to the table itself and does not expire.
const TopicPage& topicPage(Topic topic) {
    // The enumeration is based on int, so a value cast from elsewhere could be negative. Converted
    // to the unsigned size type, -1 becomes the largest possible index, and the single comparison
    // below then catches values beyond either end.
    const auto index = static_cast<std::size_t>(topic);
    // A value outside the table, TopicCount itself included, falls back to the contents page, so
    // callers get a usable row and need no error path. Contents has the value 0 and must keep the
    // first row for this to hold.
    return index < Table.size() ? Table[index] : Table[Contents];
}

// Joins the two parts of a row into the form used in links, relative to the help folder: neither
// the scheme nor the namespace of the compiled help is added here. A row with the page
// "graph-scatterplot.html" and the anchor "dominance-curves" gives
// "graph-scatterplot.html#dominance-curves". A topic outside the table gives "index.html", through
// the fallback in topicPage.
std::string pageReference(Topic topic) {
    const TopicPage& row = topicPage(topic);
    // A string of its own is needed because the row holds only views of constant text, to which
    // nothing can be appended.
    std::string reference(row.page);
    // The '#' is written only together with an anchor, so a topic that means the whole page gives
    // the bare file name, such as "faq.html". An anchor has a meaning only within its page:
    // "menus" is used for the scatterplot, box plot and distributions pages alike.
    if (!row.anchor.empty()) {
        reference += '#';
        reference += row.anchor;
    }
    return reference;
}

// Searches from the top and returns the first row with the number, so the order of the rows
// decides which topic a shared number means. For example, 56 stands for both FuzzySetOrdination
// and SumF and gives FuzzySetOrdination, and 6001 gives MainPreferences, not OptionsMenu, which
// comes later. Moving rows can therefore change what a number read from an existing file opens,
// even when no number is edited.
std::optional<Topic> topicForNumber(int number) {
    // Zero marks a row that has no number, and many rows carry it. Without this test a 0 would
    // match the first of them and open an unrelated page instead of reporting that there is no
    // topic. Negative numbers occur in no row, so they are refused here without a search.
    if (number <= 0)
        return std::nullopt;
    // A plain scan is needed because the rows follow the enumeration and their numbers are not
    // sorted: 2010 is followed by 2507, 11004 and later 6002. A binary search would miss entries.
    for (const TopicPage& row : Table)
        if (row.number == number)
            return row.topic;
    // An unknown number gives no topic at all, unlike topicPage, which falls back to the contents
    // page; the caller has to decide what to show instead.
    return std::nullopt;
}

} // namespace help
