// The main menu's commands as the main window runs them: each one on the
// command object of the window that serves it.
#pragma once

#include "main/core/MainMenuCommands.h"

#include <memory>

class TMainForm;

std::unique_ptr<tavrel::app::MainMenuCommands> MakeMainWindowMenuCommands(TMainForm& window);
