// The main window's data-modification commands: the menu handlers that
// hand each Modify Data command to ModifyCommands, and the number format
// of the matrix windows.
#include "main/TMainForm.h"

#include "main/MainCommandsHost.h"
#include "main/ModifyCommands.h"
#include "main/TAnalysisRunner.h"
#include "base/core/FileUtils.h"
#include "main/core/MenuState.h"
#include "main/core/SlotExchange.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TNumberForm.h"
#include "modify/TSwitchMatrixForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <array>

#include <QMenu>

namespace app = tavrel::app;

ModifyCommands& TMainForm::modifyCommands() {
    if (!modifyCommands_)
        modifyCommands_ = std::make_unique<ModifyCommands>(runner_, *commandsHost_);
    return *modifyCommands_;
}

void TMainForm::MatricesNumberFormat() {
    TNumberForm form([this] { UpdateProjectModified(); }, this);
    if (ModalRunner())
        ModalRunner()(form);
    else
        form.exec();
}

int TMainForm::ExecAskUseTemp(QDialog& form) {
    return ModalRunner() ? ModalRunner()(form) : form.exec();
}

void TMainForm::SwitchAMatrix() {
    std::array<QString, 6> names;
    for (int s = app::MainSlot; s <= app::TraitsSlot; ++s)
        names[static_cast<std::size_t>(s)] = platform::fromFileText(app::SlotRecord(s).fileName);
    TSwitchMatrixForm form(names, this);
    if ((ModalRunner() ? ModalRunner()(form) : form.exec()) != QDialog::Accepted)
        return;
    // Each slot takes the file now named for it. The windows stay open
    // and change places with their records; a failed exchange leaves both
    // slots as they were and ends the command.
    app::SlotExchange exchange(app::IncludeTrailingSeparator(app::appFolders().workFolder),
                               [this](const std::string& from, const std::string& to) {
                                   return runner_.CopyFile(platform::fromFileText(from),
                                                           platform::fromFileText(to));
                               });
    bool stopped = false;
    for (int j = 0; j < 2 && !stopped; ++j) {
        for (int k = j + 1;
             k <= 2 && names[static_cast<std::size_t>(j)] != names[static_cast<std::size_t>(j + 3)]; ++k) {
            if (names[static_cast<std::size_t>(k)] != names[static_cast<std::size_t>(j + 3)])
                continue;
            if (!exchange.Exchange(j, k)) {
                platform::ui().messageBox(
                    platform::MsgKind::Error,
                    QStringLiteral("Could not exchange the ") +
                        platform::fromFileText(app::SlotRecord(j).name) + QStringLiteral(" and ") +
                        platform::fromFileText(app::SlotRecord(k).name) + QStringLiteral(" matrices: ") +
                        platform::fromFileText(exchange.Failure()) +
                        QStringLiteral("\rBoth stay as they were."));
                stopped = true;
                break;
            }
            for (int s : {j, k})
                rebindMatrixWindow(s);
            std::swap(names[static_cast<std::size_t>(j)], names[static_cast<std::size_t>(k)]);
        }
    }
    UpdateProjectModified();
    UpdatePanels();
    UpdateMenus();
    ArrangeMatrices();
}

void TMainForm::rebindMatrixWindow(int slot) {
    app::TChildParams& record = app::SlotRecord(slot);
    auto* window = dynamic_cast<app::TMatrixForm*>(record.window);
    if (!window)
        return;
    app::CurrentSlot() = &record;
    window->PositionWindow();
    // A work file that moved with its slot is read under its new name.
    if (window->FilePath() != platform::fromFileText(record.path)) {
        window->SetFilePath(platform::fromFileText(record.path));
        window->SetupIndex();
        if (!record.editing)
            window->SetupRowCol();
    }
}

void TMainForm::connectModifyMenus() {
    const char* const deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    for (int k = 0; k < 4; ++k) {
        const auto menu = menus_.find(QStringLiteral("DeleteRows") + QLatin1String(deleteKeys[k]));
        if (menu != menus_.end())
            connect(menu->second, &QMenu::aboutToShow, this,
                    [this, k] { modifyCommands().DeleteRowsTarget() = k; });
    }
}
