#include "replace_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

class ReplaceFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("replace_file_test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // Every name in the folder: a temporary file left behind shows here.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneWholly) {
    const std::string path = At("out.png");
    EXPECT_EQ(botinfo::ReplaceFile(path, std::string("first\0bytes", 11), {}).outcome, botinfo::Replaced::Written);
    EXPECT_EQ(Contents(path), std::string("first\0bytes", 11));
    EXPECT_EQ(botinfo::ReplaceFile(path, "new", {.force = true}).outcome, botinfo::Replaced::Written);
    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(Names(), std::vector<std::string>{"out.png"});
}

TEST_F(ReplaceFileTest, AFailureLeavesTheOldFileAndNoTemporaryFile) {
    // A folder cannot be replaced by a file: the rename fails after the bytes are written.
    const std::string folder = At("taken");
    fs::create_directory(folder);
    Write(folder + "/inside.bot", "kept");
    EXPECT_EQ(botinfo::ReplaceFile(folder, "picture", {.force = true}).outcome, botinfo::Replaced::Refused);
    EXPECT_EQ(Contents(folder + "/inside.bot"), "kept");
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
    // A folder that does not exist: nothing is made anywhere.
    EXPECT_EQ(botinfo::ReplaceFile(At("missing/out.png"), "picture", {}).outcome, botinfo::Replaced::Failed);
    EXPECT_EQ(Names(), std::vector<std::string>{"taken"});
}

TEST_F(ReplaceFileTest, SameFileSeesThroughLinksAndSpellings) {
    const std::string bot = At("same.bot");
    Write(bot, "wait;addbot\r\n");
    Write(At("other.bot"), "wait;addbot\r\n");
    fs::create_symlink(bot, At("link.bot"));
    fs::create_hard_link(bot, At("hard.bot"));
    EXPECT_TRUE(botinfo::SameFile(bot, bot));
    EXPECT_TRUE(botinfo::SameFile(bot, At("link.bot")));
    EXPECT_TRUE(botinfo::SameFile(bot, At("hard.bot")));
    EXPECT_TRUE(botinfo::SameFile(bot, (dir_ / "." / ".." / dir_.filename() / "same.bot").string()));
    EXPECT_FALSE(botinfo::SameFile(bot, At("other.bot")));
    EXPECT_FALSE(botinfo::SameFile(bot, At("missing.bot")));
    EXPECT_FALSE(botinfo::SameFile(At("missing.bot"), At("missing.bot")));
}

}  // namespace
