#include "main/core/MenuState.h"

namespace tavrel::app {
std::map<std::string, bool> EnabledMenuItems(const MenuState& s) {
    std::map<std::string, bool> e;
    const bool M = s.open[0], S = s.open[1], T = s.open[2];
    const bool R = s.open[3], C = s.open[4], Res = s.open[5];
    const bool anyMatrix = M || S || T;
    bool anySlot = false;
    for (bool o : s.open)
        anySlot = anySlot || o;

    bool anyReopen = false;
    for (int k = 0; k < 13; ++k) {
        if (k == 1)
            continue;
        e[ReopenMenuKeys[k]] = s.historyCount[k] > 0;
        anyReopen = anyReopen || s.historyCount[k] > 0;
    }
    e["Reopen"] = anyReopen;

    // Close
    e["CloseProject"] = s.project;
    for (int k = 0; k < 6; ++k)
        e[std::string("Close") + MenuSlotKeys[k]] = s.open[k];
    e["CloseAll"] = anySlot;
    e["SaveAll"] = anySlot;
    e["WindowCloseAll"] = anySlot;
    e["Close"] = anySlot || s.project;
    e["NMSStressChart"] = s.stressChartPicture;

    // Save
    e["SaveProject"] = s.project && !s.projectIsV6;
    bool anySave = e["SaveProject"];
    for (int k = 0; k < 3; ++k) {
        e[std::string("Save") + MenuSlotKeys[k]] = s.open[k] && s.editing[k];
        anySave = anySave || e[std::string("Save") + MenuSlotKeys[k]];
    }
    e["SaveResult"] = Res && !s.resultUnsaved && s.resultChanged;
    anySave = anySave || e["SaveResult"];
    e["Save"] = anySave;

    // Save As
    bool anySaveAs = e["SaveProject"];
    for (int k = 0; k < 5; ++k) {
        e[std::string("SaveAs") + MenuSlotKeys[k]] = s.open[k];
        anySaveAs = anySaveAs || s.open[k];
    }
    e["SaveAsResult"] = Res && !s.resultUnsaved;
    e["SaveAsResultTxt"] = Res && s.resultUnsaved;
    e["AppendResults"] = Res && s.resultUnsaved;
    e["AppendResultsBtn"] = Res && s.resultUnsaved;
    anySaveAs = anySaveAs || e["SaveAsResult"] || e["SaveAsResultTxt"] || e["SaveAll"];
    e["SaveAsMenu"] = anySaveAs;

    // Export and switching
    for (int k = 0; k < 3; ++k)
        e[std::string("Export") + MenuSlotKeys[k]] = s.open[k];
    e["Export"] = anyMatrix;
    e["SwitchMatrix"] = anyMatrix;

    for (const char* k : {"RecordBatchCommand", "NewBatchSet", "OpenBatchSet", "DeleteBatchSet"})
        e[k] = !s.batchRecording;

    // Print
    bool anyPrint = false;
    for (int k = 0; k < 5; ++k) {
        e[std::string("Print") + MenuSlotKeys[k]] = s.open[k];
        anyPrint = anyPrint || s.open[k];
    }
    e["PrintResult"] = e["SaveAsResult"];
    e["PrintResultTxt"] = e["SaveAsResultTxt"];
    anyPrint = anyPrint || e["PrintResult"] || e["PrintResultTxt"];
    e["Print"] = s.printer && anyPrint;
    e["PrintSetup"] = s.printer && anyPrint;

    for (const char* k : {"AdvisorMenu", "Wizard", "GroupsMenu", "BealsSmoothing", "DominanceCurves",
                          "TwoWayCluster", "MantelTest", "OrderedMatrix"})
        e[k] = M;
    e["EditMenu"] = s.anyChild;
    e["WindowMenu"] = s.anyChild;

    bool anyEdit = false, anyEnd = false, anyParams = false, anyRepair = false, anyToGraph = false;
    for (int k = 0; k < 3; ++k) {
        const std::string key = MenuSlotKeys[k];
        e["EditMatrix" + key] = s.open[k] && !s.editing[k];
        e["EndEditing" + key] = s.open[k] && s.editing[k];
        e["MatrixParameters" + key] = s.open[k];
        e["Repair" + key] = s.errors[k];
        e["MatrixToGraph" + key] = s.open[k];
        e["GoToCell" + key] = s.open[k];
        anyEdit = anyEdit || e["EditMatrix" + key];
        anyEnd = anyEnd || e["EndEditing" + key];
        anyParams = anyParams || s.open[k];
        anyRepair = anyRepair || s.errors[k];
        anyToGraph = anyToGraph || s.open[k];
    }
    e["EditMatrix"] = anyEdit;
    e["EndEditing"] = anyEnd;
    e["MatrixParameters"] = anyParams;
    e["RepairMatrix"] = anyRepair;
    e["SearchResults"] = Res;

    for (const char* k :
         {"ModifyMenu", "CategoricalCounts", "WriteDistanceMatrix", "MatrixToGraph", "GoToCell",
          "Scatterplot", "ScatterplotMatrix", "Distributions", "Boxplot", "FindDuplicateNames"})
        e[k] = anyMatrix;
    e["UnmatchedMainSecond"] = M && S;
    e["UnmatchedMainTraits"] = M && T;
    e["FindUnmatchedNames"] = e["UnmatchedMainSecond"] || e["UnmatchedMainTraits"];
    e["MultiplyMatrices"] = M && S;

    e["ToGraphRow"] = R;
    e["ToGraphCol"] = C;
    e["AppendGraphFile"] = R || C;
    e["GraphOrdination"] = M && R;
    e["Graph2D"] = M && R;
    e["Graph3D"] = M && R;
    e["ClusterDendrogram"] = s.dendrogramKnown;
    e["TwoWayDendrogram"] = s.twoWayKnown && M;
    e["SpeciesAreaCurves"] = s.speciesAreaKnown;
    e["NMSScreePlot"] = s.stressKnown;
    e["GraphMenu"] = e["GraphOrdination"] || e["ClusterDendrogram"] || e["TwoWayDendrogram"] ||
                     e["SpeciesAreaCurves"] || e["NMSScreePlot"] || anyMatrix || e["NMSStressChart"];
    // The per-matrix items of the Modify Data, Summary, Graph and Tools
    // menus follow their matrix; those of the main and second matrix
    // together need both.
    for (const char* prefix :
         {"Transformations", "Relativizations", "Transpose", "DeleteRows", "DeleteColumns",
          "MultiplyOrAddConstant", "RandomSample", "CategoricalToQuantitative", "QuantitativeToCategorical",
          "CategoricalToBinary", "RecodeCategorical", "ShuffleData", "Augment", "AppendTo", "WriteDistance",
          "CategoricalCounts", "Scatterplot", "ScatterplotMatrix", "Distributions", "Boxplot", "Duplicates"}) {
        for (int k = 0; k < 3; ++k)
            e[std::string(prefix) + MenuSlotKeys[k]] = s.open[k];
    }
    for (const char* prefix : {"DeleteRows", "RandomSample", "Scatterplot", "ScatterplotMatrix"})
        e[std::string(prefix) + "MainSecond"] = M && S;
    e.erase("RandomSampleTraits");
    e["DuplicatesBoth"] = M && S;
    e["FilteredByMain"] = M;
    e["FilteredBySecond"] = S;
    e["FilteredByTraits"] = T;
    e["AppendMatrix"] = anyMatrix;
    e["AugmentMatrix"] = anyMatrix;
    for (const char* k : {"Transformations", "Relativizations", "Transpose", "DeleteRows", "DeleteColumns",
                          "MultiplyOrAddConstant", "RandomSample", "CategoricalToQuantitative",
                          "QuantitativeToCategorical", "CategoricalToBinary", "RecodeCategorical", "ShuffleData"})
        e[k] = anyMatrix;
    e["RemoveModule"] = s.addIns > 0;
    e["AddInEntry"] = M;
    return e;
}

} // namespace tavrel::app
