// The tests of the two handlers run with the DLL registered as a person registers it
// (regsvr32, for this user) and mirrored where Wine's HKEY_CLASSES_ROOT sees it; the
// registration is taken back when the program ends.
#pragma once

namespace explorer {

// True when regsvr32 succeeded and Explorer's lookup finds both handlers.
bool Registered();

}  // namespace explorer
