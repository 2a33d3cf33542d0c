// The release's programs carry the project's one version in their version resources, as
// Explorer's Properties show it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "kolvane_version.h"
#include "launch.h"

namespace {

struct Program {
    const char* path;
    const wchar_t* fileName;
};

class VersionInfo : public testing::TestWithParam<Program> {};

std::wstring Text(const std::vector<BYTE>& info, const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
        return L"(none)";
    return value;
}

TEST_P(VersionInfo, IsTheProjectVersion) {
    const std::wstring exe = winlaunch::Wide(GetParam().path);
    DWORD size = GetFileVersionInfoSizeW(exe.c_str(), nullptr);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, info.data()));

    const std::wstring version = winlaunch::Wide(KOLVANE_VERSION);
    EXPECT_EQ(Text(info, L"FileVersion"), version);
    EXPECT_EQ(Text(info, L"ProductVersion"), version);
    EXPECT_EQ(Text(info, L"OriginalFilename"), GetParam().fileName);

    // The text begins with the numbers; a development build's count of commits since the
    // release is the fourth.
    const std::string numbers = std::to_string(KOLVANE_VERSION_MAJOR) + "." +
                                std::to_string(KOLVANE_VERSION_MINOR) + "." +
                                std::to_string(KOLVANE_VERSION_PATCH);
    const std::string text = KOLVANE_VERSION;
    EXPECT_EQ(text.substr(0, text.find('+')), numbers);
    if (text.find('+') == std::string::npos) {
        EXPECT_EQ(KOLVANE_VERSION_BUILD, 0);
    }
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const DWORD high = KOLVANE_VERSION_MAJOR << 16 | KOLVANE_VERSION_MINOR;
    const DWORD low = KOLVANE_VERSION_PATCH << 16 | KOLVANE_VERSION_BUILD;
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionInfo,
                         testing::Values(Program{KOLVANE_EXE, L"kolvane.exe"},
                                         Program{BOTINFO_EXE, L"botinfo.exe"},
                                         Program{SHELLEXT_DLL, L"kolvane-shell.dll"}));

}  // namespace
