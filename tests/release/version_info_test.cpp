// The release's programs carry the project's one version in their version resources, as
// Explorer's Properties show it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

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

    unsigned major = 0, minor = 0, patch = 0;
    ASSERT_EQ(std::sscanf(KOLVANE_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
}

INSTANTIATE_TEST_SUITE_P(Programs, VersionInfo,
                         testing::Values(Program{KOLVANE_EXE, L"kolvane.exe"},
                                         Program{BOTINFO_EXE, L"botinfo.exe"},
                                         Program{SHELLEXT_DLL, L"kolvane-shell.dll"}));

}  // namespace
