#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "text/view_command.h"

namespace {

using mdlAssociate::DirectoryOf;
using mdlAssociate::kPathBufferLimit;
using mdlAssociate::ReadUntruncated;
using mdlAssociate::ViewCommand;

struct CommandCase {
    std::string directory;
    std::string command;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << '[' << c.directory << ']'; }

class ViewCommandTest : public testing::TestWithParam<CommandCase> {};

TEST_P(ViewCommandTest, QuotesTheProgramAndPassesTheFileBetweenQuotes) {
    EXPECT_EQ(ViewCommand(GetParam().directory), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(Directories, ViewCommandTest, testing::ValuesIn(std::vector<CommandCase>{
    {"C:\\Program Files\\My Bots", R"("C:\Program Files\My Bots\kolvane.exe" " %1")"},
    {"C:\\Tools\\", R"("C:\Tools\\kolvane.exe" " %1")"},
    {"C:\\", R"("C:\\kolvane.exe" " %1")"},
    {"C:", R"("C:\kolvane.exe" " %1")"},
    {"", R"("\kolvane.exe" " %1")"},
    {"\\\\server\\share\\bots", R"("\\server\share\bots\kolvane.exe" " %1")"},
    {"D:\\Quake\\Qu\xe9rvel", "\"D:\\Quake\\Qu\xe9rvel\\kolvane.exe\" \" %1\""},  // ANSI byte kept
}));

struct DirectoryCase {
    std::string path;
    std::optional<std::string> directory;
};

void PrintTo(const DirectoryCase& c, std::ostream* os) { *os << '[' << c.path << ']'; }

class DirectoryOfTest : public testing::TestWithParam<DirectoryCase> {};

TEST_P(DirectoryOfTest, IsWhatLiesBeforeTheLastBackslash) {
    EXPECT_EQ(DirectoryOf(GetParam().path), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(Paths, DirectoryOfTest, testing::ValuesIn(std::vector<DirectoryCase>{
    {"C:\\Program Files\\My Bots\\kolvane.exe", "C:\\Program Files\\My Bots"},
    {"C:\\kolvane.exe", "C:"},
    {"C:\\Bots\\other name.exe", "C:\\Bots"},
    {"\\\\?\\C:\\Bots\\kolvane.exe", "\\\\?\\C:\\Bots"},
    {"\\\\server\\share\\kolvane.exe", "\\\\server\\share"},
    {"C:\\Bots\\", "C:\\Bots"},
    {"kolvane.exe", std::nullopt},
    {"", std::nullopt},
}));

// Fills a buffer from text as GetModuleFileName does: cut to size - 1 characters and a NUL
// when the text does not fit, and then size is returned.
struct ModuleName {
    std::string text;
    std::vector<std::size_t> sizes;  // the buffer sizes asked with, in order

    std::size_t operator()(char* buffer, std::size_t size) {
        sizes.push_back(size);
        if (text.size() < size) {
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            return text.size();
        }
        std::memcpy(buffer, text.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
};

std::optional<std::string> Read(ModuleName& name) {
    return ReadUntruncated<char>(
        [&](char* buffer, std::size_t size) { return name(buffer, size); });
}

TEST(ReadUntruncated, ReadsAnyLengthThatFitsWhole) {
    for (std::size_t length : {std::size_t{1}, std::size_t{259}, std::size_t{260},
                               std::size_t{261}, std::size_t{32767}, kPathBufferLimit - 1}) {
        ModuleName name{std::string(length, 'a'), {}};
        EXPECT_EQ(Read(name), name.text) << length;
    }
}

TEST(ReadUntruncated, GrowsTheBufferUntilTheTextFits) {
    ModuleName name{std::string(600, 'a'), {}};
    EXPECT_EQ(Read(name), name.text);
    EXPECT_EQ(name.sizes, (std::vector<std::size_t>{260, 520, 1040}));
}

TEST(ReadUntruncated, NeverGivesATextCutShort) {
    ModuleName name{std::string(kPathBufferLimit, 'a'), {}};
    EXPECT_EQ(Read(name), std::nullopt);
    EXPECT_EQ(name.sizes.back(), kPathBufferLimit);
}

TEST(ReadUntruncated, GivesNothingWhenTheCallFails) {
    int calls = 0;
    auto failing = [&](char*, std::size_t) -> std::size_t { return ++calls, 0; };
    EXPECT_EQ(ReadUntruncated<char>(failing), std::nullopt);
    EXPECT_EQ(calls, 1);
}

// Before Windows Vista a text that did not fit was cut without its NUL; size still told it.
TEST(ReadUntruncated, TakesAReturnOfSizeAsCutEvenWithoutANul) {
    std::string text(300, 'b');
    auto unterminated = [&](char* buffer, std::size_t size) -> std::size_t {
        if (text.size() < size) {
            std::memcpy(buffer, text.c_str(), text.size() + 1);
            return text.size();
        }
        std::memcpy(buffer, text.data(), size);
        return size;
    };
    EXPECT_EQ(ReadUntruncated<char>(unterminated), text);
}

TEST(ReadUntruncated, ReadsWideTextToo) {
    std::wstring text(400, L'\x416');
    auto wide = [&](wchar_t* buffer, std::size_t size) -> std::size_t {
        std::size_t n = std::min(text.size(), size - 1);
        std::wmemcpy(buffer, text.data(), n);
        buffer[n] = L'\0';
        return text.size() < size ? n : size;
    };
    EXPECT_EQ(ReadUntruncated<wchar_t>(wide), text);
}

}  // namespace
