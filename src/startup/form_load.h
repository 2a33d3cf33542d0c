// The start-up sequence: frmMain's load step.
#pragma once

#include <windows.h>

#include "association/associate.h"

namespace frmMain {

// Runs once, while frmMain is being created (hidden). It registers the ".bot" file type
// first, at every start. Without an argument on the command line it then unloads the window
// before anything is shown; otherwise it reads the bot file the argument names into BotInfo,
// fills the window and shows it.
void Form_Load(HWND form);

// The same start-up with the registry reached through `registry`: a test's, which fails
// every call as the registry does for a user who may not write under HKEY_CLASSES_ROOT.
void Form_Load(HWND form, const mdlAssociate::RegistryApi& registry);

}  // namespace frmMain
