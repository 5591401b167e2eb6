// What the settings file TAVREL7.ini keeps about the program besides the
// analysis options: the program switches, the window places, the fonts, the
// remembered files and folders and the recent-file lists. Plain records;
// SettingsFile reads and writes them.
#pragma once

#include "options/core/TGraphSharedSettings.h"
#include "options/core/TEnvelopeCurvesOptions.h"
#include "options/core/TAnimatedGifOptions.h"
#include "base/core/ChildFonts.h"
#include "base/core/FloatingPlace.h"
#include "matrix/core/TDeleteFilterOptions.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavrel::app {

// The program switches (section "Tavrel Options").
struct ProgramOptions {
    bool SuppressSoftwareUpdateMsg = false;
    bool SuppressOpeningMsg = false;
    bool SuppressOrdGraphMsg = false;
    bool SuppressNMSScoresMsg = false;
    bool SuppressDendGraphMsg = false;
    bool SuppressSpecGraphMsg = false;
    bool SuppressStressGraphMsg = false;
    bool SuppressMatchingNamesMsg = false;
    bool AnalysisEndBeep = true;
    bool AnalysisErrorBeep = true;
    bool SearchNotFoundBeep = true;
    bool BatchEndBeep = true;
    bool ReopenFilePaths = true;
    bool ReopenFileHints = true;
    std::int32_t ReopenMaxFiles = 10;
    bool ShowCellHeadings = false;

    bool operator==(const ProgramOptions&) const = default;
};

// The switches' factory values.
const ProgramOptions& ProgramOptionDefaults();

// A window's stored place. State: 0 normal, 1 minimized, 2 maximized.
struct WindowPlace {
    std::int32_t width = 0, height = 0, top = 0, left = 0;
    std::int32_t state = 0;
    bool operator==(const WindowPlace&) const = default;
};

// The advisor's node and step, and where its window was.
struct WizardPlace {
    std::int32_t node = 1, step = 1;
    std::int32_t top = 0, left = 0, width = 0, height = 0;
    bool operator==(const WizardPlace&) const = default;
};

// The eleven graph windows, in the order of their settings sections.
enum GraphWindowIndex : int {
    GraphingWindow,
    Graphing3DWindow,
    DendrogramWindow,
    DendrogramTwoWayWindow,
    SpeciesAreaCurvesWindow,
    StressWindow,
    ScatterMatrixWindow,
    OrderedMatrixWindow,
    ScatterplotWindow,
    DistributionsWindow,
    BoxplotWindow,
    GraphWindowCount
};

// Where the windows other than the main and slot windows were last shown.
struct WindowPlaces {
    std::array<FloatingPlace, GraphWindowCount> graphs;
    WindowPlace printPreview;
    WizardPlace wizard;
    // "More Info Window" keeps only its top and left.
    FloatingPlace moreInfo;
    WindowPlace excelSimpleImport;
};

// Width and height of the screen, or of the main window's client area.
struct AreaSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Everything of the settings file that is not a graph section and not part
// of a slot record.
struct ProgramSettings {
    bool fixedPitch = true;
    std::string project;
    std::int32_t rowNamesSource = 0;
    std::string rowNamesPrefix, rowsName, colsName;
    std::string rowNamesCell = "A2";
    std::string columnNamesCell = "B1";
    ProgramOptions options;
    bool suppressFlexMsg = false;
    std::int32_t printerOrientation = 0;
    std::int32_t printScale = 60;
    std::int32_t topMarginScale = 50;
    std::int32_t leftMarginScale = 50;
    std::int32_t resolutionScale = 100;
    std::int32_t widthHeightUnits = 1;
    std::int32_t calculatorDpi = 600;
    std::int32_t graphFileDisplay = 2; // 0 row only, 1 column only, 2 both, else none
    bool splitVertically = true;
    WindowPlace mainWindow;
    TChildFontSet fonts;
    std::vector<std::string> projectHistory;
    std::vector<std::string> moduleHistory;
    WindowPlaces places;
    graphs::TAnimatedGifOptions animatedGif;
};

// The part that a project carries too (besides the graph sections).
struct SharedSettings {
    std::string defaultPath;
    std::string userDataFolder;
    std::int32_t jpegQuality = 80;
    std::int32_t tiffCompression = 1;
    std::int32_t matrixFormatCategory = 0;
    std::int32_t matrixFormatDigits = 4;
    // "File" of "Dendrogram Window", "Dendrogram Two Way Window",
    // "Species-Area Curves Window", "Stress Window", in that order.
    std::string graphWindowFiles[4];
    // The recent-file lists of the set-up and graph dialogs, by section name.
    std::map<std::string, std::vector<std::string>> histories;
    TDeleteFilterOptions deleteFilters;
    graphs::TGraphSharedSettings graphs;
    graphs::TEnvelopeCurvesOptions envelopeCurves;
    std::string batchSetFile;
    std::int32_t projectFolderOption = 0;
    bool clearHistories = true, restoreAnalysisDefaults = true, restoreGraphsDefaults = true,
         closeFiles = true, saveImported = true;
};

} // namespace tavrel::app
