// A test program that runs at the DPI it is asked for, `NAME --dpi N [GoogleTest flags]`.
// Wine reads the DPI once, when a process starts: the program sets it in the prefix,
// starts itself again at that DPI and puts the earlier value back when that run is over.
#pragma once

#include <optional>

namespace win_test {

// The screen's DPI as this process sees it.
int ScreenDpi();

// N of `--dpi N` among the program's arguments, if it has one.
std::optional<int> DpiArgument(int argc, char** argv);

// Nothing when this process runs at dpi: the caller runs its tests. Otherwise the exit code
// of this program started again, with the same command line and the environment variable
// marker set, while the prefix's DPI is dpi; or 1 when that cannot be done, or when this
// process is that run (marker set) and still not at dpi. name begins its messages.
std::optional<int> RunAgainUnlessAt(int dpi, const char* name, const wchar_t* marker);

}  // namespace win_test
