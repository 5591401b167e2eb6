#include "main/MainCommandsHost.h"

#include "main/TMainForm.h"

QWidget* MainCommandsHost::DialogParent() { return &form_; }

void MainCommandsHost::UpdateMenus() { form_.UpdateMenus(); }
