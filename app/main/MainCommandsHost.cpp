#include "main/MainCommandsHost.h"

#include "main/TMainForm.h"

#include <QDialog>

QWidget* MainCommandsHost::DialogParent() { return &form_; }

int MainCommandsHost::ExecDialog(QDialog& dialog) {
    return TMainForm::ModalRunner() ? TMainForm::ModalRunner()(dialog) : dialog.exec();
}

void MainCommandsHost::UpdateMenus() { form_.UpdateMenus(); }

void MainCommandsHost::RepairDataClick(int slot) { form_.RepairDataClick(slot); }
