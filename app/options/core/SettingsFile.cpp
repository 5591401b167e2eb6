/*
 * Moves the program's settings between their records in memory and the sections of an INI file.
 * Readers give each missing key a default, and writers use the same section and key names, so a
 * name changed on one side alone loses the setting. The program file and the project file share
 * the section helpers: the program calls cover options, fonts and windows, the project calls cover
 * folders, histories and matrix files. Graph files in the work folder also get a stamp, and
 * dropReplacedGraphFiles must run after the project settings are read, because it judges the paths
 * they load.
 */
#include "options/core/SettingsFile.h"

#include <cctype>
#include <filesystem>
#include <limits>

namespace tavrel::app {

// Built on the first call from the member initializers of ProgramOptions, so the defaults live in
// that type and the readers here repeat none of them.
const ProgramOptions& ProgramOptionDefaults() {
    static const ProgramOptions defaults;
    return defaults;
}

namespace {

constexpr const char* kOptions = "Tavrel Options";

// The file value is wider than the result; one beyond 32 bits keeps only its low 32 bits and does
// not fall back to `def`.
std::int32_t readInt(const IniFile& ini, std::string_view section, std::string_view key, std::int32_t def) {
    return static_cast<std::int32_t>(ini.readInteger(section, key, def));
}

// "File" followed by digits only.
bool isIndexedFileKey(std::string_view key) {
    // At least one digit must follow, so a bare "File" is no indexed key. This test also keeps the
    // loop below inside the text.
    if (key.size() <= 4)
        return false;
    // Case does not matter: "file12" matches, "File1a" does not. The casts to unsigned char are
    // needed because toupper and isdigit are undefined for negative char values.
    for (std::size_t i = 0; i < 4; ++i)
        if (std::toupper(static_cast<unsigned char>(key[i])) != "FILE"[i])
            return false;
    for (std::size_t i = 4; i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i])))
            return false;
    return true;
}

// `place.state` is left alone, since matrix windows have no stored state and the main window reads
// its own separately.
void readPlace(const IniFile& ini, const std::string& section, WindowPlace& place, const WindowPlace& def) {
    place.width = readInt(ini, section, "Width", def.width);
    place.height = readInt(ini, section, "Height", def.height);
    place.top = readInt(ini, section, "Top", def.top);
    place.left = readInt(ini, section, "Left", def.left);
}

// `prefix` lets two fonts share a section: "Matrix" gives the keys "Matrix Name", "Matrix Size"
// and "Matrix Style". `size` is only the default for a missing key.
void readFont(const IniFile& ini, const char* section, const char* prefix, TChildFont& font, int size) {
    const std::string p(prefix);
    font.name = ini.readString(section, p + " Name", "Courier New");
    font.size = readInt(ini, section, p + " Size", size);
    // Only the low byte of the style is kept, on reading and on writing alike: 257 becomes 1.
    font.style = static_cast<int>(ini.readInteger(section, p + " Style", 0) & 0xFF);
}

void writeFont(IniFile& ini, const char* section, const char* prefix, const TChildFont& font) {
    const std::string p(prefix);
    ini.writeString(section, p + " Name", font.name);
    ini.writeInteger(section, p + " Size", font.size);
    ini.writeInteger(section, p + " Style", font.style & 0xFF);
}

// Read with this default, a key that is missing (or not a number) leaves a
// floating place unset.
constexpr std::int64_t kAbsent = std::numeric_limits<std::int64_t>::min();

// The default lies outside the 32-bit range, so it cannot be mistaken for a position that was
// written: 0 and -8 are real places, and only a missing key gives no value.
std::optional<std::int32_t> readOptional(const IniFile& ini, std::string_view section, std::string_view key) {
    const std::int64_t v = ini.readInteger(section, key, kAbsent);
    if (v == kAbsent)
        return std::nullopt;
    return static_cast<std::int32_t>(v);
}

void writeOptional(IniFile& ini, std::string_view section, std::string_view key,
                   const std::optional<std::int32_t>& value) {
    // An unset value writes nothing and does not remove the key either, so a position already in
    // `ini` stays.
    if (value)
        ini.writeInteger(section, key, *value);
}

// Width and height fall back to 0, but top and left stay unset, because 0 is a valid position and
// could not mean "none".
void readFloatingPlace(const IniFile& ini, std::string_view section, FloatingPlace& p) {
    p.width = readInt(ini, section, "Width", 0);
    p.height = readInt(ini, section, "Height", 0);
    p.top = readOptional(ini, section, "Top");
    p.left = readOptional(ini, section, "Left");
    p.state = readInt(ini, section, "WindowState", 0);
}

// As the main window: the state always, the geometry of a normal window only.
void writeFloatingPlace(IniFile& ini, std::string_view section, const FloatingPlace& p) {
    ini.writeInteger(section, "WindowState", p.state);
    // Returning here leaves earlier geometry keys in `ini` as they are, so the last normal size
    // outlasts a session that ends in another state.
    if (p.state != 0)
        return;
    ini.writeInteger(section, "Width", p.width);
    ini.writeInteger(section, "Height", p.height);
    writeOptional(ini, section, "Top", p.top);
    writeOptional(ini, section, "Left", p.left);
}

// Like readPlace, but with the state as well; the caller's `def` supplies all five values.
void readStatePlace(const IniFile& ini, std::string_view section, WindowPlace& p, const WindowPlace& def) {
    p.width = readInt(ini, section, "Width", def.width);
    p.height = readInt(ini, section, "Height", def.height);
    p.top = readInt(ini, section, "Top", def.top);
    p.left = readInt(ini, section, "Left", def.left);
    p.state = readInt(ini, section, "WindowState", def.state);
}

// "Print Preview" and "Excel Simple Import": a minimized state is not
// kept, and only a normal window writes its geometry.
void writeStatePlace(IniFile& ini, std::string_view section, const WindowPlace& p) {
    // State 0 writes everything, 2 writes the state alone and 1 writes nothing, so after 1 an
    // earlier WindowState in `ini` still stands.
    if (p.state != 1)
        ini.writeInteger(section, "WindowState", p.state);
    if (p.state != 0)
        return;
    ini.writeInteger(section, "Top", p.top);
    ini.writeInteger(section, "Left", p.left);
    ini.writeInteger(section, "Width", p.width);
    ini.writeInteger(section, "Height", p.height);
}

// `w.excelSimpleImport` is not touched here; readProgramSettings reads it itself, so a project's
// window places do not change it.
void readWindowPlaces(const IniFile& ini, WindowPlaces& w, AreaSize screen) {
    for (int g = 0; g < GraphWindowCount; ++g)
        readFloatingPlace(ini, GraphWindowSections()[static_cast<std::size_t>(g)], w.graphs[g]);
    WindowPlace preview;
    // The default preview is a centred square with sides of two thirds of the screen height: on
    // 1920 x 1080 that is 720 x 720 at top 180, left 600.
    preview.width = preview.height = screen.height * 2 / 3;
    preview.top = (screen.height - preview.height) / 2;
    preview.left = (screen.width - preview.width) / 2;
    readStatePlace(ini, "Print Preview", w.printPreview, preview);
    const WizardPlace wd;
    w.wizard.node = readInt(ini, "Wizard", "Node", wd.node);
    w.wizard.step = readInt(ini, "Wizard", "Step", wd.step);
    w.wizard.top = readInt(ini, "Wizard", "Top", wd.top);
    w.wizard.left = readInt(ini, "Wizard", "Left", wd.left);
    w.wizard.width = readInt(ini, "Wizard", "Width", wd.width);
    w.wizard.height = readInt(ini, "Wizard", "Height", wd.height);
    // Only the position of this window is stored, so the record is reset first and no old size or
    // state remains in it.
    w.moreInfo = FloatingPlace{};
    w.moreInfo.top = readOptional(ini, "More Info Window", "Top");
    w.moreInfo.left = readOptional(ini, "More Info Window", "Left");
}

// Must cover the same windows as readWindowPlaces. The Excel import window is left out here too
// and is written by writeProgramSettings.
void writeWindowPlaces(IniFile& ini, const WindowPlaces& w) {
    for (int g = 0; g < GraphWindowCount; ++g)
        writeFloatingPlace(ini, GraphWindowSections()[static_cast<std::size_t>(g)], w.graphs[g]);
    writeStatePlace(ini, "Print Preview", w.printPreview);
    ini.writeInteger("Wizard", "Node", w.wizard.node);
    ini.writeInteger("Wizard", "Step", w.wizard.step);
    ini.writeInteger("Wizard", "Top", w.wizard.top);
    ini.writeInteger("Wizard", "Left", w.wizard.left);
    ini.writeInteger("Wizard", "Width", w.wizard.width);
    ini.writeInteger("Wizard", "Height", w.wizard.height);
    writeOptional(ini, "More Info Window", "Top", w.moreInfo.top);
    writeOptional(ini, "More Info Window", "Left", w.moreInfo.left);
}

// The comparison values are kept as text, the numeric one included, and are not checked here. Only
// the three list indexes are checked.
void readDeleteFilters(const IniFile& ini, TDeleteFilterOptions& f) {
    constexpr const char* s = "Delete Filters";
    f.NumericColName = ini.readString(s, "Numeric Col Name", "");
    f.NumericLogic = readInt(ini, s, "Numeric Logic", 0);
    f.NumericCompare = ini.readString(s, "Numeric Compare", "");
    f.TextColName = ini.readString(s, "Text Col Name", "");
    f.TextLogic = readInt(ini, s, "Text Logic", 0);
    f.TextCompare = ini.readString(s, "Text Compare", "");
    f.TextCase = ini.readBool(s, "Text Case", false);
    f.EvaluateList = readInt(ini, s, "Evaluate List", 0);
    f.SelectedColName = ini.readString(s, "Selected Col Name", "");
    // The operators index fixed lists.
    if (f.NumericLogic < 0 || f.NumericLogic > 5)
        f.NumericLogic = 0;
    // An index outside its list falls back to the first entry instead of the nearest one, so a
    // TextLogic of 7 becomes 0, not 1.
    if (f.TextLogic < 0 || f.TextLogic > 1)
        f.TextLogic = 0;
    if (f.EvaluateList < 0 || f.EvaluateList > 1)
        f.EvaluateList = 0;
}

// The "Don't show this message any more" switches, written at exit and as
// soon as one changes.
void writeSuppressSwitches(IniFile& ini, const ProgramOptions& o) {
    // Shared by writeProgramSettings and writeSwitchesAndRecentLists. A new switch belongs here,
    // so that both kinds of save carry it, and in readProgramSettings.
    ini.writeBool(kOptions, "SuppressSoftwareUpdateMsg", o.SuppressSoftwareUpdateMsg);
    ini.writeBool(kOptions, "SuppressOpeningMsg", o.SuppressOpeningMsg);
    ini.writeBool(kOptions, "SuppressOrdGraphMsg", o.SuppressOrdGraphMsg);
    ini.writeBool(kOptions, "SuppressNMSScoresMsg", o.SuppressNMSScoresMsg);
    ini.writeBool(kOptions, "SuppressDendGraphMsg", o.SuppressDendGraphMsg);
    ini.writeBool(kOptions, "SuppressSpecGraphMsg", o.SuppressSpecGraphMsg);
    ini.writeBool(kOptions, "SuppressStressGraphMsg", o.SuppressStressGraphMsg);
    ini.writeBool(kOptions, "SuppressMatchingNamesMsg", o.SuppressMatchingNamesMsg);
}

// Values go out unchecked; readDeleteFilters does the range tests when they come back.
void writeDeleteFilters(IniFile& ini, const TDeleteFilterOptions& f) {
    constexpr const char* s = "Delete Filters";
    ini.writeString(s, "Numeric Col Name", f.NumericColName);
    ini.writeInteger(s, "Numeric Logic", f.NumericLogic);
    ini.writeString(s, "Numeric Compare", f.NumericCompare);
    ini.writeString(s, "Text Col Name", f.TextColName);
    ini.writeInteger(s, "Text Logic", f.TextLogic);
    ini.writeString(s, "Text Compare", f.TextCompare);
    ini.writeBool(s, "Text Case", f.TextCase);
    ini.writeInteger(s, "Evaluate List", f.EvaluateList);
    ini.writeString(s, "Selected Col Name", f.SelectedColName);
}

// `gd` holds the built-in defaults, so a missing key and a value out of range end at the same
// setting, whatever `g` held before the call.
void readGraphExtras(const IniFile& ini, graphs::TGraphSharedSettings& g, graphs::TEnvelopeCurvesOptions& e) {
    const graphs::TGraphSharedSettings gd;
    // A one-member set: any value but 0 is the second member.
    g.RowGrouping = readInt(ini, "Vectors", "Unit/Time", gd.RowGrouping) == 0 ? 0 : 1;
    // Valid values are 0 to 2; a 3 takes the default and is not cut to 2.
    g.VectorTranslation = readInt(ini, "Vectors", "Translation", gd.VectorTranslation);
    if (g.VectorTranslation < 0 || g.VectorTranslation > 2)
        g.VectorTranslation = gd.VectorTranslation;
    g.TranslateAllAxes = ini.readBool("Vectors", "Translate All Axes", gd.TranslateAllAxes);
    // This choice counts from 1 to 6, so a 0 is out of range here and takes the default, unlike
    // the 0-based settings above.
    g.SaveType = readInt(ini, "Graphs", "Save Type", gd.SaveType);
    if (g.SaveType < 1 || g.SaveType > 6)
        g.SaveType = gd.SaveType;

    // The envelope and curve options read their own keys; the matching graphs::writeKeys call is
    // in writeGraphExtras.
    graphs::readKeys(ini, e);

    g.OrdinationGroupVariableName = ini.readString("Group Variables", "Ordination", "");
    g.ScatterplotGroupVariableName = ini.readString("Group Variables", "Scatterplot", "");
}

void writeGraphExtras(IniFile& ini, const graphs::TGraphSharedSettings& g,
                      const graphs::TEnvelopeCurvesOptions& e) {
    // Reduced to 0 or 1 as on reading, so the file holds one of the two members even if the record
    // holds another number.
    ini.writeInteger("Vectors", "Unit/Time", g.RowGrouping == 0 ? 0 : 1);
    ini.writeInteger("Vectors", "Translation", g.VectorTranslation);
    ini.writeBool("Vectors", "Translate All Axes", g.TranslateAllAxes);
    ini.writeInteger("Graphs", "Save Type", g.SaveType);
    graphs::writeKeys(ini, e);
    ini.writeString("Group Variables", "Ordination", g.OrdinationGroupVariableName);
    ini.writeString("Group Variables", "Scatterplot", g.ScatterplotGroupVariableName);
}

// Index g here, `graphWindowFiles[g]` and the first four entries of DialogHistorySections mean the
// same window, so the three must keep one order. The sections also hold the geometry written by
// writeFloatingPlace, beside the "File" and "Stamp" keys.
const char* const kGraphWindowSections[4] = {"Dendrogram Window", "Dendrogram Two Way Window",
                                             "Species-Area Curves Window", "Stress Window"};

} // namespace

// Entry g is the section of `WindowPlaces::graphs[g]`, so a changed order would give windows each
// other's places. GraphWindowCount must not exceed the length of this list, which the loops index
// without a check.
const std::vector<std::string>& GraphWindowSections() {
    static const std::vector<std::string> sections = {"Graphing Window",
                                                      "Graphing 3D Window",
                                                      "Dendrogram Window",
                                                      "Dendrogram Two Way Window",
                                                      "Species-Area Curves Window",
                                                      "Stress Window",
                                                      "Scatter Matrix",
                                                      "Ordered Matrix",
                                                      "Scatterplot",
                                                      "Distributions",
                                                      "Boxplot"};
    return sections;
}

// Each name is both an INI section and the key into `SharedSettings::histories`. The first four
// must stay in front and in this order, as the graph window files are matched to them by position;
// later entries are reached by name only.
const std::vector<std::string>& DialogHistorySections() {
    static const std::vector<std::string> sections = {"Dendrogram History",
                                                      "Dendrogram Two Way History",
                                                      "Species Curves History",
                                                      "Stress History",
                                                      "Species History",
                                                      "Coordinates History",
                                                      "Compact History",
                                                      "Distributions History",
                                                      "Calibration DataFile History",
                                                      "Calibration ScoresFile History",
                                                      "Scores GraphFile History",
                                                      "Scores TextFile History",
                                                      "Scores SpreadsheetFile History",
                                                      "Compare Scores 1st History",
                                                      "Compare Scores 2nd History",
                                                      "PCA TextFile History",
                                                      "PCA SpreadsheetFile History",
                                                      "PCoA SpreadsheetFile History",
                                                      "Control Matrix History",
                                                      "Fourth Species History",
                                                      "Append/Augment History",
                                                      "Write SpreadSheet History",
                                                      "Traits Weight History",
                                                      "Save All History",
                                                      "List CSV Trait Dist History",
                                                      "List CWM History",
                                                      "DoQ separate History",
                                                      "List PCoA Matrix History",
                                                      "Batch Main Matrix History",
                                                      "Batch Second Matrix History",
                                                      "Batch Result History",
                                                      "Batch Glean History",
                                                      "Batch Excel History"};
    return sections;
}

bool IsDriveAPath(std::string_view path) {
    // The length is tested first, so an empty path is simply false. Only the first two characters
    // count: "a:\x.csv" and a bare "A:" match, "B:\x.csv" does not.
    return path.size() >= 2 && path[1] == ':' && (path[0] == 'A' || path[0] == 'a');
}

// The list takes the order in which `ini` returns the keys, not the order of their numbers. An
// indexed key with an empty value is skipped, so the list holds no blank entries, and a missing
// section leaves it empty.
void readHistorySection(const IniFile& ini, std::string_view section, std::vector<std::string>& list) {
    list.clear();
    for (const std::string& key : ini.keys(section)) {
        if (isIndexedFileKey(key)) {
            std::string value = ini.readString(section, key);
            if (!value.empty())
                list.push_back(std::move(value));
        } else if (!key.empty()) {
            list.push_back(key); // older layout: the path is the key
        }
    }
}

void writeHistorySection(IniFile& ini, std::string_view section, const std::vector<std::string>& list) {
    // Without the erase, a list that shrank from five entries to three would leave File3 and File4
    // behind, and the next read would bring them back. An empty list thus ends with no keys at
    // all.
    ini.eraseSection(section);
    for (std::size_t n = 0; n < list.size(); ++n)
        ini.writeString(section, "File" + std::to_string(n), list[n]);
}

// Two thirds of the screen, centred: 1920 x 1080 gives 1280 x 720 at top 180, left 320. With state
// 2 the window starts maximized, and this geometry is what it returns to.
WindowPlace DefaultMainWindowPlace(AreaSize screen) {
    WindowPlace p;
    p.width = screen.width * 2 / 3;
    p.height = screen.height * 2 / 3;
    p.top = (screen.height - p.height) / 2;
    p.left = (screen.width - p.width) / 2;
    p.state = 2;
    return p;
}

// The slots must come in with their names and slot numbers set, since these choose the sections
// and the default places. `screen` serves the main and preview windows, `client` the matrix
// windows inside the main one.
void readProgramSettings(const IniFile& ini, ProgramSettings& s, std::array<TChildParams, SlotCount>& slots,
                         AreaSize screen, AreaSize client) {
    const ProgramSettings def;
    s.fixedPitch = ini.readBool(kOptions, "Fixed Pitch", def.fixedPitch);
    s.project = ini.readString(kOptions, "Project", def.project);
    s.rowNamesSource = readInt(ini, kOptions, "Row Names Source", def.rowNamesSource);
    s.rowNamesPrefix = ini.readString(kOptions, "Row Names Prefix", def.rowNamesPrefix);
    s.rowsName = ini.readString(kOptions, "Rows Name", def.rowsName);
    s.colsName = ini.readString(kOptions, "Cols Name", def.colsName);
    s.rowNamesCell = ini.readString(kOptions, "Row Names Cell", def.rowNamesCell);
    s.columnNamesCell = ini.readString(kOptions, "Column Names Cell", def.columnNamesCell);
    // The switches take their defaults from ProgramOptionDefaults, while the other values take
    // theirs from a fresh ProgramSettings; nothing held in `s` before the call serves as a
    // default.
    ProgramOptions& o = s.options;
    const ProgramOptions& d = ProgramOptionDefaults();
    o.SuppressSoftwareUpdateMsg =
        ini.readBool(kOptions, "SuppressSoftwareUpdateMsg", d.SuppressSoftwareUpdateMsg);
    o.SuppressOpeningMsg = ini.readBool(kOptions, "SuppressOpeningMsg", d.SuppressOpeningMsg);
    o.SuppressOrdGraphMsg = ini.readBool(kOptions, "SuppressOrdGraphMsg", d.SuppressOrdGraphMsg);
    o.SuppressNMSScoresMsg = ini.readBool(kOptions, "SuppressNMSScoresMsg", d.SuppressNMSScoresMsg);
    o.SuppressDendGraphMsg = ini.readBool(kOptions, "SuppressDendGraphMsg", d.SuppressDendGraphMsg);
    o.SuppressSpecGraphMsg = ini.readBool(kOptions, "SuppressSpecGraphMsg", d.SuppressSpecGraphMsg);
    o.SuppressStressGraphMsg = ini.readBool(kOptions, "SuppressStressGraphMsg", d.SuppressStressGraphMsg);
    o.SuppressMatchingNamesMsg =
        ini.readBool(kOptions, "SuppressMatchingNamesMsg", d.SuppressMatchingNamesMsg);
    o.AnalysisEndBeep = ini.readBool(kOptions, "AnalysisEndBeep", d.AnalysisEndBeep);
    o.AnalysisErrorBeep = ini.readBool(kOptions, "AnalysisErrorBeep", d.AnalysisErrorBeep);
    o.SearchNotFoundBeep = ini.readBool(kOptions, "SearchNotFoundBeep", d.SearchNotFoundBeep);
    o.BatchEndBeep = ini.readBool(kOptions, "BatchEndBeep", d.BatchEndBeep);
    o.ReopenFilePaths = ini.readBool(kOptions, "ReopenFilePaths", d.ReopenFilePaths);
    o.ReopenFileHints = ini.readBool(kOptions, "ReopenFileHints", d.ReopenFileHints);
    o.ReopenMaxFiles = readInt(ini, kOptions, "ReopenMaxFiles", d.ReopenMaxFiles);
    o.ShowCellHeadings = ini.readBool(kOptions, "Show Cell Headings", d.ShowCellHeadings);
    s.suppressFlexMsg = ini.readBool(kOptions, "SuppressFlexMsg", def.suppressFlexMsg);
    s.printerOrientation = readInt(ini, kOptions, "Printer Orientation", def.printerOrientation);
    s.printScale = readInt(ini, kOptions, "Print Scale", def.printScale);
    s.topMarginScale = readInt(ini, kOptions, "Top Margin Scale", def.topMarginScale);
    s.leftMarginScale = readInt(ini, kOptions, "Left Margin Scale", def.leftMarginScale);
    s.resolutionScale = readInt(ini, kOptions, "Resolution Scale", def.resolutionScale);
    s.widthHeightUnits =
        static_cast<std::int16_t>(readInt(ini, kOptions, "Width Height Units", def.widthHeightUnits));
    s.calculatorDpi = readInt(ini, kOptions, "Calculator DPI", def.calculatorDpi);
    s.graphFileDisplay = readInt(ini, kOptions, "Graph File Display", def.graphFileDisplay);
    s.splitVertically = ini.readBool(kOptions, "Split Vertically", def.splitVertically);

    const WindowPlace mainDef = DefaultMainWindowPlace(screen);
    readPlace(ini, "Tavrel", s.mainWindow, mainDef);
    // readPlace does not read a state, so it is taken here, with the default place's 2 when the
    // key is missing.
    s.mainWindow.state = readInt(ini, "Tavrel", "WindowState", mainDef.state);

    // Slot defaults: a later slot's defaults follow the earlier slots' values.
    const int W = client.width, H = client.height;
    // Relies on the array order: the main slot must be read before the slots measured from it, and
    // the row and second slots before those of the default case. `m` refers to the live record, so
    // it shows values already read from the file.
    for (TChildParams& slot : slots) {
        const TChildParams& m = slots[MainSlot];
        WindowPlace def2;
        // With a client area of 1200 x 800 and no stored places, the windows tile in quarters of
        // 600 x 400: main at the top left, second and traits below it, row and column at its
        // right, the rest at top 400, left 600. A stored main width of 900 leaves the row window
        // 300.
        switch (slot.slotNumber) {
        case MainSlot:
            def2 = {W / 2, H / 2, 0, 0, 0};
            break;
        case SecondSlot:
        case TraitsSlot:
            def2 = {m.width, H - m.height, m.height, 0, 0};
            break;
        case RowSlot:
        case ColumnSlot:
            def2 = {W - m.width, m.height, 0, m.width, 0};
            break;
        // These slots fill the corner left over: as wide as the row window and as high as the
        // second, lined up with both.
        default: {
            const TChildParams& r = slots[RowSlot];
            const TChildParams& sec = slots[SecondSlot];
            def2 = {r.width, sec.height, sec.top, r.left, 0};
        }
        }
        const std::string section = slot.name + " Window";
        // The path is taken without testing that the file exists; graph window files, in
        // readFoldersSection, are tested.
        slot.path = ini.readString(section, "File", "");
        WindowPlace p;
        readPlace(ini, section, p, def2);
        slot.width = p.width;
        slot.height = p.height;
        slot.top = p.top;
        slot.left = p.left;
        // Cell sizes belong only to slots numbered up to TraitsSlot. The comparison rests on the
        // order of the slot numbers, and writeProgramSettings uses the same one.
        if (slot.slotNumber <= TraitsSlot) {
            slot.defaultColWidth = readInt(ini, section, "ColWidth", DefaultCellWidth);
            slot.defaultRowHeight = readInt(ini, section, "RowHeight", DefaultCellHeight);
        }
    }

    readWindowPlaces(ini, s.places, screen);

    readFont(ini, "Screen Font", "Matrix", s.fonts.screenMatrices, 10);
    readFont(ini, "Screen Font", "Text", s.fonts.screenText, 10);
    readFont(ini, "Printer Font", "Matrix", s.fonts.printerMatrices, 8);
    readFont(ini, "Printer Font", "Text", s.fonts.printerText, 8);
    // The fonts record keeps its own copy of the switch read at the top, so this line must come
    // after that read.
    s.fonts.fixedPitch = s.fixedPitch;
    readHistorySection(ini, "Project History", s.projectHistory);
    readHistorySection(ini, "Module History", s.moduleHistory);
    graphs::readKeys(ini, s.animatedGif);
    // Read here and not in readWindowPlaces, because that function also serves project files, and
    // this window's place belongs to the program.
    readStatePlace(ini, "Excel Simple Import", s.places.excelSimpleImport, WindowPlace{});
}

// `slots` is not const because a path on drive A is cleared in the record itself, not only left
// out of the file.
void writeProgramSettings(IniFile& ini, const ProgramSettings& s,
                          std::array<TChildParams, SlotCount>& slots) {
    ini.writeBool(kOptions, "Fixed Pitch", s.fixedPitch);
    ini.writeString(kOptions, "Project", s.project);
    ini.writeInteger(kOptions, "Row Names Source", s.rowNamesSource);
    ini.writeString(kOptions, "Row Names Prefix", s.rowNamesPrefix);
    ini.writeString(kOptions, "Rows Name", s.rowsName);
    ini.writeString(kOptions, "Cols Name", s.colsName);
    ini.writeString(kOptions, "Row Names Cell", s.rowNamesCell);
    ini.writeString(kOptions, "Column Names Cell", s.columnNamesCell);
    const ProgramOptions& o = s.options;
    writeSuppressSwitches(ini, o);
    ini.writeBool(kOptions, "AnalysisEndBeep", o.AnalysisEndBeep);
    ini.writeBool(kOptions, "AnalysisErrorBeep", o.AnalysisErrorBeep);
    ini.writeBool(kOptions, "SearchNotFoundBeep", o.SearchNotFoundBeep);
    ini.writeBool(kOptions, "BatchEndBeep", o.BatchEndBeep);
    ini.writeBool(kOptions, "ReopenFilePaths", o.ReopenFilePaths);
    ini.writeBool(kOptions, "ReopenFileHints", o.ReopenFileHints);
    ini.writeInteger(kOptions, "ReopenMaxFiles", o.ReopenMaxFiles);
    ini.writeBool(kOptions, "Show Cell Headings", o.ShowCellHeadings);
    ini.writeBool(kOptions, "SuppressFlexMsg", s.suppressFlexMsg);
    ini.writeInteger(kOptions, "Printer Orientation", s.printerOrientation);
    ini.writeInteger(kOptions, "Print Scale", s.printScale);
    ini.writeInteger(kOptions, "Top Margin Scale", s.topMarginScale);
    ini.writeInteger(kOptions, "Left Margin Scale", s.leftMarginScale);
    ini.writeInteger(kOptions, "Resolution Scale", s.resolutionScale);
    ini.writeInteger(kOptions, "Width Height Units", s.widthHeightUnits);
    ini.writeInteger(kOptions, "Calculator DPI", s.calculatorDpi);
    ini.writeInteger(kOptions, "Graph File Display", s.graphFileDisplay);
    ini.writeBool(kOptions, "Split Vertically", s.splitVertically);

    // A maximized or minimized window keeps its last normal geometry.
    ini.writeInteger("Tavrel", "WindowState", s.mainWindow.state);
    if (s.mainWindow.state == 0) {
        ini.writeInteger("Tavrel", "Width", s.mainWindow.width);
        ini.writeInteger("Tavrel", "Height", s.mainWindow.height);
        ini.writeInteger("Tavrel", "Top", s.mainWindow.top);
        ini.writeInteger("Tavrel", "Left", s.mainWindow.left);
    }
    for (TChildParams& slot : slots) {
        const std::string section = slot.name + " Window";
        // The empty path is still written, which overwrites an older "File" value; skipping the
        // write would let the old path return at the next start.
        if (IsDriveAPath(slot.path))
            slot.path.clear();
        ini.writeString(section, "File", slot.path);
        ini.writeInteger(section, "Width", slot.width);
        ini.writeInteger(section, "Height", slot.height);
        ini.writeInteger(section, "Top", slot.top);
        ini.writeInteger(section, "Left", slot.left);
        if (slot.slotNumber <= TraitsSlot) {
            ini.writeInteger(section, "ColWidth", slot.defaultColWidth);
            ini.writeInteger(section, "RowHeight", slot.defaultRowHeight);
        }
    }
    writeWindowPlaces(ini, s.places);
    writeFont(ini, "Screen Font", "Matrix", s.fonts.screenMatrices);
    writeFont(ini, "Screen Font", "Text", s.fonts.screenText);
    writeFont(ini, "Printer Font", "Matrix", s.fonts.printerMatrices);
    writeFont(ini, "Printer Font", "Text", s.fonts.printerText);
    writeHistorySection(ini, "Project History", s.projectHistory);
    writeHistorySection(ini, "Module History", s.moduleHistory);
    graphs::writeKeys(ini, s.animatedGif);
    writeStatePlace(ini, "Excel Simple Import", s.places.excelSimpleImport);
}

// The small save for use between full ones: message switches and recent lists only. Options,
// window places, fonts and matrix paths in `ini` are not touched, so a change to those still needs
// writeProgramSettings or the project writers.
void writeSwitchesAndRecentLists(IniFile& ini, const ProgramSettings& s, const SharedSettings& sh,
                                 const std::array<TChildParams, SlotCount>& slots) {
    const ProgramOptions& o = s.options;
    writeSuppressSwitches(ini, o);
    ini.writeBool(kOptions, "SuppressFlexMsg", s.suppressFlexMsg);
    writeHistorySection(ini, "Project History", s.projectHistory);
    writeHistorySection(ini, "Module History", s.moduleHistory);
    for (const TChildParams& slot : slots)
        writeHistorySection(ini, slot.name + " History", slot.history);
    for (const std::string& section : DialogHistorySections()) {
        // A section without a list in the map is written as an empty list, which erases it from
        // `ini`. find is used because `sh` is const and operator[] would have to insert.
        const auto it = sh.histories.find(section);
        writeHistorySection(ini, section, it == sh.histories.end() ? std::vector<std::string>{} : it->second);
    }
}

// The two callbacks do the disk tests, so this function needs no file access of its own.
// `documentsFolder` is the fallback for both folders and is not tested itself.
void readFoldersSection(const IniFile& ini, SharedSettings& sh, std::array<TChildParams, SlotCount>& slots,
                        const std::string& documentsFolder,
                        const std::function<bool(const std::string&)>& folderExists,
                        const std::function<bool(const std::string&)>& fileExists) {
    const SharedSettings def;
    sh.defaultPath = ini.readString("Folders", "Default Path", documentsFolder);
    sh.userDataFolder = ini.readString("Folders", "User Data Folder", documentsFolder);
    // Only the user data folder is checked; the default path is kept as read, even when its folder
    // is gone.
    if (!folderExists(sh.userDataFolder))
        sh.userDataFolder = documentsFolder;
    sh.jpegQuality = readInt(ini, "Jpg", "Compression Quality", def.jpegQuality);
    sh.tiffCompression = readInt(ini, "Tif", "Compression Method", def.tiffCompression);
    sh.matrixFormatCategory = static_cast<std::int16_t>(readInt(ini, "Matrix Format", "Category", 0));
    sh.matrixFormatDigits = readInt(ini, "Matrix Format", "Decimal Digits", def.matrixFormatDigits);
    readDeleteFilters(ini, sh.deleteFilters);
    // The matrix histories are kept under the slot's name plus " History", a section apart from
    // the slot's " Window" one.
    for (TChildParams& slot : slots)
        readHistorySection(ini, slot.name + " History", slot.history);
    // Emptied first, so lists of sections that are no longer in DialogHistorySections do not stay
    // from an earlier read.
    sh.histories.clear();
    for (const std::string& section : DialogHistorySections()) {
        for (int g = 0; g < 4; ++g) {
            // Each graph window's file is read just before its history.
            if (section == DialogHistorySections()[static_cast<std::size_t>(g)]) {
                sh.graphWindowFiles[g] = ini.readString(kGraphWindowSections[g], "File", "");
                // A graph file that is gone is forgotten in the record only; `ini` is const here
                // and keeps the path until the next write.
                if (!sh.graphWindowFiles[g].empty() && !fileExists(sh.graphWindowFiles[g]))
                    sh.graphWindowFiles[g].clear();
            }
        }
        // operator[] creates the entry, so after this loop the map has a list for each dialog
        // section, empty where the file has none.
        readHistorySection(ini, section, sh.histories[section]);
    }
    readGraphExtras(ini, sh.graphs, sh.envelopeCurves);
    sh.batchSetFile = ini.readString("Batch Set", "File Name", "");
    sh.projectFolderOption =
        static_cast<std::int16_t>(readInt(ini, "New Project", "Project Folder Option", 0));
    // The five New Project switches below default to on, so a file without them clears, restores,
    // closes and saves.
    sh.clearHistories = ini.readBool("New Project", "Clear Histories", true);
    sh.restoreAnalysisDefaults = ini.readBool("New Project", "Restore Analysis Defaults", true);
    sh.restoreGraphsDefaults = ini.readBool("New Project", "Restore Graphs Defaults", true);
    sh.closeFiles = ini.readBool("New Project", "Close Files", true);
    sh.saveImported = ini.readBool("New Project", "Save Imported", true);
}

// Not const on `sh`, since a graph file path on drive A is cleared in the record as well. The
// matrix slots are const here: their own paths are handled by writeWindowFiles.
void writeFoldersSection(IniFile& ini, SharedSettings& sh, const std::array<TChildParams, SlotCount>& slots) {
    ini.writeString("Folders", "Default Path", sh.defaultPath);
    ini.writeString("Folders", "User Data Folder", sh.userDataFolder);
    ini.writeInteger("Jpg", "Compression Quality", sh.jpegQuality);
    ini.writeInteger("Tif", "Compression Method", sh.tiffCompression);
    ini.writeInteger("Matrix Format", "Category", sh.matrixFormatCategory);
    ini.writeInteger("Matrix Format", "Decimal Digits", sh.matrixFormatDigits);
    writeDeleteFilters(ini, sh.deleteFilters);
    for (const TChildParams& slot : slots)
        writeHistorySection(ini, slot.name + " History", slot.history);
    const std::vector<std::string>& sections = DialogHistorySections();
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // The first four sections belong to graph windows, so `i` also indexes their files; beyond
        // that there is no file to write and the arrays end.
        if (i < 4) {
            if (IsDriveAPath(sh.graphWindowFiles[i]))
                sh.graphWindowFiles[i].clear();
            ini.writeString(kGraphWindowSections[i], "File", sh.graphWindowFiles[i]);
        }
        const auto it = sh.histories.find(sections[i]);
        writeHistorySection(ini, sections[i],
                            it == sh.histories.end() ? std::vector<std::string>{} : it->second);
    }
    // Pairs with the readGraphExtras call in readFoldersSection, as does each write below with a
    // read there.
    writeGraphExtras(ini, sh.graphs, sh.envelopeCurves);
    ini.writeString("Batch Set", "File Name", sh.batchSetFile);
    ini.writeInteger("New Project", "Project Folder Option", sh.projectFolderOption);
    ini.writeBool("New Project", "Clear Histories", sh.clearHistories);
    ini.writeBool("New Project", "Restore Analysis Defaults", sh.restoreAnalysisDefaults);
    ini.writeBool("New Project", "Restore Graphs Defaults", sh.restoreGraphsDefaults);
    ini.writeBool("New Project", "Close Files", sh.closeFiles);
    ini.writeBool("New Project", "Save Imported", sh.saveImported);
}

// Replaces each path, also when the key is missing: the slot then ends with no file and does not
// keep the previous project's.
void readWindowFiles(const IniFile& ini, std::array<TChildParams, SlotCount>& slots) {
    for (TChildParams& slot : slots)
        slot.path = ini.readString(slot.name + " Window", "File", "");
}

// Writes the path alone, under the key that readProgramSettings also reads. Geometry is left to
// writeProjectPlaces.
void writeWindowFiles(IniFile& ini, std::array<TChildParams, SlotCount>& slots) {
    for (TChildParams& slot : slots) {
        if (IsDriveAPath(slot.path))
            slot.path.clear();
        ini.writeString(slot.name + " Window", "File", slot.path);
    }
}

// Stores position and size of the matrix windows and the places of the others, but neither matrix
// paths nor cell sizes. readProjectPlaces is its counterpart.
void writeProjectPlaces(IniFile& ini, const std::array<TChildParams, SlotCount>& slots,
                        const WindowPlaces& places) {
    for (const TChildParams& slot : slots) {
        const std::string section = slot.name + " Window";
        ini.writeInteger(section, "Width", slot.width);
        ini.writeInteger(section, "Height", slot.height);
        ini.writeInteger(section, "Top", slot.top);
        ini.writeInteger(section, "Left", slot.left);
    }
    writeWindowPlaces(ini, places);
}

void readProjectPlaces(const IniFile& ini, std::array<TChildParams, SlotCount>& slots, WindowPlaces& places,
                       AreaSize screen) {
    for (TChildParams& slot : slots) {
        const std::string section = slot.name + " Window";
        // The "Width" key stands for the whole place. A project that holds none for this slot
        // leaves the window where it is, where reading on would only repeat the current values.
        if (!ini.hasKey(section, "Width"))
            continue;
        // The present geometry serves as the default, so a single missing key keeps its current
        // value and does not jump to a computed place.
        const WindowPlace kept{slot.width, slot.height, slot.top, slot.left, 0};
        WindowPlace p;
        readPlace(ini, section, p, kept);
        slot.width = p.width;
        slot.height = p.height;
        slot.top = p.top;
        slot.left = p.left;
    }
    // The test guards the present layout: without these sections readWindowPlaces would fill in
    // its defaults, resetting each graph window's size to 0 and the preview to its centred square.
    if (ini.hasSection("Print Preview"))
        readWindowPlaces(ini, places, screen);
}

// Window places and graph file stamps are not included; a caller that wants them in the project
// also calls writeProjectPlaces and writeGraphFileStamps.
void writeProjectSettings(IniFile& ini, SharedSettings& shared, std::array<TChildParams, SlotCount>& slots) {
    writeWindowFiles(ini, slots);
    writeFoldersSection(ini, shared, slots);
}

namespace {

// "size time" of a file as it is now; empty when it cannot be read.
std::string graphFileStamp(const std::string& file) {
    // The error_code forms turn a missing or locked file into an empty stamp where the others
    // would throw.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec)
        return {};
    const auto written = std::filesystem::last_write_time(file, ec);
    if (ec)
        return {};
    // The time is a raw tick count of the file clock. Its unit and epoch depend on the platform,
    // so stamps are good only for an equality test and not for telling which file is newer.
    return std::to_string(size) + " " + std::to_string(written.time_since_epoch().count());
}

// True only for a file directly in the folder, not in one below it: with work folder "/w",
// "/w/a.gph" matches and "/w/sub/a.gph" does not. An empty name on either side is false.
bool inWorkFolder(const std::string& file, const std::string& workFolder) {
    if (file.empty() || workFolder.empty())
        return false;
    std::error_code ec;
    // weakly_canonical resolves links and ".." and accepts a path whose last parts do not exist,
    // so two spellings of one folder compare equal.
    const auto folder = std::filesystem::weakly_canonical(std::filesystem::path(file).parent_path(), ec);
    const auto work = std::filesystem::weakly_canonical(std::filesystem::path(workFolder), ec);
    return !ec && folder.lexically_normal() == work.lexically_normal();
}

} // namespace

// Stamps describe the files as they are at this call, so it belongs after the last change to them.
// The key is written for all four windows; an empty value says that the file lay elsewhere or
// could not be read, while a missing key says that no stamps were kept.
void writeGraphFileStamps(IniFile& ini, const SharedSettings& shared, const std::string& workFolder) {
    for (int g = 0; g < 4; ++g) {
        const std::string& file = shared.graphWindowFiles[g];
        ini.writeString(kGraphWindowSections[g], "Stamp",
                        inWorkFolder(file, workFolder) ? graphFileStamp(file) : std::string());
    }
}

// Returns window indexes from 0 to 3 in rising order, usable with `graphWindowFiles`. It tests
// only where the path lies, not whether the file exists.
std::vector<int> graphFilesInWorkFolder(const SharedSettings& shared, const std::string& workFolder) {
    std::vector<int> inWork;
    for (int g = 0; g < 4; ++g)
        if (inWorkFolder(shared.graphWindowFiles[g], workFolder))
            inWork.push_back(g);
    return inWork;
}

// Call it after readProjectSettings with the same `ini`, since it compares the stamps there with
// the paths just loaded. The result lists the indexes of the windows whose file was dropped, so
// the caller can tell which graphs are gone.
std::vector<int> dropReplacedGraphFiles(const IniFile& ini, SharedSettings& shared,
                                        const std::string& workFolder) {
    std::vector<int> dropped;
    for (int g = 0; g < 4; ++g) {
        // A reference, so the clear below empties the path in `shared` itself.
        std::string& file = shared.graphWindowFiles[g];
        // Files outside the work folder are kept without a test.
        if (!inWorkFolder(file, workFolder))
            continue;
        // A project written before stamps were kept cannot tell.
        const std::string stamp = ini.readString(kGraphWindowSections[g], "Stamp", "");
        if (!ini.hasKey(kGraphWindowSections[g], "Stamp"))
            continue;
        // The empty test must stand by itself: a file that cannot be read now also gives an empty
        // stamp, and the two would compare as equal. With "2048 500" stored, a rewrite to the same
        // 2048 bytes at tick 900 gives "2048 900", and the path is dropped.
        if (stamp.empty() || stamp != graphFileStamp(file)) {
            file.clear();
            dropped.push_back(g);
        }
    }
    return dropped;
}

void readProjectSettings(const IniFile& ini, SharedSettings& shared,
                         std::array<TChildParams, SlotCount>& slots, const std::string& documentsFolder,
                         const std::function<bool(const std::string&)>& folderExists,
                         const std::function<bool(const std::string&)>& fileExists) {
    // Restores what writeProjectSettings stored. Window places are not read, and stamps are not
    // checked; readProjectPlaces and dropReplacedGraphFiles do that.
    readWindowFiles(ini, slots);
    readFoldersSection(ini, shared, slots, documentsFolder, folderExists, fileExists);
}

} // namespace tavrel::app
