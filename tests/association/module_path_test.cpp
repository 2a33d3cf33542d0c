// The running program's own path, read through the real GetModuleFileName calls.
#include <gtest/gtest.h>

#include <windows.h>

#include "association/associate.h"
#include "text/view_command.h"

namespace {

std::string OwnPathA() {
    std::string path(32768, '\0');
    path.resize(GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return path;
}

// Wine starts no program from a path longer than MAX_PATH, so a tiny first buffer stands in
// for a long path: the real call must tell every cut, or a piece of the path would pass as
// all of it.
TEST(ModulePath, ReadsThePathWholeThroughBuffersTooSmallForIt) {
    const std::string path = OwnPathA();
    ASSERT_GT(path.size(), 8u);
    std::vector<std::size_t> sizes;
    auto fill = [&](char* buffer, std::size_t size) {
        sizes.push_back(size);
        return std::size_t{GetModuleFileNameA(nullptr, buffer, static_cast<DWORD>(size))};
    };
    EXPECT_EQ(mdlAssociate::ReadUntruncated<char>(fill, 4), path);
    EXPECT_GT(sizes.size(), 2u);
}

TEST(ModulePath, ExecutableDirectoryIsThePathWithoutTheFileName) {
    const std::string path = OwnPathA();
    EXPECT_EQ(mdlAssociate::ExecutableDirectory(), path.substr(0, path.rfind('\\')));
}

}  // namespace
