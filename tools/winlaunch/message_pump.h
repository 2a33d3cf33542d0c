// Letting a window of this process live for a while, for the test hosts and panehost.
#pragma once

#include <windows.h>

namespace winlaunch {

// Runs this thread's messages, keys made into characters, for ms milliseconds.
void PumpMessages(DWORD ms);

}  // namespace winlaunch
