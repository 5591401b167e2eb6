// What the ordination graph window reads of the program's state besides its
// graph state: the slot records (the files on show and their entities), the
// matrix held in memory as numbers, the option values (the run's title), the
// program settings (the end-of-run beep), the fonts of the text windows, the
// folders the file dialogs start in, the number format of matrix cells and
// the print preview's place.
// The code that opens the window hands it the parts of its own session.
#pragma once

#include "base/core/ChildFonts.h"
#include "base/core/FileUtils.h"
#include "matrix/core/CellNumberFormat.h"
#include "matrix/core/MatrixSingles.h"
#include "matrix/core/SlotTable.h"
#include "options/core/OptionValues.h"
#include "options/core/SettingsRecords.h"

namespace graphs {

struct GraphSessionParts {
    tavrel::app::SlotTable& table;
    tavrel::app::MatrixSingles& singles;
    tavrel::app::OptionValues& options;
    tavrel::app::ProgramOptions& settings;
    tavrel::app::TChildFontSet& childFonts;
    tavrel::app::AppFolders& folders;
    tavrel::app::CellNumberFormatting& cellFormat;
    tavrel::app::WindowPlace& previewPlace; // where the print preview opens and is kept
};

} // namespace graphs
