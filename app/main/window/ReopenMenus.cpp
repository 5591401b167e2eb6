/*
 * Fills the menus of recent files from their history lists and lets the user take an entry out
 * again. UpdateReopenMenu builds the entries first and sets their tooltips last, as the tooltips
 * sit on the entries themselves. A right click leads through a small popup to RemoveFromHistory,
 * which changes the list and has the menus built anew. The lists are held by reference, so a
 * removal changes the program's own settings and slot records.
 */
#include "main/window/ReopenMenus.h"
#include "base/StdText.h"

#include "base/RecentMenus.h"
#include "matrix/core/SlotTable.h"
#include "matrix/core/TChildParams.h"
#include "options/core/SettingsRecords.h"
#include "platform/Ui.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include <string>
#include <vector>

namespace app = tavrel::app;
using platform::MsgKind;

namespace {

using stdtext::q;

} // namespace

void ReopenMenus::UpdateReopenMenu() {
    for (int k = 0; k < 6; ++k)
        app::BuildReopenMenu(k, table_.record(k).history);
    // Keys into the shared histories; RemoveFromHistory repeats them and must keep the same order.
    const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                   "Species Curves History", "Stress History", "Distributions History"};
    for (int k = 0; k < 5; ++k)
        app::BuildReopenMenu(app::RecentDendrogram + k, shared_.histories[others[k]]);
    applyReopenHints();
}

void ReopenMenus::applyReopenHints() {
    // Entries that show only a file name tell where the file lies when the
    // mouse rests on them.
    const bool hints = !settings_.options.ReopenFilePaths && settings_.options.ReopenFileHints;
    for (QMenu* menu : reopenMenus_) {
        if (!menu)
            continue;
        // Set both ways, so that switching the option off also hides tooltips given earlier.
        menu->setToolTipsVisible(hints);
        for (QAction* a : menu->actions())
            if (!a->statusTip().isEmpty())
                a->setToolTip(QFileInfo(a->statusTip()).absolutePath());
    }
}

// To be called once: a further call would connect a second handler to the same menus.
void ReopenMenus::OfferRemoval() {
    for (int k = 0; k < 13; ++k) {
        QMenu* const menu = reopenMenus_[k];
        if (!menu)
            continue;
        menu->setContextMenuPolicy(Qt::CustomContextMenu);
        const int position = k;
        QObject::connect(menu, &QWidget::customContextMenuRequested, menu,
                         [this, menu, position](const QPoint& at) {
                             QAction* entry = menu->actionAt(at);
                             if (!entry)
                                 return;
                             // The entry's place in the menu serves as its index in the history,
                             // so the menu must list the history in order with nothing before it.
                             const int index = static_cast<int>(menu->actions().indexOf(entry));
                             QMenu popup;
                             QAction* remove = popup.addAction(QStringLiteral("Remove From History"));
                             if (popup.exec(menu->mapToGlobal(at)) == remove)
                                 RemoveFromHistory(position, index);
                         });
    }
}

void ReopenMenus::RemoveFromHistory(int position, int index) {
    std::vector<std::string>* list = nullptr;
    if (position == 0)
        list = &settings_.projectHistory;
    else if (position >= 2 && position <= 7)
        list = &table_.record(position - 2).history;
    else if (position >= 8 && position <= 12) {
        // Position 9, say, gives others[1], the two-way history; position 4 above gives slot
        // record 2.
        const char* const others[5] = {"Dendrogram History", "Dendrogram Two Way History",
                                       "Species Curves History", "Stress History", "Distributions History"};
        list = &shared_.histories[others[position - 8]];
    }
    // Position 1 has no list here, so it ends without a question.
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return;
    const QString full = q((*list)[static_cast<std::size_t>(index)]);
    const QString shown = settings_.options.ReopenFilePaths ? full : QFileInfo(full).fileName();
    if (platform::ui().messageBox(MsgKind::Confirmation,
                                  QStringLiteral("Remove\r\r") + shown +
                                      QStringLiteral("\r\rfrom the reopen menu history?"),
                                  QString(), platform::Ok | platform::Cancel) != platform::Ok)
        return;
    list->erase(list->begin() + index);
    // UpdateReopenMenu leaves the project menu out, so it is rebuilt here.
    app::BuildReopenMenu(app::RecentProject, settings_.projectHistory);
    UpdateReopenMenu();
    updateMenus_();
}
