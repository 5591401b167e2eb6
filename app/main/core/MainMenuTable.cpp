/*
 * Fills a CommandTable with the main menu: its menus, submenus, items, radio items and separators,
 * with their captions, shortcut keys, enabling rules and handlers. A function per menu, or per
 * pair or trio of small ones, calls TableBuilder, which stores a Command in the table and returns
 * an Entry through which the rule, check mark and handler are attached. Rules and handlers are
 * closures holding references to the MainMenuContext, so they see its current state and commands
 * when they run, and the context must outlive the table. Children name their parent by string.
 * MainMenuTable keeps one shared table over a context without commands, which the two lookup
 * functions at the end read.
 */
#include "main/core/MainMenuTable.h"

#include "help/core/HelpTopics.h"
#include "main/core/MainMenuCommands.h"
#include "main/core/MenuState.h"
#include "matrix/core/TChildParams.h"

#include <tuple>
#include <utility>

namespace tavrel::app {

namespace {

using Rule = std::function<bool(const MenuState&)>;
using Commands = MainMenuCommands;

// ---- Enabling rules ----------------------------------------------------------------

Rule slotOpen(int k) {
    // The slot number is captured by value, so the rule stays valid after this function returns.
    // It indexes the state directly with no range check, so k must be a valid slot number.
    return [k](const MenuState& s) { return s.open[k]; };
}
Rule notEditing(int k) {
    // False for a closed slot too. While a slot is open, exactly one of notEditing and editing
    // holds, so Edit Matrix and End Editing are never both offered for the same matrix.
    return [k](const MenuState& s) { return s.open[k] && !s.editing[k]; };
}
Rule editing(int k) {
    return [k](const MenuState& s) { return s.open[k] && s.editing[k]; };
}
Rule hasErrors(int k) {
    // Tests the error flag alone, not whether the slot is open, so whoever fills the state decides
    // what the flag says for a closed slot.
    return [k](const MenuState& s) { return s.errors[k]; };
}
bool mainOpen(const MenuState& s) {
    return s.open[MainSlot];
}
bool mainAndSecond(const MenuState& s) {
    return s.open[MainSlot] && s.open[SecondSlot];
}
bool mainAndRowFile(const MenuState& s) {
    return s.open[MainSlot] && s.open[RowSlot];
}
bool anyMatrix(const MenuState& s) {
    // Counts the main, second and traits matrices. An open graph file or result file does not make
    // this true; anySlot covers those.
    return s.open[MainSlot] || s.open[SecondSlot] || s.open[TraitsSlot];
}
bool anySlot(const MenuState& s) {
    // Walks the whole open array, so the graph files and the result file count as well as the
    // matrices. With nothing open the loop ends and the answer is false.
    for (bool o : s.open)
        if (o)
            return true;
    return false;
}
bool notRecording(const MenuState& s) {
    return !s.batchRecording;
}
bool resultNamed(const MenuState& s) {
    // Together with resultFresh this splits an open result file into two cases: exactly one of the
    // two holds while the slot is open, and neither when it is closed. The paired Result and
    // RESULT.TXT items rely on that split so as not to be enabled together.
    return s.open[ResultSlot] && !s.resultUnsaved;
}
bool resultFresh(const MenuState& s) {
    return s.open[ResultSlot] && s.resultUnsaved;
}
bool projectSavable(const MenuState& s) {
    // A version 6 project can be open and still not savable. Closing it tests s.project alone, so
    // such a project can be closed.
    return s.project && !s.projectIsV6;
}
bool anyChild(const MenuState& s) {
    // Reads a flag of its own in the state. It is not worked out from the slots, so it may differ
    // from anySlot.
    return s.anyChild;
}

// One entry while it is being defined: its rule, read from the context's
// state, and its command, run on the context's commands.
class Entry {
  public:
    Entry(Command& e, MainMenuContext& context) : e_(e), context_(context) {}
    Entry& when(Rule rule) {
        // The state is captured by reference and the rule by value: each call of enabled judges
        // the state as it is then, not as it was when the menu was built. A second call of when()
        // on the same entry replaces the first rule.
        e_.enabled = [&state = context_.state, rule = std::move(rule)] { return rule(state); };
        return *this;
    }
    // Enabled when any of its entries is.
    Entry& whenAnyEntry() {
        // Sets a flag and stores no rule, so what the entry shows follows from the rules given to
        // its children.
        e_.enabledByItems = true;
        return *this;
    }
    Entry& checkedWhen(Rule rule) {
        // Works like when(), but fills the check mark's test. The mark therefore follows the state
        // and is not switched by running the command.
        e_.checked = [&state = context_.state, rule = std::move(rule)] { return rule(state); };
        return *this;
    }
    // The two parameter packs are deduced separately, Params from the command's signature and Args
    // from the values given, so the types need not match exactly as long as they convert at the
    // call. A wrong number of arguments fails to compile.
    template <class... Params, class... Args>
    Entry& does(void (Commands::*command)(Params...), Args... args) {
        // The arguments are copied into the closure, which is what lets the loops below pass k or
        // a tag that is gone by the time the command runs. The context is captured by reference,
        // so commands set after the table is built are still found.
        e_.handler = [&context = context_, command, args...] {
            // Tested at each run, not at building. A context without commands gives a handler that
            // does nothing, which is what lets MainMenuTable build the full table just for
            // reading.
            if (context.commands)
                (context.commands->*command)(args...);
        };
        return *this;
    }

  private:
    // Refers to the command inside the table. Here each Entry is finished with before the next one
    // is added, so no code depends on the reference staying good after further adds.
    Command& e_;
    MainMenuContext& context_;
};

// Turns short calls into table entries. It holds only references to the table and the context, and
// the closures made through it do not refer to the builder, so it can be dropped once the entries
// are added.
class TableBuilder {
  public:
    TableBuilder(CommandTable& table, MainMenuContext& context) : table_(table), context_(context) {}

    // An empty parent marks a top-level menu. Of the kinds of entry made here, menus alone carry a
    // help topic, stored as the number of the enumerator.
    Entry menu(const char* name, const char* text, help::Topic topic) {
        return add("", name, text, "", CommandKind::Menu, static_cast<int>(topic));
    }
    // The name matters beyond lookup: the entries placed inside this submenu give the same string
    // as their parent.
    Entry sub(const std::string& parent, const std::string& name, const char* text) {
        return add(parent, name, text, "", CommandKind::Submenu);
    }
    // Without a following when() the entry gets no rule, and without does() it gets no handler;
    // both are then left as Command sets them up. An empty keys string means no shortcut.
    Entry item(const std::string& parent, const std::string& name, const char* text, const char* keys = "") {
        return add(parent, name, text, keys, CommandKind::Item);
    }
    Entry radio(const std::string& parent, const std::string& name, const char* text) {
        return add(parent, name, text, "", CommandKind::Radio);
    }
    // Separators all have an empty name, so a lookup by name cannot tell them apart.
    void bar(const std::string& parent) { add(parent, "", "", "", CommandKind::Separator); }
    // The three matrices as items of `parent`, named prefix + slot key,
    // each enabled by `rule` of its slot (none: always) and running
    // `command` on its slot.
    void matrices(const std::string& parent, const std::string& prefix, Rule (*rule)(int),
                  void (Commands::*command)(int), const char* traitsText = "&Traits Matrix") {
        // The order must match slot numbers 0, 1 and 2 and the first three MenuSlotKeys, since k
        // picks the caption, the name, the rule and the command's argument at once. For k = 2 the
        // caption is traitsText and the command receives 2.
        const char* texts[3] = {"&Main Matrix", "&Second Matrix", traitsText};
        for (int k = 0; k < 3; ++k) {
            // Kept in a variable because the rule is optional and cannot be part of one chain of
            // calls.
            Entry e = item(parent, prefix + MenuSlotKeys[k], texts[k]);
            e.does(command, k);
            // The function given is a maker of rules: it is called now with the slot number, and
            // the Rule it returns is what gets stored. With slotOpen and k = 1 the item follows
            // open[1].
            if (rule)
                e.when(rule(k));
        }
    }

  private:
    // The one place where entries reach the table. The topic is optional so that entries other
    // than menus can leave it empty, which differs from a topic numbered 0.
    Entry add(const std::string& parent, const std::string& name, const char* text, const char* keys,
              CommandKind kind, std::optional<int> topic = {}) {
        Command e;
        // The link to the parent is just a string. The compiler cannot notice a misspelt parent,
        // so a renamed menu or submenu needs the same change in all its children.
        e.parent = parent;
        e.name = name;
        e.text = text;
        e.shortcut = keys;
        e.kind = kind;
        e.helpTopic = topic;
        // The Entry is bound to the command the table hands back, not to the local e, which has
        // been moved from and ends with this function. Rules attached to e at this point would be
        // lost.
        return Entry(table_.add(std::move(e)), context_);
    }

    CommandTable& table_;
    MainMenuContext& context_;
};

void fileMenu(TableBuilder& t) {
    const std::string f = "FileMenu";
    t.menu("FileMenu", "&File", help::FileMenu);
    t.item(f, "NewProject", "&New Project").does(&Commands::NewProject);
    t.sub(f, "Open", "&Open");
    t.item("Open", "OpenProject", "Pr&oject").does(&Commands::OpenProject);
    t.bar("Open");
    // Listed in slot order: main, second, traits, graph row, graph column, result. The Close
    // submenu below reuses these captions with the same numbering.
    const char* openTexts[6] = {"&Main Matrix",    "&Second Matrix",     "&Traits Matrix",
                                "&Graph Row File", "Graph &Column File", "&Result File"};
    const char* openKeys[6] = {"F7", "F8", "F9", "F10", "Shift+F10", "F11"};
    // One index ties caption, key, name and argument together: k = 4 gives the graph column file,
    // Shift+F10 and OpenSlot(4). Reordering one array without the others would make an item open
    // the wrong kind of file.
    for (int k = 0; k < 6; ++k)
        t.item("Open", std::string("Open") + MenuSlotKeys[k], openTexts[k], openKeys[k])
            .does(&Commands::OpenSlot, k);
    t.item("Open", "OpenDendrogram", "&Dendrogram").does(&Commands::OpenDendrogram);
    t.item("Open", "OpenTwoWay", "Two &Way Dendrogram").does(&Commands::OpenTwoWay);
    t.item("Open", "OpenSpeciesArea", "S&pecies-Area Curves").does(&Commands::OpenSpeciesArea);
    t.item("Open", "OpenScree", "&NMS Scree Plot").does(&Commands::OpenScree);
    t.item("Open", "OpenDistributions", "Distri&butions Plot").does(&Commands::OpenDistributions);

    // The Reopen submenus fill from the file histories.
    t.sub(f, "Reopen", "&Reopen").whenAnyEntry();
    // These positions run parallel to ReopenMenuKeys and historyCount and are not slot numbers.
    // The project and the separator come first, so the main matrix, slot 0, is at 2 and the result
    // file, slot 5, is at 7.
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
        // Position 1 is the separator's. Keeping it in the numbering lets one index serve all
        // three arrays, and its history count is not read here.
        if (k == 1)
            t.bar("Reopen");
        else
            t.sub("Reopen", ReopenMenuKeys[k], reopenTexts[k]).when([k](const MenuState& s) {
                // An empty history disables its own submenu. When all of them are empty, Reopen
                // has no enabled entry left and is disabled through whenAnyEntry.
                return s.historyCount[k] > 0;
            });
    }

    t.sub(f, "Save", "&Save").whenAnyEntry();
    t.item("Save", "SaveProject", "Pr&oject").when(projectSavable).does(&Commands::SaveProject);
    t.bar("Save");
    // Save is tied to editing, not merely to being open: a matrix that is open but not being
    // edited is not offered here, though Save As still offers it.
    t.item("Save", "SaveMain", "&Main Matrix").when(editing(MainSlot)).does(&Commands::SaveSlot, 0);
    t.item("Save", "SaveSecond", "&Second Matrix").when(editing(SecondSlot)).does(&Commands::SaveSlot, 1);
    t.item("Save", "SaveTraits", "&Traits Matrix").when(editing(TraitsSlot)).does(&Commands::SaveSlot, 2);
    // Needs three things at once: the result slot open, the result already saved under a name, and
    // changes since. The 5 passed on is the result's place in the slot order.
    t.item("Save", "SaveResult", "&Result File")
        .when([](const MenuState& s) { return resultNamed(s) && s.resultChanged; })
        .does(&Commands::SaveSlot, 5);

    // Save As offers a savable project and every open slot.
    t.sub(f, "SaveAsMenu", "Sa&ve As").when([](const MenuState& s) {
        return projectSavable(s) || anySlot(s);
    });
    t.item("SaveAsMenu", "SaveAsProject", "Pr&oject").does(&Commands::SaveProjectAs);
    t.bar("SaveAsMenu");
    const char* saveAsTexts[6] = {"&Main:",      "&Second:",       "&Traits Matrix",
                                  "&Graph Row:", "Graph &Column:", "&Result:"};
    const char* saveAsKeys[6] = {"F5", "F6", "Ctrl+F6", "F2", "Ctrl+F2", "F3"};
    // The result slot takes resultNamed in place of slotOpen, leaving an unsaved result to the
    // RESULT.TXT item below. The Rule(...) wrapper is needed because the two branches of the
    // conditional must share a type, and one is a plain function.
    for (int k = 0; k < 6; ++k)
        t.item("SaveAsMenu", std::string("SaveAs") + MenuSlotKeys[k], saveAsTexts[k], saveAsKeys[k])
            .when(k == ResultSlot ? Rule(resultNamed) : slotOpen(k))
            .does(&Commands::SaveSlotAs, k);
    // 6 lies just past the slot numbers 0 to 5. It tells SaveSlotAs that the unsaved result is
    // meant, where 5 means the named one. PrintSlot is called with the same convention.
    t.item("SaveAsMenu", "SaveAsResultTxt", "R&ESULT.TXT").when(resultFresh).does(&Commands::SaveSlotAs, 6);
    t.bar("SaveAsMenu");
    t.item("SaveAsMenu", "SaveAll", "&All", "F12").when(anySlot).does(&Commands::SaveAll);

    t.sub(f, "Close", "&Close").whenAnyEntry();
    t.item("Close", "CloseProject", "&Project")
        .when([](const MenuState& s) { return s.project; })
        .does(&Commands::CloseProject);
    t.bar("Close");
    // Every slot closes under the plain slotOpen rule, the result file included, whether or not it
    // has been saved.
    for (int k = 0; k < 6; ++k)
        t.item("Close", std::string("Close") + MenuSlotKeys[k], openTexts[k])
            .when(slotOpen(k))
            .does(&Commands::CloseSlot, k);
    t.bar("Close");
    t.item("Close", "CloseAll", "&All").when(anySlot).does(&Commands::CloseAll);

    // Offered just while the open result is still unsaved; once it is named, this item is disabled
    // and Save As Result takes over.
    t.item(f, "AppendResults", "Append Res&ults", "F4").when(resultFresh).does(&Commands::AppendResults);
    t.sub(f, "Import", "&Import");
    // The null rule leaves the three items without a test, since a matrix can be imported into a
    // slot that is not open. Export below passes slotOpen instead.
    t.matrices("Import", "Import", nullptr, &Commands::ImportMatrix);
    t.sub(f, "Export", "&Export").when(anyMatrix);
    t.item("Export", "ExportProject", "Proj&ect").does(&Commands::ExportProject);
    t.bar("Export");
    t.matrices("Export", "Export", slotOpen, &Commands::ExportMatrix);
    t.item(f, "SwitchMatrix", "S&witch Matrix").when(anyMatrix).does(&Commands::SwitchMatrix);
    t.bar(f);
    // The four batch set items share notRecording, so none of them can be started from the menu
    // while a recording is under way. Gleaning results carries no such rule.
    t.item(f, "RecordBatchCommand", "Record &Batch Command")
        .when(notRecording)
        .does(&Commands::RecordBatchCommand);
    t.item(f, "NewBatchSet", "New Ba&tch Set").when(notRecording).does(&Commands::NewBatchSet);
    t.item(f, "OpenBatchSet", "Open Batc&h Set").when(notRecording).does(&Commands::OpenBatchSet);
    t.item(f, "DeleteBatchSet", "&Delete Batch Set").when(notRecording).does(&Commands::DeleteBatchSet);
    t.item(f, "GleanBatchResults", "&Glean Batch Results").does(&Commands::GleanBatchResults);
    t.bar(f);
    t.item(f, "DeleteFile", "De&lete File").does(&Commands::DeleteFile);
    t.item(f, "MemoryRequirements", "&Memory Requirements").does(&Commands::MemoryRequirements);
    t.bar(f);
    // Printing needs a printer and something open to print.
    const Rule canPrint = [](const MenuState& s) { return s.printer && anySlot(s); };
    // The printer is tested here and for Print Setup, while the items inside look just at their
    // slot. Moving an item out of this submenu would drop the printer test for it.
    t.sub(f, "Print", "&Print").when(canPrint);
    const char* printTexts[6] = {"&Main", "&Second", "Traits Matrix", "&Graph Row", "Graph &Col", "&Result"};
    // The empty strings hold the places of the traits matrix and the graph column file, which have
    // no print key. Removing them would shift the later keys onto the wrong slots.
    const char* printKeys[6] = {"Shift+F5", "Shift+F6", "", "Shift+F2", "", "Shift+F3"};
    for (int k = 0; k < 6; ++k)
        t.item("Print", std::string("Print") + MenuSlotKeys[k], printTexts[k], printKeys[k])
            .when(k == ResultSlot ? Rule(resultNamed) : slotOpen(k))
            .does(&Commands::PrintSlot, k);
    // The counterpart of the Result item above: of the two, one at most is enabled, depending on
    // whether the open result has been saved.
    t.item("Print", "PrintResultTxt", "R&ESULT.TXT", "Shift+F4")
        .when(resultFresh)
        .does(&Commands::PrintSlot, 6);
    t.item(f, "PrintSetup", "Pri&nt Setup").when(canPrint).does(&Commands::PrintSetup);
    t.bar(f);
    t.item(f, "Exit", "E&xit").does(&Commands::Exit);
}

void editMenu(TableBuilder& t) {
    const std::string e = "EditMenu";
    t.menu("EditMenu", "&Edit", help::EditMenu).when(anyChild);
    t.sub(e, "EditMatrix", "&Edit Matrix").whenAnyEntry();
    // For an open matrix this submenu and End Editing are complementary: starting to edit moves
    // the matrix from one to the other as soon as the state's editing flag changes.
    t.matrices("EditMatrix", "EditMatrix", notEditing, &Commands::EditMatrix);
    t.sub(e, "EndEditing", "En&d Editing Matrix").whenAnyEntry();
    t.matrices("EndEditing", "EndEditing", editing, &Commands::EndEditing);
    t.sub(e, "MatrixParameters", "&Matrix Parameters").whenAnyEntry();
    t.matrices("MatrixParameters", "MatrixParameters", slotOpen, &Commands::MatrixParameters);
    t.sub(e, "RepairMatrix", "Re&pair Matrix Errors").whenAnyEntry();
    // The items start with "Repair" and not with the submenu's own name. Searches by name have to
    // use the shorter form.
    t.matrices("RepairMatrix", "Repair", hasErrors, &Commands::RepairMatrix);
    t.bar(e);
    t.item(e, "Copy", "&Copy", "Ctrl+C").does(&Commands::Copy);
    t.item(e, "SelectAll", "Select &All", "Ctrl+A").does(&Commands::SelectAll);
    t.bar(e);
    // Works for an open result file whether it is named or still unsaved, so it tests the slot and
    // not resultNamed or resultFresh.
    t.item(e, "SearchResults", "&Search Results", "Ctrl+F")
        .when(slotOpen(ResultSlot))
        .does(&Commands::SearchResults);
}

void modifyMenu(TableBuilder& t) {
    const std::string m = "ModifyMenu";
    t.menu("ModifyMenu", "&Modify Data", help::ModifyMenu).when(anyMatrix);
    // Transformations and relativizations: a submenu per matrix, whose
    // opening chooses the matrix the command acts on.
    const char* matrixTexts[3] = {"&Main Matrix", "&Second Matrix", "&Traits Matrix"};
    t.sub(m, "Transformations", "&Transformations").whenAnyEntry();
    // The order carries meaning here: the number passed to the command is the position counted
    // from 1. Inserting or moving a line changes the transformation that the following items run.
    const std::pair<const char*, const char*> transformations[] = {
        {"PowerTransformation", "&Power Transformation"},
        {"LogTransformation", "&Logarithmic Transformation"},
        {"ArcsineTransformation", "&Arcsine Transformation"},
        {"ArcsineSquareroot", "Arcsine S&quareroot"},
        {"PresenceAbsence", "P&resence-absence"}};
    for (int k = 0; k < 3; ++k) {
        const std::string slot = MenuSlotKeys[k];
        const std::string sub = "Transformations" + slot;
        // The open test sits on the matrix's submenu, and the items under it have none of their
        // own.
        t.sub("Transformations", sub, matrixTexts[k]).when(slotOpen(k));
        int tag = 1; // the modify module's transformation numbers 1..5
        // The number is passed and then raised, and it starts again at 1 for each matrix.
        // Logarithmic is second in the list, so for the second matrix the item runs
        // Transformation(1, 2).
        for (const auto& [name, text] : transformations)
            t.item(sub, name + slot, text).does(&Commands::Transformation, k, tag++);
    }
    // The relativizations with the modify module's numbers (6 is Beals
    // smoothing, 9 is not on the menu).
    const std::tuple<const char*, const char*, int> relativizations[] = {
        {"GeneralRelativization", "&General Relativization", 7},
        {"RelativizationByMaximum", "&Relativization By Maximum", 8},
        {"AdjustToMean", "&Adjust To Mean", 10},
        {"AdjustToStandardDeviate", "A&djust To Standard Deviate", 11},
        {"BinaryToMean", "&Binary W/Respect To Mean", 12},
        {"RankAdjustment", "Ra&nk Adjustment", 13},
        {"BinaryToMedian", "B&inary W/Respect To Median", 14},
        {"VariatesByUbiquity", "&Variates By Ubiquity Row/Col", 15},
        {"InfoFunctionOfUbiquity", "In&fo Function Of Ubiquity", 16},
        {"Hellinger", "&Hellinger", 17}};
    t.sub(m, "Relativizations", "&Relativizations").whenAnyEntry();
    // Unlike the transformations, each line brings its own number, so the list can be reordered
    // without changing what an item does. Hellinger for the traits matrix runs Relativization(2,
    // 17).
    for (int k = 0; k < 3; ++k) {
        const std::string slot = MenuSlotKeys[k];
        const std::string sub = "Relativizations" + slot;
        t.sub("Relativizations", sub, matrixTexts[k]).when(slotOpen(k));
        for (const auto& [name, text, tag] : relativizations)
            t.item(sub, name + slot, text).does(&Commands::Relativization, k, tag);
    }
    // Uses the same command as the relativizations, with number 6, but stands apart because it is
    // offered for the main matrix alone, hence the fixed 0.
    t.item(m, "BealsSmoothing", "&Beals Smoothing").when(mainOpen).does(&Commands::Relativization, 0, 6);
    t.bar(m);
    t.sub(m, "Transpose", "Trans&pose").whenAnyEntry();
    // The last argument replaces the caption of the traits item and leaves the other two as they
    // are.
    t.matrices("Transpose", "Transpose", slotOpen, &Commands::Transpose, "&Traits Matix");
    // Delete Rows: 3 is the main and second matrices together; the
    // filtered deletion of a submenu of its own is always offered.
    t.sub(m, "DeleteRows", "Delete Ro&ws").when(anyMatrix);
    const char* deleteTexts[4] = {"&Main Matrix", "&Second Matrix", "&Traits Matrix",
                                  "Mai&n and Second Matrices"};
    // A separate list of name endings, because the pair of matrices at index 3 is not a slot;
    // MenuSlotKeys has a graph file at that index.
    const char* deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    // For k = 3 the rule is mainAndSecond, as slotOpen(3) would test the graph row file instead.
    // The command still receives 3 and must read it as the pair.
    for (int k = 0; k < 4; ++k) {
        const std::string sub = std::string("DeleteRows") + deleteKeys[k];
        t.sub("DeleteRows", sub, deleteTexts[k]).when(k < 3 ? slotOpen(k) : Rule(mainAndSecond));
        // The last argument chooses the direction: 0 for rows here, 1 for columns in the Delete
        // Columns submenus, which run the same two commands.
        t.item(sub, std::string("DeleteRowsFewerThanN") + deleteKeys[k], "&Fewer Than N Non-zero Values")
            .does(&Commands::DeleteFewerThanN, k, 0);
        t.item(sub, std::string("DeleteRowsYouSpecify") + deleteKeys[k], "&You Specify")
            .does(&Commands::DeleteYouSpecify, k, 0);
    }
    t.sub("DeleteRows", "DeleteRowsFiltered", "&Filtered");
    const char* filteredTexts[3] = {"Filtered By &Main Matrix", "Filtered By &Second Matrix",
                                    "Filtered By &Traits Matrix"};
    for (int k = 0; k < 3; ++k)
        t.item("DeleteRowsFiltered", std::string("FilteredBy") + MenuSlotKeys[k], filteredTexts[k])
            .when(slotOpen(k))
            .does(&Commands::DeleteFiltered, k);
    t.sub(m, "DeleteColumns", "Delete Co&lumns").whenAnyEntry();
    // Stops at 3, so columns are deleted from one matrix at a time; there is no entry for the main
    // and second matrices together.
    for (int k = 0; k < 3; ++k) {
        const std::string sub = std::string("DeleteColumns") + deleteKeys[k];
        t.sub("DeleteColumns", sub, deleteTexts[k]).when(slotOpen(k));
        t.item(sub, std::string("DeleteColumnsFewerThanN") + deleteKeys[k], "&Fewer Than N Non-zero Values")
            .does(&Commands::DeleteFewerThanN, k, 1);
        t.item(sub, std::string("DeleteColumnsYouSpecify") + deleteKeys[k], "&You Specify")
            .does(&Commands::DeleteYouSpecify, k, 1);
    }
    t.sub(m, "MultiplyOrAddConstant", "Multiply Or Add A &Constant").whenAnyEntry();
    t.matrices("MultiplyOrAddConstant", "MultiplyOrAddConstant", slotOpen, &Commands::MultiplyOrAddConstant);
    t.sub(m, "RandomSample", "Ra&ndom Sample").when(anyMatrix);
    t.item("RandomSample", "RandomSampleMain", "&Main Matrix")
        .when(slotOpen(MainSlot))
        .does(&Commands::RandomSample, 0);
    t.item("RandomSample", "RandomSampleSecond", "&Second Matrix")
        .when(slotOpen(SecondSlot))
        .does(&Commands::RandomSample, 1);
    // 3 again stands for the main and second matrices together, so 2 is skipped: there is no
    // random sample of the traits matrix.
    t.item("RandomSample", "RandomSampleMainSecond", "Mai&n and Second Matrices")
        .when(mainAndSecond)
        .does(&Commands::RandomSample, 3);
    t.bar(m);
    // The conversions with the modify module's numbers.
    const std::tuple<const char*, const char*, int> conversions[] = {
        {"CategoricalToQuantitative", "Categorical To &Quantitative", 26},
        {"QuantitativeToCategorical", "Quantitative To C&ategorical", 27},
        {"CategoricalToBinary", "Categorical To B&inary", 28}};
    // Nested the other way round from the transformations: a submenu per conversion, with the
    // matrices inside. The std::string around the key is needed because two character pointers
    // cannot be added. Categorical To Binary for the traits matrix runs Conversion(2, 28).
    for (const auto& [name, text, tag] : conversions) {
        t.sub(m, name, text).whenAnyEntry();
        for (int k = 0; k < 3; ++k)
            t.item(name, name + std::string(MenuSlotKeys[k]), matrixTexts[k])
                .when(slotOpen(k))
                .does(&Commands::Conversion, k, tag);
    }
    t.sub(m, "RecodeCategorical", "Recode Categorical &Variables").whenAnyEntry();
    t.matrices("RecodeCategorical", "RecodeCategorical", slotOpen, &Commands::RecodeCategorical);
    t.sub(m, "ShuffleData", "S&huffle Data").whenAnyEntry();
    t.matrices("ShuffleData", "ShuffleData", slotOpen, &Commands::ShuffleData);
    t.bar(m);
    t.sub(m, "AppendMatrix", "&Append Matrix").whenAnyEntry();
    const char* appendTexts[3] = {"To &Main Matrix", "To &Second Matrix", "To &Traits Matrix"};
    for (int k = 0; k < 3; ++k)
        t.item("AppendMatrix", std::string("AppendTo") + MenuSlotKeys[k], appendTexts[k])
            .when(slotOpen(k))
            .does(&Commands::AppendMatrix, k);
    t.sub(m, "AugmentMatrix", "A&ugment Matrix").whenAnyEntry();
    t.matrices("AugmentMatrix", "Augment", slotOpen, &Commands::AugmentMatrix);
    t.sub(m, "AppendGraphFile", "Append &Graph File").whenAnyEntry();
    // Here 3 and 4 are real slot numbers, the graph row and graph column files. This 3 must not be
    // confused with the 3 that means the main and second matrices in Delete Rows and Random
    // Sample.
    t.item("AppendGraphFile", "ToGraphRow", "To &Graph Row")
        .when(slotOpen(RowSlot))
        .does(&Commands::AppendGraphFile, 3);
    t.item("AppendGraphFile", "ToGraphCol", "To Graph &Col")
        .when(slotOpen(ColumnSlot))
        .does(&Commands::AppendGraphFile, 4);
    t.bar(m);
    // Both operands have to be open, so one matrix alone leaves the item disabled although the
    // Modify Data menu itself is available.
    t.item(m, "MultiplyMatrices", "&Multiply Matrices").when(mainAndSecond).does(&Commands::MultiplyMatrices);
}

void summaryMenu(TableBuilder& t) {
    const std::string s = "SummaryMenu";
    t.menu("SummaryMenu", "&Summary", help::SummaryMenu);
    // The summaries down to Species Lists have no rule, so the menu does not test whether a matrix
    // is open before running them. The two submenus after the separator do test their slots.
    t.item(s, "CompactFormatSummary", "&Compact-Format Data Summary").does(&Commands::CompactFormatSummary);
    t.item(s, "RowColumnSummary", "&Row And Column Summary").does(&Commands::RowColumnSummary);
    t.item(s, "OutlierAnalysis", "&Outlier Analysis").does(&Commands::OutlierAnalysis);
    t.item(s, "SpeciesAreaSummary", "&Species-Area Curves").does(&Commands::SpeciesAreaSummary);
    t.item(s, "SpeciesLists", "Species &Lists").does(&Commands::SpeciesLists);
    t.bar(s);
    t.sub(s, "WriteDistanceMatrix", "&Write Distance Matrix").whenAnyEntry();
    // The item names start with "WriteDistance", shorter than the submenu's name.
    t.matrices("WriteDistanceMatrix", "WriteDistance", slotOpen, &Commands::WriteDistanceMatrix);
    t.sub(s, "CategoricalCounts", "Ca&tegorical Counts").whenAnyEntry();
    t.matrices("CategoricalCounts", "CategoricalCounts", slotOpen, &Commands::CategoricalCounts);
}

void advisorMenu(TableBuilder& t) {
    // The main matrix is tested on the menu as a whole, which also covers Show Current Profile, an
    // item without a rule of its own.
    t.menu("AdvisorMenu", "&Advisor", help::AdvisorMenu).when(mainOpen);
    t.item("AdvisorMenu", "Wizard", "&Wizard").when(mainOpen).does(&Commands::Wizard);
    t.item("AdvisorMenu", "ShowCurrentProfile", "&Show Current Profile").does(&Commands::ShowCurrentProfile);
}

void ordinationMenu(TableBuilder& t) {
    const std::string o = "OrdinationMenu";
    // Neither the menu nor its items test the state, so the ordinations are offered with no matrix
    // open.
    t.menu("OrdinationMenu", "&Ordination", help::OrdinationMenu);
    t.item(o, "BrayCurtis", "&Bray-Curtis (Polar)").does(&Commands::BrayCurtis);
    t.item(o, "CCA", "&CCA").does(&Commands::CCA);
    t.item(o, "DCA", "&DCA (DECORANA)").does(&Commands::DCA);
    t.item(o, "NMS", "&NMS").does(&Commands::NMS);
    t.item(o, "NMSScores", "NMS &Scores").does(&Commands::NMSScores);
    t.item(o, "PCA", "&PCA").does(&Commands::PCA);
    t.item(o, "PCoA", "PC&oA").does(&Commands::PCoA);
    t.item(o, "RA", "&RA").does(&Commands::RA);
    t.item(o, "RDA", "R&DA").does(&Commands::RDA);
    t.item(o, "dbRDA", "dbRD&A").does(&Commands::dbRDA);
    t.item(o, "WeightedAveraging", "&Weighted Averaging (WA)").does(&Commands::WeightedAveraging);
    t.item(o, "FuzzySet", "&Fuzzy Set (FSO)").does(&Commands::FuzzySet);
    t.item(o, "CompareScores", "Co&mpare Scores").does(&Commands::CompareScores);
}

void graphMenu(TableBuilder& t) {
    const std::string g = "GraphMenu";
    // Has no condition of its own: it becomes available as soon as one graph below can be drawn,
    // for instance when a dendrogram is known although no matrix is open.
    t.menu("GraphMenu", "&Graph", help::GraphMenu).whenAnyEntry();
    t.sub(g, "GraphOrdination", "&Graph Ordination").whenAnyEntry();
    // Both ordination graphs need the main matrix and the graph row file; the graph column file is
    // not required.
    t.item("GraphOrdination", "Graph2D", "&2D").when(mainAndRowFile).does(&Commands::Graph2D);
    t.item("GraphOrdination", "Graph3D", "&3D").when(mainAndRowFile).does(&Commands::Graph3D);
    t.item(g, "ClusterDendrogram", "&Cluster Dendrogram")
        .when([](const MenuState& s) { return s.dendrogramKnown; })
        .does(&Commands::ClusterDendrogram);
    // Stricter than the plain dendrogram above: knowing the two-way file is not enough, the main
    // matrix has to be open too.
    t.item(g, "TwoWayDendrogram", "&Two-way Cluster Dendrogram")
        .when([](const MenuState& s) { return s.twoWayKnown && mainOpen(s); })
        .does(&Commands::TwoWayDendrogram);
    t.item(g, "OrderedMatrix", "&Ordered Main Matrix (Heat Map)")
        .when(mainOpen)
        .does(&Commands::OrderedMatrix);
    t.item(g, "SpeciesAreaCurves", "&Species-Area Curves")
        .when([](const MenuState& s) { return s.speciesAreaKnown; })
        .does(&Commands::SpeciesAreaCurves);
    t.item(g, "NMSScreePlot", "&NMS Scree Plot")
        .when([](const MenuState& s) { return s.stressKnown; })
        .does(&Commands::NMSScreePlot);
    t.item(g, "NMSStressChart", "NMS Stress by Iteration Graph")
        .when([](const MenuState& s) { return s.stressChartPicture; })
        .does(&Commands::NMSStressChart);
    t.bar(g);
    // The scatterplots' kinds: the slot, 3 the main and second together.
    for (const char* kind : {"Scatterplot", "ScatterplotMatrix"}) {
        // Made a std::string so that == below compares the text and not two addresses, and so that
        // the endings can be added to it.
        const std::string k = kind;
        // Both commands must have the same signature, since the conditional yields a single
        // pointer type and the four items below pass it one int.
        const auto command = k == "Scatterplot" ? &Commands::Scatterplot : &Commands::ScatterplotMatrix;
        t.sub(g, k, k == "Scatterplot" ? "&Scatterplot" : "Scatterplot &Matrix").whenAnyEntry();
        t.item(k, k + "Main", "&Main Matrix").when(slotOpen(MainSlot)).does(command, 0);
        t.item(k, k + "Second", "&Second Matrix").when(slotOpen(SecondSlot)).does(command, 1);
        // Listed before the traits matrix, so the arguments run 0, 1, 3, 2. The numbers follow the
        // meaning and not the order on the menu.
        t.item(k, k + "MainSecond", "Mai&n and Second Matrices").when(mainAndSecond).does(command, 3);
        t.item(k, k + "Traits", "&Traits Matrix").when(slotOpen(TraitsSlot)).does(command, 2);
    }
    t.sub(g, "Distributions", "&Distributions").whenAnyEntry();
    t.matrices("Distributions", "Distributions", slotOpen, &Commands::Distributions);
    t.sub(g, "Boxplot", "&Boxplot").whenAnyEntry();
    t.matrices("Boxplot", "Boxplot", slotOpen, &Commands::Boxplot);
    t.item(g, "DominanceCurves", "D&ominance Curves").when(mainOpen).does(&Commands::DominanceCurves);
}

void groupsAndTraitsMenus(TableBuilder& t) {
    const std::string r = "GroupsMenu";
    // The whole menu depends on the main matrix. Most items add no rule, so one moved to another
    // menu would need the test attached to itself.
    t.menu("GroupsMenu", "G&roups", help::GroupsMenu).when(mainOpen);
    t.item(r, "ClusterAnalysis", "&Cluster Analysis").does(&Commands::ClusterAnalysis);
    t.item(r, "TwoWayCluster", "Two-&way Cluster Analysis (TWCA)")
        .when(mainOpen)
        .does(&Commands::TwoWayCluster);
    t.item(r, "MRPP", "&MRPP").does(&Commands::MRPP);
    t.item(r, "MRBP", "&Blocked MRPP (MRBP)").does(&Commands::MRBP);
    t.item(r, "TWINSPAN", "&TWINSPAN").does(&Commands::TWINSPAN);
    t.item(r, "IndicatorSpeciesAnalysis", "&Indicator Species Analysis (ISA)")
        .does(&Commands::IndicatorSpeciesAnalysis);
    t.item(r, "BlockedIndicatorSpeciesAnalysis", "Blocked Indicator &Species Analysis")
        .does(&Commands::BlockedIndicatorSpeciesAnalysis);
    t.item(r, "MantelTest", "M&antel Test").when(mainOpen).does(&Commands::MantelTest);
    t.item(r, "PerMANOVA", "&PerMANOVA").does(&Commands::PerMANOVA);
    t.item(r, "SumF", "Sum&F").does(&Commands::SumF);

    const std::string tr = "TraitsMenu";
    t.menu("TraitsMenu", "&Traits", help::TraitsMenu);
    t.item(tr, "FourthCorner", "&Fourth Corner Analysis (FCA)").does(&Commands::FourthCorner);
    t.bar(tr);
    t.item(tr, "CreateTraitCombinations", "Create Trait &Combinations")
        .does(&Commands::CreateTraitCombinations);
    // The entry's name and its command differ here: lookups by name need CalculateSUxTraits, while
    // the handler runs CreateSUxTraitMatrix.
    t.item(tr, "CalculateSUxTraits", "Calculate &SU x Traits Matrix").does(&Commands::CreateSUxTraitMatrix);
    t.item(tr, "FunctionalDiversity", "F&unctional Diversity").does(&Commands::FunctionalDiversity);
    // The same call as the traits item under Categorical To Binary in Modify Data: slot 2,
    // conversion 28. The name differs so that each entry can be looked up, and this one has no
    // slot rule.
    t.item(tr, "TraitsCategoricalToBinary", "Categorical To &Binary").does(&Commands::Conversion, 2, 28);
    // Shares its command with the traits item of Write Distance Matrix in the Summary menu, with 2
    // fixed as the slot.
    t.item(tr, "SpeciesDistancesInTraitSpace", "Species &Distances In Trait Space")
        .does(&Commands::WriteDistanceMatrix, 2);
}

void toolsMenu(TableBuilder& t) {
    const std::string o = "ToolsMenu";
    t.menu("ToolsMenu", "T&ools", help::ToolsMenu);
    t.sub(o, "MatrixToGraph", "&Matrix To Graph").whenAnyEntry();
    t.matrices("MatrixToGraph", "MatrixToGraph", slotOpen, &Commands::MatrixToGraph);
    t.bar(o);
    t.sub(o, "FindUnmatchedNames", "Find &Unmatched Names").whenAnyEntry();
    // The argument numbers a comparison, not a slot: 1 compares the main and second matrices by
    // rows, 2 compares main columns with trait rows. Each needs both of its matrices open.
    t.item("FindUnmatchedNames", "UnmatchedMainSecond", "Mai&n and Second Rows")
        .when(mainAndSecond)
        .does(&Commands::FindUnmatched, 1);
    t.item("FindUnmatchedNames", "UnmatchedMainTraits", "Main Columns and &Trait Rows")
        .when([](const MenuState& s) { return s.open[MainSlot] && s.open[TraitsSlot]; })
        .does(&Commands::FindUnmatched, 2);
    t.sub(o, "FindDuplicateNames", "&Find Duplicate Names").whenAnyEntry();
    const char* dupTexts[4] = {"&Main Matrix", "&Second Matrix", "&Traits Matrix", "&Both Matrices"};
    const char* dupKeys[4] = {"Main", "Second", "Traits", "Both"};
    // Index 3 is the pair of matrices, enabled by mainAndSecond as in Delete Rows. The second
    // argument is 0 for rows, 1 for columns and 2 for both, so DuplicatesBothRowsAndColumns runs
    // FindDuplicateNames(3, 2).
    for (int k = 0; k < 4; ++k) {
        const std::string sub = std::string("Duplicates") + dupKeys[k];
        t.sub("FindDuplicateNames", sub, dupTexts[k]).when(k < 3 ? slotOpen(k) : Rule(mainAndSecond));
        t.item(sub, sub + "Rows", "&Rows").does(&Commands::FindDuplicateNames, k, 0);
        t.item(sub, sub + "Columns", "&Columns").does(&Commands::FindDuplicateNames, k, 1);
        t.item(sub, sub + "RowsAndColumns", "Rows &and Columns").does(&Commands::FindDuplicateNames, k, 2);
    }
    t.sub(o, "GoToCell", "&Go To Cell").whenAnyEntry();
    t.matrices("GoToCell", "GoToCell", slotOpen, &Commands::GoToCell);
    t.bar(o);
    t.item(o, "ViewBooklet", "View Getting Started &Booklet").does(&Commands::ViewBooklet);
    t.item(o, "ViewWorkFolder", "View &Application Data Folder").does(&Commands::ViewWorkFolder);
    t.item(o, "ViewDefaultFolder", "View &Default Folder").does(&Commands::ViewDefaultFolder);
    t.item(o, "ViewUserDataFolder", "View &User Data Folder").does(&Commands::ViewUserDataFolder);
    t.item(o, "ViewProgramFolder", "View &Executable Folder").does(&Commands::ViewProgramFolder);
    t.bar(o);
    t.item(o, "SetUserDataFolder", "&Set User Data Folder").does(&Commands::SetUserDataFolder);
    t.bar(o);
    t.item(o, "ClearHistories", "&Clear File Name Histories").does(&Commands::ClearHistories);
    t.item(o, "RestoreAnalysisDefaults", "Res&tore Version 7 Analysis Defaults")
        .does(&Commands::RestoreAnalysisDefaults);
    t.item(o, "Import6Options", "&Import Version 6 Analysis Options").does(&Commands::Import6Options);
    t.item(o, "RestoreGraphsDefaults", "Restore &Graphs Options Defaults")
        .does(&Commands::RestoreGraphsDefaults);
    t.bar(o);
    t.item(o, "AddModule", "Add M&odule").does(&Commands::AddModule);
    // Disabled while no add-in is counted. Adding a module has no such condition.
    t.item(o, "RemoveModule", "&Remove Module")
        .when([](const MenuState& s) { return s.addIns > 0; })
        .does(&Commands::RemoveModule);
}

void windowAndHelpMenus(TableBuilder& t) {
    const std::string w = "WindowMenu";
    t.menu("WindowMenu", "&Window", help::WindowMenu).when(anyChild);
    t.item(w, "Tile", "&Tile").does(&Commands::Tile);
    t.item(w, "Cascade", "C&ascade").does(&Commands::Cascade);
    t.item(w, "Arrange", "A&rrange").does(&Commands::Arrange);
    t.bar(w);
    // Runs the same command as CloseAll in the File menu under the same rule. It has a name of its
    // own, since names are how entries are looked up.
    t.item(w, "WindowCloseAll", "Cl&ose All").when(anySlot).does(&Commands::CloseAll);
    t.bar(w);
    // A choice's position is its value: it is compared with graphFilesChoice and passed to the
    // command. Changing the order changes what a stored choice means.
    const char* const choices[3][2] = {{"GraphRowOnly", "Graph R&ow File Only"},
                                       {"GraphColOnly", "Graph &Col File Only"},
                                       {"BothGraphFiles", "&Both Graph Files"}};
    // As the three values differ, one item at most is checked. Choosing an item just passes k to
    // the command; the mark moves when graphFilesChoice in the state changes.
    for (int k = 0; k < 3; ++k)
        t.radio(w, choices[k][0], choices[k][1])
            .checkedWhen([k](const MenuState& s) { return s.graphFilesChoice == k; })
            .does(&Commands::GraphFilesChoice, k);
    t.item(w, "Split", "&Split Vertically").does(&Commands::Split);

    // The one-item Options menu is added here, between Window and Help, to keep its place in the
    // order.
    t.menu("OptionsMenu", "O&ptions", help::OptionsMenu);
    t.item("OptionsMenu", "Preferences", "&Preferences").does(&Commands::Preferences);

    const std::string h = "HelpMenu";
    t.menu("HelpMenu", "&Help", help::HelpMenu);
    t.item(h, "Contents", "&Contents", "F1").does(&Commands::Contents);
    t.item(h, "FAQ", "&Frequently Asked Questions").does(&Commands::FrequentlyAskedQuestions);
    t.item(h, "WhatsNew", "&What's New").does(&Commands::WhatsNew);
    t.bar(h);
    t.item(h, "DiscussionGroup", "&Discussion Group").does(&Commands::DiscussionGroup);
    t.item(h, "WorkshopTraining", "&Workshop Training").does(&Commands::WorkshopTraining);
    t.item(h, "StepByStepBook", "Step-by-Step &Book").does(&Commands::StepByStepBook);
    t.item(h, "TavrelWebsite", "&Tavrel Website").does(&Commands::TavrelWebsite);
    t.item(h, "TechnicalSupport", "T&echnical Support").does(&Commands::TechnicalSupport);
    t.bar(h);
    t.item(h, "CheckForUpdates", "Check For &Software Updates").does(&Commands::CheckForUpdates);
    t.bar(h);
    t.item(h, "About", "&About").does(&Commands::About);
}

} // namespace

// The context must live as long as the table, because the rules and handlers keep references to
// it. The local builder may go at the end, as nothing stored refers to it.
void AddMainMenuEntries(CommandTable& table, MainMenuContext& context) {
    TableBuilder t(table, context);
    // The order of these calls is the order in which the menus enter the table, with Advisor
    // placed before Modify Data.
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
}

const CommandTable& MainMenuTable() {
    // Over a context of its own without commands: for the names, captions,
    // keys and places of the entries.
    static MainMenuContext context;
    // Declared after the context on purpose: statics are destroyed in reverse order, so the table
    // and its closures go before the context they refer to. It is built once, on the first call,
    // and shared from then on.
    static const CommandTable table = [] {
        CommandTable t;
        AddMainMenuEntries(t, context);
        return t;
    }();
    return table;
}

std::vector<std::string> MainMenuCommandNames() {
    return MainMenuTable().commandNames();
}

// For reading an entry's details. Handlers found here do nothing, being tied to the context
// without commands, and the rules judge that context's own state. To run a command, look in a
// table filled over a live context.
const Command* FindMainMenuEntry(const std::string& name) {
    return MainMenuTable().find(name);
}

} // namespace tavrel::app
