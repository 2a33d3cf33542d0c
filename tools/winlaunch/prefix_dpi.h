// The DPI of programs started under Wine. Wine reads the screen's DPI (LogPixels under
// HKCU\Control Panel\Desktop) once, when a process starts: a program started while a
// PrefixDpi lives runs at its DPI, and one already running keeps its own.
#pragma once

#include <windows.h>

#include <optional>

namespace winlaunch {

// The LogPixels value of the prefix, if it has one.
std::optional<DWORD> PrefixLogPixels();

// Sets LogPixels to dpi; puts the earlier value back (or removes it, when there was none)
// at its end. ok() tells whether the value could be set.
class PrefixDpi {
public:
    explicit PrefixDpi(DWORD dpi);
    ~PrefixDpi();
    PrefixDpi(const PrefixDpi&) = delete;
    PrefixDpi& operator=(const PrefixDpi&) = delete;

    bool ok() const { return ok_; }

private:
    std::optional<DWORD> before_;
    bool ok_ = false;
};

}  // namespace winlaunch
