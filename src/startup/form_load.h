// The start-up sequence: frmMain's load step.
#pragma once

#include <windows.h>

namespace frmMain {

// Runs once, while frmMain is being created (hidden). Without an argument on the command
// line it unloads the window before anything is shown; otherwise it reads the bot file the
// argument names into BotInfo, fills the window and shows it.
void Form_Load(HWND form);

}  // namespace frmMain
