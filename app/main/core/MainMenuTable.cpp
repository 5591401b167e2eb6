#include "main/core/MainMenuTable.h"

#include "main/core/MenuState.h"

namespace tavrel::app {

namespace {

class TableBuilder {
  public:
    std::vector<MainMenuEntry> entries;

    void menu(const char* name, const char* text, help::Topic topic) {
        entries.push_back({"", name, text, "", MenuEntryKind::Menu, topic});
    }
    void sub(const std::string& parent, const std::string& name, const char* text) {
        entries.push_back({parent, name, text, "", MenuEntryKind::Submenu, {}});
    }
    void item(const std::string& parent, const std::string& name, const char* text, const char* keys = "") {
        entries.push_back({parent, name, text, keys, MenuEntryKind::Item, {}});
    }
    void radio(const std::string& parent, const std::string& name, const char* text) {
        entries.push_back({parent, name, text, "", MenuEntryKind::Radio, {}});
    }
    void bar(const std::string& parent) {
        entries.push_back({parent, "", "", "", MenuEntryKind::Separator, {}});
    }
    // The three matrices as items of `parent`, named prefix + slot key.
    void matrices(const std::string& parent, const std::string& prefix,
                  const char* traitsText = "&Traits Matrix") {
        item(parent, prefix + MenuSlotKeys[0], "&Main Matrix");
        item(parent, prefix + MenuSlotKeys[1], "&Second Matrix");
        item(parent, prefix + MenuSlotKeys[2], traitsText);
    }
};

void fileMenu(TableBuilder& t) {
    const std::string f = "FileMenu";
    t.menu("FileMenu", "&File", help::FileMenu);
    t.item(f, "NewProject", "&New Project");
    t.sub(f, "Open", "&Open");
    t.item("Open", "OpenProject", "Pr&oject");
    t.bar("Open");
    const char* openTexts[6] = {"&Main Matrix",    "&Second Matrix",     "&Traits Matrix",
                                "&Graph Row File", "Graph &Column File", "&Result File"};
    const char* openKeys[6] = {"F7", "F8", "F9", "F10", "Shift+F10", "F11"};
    for (int k = 0; k < 6; ++k)
        t.item("Open", std::string("Open") + MenuSlotKeys[k], openTexts[k], openKeys[k]);
    t.item("Open", "OpenDendrogram", "&Dendrogram");
    t.item("Open", "OpenTwoWay", "Two &Way Dendrogram");
    t.item("Open", "OpenSpeciesArea", "S&pecies-Area Curves");
    t.item("Open", "OpenScree", "&NMS Scree Plot");
    t.item("Open", "OpenDistributions", "Distri&butions Plot");

    // The Reopen submenus fill from the file histories.
    t.sub(f, "Reopen", "&Reopen");
    const char* reopenTexts[13] = {"Pr&oject",
                                   "",
                                   "&Main Matrix",
                                   "&Second Matrix",
                                   "&Traits Matrix",
                                   "&Graph Row File",
                                   "Graph &Column File",
                                   "&Result File",
                                   "&Dendrogram",
                                   "Two &Way Dendrogram",
                                   "S&pecies-Area Curves",
                                   "&NMS Scree Plot",
                                   "Distr&butions Plot"};
    for (int k = 0; k < 13; ++k) {
        if (k == 1)
            t.bar("Reopen");
        else
            t.sub("Reopen", ReopenMenuKeys[k], reopenTexts[k]);
    }

    t.sub(f, "Save", "&Save");
    t.item("Save", "SaveProject", "Pr&oject");
    t.bar("Save");
    t.item("Save", "SaveMain", "&Main Matrix");
    t.item("Save", "SaveSecond", "&Second Matrix");
    t.item("Save", "SaveTraits", "&Traits Matrix");
    t.item("Save", "SaveResult", "&Result File");

    t.sub(f, "SaveAsMenu", "Sa&ve As");
    t.item("SaveAsMenu", "SaveAsProject", "Pr&oject");
    t.bar("SaveAsMenu");
    const char* saveAsTexts[6] = {"&Main:",      "&Second:",       "&Traits Matrix",
                                  "&Graph Row:", "Graph &Column:", "&Result:"};
    const char* saveAsKeys[6] = {"F5", "F6", "Ctrl+F6", "F2", "Ctrl+F2", "F3"};
    for (int k = 0; k < 6; ++k)
        t.item("SaveAsMenu", std::string("SaveAs") + MenuSlotKeys[k], saveAsTexts[k], saveAsKeys[k]);
    t.item("SaveAsMenu", "SaveAsResultTxt", "R&ESULT.TXT");
    t.bar("SaveAsMenu");
    t.item("SaveAsMenu", "SaveAll", "&All", "F12");

    t.sub(f, "Close", "&Close");
    t.item("Close", "CloseProject", "&Project");
    t.bar("Close");
    for (int k = 0; k < 6; ++k)
        t.item("Close", std::string("Close") + MenuSlotKeys[k], openTexts[k]);
    t.bar("Close");
    t.item("Close", "CloseAll", "&All");

    t.item(f, "AppendResults", "Append Res&ults", "F4");
    t.sub(f, "Import", "&Import");
    t.matrices("Import", "Import");
    t.sub(f, "Export", "&Export");
    t.item("Export", "ExportProject", "Proj&ect");
    t.bar("Export");
    t.matrices("Export", "Export");
    t.item(f, "SwitchMatrix", "S&witch Matrix");
    t.bar(f);
    t.item(f, "RecordBatchCommand", "Record &Batch Command");
    t.item(f, "NewBatchSet", "New Ba&tch Set");
    t.item(f, "OpenBatchSet", "Open Batc&h Set");
    t.item(f, "DeleteBatchSet", "&Delete Batch Set");
    t.item(f, "GleanBatchResults", "&Glean Batch Results");
    t.bar(f);
    t.item(f, "DeleteFile", "De&lete File");
    t.item(f, "MemoryRequirements", "&Memory Requirements");
    t.bar(f);
    t.sub(f, "Print", "&Print");
    const char* printTexts[6] = {"&Main", "&Second", "Traits Matrix", "&Graph Row", "Graph &Col", "&Result"};
    const char* printKeys[6] = {"Shift+F5", "Shift+F6", "", "Shift+F2", "", "Shift+F3"};
    for (int k = 0; k < 6; ++k)
        t.item("Print", std::string("Print") + MenuSlotKeys[k], printTexts[k], printKeys[k]);
    t.item("Print", "PrintResultTxt", "R&ESULT.TXT", "Shift+F4");
    t.item(f, "PrintSetup", "Pri&nt Setup");
    t.bar(f);
    t.item(f, "Exit", "E&xit");
}

void editMenu(TableBuilder& t) {
    const std::string e = "EditMenu";
    t.menu("EditMenu", "&Edit", help::EditMenu);
    t.sub(e, "EditMatrix", "&Edit Matrix");
    t.matrices("EditMatrix", "EditMatrix");
    t.sub(e, "EndEditing", "En&d Editing Matrix");
    t.matrices("EndEditing", "EndEditing");
    t.sub(e, "MatrixParameters", "&Matrix Parameters");
    t.matrices("MatrixParameters", "MatrixParameters");
    t.sub(e, "RepairMatrix", "Re&pair Matrix Errors");
    t.matrices("RepairMatrix", "Repair");
    t.bar(e);
    t.item(e, "Copy", "&Copy", "Ctrl+C");
    t.item(e, "SelectAll", "Select &All", "Ctrl+A");
    t.bar(e);
    t.item(e, "SearchResults", "&Search Results", "Ctrl+F");
}

void modifyMenu(TableBuilder& t) {
    const std::string m = "ModifyMenu";
    t.menu("ModifyMenu", "&Modify Data", help::ModifyMenu);
    // Transformations and relativizations: a submenu per matrix, whose
    // opening chooses the matrix the command acts on.
    t.sub(m, "Transformations", "&Transformations");
    for (int k = 0; k < 3; ++k) {
        const std::string slot = MenuSlotKeys[k];
        const std::string sub = "Transformations" + slot;
        t.sub("Transformations", sub, k == 0 ? "&Main Matrix" : k == 1 ? "&Second Matrix" : "&Traits Matrix");
        t.item(sub, "PowerTransformation" + slot, "&Power Transformation");
        t.item(sub, "LogTransformation" + slot, "&Logarithmic Transformation");
        t.item(sub, "ArcsineTransformation" + slot, "&Arcsine Transformation");
        t.item(sub, "ArcsineSquareroot" + slot, "Arcsine S&quareroot");
        t.item(sub, "PresenceAbsence" + slot, "P&resence-absence");
    }
    t.sub(m, "Relativizations", "&Relativizations");
    for (int k = 0; k < 3; ++k) {
        const std::string slot = MenuSlotKeys[k];
        const std::string sub = "Relativizations" + slot;
        t.sub("Relativizations", sub, k == 0 ? "&Main Matrix" : k == 1 ? "&Second Matrix" : "&Traits Matrix");
        t.item(sub, "GeneralRelativization" + slot, "&General Relativization");
        t.item(sub, "RelativizationByMaximum" + slot, "&Relativization By Maximum");
        t.item(sub, "AdjustToMean" + slot, "&Adjust To Mean");
        t.item(sub, "AdjustToStandardDeviate" + slot, "A&djust To Standard Deviate");
        t.item(sub, "BinaryToMean" + slot, "&Binary W/Respect To Mean");
        t.item(sub, "RankAdjustment" + slot, "Ra&nk Adjustment");
        t.item(sub, "BinaryToMedian" + slot, "B&inary W/Respect To Median");
        t.item(sub, "VariatesByUbiquity" + slot, "&Variates By Ubiquity Row/Col");
        t.item(sub, "InfoFunctionOfUbiquity" + slot, "In&fo Function Of Ubiquity");
        t.item(sub, "Hellinger" + slot, "&Hellinger");
    }
    t.item(m, "BealsSmoothing", "&Beals Smoothing");
    t.bar(m);
    t.sub(m, "Transpose", "Trans&pose");
    t.matrices("Transpose", "Transpose", "&Traits Matix");
    t.sub(m, "DeleteRows", "Delete Ro&ws");
    const char* deleteTexts[4] = {"&Main Matrix", "&Second Matrix", "&Traits Matrix",
                                  "Mai&n and Second Matrices"};
    const char* deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    for (int k = 0; k < 4; ++k) {
        const std::string sub = std::string("DeleteRows") + deleteKeys[k];
        t.sub("DeleteRows", sub, deleteTexts[k]);
        t.item(sub, std::string("DeleteRowsFewerThanN") + deleteKeys[k], "&Fewer Than N Non-zero Values");
        t.item(sub, std::string("DeleteRowsYouSpecify") + deleteKeys[k], "&You Specify");
    }
    t.sub("DeleteRows", "DeleteRowsFiltered", "&Filtered");
    t.item("DeleteRowsFiltered", "FilteredByMain", "Filtered By &Main Matrix");
    t.item("DeleteRowsFiltered", "FilteredBySecond", "Filtered By &Second Matrix");
    t.item("DeleteRowsFiltered", "FilteredByTraits", "Filtered By &Traits Matrix");
    t.sub(m, "DeleteColumns", "Delete Co&lumns");
    for (int k = 0; k < 3; ++k) {
        const std::string sub = std::string("DeleteColumns") + deleteKeys[k];
        t.sub("DeleteColumns", sub, deleteTexts[k]);
        t.item(sub, std::string("DeleteColumnsFewerThanN") + deleteKeys[k], "&Fewer Than N Non-zero Values");
        t.item(sub, std::string("DeleteColumnsYouSpecify") + deleteKeys[k], "&You Specify");
    }
    t.sub(m, "MultiplyOrAddConstant", "Multiply Or Add A &Constant");
    t.matrices("MultiplyOrAddConstant", "MultiplyOrAddConstant");
    t.sub(m, "RandomSample", "Ra&ndom Sample");
    t.item("RandomSample", "RandomSampleMain", "&Main Matrix");
    t.item("RandomSample", "RandomSampleSecond", "&Second Matrix");
    t.item("RandomSample", "RandomSampleMainSecond", "Mai&n and Second Matrices");
    t.bar(m);
    t.sub(m, "CategoricalToQuantitative", "Categorical To &Quantitative");
    t.matrices("CategoricalToQuantitative", "CategoricalToQuantitative");
    t.sub(m, "QuantitativeToCategorical", "Quantitative To C&ategorical");
    t.matrices("QuantitativeToCategorical", "QuantitativeToCategorical");
    t.sub(m, "CategoricalToBinary", "Categorical To B&inary");
    t.matrices("CategoricalToBinary", "CategoricalToBinary");
    t.sub(m, "RecodeCategorical", "Recode Categorical &Variables");
    t.matrices("RecodeCategorical", "RecodeCategorical");
    t.sub(m, "ShuffleData", "S&huffle Data");
    t.matrices("ShuffleData", "ShuffleData");
    t.bar(m);
    t.sub(m, "AppendMatrix", "&Append Matrix");
    t.item("AppendMatrix", "AppendToMain", "To &Main Matrix");
    t.item("AppendMatrix", "AppendToSecond", "To &Second Matrix");
    t.item("AppendMatrix", "AppendToTraits", "To &Traits Matrix");
    t.sub(m, "AugmentMatrix", "A&ugment Matrix");
    t.matrices("AugmentMatrix", "Augment");
    t.sub(m, "AppendGraphFile", "Append &Graph File");
    t.item("AppendGraphFile", "ToGraphRow", "To &Graph Row");
    t.item("AppendGraphFile", "ToGraphCol", "To Graph &Col");
    t.bar(m);
    t.item(m, "MultiplyMatrices", "&Multiply Matrices");
}

void summaryMenu(TableBuilder& t) {
    const std::string s = "SummaryMenu";
    t.menu("SummaryMenu", "&Summary", help::SummaryMenu);
    t.item(s, "CompactFormatSummary", "&Compact-Format Data Summary");
    t.item(s, "RowColumnSummary", "&Row And Column Summary");
    t.item(s, "OutlierAnalysis", "&Outlier Analysis");
    t.item(s, "SpeciesAreaSummary", "&Species-Area Curves");
    t.item(s, "SpeciesLists", "Species &Lists");
    t.bar(s);
    t.sub(s, "WriteDistanceMatrix", "&Write Distance Matrix");
    t.matrices("WriteDistanceMatrix", "WriteDistance");
    t.sub(s, "CategoricalCounts", "Ca&tegorical Counts");
    t.matrices("CategoricalCounts", "CategoricalCounts");
}

void advisorMenu(TableBuilder& t) {
    t.menu("AdvisorMenu", "&Advisor", help::AdvisorMenu);
    t.item("AdvisorMenu", "Wizard", "&Wizard");
    t.item("AdvisorMenu", "ShowCurrentProfile", "&Show Current Profile");
}

void ordinationMenu(TableBuilder& t) {
    const std::string o = "OrdinationMenu";
    t.menu("OrdinationMenu", "&Ordination", help::OrdinationMenu);
    t.item(o, "BrayCurtis", "&Bray-Curtis (Polar)");
    t.item(o, "CCA", "&CCA");
    t.item(o, "DCA", "&DCA (DECORANA)");
    t.item(o, "NMS", "&NMS");
    t.item(o, "NMSScores", "NMS &Scores");
    t.item(o, "PCA", "&PCA");
    t.item(o, "PCoA", "PC&oA");
    t.item(o, "RA", "&RA");
    t.item(o, "RDA", "R&DA");
    t.item(o, "dbRDA", "dbRD&A");
    t.item(o, "WeightedAveraging", "&Weighted Averaging (WA)");
    t.item(o, "FuzzySet", "&Fuzzy Set (FSO)");
    t.item(o, "CompareScores", "Co&mpare Scores");
}

void graphMenu(TableBuilder& t) {
    const std::string g = "GraphMenu";
    t.menu("GraphMenu", "&Graph", help::GraphMenu);
    t.sub(g, "GraphOrdination", "&Graph Ordination");
    t.item("GraphOrdination", "Graph2D", "&2D");
    t.item("GraphOrdination", "Graph3D", "&3D");
    t.item(g, "ClusterDendrogram", "&Cluster Dendrogram");
    t.item(g, "TwoWayDendrogram", "&Two-way Cluster Dendrogram");
    t.item(g, "OrderedMatrix", "&Ordered Main Matrix (Heat Map)");
    t.item(g, "SpeciesAreaCurves", "&Species-Area Curves");
    t.item(g, "NMSScreePlot", "&NMS Scree Plot");
    t.item(g, "NMSStressChart", "NMS Stress by Iteration Graph");
    t.bar(g);
    for (const char* kind : {"Scatterplot", "ScatterplotMatrix"}) {
        const std::string k = kind;
        t.sub(g, k, k == "Scatterplot" ? "&Scatterplot" : "Scatterplot &Matrix");
        t.item(k, k + "Main", "&Main Matrix");
        t.item(k, k + "Second", "&Second Matrix");
        t.item(k, k + "MainSecond", "Mai&n and Second Matrices");
        t.item(k, k + "Traits", "&Traits Matrix");
    }
    t.sub(g, "Distributions", "&Distributions");
    t.matrices("Distributions", "Distributions");
    t.sub(g, "Boxplot", "&Boxplot");
    t.matrices("Boxplot", "Boxplot");
    t.item(g, "DominanceCurves", "D&ominance Curves");
}

void groupsAndTraitsMenus(TableBuilder& t) {
    const std::string r = "GroupsMenu";
    t.menu("GroupsMenu", "G&roups", help::GroupsMenu);
    t.item(r, "ClusterAnalysis", "&Cluster Analysis");
    t.item(r, "TwoWayCluster", "Two-&way Cluster Analysis (TWCA)");
    t.item(r, "MRPP", "&MRPP");
    t.item(r, "MRBP", "&Blocked MRPP (MRBP)");
    t.item(r, "TWINSPAN", "&TWINSPAN");
    t.item(r, "IndicatorSpeciesAnalysis", "&Indicator Species Analysis (ISA)");
    t.item(r, "BlockedIndicatorSpeciesAnalysis", "Blocked Indicator &Species Analysis");
    t.item(r, "MantelTest", "M&antel Test");
    t.item(r, "PerMANOVA", "&PerMANOVA");
    t.item(r, "SumF", "Sum&F");

    const std::string tr = "TraitsMenu";
    t.menu("TraitsMenu", "&Traits", help::TraitsMenu);
    t.item(tr, "FourthCorner", "&Fourth Corner Analysis (FCA)");
    t.bar(tr);
    t.item(tr, "CreateTraitCombinations", "Create Trait &Combinations");
    t.item(tr, "CalculateSUxTraits", "Calculate &SU x Traits Matrix");
    t.item(tr, "FunctionalDiversity", "F&unctional Diversity");
    t.item(tr, "TraitsCategoricalToBinary", "Categorical To &Binary");
    t.item(tr, "SpeciesDistancesInTraitSpace", "Species &Distances In Trait Space");
}

void toolsMenu(TableBuilder& t) {
    const std::string o = "ToolsMenu";
    t.menu("ToolsMenu", "T&ools", help::ToolsMenu);
    t.sub(o, "MatrixToGraph", "&Matrix To Graph");
    t.matrices("MatrixToGraph", "MatrixToGraph");
    t.bar(o);
    t.sub(o, "FindUnmatchedNames", "Find &Unmatched Names");
    t.item("FindUnmatchedNames", "UnmatchedMainSecond", "Mai&n and Second Rows");
    t.item("FindUnmatchedNames", "UnmatchedMainTraits", "Main Columns and &Trait Rows");
    t.sub(o, "FindDuplicateNames", "&Find Duplicate Names");
    const char* dupTexts[4] = {"&Main Matrix", "&Second Matrix", "&Traits Matrix", "&Both Matrices"};
    const char* dupKeys[4] = {"Main", "Second", "Traits", "Both"};
    for (int k = 0; k < 4; ++k) {
        const std::string sub = std::string("Duplicates") + dupKeys[k];
        t.sub("FindDuplicateNames", sub, dupTexts[k]);
        t.item(sub, sub + "Rows", "&Rows");
        t.item(sub, sub + "Columns", "&Columns");
        t.item(sub, sub + "RowsAndColumns", "Rows &and Columns");
    }
    t.sub(o, "GoToCell", "&Go To Cell");
    t.matrices("GoToCell", "GoToCell");
    t.bar(o);
    t.item(o, "ViewBooklet", "View Getting Started &Booklet");
    t.item(o, "ViewWorkFolder", "View &Application Data Folder");
    t.item(o, "ViewDefaultFolder", "View &Default Folder");
    t.item(o, "ViewUserDataFolder", "View &User Data Folder");
    t.item(o, "ViewProgramFolder", "View &Executable Folder");
    t.bar(o);
    t.item(o, "SetUserDataFolder", "&Set User Data Folder");
    t.bar(o);
    t.item(o, "ClearHistories", "&Clear File Name Histories");
    t.item(o, "RestoreAnalysisDefaults", "Res&tore Version 7 Analysis Defaults");
    t.item(o, "Import6Options", "&Import Version 6 Analysis Options");
    t.item(o, "RestoreGraphsDefaults", "Restore &Graphs Options Defaults");
    t.bar(o);
    t.item(o, "AddModule", "Add M&odule");
    t.item(o, "RemoveModule", "&Remove Module");
}

void windowAndHelpMenus(TableBuilder& t) {
    const std::string w = "WindowMenu";
    t.menu("WindowMenu", "&Window", help::WindowMenu);
    t.item(w, "Tile", "&Tile");
    t.item(w, "Cascade", "C&ascade");
    t.item(w, "Arrange", "A&rrange");
    t.bar(w);
    t.item(w, "WindowCloseAll", "Cl&ose All");
    t.bar(w);
    t.radio(w, "GraphRowOnly", "Graph R&ow File Only");
    t.radio(w, "GraphColOnly", "Graph &Col File Only");
    t.radio(w, "BothGraphFiles", "&Both Graph Files");
    t.item(w, "Split", "&Split Vertically");

    t.menu("OptionsMenu", "O&ptions", help::OptionsMenu);
    t.item("OptionsMenu", "Preferences", "&Preferences");

    const std::string h = "HelpMenu";
    t.menu("HelpMenu", "&Help", help::HelpMenu);
    t.item(h, "Contents", "&Contents", "F1");
    t.item(h, "FAQ", "&Frequently Asked Questions");
    t.item(h, "WhatsNew", "&What's New");
    t.bar(h);
    t.item(h, "DiscussionGroup", "&Discussion Group");
    t.item(h, "WorkshopTraining", "&Workshop Training");
    t.item(h, "StepByStepBook", "Step-by-Step &Book");
    t.item(h, "TavrelWebsite", "&Tavrel Website");
    t.item(h, "TechnicalSupport", "T&echnical Support");
    t.bar(h);
    t.item(h, "CheckForUpdates", "Check For &Software Updates");
    t.bar(h);
    t.item(h, "About", "&About");
}

std::vector<MainMenuEntry> buildTable() {
    TableBuilder t;
    fileMenu(t);
    editMenu(t);
    advisorMenu(t);
    modifyMenu(t);
    summaryMenu(t);
    ordinationMenu(t);
    graphMenu(t);
    groupsAndTraitsMenus(t);
    toolsMenu(t);
    windowAndHelpMenus(t);
    return t.entries;
}

} // namespace

const std::vector<MainMenuEntry>& MainMenuTable() {
    static const std::vector<MainMenuEntry> table = buildTable();
    return table;
}

std::vector<std::string> MainMenuCommandNames() {
    std::vector<std::string> names;
    for (const MainMenuEntry& e : MainMenuTable())
        if (e.kind == MenuEntryKind::Item || e.kind == MenuEntryKind::Radio)
            names.push_back(e.name);
    return names;
}

const MainMenuEntry* FindMainMenuEntry(const std::string& name) {
    for (const MainMenuEntry& e : MainMenuTable())
        if (e.name == name)
            return &e;
    return nullptr;
}

} // namespace tavrel::app
