// The main window's data-modification commands: the menu handlers that
// hand each Modify Data command to ModifyCommands, and the number format
// of the matrix windows.
#include "main/TMainForm.h"

#include "base/ModalDialogs.h"

#include "main/MainCommandsHost.h"
#include "main/ModifyCommands.h"
#include "main/TAnalysisRunner.h"
#include "base/core/FileUtils.h"
#include "main/core/MenuState.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TNumberForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <array>

#include <QMenu>

namespace app = tavrel::app;

// The object is made on the first call and then kept, so the delete-rows target that
// connectModifyMenus stores in it is still there for a later command. The first call dereferences
// commandsHost_, which must therefore be set by then.
ModifyCommands& TMainForm::modifyCommands() {
    if (!modifyCommands_)
        modifyCommands_ = std::make_unique<ModifyCommands>(runner_, *commandsHost_);
    return *modifyCommands_;
}

void TMainForm::MatricesNumberFormat() {
    TNumberForm form([this] { UpdateProjectModified(); }, this);
    // A runner that has been set takes the form in place of exec, so the dialog's own loop is not
    // started here.
    if (ModalRunner())
        ModalRunner()(form);
    else
        form.exec();
}

int TMainForm::ExecAskUseTemp(QDialog& form) {
    return ModalDialogs::Exec(form);
}

void TMainForm::SwitchAMatrix() {
    slotFiles_->SwitchAMatrix();
}

void TMainForm::connectModifyMenus() {
    const char* const deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    // The position in deleteKeys is itself the stored target: opening "DeleteRowsTraits" stores 2,
    // so reordering the names changes what gets deleted. A menu that is not registered is skipped.
    for (int k = 0; k < 4; ++k) {
        const auto menu = menus_.find(QStringLiteral("DeleteRows") + QLatin1String(deleteKeys[k]));
        if (menu != menus_.end())
            connect(menu->second, &QMenu::aboutToShow, this,
                    [this, k] { modifyCommands().DeleteRowsTarget() = k; });
    }
}
