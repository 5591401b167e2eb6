/*
 * Gathers what the menus depend on into one MenuState and applies it to the actions, the append
 * button, the add-in entries and the main window's tooltip. UpdateMenus takes a fresh snapshot at
 * each call, so it has to be called again after a change in slots, project or histories before the
 * menus show it.
 */
#include "main/window/MainMenuStates.h"

#include "main/commands/EditCommands.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/project/TTextForm.h"
#include "base/CommandActions.h"
#include "base/RecentMenus.h"
#include "main/core/MainMenuTable.h"
#include "graphs/plots/TNMSChartForm.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "session/core/Session.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include <map>
#include <string>

namespace app = tavrel::app;

app::MenuState MainMenuStates::CurrentMenuState() const {
    app::MenuState st;
    for (int k = 0; k < 6; ++k)
        st.open[k] = parts_.runner.session().slotTable().record(k).window != nullptr;
    // Editing and error flags are read for the first three slots only, while the open flags above
    // cover six.
    for (int k = 0; k < 3; ++k) {
        st.editing[k] = parts_.runner.session().slotTable().record(k).editing;
        st.errors[k] = !parts_.runner.session().matrixErrors()[k].empty();
    }
    st.resultUnsaved = parts_.runner.session().slotTable().record(app::ResultSlot).modified;
    // The cast gives null when the result window is closed or is no text form; resultChanged then
    // keeps its initial value.
    if (auto* t =
            dynamic_cast<TTextForm*>(parts_.runner.session().slotTable().record(app::ResultSlot).window))
        st.resultChanged = t->TextChanged(0);
    st.project = !parts_.settings.project.empty();
    st.projectIsV6 =
        QString::fromStdString(parts_.settings.project).endsWith(QStringLiteral(".prj"), Qt::CaseInsensitive);
    st.batchRecording = parts_.runner.state().BatchRecording;
    st.printer = parts_.printerAvailable;
    st.anyChild = !parts_.mdi->subWindowList().isEmpty();
    // historyCount is filled in ranges: 0 is the project, 2 to 7 are the six slots and 8 to 12 the
    // graph lists below. Slot 5 lands at 5 + 2 = 7, and "Stress History", k = 3, at 11. Index 1 is
    // not set here.
    st.historyCount[0] = static_cast<int>(parts_.settings.projectHistory.size());
    for (int k = 0; k < 6; ++k)
        st.historyCount[k + 2] =
            static_cast<int>(parts_.runner.session().slotTable().record(k).history.size());
    const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                   "Species Curves History", "Stress History", "Distributions History"};
    for (int k = 0; k < 5; ++k) {
        // Looking up with find leaves the histories unchanged; a missing list counts as 0.
        const auto it = parts_.shared.histories.find(others[k]);
        st.historyCount[k + 8] =
            it == parts_.shared.histories.end() ? 0 : static_cast<int>(it->second.size());
    }
    st.dendrogramKnown = !parts_.shared.graphWindowFiles[0].empty();
    st.twoWayKnown = !parts_.shared.graphWindowFiles[1].empty();
    st.speciesAreaKnown = !parts_.shared.graphWindowFiles[2].empty();
    st.stressKnown = !parts_.shared.graphWindowFiles[3].empty();
    st.addIns = static_cast<int>(app::AddInModuleList().size());
    // The chart pointer may be null, which counts as no picture.
    st.stressChartPicture = parts_.nmsChart && parts_.nmsChart->HasPicture();
    st.graphFilesChoice = parts_.graphFilesChoice;
    return st;
}
// toolsMenu must not be null, whereas appendButton and editCommands may be, and are then skipped.
void MainMenuStates::UpdateMenus(QMenu* toolsMenu, QPushButton* appendButton, EditCommands* editCommands) {
    const app::MenuState state = CurrentMenuState();
    // The context gets the new state before the refresh, so that whatever reads it during the
    // refresh does not see the previous one.
    parts_.context.state = state;
    parts_.menuActions.refresh();
    if (appendButton)
        appendButton->setEnabled(app::AppendResultsButtonEnabled(state));
    // Matches names that start with "AddIn" and go on, such as "AddIn1"; the action named exactly
    // "AddIn" is left as it is.
    for (QAction* a : toolsMenu->actions())
        if (a->objectName().startsWith(QStringLiteral("AddIn")) && a->objectName() != QLatin1String("AddIn"))
            a->setEnabled(app::AddInEntriesEnabled(state));
    parts_.action(QStringLiteral("Split"))
        ->setText(TTextForm::SplitDirection() == 0 ? QStringLiteral("&Split Vertically")
                                                   : QStringLiteral("&Split Horizontally"));
    // An empty string removes the tooltip once a main matrix is open.
    parts_.window->setToolTip(parts_.runner.session().slotTable().record(app::MainSlot).window
                                  ? QString()
                                  : QStringLiteral("Most operations require a main matrix open."));
    // Copy follows the active window's selection, so that its key never
    // fires with nothing to copy.
    if (editCommands)
        editCommands->UpdateCopy();
}
