// What the main window gives each dendrogram-type window (the one-way and
// two-way dendrograms and the ordered matrix): the second matrix whose
// categorical columns code the rows, the file history to open from, and the
// modal showing at the window's remembered place.
#pragma once

#include "base/WindowPlacement.h"
#include "base/core/FileUtils.h"
#include "main/commands/SecondMatrixCells.h"
#include "main/hosts/WindowHost.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"

#include <QString>

#include <string>
#include <utility>
#include <vector>

// The second matrix is the one of `table`, which outlives the window.
template <class Host> void ConnectSecondMatrix(Host& host, tavrel::app::SlotTable& table) {
    namespace app = tavrel::app;
    host.SecondOpen = [&table] {
        const app::TChildParams& second = table.record(app::SecondSlot);
        return second.window != nullptr && !second.fileName.empty();
    };
    host.SecondRowNames = [&table] { return table.record(app::SecondSlot).rowNames; };
    host.MainRecord = [&table]() -> const app::TChildParams* { return &table.record(app::MainSlot); };
    host.SecondCategoricalColumns = [&table] {
        std::vector<std::pair<std::string, int>> columns;
        const app::TChildParams& second = table.record(app::SecondSlot);
        for (std::size_t c = 0; c < second.columnTypes.size() && c < second.columnNames.size(); ++c)
            if (second.columnTypes[c] == "C")
                columns.emplace_back(second.columnNames[c], static_cast<int>(c));
        return columns;
    };
    host.SecondColumnCells = [&table](int column) { return SecondMatrixColumnCells(table, column); };
}

template <class Window>
void ShowAtPlace(WindowHost& host, Window& window, tavrel::app::FloatingPlace& place) {
    window.SetRunDialog(host.ModalSeam());
    graphs::ApplyWindowPlace(window, place);
    if (window.RunDialogSeam())
        window.RunDialogSeam()(window);
    else
        window.exec();
    graphs::StoreWindowPlace(window, place);
}

// Asks for a file with the open dialog, starting at the first entry of
// `history` (or the default folder of `folders`); the chosen file's
// absolute path, empty when cancelled.
QString ChooseFileFromHistory(const tavrel::app::AppFolders& folders, const std::vector<std::string>& history,
                              const QString& caption, const QString& filter);
